/*
 * Tests StockList, which rebuilds one year's stock list from the opening stock and from purchase,
 * sale-side, material and product lines, and StockMarks with YearStore's change marks, which
 * decide when that list must be rebuilt. Each test builds a fresh Books. Books is a TableFixture
 * with a TDbForm bound to its shared and year tables. Its helpers fill rows with raw SQL, then the
 * test runs rebuild or inStore and reads the list back by code. The mark tests read and write the
 * year's mark file through YearStore. They check that rebuilds, deletes and posts from a second
 * workstation on the same data path raise or clear the right marks.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "accounts/StockList.h"
#include "accounts/StockMarks.h"
#include "data/DataModule.h"
#include "data/YearStore.h"

#include <QtTest>

// The stock list and its valuation, the quantity in store of one item, and
// the marks that tell a workstation its list is out of date, on the data
// module's table objects as the Store tab and the sale screen use them.
class TestStock : public QObject {
    Q_OBJECT

    static constexpr int Year = TableFixture::Year;

    // One row of the rebuilt list as list() reads it: price comes from the RateStr column and down
    // from DownStr.
    struct Row {
        QString code;
        QString description;
        double quantity = 0;
        double price = 0;
        QString down;
    };

    // Per-test books. f must be built before dm, because dm takes f's db, sql and state, so the
    // declaration order of these two members matters.
    struct Books {
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        // Shared by line, purchase, material and product, so each inserted line gets its own
        // number within one Books, whichever table it goes to.
        int lineNo = 0;
        Books()
        {
            // The state is set before the binds below. Today is 15 June of the test year, so every
            // date these tests use lies on or before it.
            f.state.OpenYear = Year;
            f.state.clock.setToday(QDate(Year, 6, 15));
            f.state.MyArabic = false;
            f.state.NextIndNo = 1;
            dm.bindShared();
            dm.bindYear(Year);
        }
        bool item(const QString &code, const QString &text, int min = 0, bool service = false, double rate = 0)
        {
            // Catalogue item in the shared CodeTb with stock 0 and min stored as NotLes. down()
            // relies on NotLes as the minimum below which an item is marked.
            return f.exec(f.shared("CodeTb"),
                          QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Quantiry, Rate, NotLes, IsService) "
                                         "VALUES (?, ?, 0, ?, ?, ?)"),
                          {code, text, rate, min, service ? 1 : 0});
        }
        // A line of a sales-side document (SaleOne, BToUsOne, BFrUsOne, PlistOne).
        bool line(const char *table, const QString &code, double quantity, const QDate &date,
                  const QString &text = QStringLiteral("ITEM"))
        {
            ++lineNo;
            // InvoiceNoOne and No both take lineNo, Rate1 is 1 and Amount1 equals the quantity, so
            // lines differ only in table, code, quantity, date and text.
            return f.exec(f.year(table),
                          QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, "
                                         "Amount1, Date1) VALUES (?, ?, ?, ?, ?, 1, ?, ?)"),
                          {lineNo, lineNo, code, text, quantity, quantity, date.toString(Qt::ISODate)});
        }
        bool purchase(const QString &code, double quantity, double rate, const QDate &date,
                      const QString &number = QStringLiteral("1"), const QString &text = QStringLiteral("ITEM"))
        {
            ++lineNo;
            // Purchase line in InvOne from supplier SUPPLIER. Amount1 is quantity times rate, so 5
            // at 2 gives 10. The number lets a test put lines on distinct or shared invoice
            // numbers.
            return f.exec(f.year("InvOne"),
                          QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, "
                                         "Rate1, Amount1, Date1) VALUES (?, 'SUPPLIER', ?, ?, ?, ?, ?, ?, ?)"),
                          {number, lineNo, code, text, quantity, rate, quantity * rate, date.toString(Qt::ISODate)});
        }
        bool invoice(const QString &number, const QDate &date)
        {
            // Invoice header only, with a zero total. priceDatedByItsOwnLine adds two of these
            // under one number on two dates.
            return f.exec(f.year("Invoices"),
                          QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) "
                                         "VALUES (?, 'SUPPLIER', ?, 0, '0')"),
                          {date.toString(Qt::ISODate), number});
        }
        bool opening(const QString &code, double quantity, double rate, const QString &text = QStringLiteral("ITEM"))
        {
            // Opening stock row in FGood. Its Rate is the price used when the item has no
            // purchase, as the prices rows show.
            return f.exec(f.year("FGood"),
                          QStringLiteral("INSERT INTO %1 (ItemCode, No1, Discription, Quantity, Rate, Amount) "
                                         "VALUES (?, 1, ?, ?, ?, 0)"),
                          {code, text, quantity, rate});
        }
        bool material(const QString &code, double quantity, const QDate &date)
        {
            ++lineNo;
            // Material line in IndInTb with ID 1 and lineNo as ID1. It lowers the stock:
            // quantities counts its 4 as minus 4.
            return f.exec(f.year("IndInTb"),
                          QStringLiteral("INSERT INTO %1 (ID, ID1, Code, Discription, Cont, Rate, Tot, Date1) "
                                         "VALUES (1, ?, ?, 'ITEM', ?, 0, 0, ?)"),
                          {lineNo, code, quantity, date.toString(Qt::ISODate)});
        }
        bool product(const QString &code, double quantity, const QDate &date)
        {
            ++lineNo;
            // Product line in IndOutTb. It adds to the stock: plus 6 in quantities.
            return f.exec(f.year("IndOutTb"),
                          QStringLiteral("INSERT INTO %1 (ID, ID1, Code, Discription, Cont, Date1) "
                                         "VALUES (1, ?, ?, 'ITEM', ?, ?)"),
                          {lineNo, code, quantity, date.toString(Qt::ISODate)});
        }
        QList<Row> list()
        {
            QList<Row> rows;
            QSqlQuery q(f.db.connection());
            // Reads the rebuilt list table straight from the database, ordered by CNO, the order
            // twoDescriptionsTwoRows checks. A failed query only warns and yields an empty list.
            if (!q.exec(QStringLiteral("SELECT ItemCode, Discription, Quantity, RateStr, DownStr FROM %1 ORDER BY CNO")
                            .arg(dm.Code2Table->sqlName())))
                qWarning("%s", qPrintable(q.lastError().text()));
            while (q.next())
                rows << Row{q.value(0).toString(), q.value(1).toString(), q.value(2).toDouble(), q.value(3).toDouble(),
                            q.value(4).toString()};
            return rows;
        }
        std::optional<Row> row(const QString &code)
        {
            // Returns the first row with the code. When one code has two descriptions, the later
            // rows are not seen here.
            for (const Row &r : list())
                if (r.code == code)
                    return r;
            return std::nullopt;
        }
        // Directory whose change-mark file YearStore reads and writes: the data path followed by
        // the year number.
        QString yearDir() const { return f.state.DataPath + QString::number(Year); }
    };

    // A date in the test year, so no test depends on the current calendar year.
    static QDate day(int month, int d) { return QDate(Year, month, d); }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // ---- quantities ------------------------------------------------------

    void quantities_data()
    {
        QTest::addColumn<bool>("endDate");
        QTest::addColumn<double>("expected");
        // Opening 10, purchase 5, sale 3, returned to us 1, returned from us
        // 2, material 4, product 6: 13. Up to a date before the sale (and
        // every movement after it): the opening stock and what came before.
        QTest::newRow("the whole year") << false << 13.0;
        QTest::newRow("up to 31 March") << true << 15.0;
    }

    void quantities()
    {
        QFETCH(bool, endDate);
        QFETCH(double, expected);
        Books b;
        QVERIFY(b.item(QStringLiteral("A1"), QStringLiteral("ITEM")));
        QVERIFY(b.opening(QStringLiteral("A1"), 10, 0));
        QVERIFY(b.purchase(QStringLiteral("A1"), 5, 2, day(3, 1)));
        QVERIFY(b.line("SaleOne", QStringLiteral("A1"), 3, day(4, 2)));
        QVERIFY(b.line("BToUsOne", QStringLiteral("A1"), 1, day(4, 3)));
        QVERIFY(b.line("BFrUsOne", QStringLiteral("A1"), 2, day(4, 4)));
        QVERIFY(b.material(QStringLiteral("A1"), 4, day(4, 5)));
        QVERIFY(b.product(QStringLiteral("A1"), 6, day(4, 6)));
        // Price lists never count.
        QVERIFY(b.line("PlistOne", QStringLiteral("A1"), 100, day(2, 1)));
        // The price-list line of 1 February lies before 31 March too. If it counted, both rows
        // would be off by 100.
        const Result r = StockList(b.dm).rebuild(endDate ? std::optional(day(3, 31)) : std::nullopt);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        const auto a1 = b.row(QStringLiteral("A1"));
        QVERIFY(a1);
        QCOMPARE(a1->quantity, expected);
        // Value is quantity times price. The price here is the purchase rate 2, since the opening
        // rate is 0: 13 gives 26 and 15 gives 30.
        QCOMPARE(r.value(QStringLiteral("Value")).toDouble(), expected * 2);
    }

    void inStore_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("expected");
        QTest::newRow("seven sources") << "A1" << 13.0;
        QTest::newRow("decimals kept") << "B2" << 7.5;
        QTest::newRow("never moved") << "C3" << 0.0;
    }

    void inStore()
    {
        QFETCH(QString, code);
        QFETCH(double, expected);
        Books b;
        // No item rows are inserted: inStore counts movements by code whether or not the catalogue
        // has the item.
        QVERIFY(b.opening(QStringLiteral("A1"), 10, 0));
        QVERIFY(b.purchase(QStringLiteral("A1"), 5, 2, day(3, 1)));
        QVERIFY(b.line("SaleOne", QStringLiteral("A1"), 3, day(4, 2)));
        QVERIFY(b.line("BToUsOne", QStringLiteral("A1"), 1, day(4, 3)));
        QVERIFY(b.line("BFrUsOne", QStringLiteral("A1"), 2, day(4, 4)));
        QVERIFY(b.material(QStringLiteral("A1"), 4, day(4, 5)));
        QVERIFY(b.product(QStringLiteral("A1"), 6, day(4, 6)));
        QVERIFY(b.line("PlistOne", QStringLiteral("A1"), 100, day(2, 1)));
        // B2 bought 10.5 and sold 3, leaving 7.5, so quantities are not rounded to whole units. C3
        // has no rows at all and gives 0.
        QVERIFY(b.purchase(QStringLiteral("B2"), 10.5, 1, day(3, 1)));
        QVERIFY(b.line("SaleOne", QStringLiteral("B2"), 3, day(4, 2)));
        // inStore takes no end date and counts the whole year, like the first row of quantities.
        const Result r = StockList(b.dm).inStore(code);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Quantity")).toDouble(), expected);
    }

    // ---- valuation ---------------------------------------------------------

    void prices_data()
    {
        QTest::addColumn<QList<double>>("rates");      // purchases of the item, in order
        QTest::addColumn<QList<int>>("days");          // their days of March
        QTest::addColumn<double>("openingRate");       // -1: not in the opening stock
        QTest::addColumn<int>("upToDay");              // 0: no end date
        QTest::addColumn<double>("expected");
        // Purchases on 3 and 10 March at 5 and then 4: the latest date wins, not the highest rate.
        QTest::newRow("the later purchase") << QList<double>{5, 4} << QList<int>{3, 10} << -1.0 << 0 << 4.0;
        QTest::newRow("of one day the higher") << QList<double>{5, 6} << QList<int>{3, 3} << -1.0 << 0 << 6.0;
        QTest::newRow("never bought: opening rate") << QList<double>{} << QList<int>{} << 3.0 << 0 << 3.0;
        // The purchase rate 7 wins over the opening rate 3.
        QTest::newRow("bought after the opening") << QList<double>{7} << QList<int>{2} << 3.0 << 0 << 7.0;
        // Up to 5 March, only the purchase at 5 on the 3rd is known.
        QTest::newRow("a price after the end date is not known yet")
            << QList<double>{5, 4} << QList<int>{3, 10} << -1.0 << 5 << 5.0;
        // With no purchase and no opening row, the price is 0.
        QTest::newRow("no price at all") << QList<double>{} << QList<int>{} << -1.0 << 0 << 0.0;
    }

    void prices()
    {
        QFETCH(QList<double>, rates);
        QFETCH(QList<int>, days);
        QFETCH(double, openingRate);
        QFETCH(int, upToDay);
        QFETCH(double, expected);
        Books b;
        QVERIFY(b.item(QStringLiteral("P1"), QStringLiteral("ITEM")));
        for (int i = 0; i < rates.size(); ++i)
            QVERIFY(b.purchase(QStringLiteral("P1"), 1, rates[i], day(3, days[i]), QString::number(i + 1)));
        if (openingRate >= 0)
            QVERIFY(b.opening(QStringLiteral("P1"), 1, openingRate));
        const Result r =
            StockList(b.dm).rebuild(upToDay > 0 ? std::optional(day(3, upToDay)) : std::nullopt);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        // row() is dereferenced unchecked; the catalogue item P1 is what gives it a row.
        QCOMPARE(b.row(QStringLiteral("P1"))->price, expected);
    }

    void priceDatedByItsOwnLine()
    {
        // The supplier's number 7 was used on two invoices of one supplier
        // (the key holds the date): each line is priced on its own date, never
        // on the date of the other invoice of that number.
        Books b;
        QVERIFY(b.item(QStringLiteral("P1"), QStringLiteral("ITEM")));
        QVERIFY(b.invoice(QStringLiteral("7"), day(1, 5)));
        QVERIFY(b.invoice(QStringLiteral("7"), day(5, 5)));
        QVERIFY(b.purchase(QStringLiteral("P1"), 1, 9, day(1, 5), QStringLiteral("7")));
        QVERIFY(b.purchase(QStringLiteral("P1"), 1, 2, day(5, 5), QStringLiteral("7")));
        // Over the whole year, the May line's 2 is the latest price. Up to 1 February, only the
        // January line's 9 is known. Taking either line's date from the other header of number 7
        // would swap these.
        QVERIFY(StockList(b.dm).rebuild().ok());
        QCOMPARE(b.row(QStringLiteral("P1"))->price, 2.0);
        QVERIFY(StockList(b.dm).rebuild(day(2, 1)).ok());
        QCOMPARE(b.row(QStringLiteral("P1"))->price, 9.0);
    }

    // ---- what is listed ----------------------------------------------------

    void down_data()
    {
        QTest::addColumn<double>("quantity");
        QTest::addColumn<QString>("down");
        QTest::newRow("below the minimum") << 4.0 << "Down!";
        QTest::newRow("at the minimum") << 5.0 << " ";
    }

    void down()
    {
        QFETCH(double, quantity);
        QFETCH(QString, down);
        Books b;
        QVERIFY(b.item(QStringLiteral("M1"), QStringLiteral("ITEM"), 5));
        QVERIFY(b.opening(QStringLiteral("M1"), quantity, 1));
        QVERIFY(StockList(b.dm).rebuild().ok());
        // With minimum 5, a quantity of 4 gives "Down!" and 5 itself gives a single space, so an
        // item is marked only strictly below its minimum.
        QCOMPARE(b.row(QStringLiteral("M1"))->down, down);
    }

    void onlyGoodsListed()
    {
        Books b;
        QVERIFY(b.item(QStringLiteral("G1"), QStringLiteral("GOODS"), 0, false, 10));
        QVERIFY(b.item(QStringLiteral("S1"), QStringLiteral("SERVICE"), 0, true, 10));
        QVERIFY(b.item(QStringLiteral("D-%%"), QStringLiteral("DISCOUNT"), 0, false, 10));
        QVERIFY(b.purchase(QStringLiteral("G1"), 2, 3, day(2, 1), QStringLiteral("1"), QStringLiteral("GOODS")));
        QVERIFY(b.purchase(QStringLiteral("S1"), 2, 50, day(2, 1), QStringLiteral("1"), QStringLiteral("SERVICE")));
        // Discount and addition lines are not goods, also when their code is
        // not a service of the catalogue.
        QVERIFY(b.purchase(QStringLiteral("D-%%"), 1, 10, day(2, 1)));
        QVERIFY(b.line("SaleOne", QStringLiteral("X+%%"), 1, day(2, 2)));
        // A code no catalogue item has still gets a row.
        QVERIFY(b.line("BToUsOne", QStringLiteral("GONE"), 2, day(2, 3), QStringLiteral("OLD ITEM")));
        // The service S1 and the discount code are left out even though they were bought. X+%% is
        // left out too, although no catalogue item has it.
        const Result r = StockList(b.dm).rebuild();
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QStringList codes;
        for (const Row &row : b.list())
            codes << row.code;
        QCOMPARE(codes.join(QLatin1Char(',')), QStringLiteral("G1,GONE"));
        // The value 6 is G1's 2 at its purchase rate 3, not at the catalogue Rate 10. GONE has no
        // purchase or opening price, so it adds nothing to the value but still counts as one of
        // the 2 items.
        QCOMPARE(r.value(QStringLiteral("Value")).toDouble(), 6.0);
        QCOMPARE(r.value(QStringLiteral("Items")).toInt(), 2);
    }

    void twoDescriptionsTwoRows()
    {
        Books b;
        QVERIFY(b.item(QStringLiteral("T1"), QStringLiteral("NEW NAME")));
        QVERIFY(b.line("SaleOne", QStringLiteral("T1"), 2, day(2, 2), QStringLiteral("OLD NAME")));
        QVERIFY(StockList(b.dm).rebuild().ok());
        // Code and description together make a row. The catalogue's NEW NAME comes first with 0.
        // The sale under OLD NAME gets its own row at -2, so a row's stock can fall below zero.
        QList<Row> rows = b.list();
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[0].description, QStringLiteral("NEW NAME"));
        QCOMPARE(rows[0].quantity, 0.0);
        QCOMPARE(rows[1].description, QStringLiteral("OLD NAME"));
        QCOMPARE(rows[1].quantity, -2.0);
    }

    // ---- failures ----------------------------------------------------------

    void failedQueryIsNoFigure()
    {
        Books b;
        QVERIFY(b.item(QStringLiteral("A1"), QStringLiteral("ITEM")));
        QVERIFY(b.opening(QStringLiteral("A1"), 3, 2));
        QVERIFY(StockList(b.dm).rebuild().ok());
        // Dropping the year's product table makes the next rebuild's query fail.
        QVERIFY(b.f.exec(b.f.year("IndOutTb"), QStringLiteral("DROP TABLE %1")));
        const Result r = StockList(b.dm).rebuild();
        QVERIFY(!r.ok());
        // On failure, Value is null and inStore's Quantity is invalid, so a caller has no partial
        // figure to show as the stock.
        QVERIFY(r.value(QStringLiteral("Value")).isNull());
        QVERIFY(!r.text(true).isEmpty());
        const Result one = StockList(b.dm).inStore(QStringLiteral("A1"));
        QVERIFY(!one.ok());
        QVERIFY(!one.value(QStringLiteral("Quantity")).isValid());
        // The list is not taken as current after a failed rebuild.
        QVERIFY(StockMarks::of(b.dm).isDirty(std::nullopt));
    }

    // ---- marks -------------------------------------------------------------

    void rebuildClearsYearChangedOnly()
    {
        Books b;
        YearStore::ChangeMarks marks;   // all raised
        QVERIFY(YearStore::saveChangeMarks(b.yearDir(), marks));
        QVERIFY(StockList(b.dm).rebuild().ok());
        const auto after = YearStore::loadChangeMarks(b.yearDir());
        // Rebuild clears the year mark and the in-memory StockDirty, but leaves the month marks as
        // they were saved.
        QVERIFY(!after.yearChanged);
        QCOMPARE(after.monthChanged, marks.monthChanged);
        QVERIFY(!b.f.state.StockDirty);
    }

    void deletesMarkLikePosts_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<int>("month");   // 0: every month
        QTest::newRow("a sale line") << "SaleOneTable1" << 4;
        QTest::newRow("a purchase line") << "InvoiceOneTable1" << 3;
        QTest::newRow("a material line") << "IndInTb" << 4;
        QTest::newRow("a product line") << "IndOutTb" << 4;
        QTest::newRow("an opening-stock row") << "FGoodTB" << 0;
    }

    void deletesMarkLikePosts()
    {
        QFETCH(QString, object);
        QFETCH(int, month);
        Books b;
        QVERIFY(b.line("SaleOne", QStringLiteral("A1"), 1, day(4, 2)));
        QVERIFY(b.purchase(QStringLiteral("A1"), 1, 1, day(3, 2)));
        QVERIFY(b.material(QStringLiteral("A1"), 1, day(4, 2)));
        QVERIFY(b.product(QStringLiteral("A1"), 1, day(4, 2)));
        QVERIFY(b.opening(QStringLiteral("A1"), 1, 1));
        QVERIFY(StockList(b.dm).rebuild().ok());
        // The marks raised by the inserts and the first rebuild are cleared, both in the file and
        // in state. A second rebuild must then leave the list clean, so any mark seen after the
        // delete comes from the delete.
        YearStore::ChangeMarks cleared;
        cleared.yearChanged = false;
        cleared.monthChanged.fill(false);
        QVERIFY(YearStore::saveChangeMarks(b.yearDir(), cleared));
        b.f.state.MonthChanged.fill(false);
        b.f.state.YearChanged = false;
        QVERIFY(StockList(b.dm).rebuild().ok());
        QVERIFY(!StockMarks::of(b.dm).isDirty(std::nullopt));

        // The delete goes through the data module's table object, as a tab's would. Each table
        // holds exactly one seeded row, so first() lands on it.
        Table *t = b.dm.table(object);
        if (object == QLatin1String("IndInTb") || object == QLatin1String("IndOutTb")) {
            t->clearMaster();
        }
        QVERIFY(t->open());
        QVERIFY(t->first());
        QVERIFY2(t->deleteRecord(), qPrintable(t->lastError().english));
        const auto marks = YearStore::loadChangeMarks(b.yearDir());
        QVERIFY(marks.yearChanged);
        // Month m sits at index m - 1. The sale, material and product lines are dated 2 April and
        // the purchase 2 March, while an opening-stock row raises every month.
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(marks.monthChanged[m - 1], month == 0 || m == month);
        QVERIFY(b.f.state.StockDirty);
        QVERIFY(StockMarks::of(b.dm).isDirty(std::nullopt));
    }

    void anotherWorkstationsChangeIsSeen()
    {
        Books a;
        QVERIFY(a.item(QStringLiteral("A1"), QStringLiteral("ITEM")));
        QVERIFY(a.opening(QStringLiteral("A1"), 5, 1));
        // A second workstation on the same books: its own connection, state
        // and data module.
        AppState state;
        state.DecimalCount = 2;
        // Same DataPath as the first workstation, so both read and write the same year files and
        // the same mark file.
        state.DataPath = a.f.state.DataPath;
        state.OpenYear = Year;
        state.clock.setToday(QDate(Year, 6, 15));
        Database db;
        db.setDataPath(state.DataPath);
        db.bindYear(Year);
        SqlRunner sql{db};
        // The new connection's temporary tables are created before its data module binds.
        TableCreator(db, sql, state).CreateTemp();
        TDbForm b{db, sql, state};
        b.bindShared();
        b.bindYear(Year);

        StockList here(a.dm), there(b);
        QVERIFY(here.rebuild().ok());
        QVERIFY(there.rebuild().ok());
        // Nothing changed since that workstation's own rebuild, so checkIfDirty reports no
        // rebuild.
        QCOMPARE(there.checkIfDirty().value(QStringLiteral("Rebuilt")).toBool(), false);

        // This workstation sells: the other one's next visit rebuilds, even
        // after this one has rebuilt (and cleared the year's mark) since.
        Table *lines = a.dm.SaleOneTable1;
        QVERIFY(lines->open());
        QVERIFY(lines->append());
        for (const auto &[field, value] : {std::pair{"InvoiceNoOne", QVariant(1)}, std::pair{"No", QVariant(1)},
                                           std::pair{"ItemCode", QVariant(QStringLiteral("A1"))},
                                           std::pair{"Discription", QVariant(QStringLiteral("ITEM"))},
                                           std::pair{"Quantity", QVariant(2.0)},
                                           std::pair{"Date1", QVariant(QDate(Year, 6, 15))}})
            QVERIFY(lines->setValue(QString::fromLatin1(field), value));
        QVERIFY2(lines->post(), qPrintable(lines->lastError().english));
        // The post of a line through the whole-file object is not the Sale
        // tab's: the marks are raised as the tab's post would.
        QVERIFY(StockMarks::of(a.dm).raise(QDate(Year, 6, 15)));
        QVERIFY(here.rebuild().ok());
        const Result seen = there.checkIfDirty();
        QVERIFY2(seen.ok(), qPrintable(seen.text(false)));
        QCOMPARE(seen.value(QStringLiteral("Rebuilt")).toBool(), true);
        // The other workstation now sees the opening 5 less the 2 sold, which is 3. At the opening
        // rate 1, that is a value of 3.
        QCOMPARE(StockList(b).inStore(QStringLiteral("A1")).value(QStringLiteral("Quantity")).toDouble(), 3.0);
        QCOMPARE(seen.value(QStringLiteral("Value")).toDouble(), 3.0);
    }

    void anotherWorkstationsMonthMarkIsKept()
    {
        // This workstation has cleared March; another marks it; a post here
        // in May writes the marks: March stays marked.
        Books b;
        YearStore::ChangeMarks marks;
        marks.monthChanged.fill(false);
        // Index 2 is March; every other month is saved clear.
        marks.monthChanged[2] = true;
        QVERIFY(YearStore::saveChangeMarks(b.yearDir(), marks));
        b.f.state.MonthChanged.fill(false);
        QVERIFY(StockMarks::of(b.dm).raise(QDate(Year, 5, 1)));
        const auto after = YearStore::loadChangeMarks(b.yearDir());
        // raise keeps March from the file, although this state shows it clear, and adds May at
        // index 4. January stays clear.
        QVERIFY(after.monthChanged[2]);
        QVERIFY(after.monthChanged[4]);
        QVERIFY(!after.monthChanged[0]);
    }
};

// A GUI-less main, since these tests touch only tables and files.
QTEST_GUILESS_MAIN(TestStock)
#include "tst_stock.moc"
