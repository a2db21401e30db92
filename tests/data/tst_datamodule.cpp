/*
 * Each test builds Books, which is a TableFixture plus a TDbForm bound to the fixture's shared
 * file and year. The test fills tables with plain SQL through the fixture, then opens TDbForm's
 * Table objects and checks what they show. The cases cover which table each object is bound to,
 * row order, master-detail filtering, defaults on new rows, and field settings such as required,
 * read-only, width and display format. They also cover switching the header behind SaleSDS,
 * case-blind prefix filters, closeAll and EmptyWorkingTables. initTestCase calls
 * SKIP_WITHOUT_TEST_ENGINE before any case runs.
 */
#include "TestEngine.h"
#include "TableFixture.h"

#include "data/DataModule.h"

#include <QtTest>

#include <memory>

// The data module: every object by its name, bound to the right table of a
// fresh data directory, showing its rows in its order, with its links and
// settings.
class TestDataModule : public QObject {
    Q_OBJECT

    struct Books {
        // Members are built in declaration order, so the fixture, with all of its tables, exists
        // before dm is built from its db, sql and state.
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        Books()
        {
            // Both binds run before any object is opened, and the year objects use
            // TableFixture::Year.
            dm.bindShared();
            dm.bindYear(TableFixture::Year);
        }
    };

    // Reads the field from every row, walking by row index, so the list follows the object's
    // current order and any master or filter that limits its rows.
    static QStringList values(const Table &t, const QString &field)
    {
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            out << t.valueAt(r, field).toString();
        return out;
    }

    // Created by the first objectsBindToTheirTables row and reused by the rest of that table of
    // cases; every other test builds its own Books.
    std::unique_ptr<Books> m_books;

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // Destroys the shared Books, and with it its temporary folder, once all cases have run.
    void cleanupTestCase() { m_books.reset(); }

