/*
 * Builds one shop in initTestCase and checks the sums, monthly and zakat reports against it, so
 * every test depends on those books and none changes them. run puts the shared config, the data
 * path and the current year in front of each command. value picks a "Field=" line out of the
 * output, and a formats expected amounts with the shop's decimal count. The stock of 10 at 50, the
 * sale of 2, the return of 1, the starred payment of 20 and the receipt of 300 are the source of
 * every expected figure below.
 */
#include "CliRunner.h"

#include "data/AppState.h"
#include "data/OptionsFile.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// sums, monthly and zakat: how the shop did, from the command line, on books
// entered through the commands.
class TestAnalysisCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Set once in initTestCase and read by every test.
    QString m_data;
    // The previous-data lock follows the real calendar: today is open.
    const QDate m_today = QDate::currentDate();
    const int m_year = QDate::currentDate().year();
    int m_decimals = 2;

    CliRun run(QStringList args)
    {
        return runCli(QStringList{QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config")),
                                  QStringLiteral("--data"), m_data, QStringLiteral("--year"), QString::number(m_year)}
                      + args);
    }
    static QString value(const CliRun &r, const QString &field)
    {
        for (const QString &l : r.out)
            if (l.startsWith(field + QLatin1Char('=')))
                return l.mid(field.size() + 1);
        return QStringLiteral("<none>");
    }
    QString a(double v) const { return QString::number(v, 'f', m_decimals); }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_data = m_dir.filePath(QStringLiteral("shop"));
        QCOMPARE(run({"init"}).code, 0);
        AppState s;
        loadOptionsFiles(s, m_data + QLatin1Char('/'));
        // The shop's decimal count, or 2 when the options give zero or less.
        m_decimals = s.DecimalCount > 0 ? s.DecimalCount : 2;
        // Opening stock 10 at 50 (G0 500); a cash sale of 2 at 100, one
        // returned; a starred payment of 20 under the heading RENT; an
        // unstarred receipt of 300 from ALI.
        const QList<QStringList> steps{
            {"item", "add", "A1", "CABLE"},
            {"opening-stock", "set", "A1", "--quantity", "10", "--rate", "50"},
            {"sale", "--company", "ACME", "A1:2:100"},
            {"sale", "--kind", "to-us", "--company", "ACME", "A1:1:100"},
            {"headings", "add", "RENT"},
            {"voucher", "pay", "--amount", "20", "--name", "*SHOP", "--about", "RENT"},
            {"voucher", "credit", "--amount", "300", "--name", "ALI"},
        };
        // A failing step stops initTestCase and names the command and its stderr; the later steps
        // never run.
        for (const QStringList &step : steps) {
            const CliRun r = run(step);
            QVERIFY2(r.code == 0, qPrintable(step.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err));
        }
    }

    // Without --all-vouchers, Net is 200 sales - 100 returned - 20 starred payment = 80. Counting
    // every voucher adds ALI's 300 receipt, giving 380.
    void sumsOfTheYear_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<double>("receipts");
        QTest::addColumn<double>("net");
        QTest::newRow("effect on win only") << QStringList{} << 0.0 << 80.0;
        QTest::newRow("every voucher") << QStringList{"--all-vouchers"} << 300.0 << 380.0;
    }
    void sumsOfTheYear()
    {
        QFETCH(QStringList, args);
        const CliRun r = run(QStringList{"sums"} + args);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(value(r, "Sales"), a(200));
        QCOMPARE(value(r, "ToUs"), a(100));
        QCOMPARE(value(r, "Payments"), a(20));
        QTEST(value(r, "Receipts").toDouble(), "receipts");
        QTEST(value(r, "Net").toDouble(), "net");
        QCOMPARE(value(r, "Headings"), a(20));
        QCOMPARE(value(r, "Other"), a(0));
        QCOMPARE(value(r, "GoodsAtStart"), a(500));
        // The heading table starts after its header line, with one row per heading; RENT carries
        // the 20 payment.
        const qsizetype heading = r.out.indexOf(QStringLiteral("Bayan\tAmount"));
        QVERIFY(heading > 0);
        QCOMPARE(r.out.value(heading + 1), QStringLiteral("RENT\t") + a(20));
    }

    // The current month holds today's sale, while the whole of the year before holds none.
    void sumsOfAPeriod()
    {
        const QDate first(m_year, m_today.month(), 1);
        const CliRun r = run({"sums", "--from", first.toString("d/M/yyyy"), "--to",
                              first.addMonths(1).addDays(-1).toString("d/M/yyyy")});
        QCOMPARE(r.code, 0);
        QCOMPARE(value(r, "Sales"), a(200));
        const CliRun before = run({"sums", "--from", QStringLiteral("1/1/%1").arg(m_year - 1), "--to",
                                   QStringLiteral("31/12/%1").arg(m_year - 1)});
        QCOMPARE(before.code, 0);
        QCOMPARE(value(before, "Sales"), a(0));
    }

    // Code 2 marks bad usage or bad dates; code 1 marks a bad amount, as dead debts of 1 when the
    // credit is 0.
    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("from without to") << QStringList{"sums", "--from", "1/1/2020"} << 2;
        QTest::newRow("from after to") << QStringList{"sums", "--from", "2/1/2020", "--to", "1/1/2020"} << 2;
        QTest::newRow("not a date") << QStringList{"sums", "--from", "x", "--to", "1/1/2020"} << 2;
        QTest::newRow("dead debts above the credit") << QStringList{"zakat", "--dead", "1"} << 1;
        QTest::newRow("dead debts not a number") << QStringList{"zakat", "--dead", "abc"} << 1;
        QTest::newRow("monthly takes no word") << QStringList{"monthly", "now"} << 2;
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        const CliRun r = run(args);
        QTEST(r.code, "code");
        QVERIFY(!r.err.isEmpty());
        if (args.first() == QLatin1String("zakat"))
            QVERIFY(r.err.contains(QLatin1String("Error AMOUNT")));
    }

    // The output is a header, twelve month rows and a Total row, so it holds head + 14 lines and
    // month m sits at head + m. This month shows sales 200, net 80 and goods 450 (9 left at 50).
    // Every later month is all zeros, and the chart must start with the PNG signature.
    void monthlyTable()
    {
        const QString chart = m_dir.filePath(QStringLiteral("months.png"));
        const CliRun r = run({"monthly", "--chart", chart});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(value(r, "GoodsAtStart"), a(500));
        const qsizetype head = r.out.indexOf(QStringLiteral("Month\tPurchases\tSales\tNet\tGoods\tWin"));
        QVERIFY(head > 0);
        QCOMPARE(r.out.size(), head + 14);
        const int m = m_today.month();
        // This month: the sale and its return; 9 left at 50.
        const QStringList row = r.out[head + m].split(QLatin1Char('\t'));
        QCOMPARE(row.value(0), QString::number(m));
        QCOMPARE(row.value(2), a(200));
        QCOMPARE(row.value(3), a(80));
        QCOMPARE(row.value(4), a(450));
        for (int k = m + 1; k <= 12; ++k)
            QCOMPARE(r.out[head + k], QStringLiteral("%1\t%2\t%2\t%2\t%2\t%2").arg(k).arg(a(0)));
        QVERIFY(r.out[head + 13].startsWith(QStringLiteral("Total\t")));
        QFile png(chart);
        QVERIFY(png.open(QIODevice::ReadOnly));
        QVERIFY(png.read(8).startsWith("\x89PNG"));
    }

    // Total 530 is cash 380 + goods 450 + credit 0 - debt 300. Zakat is 2.5% of it, 13.25, scaled
    // by days / 354; for 365 days that is 13.25 × 365 / 354 ≈ 13.66.
    void zakatOfTheYear()
    {
        const CliRun r = run({"zakat"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        const int days = QDate::isLeapYear(m_year) ? 366 : 365;
        QCOMPARE(value(r, "Year"), QString::number(m_year));
        QCOMPARE(value(r, "Days"), QString::number(days));
        QCOMPARE(value(r, "Cash"), a(380));    // 200 - 100 - 20 + 300
        QCOMPARE(value(r, "Goods"), a(450));
        QCOMPARE(value(r, "Credit"), a(0));
        QCOMPARE(value(r, "Debt"), a(300));     // ALI's receipt
        QCOMPARE(value(r, "Total"), a(530));
        QCOMPARE(value(r, "Zakat"), a(days * (530 / 100.0 * 2.5) / 354));
    }
};

QTEST_GUILESS_MAIN(TestAnalysisCli)
#include "tst_analysiscli.moc"
