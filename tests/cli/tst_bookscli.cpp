#include "CliRunner.h"
#include "data/Catalogue.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

// morvane-cli init, tables, years and numbers: the start-up of the program
// without its window.
class TestBooksCli : public QObject {
    Q_OBJECT

    static QStringList tableNames(const QStringList &out)
    {
        QStringList names;
        for (const auto &line : out)
            if (!line.startsWith(QLatin1Char(' ')) && !line.contains(QLatin1Char(':')))
                names << line;
        return names;
    }

private slots:
    void initTheTablesAreListed()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/shop");   // no trailing separator
        const CliRun init = runCli({"--data", data, "init", "--year", "2024"});
        QCOMPARE(init.code, 0);
        QVERIFY(init.out.join('\n').contains(QStringLiteral("year 2024")));

        const CliRun t = runCli({"--data", data, "tables", "--year", "2024"});
        QCOMPARE(t.code, 0);
        QStringList expected{"Address", "CodeTb", "Names", "Names1", "PayOpt"};
        expected += Catalogue::yearTableOrder();
        QCOMPARE(tableNames(t.out), expected);
        QVERIFY(t.out.contains(QStringLiteral("  index SaleOneL (InvoiceNoOne)")));
        QVERIFY(t.out.contains(QStringLiteral("  key: InvoiceNo, Company")));

        // Running init again keeps the year and its rows.
        const CliRun again = runCli({"--data", data, "init", "--year", "2024"});
        QCOMPARE(again.code, 0);
        QVERIFY(again.out.join('\n').contains(QStringLiteral("already there")));
    }

    void yearsAndNumbers()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QTemporaryDir dir;
        const int y = QDate::currentDate().year();
        QCOMPARE(runCli({"--data", dir.path(), "init", "--year", QString::number(y - 1)}).code, 0);
        QCOMPARE(runCli({"--data", dir.path(), "init", "--year", QString::number(y - 3)}).code, 0);
        const CliRun years = runCli({"--data", dir.path(), "years"});
        QCOMPARE(years.code, 0);
        QCOMPARE(years.out, (QStringList{QStringLiteral("open: %1").arg(y - 1), QStringLiteral("listed: %1").arg(y - 1)}));

        const CliRun numbers = runCli({"--data", dir.path(), "numbers"});
        QCOMPARE(numbers.code, 0);
        QCOMPARE(numbers.out, (QStringList{"NextBillNo=1", "NextPriceListNo=1", "NextToUsNo=1", "NextFromUsNo=1",
                                           "NextPayNo=1", "NextCreditNo=1", "NextIndNo=1"}));
    }
};

QTEST_GUILESS_MAIN(TestBooksCli)
#include "tst_bookscli.moc"
