/*
 * Checks the shop's figures against real tables built by a fixture. Each test makes a Books
 * holder, which binds a data module to the fixture's shared and year tables, and fills them
 * through its helpers with documents, vouchers, salaries, items and stock lines. It then reads
 * Sums, Salaries, OpeningStock, StockList, MonthlyFigures, MonthEndGoods, YearStore marks or Zakat
 * and compares the result with numbers worked by hand. Each test pins the clock, so anything that
 * depends on today, such as the current month, gives a fixed result. Some tests drop a table to
 * check that a failed read reports an error and leaves its output alone.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "accounts/OpeningStock.h"
#include "accounts/Salaries.h"
#include "accounts/StockList.h"
#include "accounts/StockMarks.h"
#include "analysis/MonthEndGoods.h"
#include "analysis/MonthlyFigures.h"
#include "analysis/Sums.h"
#include "analysis/Zakat.h"
#include "data/AmountRounding.h"
#include "data/DataModule.h"
#include "data/YearStore.h"

#include <QtTest>

// How the shop did, without a window: the sums and net of a period, the
// salaries due, the goods at the start of the year, the monthly figures
// with their kept month-end goods, and zakat.
class TestAnalysisFigures : public QObject {
    Q_OBJECT

    static constexpr int Year = TableFixture::Year;   // a leap year

    // Holds one fresh fixture per test, with a data module and a Sums bound to it. Members are
    // built in declaration order, so f exists before dm takes its database, SQL runner and state,
    // and dm exists before sums is built on it.
    struct Books {
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        Sums sums{dm};
        // Running counter shared by document, voucher and line, so each inserted row gets its own
        // number; the third insert of a test gets 3.
        int no = 0;

        // Today defaults to 20 May of the fixture year, which some expectations rely on, such as
        // currentMonth 5 in monthlyTable.
        explicit Books(const QDate &today = QDate(Year, 5, 20))
        {
            f.state.OpenYear = Year;
            f.state.clock.setToday(today);
            f.state.MyArabic = false;
            // Binds both the shared tables, which heading and item write to through f.shared, and
            // the fixture year's tables, which the other helpers write to through f.year.
            dm.bindShared();
            dm.bindYear(Year);
        }
        // Folder of the year's files: the data path followed by the year number. The MonthEndGoods
        // and YearStore marks files are read and checked here.
        QString yearDir() const { return f.state.DataPath + QString::number(Year); }
        // A document header: Sales, Invoices, BToUsS, BFrUsS.
        bool document(const char *table, double total, const QDate &date, const QString &cash = QStringLiteral("0"))
        {
            ++no;
            // Invoices differs from the sale-side tables: its cash column is Cash, it has no
            // Printed column and its InvoiceNo is bound as text. The other tables take the counter
            // as a number and Printed 'F'.
            const bool purchase = qstrcmp(table, "Invoices") == 0;
            return f.exec(f.year(table),
                          purchase ? QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) "
                                                    "VALUES (?, 'X', ?, ?, ?)")
                                   : QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, CASH, "
                                                    "Printed) VALUES (?, 'X', ?, ?, ?, 'F')"),
                          {date, purchase ? QVariant(QString::number(no)) : QVariant(no), total, cash});
        }
        // Adds a Credit (receipt) or Pay (payment) voucher. Starred writes "*" into Star,
        // otherwise a single space; only starred vouchers enter the sums when winOnly is true.
        bool voucher(const char *table, double amount, bool starred, const QDate &date,
                     const QString &bayan = QString())
        {
            ++no;
            return f.exec(f.year(table),
                          QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) "
                                         "VALUES (?, 'ALI', ?, ?, ?, 'F', ?)"),
                          {QString::number(no), bayan, amount, date, starred ? QStringLiteral("*") : QStringLiteral(" ")});
        }
        // A PayOpt row names a payment heading. Sums groups payments whose Bayan matches a
        // heading, and a heading with no payments is left out, as WATER is in headingsAndOther.
        bool heading(const QString &bayan)
        {
            return f.exec(f.shared("PayOpt"), QStringLiteral("INSERT INTO %1 (Bayan, TAmount) VALUES (?, 0)"), {bayan});
        }
        bool salary(const QString &name, double monthly)
        {
            // Builds a Name column plus twelve month columns named 1 to 12, each quoted through
            // the dialect because SQL identifiers may not start with a digit. All twelve hold the
            // same monthly amount.
            QStringList cols{QStringLiteral("Name")}, marks{QStringLiteral("?")};
            QVariantList values{name};
            for (int m = 1; m <= 12; ++m) {
                cols << f.db.dialect().identifier(QString::number(m));
                marks << QStringLiteral("?");
                values << monthly;
            }
            return f.exec(f.year("EmpS"),
                          QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(QStringLiteral("%1"), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                          values);
        }
        // Adds a CodeTb item with zero quantity. A service item is stored with IsService 1, and in
        // monthEndValuesAreThoseOfTheList its purchase adds nothing to the stock value.
        bool item(const QString &code, bool service = false)
        {
            return f.exec(f.shared("CodeTb"),
                          QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Quantiry, Rate, NotLes, IsService) "
                                         "VALUES (?, 'ITEM', 0, 1, 0, ?)"),
                          {code, service ? 1 : 0});
        }
        // Opening stock goes to FGood with Amount 0, yet goodsAtStart finds 500 for 10 at 50, so
        // the value is worked out from quantity times rate.
        bool opening(const QString &code, double quantity, double rate)
        {
            return f.exec(f.year("FGood"),
                          QStringLiteral("INSERT INTO %1 (ItemCode, No1, Discription, Quantity, Rate, Amount) "
                                         "VALUES (?, 1, 'ITEM', ?, ?, 0)"),
                          {code, quantity, rate});
        }
        // A line of SaleOne, BToUsOne, BFrUsOne (sign by the table) or InvOne.
        bool line(const char *table, const QString &code, double quantity, double rate, const QDate &date)
        {
            ++no;
            // InvOne lines carry a fixed InvoiceNo '1' and company SUP. The other line tables take
            // the counter in InvoiceNoOne.
            if (qstrcmp(table, "InvOne") == 0)
                return f.exec(f.year(table),
                              QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, "
                                             "Rate1, Amount1, Date1) VALUES ('1', 'SUP', ?, ?, 'ITEM', ?, ?, ?, ?)"),
                              {no, code, quantity, rate, quantity * rate, date.toString(Qt::ISODate)});
            // Amount1 is quantity times rate (4 at 20 gives 80), and Date1 is written as an ISO
            // date string.
            return f.exec(f.year(table),
                          QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, "
                                         "Amount1, Date1) VALUES (?, ?, ?, 'ITEM', ?, ?, ?, ?)"),
                          {no, no, code, quantity, rate, quantity * rate, date.toString(Qt::ISODate)});
        }
        // Sums everything from 1900 to 2099, a range that takes in every test date. On failure it
        // only warns and returns the default figures, so the test's own comparisons are what fail.
        Sums::Figures all(bool winOnly = true)
        {
            Sums::Figures out;
            const Result r = sums.compute(QDate(1900, 1, 1), QDate(2099, 12, 31), winOnly, &out);
            if (!r)
                qWarning("%s", qPrintable(r.text(false)));
            return out;
        }
        MonthlyFigures::Table monthly()
        {
            MonthlyFigures::Table t;
            // Runs a fresh MonthlyFigures over the data module. As in all, a failure only warns
            // and hands back whatever the table holds.
            const Result r = MonthlyFigures(dm).fill(&t);
            if (!r)
                qWarning("%s", qPrintable(r.text(false)));
            return t;
        }
    };

    // Rounds to two places, so doubles built from fractions, such as a prorated salary, compare
    // exactly.
    static double cents(double v) { return AmountRounding::rounded(v, 2); }

private slots:
    // Skips the whole suite when no test engine is available.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // Sales 1000 (cash 600, on account 400), purchases 700, a starred
    // receipt of 50 and an unstarred one of 300, a starred payment of 20.
    void netCountsStarredVouchersOnlyForWin_data()
    {
        QTest::addColumn<bool>("winOnly");
        QTest::addColumn<double>("receipts");
        QTest::addColumn<double>("net");
        // Win only: 1000 - 700 + 50 - 20 = 330. Every voucher adds the unstarred 300 receipt: 1000
        // - 700 + 350 - 20 = 630.
        QTest::newRow("effect on win only") << true << 50.0 << 330.0;
        QTest::newRow("every voucher") << false << 350.0 << 630.0;
    }
    void netCountsStarredVouchersOnlyForWin()
    {
        QFETCH(bool, winOnly);
        Books b;
        const QDate d(Year, 3, 1);
        // The two sales differ only in cash, "0" and "1", yet both count in sales, so a sale on
        // account still counts in the sales total.
        QVERIFY(b.document("Sales", 600, d, QStringLiteral("0")) && b.document("Sales", 400, d, QStringLiteral("1")));
        QVERIFY(b.document("Invoices", 700, d));
        QVERIFY(b.voucher("Credit", 50, true, d) && b.voucher("Credit", 300, false, d));
        QVERIFY(b.voucher("Pay", 20, true, d));
        const Sums::Figures f = b.all(winOnly);
        QCOMPARE(f.sales, 1000.0);
        QCOMPARE(f.purchases, 700.0);
        QTEST(f.receipts, "receipts");
        // Payments stay 20 in both rows because the only payment is starred.
        QCOMPARE(f.payments, 20.0);
        QTEST(f.net(), "net");
    }

    // A refunded sale is no profit; goods sent back to the supplier are no
    // purchase. The lists' totals stay gross, the returns beside them.
    void returnsEnterTheNet()
    {
        Books b;
        const QDate d(Year, 2, 10);
        QVERIFY(b.document("Sales", 100, d) && b.document("BToUsS", 100, d));
        QVERIFY(b.document("Invoices", 80, d) && b.document("BFromUsS", 30, d));
        const Sums::Figures f = b.all();
        QCOMPARE(f.sales, 100.0);
        QCOMPARE(f.toUs, 100.0);
        QCOMPARE(f.fromUs, 30.0);
        QCOMPARE(f.net(), -50.0);   // (100 - 100) - (80 - 30)
    }

    void periodBoundsAreInclusive()
    {
        Books b;
        // The sales on 31 March and 1 May fall just outside April. Only 10 and 100 land in the
        // range, and 110 shows that both end days are included.
        QVERIFY(b.document("Sales", 1, QDate(Year, 3, 31)) && b.document("Sales", 10, QDate(Year, 4, 1))
                && b.document("Sales", 100, QDate(Year, 4, 30)) && b.document("Sales", 1000, QDate(Year, 5, 1)));
        Sums::Figures f;
        QVERIFY(b.sums.compute(QDate(Year, 4, 1), QDate(Year, 4, 30), true, &f));
        QCOMPARE(f.sales, 110.0);
    }

    // The months in one reading are the months one by one.
    void monthsAtOnceAreMonthsOneByOne()
    {
        Books b(QDate(Year, 6, 15));
        // The sale on 31 December of the year before lies outside all twelve months of Year and
        // must not show in any of them.
        QVERIFY(b.document("Sales", 5, QDate(Year, 3, 31)) && b.document("Sales", 7, QDate(Year, 4, 1))
                && b.document("Sales", 11, QDate(Year, 12, 31)) && b.document("Sales", 13, QDate(Year - 1, 12, 31)));
        QVERIFY(b.document("Invoices", 3, QDate(Year, 1, 1)) && b.document("BToUsS", 2, QDate(Year, 4, 30))
                && b.document("BFromUsS", 1, QDate(Year, 2, 29)));
        // With winOnly true, the unstarred 40 in June is left out, so June's payments are only the
        // starred 4.
        QVERIFY(b.voucher("Pay", 4, true, QDate(Year, 6, 30)) && b.voucher("Pay", 40, false, QDate(Year, 6, 1))
                && b.voucher("Credit", 6, true, QDate(Year, 5, 31)));
        // A salary of 300 a month makes the salaries column nonzero. June, the current month,
        // counts only part of it.
        QVERIFY(b.salary(QStringLiteral("SAMI"), 300));
        QList<Sums::Figures> months;
        QVERIFY(b.sums.computeMonths(Year, true, &months));
        QCOMPARE(months.size(), 12);
        for (int k = 1; k <= 12; ++k) {
            const QDate first(Year, k, 1);
            Sums::Figures one;
            // Each month runs from its first day to the day before the next month's first;
            // February of the leap year ends on the 29th.
            QVERIFY(b.sums.compute(first, first.addMonths(1).addDays(-1), true, &one));
            QCOMPARE(months[k - 1].sales, one.sales);
            QCOMPARE(months[k - 1].purchases, one.purchases);
            QCOMPARE(months[k - 1].toUs, one.toUs);
            QCOMPARE(months[k - 1].fromUs, one.fromUs);
            QCOMPARE(months[k - 1].payments, one.payments);
            QCOMPARE(months[k - 1].receipts, one.receipts);
            // Salaries and net are compared after rounding, since the current month's salary is a
            // fraction of the monthly amount.
            QCOMPARE(cents(months[k - 1].salaries), cents(one.salaries));
            QCOMPARE(cents(months[k - 1].net()), cents(one.net()));
        }
        QCOMPARE(months[2].sales, 5.0);
        QCOMPARE(months[3].sales, 7.0);
        QCOMPARE(months[5].payments, 4.0);
    }

    // 3000 a month. The current month counts by its own days, whatever month
    // the period ends in; a past year counts in full, a later one not at all.
    void salariesDue_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("fromMonth");
        QTest::addColumn<int>("toMonth");
        QTest::addColumn<double>("due");
        // Two staff earn 2000 and 1000, 3000 a month together. January to May give 15000, and
        // June, 15 of 30 days, gives 1500: 16500 in all.
        QTest::newRow("15 June, All") << QDate(Year, 6, 15) << 1 << 12 << 16500.0;
        QTest::newRow("15 June, June alone") << QDate(Year, 6, 15) << 6 << 6 << 1500.0;
        QTest::newRow("30 June, June in full") << QDate(Year, 6, 30) << 1 << 12 << 18000.0;
        // February of the leap year has 29 days, so on the 29th it counts in full: 3000 for
        // January plus 3000 for February.
        QTest::newRow("29 February of a leap year") << QDate(Year, 2, 29) << 1 << 12 << 6000.0;
        // With today in the next year every month is past, so the due amount is 12 × 3000.
        QTest::newRow("a past year") << QDate(Year + 1, 1, 5) << 1 << 12 << 36000.0;
        QTest::newRow("a year built ahead") << QDate(Year - 1, 12, 20) << 1 << 12 << 0.0;
        // Asking for July to December while today is 15 June yields nothing, since those months
        // have not begun.
        QTest::newRow("months after today") << QDate(Year, 6, 15) << 7 << 12 << 0.0;
    }
    void salariesDue()
    {
        QFETCH(QDate, today);
        QFETCH(int, fromMonth);
        QFETCH(int, toMonth);
        Books b(today);
        QVERIFY(b.salary(QStringLiteral("SAMI"), 2000) && b.salary(QStringLiteral("HUDA"), 1000));
        // dueFor hands back the amount under the key Salaries in its Result.
        const Result r = Salaries(b.dm).dueFor(fromMonth, toMonth);
        QVERIFY2(r, qPrintable(r.text(false)));
        QTEST(cents(r.value(QStringLiteral("Salaries")).toDouble()), "due");
    }

    // PO counts the payments under a heading with the same star condition
    // as P, so Other never goes below zero.
    void headingsAndOther_data()
    {
        QTest::addColumn<bool>("winOnly");
        QTest::addColumn<double>("rent");
        QTest::addColumn<double>("other");
        // Win only: RENT holds the starred 100 and payments are 100 + 30, so Other is 130 - 100 =
        // 30. Every voucher: RENT is 150, payments 180, and Other is still 30.
        QTest::newRow("effect on win only") << true << 100.0 << 30.0;
        QTest::newRow("every voucher") << false << 150.0 << 30.0;
    }
    void headingsAndOther()
    {
        QFETCH(bool, winOnly);
        Books b;
        const QDate d(Year, 4, 2);
        QVERIFY(b.heading(QStringLiteral("RENT")) && b.heading(QStringLiteral("WATER")));
        QVERIFY(b.voucher("Pay", 100, true, d, QStringLiteral("RENT")));
        QVERIFY(b.voucher("Pay", 50, false, d, QStringLiteral("RENT")));
        // LUNCH is not a heading, so its 30 is what remains in Other.
        QVERIFY(b.voucher("Pay", 30, true, d, QStringLiteral("LUNCH")));
        const Sums::Figures f = b.all(winOnly);
        // WATER has a heading row but no payment, so RENT is the only heading listed.
        QCOMPARE(f.headings.size(), 1);
        QCOMPARE(f.headings[0].bayan, QStringLiteral("RENT"));
        QTEST(f.headings[0].amount, "rent");
        QTEST(f.headingsTotal, "rent");
        QTEST(f.other(), "other");
    }

    void aFailedSumIsNoFigure()
    {
        Books b;
        QVERIFY(b.document("Sales", 100, QDate(Year, 1, 5)));
        // Dropping the BFromUsS table makes compute fail, although sales exist.
        QVERIFY(b.f.sql.DoSql(QStringLiteral("DROP TABLE %1").arg(b.f.db.sqlName(b.f.year("BFromUsS")))));
        Sums::Figures f;
        // Seeded with -1, so any write to the output on failure would show.
        f.sales = -1;
        const Result r = b.sums.compute(QDate(1900, 1, 1), QDate(2099, 12, 31), true, &f);
        QVERIFY(!r);
        QVERIFY(!r.text(false).isEmpty());
        QCOMPARE(f.sales, -1.0);   // nothing handed out
    }

    // Opening stock worth 500, 0 and -50: G0 = 500.
    void goodsAtStartCountsThePositiveOnes()
    {
        Books b;
        QVERIFY(b.opening(QStringLiteral("A"), 10, 50) && b.opening(QStringLiteral("B"), 0, 7)
                && b.opening(QStringLiteral("C"), -5, 10));
        // Counts 10 × 50 = 500 and skips B's zero and C's -5 × 10 = -50 rather than netting them
        // to 450.
        const Result r = OpeningStock(b.dm).goodsAtStart();
        QVERIFY(r);
        QCOMPARE(r.value(QStringLiteral("GoodsAtStart")).toDouble(), 500.0);
    }

    // The value at several month-ends in one reading is, for each, what a
    // rebuild of the stock list up to that day gives.
    void monthEndValuesAreThoseOfTheList()
    {
        Books b;
        for (const char *c : {"A", "B", "S", "D-%%"})
            QVERIFY(b.item(QString::fromLatin1(c), qstrcmp(c, "S") == 0));
        QVERIFY(b.opening(QStringLiteral("A"), 10, 4) && b.opening(QStringLiteral("B"), 3, 9));
        QVERIFY(b.line("InvOne", QStringLiteral("A"), 5, 6, QDate(Year, 2, 10)));
        QVERIFY(b.line("InvOne", QStringLiteral("A"), 1, 7, QDate(Year, 4, 3)));
        QVERIFY(b.line("InvOne", QStringLiteral("A"), 1, 8, QDate(Year, 4, 3)));   // of one date the highest
        QVERIFY(b.line("SaleOne", QStringLiteral("A"), 4, 20, QDate(Year, 3, 31)));
        // B stands at 4 before this line, so a sale of 5 leaves -1.
        QVERIFY(b.line("SaleOne", QStringLiteral("B"), 5, 20, QDate(Year, 6, 1)));   // below zero
        // A return to us adds to stock: B goes from 3 to 4 on 31 January, hence B 4 in January's
        // value.
        QVERIFY(b.line("BToUsOne", QStringLiteral("B"), 1, 20, QDate(Year, 1, 31)));
        // A return to the supplier of 2 on the last day of the year lowers A only at December's
        // end.
        QVERIFY(b.line("BFrUsOne", QStringLiteral("A"), 2, 20, QDate(Year, 12, 31)));
        QVERIFY(b.line("InvOne", QStringLiteral("S"), 9, 100, QDate(Year, 1, 2)));     // a service
        QVERIFY(b.line("SaleOne", QStringLiteral("D-%%"), 1, 5, QDate(Year, 1, 2)));  // a discount line
        // Code N is not in CodeTb and its date is in the next year, so no month-end of Year takes
        // it in.
        QVERIFY(b.line("InvOne", QStringLiteral("N"), 2, 3, QDate(Year + 1, 1, 2)));   // after the year
        QList<QDate> ends;
        for (int m = 1; m <= 12; ++m)
            ends << QDate(Year, m, 1).addMonths(1).addDays(-1);
        QList<double> values;
        StockList stock(b.dm);
        // valuesAt reads all twelve dates in one call. Each value is then checked against a
        // separate rebuild to that date, which returns its total under Value.
        QVERIFY(stock.valuesAt(ends, &values));
        QCOMPARE(values.size(), 12);
        for (int m = 0; m < 12; ++m) {
            const Result r = stock.rebuild(ends[m]);
            QVERIFY(r);
            QCOMPARE(cents(values[m]), cents(r.value(QStringLiteral("Value")).toDouble()));
        }
        QCOMPARE(cents(values[0]), 76.0);    // A 10 at 4, B 4 at 9
        QCOMPARE(cents(values[1]), 126.0);   // A 15 at 6, B 4 at 9
    }

    // G0 1000; January: a purchase of 300 (3 items at 100 into stock) and a
    // sale of 500 without goods: net 200, goods 1300, profit 500. Today is
    // 20 May: June to December are 0 in every column.
    void monthlyTable()
    {
        Books b;
        QVERIFY(b.item(QStringLiteral("A")) && b.opening(QStringLiteral("A"), 10, 100));
        // The invoice header carries 300 for the money figures, and its line puts 3 at 100 into
        // stock, so goods rise from 1000 to 1300.
        QVERIFY(b.document("Invoices", 300, QDate(Year, 1, 10)) && b.line("InvOne", QStringLiteral("A"), 3, 100, QDate(Year, 1, 10)));
        // A sales header with no lines brings money in and takes no goods out.
        QVERIFY(b.document("Sales", 500, QDate(Year, 1, 12)));
        QVERIFY(b.document("Sales", 70, QDate(Year, 7, 1)));   // after the current month
        const MonthlyFigures::Table t = b.monthly();
        // Today, 20 May, gives current month 5.
        QCOMPARE(t.currentMonth, 5);
        QCOMPARE(t.goodsAtStart, 1000.0);
        QCOMPARE(t.months[0].net, 200.0);
        QCOMPARE(t.months[0].goods, 1300.0);
        // Profit is net plus the change in goods: 200 + (1300 - 1000) = 500.
        QCOMPARE(t.months[0].win, 500.0);
        QCOMPARE(t.months[1].win, 0.0);   // February: goods unchanged, nothing done
        for (int k = 6; k <= 12; ++k) {
            const MonthlyFigures::Month &m = t.months[k - 1];
            QVERIFY(!m.counted);
            QCOMPARE(m.sales + m.purchases + m.net + m.goods + m.win, 0.0);
        }
        // The July sale of 70 stays out of the year's total, which is January's 500 alone.
        QCOMPARE(t.sales, 500.0);
        QCOMPARE(t.win, 500.0);
        // The chart table holds the twelve months, the profit in Net.
        QCOMPARE(b.f.count(b.f.db.working(QStringLiteral("slsmnth"))), 12);
        // The Net column, read by Month_, holds for January the profit 500, not the net 200.
        QCOMPARE(b.f.column(b.f.db.working(QStringLiteral("slsmnth")), QStringLiteral("Net"),
                            QStringLiteral("Month_")).value(0).toDouble(), 500.0);
    }

    void aPastYearCountsEveryMonth()
    {
        // With today two years later, Year is a past year, so all twelve months are counted and
        // worked out.
        Books b(QDate(Year + 2, 3, 3));
        QVERIFY(b.document("Sales", 40, QDate(Year, 12, 30)));
        const MonthlyFigures::Table t = b.monthly();
        QCOMPARE(t.currentMonth, 12);
        QCOMPARE(t.months[11].sales, 40.0);
        QCOMPARE(t.recomputed.size(), 12);
    }

    // The kept month-end goods are reused until a month's mark says it
    // changed; then that month and every later one are worked out again
    // (a March sale entered in June must not show as April's profit), and
    // only their marks are cleared.
    void monthEndGoodsKeptAndWorkedOutAgain()
    {
        // Today, 15 June, makes months 1 to 6 the ones worked out.
        Books b(QDate(Year, 6, 15));
        QVERIFY(b.item(QStringLiteral("A")) && b.opening(QStringLiteral("A"), 10, 10));
        MonthlyFigures::Table t = b.monthly();
        // The first fill finds no kept file, so months 1 to 6 are all worked out and saved.
        QCOMPARE(t.recomputed, QList<int>({1, 2, 3, 4, 5, 6}));
        QStringList lines;
        QVERIFY(QFile::exists(MonthEndGoods::file(b.yearDir())));
        // Months never worked out are not written as 0.
        QVERIFY(!MonthEndGoods::load(b.yearDir())[6].has_value());

        // A second fill with no marks raised reuses the kept values: none are recomputed, and
        // April is still 10 at 10 = 100.
        t = b.monthly();
        QVERIFY(t.recomputed.isEmpty());
        QCOMPARE(t.months[3].goods, 100.0);

        // A sale of 4 in March, entered today; and a mark of September that
        // stays (that month is not worked out yet).
        QVERIFY(b.line("SaleOne", QStringLiteral("A"), 4, 10, QDate(Year, 3, 20)));
        // Raises the mark for 20 March. The September mark falls after the current month, so no
        // fill reaches it yet.
        QVERIFY(StockMarks::of(b.dm).raise(QDate(Year, 3, 20)));
        QVERIFY(StockMarks::of(b.dm).raise(QDate(Year, 9, 2)));
        t = b.monthly();
        // March to June are worked out again. A drops to 6 at 10 = 60, March's profit is the -40
        // change in goods, and April, whose goods match March's, shows 0 instead of -40.
        QCOMPARE(t.recomputed, QList<int>({3, 4, 5, 6}));
        QCOMPARE(t.months[2].goods, 60.0);
        QCOMPARE(t.months[2].win, -40.0);
        QCOMPARE(t.months[3].goods, 60.0);
        QCOMPARE(t.months[3].win, 0.0);
        const YearStore::ChangeMarks marks = YearStore::loadChangeMarks(b.yearDir());
        // The marks of the recomputed months, March and June, are cleared; September's stays.
        QVERIFY(!marks.monthChanged[2] && !marks.monthChanged[5]);
        QVERIFY(marks.monthChanged[8]);

        // Another workstation's change reaches the marks file only.
        QVERIFY(b.line("SaleOne", QStringLiteral("A"), 1, 10, QDate(Year, 5, 2)));
        // Edits the marks file directly and sets May (index 4), as another workstation's change
        // would.
        YearStore::ChangeMarks other = YearStore::loadChangeMarks(b.yearDir());
        other.monthChanged[4] = true;
        QVERIFY(YearStore::saveChangeMarks(b.yearDir(), other));
        t = b.monthly();
        // Only May and June are worked out, and A is now 5 at 10 = 50 in May.
        QCOMPARE(t.recomputed, QList<int>({5, 6}));
        QCOMPARE(t.months[4].goods, 50.0);

        // Without the kept file every month is worked out again.
        QVERIFY(QFile::remove(MonthEndGoods::file(b.yearDir())));
        t = b.monthly();
        // All six counted months are worked out again, and June's goods are still 50.
        QCOMPARE(t.recomputed.size(), 6);
        QCOMPARE(t.months[5].goods, 50.0);
    }

    void aFailedValuationIsNoMonthlyTable()
    {
        Books b;
        // With IndOutTb dropped, fill fails and no kept month-end file is written, so a failed
        // valuation leaves nothing on disk.
        QVERIFY(b.f.sql.DoSql(QStringLiteral("DROP TABLE %1").arg(b.f.db.sqlName(b.f.year("IndOutTb")))));
        MonthlyFigures::Table t;
        QVERIFY(!MonthlyFigures(b.dm).fill(&t));
        QVERIFY(!QFile::exists(MonthEndGoods::file(b.yearDir())));
    }

    // Cash 10,000, goods 50,000, credit 5,000, debts 3,000, dead 1,000.
    void zakatOfTheTotal_data()
    {
        QTest::addColumn<int>("year");
        QTest::addColumn<double>("dead");
        QTest::addColumn<double>("total");
        QTest::addColumn<double>("zakat");
        // 10000 + 50000 + 5000 - 3000 - 1000 = 61000. The 366-day year gives more zakat than the
        // 365-day year on the same total.
        QTest::newRow("2004, 366 days") << 2004 << 1000.0 << 61000.0 << 1576.69;
        QTest::newRow("2005, 365 days") << 2005 << 1000.0 << 61000.0 << 1572.39;
        // Writing off the whole credit: 10000 + 50000 + 5000 - 3000 - 5000 = 57000.
        QTest::newRow("every credit dead") << 2005 << 5000.0 << 57000.0 << 1469.28;
    }
    void zakatOfTheTotal()
    {
        QFETCH(int, year);
        QFETCH(double, dead);
        // Fields in order: year, its day count, cash, goods, credit and debt. Dead debts go to
        // compute separately.
        Zakat::Inputs in{year, Zakat::daysOfYear(year), 10000, 50000, 5000, 3000};
        const Zakat::Outcome o = Zakat::compute(in, dead);
        QTEST(cents(o.total), "total");
        QTEST(cents(o.zakat), "zakat");
    }

    void daysOfTheYear()
    {
        // 2000 is a leap year by the 400-year rule and 1900 is not by the 100-year rule, so the
        // count follows the Gregorian calendar.
        QCOMPARE(Zakat::daysOfYear(2004), 366);
        QCOMPARE(Zakat::daysOfYear(2000), 366);
        QCOMPARE(Zakat::daysOfYear(2005), 365);
        QCOMPARE(Zakat::daysOfYear(1900), 365);
    }

    void noZakatOnZeroOrLess()
    {
        // Cash 100 less debt 100 gives a total of 0 and no zakat.
        QCOMPARE(Zakat::compute(Zakat::Inputs{2005, 365, 100, 0, 0, 100}, 0).zakat, 0.0);
        const Zakat::Outcome o = Zakat::compute(Zakat::Inputs{2005, 365, 100, 0, 0, 600}, 0);
        // Debt 600 against cash 100 leaves a total of -500, kept as is, and zakat 0.
        QCOMPARE(o.total, -500.0);
        QCOMPARE(o.zakat, 0.0);
    }

    void deadDebts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<double>("dead");
        QTest::newRow("empty is 0") << QString() << true << 0.0;
        QTest::newRow("a number") << QStringLiteral("1000") << true << 1000.0;
        QTest::newRow("with separators") << QStringLiteral("1,000.50") << true << 1000.5;
        QTest::newRow("the whole credit") << QStringLiteral("5000.00") << true << 5000.0;
        // More than the credit of 5000 is refused, while 5000 itself is accepted.
        QTest::newRow("above the credit") << QStringLiteral("6000") << false << 0.0;
        QTest::newRow("negative") << QStringLiteral("-1") << false << 0.0;
        QTest::newRow("letters") << QStringLiteral("abc") << false << 0.0;
    }
    void deadDebts()
    {
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        const Zakat::Inputs in{2005, 365, 10000, 50000, 5000, 3000};
        // Seeded with -7, so an accepted read must overwrite it.
        double dead = -7;
        const Result r = Zakat::readDead(typed, in, 2, &dead);
        QCOMPARE(bool(r), accepted);
        if (accepted)
            QTEST(dead, "dead");
        else
            QVERIFY(r.text(false).startsWith(QLatin1String("Error AMOUNT")) && r.text(false).contains(QLatin1String("5000.00")));
    }

    // Gathering takes the whole year's cash, the stock at 31 December and
    // every account, and leaves the Store tab's list as it was.
    void zakatGathering()
    {
        // Today is 1 August, yet the goods are taken at 31 December.
        Books b(QDate(Year, 8, 1));
        QVERIFY(b.item(QStringLiteral("A")) && b.opening(QStringLiteral("A"), 10, 10));
        // A sale of 2 on 5 November leaves A at 8 × 10 = 80 at the year's end.
        QVERIFY(b.line("SaleOne", QStringLiteral("A"), 2, 10, QDate(Year, 11, 5)));
        // A CASH of "0" marks a cash sale, which is counted in cash.
        QVERIFY(b.document("Sales", 300, QDate(Year, 2, 1), QStringLiteral("0")));   // cash
        // A CASH of "1" makes the 250 an amount owed by OWES: credit, not cash.
        QVERIFY(b.f.exec(b.f.year("Sales"),
                         QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, CASH, Printed) "
                                        "VALUES (?, 'OWES', 999, 250, '1', 'F')"),
                         {QDate(Year, 2, 2)}));
        // A purchase on account of 40 from OWED counts as debt.
        QVERIFY(b.f.exec(b.f.year("Invoices"),
                         QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) "
                                        "VALUES (?, 'OWED', 'P1', 40, '1')"),
                         {QDate(Year, 2, 3)}));
        StockList stock(b.dm);
        // Builds the Store tab's list to 30 June, so the test can show that gathering leaves it
        // unchanged.
        QVERIFY(stock.rebuild(QDate(Year, 6, 30)));
        const QVariantList before = b.f.column(b.f.db.working(QStringLiteral("Store1")), QStringLiteral("Quantity"),
                                               QStringLiteral("CNO"));
        Zakat::Inputs in;
        const Result r = Zakat(b.dm).gather(&in);
        QVERIFY2(r, qPrintable(r.text(false)));
        QCOMPARE(in.year, Year);
        QCOMPARE(in.days, 366);
        QCOMPARE(in.cash, 300.0);
        QCOMPARE(in.goods, 80.0);
        QCOMPARE(in.credit, 250.0);
        QCOMPARE(in.debt, 40.0);
        QCOMPARE(b.f.column(b.f.db.working(QStringLiteral("Store1")), QStringLiteral("Quantity"), QStringLiteral("CNO")),
                 before);
        // Gathering also leaves no stock mark dirty for 30 June.
        QVERIFY(!StockMarks::of(b.dm).isDirty(QDate(Year, 6, 30)));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestAnalysisFigures)
#include "tst_analysisfigures.moc"
