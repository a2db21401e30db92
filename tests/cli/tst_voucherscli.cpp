/*
 * Runs morvane-cli's voucher, old-debt, heading and salary commands against one data folder
 * initialised for the current year and for the year two before it. Most slots share that folder
 * and build on each other. For example, vouchers leaves pay vouchers 1 to 3, and
 * receiptsNumberOnTheirOwn then shows that receipts still start at 1.
 * yesterdaysVoucherIsLockedWithoutTheOption uses a second folder whose saved options forbid
 * changing previous data. lockRefused accepts the lock message in either of the two texts shown.
 */
#include "CliRunner.h"

#include "data/AppState.h"
#include "data/OptionsFile.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

// voucher, vouchers, show and delete of vouchers, old-debts, old-debt,
// headings, employee, employees and salaries: the operations of the voucher,
// old-debts and employees tabs from the command line, with their errors.
class TestVouchersCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;
    // The lock follows the real calendar: this year's vouchers are open, a
    // past year's are not.
    const QDate m_today = QDate::currentDate();
    const QString m_thisYear = QString::number(QDate::currentDate().year());
    // This is two years back, so it is always a year before the current one.
    const QString m_pastYear = QString::number(QDate::currentDate().year() - 2);
    int m_decimals = 2;

    // An empty data argument means the shared folder.
    CliRun run(const QString &year, QStringList args, const QString &data = QString())
    {
        return runCli(QStringList{QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config")),
                                  QStringLiteral("--data"), data.isEmpty() ? m_data : data, QStringLiteral("--year"),
                                  year}
                      + args);
    }
    CliRun run(QStringList args) { return run(m_thisYear, args); }
    static QString value(const CliRun &r, const QString &field)
    {
        for (const QString &l : r.out)
            if (l.startsWith(field + QLatin1Char('=')))
                return l.mid(field.size() + 1);
        return QStringLiteral("<none>");
    }
    // An amount as the commands print it: the currency's decimals (three
    // for the dinar a new data directory starts with), no separators.
    QString amount(double v) const { return QString::number(v, 'f', m_decimals); }
    static bool lockRefused(const CliRun &r)
    {
        // A refusal counts as the lock only with exit code 1 and the lock message together, so
        // failures for other reasons do not pass.
        return r.code == 1
               && (r.err.contains(QStringLiteral("You can not Modify Old Data (Options)"))
                   || r.err.contains(QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ")));
    }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_data = m_dir.filePath(QStringLiteral("shop"));
        // Both years are initialised into the same folder, the past year first.
        for (const QString &y : {m_pastYear, m_thisYear})
            QCOMPARE(runCli({"--config", m_dir.filePath("config"), "--data", m_data, "init", "--year", y}).code, 0);
        AppState s;
        loadOptionsFiles(s, m_data + QLatin1Char('/'));
        m_decimals = s.DecimalCount > 0 ? s.DecimalCount : 2;
    }

    void vouchers()
    {
        CliRun r = run({"voucher", "pay", "--amount", "50", "--name", "o'neil", "--about", "RENT"});
        QCOMPARE(r.code, 0);
        // Star stays empty because neither the amount nor the heading is starred.
        QCOMPARE(r.out, (QStringList{"No1=1", "Star=", "Amount=" + amount(50)}));
        // A heading starting with "*" gives Star=*, and this starred voucher is accepted without a
        // name.
        r = run({"voucher", "pay", "--amount", "20", "--about", "*TEA"});
        QCOMPARE(r.out, (QStringList{"No1=2", "Star=*", "Amount=" + amount(20)}));

        // An unstarred amount with no name is refused, and leaves no empty
        // voucher behind: the next one is number 3.
        r = run({"voucher", "pay", "--amount", "30", "--about", "RENT"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1Char('*')), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        r = run({"voucher", "pay", "--amount", "7.5", "--name", "A%B"});
        // Number 3 shows that the refused voucher took no number.
        QCOMPARE(value(r, "No1"), QStringLiteral("3"));
        QCOMPARE(run({"voucher", "pay", "--amount", "1", "--name", "AXB"}).code, 0);

        r = run({"show", "--kind", "pay", "1"});
        QCOMPARE(r.code, 0);
        // The name comes back in capitals, and the voucher is not yet printed (Printed=F).
        QCOMPARE(r.out, (QStringList{"No1=1", "Name=O'NEIL", "Date1=" + m_today.toString("dd/MM/yyyy"), "Bayan=RENT",
                                     "Amount=" + amount(50), "Printed=F", "Star="}));
        // There is no credit voucher 1 yet: the pay vouchers are a separate kind.
        QCOMPARE(run({"show", "--kind", "credit", "1"}).code, 1);

        // The list of all vouchers.
        r = run({"vouchers", "pay", "--effect", "no-debts"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.value(0), QStringLiteral("No1\tName\tDate1\tBayan\tAmount"));
        QCOMPARE(r.out.mid(1), QStringList{"2\t\t" + m_today.toString("dd/MM/yyyy") + "\t*TEA\t" + amount(20)});
        // The apostrophe is taken as a plain character: only O'NEIL matches.
        r = run({"vouchers", "pay", "--name", "O'"});
        QCOMPARE(r.out.size(), 2);
        QVERIFY(r.out[1].startsWith("1\tO'NEIL\t"));
        // "a%" matches A%B but not AXB, so the percent sign is not a wildcard and the match
        // ignores case.
        r = run({"vouchers", "pay", "--effect", "debts", "--name", "a%"});
        QCOMPARE(r.out.size(), 2);
        QVERIFY(r.out[1].startsWith("3\tA%B\t"));

        // Only the last voucher may be deleted.
        r = run({"delete", "--kind", "pay", "1"});
        // Voucher 1 is not the last one, so it cannot be deleted.
        QCOMPARE(r.code, 1);
        QVERIFY(!r.err.isEmpty());
        r = run({"delete", "--kind", "pay", "4"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringList{"Deleted=4"});
        // The header plus vouchers 1 to 3.
        QCOMPARE(run({"vouchers", "pay"}).out.size(), 4);
    }

    void receiptsNumberOnTheirOwn()
    {
        const CliRun r = run({"voucher", "credit", "--amount", "12", "--name", "sami"});
        QCOMPARE(r.code, 0);
        // This is number 1 although pay vouchers 1 to 3 exist.
        QCOMPARE(value(r, "No1"), QStringLiteral("1"));
    }

    void pastYearIsLocked()
    {
        // The voucher is dated in the past year and is refused with the lock message.
        QVERIFY(lockRefused(run(m_pastYear, {"voucher", "credit", "--amount", "5", "--name", "ALI"})));
        // Only the header remains: the refused voucher was not stored.
        QCOMPARE(run(m_pastYear, {"vouchers", "credit"}).out.size(), 1);
    }

    void yesterdaysVoucherIsLockedWithoutTheOption()
    {
        const QString data = m_dir.filePath(QStringLiteral("locked"));
        QCOMPARE(runCli({"--config", m_dir.filePath("config"), "--data", data, "init", "--year", m_thisYear}).code, 0);
        AppState s;
        loadOptionsFiles(s, data + QLatin1Char('/'));
        // The option is turned off and saved to the options files before any voucher is written.
        s.Options.ChangePrevData = false;
        QVERIFY(saveOptionsFiles(s, data + QLatin1Char('/')));
        const QDate yesterday = m_today.addDays(-1);
        // With yesterday in the previous year, the voucher would fall outside this year, so the
        // test is skipped.
        if (yesterday.year() != m_today.year())
            QSKIP("yesterday was in another year");
        // Dating a voucher of today back is what the date box allows; it
        // is closed afterwards, even as the last voucher.
        const CliRun r =
            run(m_thisYear,
                {"voucher", "pay", "--amount", "5", "--name", "ALI", "--date", yesterday.toString("d/M/yyyy")}, data);
        QCOMPARE(r.code, 0);
        QVERIFY(lockRefused(run(m_thisYear, {"delete", "--kind", "pay", "1"}, data)));
        // The header and the one voucher, which is still there after the refused delete.
        QCOMPARE(run(m_thisYear, {"vouchers", "pay"}, data).out.size(), 2);
        // The old debts are closed too.
        QVERIFY(lockRefused(run(m_thisYear, {"old-debt", "set", "2", "--amount", "100"}, data)));
    }

    void oldDebts()
    {
        // The year's build made the reserved rows; showing them adds none.
        CliRun r = run({"old-debts"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.value(0), QStringLiteral("No1\tName\tAbout\tAmount\tDate1"));
        const qsizetype rows = r.out.size();
        for (int i = 1; i <= 3; ++i)
            QVERIFY2(r.out.value(i).startsWith(QString::number(i - 1) + "\t"), qPrintable(r.out.value(i)));
        r = run({"old-debt", "set", "21", "--name", "ali", "--amount", "500"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, (QStringList{"No1=21", "Name=ALI", "Amount=" + amount(500)}));
        // A party's row needs a name.
        QCOMPARE(run({"old-debt", "set", "22", "--amount", "5"}).code, 1);
        r = run({"old-debts"});
        // The one new row is 21.
        QCOMPARE(r.out.size(), rows + 1);
        // The About field is empty, and the row is dated the last day of the previous year.
        QCOMPARE(r.out.last(), "21\tALI\t\t" + amount(500) + "\t31/12/" + QString::number(m_today.year() - 1));
    }

    void headings()
    {
        CliRun r = run({"headings", "add", "RENT"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, QStringList{"RENT"});
        // A duplicate heading is refused.
        QCOMPARE(run({"headings", "add", "RENT"}).code, 1);
        // This 26-character text is refused.
        QCOMPARE(run({"headings", "add", "AN ABOUT TEXT OF 26 CHARS."}).code, 1);
        // The list comes back sorted, so O'NEIL TEA comes before RENT.
        QCOMPARE(run({"headings", "add", "O'NEIL TEA"}).out, (QStringList{"O'NEIL TEA", "RENT"}));
        QCOMPARE(run({"headings", "delete", "RENT"}).out, QStringList{"O'NEIL TEA"});
        // Deleting a heading that is no longer there fails.
        QCOMPARE(run({"headings", "delete", "RENT"}).code, 1);
    }

    void salaries()
    {
        QCOMPARE(run(m_pastYear, {"employee", "set", "sami", "--all", "1000"}).code, 0);
        QCOMPARE(run(m_pastYear, {"employee", "set", "sami", "--month", "2", "--amount", "1200"}).code, 0);
        CliRun r = run(m_pastYear, {"employees"});
        QCOMPARE(r.out.value(0), QStringLiteral("Name\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12"));
        // All twelve months are at 1000 except February, index 1, at 1200.
        QStringList months(12, amount(1000));
        months[1] = amount(1200);
        QCOMPARE(r.out.value(1), "SAMI\t" + months.join(QLatin1Char('\t')));
        // A past year: all twelve months are completed.
        r = run(m_pastYear, {"salaries"});
        QCOMPARE(r.code, 0);
        // The header plus one line per month.
        QCOMPARE(r.out.size(), 13);
        QCOMPARE(r.out[0], QStringLiteral("Name\tNo1\tDate1\tAmount"));
        QCOMPARE(r.out[1], "SAMI\t1\t31/01/" + m_pastYear + "\t" + amount(1000));
        QCOMPARE(r.out[2], "SAMI\t2\t28/02/" + m_pastYear + "\t" + amount(1200));
        QCOMPARE(r.out[12], "SAMI\t12\t31/12/" + m_pastYear + "\t" + amount(1000));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("voucher kind") << QStringList{"voucher", "gift", "--amount", "1"};
        QTest::newRow("voucher without amount") << QStringList{"voucher", "pay", "--name", "X"};
        QTest::newRow("amount not a number") << QStringList{"voucher", "pay", "--amount", "ten"};
        QTest::newRow("bad date") << QStringList{"voucher", "pay", "--amount", "1", "--date", "31/2/2024"};
        QTest::newRow("list effect") << QStringList{"vouchers", "pay", "--effect", "some"};
        QTest::newRow("show without number") << QStringList{"show", "--kind", "pay"};
        QTest::newRow("old debt number") << QStringList{"old-debt", "set", "x", "--amount", "1"};
        QTest::newRow("heading without text") << QStringList{"headings", "add"};
        QTest::newRow("employee without salary") << QStringList{"employee", "set", "X"};
        QTest::newRow("both --all and --month")
            << QStringList{"employee", "set", "X", "--all", "1", "--month", "2", "--amount", "3"};
        // Months run from 1 to 12; 13 is a usage error.
        QTest::newRow("month 13") << QStringList{"employee", "set", "X", "--month", "13", "--amount", "3"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const CliRun r = run(args);
        // Every row of usageErrors_data is a usage error: exit code 2 and "usage:" on standard
        // error.
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains("usage:"), qPrintable(r.err));
    }
};

QTEST_GUILESS_MAIN(TestVouchersCli)
#include "tst_voucherscli.moc"
