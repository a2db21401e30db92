#include "TestEngine.h"
#include "DataDirFixture.h"
#include "GridDriver.h"
#include "accounts/AddressBook.h"
#include "data/DataModule.h"
#include "data/Table.h"

#include <QtTest>

// The address book's rules on the data module's AddressTable, as the sale
// screen and the accounts view use them: following a party and a number
// typed for a party without an entry.
class TestAddressBook : public QObject {
    Q_OBJECT

    struct Books : DataDirFixture {
        Books() : dm(session->db, session->sql, state)
        {
            dm.bindShared();
            AddressBook::attachRules(dm);
            AddressBook::attachRules(dm);   // twice: once only
        }
        TDbForm dm;
        Table &book() { return *dm.AddressTable; }
        QVariant tel(const QString &name)
        {
            return storedValue(*session, QStringLiteral("Address"), QStringLiteral("Telno1"), QStringLiteral("Name"), name);
        }
    };

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void numberTypedForTheCurrentParty_data()
    {
        QTest::addColumn<QString>("party");
        QTest::newRow("plain") << "ALI";
        QTest::newRow("apostrophe") << "O'NEIL";
        QTest::newRow("Arabic") << "محمد";
    }
    // The sale customer has no entry: the book followed to that name is
    // empty, the number typed opens an entry that gets the customer's name
    // and is stored when the object closes.
    void numberTypedForTheCurrentParty()
    {
        QFETCH(QString, party);
        Books b;
        QVERIFY(insertRow(*b.session, QStringLiteral("Address"), {{"Name", "SALEM"}, {"Telno1", "0700"}}));
        QVERIFY(b.book().open());
        b.state.CurrentParty = party;
        QVERIFY(AddressBook::followParty(b.book(), party));
        QVERIFY(b.book().isEmpty());
        QVERIFY(b.book().edit());
        QVERIFY(b.book().setValue(QStringLiteral("Telno1"), QStringLiteral("0501")));
        QCOMPARE(b.book().asString(QStringLiteral("Name")), party);
        QVERIFY(!b.tel(party).isValid());
        QVERIFY(b.book().close());
        QCOMPARE(b.tel(party).toString(), QStringLiteral("0501"));
        QCOMPARE(b.tel(QStringLiteral("SALEM")).toString(), QStringLiteral("0700"));
    }

    // A party with an entry: the number changes on that entry, the name
    // stays.
    void numberChangedForAPartyWithAnEntry()
    {
        Books b;
        QVERIFY(insertRow(*b.session, QStringLiteral("Address"), {{"Name", "ALI"}, {"Telno1", "0700"}}));
        QVERIFY(b.book().open());
        b.state.CurrentParty = QStringLiteral("BADR");   // a stale party must not rename the entry
        QVERIFY(AddressBook::followParty(b.book(), QStringLiteral("ALI")));
        QCOMPARE(b.book().recordCount(), 1);
        QVERIFY(b.book().edit());
        QVERIFY(b.book().setValue(QStringLiteral("Telno1"), QStringLiteral("0799")));
        QVERIFY(b.book().close());
        QCOMPARE(b.tel(QStringLiteral("ALI")).toString(), QStringLiteral("0799"));
        QVERIFY(!b.tel(QStringLiteral("BADR")).isValid());
    }

    // An entry that cannot be stored keeps the book open with the entry as
    // typed, and says why.
    void unsavableEntryKeepsTheBookOpen()
    {
        Books b;
        QVERIFY(insertRow(*b.session, QStringLiteral("Address"), {{"Name", "ALI"}, {"Telno1", "0501"}}));
        QVERIFY(b.book().open());
        QVERIFY(b.book().append());
        QVERIFY(b.book().setValue(QStringLiteral("Name"), QStringLiteral("ALI")));
        QVERIFY(b.book().setValue(QStringLiteral("Telno1"), QStringLiteral("0501")));
        QVERIFY(!b.book().close());
        QVERIFY(b.book().isActive());
        QVERIFY(b.book().isEditing());
        QCOMPARE(b.book().lastError().code, TableError::Aborted);
        QVERIFY(!b.book().lastError().english.isEmpty());
        QVERIFY(b.book().setValue(QStringLiteral("Telno1"), QStringLiteral("0502")));
        QVERIFY(b.book().close());
        QCOMPARE(storedCount(*b.session, QStringLiteral("Address")), 2);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("number");
        QTest::newRow("digits") << "050" << true;
        QTest::newRow("long number") << "00966501234567" << true;
        QTest::newRow("letters") << "AL" << false;
        QTest::newRow("digits and letters") << "05A" << false;
        QTest::newRow("signed") << "-5" << false;
    }
    void search()
    {
        QFETCH(QString, text);
        QFETCH(bool, number);
        QCOMPARE(AddressBook::isNumberSearch(text), number);
        const QStringList fields = AddressBook::searchFilter(text).fields();
        QCOMPARE(fields.contains(QStringLiteral("Telno1")), number);
        QCOMPARE(fields.contains(QStringLiteral("Name")), !number);
    }
};

QTEST_MAIN(TestAddressBook)
#include "tst_addressbook.moc"
