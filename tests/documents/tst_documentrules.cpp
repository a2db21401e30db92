/*
 * Checks the trade-document rules that DocumentRules attaches to the data module's tables, by
 * driving those tables as the sale and purchase tabs do and then reading back what the year tables
 * hold. Each test builds a Books fixture: a TDbForm bound to a TableFixture database, with four
 * catalogue items and the tables for one document kind already open. Helpers type lines the way
 * the grid does: append, set fields, post. The assertions then compare stored columns, header
 * totals, change marks and failure texts against the expected results. Data-driven tests pass
 * DocKind as an int column and cast it back.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "../data/TableFixture.h"

#include "data/DataModule.h"
#include "data/TextFile.h"
#include "data/YearStore.h"
#include "documents/DocumentRules.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

// The dataset rules of the trade documents, driven through the data
// module's table objects as the Sale and Purchases tabs drive them.
class TestDocumentRules : public QObject {
    Q_OBJECT

    struct Books {
        // Owns the database, SQL runner and AppState that every other member is bound to, so it is
        // declared first and built first.
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        // The rules object belonging to dm; header(), lines() and every rule call in the tests go
        // through it.
        DocumentRules &rules = DocumentRules::of(dm);
        explicit Books(DocKind kind = DocKind::Bill)
        {
            // Open year, today's date and current tab are set before any table is bound, since
            // dated fields and the tab choice below depend on them.
            f.state.OpenYear = TableFixture::Year;
            f.state.clock.setToday(QDate(TableFixture::Year, 3, 15));
            f.state.CurrentTab = kind == DocKind::Purchase ? TabPage::Purchases : TabPage::Sale;
            // Shared tables are bound before the year's tables, and the catalogue rows are
            // inserted before CodeTable opens so that the opened table already holds them.
            dm.bindShared();
            dm.bindYear(TableFixture::Year);
            item("A1", "CABLE", "SHELF 1", "ELEC", "2M", 100);
            item("B2", "LAMP", "SHELF 2", "OTHR", "L", 250);
            // The two %% codes are the percentage lines: a code containing "-%%" discounts and one
            // containing "+%%" adds, both by their rate in percent.
            item("D-%%", "DISCOUNT", "", "", "", 10);
            item("P+%%", "ADDITION", "", "", "", 5);
            dm.CodeTable->open();
            // Purchase invoices use their own pair of tables; every other kind opens the header
            // and line tables that selectSaleKind picked.
            if (kind == DocKind::Purchase) {
                dm.InvoiceSTable->open();
                dm.InvoiceOneTable->open();
            } else {
                // header() and lines() resolve through rules.saleKind(), so the kind must be
                // selected before either is opened.
                rules.selectSaleKind(kind);
                header()->open();
                lines()->open();
            }
        }
        // Adds one catalogue row to the shared CodeTb table; Location, Kind and Size may be empty,
        // as they are for the %% codes.
        void item(const char *code, const char *desc, const char *loc, const char *kind, const char *size, double rate)
        {
            f.exec(f.shared("CodeTb"),
                   QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Location, Kind, Size, Rate) VALUES (?, ?, ?, ?, ?, ?)"),
                   {QString::fromUtf8(code), QString::fromUtf8(desc), QString::fromUtf8(loc), QString::fromUtf8(kind),
                    QString::fromUtf8(size), rate});
        }
        // Both helpers follow whichever sale kind is selected, so they give nullptr-free results
        // only after the constructor's selectSaleKind.
        Table *header() const { return rules.headerTable(rules.saleKind()); }
        Table *lines() const { return rules.lineTable(rules.saleKind()); }
        // A line as typed into the grid: code, quantity, rate, then Enter.
        bool line(const QString &code, double qty, double rate, const QString &desc = QStringLiteral("X"))
        {
            // The open new line, or one appended after the last.
            Table *l = lines();
            if (!l->isEditing()) {
                // On an empty table last() fails, last stays 0 and the new line gets No 1.
                int last = 0;
                if (l->last())
                    last = l->asInt(QStringLiteral("No"));
                if (!l->append() || !l->setValue(QStringLiteral("No"), last + 1))
                    return false;
            }
            // The && chain stops at the first refused step, so a false result may leave the row
            // still in edit with only some fields set.
            return l->setValue(QStringLiteral("ItemCode"), code) && l->setValue(QStringLiteral("Discription"), desc)
                   && l->setValue(QStringLiteral("Quantity"), qty) && l->setValue(QStringLiteral("Rate1"), rate)
                   && l->post();
        }
        // A trigger that refuses a change of a year table.
        bool refuse(const char *table, const QString &when) { return f.refuseWrites(f.year(table), when); }
        // A new purchase invoice as the new-invoice dialog completes it.
        bool invoice(const QString &company, const QString &number)
        {
            // Completes the header in the same order as the dialog: company, then date, then
            // number. A refused post, such as a duplicate supplier and number, returns false.
            Table *h = dm.InvoiceSTable;
            return h->append() && h->setValue(QStringLiteral("Company"), company)
                   && h->setValue(QStringLiteral("Date1"), QDate(TableFixture::Year, 3, 15))
                   && h->setValue(QStringLiteral("InvoiceNo"), number) && h->post();
        }
        bool purchaseLine(const QString &code, double qty, double rate)
        {
            Table *l = dm.InvoiceOneTable;
            // An untouched open row is cancelled first, so that the append below does not leave a
            // blank line behind it.
            if (l->isEditing() && !l->isModified())
                l->cancel();
            // Unlike line(), this always appends a new row numbered one past the last stored No.
            int last = 0;
            if (l->last())
                last = l->asInt(QStringLiteral("No"));
            return l->append() && l->setValue(QStringLiteral("No"), last + 1)
                   && l->setValue(QStringLiteral("ItemCode"), code)
                   && l->setValue(QStringLiteral("Discription"), QStringLiteral("X"))
                   && l->setValue(QStringLiteral("Quantity"), qty) && l->setValue(QStringLiteral("Rate1"), rate)
                   && l->post();
        }
        // Reads a column straight from storage rather than from the open tables; an empty order
        // leaves row order to the fixture.
        QVariantList stored(const char *table, const QString &col, const QString &order = QString())
        {
            return f.column(f.year(table), col, order);
        }
        // Reads TotalAmount from a single row, the first one in the fixture's row order, so it is
        // meant for tables that hold one header.
        double total(const char *table)
        {
            return f.sql.scalar(QStringLiteral("SELECT TotalAmount FROM %1 ORDER BY %2 LIMIT 1")
                                    .arg(f.db.sqlName(f.year(table)), f.rowOrder(f.year(table), true)))
                .toDouble();
        }
    };

    // Maps each kind to its header table in the year directory. The return after the switch covers
    // an int that names no enumerator.
    static const char *headerFile(DocKind k)
    {
        switch (k) {
        case DocKind::Bill: return "Sales";
        case DocKind::PriceList: return "Plists";
        case DocKind::ToUs: return "BToUsS";
        case DocKind::FromUs: return "BFromUsS";
        case DocKind::Purchase: return "Invoices";
        }
        return "";
    }
    // Maps each kind to the year table that holds its lines, in parallel with headerFile.
    static const char *lineFile(DocKind k)
    {
        switch (k) {
        case DocKind::Bill: return "SaleOne";
        case DocKind::PriceList: return "PlistOne";
        case DocKind::ToUs: return "BToUsOne";
        case DocKind::FromUs: return "BFrUsOne";
        case DocKind::Purchase: return "InvOne";
        }
        return "";
    }

private slots:
    // Skips every test in the class when no test engine is available.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // Expected number is the larger of the continuation number and one past the highest stored
    // number, and never below 1. For example, next 500 with stored 620 gives 621, while next 700
    // with stored 620 gives 700.
    void numbering_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("next");
        QTest::addColumn<int>("highest");
        QTest::addColumn<int>("expected");
        QTest::newRow("empty year, bills from 500") << int(DocKind::Bill) << 500 << 0 << 500;
        QTest::newRow("bills up to 620") << int(DocKind::Bill) << 500 << 620 << 621;
        QTest::newRow("bills up to 620, continue from 700") << int(DocKind::Bill) << 700 << 620 << 700;
        QTest::newRow("no continuation number") << int(DocKind::Bill) << 0 << 0 << 1;
        QTest::newRow("price lists up to 620") << int(DocKind::PriceList) << 500 << 620 << 621;
        QTest::newRow("returns to us from 700") << int(DocKind::ToUs) << 700 << 620 << 700;
        QTest::newRow("returns from us, empty year") << int(DocKind::FromUs) << 500 << 0 << 500;
    }

    void numbering()
    {
        QFETCH(int, kind);
        QFETCH(int, next);
        QFETCH(int, highest);
        QFETCH(int, expected);
        Books b{DocKind(kind)};
        // All four continuation counters are given the same value, so whichever one the kind
        // reads, it sees next.
        b.f.state.NextBillNo = b.f.state.NextPriceListNo = b.f.state.NextToUsNo = b.f.state.NextFromUsNo = next;
        // A stored old header stands in for the year's earlier documents; highest 0 means the year
        // holds none.
        if (highest > 0)
            QVERIFY(b.f.exec(b.f.year(headerFile(DocKind(kind))),
                             QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, TotalAmount) VALUES (?, 'OLD', 0)"),
                             {highest}));
        // insert() numbers and stores the new header at once, so the number can be read back from
        // storage with no post.
        QVERIFY(b.header()->insert());
        QCOMPARE(b.stored(headerFile(DocKind(kind)), QStringLiteral("InvoiceNo"), QStringLiteral("InvoiceNo")).last().toInt(),
                 expected);
    }

    // A new bill is written to disk by insert() alone, with zero total, CASH "0", today's date and
    // Printed "F".
    void newBillIsOnDiskAtOnce()
    {
        Books b;
        b.f.state.NextBillNo = 500;
        QVERIFY(b.header()->insert());
        QCOMPARE(b.f.count(b.f.year("Sales")), 1);
        QCOMPARE(b.stored("Sales", QStringLiteral("TotalAmount")), QVariantList{0.0});
        QCOMPARE(b.stored("Sales", QStringLiteral("CASH")), QVariantList{QStringLiteral("0")});
        QCOMPARE(b.stored("Sales", QStringLiteral("Date1")), QVariantList{QStringLiteral("2024-03-15")});
        QCOMPARE(b.stored("Sales", QStringLiteral("Printed")), QVariantList{QStringLiteral("F")});
        // One open line numbered 1, the header back in edit.
        QCOMPARE(b.lines()->state(), Table::State::Insert);
        QCOMPARE(b.lines()->asInt(QStringLiteral("No")), 1);
        QCOMPARE(b.header()->state(), Table::State::Edit);
    }

    void numberingReadsStorageNotTheView()
    {
        // Two workstations on one data directory: the second one's view is
        // stale, its number still follows what is stored.
        Books a;
        a.f.state.NextBillNo = 500;
        // A second Database, SqlRunner and copy of the state on the same data path act as a second
        // workstation.
        Database db2;
        db2.setDataPath(a.f.state.DataPath);
        db2.bindYear(TableFixture::Year);
        SqlRunner sql2(db2);
        AppState state2 = a.f.state;
        TDbForm dm2(db2, sql2, state2);
        dm2.bindShared();
        dm2.bindYear(TableFixture::Year);
        // dm2's sale header table is opened before a's insert, so its view lacks 500 when it
        // inserts; it must still choose 501.
        QVERIFY(dm2.SaleSTable->open());
        QVERIFY(a.header()->insert());
        QVERIFY(dm2.SaleSTable->insert());
        QCOMPARE(a.stored("Sales", QStringLiteral("InvoiceNo"), QStringLiteral("InvoiceNo")),
                 (QVariantList{500, 501}));
    }

    // Numbers are unique among stored bills: the table refuses a duplicate on post, and
    // NewBillNumbered refuses a used number before creating anything.
    void aNumberIsNeverGivenTwice()
    {
        Books b;
        b.f.state.NextBillNo = 500;
        QVERIFY(b.header()->insert());   // 500
        QVERIFY(b.header()->post());
        QVERIFY(b.header()->append());   // 501
        QVERIFY(b.header()->post());
        // Another company under an existing number is refused.
        QVERIFY(b.header()->edit());
        QVERIFY(b.header()->setValue(QStringLiteral("InvoiceNo"), 500));
        QVERIFY(b.header()->setValue(QStringLiteral("Company"), QStringLiteral("OTHER")));
        // The refused post leaves the row in edit, so cancel() is needed to restore the stored 500
        // and 501.
        QVERIFY(!b.header()->post());
        QCOMPARE(b.header()->lastError().english, QStringLiteral("Old Bill has This No. or I can not insert it."));
        b.header()->cancel();
        QCOMPARE(b.stored("Sales", QStringLiteral("InvoiceNo"), QStringLiteral("InvoiceNo")), (QVariantList{500, 501}));
        // The new-bill dialog's path refuses a used number and creates none.
        QCOMPARE(b.rules.NewBillNumbered(QStringLiteral("500")), DocumentRules::NewBillResult::NumberUsed);
        // lastFailure(false) returns the English text and lastFailure(true) the Arabic text of the
        // same refusal.
        QCOMPARE(b.rules.lastFailure(false), QStringLiteral("Old Bill has This No. or I can not insert it."));
        QCOMPARE(b.rules.lastFailure(true), QStringLiteral("الرقم موجود مسبقاً أو لا يمكن ادراجه"));
        // A number that does not parse is rejected before storage is checked, and the count of two
        // confirms neither call created a bill.
        QCOMPARE(b.rules.NewBillNumbered(QStringLiteral("5x")), DocumentRules::NewBillResult::NotANumber);
        QCOMPARE(b.f.count(b.f.year("Sales")), 2);
        // AutoBillNo stays set both after the refusals and after a bill created under a typed
        // number.
        QVERIFY(b.f.state.AutoBillNo);
        QCOMPARE(b.rules.NewBillNumbered(QStringLiteral("900")), DocumentRules::NewBillResult::Created);
        QCOMPARE(b.stored("Sales", QStringLiteral("InvoiceNo"), QStringLiteral("InvoiceNo")), (QVariantList{500, 501, 900}));
        QCOMPARE(b.header()->asInt(QStringLiteral("InvoiceNo")), 900);
        QVERIFY(b.f.state.AutoBillNo);
    }

    // Each row types a code with quantity 3 and one rate, then gives what storage must hold.
    // Percentage lines are stored with quantity 1, a positive rate and a Note of repeated sign
    // marks.
    void lineMarks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("description");
        QTest::addColumn<double>("storedRate");
        QTest::addColumn<double>("storedQty");
        QTest::addColumn<QString>("storedNote");
        QTest::addColumn<QString>("storedDescription");
        QTest::newRow("discount -5 stored as 5") << "D-%%" << -5.0 << "X" << 5.0 << 1.0 << "-%-%-%-%-%-%-%" << "X";
        QTest::newRow("addition") << "P+%%" << 5.0 << "X" << 5.0 << 1.0 << "+%+%+%+%+%+%+%" << "X";
        QTest::newRow("goods line") << "A1" << 100.0 << "X" << 100.0 << 3.0 << "" << "X";
        // An empty description is replaced by 23 asterisks on a goods line.
        QTest::newRow("empty description: 23 asterisks") << "A1" << 100.0 << "" << 100.0 << 3.0 << ""
                                                        << "***********************";
        // "%%" with no - or + before it is not a percentage line, so the negative rate and the
        // quantity of 3 are kept.
        QTest::newRow("%% without a mark unchanged") << "Z%%" << -2.0 << "X" << -2.0 << 3.0 << "" << "X";
    }

    void lineMarks()
    {
        QFETCH(QString, code);
        QFETCH(double, rate);
        QFETCH(QString, description);
        Books b;
        QVERIFY(b.header()->insert());
        QVERIFY(b.line(code, 3, rate, description));
        QTEST(b.stored("SaleOne", QStringLiteral("Rate1")).value(0).toDouble(), "storedRate");
        QTEST(b.stored("SaleOne", QStringLiteral("Quantity")).value(0).toDouble(), "storedQty");
        QTEST(b.stored("SaleOne", QStringLiteral("Note")).value(0).toString(), "storedNote");
        QTEST(b.stored("SaleOne", QStringLiteral("Discription")).value(0).toString(), "storedDescription");
        // Each line takes its date from the header, which the fixture sets to today.
        QCOMPARE(b.stored("SaleOne", QStringLiteral("Date1")).value(0).toString(), QStringLiteral("2024-03-15"));
    }

    // Each line is "code:qty:rate". A percentage is taken of the goods subtotal, never of a
    // running total that already includes other percentages.
    void totals_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QStringList>("lines");   // code:qty:rate
        QTest::addColumn<QVariantList>("amounts");
        QTest::addColumn<double>("total");
        // Goods 200 + 300 = 500; a 10% discount gives -50 and a 5% addition gives +25, so the
        // total is 475.
        QTest::newRow("discount 10 and addition 5 on 500")
            << int(DocKind::Bill) << QStringList{"A1:1:200", "B2:1:300", "D-%%:1:10", "P+%%:1:5"}
            << QVariantList{200.0, 300.0, -50.0, 25.0} << 475.0;
        // Goods 10 × 100 = 1000. Each 10% discount is -100, the second one too rather than 10% of
        // 900, so the total is 800.
        QTest::newRow("two discounts of 10 do not compound")
            << int(DocKind::Bill) << QStringList{"A1:10:100", "D-%%:1:10", "D-%%:1:10"}
            << QVariantList{1000.0, -100.0, -100.0} << 800.0;
        // "-%%" only inside the code does not make a discount line; that line's amount of 10 is
        // added to the goods, giving 110.
        QTest::newRow("-%% in the middle is totalled as goods")
            << int(DocKind::PriceList) << QStringList{"A1:1:100", "X-%%Y:2:10"} << QVariantList{100.0, 10.0} << 110.0;
        // Goods 4 × 250 = 1000 with 2% off gives -20 and a total of 980.
        QTest::newRow("purchase: discount 2 on 1000")
            << int(DocKind::Purchase) << QStringList{"A1:4:250", "D-%%:1:2"} << QVariantList{1000.0, -20.0} << 980.0;
        // Goods 2 × 100 = 200 with 10% added gives 20, so the total is 220.
        QTest::newRow("return to us") << int(DocKind::ToUs) << QStringList{"A1:2:100", "P+%%:1:10"}
                                      << QVariantList{200.0, 20.0} << 220.0;
    }

    void totals()
    {
        QFETCH(int, kind);
        QFETCH(QStringList, lines);
        QFETCH(QVariantList, amounts);
        QFETCH(double, total);
        const DocKind k = DocKind(kind);
        Books b{k};
        // Purchase lines need a completed invoice header first; other kinds create and store their
        // header with insert().
        if (k == DocKind::Purchase)
            QVERIFY(b.invoice(QStringLiteral("SUPPLIER"), QStringLiteral("77")));
        else
            QVERIFY(b.header()->insert());
        for (const QString &l : lines) {
            const QStringList p = l.split(QLatin1Char(':'));
            if (k == DocKind::Purchase)
                QVERIFY(b.purchaseLine(p[0], p[1].toDouble(), p[2].toDouble()));
            else
                QVERIFY2(b.line(p[0], p[1].toDouble(), p[2].toDouble()), qPrintable(b.rules.lastFailure(false)));
        }
        // Amounts and the total are read from storage, then compared against the open header table
        // as well.
        QCOMPARE(b.stored(lineFile(k), QStringLiteral("Amount1")), amounts);
        QCOMPARE(b.total(headerFile(k)), total);
        // The tables show what is stored.
        Table *h = k == DocKind::Purchase ? b.dm.InvoiceSTable : b.header();
        QCOMPARE(h->asDouble(QStringLiteral("TotalAmount")), total);
    }

    // With 2 decimals, 10.504 is written as 10.50 and 10% of it is -1.05. With 3 decimals, 10.5014
    // is written as 10.501 and gives -1.0501.
    void subtotalWrittenWithTheCurrencysDecimals_data()
    {
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("discount");
        // The discount is a percentage of the subtotal as written with the
        // currency's decimals, not of the unrounded sum.
        QTest::newRow("two decimals: 10.504 written 10.50") << 2 << 10.504 << -1.05;
        QTest::newRow("three decimals: 10.5004 written 10.500") << 3 << 10.5004 << -1.05;
        QTest::newRow("three decimals: 10.5014 written 10.501") << 3 << 10.5014 << -1.0501;
    }

    void subtotalWrittenWithTheCurrencysDecimals()
    {
        QFETCH(int, decimals);
        QFETCH(double, rate);
        QFETCH(double, discount);
        Books b;
        // The decimal count is set before any line is posted, since each post reads it when it
        // writes the subtotal.
        b.f.state.DecimalCount = decimals;
        QVERIFY(b.header()->insert());
        QVERIFY(b.line(QStringLiteral("A1"), 1, rate));
        QVERIFY(b.line(QStringLiteral("D-%%"), 1, 10));
        // Row 1 is the discount line; row 0 is the goods line.
        QCOMPARE(b.stored("SaleOne", QStringLiteral("Amount1")).value(1).toDouble(), discount);
    }

    // Input mode 0 is keyboard entry, where a line without a code is dropped; mode 1 is barcode
    // entry, where it is kept.
    void keyboardInputRemovesALineWithoutCode_data()
    {
        QTest::addColumn<int>("inputMode");
        QTest::addColumn<int>("kept");
        QTest::newRow("keyboard") << 0 << 1;
        QTest::newRow("barcode") << 1 << 2;
    }

    void keyboardInputRemovesALineWithoutCode()
    {
        QFETCH(int, inputMode);
        Books b;
        b.f.state.Options.MainInputSaleRG = inputMode;
        QVERIFY(b.header()->insert());
        QVERIFY(b.line(QStringLiteral("A1"), 1, 100));
        // The second line has no code and no description.
        QVERIFY(b.line(QString(), 1, 50, QString()));
        QTEST(b.f.count(b.f.year("SaleOne")), "kept");
        // The grid must match storage in both modes.
        QTEST(b.lines()->rowCount(), "kept");
        if (inputMode == 1) {
            QCOMPARE(b.stored("SaleOne", QStringLiteral("Discription")).value(1).toString(),
                     QStringLiteral("***********************"));
            // In barcode mode the kept line counts as goods: 100 + 1 × 50 = 150.
            QCOMPARE(b.total("Sales"), 150.0);   // the line without code is a goods line
        }
    }

    // Posting a line marks stock, year and month as changed for every kind except price lists.
    void changeMarks_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("marked");
        QTest::newRow("sale bill") << int(DocKind::Bill) << true;
        QTest::newRow("price list leaves the marks alone") << int(DocKind::PriceList) << false;
        QTest::newRow("return to us") << int(DocKind::ToUs) << true;
        QTest::newRow("return from us") << int(DocKind::FromUs) << true;
    }

    void changeMarks()
    {
        QFETCH(int, kind);
        QFETCH(bool, marked);
        Books b{DocKind(kind)};
        QVERIFY(b.header()->insert());
        // All in-memory marks are cleared, and SaveYearChanged writes the cleared marks to disk,
        // so any mark seen afterwards comes from the line post.
        b.f.state.StockDirty = false;
        b.f.state.YearChanged = false;
        b.f.state.MonthChanged.fill(false);
        b.rules.SaveYearChanged();
        QVERIFY(b.line(QStringLiteral("A1"), 1, 100));
        QCOMPARE(b.f.state.StockDirty, marked);
        QCOMPARE(b.f.state.YearChanged, marked);
        for (int m = 0; m < 12; ++m)
            QCOMPARE(b.f.state.MonthChanged[m], marked && m == 2);
        // The marks are also checked on disk, read from the year's directory.
        const auto onDisk = YearStore::loadChangeMarks(b.f.state.DataPath + QString::number(TableFixture::Year));
        QCOMPARE(onDisk.yearChanged, marked);
        QCOMPARE(onDisk.monthChanged[2], marked);
        QVERIFY(!onDisk.monthChanged[3]);
    }

    // The change marks tell which figures must be worked out again: a line
    // whose change they cannot record (the disk full) is refused with the
    // file and the reason, nothing of it is stored, and the marks on disk
    // stay as they were.
    void unwritableMarksRefuseTheChange_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sale line") << int(DocKind::Bill);
        QTest::newRow("purchase line") << int(DocKind::Purchase);
    }

    // A line that needs a change mark written while the marks file cannot be written must fail as
    // a whole and leave the file's bytes as they were.
    void unwritableMarksRefuseTheChange()
    {
        QFETCH(int, kind);
        const bool purchase = DocKind(kind) == DocKind::Purchase;
        Books b{DocKind(kind)};
        if (purchase)
            QVERIFY(b.invoice(QStringLiteral("SUPPLIER"), QStringLiteral("7")) && b.purchaseLine("A1", 1, 100));
        else
            QVERIFY(b.header()->insert() && b.line(QStringLiteral("A1"), 1, 100));
        const char *lineTable = purchase ? "InvOne" : "SaleOne";
        const QString marks = b.f.state.DataPath + QString::number(TableFixture::Year) + QStringLiteral("/Ychanged.txt");
        // The months cleared, on disk as here (the marks on disk are kept in
        // what is written), so that the post has marks to write.
        YearStore::ChangeMarks cleared;
        // Clearing every month both on disk and in memory means the next post has to write March's
        // mark, so the write is sure to be attempted.
        cleared.monthChanged.fill(false);
        QVERIFY(YearStore::saveChangeMarks(b.f.state.DataPath + QString::number(TableFixture::Year), cleared));
        b.f.state.MonthChanged.fill(false);
        QFile f(marks);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();

        // Every write to a path ending in Ychanged.txt now fails with a disk-full reason; an empty
        // string lets other writes through.
        TextFile::setWriteFailureForTests([](const QString &path) {
            return path.endsWith(QLatin1String("Ychanged.txt")) ? QStringLiteral("No space left on device") : QString();
        });
        b.rules.clearFailure();
        const bool posted = purchase ? b.purchaseLine("B2", 2, 250) : b.line(QStringLiteral("B2"), 2, 250);
        // The hook is removed straight after the post, so the file reads below and later tests are
        // not affected.
        TextFile::setWriteFailureForTests({});

        QVERIFY(!posted);
        const QString why = b.rules.lastFailure(false);
        // The English failure must name the marks file, with native separators, and the reason;
        // the Arabic one is only checked for the path.
        QVERIFY2(why.contains(QDir::toNativeSeparators(marks)) && why.contains("No space left on device"), qPrintable(why));
        QVERIFY(b.rules.lastFailure(true).contains(QDir::toNativeSeparators(marks)));
        QCOMPARE(b.f.count(b.f.year(lineTable)), 1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // Printed "T" survives a post only while ResetPrinted is cleared; with it set, any later
    // change of the header stores "F" again.
    void printedBackToF()
    {
        Books b;
        QVERIFY(b.header()->insert());
        QVERIFY(b.header()->post());
        // Printing stores "T" with ResetPrinted cleared.
        b.f.state.ResetPrinted = false;
        QVERIFY(b.header()->edit());
        QVERIFY(b.header()->setValue(QStringLiteral("Printed"), QStringLiteral("T")));
        QVERIFY(b.header()->post());
        b.f.state.ResetPrinted = true;
        QCOMPARE(b.stored("Sales", QStringLiteral("Printed")), QVariantList{QStringLiteral("T")});
        // A change afterwards marks it unprinted again.
        QVERIFY(b.header()->edit());
        QVERIFY(b.header()->setValue(QStringLiteral("Company"), QStringLiteral("O'NEIL")));
        QVERIFY(b.header()->post());
        QCOMPARE(b.stored("Sales", QStringLiteral("Printed")), QVariantList{QStringLiteral("F")});
        // A name with an apostrophe is stored and learned like any other.
        QCOMPARE(b.f.column(b.f.shared("Names"), QStringLiteral("Name")), QVariantList{QStringLiteral("O'NEIL")});
    }

    // Changing the header's date re-posts every line, so each line takes the new date and the new
    // month is marked.
    void headerPostRepostsEveryLine()
    {
        Books b;
        QVERIFY(b.header()->insert());
        for (int i = 0; i < 3; ++i)
            QVERIFY(b.line(QStringLiteral("A1"), 1, 10));
        QVERIFY(b.header()->edit());
        QVERIFY(b.header()->setValue(QStringLiteral("Date1"), QDate(2024, 5, 2)));
        // The month marks are cleared just before the post, so the May flag (index 4) can only
        // come from the re-posted lines.
        b.f.state.MonthChanged.fill(false);
        QVERIFY(b.header()->post());
        QCOMPARE(b.stored("SaleOne", QStringLiteral("Date1")),
                 (QVariantList{QStringLiteral("2024-05-02"), QStringLiteral("2024-05-02"), QStringLiteral("2024-05-02")}));
        QVERIFY(b.f.state.MonthChanged[4]);
        // Three lines of 1 × 10 give a total of 30 after the re-post.
        QCOMPARE(b.total("Sales"), 30.0);
    }

    // The header post re-posts the lines as they are stored when it runs,
    // not as this workstation last read them; a line that cannot be stored
    // takes the whole post back. Either way the grid shows what is stored.
    void headerPostStartsFromWhatIsStored_data()
    {
        // Each row changes the stored lines behind the open grid, or adds an UPDATE trigger, then
        // moves the header's date and checks storage and the grid.
        QTest::addColumn<QString>("elsewhere");   // SQL run behind the view, %1 the line table
        QTest::addColumn<QString>("refuse");      // a trigger's WHEN on the lines, empty for none
        QTest::addColumn<bool>("posted");
        QTest::addColumn<QVariantList>("quantities");
        QTest::addColumn<double>("total");
        // Quantities 1, 2 and 3 at rate 10 give 60.
        QTest::newRow("nothing else") << QString() << QString() << true << QVariantList{1.0, 2.0, 3.0} << 60.0;
        // Quantity 2 changed to 7 gives 1 + 7 + 3 = 11, times 10 = 110.
        QTest::newRow("quantity changed elsewhere")
            << QStringLiteral("UPDATE %1 SET Quantity = 7 WHERE No = 2") << QString() << true
            << QVariantList{1.0, 7.0, 3.0} << 110.0;
        QTest::newRow("line deleted elsewhere") << QStringLiteral("DELETE FROM %1 WHERE No = 2") << QString() << true
                                                << QVariantList{1.0, 3.0} << 40.0;
        // A fourth line is copied under the same header with quantity 5 and rate 10: 60 + 50 =
        // 110.
        QTest::newRow("line added elsewhere")
            << QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1) "
                              "SELECT InvoiceNoOne, 4, 'B2', 'LAMP', 5, 10 FROM %1 WHERE No = 1")
            << QString() << true << QVariantList{1.0, 2.0, 3.0, 5.0} << 110.0;
        QTest::newRow("third line refused") << QString() << QStringLiteral("OLD.No = 3") << false
                                            << QVariantList{1.0, 2.0, 3.0} << 60.0;
    }

    void headerPostStartsFromWhatIsStored()
    {
        QFETCH(QString, elsewhere);
        QFETCH(QString, refuse);
        QFETCH(bool, posted);
        QFETCH(QVariantList, quantities);
        QFETCH(double, total);
        Books b;
        QVERIFY(b.header()->insert());
        for (int i = 1; i <= 3; ++i)
            QVERIFY(b.line(QStringLiteral("A1"), i, 10));
        const QString lines = b.f.db.sqlName(b.f.year("SaleOne"));
        if (!elsewhere.isEmpty())
            QVERIFY(b.f.sql.DoSql(elsewhere.arg(lines)));
        if (!refuse.isEmpty())
            QVERIFY(b.f.refuseWrites(b.f.year("SaleOne"), QStringLiteral("UPDATE"), refuse));
        QVERIFY(b.header()->edit());
        QVERIFY(b.header()->setValue(QStringLiteral("Date1"), QDate(2024, 5, 2)));
        QCOMPARE(b.header()->post(), posted);
        // The refused post leaves the header in edit, and cancel() puts it back as stored.
        if (!posted)
            b.header()->cancel();

        const QString date = posted ? QStringLiteral("2024-05-02") : QStringLiteral("2024-03-15");
        // Every stored line, and the header, carries the date that applies: the new one if the
        // post went through, the old one if not.
        const QVariantList dates(quantities.size(), date);
        QCOMPARE(b.stored("SaleOne", QStringLiteral("Date1"), QStringLiteral("No")), dates);
        QCOMPARE(b.stored("SaleOne", QStringLiteral("Quantity"), QStringLiteral("No")), quantities);
        QCOMPARE(b.total("Sales"), total);
        QCOMPARE(b.stored("Sales", QStringLiteral("Date1")), QVariantList{date});
        // The grid shows the stored lines, with their stored amounts.
        Table *l = b.lines();
        // The grid must list the stored lines and no others, with their stored amounts adding up
        // to the stored total.
        QCOMPARE(l->recordCount(), quantities.size());
        double shown = 0;
        for (int r = 0; r < l->rowCount(); ++r) {
            QCOMPARE(l->valueAt(r, QStringLiteral("Quantity")).toDouble(), quantities[r].toDouble());
            QCOMPARE(l->valueAt(r, QStringLiteral("Date1")).toDate(), QDate::fromString(date, Qt::ISODate));
            shown += l->valueAt(r, QStringLiteral("Amount1")).toDouble();
        }
        QCOMPARE(shown, total);
    }

    // A bill longer than the rows a table reads at a time: the header post
    // still reaches every line.
    void headerPostReachesEveryLineOfALongBill()
    {
        Books b;
        QVERIFY(b.header()->insert());
        // The lines are inserted by SQL under this header's number, bypassing the rules, so only
        // the header post computes their amounts.
        const QVariant no = b.header()->value(QStringLiteral("InvoiceNo"));
        for (int i = 1; i <= 250; ++i)
            QVERIFY(b.f.exec(b.f.year("SaleOne"),
                             QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, Date1) "
                                            "VALUES (?, ?, 'A1', 'X', 1, 2, '2024-03-15')"),
                             {no, i}));
        // refresh() makes the line table read the 250 rows stored behind it.
        QVERIFY(b.lines()->refresh());
        QVERIFY(b.header()->edit());
        QVERIFY(b.header()->setValue(QStringLiteral("Date1"), QDate(2024, 5, 2)));
        QVERIFY(b.header()->post());
        // Every one of the 250 lines needs the new date and the amount 1 × 2, and 250 × 2 = 500.
        QCOMPARE(b.f.count(b.f.year("SaleOne"), QStringLiteral("Date1 = '2024-05-02' AND Amount1 = 2")), 250);
        QCOMPARE(b.total("Sales"), 500.0);
        QCOMPARE(b.lines()->recordCount(), 250);
    }

    // Deleting the current header, the second bill, also removes its B2 line and leaves the first
    // bill and its line alone.
    void headerDeleteTakesItsLines()
    {
        Books b;
        QVERIFY(b.header()->insert());
        QVERIFY(b.line(QStringLiteral("A1"), 1, 10));
        QVERIFY(b.header()->post());
        QVERIFY(b.header()->append());   // a second bill with its line
        QVERIFY(b.line(QStringLiteral("B2"), 1, 10));
        QVERIFY(b.header()->post());
        QVERIFY(b.header()->deleteRecord());
        QCOMPARE(b.f.count(b.f.year("Sales")), 1);
        QCOMPARE(b.stored("SaleOne", QStringLiteral("ItemCode")), QVariantList{QStringLiteral("A1")});
    }

    void aLinePostIsAllOrNothing()
    {
        Books b;
        QVERIFY(b.header()->insert());
        QVERIFY(b.line(QStringLiteral("A1"), 1, 10));
        // The totals cannot write the header: the line post must not stay.
        QVERIFY(b.refuse("Sales", QStringLiteral("UPDATE OF TotalAmount")));
        b.rules.clearFailure();
        // The result is not asserted here; the stored lines and the failure texts show the
        // outcome.
        b.line(QStringLiteral("B2"), 2, 10);
        QCOMPARE(b.stored("SaleOne", QStringLiteral("ItemCode")), QVariantList{QStringLiteral("A1")});
        QVERIFY(!b.rules.lastFailure(false).isEmpty());
        QVERIFY(!b.rules.lastFailure(true).isEmpty());
        // One stored line; the refused one stays as typed, not stored.
        QCOMPARE(b.lines()->recordCount(), 1);
        // The refused line stays open in insert with its typed code, and only the first line is
        // stored.
        QCOMPARE(b.lines()->state(), Table::State::Insert);
        QCOMPARE(b.lines()->asString(QStringLiteral("ItemCode")), QStringLiteral("B2"));
        // The stored total is still the first line's 1 × 10.
        QCOMPARE(b.total("Sales"), 10.0);
    }

    void aHeaderDeleteIsAllOrNothing()
    {
        Books b;
        QVERIFY(b.header()->insert());
        QVERIFY(b.line(QStringLiteral("A1"), 1, 10));
        QVERIFY(b.line(QStringLiteral("B2"), 1, 10));
        QVERIFY(b.header()->post());
        // A trigger on the header table refuses its delete; the test expects neither the header
        // nor its lines to go, and the grid still shows both lines.
        QVERIFY(b.refuse("Sales", QStringLiteral("DELETE")));
        QVERIFY(!b.header()->deleteRecord());
        QCOMPARE(b.f.count(b.f.year("Sales")), 1);
        QCOMPARE(b.f.count(b.f.year("SaleOne")), 2);
        QCOMPARE(b.lines()->rowCount(), 2);
    }

    // In barcode mode, a posted code fills in description, location note and rate from the
    // catalogue. An unknown code gets 23 asterisks and rate 0, and a purchase line gets rate 0
    // even for a known code.
    void barcodeLookUp_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("note");
        QTest::addColumn<double>("rate");
        QTest::newRow("sale: known code") << int(DocKind::Bill) << "A1" << "CABLE" << "SHELF 1" << 100.0;
        QTest::newRow("sale: unknown code") << int(DocKind::Bill) << "ZZ" << "***********************" << "" << 0.0;
        QTest::newRow("price list keeps location") << int(DocKind::PriceList) << "B2" << "LAMP" << "SHELF 2" << 250.0;
        QTest::newRow("purchase: rate 0") << int(DocKind::Purchase) << "A1" << "CABLE" << "SHELF 1" << 0.0;
    }

    void barcodeLookUp()
    {
        QFETCH(int, kind);
        QFETCH(QString, code);
        const DocKind k = DocKind(kind);
        Books b{k};
        // Both the sale and invoice input options are set, so the mode holds whichever table the
        // kind uses.
        b.f.state.Options.MainInputSaleRG = 1;
        b.f.state.Options.MainInputInvRG = 1;
        Table *l = nullptr;
        if (k == DocKind::Purchase) {
            QVERIFY(b.invoice(QStringLiteral("SUPPLIER"), QStringLiteral("5")));
            l = b.dm.InvoiceOneTable;
        } else {
            QVERIFY(b.header()->insert());
            l = b.lines();
        }
        if (!l->isEditing())
            QVERIFY(l->append());
        QVERIFY(l->setValue(QStringLiteral("No"), 1));
        QVERIFY(l->setValue(QStringLiteral("ItemCode"), code));
        // Only No and ItemCode are set, so description, note and rate can only come from the
        // lookup on post.
        QVERIFY(l->post());
        const char *file = lineFile(k);
        QTEST(b.stored(file, QStringLiteral("Discription")).value(0).toString(), "description");
        QTEST(b.stored(file, QStringLiteral("Note")).value(0).toString(), "note");
        QTEST(b.stored(file, QStringLiteral("Rate1")).value(0).toDouble(), "rate");
    }

    // A sales line's item code is shown as it is; drawing it looks up the
    // code's stock cost for the cost label (PriceLb).
    void costLabel_data()
    {
        // Each stock entry is CODE=COST and is split on the first '='.
        QTest::addColumn<QStringList>("stock");   // CODE=COST rows of the stock list; "none": no stock list yet
        QTest::addColumn<QStringList>("drawn");   // item codes of the lines drawn, in order
        QTest::addColumn<QString>("cost");        // the label afterwards
        QTest::addColumn<int>("changes");         // times the label changed
        const QStringList stock{QStringLiteral("A1=12.5"), QStringLiteral("B2=7"), QStringLiteral("O'X=0.125")};
        QTest::newRow("in stock") << stock << QStringList{"A1"} << "12.5" << 1;
        QTest::newRow("whole cost") << stock << QStringList{"B2"} << "7" << 1;
        QTest::newRow("apostrophe in the code") << stock << QStringList{"O'X"} << "0.125" << 1;
        // The unknown ZZ clears the label, which counts as a second change.
        QTest::newRow("not in stock") << stock << QStringList{"A1", "ZZ"} << "" << 2;
        QTest::newRow("most recent code counts") << stock << QStringList{"A1", "ZZ", "B2"} << "7" << 3;
        QTest::newRow("back to an earlier code") << stock << QStringList{"A1", "B2", "A1"} << "12.5" << 3;
        // Drawing the same code again does not change the label, so it counts only once.
        QTest::newRow("same code drawn again") << stock << QStringList{"A1", "A1", "A1"} << "12.5" << 1;
        // A line without a code leaves the label as it was.
        QTest::newRow("line without code") << stock << QStringList{"A1", ""} << "12.5" << 1;
        // With no Store1 table at all, the label stays empty and no signal is sent.
        QTest::newRow("no stock list yet") << QStringList{"none"} << QStringList{"A1"} << "" << 0;
    }

    void costLabel()
    {
        QFETCH(QStringList, stock);
        QFETCH(QStringList, drawn);
        QFETCH(QString, cost);
        QFETCH(int, changes);
        Books b;
        const TableRef store = Database::working(QStringLiteral("Store1"));
        if (stock == QStringList{"none"}) {
            // "none" drops the working Store1 table, leaving no stock list at all.
            QVERIFY(b.f.sql.DoSql(QStringLiteral("DROP TABLE IF EXISTS %1").arg(b.f.db.sqlName(store))));
        } else {
            int n = 0;
            for (const QString &row : stock)
                QVERIFY(b.f.exec(store, QStringLiteral("INSERT INTO %1 (CNO, ItemCode, RateStr) VALUES (?, ?, ?)"),
                                 {++n, row.section(QLatin1Char('='), 0, 0), row.section(QLatin1Char('='), 1).toDouble()}));
        }
        QVERIFY(b.header()->insert());
        int no = 0;
        // Lines are inserted by SQL; an empty code is stored as NULL through an invalid QVariant.
        for (const QString &code : drawn)
            QVERIFY(b.f.exec(b.f.year("SaleOne"),
                             QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1) "
                                            "VALUES (?, ?, ?, 'X', 1, 1)"),
                             {b.header()->value(QStringLiteral("InvoiceNo")), ++no,
                              code.isEmpty() ? QVariant() : QVariant(code)}));
        Table *l = b.lines();
        QVERIFY(l->refresh());
        QCOMPARE(l->rowCount(), drawn.size());
        // The spy is attached only after the refresh, so it counts the changes caused by drawing
        // alone.
        QSignalSpy changed(&b.rules, &DocumentRules::lastCostChanged);
        for (int r = 0; r < drawn.size(); ++r)
            QCOMPARE(l->displayTextAt(r, QStringLiteral("ItemCode")), drawn[r]);
        QCOMPARE(b.rules.lastCostText(), cost);
        QCOMPARE(changed.size(), changes);
        if (changes > 0)
            QCOMPARE(changed.last().first().toString(), cost);
    }

    // addChosenSaleItem appends a line numbered after the last one, with Note and Size from the
    // item's Location and Size. An unknown code is refused and adds nothing, so the total is 250 +
    // 100 = 350.
    void addingTheChosenItem()
    {
        Books b{DocKind::PriceList};
        QVERIFY(b.header()->insert());
        QVERIFY(b.rules.addChosenSaleItem(QStringLiteral("B2")));
        QVERIFY(b.rules.addChosenSaleItem(QStringLiteral("A1")));
        QVERIFY(!b.rules.addChosenSaleItem(QStringLiteral("NOPE")));
        QCOMPARE(b.stored("PlistOne", QStringLiteral("No")), (QVariantList{1, 2}));
        QCOMPARE(b.stored("PlistOne", QStringLiteral("Note")), (QVariantList{QStringLiteral("SHELF 2"), QStringLiteral("SHELF 1")}));
        QCOMPARE(b.stored("PlistOne", QStringLiteral("Size")), (QVariantList{QStringLiteral("L"), QStringLiteral("2M")}));
        QCOMPARE(b.total("Plists"), 350.0);
    }

    void purchaseLinesRenumberedAfterADelete()
    {
        Books b{DocKind::Purchase};
        QVERIFY(b.invoice(QStringLiteral("SUPPLIER"), QStringLiteral("12")));
        for (int i = 1; i <= 5; ++i)
            QVERIFY(b.purchaseLine(QStringLiteral("A1"), 1, i * 10));
        Table *l = b.dm.InvoiceOneTable;
        QVERIFY(l->setRecNo(3));
        QCOMPARE(l->asDouble(QStringLiteral("Rate1")), 30.0);
        QVERIFY(l->deleteRecord());
        QCOMPARE(b.stored("InvOne", QStringLiteral("No"), QStringLiteral("No")), (QVariantList{1, 2, 3, 4}));
        QCOMPARE(b.stored("InvOne", QStringLiteral("Rate1"), QStringLiteral("No")), (QVariantList{10.0, 20.0, 40.0, 50.0}));
        QCOMPARE(l->recNo(), 3);
        QCOMPARE(l->asDouble(QStringLiteral("Rate1")), 40.0);
        QCOMPARE(b.total("Invoices"), 120.0);
    }

    // An invoice numbered "0" or without a supplier counts as unfinished and is removed with its
    // lines when the next invoice is inserted; a finished one stays.
    void unfinishedInvoiceRemovedOnNextInsert_data()
    {
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("left");
        QTest::newRow("number 0") << "SUPPLIER" << "0" << 0;
        QTest::newRow("no supplier") << "" << "15" << 0;
        QTest::newRow("finished invoice stays") << "SUPPLIER" << "15" << 1;
    }

    void unfinishedInvoiceRemovedOnNextInsert()
    {
        QFETCH(QString, company);
        QFETCH(QString, number);
        Books b{DocKind::Purchase};
        QVERIFY(b.invoice(company, number));
        QVERIFY(b.purchaseLine(QStringLiteral("A1"), 1, 10));
        QVERIFY(b.dm.InvoiceSTable->insert());
        // The new insert is cancelled, so any removal seen here comes from insert() itself.
        b.dm.InvoiceSTable->cancel();
        QTEST(b.f.count(b.f.year("Invoices")), "left");
        QTEST(b.f.count(b.f.year("InvOne")), "left");
    }

    // A second invoice with the same supplier and number is refused with "There is same Invoice ";
    // the same number from another supplier is accepted.
    void sameSupplierAndNumberRefused()
    {
        Books b{DocKind::Purchase};
        QVERIFY(b.invoice(QStringLiteral("SUPPLIER"), QStringLiteral("15")));
        QVERIFY(!b.invoice(QStringLiteral("SUPPLIER"), QStringLiteral("15")));
        QCOMPARE(b.dm.InvoiceSTable->lastError().english, QStringLiteral("There is same Invoice "));
        b.dm.InvoiceSTable->cancel();
        QVERIFY(b.invoice(QStringLiteral("OTHER"), QStringLiteral("15")));
        QCOMPARE(b.f.count(b.f.year("Invoices")), 2);
        // Both supplier names end up in the shared Names1 list.
        QCOMPARE(b.f.column(b.f.shared("Names1"), QStringLiteral("Name")),
                 (QVariantList{QStringLiteral("OTHER"), QStringLiteral("SUPPLIER")}));
    }

    // Correcting the supplier on a stored invoice header also rewrites the Company of its lines,
    // and the line grid still shows that one line.
    void invoiceLinesFollowAChangedSupplier()
    {
        Books b{DocKind::Purchase};
        QVERIFY(b.invoice(QStringLiteral("SUPPLER"), QStringLiteral("15")));
        QVERIFY(b.purchaseLine(QStringLiteral("A1"), 1, 10));
        QVERIFY(b.dm.InvoiceSTable->edit());
        QVERIFY(b.dm.InvoiceSTable->setValue(QStringLiteral("Company"), QStringLiteral("SUPPLIER")));
        QVERIFY(b.dm.InvoiceSTable->post());
        QCOMPARE(b.stored("InvOne", QStringLiteral("Company")), QVariantList{QStringLiteral("SUPPLIER")});
        QCOMPARE(b.dm.InvoiceOneTable->rowCount(), 1);
    }
};

// Runs the tests without a GUI application; the moc include is needed because the Q_OBJECT class
// is defined in this .cpp file.
QTEST_GUILESS_MAIN(TestDocumentRules)
#include "tst_documentrules.moc"
