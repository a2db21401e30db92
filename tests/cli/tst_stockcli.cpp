/*
 * Runs morvane-cli stock commands against a fresh data folder. initTestCase creates the folder
 * with four items: A1 and B1 with a minimum, the service S1, and D-%% with a rate.
 * stockFromEverySource is one chain in which each step uses the stock left by the steps before it.
 * It covers opening stock, a purchase, a sale and a manufacture, then the stock views, the
 * deletion of the manufacture, the opening-stock value and the import. usageErrors runs each bad
 * command line from usageErrors_data and checks the exit code, an empty standard output and a
 * message on standard error.
 */
#include "CliRunner.h"

#include "data/AppState.h"
#include "data/OptionsFile.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

// stock, in-store, opening-stock, manufacture, and show and delete of a
// manufacturing operation: the Store, Industry and opening-stock operations
// from the command line, with their errors.
class TestStockCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;
    // The previous-data lock follows the real calendar: today is open.
    const QDate m_today = QDate::currentDate();
    const QString m_year = QString::number(QDate::currentDate().year());
    int m_decimals = 2;

    // Every run names the same configuration, data folder and current year.
    CliRun run(QStringList args)
    {
        return runCli(QStringList{QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config")),
                                  QStringLiteral("--data"), m_data, QStringLiteral("--year"), m_year}
                      + args);
    }
    static QString value(const CliRun &r, const QString &field)
    {
        for (const QString &l : r.out)
            if (l.startsWith(field + QLatin1Char('=')))
                return l.mid(field.size() + 1);
        return QStringLiteral("<none>");
    }
    // Amounts are formatted with the decimals read from the data folder's options; with two
    // decimals, amount(42) is "42.00".
    QString amount(double v) const { return QString::number(v, 'f', m_decimals); }
    // The stock row of an item, without the code.
    static QString stockRow(const CliRun &r, const QString &code)
    {
        // Matching on the code plus a tab keeps "A1" from matching a longer code that starts with
        // it.
        for (const QString &l : r.out)
            if (l.startsWith(code + QLatin1Char('\t')))
                return l.mid(code.size() + 1);
        return QStringLiteral("<none>");
    }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_data = m_dir.filePath(QStringLiteral("shop"));
        QCOMPARE(runCli({"--config", m_dir.filePath("config"), "--data", m_data, "init", "--year", m_year}).code, 0);
        AppState s;
        loadOptionsFiles(s, m_data + QLatin1Char('/'));
        // A decimal count of zero or less falls back to two.
        m_decimals = s.DecimalCount > 0 ? s.DecimalCount : 2;
        for (const QStringList &item : {QStringList{"A1", "CABLE", "--min", "5"}, QStringList{"B1", "BOX", "--min", "2"},
                                        QStringList{"S1", "FITTING", "--service"},
                                        QStringList{"D-%%", "DISCOUNT", "--rate", "10"}})
            QCOMPARE(run(QStringList{"item", "add"} + item).code, 0);
    }

    void stockFromEverySource()
    {
        CliRun r = run({"opening-stock", "set", "A1", "--quantity", "10", "--rate", "3"});
        QCOMPARE(r.code, 0);
        // 10 at a rate of 3 gives an amount of 30.
        QCOMPARE(r.out, (QStringList{"ItemCode=A1", "Quantity=10", "Rate=" + amount(3), "Amount=" + amount(30)}));
        const QString today = m_today.toString(QStringLiteral("d/M/yyyy"));
        // A1 gains 5.5 at 4; the service S1 is bought as well.
        QCOMPARE(run({"purchase", "--company", "SUP", "--number", "12", "--date", today, "A1:5.5:4", "S1:1:9"}).code, 0);
        QCOMPARE(run({"sale", "A1:3", "S1:1", "D-%%"}).code, 0);
        r = run({"manufacture", "--note", "ROLLS", "--material", "A1:2:4", "--product", "B1:1"});
        QCOMPARE(r.code, 0);
        // The material line A1:2:4 is 2 at 4, so the cost is 8.
        QCOMPARE(r.out, (QStringList{"ID=1", "Cost=" + amount(8)}));

        // 10 opening + 5.5 bought − 3 sold − 2 used in the manufacture = 10.5.
        QCOMPARE(run({"in-store", "A1"}).out, QStringList{"Quantity=10.5"});
        r = run({"stock"});
        QCOMPARE(r.code, 0);
        // 10.5 at the price 4 shown in A1's row gives 42.
        QCOMPARE(r.out.value(0), "Value=" + amount(42));
        QCOMPARE(r.out.value(1), QStringLiteral("ItemCode\tDiscription\tQuantity\tPrice\tValue\tDown"));
        QCOMPARE(stockRow(r, "A1"), "CABLE\t10.5\t" + amount(4) + "\t" + amount(42) + "\t");
        // B1 holds the 1 made by the manufacture, against its minimum of 2, and is marked; A1's
        // 10.5 is above its minimum of 5.
        QCOMPARE(stockRow(r, "B1"), "BOX\t1\t" + amount(0) + "\t" + amount(0) + "\tDown!");
        // Neither the service nor the discount line is goods.
        QCOMPARE(stockRow(r, "S1"), QStringLiteral("<none>"));
        QCOMPARE(stockRow(r, "D-%%"), QStringLiteral("<none>"));
        r = run({"stock", "--low"});
        // Three lines: the value, the header and B1's row, the only item under its minimum.
        QCOMPARE(r.out.size(), 3);
        QCOMPARE(value(r, "Value"), amount(42));   // the whole list's value
        // The prefix ignores case: "a" selects A1 alone once the value and header lines are
        // skipped.
        QCOMPARE(run({"stock", "--prefix", "a"}).out.mid(2).size(), 1);

        const QDate yesterday = m_today.addDays(-1);
        // This check is skipped on the first of January, when yesterday falls in the previous
        // year.
        if (yesterday.year() == m_today.year()) {
            // Before today only the opening stock counts, at its rate.
            r = run({"stock", "--upto", yesterday.toString("d/M/yyyy")});
            QCOMPARE(value(r, "Value"), amount(30));
            QCOMPARE(stockRow(r, "A1"), "CABLE\t10\t" + amount(3) + "\t" + amount(30) + "\t");
        }

        r = run({"show", "--kind", "manufacture", "1"});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out, (QStringList{"ID=1", "IDate=" + m_today.toString("dd/MM/yyyy"), "Cost=" + amount(8),
                                     "Note=ROLLS", "Materials", "ID1\tCode\tDiscription\tCont\tRate\tTot",
                                     "1\tA1\tCABLE\t2\t" + amount(4) + "\t" + amount(8), "Products",
                                     "ID1\tCode\tDiscription\tCont", "1\tB1\tBOX\t1"}));
        r = run({"delete", "--kind", "manufacture", "1"});
        QCOMPARE(r.out, QStringList{"Deleted=1"});
        // Deleting the manufacture gives back its 2 of A1: 10.5 + 2 = 12.5.
        QCOMPARE(run({"in-store", "A1"}).out, QStringList{"Quantity=12.5"});
        QCOMPARE(run({"show", "--kind", "manufacture", "1"}).code, 1);

        // ">0": the value of the goods at the start goes into old-debt row 1.
        QCOMPARE(run({"opening-stock", "set", "B1", "--quantity", "-2", "--rate", "5"}).code, 0);
        // B1's −2 at 5 makes −10, which is left out, so the value stays at A1's 30.
        r = run({"opening-stock", "value"});
        QCOMPARE(r.out, QStringList{"GoodsAtStart=" + amount(30)});
        r = run({"old-debts"});
        bool rowOne = false;
        // Some line of old-debt row 1 must hold 30 between tabs.
        for (const QString &l : r.out)
            rowOne = rowOne || (l.startsWith(QLatin1String("1\t")) && l.contains("\t" + amount(30) + "\t"));
        QVERIFY2(rowOne, qPrintable(r.out.join('\n')));
        r = run({"opening-stock"});
        QCOMPARE(r.out, (QStringList{"ItemCode\tNo1\tDiscription\tQuantity\tRate\tAmount",
                                     "A1\t1\tCABLE\t10\t" + amount(3) + "\t" + amount(30),
                                     "B1\t2\tBOX\t-2\t" + amount(5) + "\t" + amount(-10)}));

        // Import only into an empty opening stock.
        QCOMPARE(run({"opening-stock", "import"}).code, 1);
        // Two opening-stock rows, A1 and B1, are removed.
        QCOMPARE(run({"opening-stock", "empty"}).out, QStringList{"Deleted=2"});
        // With the opening stock empty, the import that was refused above now succeeds.
        r = run({"opening-stock", "import"});
        QCOMPARE(r.out, QStringList{"Imported=4"});
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Exit code 2 marks a malformed command line, here a 31 February that does not exist. Code
        // 1 marks a well-formed command that is refused, such as one naming an unknown item.
        QTest::newRow("stock, bad date") << QStringList{"stock", "--upto", "31/2/2020"} << 2;
        QTest::newRow("stock, stray word") << QStringList{"stock", "all"} << 2;
        QTest::newRow("in-store without a code") << QStringList{"in-store"} << 2;
        QTest::newRow("manufacture without lines") << QStringList{"manufacture", "--note", "X"} << 2;
        // A product line takes only a code and a quantity, so a third field is refused.
        QTest::newRow("a product with a rate") << QStringList{"manufacture", "--product", "B1:1:5"} << 2;
        QTest::newRow("a material without a value") << QStringList{"manufacture", "--material"} << 2;
        QTest::newRow("an unknown material") << QStringList{"manufacture", "--material", "ZZ:1:1"} << 1;
        QTest::newRow("opening-stock set without values") << QStringList{"opening-stock", "set", "A1"} << 2;
        QTest::newRow("opening-stock set of an unknown item")
            << QStringList{"opening-stock", "set", "ZZ", "--quantity", "1"} << 1;
        QTest::newRow("opening-stock, unknown action") << QStringList{"opening-stock", "fill"} << 2;
        QTest::newRow("show, operation not a number") << QStringList{"show", "--kind", "manufacture", "x"} << 2;
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const CliRun r = run(args);
        QCOMPARE(r.code, code);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestStockCli)
#include "tst_stockcli.moc"