    void objectsBindToTheirTables_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("place");
        // One row per binding from TDbForm::bindings, named after the object. Bindings placed at
        // RunTime get no row, and each other place is turned into the word the test compares
        // against.
        for (const auto &b : TDbForm::bindings()) {
            if (b.place == TDbForm::Place::RunTime)
                continue;
            const char *place = b.place == TDbForm::Place::Shared ? "shared" : b.place == TDbForm::Place::Year ? "year" : "work";
            QTest::newRow(qPrintable(b.object)) << b.object << b.table << QString::fromLatin1(place);
        }
    }

    void objectsBindToTheirTables()
    {
        QFETCH(QString, object);
        QFETCH(QString, table);
        QFETCH(QString, place);
        if (!m_books)
            m_books = std::make_unique<Books>();   // one data directory for the whole table of cases
        Books *books = m_books.get();
        Table *t = books->dm.table(object);
        QVERIFY(t);
        QCOMPARE(t->objectName(), object);
        QCOMPARE(t->ref().table, table);
        // Shared and year objects must point at the fixture's own shared or year file; any other
        // object must be a working table.
        if (place == QLatin1String("shared"))
            QCOMPARE(t->ref().file, books->f.db.sharedFile());
        else if (place == QLatin1String("year"))
            QCOMPARE(t->ref().file, books->f.db.yearFile(TableFixture::Year));
        else
            QVERIFY(t->ref().isWorking());
        // Opening and then closing shows that the bound table is usable in the fresh directory,
        // and the error's English text is printed if the open fails.
        QVERIFY2(t->open(), qPrintable(t->lastError().english));
        QVERIFY(t->close());
    }

    // An object shows its table's rows in its own order (rows stored out of
    // order); a line object shows only its header's lines.
    void objectsShowTheirRowsInOrder_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QVariantList>("rows");   // each a QVariantList of the columns' values
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("expected");
        // Wraps each row's value list in a single QVariant, so the whole list of rows fits one
        // QVariantList column.
        auto rows = [](std::initializer_list<QVariantList> list) {
            QVariantList out;
            for (const QVariantList &r : list)
                out << QVariant(r);
            return out;
        };
        // The rows go in out of order, and the expected list follows the object's own order. Sales
        // sort by InvoiceNo and then Company, so (1,A), (1,Z), (2,B) gives A, Z, B.
        QTest::newRow("sales by number, then customer")
            << "SaleSTable" << "InvoiceNo,Company" << rows({{2, "B"}, {1, "Z"}, {1, "A"}}) << "Company"
            << QStringList{"A", "Z", "B"};
        QTest::newRow("purchases by date, supplier, number")
            << "InvoiceSTable" << "Date1,Company,InvoiceNo"
            << rows({{"2024-02-01", "A", "1"}, {"2024-01-05", "B", "2"}, {"2024-01-05", "A", "3"}}) << "InvoiceNo"
            << QStringList{"3", "2", "1"};
        QTest::newRow("old debts by number, then name")
            << "OldTable" << "No1,Name" << rows({{21, "A"}, {3, "C"}, {3, "B"}}) << "Name" << QStringList{"B", "C", "A"};
        // Ordered by Name, Date1, Kind and BondNo, the four rows come out as vouchers 4, 3, 2, 1,
        // the reverse of the order they were stored in.
        QTest::newRow("cash box by name, date, kind, voucher")
            << "CashOneTable" << "Name,Date1,Kind,BondNo"
            << rows({{"B", "2024-01-01", "1", "1"}, {"A", "2024-03-01", "1", "2"}, {"A", "2024-01-01", "2", "3"},
                     {"A", "2024-01-01", "1", "4"}})
            << "BondNo" << QStringList{"4", "3", "2", "1"};
        QTest::newRow("price history by item, date, price")
            << "Table1" << "itemcode,dt,price"
            << rows({{"X", "2024-01-02", 5}, {"X", "2024-01-01", 7}, {"A", "2024-05-05", 1}}) << "price"
            << QStringList{"1", "7", "5"};
        // Only lines of bill 1 show, the header the test body inserts, and they come by No, so A
        // and then B; the line of bill 2 is hidden.
        QTest::newRow("sale lines of the first bill, by line number")
            << "SaleOneTable" << "InvoiceNoOne,No,ItemCode"
            << rows({{1, 2, "B"}, {2, 1, "X"}, {1, 1, "A"}}) << "ItemCode" << QStringList{"A", "B"};
    }

    void objectsShowTheirRowsInOrder()
    {
        QFETCH(QString, object);
        QFETCH(QString, columns);
        QFETCH(QVariantList, rows);
        QFETCH(QString, shown);
        QFETCH(QStringList, expected);
        Books b;
        Table *t = b.dm.table(object);
        const QStringList cols = columns.split(QLatin1Char(','));
        // The first placeholder is filled with a literal '%1', so the fixture's exec can put the
        // table name in later. The column names and one '?' per column are set now.
        const QString insert = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                   .arg(QStringLiteral("%1"), cols.join(QLatin1String(", ")),
                                        QStringList(cols.size(), QStringLiteral("?")).join(QLatin1String(", ")));
        for (const QVariant &row : rows)
            QVERIFY(b.f.exec(t->ref(), insert, row.toList()));
        // For a line object, the header row is stored and its master is opened before the lines
        // are opened, so the lines are limited to bill 1.
        if (Table *master = t->master()) {
            // The header the lines belong to: bill 1.
            QVERIFY(b.f.exec(master->ref(), QStringLiteral("INSERT INTO %1 (InvoiceNo, Company) VALUES (1, 'A')")));
            QVERIFY(master->open());
        }
        QVERIFY2(t->open(), qPrintable(t->lastError().english));
        QCOMPARE(values(*t, shown), expected);
    }

    void newRowsGetTheirDefaults()
    {
        Books b;
        TDbForm &dm = b.dm;
        QVERIFY(dm.SaleSTable->open());
        // insert on the sales header fills CASH with '0' and Printed with 'F' before any value is
        // set.
        QVERIFY(dm.SaleSTable->insert());
        QCOMPARE(dm.SaleSTable->asString(QStringLiteral("CASH")), QStringLiteral("0"));
        QCOMPARE(dm.SaleSTable->asString(QStringLiteral("Printed")), QStringLiteral("F"));
        dm.SaleSTable->setValue(QStringLiteral("InvoiceNo"), 1);
        dm.SaleSTable->setValue(QStringLiteral("Company"), QStringLiteral("X"));
        // The header is posted so that bill 1 is the current row of the master the line objects
        // follow below.
        QVERIFY(dm.SaleSTable->post());

        // Every line object starts a new row with Quantity 1 and Rate1 0, and each is cancelled,
        // so no line is stored.
        for (Table *t : {dm.SaleOneTable, dm.PriceOneTable, dm.BToUsOneTable, dm.BFromUsOneTable, dm.InvoiceOneTable}) {
            QVERIFY(t->open());
            QVERIFY(t->append());
            QCOMPARE(t->value(QStringLiteral("Quantity")), QVariant(1.0));
            QCOMPARE(t->value(QStringLiteral("Rate1")), QVariant(0.0));
            t->cancel();
        }
        QVERIFY(dm.InvoiceOneTable->append());
        QCOMPARE(dm.InvoiceOneTable->value(QStringLiteral("Amount1")), QVariant(0.0));
        // No sale line is stored, yet a new one takes InvoiceNoOne 1 from the posted header.
        QCOMPARE(dm.SaleOneTable->isEmpty(), true);
        QVERIFY(dm.SaleOneTable->append());
        QCOMPARE(dm.SaleOneTable->value(QStringLiteral("InvoiceNoOne")), QVariant(1));

        QVERIFY(dm.PriceSTable->open() && dm.PriceSTable->append());
        QCOMPARE(dm.PriceSTable->asString(QStringLiteral("Printed")), QStringLiteral("F"));
        // PriceSTable gets Printed 'F' but, unlike SaleSTable, no CASH default.
        QVERIFY(dm.PriceSTable->value(QStringLiteral("CASH")).isNull());
        QVERIFY(dm.InvoiceSTable->open() && dm.InvoiceSTable->append());
        QCOMPARE(dm.InvoiceSTable->asString(QStringLiteral("Cash")), QStringLiteral("0"));
        QVERIFY(dm.PayTable->open() && dm.PayTable->append());
        QCOMPARE(dm.PayTable->asString(QStringLiteral("Printed")), QStringLiteral("F"));
        QVERIFY(dm.FGoodTB->open() && dm.FGoodTB->append());
        QCOMPARE(dm.FGoodTB->value(QStringLiteral("Quantity")), QVariant(1.0));
        QVERIFY(dm.IndTb->open() && dm.IndTb->append());
        QCOMPARE(dm.IndTb->value(QStringLiteral("Cost")), QVariant(0.0));
        QVERIFY(dm.CodeTable->open() && dm.CodeTable->append());
        QCOMPARE(dm.CodeTable->value(QStringLiteral("IsService")), QVariant(false));
    }

    void persistentFieldSettings()
    {
        Books b;
        TDbForm &dm = b.dm;
        // required
        QVERIFY(dm.CodeTable->open() && dm.CodeTable->append());
        dm.CodeTable->setValue(QStringLiteral("ItemCode"), QStringLiteral("A"));
        // With only ItemCode set, post fails and the error names Discription as the field at
        // fault.
        QVERIFY(!dm.CodeTable->post());
        QCOMPARE(dm.CodeTable->lastError().field, QStringLiteral("Discription"));
        dm.CodeTable->cancel();
        QVERIFY(dm.InvoiceOneTable1->fieldSettings(QStringLiteral("ItemCode")).required);
        for (int m = 1; m <= 12; ++m)
            QVERIFY(dm.EmpSTable->fieldSettings(QString::number(m)).required);
        // read-only
        QVERIFY(dm.CodeTable->fieldSettings(QStringLiteral("Note")).readOnly);
        // Note on CodeTable is both read-only and hidden.
        QVERIFY(!dm.CodeTable->fieldSettings(QStringLiteral("Note")).visible);
        QVERIFY(dm.Code2Table->fieldSettings(QStringLiteral("CNO")).readOnly);
        QVERIFY(dm.IndInTb->fieldSettings(QStringLiteral("Tot")).readOnly);
        // narrower widths
        QCOMPARE(dm.PriceOneTable->effectiveSize(QStringLiteral("ItemCode")), 10);
        QCOMPARE(dm.PriceOneTable->effectiveSize(QStringLiteral("Discription")), 40);
        QCOMPARE(dm.BToUsSTable->effectiveSize(QStringLiteral("ItemCode")), 10);
        QCOMPARE(dm.InvoiceOneTable1->effectiveSize(QStringLiteral("Discription")), 40);
        QCOMPARE(dm.SaleOneTable->effectiveSize(QStringLiteral("ItemCode")), 20);
        // display formats
        QVERIFY(b.f.exec(b.f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, TotalAmount) VALUES "
                                                          "(1, 'A', 1234.5), (2, 'B', 0)")));
        QVERIFY(b.f.exec(b.f.year("SaleOne"), QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Rate1, Amount1) "
                                                            "VALUES (1, 1, 'X', 1234.5, 1234.5)")));
        QVERIFY(dm.SaleSTable->open() && dm.SaleOneTable->open());
        // TotalAmount and Amount1 show grouped thousands and Rate1 does not, all three with two
        // places.
        QCOMPARE(dm.SaleSTable->displayText(QStringLiteral("TotalAmount")), QStringLiteral("1,234.50"));
        QCOMPARE(dm.SaleOneTable->displayText(QStringLiteral("Rate1")), QStringLiteral("1234.50"));
        QCOMPARE(dm.SaleOneTable->displayText(QStringLiteral("Amount1")), QStringLiteral("1,234.50"));
        QVERIFY(dm.SaleSTable->next());
        // A zero total shows as empty text.
        QCOMPARE(dm.SaleSTable->displayText(QStringLiteral("TotalAmount")), QString());
        // applyAmountFormat reaches objects that are already open. Back on bill 1, both the total
        // and Rate1 show three places with grouping, and fields of objects not opened here, such
        // as IndOutTb's Cont, take the new format too.
        dm.applyAmountFormat(QStringLiteral(",0.000;;0"));
        QVERIFY(dm.SaleSTable->prior());
        QCOMPARE(dm.SaleSTable->displayText(QStringLiteral("TotalAmount")), QStringLiteral("1,234.500"));
        QCOMPARE(dm.SaleOneTable->displayText(QStringLiteral("Rate1")), QStringLiteral("1,234.500"));
        QCOMPARE(dm.IndOutTb->fieldSettings(QStringLiteral("Cont")).displayFormat, QStringLiteral(",0.000;;0"));
    }

    void lineObjectsFollowTheHeaderBehindSaleSDS()
    {
        Books b;
        TDbForm &dm = b.dm;
        const QString head = QStringLiteral("INSERT INTO %1 (InvoiceNo, Company) VALUES (?, ?)");
        // Bill 7 is stored only in Sales and bill 3 only in Plists, while both line tables get one
        // line for each number, so the lines that show tell which header the line objects follow.
        QVERIFY(b.f.exec(b.f.year("Sales"), head, {7, "Sale"}));
        QVERIFY(b.f.exec(b.f.year("Plists"), head, {3, "Quote"}));
        const QString line = QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode) VALUES (?, ?, ?)");
        for (const char *table : {"SaleOne", "PlistOne"}) {
            QVERIFY(b.f.exec(b.f.year(table), line, {7, 1, "S7"}));
            QVERIFY(b.f.exec(b.f.year(table), line, {3, 1, "P3"}));
        }
        // By default SaleSDS is SaleSTable, and both SaleOneTable and PriceOneTable show only bill
        // 7's line.
        QCOMPARE(dm.SaleSDS(), dm.SaleSTable);
        QVERIFY(dm.SaleSTable->open() && dm.PriceSTable->open());
        QVERIFY(dm.SaleOneTable->open() && dm.PriceOneTable->open());
        QCOMPARE(values(*dm.SaleOneTable, QStringLiteral("ItemCode")), QStringList{"S7"});
        QCOMPARE(values(*dm.PriceOneTable, QStringLiteral("ItemCode")), QStringList{"S7"});

        // After setSaleSDS, every line object, BToUsOneTable and BFromUsOneTable included, follows
        // PriceSTable and shows bill 3's line without being reopened.
        dm.setSaleSDS(dm.PriceSTable);
        QCOMPARE(dm.SaleSDS(), dm.PriceSTable);
        QCOMPARE(values(*dm.PriceOneTable, QStringLiteral("ItemCode")), QStringList{"P3"});
        QCOMPARE(values(*dm.SaleOneTable, QStringLiteral("ItemCode")), QStringList{"P3"});
        QCOMPARE(dm.BToUsOneTable->master(), dm.PriceSTable);
        QCOMPARE(dm.BFromUsOneTable->master(), dm.PriceSTable);
    }

    void purchaseLinesAndStatementObjectsFollowTheirMasters()
    {
        Books b;
        TDbForm &dm = b.dm;
        // Two suppliers share invoice number 10, so purchase lines must match on both InvoiceNo
        // and Company to show only the current invoice's lines.
        const QString inv = QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo) VALUES (?, ?, ?)");
        QVERIFY(b.f.exec(b.f.year("Invoices"), inv, {"2024-01-02", "Sup A", "10"}));
        QVERIFY(b.f.exec(b.f.year("Invoices"), inv, {"2024-01-03", "Sup B", "10"}));
        const QString line = QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode) VALUES (?, ?, ?, ?)");
        QVERIFY(b.f.exec(b.f.year("InvOne"), line, {"10", "Sup A", 1, "A1"}));
        QVERIFY(b.f.exec(b.f.year("InvOne"), line, {"10", "Sup B", 1, "B1"}));
        QVERIFY(b.f.exec(b.f.year("InvOne"), line, {"10", "Sup B", 2, "B2"}));
        QVERIFY(dm.InvoiceSTable->open() && dm.InvoiceOneTable->open());
        QCOMPARE(values(*dm.InvoiceOneTable, QStringLiteral("ItemCode")), QStringList{"A1"});
        QVERIFY(dm.InvoiceSTable->next());
        QCOMPARE(values(*dm.InvoiceOneTable, QStringLiteral("ItemCode")), (QStringList{"B1", "B2"}));

        // Th1Tmp lists names. ThSTB shows the Sales rows and ThITB the Invoices rows of the
        // current name: Sup A has sale 2, and Sup B has sales 1 and 3 whatever their CASH value.
        QVERIFY(b.f.exec(Database::working(QStringLiteral("Th1Tmp")), QStringLiteral("INSERT INTO %1 (Name, Amount) VALUES "
                                                                                    "('Sup A', 1), ('Sup B', 2)")));
        QVERIFY(b.f.exec(b.f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, CASH) VALUES "
                                                          "(1, 'Sup B', '1'), (2, 'Sup A', '1'), (3, 'Sup B', '0')")));
        QVERIFY(dm.Th1Tb->open() && dm.ThSTB->open() && dm.ThITB->open());
        QCOMPARE(values(*dm.ThSTB, QStringLiteral("InvoiceNo")), QStringList{"2"});
        QVERIFY(dm.Th1Tb->next());
        QCOMPARE(values(*dm.ThSTB, QStringLiteral("InvoiceNo")), (QStringList{"1", "3"}));
        QCOMPARE(values(*dm.ThITB, QStringLiteral("Company")), QStringList{"Sup B"});
    }

    void stockListFiltersIgnoreLetterCase()
    {
        Books b;
        TDbForm &dm = b.dm;
        QVERIFY(b.f.exec(Database::working(QStringLiteral("Store1")),
                         QStringLiteral("INSERT INTO %1 (CNO, ItemCode) VALUES (1, 'abc'), (2, 'ABD'), (3, 'xab')")));
        QVERIFY(dm.Code2Table->open());
        // The prefix AB matches abc and ABD regardless of letter case, but not xab, where ab is
        // not at the start.
        QVERIFY(dm.Code2Table->setFilter(TableFilter::prefix(QStringLiteral("ItemCode"), QStringLiteral("AB"))));
        QVERIFY(dm.Code2Table->setFiltered(true));
        QCOMPARE(values(*dm.Code2Table, QStringLiteral("ItemCode")), (QStringList{"abc", "ABD"}));
    }

    void closeAllClosesEveryObject()
    {
        Books b;
        // Every object except TmbTb is opened first, so closeAll has open objects to close.
        for (Table *t : b.dm.tables())
            if (t != b.dm.TmbTb)
                QVERIFY(t->open());
        QVERIFY(b.dm.closeAll());
        for (Table *t : b.dm.tables())
            QVERIFY(!t->isActive());
    }

    void emptyWorkingTablesAtExit()
    {
        Books b;
        TDbForm &dm = b.dm;
        // After EmptyWorkingTables each of these must hold no rows; a name with no table in the
        // directory is passed over.
        const char *tables[] = {"CashOne", "EmpTmp", "PayOpt", "PaySum", "PICT", "PrintTb",
                                "slsmnth", "Store", "Store1", "Th1Tmp", "thall", "ThemaOne"};
        QVERIFY(b.f.exec(Database::working(QStringLiteral("CashOne")), QStringLiteral("INSERT INTO %1 (Name) VALUES ('a')")));
        QVERIFY(b.f.exec(Database::working(QStringLiteral("PayOpt")), QStringLiteral("INSERT INTO %1 (Bayan) VALUES ('rent')")));
        QVERIFY(b.f.exec(Database::working(QStringLiteral("Store1")), QStringLiteral("INSERT INTO %1 (CNO) VALUES (1)")));
        QVERIFY(b.f.exec(Database::working(QStringLiteral("PICT")), QStringLiteral("INSERT INTO %1 (Grph) VALUES (?)"),
                         {QByteArray("bars")}));
        QVERIFY(b.f.exec(Database::working(QStringLiteral("thall")), QStringLiteral("INSERT INTO %1 (name) VALUES ('a')")));
        // A shared PayOpt row has the same table name as the working one and must survive the
        // emptying.
        QVERIFY(b.f.exec(b.f.shared("PayOpt"), QStringLiteral("INSERT INTO %1 (Bayan) VALUES ('rent')")));
        // Two working tables were never built.
        QVERIFY(b.f.exec(Database::working(QStringLiteral("PaySum")), QStringLiteral("DROP TABLE %1")));
        QVERIFY(b.f.exec(Database::working(QStringLiteral("slsmnth")), QStringLiteral("DROP TABLE %1")));
        // BarTable is open and shows one row before the call, and afterwards it must show none.
        QVERIFY(dm.BarTable->open());
        QCOMPARE(dm.BarTable->recordCount(), 1);
        // The log is cleared so that the check below sees only what EmptyWorkingTables writes to
        // it.
        b.f.sql.clearLog();

        dm.EmptyWorkingTables();

        for (const char *t : tables) {
            const TableRef ref = Database::working(QString::fromLatin1(t));
            if (b.f.db.tableExists(ref))
                QCOMPARE(b.f.count(ref), 0);
        }
        // A table never built has nothing to empty: that is no failure, and
        // the log stays free for what really went wrong.
        QCOMPARE(b.f.sql.log(), QStringList());
        QVERIFY(dm.BarTable->isEmpty());
        // The shared payment headings are not working tables.
        QCOMPARE(b.f.count(b.f.shared("PayOpt")), 1);
    }
};

QTEST_GUILESS_MAIN(TestDataModule)
#include "tst_datamodule.moc"
