/*
 * Checks the date helpers of Dates through data-driven Qt tests. One table routes each row by its
 * operation text to a single call and compares the resulting text. Separate slots check the flags
 * returned for period choices, the search-box reset and day comparison. Each row's input is parsed
 * once as an ISO date, except where the raw text itself is the input.
 */
#include "documents/Dates.h"

#include <QtTest>

// Date texts, the SQL date form, the last day of a month and the period
// choices of the totals view, in one table of cases.
class TestDates : public QObject {
    Q_OBJECT

    static QDate d(int y, int m, int day) { return QDate(y, m, day); }

private slots:
    void dates_data()
    {
        // Every row is three texts, so period ranges are flattened to "from..to" and flags are
        // left to periodControls.
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("expected");

        // ToSqlDate
        QTest::newRow("sql date, full text") << "ToSqlDate" << "31/12/2004" << "31.12.2004";
        // The rows expect each slash to become a dot with the digits kept as typed, and text
        // without a slash to come back unchanged.
        QTest::newRow("sql date, no leading zeros") << "ToSqlDate" << "1/3/2024" << "1.3.2024";
        QTest::newRow("sql date, no slash") << "ToSqlDate" << "20240301" << "20240301";
        QTest::newRow("sql date, empty") << "ToSqlDate" << "" << "";
        // Date text written and read
        QTest::newRow("text of 9 March 2024") << "DateText" << "2024-03-09" << "09/03/2024";
        QTest::newRow("read one-digit day and month") << "Read" << "5/1/2025" << "05/01/2025";
        QTest::newRow("read two-digit day and month") << "Read" << "05/01/2025" << "05/01/2025";
        QTest::newRow("read mixed digits") << "Read" << "15/3/2024" << "15/03/2024";
        // A refused read is expected to show as an empty text once passed through DateText. Each
        // of these rows breaks one rule: a three-digit day, a day past the month's end, a
        // two-digit year, or a non-digit.
        QTest::newRow("read three-digit day refused") << "Read" << "015/3/2024" << "";
        QTest::newRow("read 31 February refused") << "Read" << "31/2/2024" << "";
        QTest::newRow("read two-digit year refused") << "Read" << "1/3/24" << "";
        QTest::newRow("read letters refused") << "Read" << "a/3/2024" << "";
        // LastDateInMonth
        QTest::newRow("February of a leap year") << "Last" << "2024-02-10" << "29/02/2024";
        QTest::newRow("February of 2023") << "Last" << "2023-02-01" << "28/02/2023";
        // 2000 is divisible by 400, so it is a leap year and February ends on the 29th.
        QTest::newRow("February 2000") << "Last" << "2000-02-28" << "29/02/2000";
        QTest::newRow("April") << "Last" << "2024-04-01" << "30/04/2024";
        QTest::newRow("August") << "Last" << "2024-08-31" << "31/08/2024";
        QTest::newRow("December") << "Last" << "2024-12-02" << "31/12/2024";
        // Period choices on a day: From-To as "from..to", starting from
        // 10/02/2020..20/02/2020.
        QTest::newRow("All") << "Period 0" << "2024-03-15" << "01/01/1900..31/12/2099";
        QTest::newRow("This Year") << "Period 1" << "2024-03-15" << "01/01/2024..31/12/2024";
        QTest::newRow("Month on 15 March 2024") << "Period 2" << "2024-03-15" << "01/03/2024..31/03/2024";
        QTest::newRow("Month in February of a leap year") << "Period 2" << "2024-02-03" << "01/02/2024..29/02/2024";
        QTest::newRow("Today on 5 January 2025") << "Period 3" << "2025-01-05" << "05/01/2025..05/01/2025";
        QTest::newRow("From-To keeps the dates") << "Period 4" << "2024-03-15" << "10/02/2020..20/02/2020";
        // Month stepping from a From date
        QTest::newRow("down from March") << "Down" << "2024-03-01" << "01/02/2024..29/02/2024";
        QTest::newRow("up from March") << "Up" << "2024-03-01" << "01/04/2024..30/04/2024";
        // The rows expect stepping to stop at the year's ends instead of wrapping: January down
        // and December up both give their own month again.
        QTest::newRow("down in January stays") << "Down" << "2024-01-01" << "01/01/2024..31/01/2024";
        QTest::newRow("up in December stays, year unchanged") << "Up" << "2024-12-01" << "01/12/2024..31/12/2024";
        // The month box after a From change
        QTest::newRow("month box of March") << "MonthBox" << "2024-03-01" << "03";
        QTest::newRow("month box of November") << "MonthBox" << "2024-11-30" << "11";
    }

