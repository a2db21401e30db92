/*
 * Builds fresh data directories through Session and its table creator, reads each table's stored
 * columns, primary key and indexes back from the database, and compares them with expected text.
 * storedLayout flattens each layout into one line of text. layouts covers shared and year tables
 * created with two decimals, and workingTables covers working tables created with three.
 * firstStartDeclaresScaleZero checks the Sales table of a year made by DataDirFixture.
 */
#include "data/Catalogue.h"
#include "data/Database.h"
#include "DataDirFixture.h"

#include <QtTest>

// The stored layout of every table is what existing data directories hold:
// column order, declared types, key and secondary indexes.
class TestCatalogue : public QObject {
    Q_OBJECT

    static QString storedLayout(Database &db, const TableRef &ref)
    {
        // The text has three parts joined by '; ': the columns as 'name type' with the type
        // lowercased, then 'key' followed by the key columns, then each index written as its name
        // and its columns in brackets. The index name loses as many leading characters as 'Table_'
        // has, so an index stored as Sales_SaleS would show as SaleS(Company,InvoiceNo). A table
        // with no secondary index ends in '; '.
        QStringList cols;
        for (const auto &[name, type] : db.storedColumns(ref))
            cols << name + QLatin1Char(' ') + type.toLower();
        QStringList idx;
        const QString prefix = ref.table + QLatin1Char('_');
        for (const auto &stored : db.storedIndexes(ref))
            idx << stored.mid(prefix.size()) + QLatin1Char('(')
                       + db.storedIndexColumns(ref, stored).join(QLatin1Char(',')) + QLatin1Char(')');
        return cols.join(QStringLiteral(", ")) + QStringLiteral("; key ")
               + db.storedPrimaryKey(ref).join(QLatin1Char(',')) + QStringLiteral("; ") + idx.join(QLatin1Char(' '));
    }

private slots:
    void layouts_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        // header and voucher are shared by families of tables that differ only in their index
        // name, which %1 supplies. lines names its index itself and is used as it stands.
        const QString header = QStringLiteral(
            "InvoiceNo integer, Company char(50), Date1 date, TotalAmount numeric(10,2), ItemCode char(20), "
            "RealDate char(8), CASH char(1), Printed char(1); key InvoiceNo,Company; %1(Company,InvoiceNo)");
        const QString lines = QStringLiteral(
            "InvoiceNoOne integer, No smallint, ItemCode char(20), Discription char(100), Kind char(4), "
            "Size char(8), Quantity numeric(10,2), Rate1 numeric(10,2), Amount1 numeric(10,2), Note char(25), "
            "Date1 date; key InvoiceNoOne,No,ItemCode; SaleOneL(InvoiceNoOne)");
        const QString voucher = QStringLiteral(
            "No1 char(10), Name char(50), Bayan char(50), Amount numeric(10,2), Date1 date, Printed char(1), "
            "RealDate char(8), Star char(1); key No1,Name; %1(Name)");
        // EmpS holds Name followed by twelve month columns named 1 to 12, each numeric(10,2).
        QString months = QStringLiteral("Name char(50)");
        for (int m = 1; m <= 12; ++m)
            months += QStringLiteral(", %1 numeric(10,2)").arg(m);

