/*
 * Tests the item catalogue's rules, first the quote-to-word conversion on its own and then through
 * the catalogue table of a data form bound to a fixture database. Each table test builds its own
 * Books, so the database, shared tables and state start fresh. The table tests open the code
 * table, append a row, set its fields, then post or close it. They then read back what reached the
 * shared CodeTb table or the form's state.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "data/DataModule.h"
#include "documents/CorrInch.h"
#include "documents/DocumentRules.h"

#include <QSignalSpy>
#include <QtTest>

// The item catalogue's rules: quote characters become inch and foot marks,
// a post raises the stock flag and gives the item count, a close keeps what
// was typed.
class TestCatalogRules : public QObject {
    Q_OBJECT

    struct Books {
        // The fixture must be declared before the form, since members initialise in declaration
        // order and the form's initialiser reads the fixture's db, sql and state.
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        Books()
        {
            // Both bindings happen here, so every test gets a form that is already bound to the
            // shared tables and the fixture year.
            dm.bindShared();
            dm.bindYear(TableFixture::Year);
        }
    };

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void corrInch_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        QTest::newRow("double quote after a number") << "12\"" << "12 Inch";
        QTest::newRow("double quote inside") << "PIPE 12\" LONG" << "PIPE 12 Inch LONG";
        QTest::newRow("two apostrophes") << "5'' pipe" << "5 Inch pipe";
        QTest::newRow("one apostrophe") << "3' board" << "3 Foot board";
        // The quote becomes " Inch" without doubling the blank before it, and the trailing blank
        // is dropped: "2 \" " gives "2 Inch".
        QTest::newRow("no doubled blank, no trailing blank") << "2 \" " << "2 Inch";
        // Only the trailing blank goes, so the conversion is not a plain trim of both ends.
        QTest::newRow("leading blank kept") << " 2\"" << " 2 Inch";
        QTest::newRow("no quote unchanged") << "CABLE 2M" << "CABLE 2M";
    }

    void corrInch()
    {
        QFETCH(QString, typed);
        QTEST(CorrInch(typed), "stored");
    }

    void quotesReplacedOnEntry_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("storedCode");
        QTest::addColumn<QString>("storedDescription");
        QTest::newRow("description 12\"") << "P12" << "PIPE 12\"" << "P12" << "PIPE 12 Inch";
        QTest::newRow("code with a quote") << "P12\"" << "PIPE" << "P12 Inch" << "PIPE";
        QTest::newRow("apostrophe in both") << "B3'" << "BOARD 3'" << "B3 Foot" << "BOARD 3 Foot";
    }

    void quotesReplacedOnEntry()
    {
        QFETCH(QString, code);
        QFETCH(QString, description);
        Books b;
        Table *t = b.dm.CodeTable;
        QVERIFY(t->open());
        QVERIFY(t->append());
        QVERIFY(t->setValue(QStringLiteral("ItemCode"), code));
        QVERIFY(t->setValue(QStringLiteral("Discription"), description));
        QVERIFY2(t->post(), qPrintable(t->lastError().english));
        // Reading the shared CodeTb table directly checks what was stored, not what the open table
        // shows; the one-element lists below also prove exactly one row exists.
        const QVariantList codes = b.f.column(b.f.shared("CodeTb"), QStringLiteral("ItemCode"));
        const QVariantList descs = b.f.column(b.f.shared("CodeTb"), QStringLiteral("Discription"));
        QFETCH(QString, storedCode);
        QFETCH(QString, storedDescription);
        QCOMPARE(codes, QVariantList{storedCode});
        QCOMPARE(descs, QVariantList{storedDescription});
    }

    void postRaisesStockFlagAndCounts()
    {
        Books b;
        Table *t = b.dm.CodeTable;
        QSignalSpy counts(&DocumentRules::of(b.dm), &DocumentRules::CodesCountChanged);
        QVERIFY(t->open());
        for (const char *code : {"A1", "A2", "A3"}) {
            // The flag is cleared before each post, so each pass proves that its own post raised
            // it rather than an earlier one.
            b.f.state.StockDirty = false;
            QVERIFY(t->append());
            QVERIFY(t->setValue(QStringLiteral("ItemCode"), QString::fromLatin1(code)));
            QVERIFY(t->setValue(QStringLiteral("Discription"), QStringLiteral("ITEM")));
            QVERIFY(t->post());
            QVERIFY(b.f.state.StockDirty);
        }
        QCOMPARE(DocumentRules::of(b.dm).CodesCount(), 3);
        // One signal for each post, and the last one carries the total of 3.
        QCOMPARE(counts.size(), 3);
        QCOMPARE(counts.last().at(0).toInt(), 3);
    }

    void closePostsWhatWasTyped()
    {
        Books b;
        Table *t = b.dm.CodeTable;
        QVERIFY(t->open());
        QVERIFY(t->append());
        QVERIFY(t->setValue(QStringLiteral("ItemCode"), QStringLiteral("K1")));
        QVERIFY(t->setValue(QStringLiteral("Discription"), QStringLiteral("KEPT")));
        // Closing with an unposted row stores that row, so the table then holds one item.
        QVERIFY(t->close());
        QCOMPARE(b.f.count(b.f.shared("CodeTb")), 1);

        // A row that cannot be stored (no description) keeps the table open
        // with the row as typed.
        QVERIFY(t->open());
        QVERIFY(t->append());
        QVERIFY(t->setValue(QStringLiteral("ItemCode"), QStringLiteral("K2")));
        // With no description set the row cannot be stored, so close returns false and leaves the
        // row in edit.
        QVERIFY(!t->close());
        QVERIFY(t->isEditing());
        QCOMPARE(t->asString(QStringLiteral("ItemCode")), QStringLiteral("K2"));
    }
};

QTEST_GUILESS_MAIN(TestCatalogRules)
#include "tst_catalogrules.moc"
