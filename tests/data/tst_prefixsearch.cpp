#include "TestEngine.h"
#include "DataDirFixture.h"
#include "GridDriver.h"
#include "data/DataModule.h"
#include "data/PrefixSearch.h"
#include "data/Table.h"

#include <QtTest>

// The prefix search of the catalogue, names and address book: the values
// from text + blank to text + U+064D, and the text itself, with the text
// bound (never pasted into the condition).
namespace {

const QStringList AllValues = {"AB", "AB X", "AB1", "ABC", "ABa", "ab", "O'NEIL", "12\"%X", QStringLiteral("ABٍ"),
                               QStringLiteral("ABب"), QStringLiteral("ABی"), QStringLiteral("محمد"),
                               QStringLiteral("محمد علي"),
                               // Around the range of "AA": below it, the text followed by control
                               // characters, the text + blank, and values at and past its end.
                               "A", "A~", "AA", "AA\t", QStringLiteral("AA\u0001X"), "AA ", "AA~~", QStringLiteral("AA\u064D"),
                               QStringLiteral("AA\u064D "), QStringLiteral("AA\u064E")};

} // namespace

class TestPrefixSearch : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void sameValuesPass_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("passing");
        QTest::newRow("AB") << "AB" << QStringList{"AB", "AB X", "AB1", "ABC", "ABa", QStringLiteral("ABٍ"), QStringLiteral("ABب")};
        QTest::newRow("exact only") << "ABC" << QStringList{"ABC"};
        QTest::newRow("apostrophe") << "O'" << QStringList{"O'NEIL"};
        QTest::newRow("quote and percent") << "12\"%" << QStringList{"12\"%X"};
        QTest::newRow("Arabic") << QStringLiteral("محمد") << QStringList{QStringLiteral("محمد"), QStringLiteral("محمد علي")};
        // The text followed by a control character sorts between the text
        // and the text + blank: it does not pass, nor does a value just
        // past the range's end.
        QTest::newRow("edges of the range") << "AA" << QStringList{"AA", "AA ", "AA~~", QStringLiteral("AA\u064D")};
        QTest::newRow("empty: everything") << "" << AllValues;
    }
    // The table's filter and the in-memory test agree; small letters,
    // control characters and letters beyond U+064D do not pass.
    void sameValuesPass()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, passing);
        DataDirFixture books;
        const QStringList &values = AllValues;
        for (const QString &v : values)
            QVERIFY(insertRow(*books.session, QStringLiteral("Names"), {{QStringLiteral("Name"), v}}));
        TDbForm dm(books.session->db, books.session->sql, books.state);
        dm.bindShared();
        Table &names = *dm.NameSTable;
        QVERIFY(names.open());
        QVERIFY(names.setFilter(PrefixSearch::filter(QStringLiteral("Name"), text)));
        QVERIFY(names.setFiltered(true));
        QStringList found;
        for (int r = 0; r < names.rowCount(); ++r)
            found << names.valueAt(r, QStringLiteral("Name")).toString();
        found.sort();
        passing.sort();
        QCOMPARE(found.join(u'|'), passing.join(u'|'));
        QStringList matched;
        for (const QString &v : values)
            if (PrefixSearch::matches(v, text))
                matched << v;
        matched.sort();
        QCOMPARE(matched, passing);
    }
};

QTEST_MAIN(TestPrefixSearch)
#include "tst_prefixsearch.moc"
