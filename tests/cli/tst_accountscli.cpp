/*
 * Runs the command-line program against fresh data directories and checks the cash, statement and
 * accounts reports line by line. Each test builds its own shop through newShop, which runs init in
 * a folder under one shared temporary directory, reads the decimal count from the options init
 * wrote, and adds item A1 at rate 100. The run and ok helpers then put the shared config, that
 * data path and the current year in front of every command. Expected figures go through amount so
 * they match the decimals the new shop uses. When cliAvailable is false, the whole class is
 * skipped.
 */
#include "CliRunner.h"

#include "data/AppState.h"
#include "data/OptionsFile.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

// accounts, statement and cash: the figures of the accounts tab from the
// command line, on books entered through the document and voucher commands.
class TestAccountsCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Documents and vouchers are dated today by the real calendar, as the
    // commands date them.
    const QDate m_today = QDate::currentDate();
    // Every command is pinned to this year, so it reads the books that init created for it.
    const QString m_year = QString::number(QDate::currentDate().year());
    // Set by newShop from the new shop's options, and 2 when they give zero or less; with
    // DecimalCount 3, amount(1000) gives "1000.000".
    int m_decimals = 2;
    // Makes each shop folder name unique: the first call makes shop1, the next shop2.
    int m_shops = 0;

    QString newShop()
    {
        const QString data = m_dir.filePath(QStringLiteral("shop%1").arg(++m_shops));
        // If any setup step fails, newShop returns an empty string, which each test rejects with
        // QVERIFY(!shop.isEmpty()).
        if (runCli({"--config", m_dir.filePath("config"), "--data", data, "init", "--year", m_year}).code != 0)
            return QString();
        AppState s;
        loadOptionsFiles(s, data + QLatin1Char('/'));
        m_decimals = s.DecimalCount > 0 ? s.DecimalCount : 2;
        // The sale lines price from this rate of 100: "A1:5" makes 500 and "A1:3" makes 300.
        if (run(data, {"item", "add", "A1", "CABLE", "--rate", "100"}).code != 0)
            return QString();
        return data;
    }
    CliRun run(const QString &data, const QStringList &args)
    {
        return runCli(QStringList{"--config", m_dir.filePath("config"), "--data", data, "--year", m_year} + args);
    }
    // On failure the command's stderr goes to qWarning, so a failing QVERIFY shows why.
    bool ok(const QString &data, const QStringList &args)
    {
        const CliRun r = run(data, args);
        if (r.code != 0)
            qWarning("%s: %s", qPrintable(args.join(' ')), qPrintable(r.err));
        return r.code == 0;
    }
    // Fixed notation with the shop's decimals: with 2, amount(-350) gives "-350.00".
    QString amount(double v) const { return QString::number(v, 'f', m_decimals); }
    // The zero-padded form the reports print; the upto case below passes d/M/yyyy, so input
    // without padding is accepted too.
    QString today() const { return m_today.toString(QStringLiteral("dd/MM/yyyy")); }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
    }

    // Till arithmetic: deposits 1700 are the opening cash 1000, the walk-in sale 500 and the
    // receipt 200; withdrawals 700 are the payment 300 and the purchase of 4 at 100. That leaves a
    // balance of 1000. The credit sale of 9 never reaches the till.
    void cashBoxCountsTheWalkInSale()
    {
        const QString shop = newShop();
        QVERIFY(!shop.isEmpty());
        QVERIFY(ok(shop, {"old-debt", "set", "2", "--amount", "1000"}));
        QVERIFY(ok(shop, {"sale", "A1:5"}));   // cash, no name
        QVERIFY(ok(shop, {"voucher", "credit", "--amount", "200", "--name", "ali"}));
        QVERIFY(ok(shop, {"voucher", "pay", "--amount", "300", "--name", "ali"}));
        QVERIFY(ok(shop, {"purchase", "--company", "sup", "--number", "7", "--date", today(), "A1:4:100"}));
        QVERIFY(ok(shop, {"sale", "--company", "ali", "--credit", "A1:9"}));   // on account: not in the till

        CliRun r = run(shop, {"cash"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.mid(0, 5), (QStringList{"FirstCash=" + amount(1000), "Withdrawals=" + amount(700),
                                               "Deposits=" + amount(1700), "Balance=" + amount(1000),
                                               "Name\tKind\tBondNo\tDate\tDept\tCredit"}));
        // The walk-in sale has no name, so its row starts with a tab; entered names come back in
        // upper case, as "ali" becomes ALI.
        QCOMPARE(r.out.mid(5), (QStringList{"\tS\t1\t" + today() + "\t" + amount(0) + "\t" + amount(500),
                                            "ALI\tC\t1\t" + today() + "\t" + amount(0) + "\t" + amount(200),
                                            "ALI\tD\t1\t" + today() + "\t" + amount(300) + "\t" + amount(0),
                                            "SUP\tP\t7\t" + today() + "\t" + amount(400) + "\t" + amount(0)}));

        // Today: the same movements, without the opening cash.
        r = run(shop, {"cash", "--period", "today"});
        QCOMPARE(r.code, 0);
        // Only today's movements count: deposits 500 + 200 and withdrawals 300 + 400, so the
        // balance is 0.
        QCOMPARE(r.out.mid(0, 3),
                 (QStringList{"Withdrawals=" + amount(700), "Deposits=" + amount(700), "Balance=" + amount(0)}));
        // Up to yesterday, nothing but the opening cash of 1000 counts.
        r = run(shop, {"cash", "--period", "upto", "--date", m_today.addDays(-1).toString("d/M/yyyy")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.mid(0, 4), (QStringList{"FirstCash=" + amount(1000), "Withdrawals=" + amount(0),
                                               "Deposits=" + amount(1000), "Balance=" + amount(1000)}));
    }

    // Bad date values exit with code 1; a wrong period or a wrong count of words exits with 2.
    void cashErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("day that does not exist") << QStringList{"cash", "--period", "day", "--date", "31/2/2030"} << 1;
        QTest::newRow("up to a text") << QStringList{"cash", "--period", "upto", "--date", "soon"} << 1;
        QTest::newRow("unknown period") << QStringList{"cash", "--period", "week"} << 2;
        QTest::newRow("statement without a name") << QStringList{"statement"} << 2;
        QTest::newRow("accounts with an extra word") << QStringList{"accounts", "ALI"} << 2;
    }

    void cashErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        // Static, so one shop is made on the first row and shared by every row of the table.
        static const QString shop = newShop();
        const CliRun r = run(shop, args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        // The date error may come in English or in Arabic, depending on the shop's language.
        if (code == 1)
            QVERIFY2(r.err.contains(QStringLiteral("date")) || r.err.contains(QStringLiteral("التاريخ")),
                     qPrintable(r.err));
    }

    // For O'NEIL & SONS, Dept 550 is the credit sale of 500 plus old debt 25's 50. Credit is just
    // the 200 receipt, so Balance is 200 - 550 = -350 on the Dept side. The cash sale, the 90
    // voucher about *TIP and the 7000 entry numbered 0 are all left out.
    void statementAndList()
    {
        const QString shop = newShop();
        QVERIFY(!shop.isEmpty());
        QVERIFY(ok(shop, {"sale", "--company", "O'NEIL & SONS", "--credit", "A1:5"}));
        QVERIFY(ok(shop, {"sale", "--company", "O'NEIL & SONS", "A1:3"}));   // cash
        QVERIFY(ok(shop, {"voucher", "credit", "--amount", "200", "--name", "O'NEIL & SONS"}));
        QVERIFY(ok(shop, {"voucher", "credit", "--amount", "90", "--name", "O'NEIL & SONS", "--about", "*TIP"}));
        QVERIFY(ok(shop, {"old-debt", "set", "25", "--name", "O'NEIL & SONS", "--amount", "50"}));
        QVERIFY(ok(shop, {"old-debt", "set", "0", "--name", "O'NEIL & SONS", "--amount", "7000"}));
        QVERIFY(ok(shop, {"purchase", "--company", "ALPHA", "--number", "1", "--date", today(), "--credit",
                          "A1:10:100"}));
        QVERIFY(ok(shop, {"sale", "--kind", "from-us", "--company", "ALPHA", "--credit", "A1:1"}));

        // A new data directory speaks Arabic: the printable statement's
        // captions are the Arabic ones.
        CliRun r = run(shop, {"statement", "O'NEIL & SONS"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.mid(0, 12),
                 (QStringList{"Dept=" + amount(550), "Credit=" + amount(200), "Balance=" + amount(-350), "Side=Dept",
                              "Receipts=" + amount(200), "Payments=" + amount(0), "Purchases=" + amount(0),
                              "Sales=" + amount(500), "ToUs=" + amount(0), "FromUs=" + amount(0),
                              "Salaries=" + amount(0), "OldDebts=" + amount(50)}));
        // The old debt is dated the last day of the year before. The table ends with a rule and
        // the Arabic side caption over the absolute balance 350.
        QCOMPARE(r.out.mid(12),
                 (QStringList{"TKind\tTNo\tTDate\tTDept\tTCridet",
                              "فواتير بيع مؤجلة -\t1\t" + today() + "\t" + amount(500) + "\t",
                              "سندات القبض +\t1\t" + today() + "\t\t" + amount(200),
                              "الذمم القديمة -\t25\t31/12/" + QString::number(m_today.year() - 1) + "\t" + amount(50) + "\t",
                              "______________________\t\t\t\t", "مدين   " + amount(350) + "\t\t\t\t"}));

        r = run(shop, {"statement", "ALPHA"});
        // ALPHA: a credit purchase of 10 at 100 gives Credit 1000, and the from-us sale of 1 gives
        // Dept 100, so Balance is 900 on the Credit side.
        QCOMPARE(r.out.mid(0, 4), (QStringList{"Dept=" + amount(100), "Credit=" + amount(1000),
                                               "Balance=" + amount(900), "Side=Credit"}));

        r = run(shop, {"accounts"});
        QCOMPARE(r.code, 0);
        // Sum 550 is 900 + (-350); Positive and Negative add up each sign on its own, and names
        // sort ALPHA first.
        QCOMPARE(r.out, (QStringList{"Sum=" + amount(550), "Positive=" + amount(900), "Negative=" + amount(-350),
                                     "Name\tAmount", "ALPHA\t" + amount(900), "O'NEIL & SONS\t" + amount(-350)}));
        // The prefix keeps only names starting with O', so Positive falls to 0.
        r = run(shop, {"accounts", "--prefix", "O'", "--hide-zero"});
        QCOMPARE(r.out, (QStringList{"Sum=" + amount(-350), "Positive=" + amount(0), "Negative=" + amount(-350),
                                     "Name\tAmount", "O'NEIL & SONS\t" + amount(-350)}));
    }
};

QTEST_GUILESS_MAIN(TestAccountsCli)
#include "tst_accountscli.moc"
