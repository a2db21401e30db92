/*
 * Seeds one data directory for the current year through DataDirFixture's session: items, customer
 * names, one supplier and address entries. It then runs the items, names and address commands and
 * compares the first tab-separated column of each output row with the expected list. The data rows
 * set the arguments for each case. They include values with an apostrophe and lower-case codes, to
 * check that a quote in a prefix or search is matched as text. usageErrors expects status 2,
 * nothing on standard output and some text on standard error.
 */
#include "CliRunner.h"
#include "DataDirFixture.h"
#include "GridDriver.h"

#include <QDate>
#include <QtTest>

// morvane-cli items, names and address: the lists and the searches of the
// Codes, Names and Address book tabs.
class TestCatalogueCli : public QObject {
    Q_OBJECT

    DataDirFixture *m_books = nullptr;

    // Only valid after initTestCase has created m_books.
    QString data() const { return m_books->dataPath(); }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        // The only year created is the current year.
        m_books = new DataDirFixture({QDate::currentDate().year()});
        Session &s = *m_books->session;
        // Each row holds code, description, rate and IsService flag. They include a description
        // with double quotes, a lower-case code "ab3" and a code with an apostrophe.
        const QList<QStringList> items = {{"AB", "Pen \"blue\"", "1.5", "0"}, {"AB1", "Ink", "2", "1"},
                                          {"ABC", "Pad", "0", "0"},        {"AC1", "Box", "3.25", "0"},
                                          {"ab3", "Tape", "1", "0"},        {"O'NEIL", "Clip", "1", "0"}};
        for (const QStringList &i : items)
            QVERIFY(insertRow(s, QStringLiteral("CodeTb"),
                              {{"ItemCode", i[0]}, {"Discription", i[1]}, {"Rate", i[2].toDouble()},
                               {"IsService", i[3].toInt()}, {"Kind", QStringLiteral("OTHR")}}));
        // Customers go into Names. The supplier list reads Names1, as the "suppliers" row below
        // expects.
        for (const char *n : {"ALI", "AL", "BADR", "O'NEIL"})
            QVERIFY(insertRow(s, QStringLiteral("Names"), {{"Name", QString::fromUtf8(n)}}));
        QVERIFY(insertRow(s, QStringLiteral("Names1"), {{"Name", QStringLiteral("ACME")}}));
        // AL has every address field filled. ALI and O'NEIL have only a first phone number.
        QVERIFY(insertRow(s, QStringLiteral("Address"),
                          {{"Name", "AL"}, {"Telno1", "0501234567"}, {"Telno2", "2"}, {"Fax", "3"}, {"Adress", "Souq"}}));
        QVERIFY(insertRow(s, QStringLiteral("Address"), {{"Name", "ALI"}, {"Telno1", "0601"}}));
        QVERIFY(insertRow(s, QStringLiteral("Address"), {{"Name", "O'NEIL"}, {"Telno1", "0505"}}));
    }
    // m_books is null if the test case was skipped. Deleting null does nothing.
    void cleanupTestCase() { delete m_books; }

    void items_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("codes");
        // Lower-case "ab3" comes last, after every code in capitals.
        QTest::newRow("all") << QStringList{} << QStringList{"AB", "AB1", "ABC", "AC1", "O'NEIL", "ab3"};
        // Prefix "ab" returns AB, AB1 and ABC. It does not return ab3, and not AC1.
        QTest::newRow("prefix in capitals") << QStringList{"--prefix", "ab"} << QStringList{"AB", "AB1", "ABC"};
        QTest::newRow("apostrophe") << QStringList{"--prefix", "o'"} << QStringList{"O'NEIL"};
        QTest::newRow("none") << QStringList{"--prefix", "Z"} << QStringList{};
    }
    void items()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, codes);
        const CliRun r = runCli(QStringList{"--data", data(), "items"} + args);
        QCOMPARE(r.code, 0);
        // The header row must match exactly, column by column.
        QCOMPARE(r.out.value(0), QStringLiteral("ItemCode\tDiscription\tLocation\tKind\tSize\tNotLes\tRate\tIsService"));
        QStringList got;
        // Skips the header and blank rows and keeps only the item code.
        for (const QString &line : r.out.mid(1))
            if (!line.isEmpty())
                got << line.section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(got, codes);
        // IsService 1 prints "Yes" and 0 prints "No". Location, Size and NotLes are empty, and
        // rate 2 prints without decimals.
        if (codes.contains(QStringLiteral("AB1")))
            QVERIFY(r.out.contains(QStringLiteral("AB1\tInk\t\tOTHR\t\t\t2\tYes")));
        if (codes.contains(QStringLiteral("AB")))
            QVERIFY(r.out.contains(QStringLiteral("AB\tPen \"blue\"\t\tOTHR\t\t\t1.5\tNo")));
    }

    void names_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("names");
        // AL is listed before ALI.
        QTest::newRow("customers") << QStringList{"customers"} << QStringList{"AL", "ALI", "BADR", "O'NEIL"};
        QTest::newRow("prefix") << QStringList{"customers", "--prefix", "AL"} << QStringList{"AL", "ALI"};
        QTest::newRow("apostrophe") << QStringList{"customers", "--prefix", "O'"} << QStringList{"O'NEIL"};
        QTest::newRow("suppliers") << QStringList{"suppliers"} << QStringList{"ACME"};
    }
    void names()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, names);
        const CliRun r = runCli(QStringList{"--data", data(), "names"} + args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.value(0), QStringLiteral("Name"));
        // Drops the header and every empty line before comparing.
        QStringList got = r.out.mid(1);
        got.removeAll(QString());
        QCOMPARE(got, names);
    }

    void address_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("all") << QStringList{} << QStringList{"AL", "ALI", "O'NEIL"};
        // "050" finds AL (0501234567) and O'NEIL (0505), but not ALI (0601).
        QTest::newRow("number") << QStringList{"--search", "050"} << QStringList{"AL", "O'NEIL"};
        QTest::newRow("whole number") << QStringList{"--search", "0501234567"} << QStringList{"AL"};
        // A name search for "AL" finds AL and ALI but not O'NEIL.
        QTest::newRow("name") << QStringList{"--search", "AL"} << QStringList{"AL", "ALI"};
        QTest::newRow("apostrophe") << QStringList{"--search", "O'N"} << QStringList{"O'NEIL"};
    }
    void address()
    {
        QFETCH(QStringList, args);
        QFETCH(QStringList, names);
        const CliRun r = runCli(QStringList{"--data", data(), "address"} + args);
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.value(0), QStringLiteral("Name\tTelno1\tTelno2\tFax\tAdress"));
        QStringList got;
        for (const QString &line : r.out.mid(1))
            if (!line.isEmpty())
                got << line.section(QLatin1Char('\t'), 0, 0);
        QCOMPARE(got, names);
        // AL's full row shows every field in header order.
        if (names.contains(QStringLiteral("AL")))
            QVERIFY(r.out.contains(QStringLiteral("AL\t0501234567\t2\t3\tSouq")));
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        // names needs a list word, and only the words used above are accepted.
        QTest::newRow("names without list") << QStringList{"names"};
        QTest::newRow("names unknown list") << QStringList{"names", "workers"};
        QTest::newRow("items stray argument") << QStringList{"items", "AB"};
        // --prefix with no value after it is a usage error.
        QTest::newRow("items prefix without value") << QStringList{"items", "--prefix"};
        QTest::newRow("address stray argument") << QStringList{"address", "AL"};
    }
    void usageErrors()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(QStringList{"--data", data()} + args);
        QCOMPARE(r.code, 2);
        // The command prints nothing at all on standard output for a usage error.
        QVERIFY(r.out.join(QString()).isEmpty());
        QVERIFY(!r.err.isEmpty());
    }
};

QTEST_MAIN(TestCatalogueCli)
#include "tst_cataloguecli.moc"