        // Column names are compared exactly as stored, so spellings such as Quantiry and
        // Discription must stay as they are in the expected text.
        QTest::newRow("CodeTb") << "CodeTb"
            << "ItemCode char(20), Discription char(100), Location char(20), Kind char(4), Size char(6), "
               "Quantiry integer, Rate numeric(13,2), NotLes integer, Note char(10), IsService boolean; key ItemCode; ";
        QTest::newRow("Names") << "Names" << "Name char(50); key Name; ";
        QTest::newRow("Names1") << "Names1" << "Name char(50); key Name; ";
        QTest::newRow("Address") << "Address"
            << "Name char(50), Telno1 char(15), Telno2 char(15), Fax char(15), Adress char(30); key Name,Telno1; ";
        QTest::newRow("PayOpt") << "PayOpt" << "Bayan char(25), TAmount numeric(13,2); key Bayan; ";
        QTest::newRow("Sales") << "Sales" << header.arg("SaleS");
        QTest::newRow("Plists") << "Plists" << header.arg("PListS");
        QTest::newRow("BToUsS") << "BToUsS" << header.arg("TN");
        QTest::newRow("BFromUsS") << "BFromUsS" << header.arg("FN");
        QTest::newRow("SaleOne") << "SaleOne" << lines;
        QTest::newRow("PlistOne") << "PlistOne" << lines;
        QTest::newRow("BToUsOne") << "BToUsOne" << lines;
        QTest::newRow("BFrUsOne") << "BFrUsOne" << lines;
        // Invoices keys on the date first and stores InvoiceNo as char(10), unlike the integer
        // InvoiceNo of the header tables.
        QTest::newRow("Invoices") << "Invoices"
            << "Date1 date, Company char(50), InvoiceNo char(10), ItemCode char(20), TotalAmount numeric(10,2), "
               "RealDate char(8), Cash char(1); key Date1,Company,InvoiceNo; InvN(Company,InvoiceNo)";
        QTest::newRow("InvOne") << "InvOne"
            << "InvoiceNo char(10), Company char(50), No integer, ItemCode char(20), Discription char(100), "
               "Kind char(4), Size char(8), Quantity numeric(10,2), Rate1 numeric(10,2), Amount1 numeric(10,2), "
               "Note char(25), Date1 date; key InvoiceNo,Company,No,ItemCode; ";
        QTest::newRow("Pay") << "Pay" << voucher.arg("PayN");
        QTest::newRow("Credit") << "Credit" << voucher.arg("CreditN");
        QTest::newRow("Olddept") << "Olddept"
            << "No1 integer, Name char(50), About char(50), Amount numeric(10,2), Date1 date; key No1,Name; OldN(Name)";
        QTest::newRow("EmpS") << "EmpS" << months + "; key Name; ";
        QTest::newRow("FGood") << "FGood"
            << "ItemCode char(20), No1 integer, Discription char(100), Quantity numeric(10,2), Rate numeric(10,2), "
               "Amount numeric(10,2), Note char(25); key ItemCode; ";
        QTest::newRow("IndTb") << "IndTb" << "ID integer, IDate date, Cost numeric(10,2), Note char(40); key ID; ";
        QTest::newRow("IndInTb") << "IndInTb"
            << "ID integer, ID1 integer, Code char(20), Discription char(100), Cont numeric(10,2), Rate numeric(10,2), "
               "Tot numeric(10,2), Date1 date; key ID,ID1; ";
        QTest::newRow("IndOutTb") << "IndOutTb"
            << "ID integer, ID1 integer, Code char(20), Discription char(100), Cont numeric(10,2), Date1 date; key ID,ID1; ";
    }

    void layouts()
    {
        QFETCH(QString, table);
        QFETCH(QString, expected);
        // Tables of a data directory created with two decimals.
        QTemporaryDir dir;
        AppState state;
        state.DecimalCount = 2;
        state.DataPath = dir.path() + QStringLiteral("/");
        // The shared tables and the year tables in a 2025 folder are created before any layout is
        // read, so every row's table should exist.
        Session s(state);
        s.CreateData();
        s.creator.CreatAllNewTables(dir.path() + QStringLiteral("/2025"));
        // A name the catalogue lists as shared is looked up in the shared file; any other name is
        // taken as a table of year 2025.
        const TableDef *def = Catalogue::find(table, TableScope::Shared);
        const TableRef ref = def ? s.db.shared(table) : s.db.yearOf(2025, table);
        // The table name goes into the failure message, so a missing table is named in the test
        // output.
        QVERIFY2(s.db.tableExists(ref), qPrintable(table));
        QCOMPARE(storedLayout(s.db, ref), expected);
    }

    void workingTables_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("expected");
        // These amounts carry three places, following the DecimalCount of 3 that workingTables
        // sets; the slsmnth row shows one table that keeps two places anyway.
        QTest::newRow("CashOne") << "CashOne"
            << "Name char(50), Date1 date, Kind char(1), BondNo char(10), Dept numeric(10,3), Credit numeric(10,3), "
               "About char(50), RealDate char(8); key Name,Date1,Kind,BondNo; SaleOneI(Name)";
        QTest::newRow("ThemaOne") << "ThemaOne"
            << "Name char(50), Date1 date, Kind char(1), BondNo integer, Dept numeric(13,3), Credit numeric(13,3), "
               "About char(50), RealDate char(8); key Name,Date1,Kind,BondNo; ";
        // Store1 has no primary key, so the key part is empty and the text reads 'key ; '.
        QTest::newRow("Store1") << "Store1"
            << "CNO integer, ItemCode char(20), Discription char(100), Quantity numeric(13,3), RateStr numeric(13,3), "
               "DownStr char(5); key ; ";
        QTest::newRow("slsmnth keeps two decimals") << "slsmnth"
            << "Month_ smallint, Pur numeric(12,2), Sal numeric(12,2), Net numeric(12,2), Goods numeric(12,2); "
               "key Month_; ";
        QTest::newRow("EmpTmp") << "EmpTmp"
            << "Name char(50), No1 integer, Date1 date, amount numeric(10,3); key Name,No1; ";
    }

    void workingTables()
    {
        QFETCH(QString, table);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        AppState state;
        state.DecimalCount = 3;
        state.DataPath = dir.path() + QStringLiteral("/");
        Session s(state);
        s.CreateData();
        // The rows rely on these three calls having built every table they name, because
        // storedLayout is called without first checking that the table exists.
        s.creator.createWorkingIfMissing(QStringLiteral("slsmnth"));
        s.creator.CreateCashOne();
        s.creator.CreateTemp();
        // Working tables are referred to through the static Database::working rather than through
        // a year or the shared file.
        QCOMPARE(storedLayout(s.db, Database::working(table)), expected);
    }

    void firstStartDeclaresScaleZero()
    {
        // The fourth stored column of Sales is TotalAmount, and it must be declared with scale
        // zero.
        DataDirFixture fx({2026});
        const auto cols = fx.session->db.storedColumns(fx.session->db.yearOf(2026, QStringLiteral("Sales")));
        QCOMPARE(cols.at(3).second.toLower(), QStringLiteral("numeric(10,0)"));
        // ...and a fraction is still stored whole.
        QVERIFY(fx.exec(2026, "Sales", "INSERT INTO %1 (InvoiceNo, Company, TotalAmount) VALUES (1, 'A', 12.345)"));
        QCOMPARE(fx.session->sql.scalar(QStringLiteral("SELECT TotalAmount FROM %1")
                                            .arg(fx.session->db.sqlName(fx.session->db.yearOf(2026, "Sales"))))
                     .toDouble(),
                 12.345);
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