    void dates()
    {
        QFETCH(QString, operation);
        QFETCH(QString, input);
        QFETCH(QString, expected);
        // Only rows with ISO input give a valid day here; ToSqlDate and Read rows use the raw
        // input text instead, so their invalid day is never read.
        const QDate day = QDate::fromString(input, Qt::ISODate);
        auto range = [](const Dates::PeriodChoice &c) {
            return Dates::DateText(c.from) + QStringLiteral("..") + Dates::DateText(c.to);
        };
        QString got;
        if (operation == QLatin1String("ToSqlDate"))
            got = Dates::ToSqlDate(input);
        else if (operation == QLatin1String("DateText"))
            got = Dates::DateText(day);
        else if (operation == QLatin1String("Read"))
            got = Dates::DateText(Dates::ReadDateText(input));
        else if (operation == QLatin1String("Last"))
            got = Dates::DateText(Dates::LastDateInMonth(day));
        else if (operation.startsWith(QLatin1String("Period")))
            got = range(Dates::DateHRGClick(operation.mid(7).toInt(), day, d(2020, 2, 10), d(2020, 2, 20)));
        else if (operation == QLatin1String("Down"))
            got = range(Dates::MonthSBDownClick(day));
        else if (operation == QLatin1String("Up"))
            got = range(Dates::MonthSBUpClick(day));
        else if (operation == QLatin1String("MonthBox"))
            got = Dates::MonthBoxText(day);
        // An unknown operation leaves got empty, which passes only if expected is empty too.
        QCOMPARE(got, expected);
    }

    void periodControls_data()
    {
        QTest::addColumn<int>("item");
        QTest::addColumn<bool>("fromTo");
        QTest::addColumn<bool>("month");
        QTest::addColumn<bool>("fromChange");
        QTest::newRow("All") << 0 << false << false << true;
        QTest::newRow("This Year") << 1 << false << false << true;
        QTest::newRow("Month") << 2 << false << true << true;
        QTest::newRow("Today") << 3 << false << false << true;
        // Only the From-To item shows the range boxes, and it is the only one that runs no
        // recompute; only the Month item shows the month box.
        QTest::newRow("From-To recomputes nothing") << 4 << true << false << false;
    }

    void periodControls()
    {
        QFETCH(int, item);
        const auto c = Dates::DateHRGClick(item, d(2024, 3, 15), d(2020, 2, 10), d(2020, 2, 20));
        QTEST(c.showFromTo, "fromTo");
        QTEST(c.showMonth, "month");
        QTEST(c.runFromChange, "fromChange");
    }

    void searchBoxResetsToAll()
    {
        // The period resets to the full 1900..2099 range whether the box is checked or cleared;
        // only the group's visibility and the recompute follow the check.
        for (bool checked : {true, false}) {
            const auto s = Dates::FindHCBClick(checked, d(2024, 3, 15), d(2024, 3, 1), d(2024, 3, 31));
            QCOMPARE(s.showGroup, checked);
            QCOMPARE(s.recompute, checked);
            QCOMPARE(s.period.from, d(1900, 1, 1));
            QCOMPARE(s.period.to, d(2099, 12, 31));
        }
    }

    void sameDayByText()
    {
        // The second date comes from text without leading zeros, so the check spans both reading
        // and day equality.
        QVERIFY(Dates::SameDay(d(2024, 3, 9), Dates::ReadDateText(QStringLiteral("9/3/2024"))));
        QVERIFY(!Dates::SameDay(d(2024, 3, 9), d(2024, 3, 10)));
    }
};

// The app-less main runs the slots without constructing a QApplication, which these helpers do not
// use.
QTEST_APPLESS_MAIN(TestDates)
#include "tst_dates.moc"
