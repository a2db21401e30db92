/*
 * Tests manufacturing operations and the opening stock against a data module built on a
 * TableFixture rather than the main window. Books builds that fixture, sets the year, today's
 * date, language and options in the state, binds the shared and year tables, and seeds three
 * catalogue items with no stock. It also offers helpers that read stored columns and an
 * operation's cost and that reset the change marks. Each test drives Manufacturing or
 * OpeningStock, then checks the returned Result, the stored rows, the change marks written to the
 * year folder and the in-memory flags.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "accounts/Manufacturing.h"
#include "accounts/OpeningStock.h"
#include "accounts/StockList.h"
#include "data/DataModule.h"
#include "data/YearStore.h"

#include <QtTest>

// Manufacturing operations and the opening stock through the operations of
// the Industry tab and the old-debts tab's opening stock grid, on the data
// module's table objects and their rules.
class TestManufacturing : public QObject {
    Q_OBJECT

    static constexpr int Year = TableFixture::Year;

    // Members are built in the order they are declared, so the fixture exists before dm takes its
    // db, sql and state, and dm exists before ops and opening take it; moving f below dm would
    // hand dm references to unconstructed members.
    struct Books {
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        Manufacturing ops{dm};
        OpeningStock opening{dm};
        // changePrevData is true by default; refused and openingStockClosedWithPastData pass false
        // to close past data.
        explicit Books(bool changePrevData = true)
        {
            f.state.OpenYear = Year;
            // Today is fixed inside the fixture's year, so a null QDate given to create lands on
            // this day, which the Date1 check in costFollowsTheMaterials expects.
            f.state.clock.setToday(QDate(Year, 6, 15));
            f.state.MyArabic = false;
            // Numbering starts at 1; numbering overwrites this after construction, before it
            // creates anything.
            f.state.NextIndNo = 1;
            f.state.Options.ChangePrevData = changePrevData;
            dm.bindShared();
            dm.bindYear(Year);
            // The three seeded items have quantity and rate 0, so stock figures start from
            // nothing.
            for (const char *code : {"M1", "M2", "P1"})
                item(QString::fromLatin1(code), QStringLiteral("ITEM ") + QString::fromLatin1(code));
        }
        bool item(const QString &code, const QString &text, int quantity = 0, double rate = 0)
        {
            // Writes straight to the shared CodeTb with NotLes and IsService at 0 and returns
            // whether the statement ran; the constructor ignores that result.
            return f.exec(f.shared("CodeTb"),
                          QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Quantiry, Rate, NotLes, IsService) "
                                         "VALUES (?, ?, ?, ?, 0, 0)"),
                          {code, text, quantity, rate});
        }
        // One column of the rows `where` picks, in the order of `orderBy`.
        QVariantList column(const char *table, const char *col, const QString &where = QStringLiteral("1=1"),
                            const QString &orderBy = QStringLiteral("1"))
        {
            // where and orderBy are pasted into the SQL as text, and the default orderBy "1" sorts
            // by the selected column itself; if the query fails, next() is false and the list
            // comes back empty.
            QVariantList out;
            QSqlQuery q(f.db.connection());
            q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                       .arg(QString::fromLatin1(col), f.db.sqlName(f.year(table)), where, orderBy));
            while (q.next())
                out << q.value(0);
            return out;
        }
        double cost(int id)
        {
            // Reads the stored Cost of operation id from this year's IndTb, bypassing the table
            // objects, so it shows what was written rather than what a cursor holds.
            return f.sql.scalar(QStringLiteral("SELECT Cost FROM %1 WHERE ID = ?").arg(f.db.sqlName(f.year("IndTb"))), {id})
                .toDouble();
        }
        QString yearDir() const { return f.state.DataPath + QString::number(Year); }
        // Writes all-false marks to the year folder and clears the matching state flags, so a
        // later check sees only marks set by the call under test. A failed QVERIFY here returns
        // from this helper only, while the calling test goes on with the failure recorded.
        void clearMarks()
        {
            YearStore::ChangeMarks cleared;
            cleared.yearChanged = false;
            cleared.monthChanged.fill(false);
            QVERIFY(YearStore::saveChangeMarks(yearDir(), cleared));
            f.state.MonthChanged.fill(false);
            f.state.YearChanged = false;
            f.state.StockDirty = false;
        }
    };

    // A date in the fixture's year.
    static QDate day(int month, int d) { return QDate(Year, month, d); }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // ---- operations ----------------------------------------------------------

    void costFollowsTheMaterials()
    {
        // Cost 35 comes from 2 × 15.5 = 31 for M1 plus 1 × 4 = 4 for M2, which are also the two
        // Tot values in ID1 order.
        Books b;
        const Result r = b.ops.create(QDate(), QStringLiteral("BATCH"),
                                      {{QStringLiteral("M1"), 2, 15.5}, {QStringLiteral("M2"), 1, 4}},
                                      {{QStringLiteral("P1"), 3}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        const int id = r.value(QStringLiteral("ID")).toInt();
        QCOMPARE(r.value(QStringLiteral("Cost")).toDouble(), 35.0);
        QCOMPARE(b.cost(id), 35.0);
        QCOMPARE(b.column("IndInTb", "Tot", QStringLiteral("1=1"), QStringLiteral("ID1")), (QVariantList{31.0, 4.0}));
        QCOMPARE(b.column("IndInTb", "Discription", QStringLiteral("1=1"), QStringLiteral("ID1")), (QVariantList{QStringLiteral("ITEM M1"), QStringLiteral("ITEM M2")}));
        // Every line carries the operation's date, today's.
        QCOMPARE(b.column("IndOutTb", "Date1").value(0).toString(), QStringLiteral("2024-06-15"));

        // Deleting the second material line brings the cost to 31.
        QVERIFY(b.ops.find(id).ok());
        Table *in = b.dm.IndInTb;
        QVERIFY(in->locate(QStringLiteral("ID1"), 2));
        // The deletion goes through the table object, so its rules rewrite the operation's cost to
        // M1's 31 alone, both in the stored row and in IndTb.
        QVERIFY2(in->deleteRecord(), qPrintable(in->lastError().english));
        QCOMPARE(b.cost(id), 31.0);
        QCOMPARE(b.dm.IndTb->asDouble(QStringLiteral("Cost")), 31.0);

        // Stock: materials out, products in.
        StockList stock(b.dm);
        // M1 is −2 because two were used with no stock before, M2 is 0 because its line is gone,
        // and P1 is +3 from the product line.
        QCOMPARE(stock.inStore(QStringLiteral("M1")).value(QStringLiteral("Quantity")).toDouble(), -2.0);
        QCOMPARE(stock.inStore(QStringLiteral("M2")).value(QStringLiteral("Quantity")).toDouble(), 0.0);
        QCOMPARE(stock.inStore(QStringLiteral("P1")).value(QStringLiteral("Quantity")).toDouble(), 3.0);
    }

    void chosenMaterialCostsNothingUntilPriced()
    {
        Books b;
        // A rate of 0 gives a cost of 0; an empty note and no products are accepted.
        const Result r = b.ops.create(QDate(), QString(), {{QStringLiteral("M1"), 1, 0}}, {});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Cost")).toDouble(), 0.0);
    }

    void numbering_data()
    {
        QTest::addColumn<int>("next");      // NextIndNo of the year
        QTest::addColumn<int>("highest");   // the highest stored operation, 0: none
        QTest::addColumn<int>("expected");
        // Expected is the larger of NextIndNo and the highest ID plus one: 40 against 13 gives 40,
        // 5 against 13 gives 13, and 1 against 1 gives 1.
        QTest::newRow("continuation above the highest") << 40 << 12 << 40;
        QTest::newRow("after the highest") << 5 << 12 << 13;
        QTest::newRow("empty year") << 1 << 0 << 1;
    }

    void numbering()
    {
        QFETCH(int, next);
        QFETCH(int, highest);
        QFETCH(int, expected);
        Books b;
        b.f.state.NextIndNo = next;
        // The row is written straight into the year's IndTb, so only its ID matters for numbering.
        if (highest > 0)
            QVERIFY(b.f.exec(b.f.year("IndTb"), QStringLiteral("INSERT INTO %1 (ID, IDate, Cost) VALUES (?, ?, 0)"),
                             {highest, QStringLiteral("2024-01-02")}));
        const Result r = b.ops.create(QDate(), QString(), {}, {{QStringLiteral("P1"), 1}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("ID")).toInt(), expected);
    }

    void refused_data()
    {
        QTest::addColumn<bool>("changePrevData");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("code");
        // Each row breaks one rule: a date other than today while past data is closed, a date in
        // the next year, or a product code missing from the catalogue.
        QTest::newRow("not today, past data closed") << false << day(6, 1) << "M1";
        QTest::newRow("outside the year") << true << QDate(Year + 1, 1, 2) << "M1";
        QTest::newRow("not in the catalogue") << true << day(6, 15) << "NOPE";
    }

    void refused()
    {
        QFETCH(bool, changePrevData);
        QFETCH(QDate, date);
        QFETCH(QString, code);
        Books b(changePrevData);
        // Marks are cleared first, so a yearChanged mark after the refusal could only have come
        // from create.
        b.clearMarks();
        const Result r = b.ops.create(date, QString(), {{QStringLiteral("M1"), 1, 2}}, {{code, 1}});
        QVERIFY(!r.ok());
        QVERIFY(!r.text(true).isEmpty());
        // Nothing of it is stored, and no mark written.
        QCOMPARE(b.column("IndTb", "ID").size(), 0);
        QCOMPARE(b.column("IndInTb", "ID").size(), 0);
        QVERIFY(!YearStore::loadChangeMarks(b.yearDir()).yearChanged);
    }

    void redatingMovesTheLinesAndMarksBothMonths()
    {
        Books b;
        const Result r = b.ops.create(day(2, 10), QString(), {{QStringLiteral("M1"), 1, 2}}, {{QStringLiteral("P1"), 1}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        const int id = r.value(QStringLiteral("ID")).toInt();
        b.clearMarks();
        // Moving from February to May must mark both months; monthChanged is zero-based, hence m −
        // 1.
        const Result moved = b.ops.redate(id, day(5, 3));
        QVERIFY2(moved.ok(), qPrintable(moved.text(false)));
        for (const char *lines : {"IndInTb", "IndOutTb"})
            QCOMPARE(b.column(lines, "Date1"), QVariantList{QStringLiteral("2024-05-03")});
        const auto marks = YearStore::loadChangeMarks(b.yearDir());
        QVERIFY(marks.yearChanged);
        for (int m = 1; m <= 12; ++m)
            QCOMPARE(marks.monthChanged[m - 1], m == 2 || m == 5);
        // The stock up to April no longer sees the operation.
        QVERIFY(StockList(b.dm).rebuild(day(4, 30)).ok());
        QCOMPARE(b.f.sql.scalar(QStringLiteral("SELECT Quantity FROM %1 WHERE ItemCode = 'P1'")
                                    .arg(b.dm.Code2Table->sqlName()))
                     .toDouble(),
                 0.0);
    }

    void deleteTakesTheLinesAndMarks()
    {
        Books b;
        const Result r = b.ops.create(day(3, 10), QString(), {{QStringLiteral("M1"), 1, 2}}, {{QStringLiteral("P1"), 1}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        b.clearMarks();
        const Result gone = b.ops.remove(r.value(QStringLiteral("ID")).toInt());
        QVERIFY2(gone.ok(), qPrintable(gone.text(false)));
        for (const char *t : {"IndTb", "IndInTb", "IndOutTb"})
            QCOMPARE(b.column(t, "ID").size(), 0);
        const auto marks = YearStore::loadChangeMarks(b.yearDir());
        QVERIFY(marks.yearChanged);
        // Index 2 is March, the month of the deleted operation.
        QVERIFY(marks.monthChanged[2]);
        QVERIFY(b.f.state.StockDirty);
        QVERIFY(!b.ops.find(r.value(QStringLiteral("ID")).toInt()).ok());
    }

    // ---- opening stock -------------------------------------------------------

    void valueSumsThePositiveAmounts()
    {
        Books b;
        b.item(QStringLiteral("Z0"), QStringLiteral("ZERO"));
        b.item(QStringLiteral("Z1"), QStringLiteral("MINUS"));
        // Amounts are 100 × 5 = 500, 0 × 7 = 0 and −10 × 5 = −50; GoodsAtStart counts only the
        // positive one, 500, and the rows sort as P1, Z0, Z1.
        QVERIFY(b.opening.set(QStringLiteral("P1"), 100, 5).ok());
        QVERIFY(b.opening.set(QStringLiteral("Z0"), 0, 7).ok());
        QVERIFY(b.opening.set(QStringLiteral("Z1"), -10, 5).ok());
        const Result r = b.opening.value();
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("GoodsAtStart")).toDouble(), 500.0);
        QCOMPARE(b.column("FGood", "Amount", QStringLiteral("1=1"), QStringLiteral("ItemCode")),
                 (QVariantList{500.0, 0.0, -50.0}));
        // The value is kept in the Olddept row with No1 = 1.
        QCOMPARE(b.column("Olddept", "Amount", QStringLiteral("No1 = 1")), QVariantList{500.0});
        // Run again, the row is changed, not doubled.
        QVERIFY(b.opening.value().ok());
        QCOMPARE(b.column("Olddept", "Amount", QStringLiteral("No1 = 1")), QVariantList{500.0});
    }

    void amountFollowsOnlyTheRate()
    {
        Books b;
        // 4 × 2.5 = 10; a new quantity alone leaves 10, and a new rate alone gives 8 × 3 = 24, so
        // only a rate recomputes the amount.
        QVERIFY(b.opening.set(QStringLiteral("P1"), 4, 2.5).ok());
        QCOMPARE(b.column("FGood", "Amount"), QVariantList{10.0});
        QVERIFY(b.opening.set(QStringLiteral("P1"), 8, std::nullopt).ok());
        QCOMPARE(b.column("FGood", "Amount"), QVariantList{10.0});
        QVERIFY(b.opening.set(QStringLiteral("P1"), std::nullopt, 3).ok());
        QCOMPARE(b.column("FGood", "Amount"), QVariantList{24.0});
        QCOMPARE(b.column("FGood", "Discription"), QVariantList{QStringLiteral("ITEM P1")});
    }

    void importTheCatalogue()
    {
        Books b;
        b.item(QStringLiteral("A0"), QStringLiteral("FIRST"), 7, 1.5);
        b.clearMarks();
        // A0 plus the three seeded items make 4 rows, numbered 1 to 4 in code order, with quantity
        // and rate copied and amount left at 0; all twelve months get marked.
        const Result r = b.opening.import();
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Imported")).toInt(), 4);
        QCOMPARE(b.column("FGood", "ItemCode"),
                 (QVariantList{QStringLiteral("A0"), QStringLiteral("M1"), QStringLiteral("M2"), QStringLiteral("P1")}));
        QCOMPARE(b.column("FGood", "No1"), (QVariantList{1, 2, 3, 4}));
        QCOMPARE(b.column("FGood", "Quantity", QStringLiteral("ItemCode = 'A0'")), QVariantList{7.0});
        QCOMPARE(b.column("FGood", "Rate", QStringLiteral("ItemCode = 'A0'")), QVariantList{1.5});
        QCOMPARE(b.column("FGood", "Amount", QStringLiteral("ItemCode = 'A0'")), QVariantList{0.0});
        const auto marks = YearStore::loadChangeMarks(b.yearDir());
        QVERIFY(marks.yearChanged);
        QVERIFY(std::all_of(marks.monthChanged.begin(), marks.monthChanged.end(), [](bool m) { return m; }));
        // Not over rows already there.
        QVERIFY(!b.opening.import().ok());
        const Result emptied = b.opening.empty();
        QVERIFY(emptied.ok());
        QCOMPARE(emptied.value(QStringLiteral("Deleted")).toInt(), 4);
        QCOMPARE(b.column("FGood", "ItemCode").size(), 0);
    }

    void importOfAnEmptyCatalogue()
    {
        Books b;
        // With the catalogue emptied, import still succeeds and reports 0.
        QVERIFY(b.f.exec(b.f.shared("CodeTb"), QStringLiteral("DELETE FROM %1")));
        const Result r = b.opening.import();
        QVERIFY(r.ok());
        QCOMPARE(r.value(QStringLiteral("Imported")).toInt(), 0);
        QCOMPARE(b.column("FGood", "ItemCode").size(), 0);
    }

    void openingStockClosedWithPastData()
    {
        // With past data closed, all four opening-stock calls are refused and nothing is stored.
        Books b(false);
        QVERIFY(!b.opening.set(QStringLiteral("P1"), 1, 1).ok());
        QVERIFY(!b.opening.import().ok());
        QVERIFY(!b.opening.empty().ok());
        QVERIFY(!b.opening.value().ok());
        QCOMPARE(b.column("FGood", "ItemCode").size(), 0);
    }
};

// QTEST_GUILESS_MAIN runs these tests without a GUI application.
QTEST_GUILESS_MAIN(TestManufacturing)
#include "tst_manufacturing.moc"
