/*
 * Drives the customer and supplier lists and the address book through BookWindow, which starts the
 * program, finds both tab pages and seeds rows straight into storage before any screen shows them.
 * Each test then acts only through the real widgets (navigator buttons, grid cells, the search
 * box, the top bar's telephone box) and checks both what a grid shows and what storedCount and
 * storedValue read back from the session. A change therefore counts only once it is stored. The
 * data-driven cases run the customer list (table Names) and the supplier list (table Names1)
 * through the same steps.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "accounts/gui/AddressTab.h"
#include "accounts/gui/NamesTab.h"
#include "data/Table.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "ui/gui/Messages.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The Names and Address book tabs in the real main window, and the
// telephone box on the top bar.

namespace {

// Fixture over the running main window; open must succeed before names, address or any helper is
// used.
struct BookWindow : MainWindowFixture {
    bool open()
    {
        // A failed start leaves both page pointers null, so open reports false and the test stops
        // at its QVERIFY.
        if (!start())
            return false;
        // qobject_cast yields null when the page at that tab is not of the expected type, which
        // makes open return false instead of crashing later.
        names = qobject_cast<NamesTab *>(window->screen(TabPage::Names));
        address = qobject_cast<AddressTab *>(window->screen(TabPage::Address));
        return names && address;
    }
    // Writes a row directly into storage, skipping the screens, so a test starts from known stored
    // data.
    bool add(const QString &table, const QVariantMap &values) { return insertRow(*session, table, values); }
    // An address-book entry; the second number defaults to empty, so most entries have only
    // Telno1.
    bool addEntry(const QString &name, const QString &tel, const QString &tel2 = {})
    {
        return add(QStringLiteral("Address"), {{QStringLiteral("Name"), name},
                                               {QStringLiteral("Telno1"), tel},
                                               {QStringLiteral("Telno2"), tel2}});
    }
    // Reads the Name column of every row the grid's model holds, in display order, so a comparison
    // also checks the grid's sort and filter.
    QStringList shownNames(DbGrid *grid) const
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << GridDriver::cellText(grid, r, QStringLiteral("Name"));
        return out;
    }
    NamesTab *names = nullptr;
    AddressTab *address = nullptr;
};

} // namespace

class TestNamesAddressTabs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void nameGrids_data()
    {
        QTest::addColumn<bool>("suppliers");
        QTest::newRow("customers") << false;
        QTest::newRow("suppliers") << true;
    }
    // Each list: its title, a name added through the navigator and the
    // grid (an apostrophe too), stored on leaving the tab; the delete button
    // asks first.
    void nameGrids()
    {
        // suppliers selects the supplier grid, navigator and table; otherwise the customer ones.
        QFETCH(bool, suppliers);
        BookWindow f;
        QVERIFY(f.open());
        const QString table = suppliers ? QStringLiteral("Names1") : QStringLiteral("Names");
        // Seeded before the tab is shown, so the grid must pick it up when the tab is opened.
        QVERIFY(f.add(table, {{QStringLiteral("Name"), QStringLiteral("ZAID")}}));
        f.window->GoTab(TabPage::Names);
        DbGrid *grid = suppliers ? f.names->NameGrd1 : f.names->NameGrd;
        DbNavigator *nav = suppliers ? f.names->NameNav1 : f.names->NameNav;
        // The first column's title tells the two lists apart.
        QCOMPARE(grid->model()->headerData(0, Qt::Horizontal).toString(),
                 suppliers ? QStringLiteral("Company شركات موردة") : QStringLiteral("Our customers زبائننا"));
        QCOMPARE(f.shownNames(grid), QStringList{QStringLiteral("ZAID")});

        // Insert opens a new row; the name is typed into whichever row became current.
        QTest::mouseClick(nav->button(DbNavigator::Insert), Qt::LeftButton);
        // The apostrophe checks that a quote in a name survives both storing and the later lookup.
        QVERIFY(GridDriver::typeIntoCell(grid, grid->table()->currentRow(), QStringLiteral("Name"),
                                         QStringLiteral("O'NEIL")));
        f.window->GoTab(TabPage::Address);   // leaving saves the typed name
        // Two rows means the seeded ZAID plus the typed name; the save happens only because the
        // tab was left.
        QCOMPARE(storedCount(*f.session, table), 2);
        QVERIFY(storedValue(*f.session, table, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("O'NEIL"))
                    .isValid());

        f.window->GoTab(TabPage::Names);
        // Back on the tab the grid lists O'NEIL ahead of ZAID, so the stored row is shown in name
        // order.
        QCOMPARE(f.shownNames(grid), (QStringList{QStringLiteral("O'NEIL"), QStringLiteral("ZAID")}));
        // Makes ZAID the current row so both delete clicks target it.
        QVERIFY(grid->table()->locate(QStringLiteral("Name"), QStringLiteral("ZAID")));
        // First the confirmation is declined: the row must still be stored.
        f.answerYes = false;
        QTest::mouseClick(nav->button(DbNavigator::Delete), Qt::LeftButton);
        QCOMPARE(storedCount(*f.session, table), 2);
        f.answerYes = true;
        QTest::mouseClick(nav->button(DbNavigator::Delete), Qt::LeftButton);
        // Both delete clicks asked, and only the accepted one removed a row, leaving O'NEIL.
        QCOMPARE(f.questions.size(), 2);
        QCOMPARE(storedCount(*f.session, table), 1);
        // button returns null for a button the navigator lacks.
        QVERIFY(!nav->button(DbNavigator::Edit));   // the names navigators have no edit or post button
        QVERIFY(f.names->CrBtnN->isEnabled());
        QCOMPARE(f.names->CrBtnN->text(), QStringLiteral("Credit قبض منه"));
        QCOMPARE(f.names->PyBtnN1->text(), QStringLiteral("Pay دفع له"));
    }

    // A name typed into a new row is posted by Enter: stored at once, no
    // longer marked "*", with no other row to choose first.
    void newNameIsPostedOnEnter_data()
    {
        QTest::addColumn<bool>("suppliers");
        QTest::newRow("customers") << false;
        QTest::newRow("suppliers") << true;
    }
    // Checks that Enter alone stores a new name, without another row being chosen first.
    void newNameIsPostedOnEnter()
    {
        QFETCH(bool, suppliers);
        BookWindow f;
        QVERIFY(f.open());
        const QString table = suppliers ? QStringLiteral("Names1") : QStringLiteral("Names");
        f.window->GoTab(TabPage::Names);
        DbGrid *grid = suppliers ? f.names->NameGrd1 : f.names->NameGrd;
        DbNavigator *nav = suppliers ? f.names->NameNav1 : f.names->NameNav;
        QTest::mouseClick(nav->button(DbNavigator::Insert), Qt::LeftButton);
        const int row = grid->table()->currentRow();
        // A "*" vertical header marks the row being inserted and not yet stored.
        QCOMPARE(grid->model()->headerData(row, Qt::Vertical).toString(), QStringLiteral("*"));
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("Name"), QStringLiteral("SAMI")));
        // Editing is over as soon as the typed name is entered, so the row was posted, not merely
        // edited.
        QVERIFY(!grid->table()->isEditing());
        QVERIFY(storedValue(*f.session, table, QStringLiteral("Name"), QStringLiteral("Name"), QStringLiteral("SAMI"))
                    .isValid());
        // Once stored, the row's header shows an ordinal instead of "*".
        QCOMPARE(grid->model()->headerData(grid->table()->currentRow(), Qt::Vertical).toString(), QStringLiteral("1"));
        // Posting must not switch tabs; the window stays on Names.
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Names));
    }

    // After "+" the new entry takes the focus on its first field, so what
    // is typed next goes into the entry, not into the search.
    void addressPlusGoesToTheNewEntry()
    {
        BookWindow f;
        QVERIFY(f.open());
        QVERIFY(f.addEntry(QStringLiteral("ZAID"), QStringLiteral("111")));
        f.window->GoTab(TabPage::Address);
        DbGrid *grid = f.address->AddressGrd;
        // Showing the address tab puts the focus in the search box first.
        QVERIFY(f.address->AddressEd->hasFocus());
        QTest::mouseClick(f.address->AddressNav->button(DbNavigator::Insert), Qt::LeftButton);
        Table *book = grid->table();
        QCOMPARE(book->state(), Table::State::Insert);
        // After Insert the focus has moved from the search box to the grid, on the new row's Name
        // cell.
        QVERIFY(grid->hasFocus());
        QCOMPARE(grid->currentIndex().row(), book->currentRow());
        QCOMPARE(grid->currentIndex().column(), grid->columnOf(QStringLiteral("Name")));
        // Typed as the user types: each key to the widget that has the focus.
        for (const QChar ch : QStringLiteral("OMAR"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        // None of the typed text reached the search box.
        QVERIFY(f.address->AddressEd->text().isEmpty());
        QTest::mouseClick(f.address->AddressNav->button(DbNavigator::Post), Qt::LeftButton);
        QVERIFY(storedValue(*f.session, QStringLiteral("Address"), QStringLiteral("Name"), QStringLiteral("Name"),
                            QStringLiteral("OMAR"))
                    .isValid());
        // Two entries: the seeded ZAID and OMAR.
        QCOMPARE(storedCount(*f.session, QStringLiteral("Address")), 2);
    }

    // A new entry left blank is never stored, however it is left (the post
    // button, another row, the search, another tab), so a second blank
    // entry is no key violation either.
    void blankEntryIsNeverStored_data()
    {
        QTest::addColumn<QString>("leaving");
        QTest::newRow("post button") << "post";
        QTest::newRow("another row") << "row";
        QTest::newRow("typed into the search") << "search";
        QTest::newRow("another tab") << "tab";
    }
    // Two rounds: if the first blank entry were stored, the second would clash with it on the key,
    // so storage must still hold only the seeded entry after both.
    void blankEntryIsNeverStored()
    {
        QFETCH(QString, leaving);
        BookWindow f;
        QVERIFY(f.open());
        QVERIFY(f.addEntry(QStringLiteral("ZAID"), QStringLiteral("111")));
        // Records any message the program shows and answers it, so a key-violation dialog neither
        // blocks the test nor goes unnoticed.
        Messages::AutoAnswer answers;
        for (int round = 0; round < 2; ++round) {
            f.window->GoTab(TabPage::Address);
            DbGrid *grid = f.address->AddressGrd;
            QTest::mouseClick(f.address->AddressNav->button(DbNavigator::Insert), Qt::LeftButton);
            QCOMPARE(grid->table()->state(), Table::State::Insert);
            if (leaving == QLatin1String("post"))
                QTest::mouseClick(f.address->AddressNav->button(DbNavigator::Post), Qt::LeftButton);
            else if (leaving == QLatin1String("row"))   // the stored entry, beside the new one
                grid->setCurrentIndex(grid->model()->index(grid->table()->currentRow() == 0 ? 1 : 0, 1));
            else if (leaving == QLatin1String("search"))
                ProgramFixture::typeText(f.address->AddressEd, QStringLiteral("Z"));
            else
                f.window->GoTab(TabPage::Names);
            // Any message at all is a failure; its text is shown as the reason.
            QVERIFY2(answers.count() == 0, qPrintable(answers.last().text));
            QCOMPARE(storedCount(*f.session, QStringLiteral("Address")), 1);
            QVERIFY(!grid->table()->isEditing());
            // Empties the search so the second round starts with the whole book.
            f.address->AddressEd->clear();
        }
    }

    // The telephone box shows on the Names tab the number of the name
    // selected in the grid that has the focus; on tabs without a party it is
    // hidden.
    void telephoneBoxFollowsTheName()
    {
        BookWindow f;
        QVERIFY(f.open());
        QVERIFY(f.add(QStringLiteral("Names"), {{QStringLiteral("Name"), QStringLiteral("ALI")}}));
        QVERIFY(f.add(QStringLiteral("Names"), {{QStringLiteral("Name"), QStringLiteral("BADR")}}));
        QVERIFY(f.add(QStringLiteral("Names1"), {{QStringLiteral("Name"), QStringLiteral("ACME")}}));
        QVERIFY(f.addEntry(QStringLiteral("ALI"), QStringLiteral("0501")));
        QVERIFY(f.addEntry(QStringLiteral("ACME"), QStringLiteral("0602")));
        // The window opens on a tab without a party, where the telephone box is hidden.
        QVERIFY(!f.window->PhoneED->isVisible());
        f.window->GoTab(TabPage::Names);
        QVERIFY(f.window->PhoneED->isVisible());
        // ALI, the first customer, has an entry, so its Telno1 is shown.
        QCOMPARE(f.window->PhoneED->text(), QStringLiteral("0501"));
        QTest::keyClick(f.names->NameGrd, Qt::Key_Down);
        QCOMPARE(f.names->NameGrd->table()->asString(QStringLiteral("Name")), QStringLiteral("BADR"));
        // BADR has no address entry, so the box is empty.
        QVERIFY(f.window->PhoneED->text().isEmpty());
        f.names->NameGrd1->setFocus();
        // Moving the focus to the supplier grid makes its current name, ACME, the one whose number
        // is shown.
        QCOMPARE(f.window->PhoneED->text(), QStringLiteral("0602"));
        f.window->GoTab(TabPage::Address);
        QVERIFY(!f.window->PhoneED->isVisible());
    }

    // A number typed into the telephone box for a name without an entry
    // creates the entry for that name, stored when the tab is left.
    void telephoneBoxCreatesAnEntry()
    {
        BookWindow f;
        QVERIFY(f.open());
        QVERIFY(f.add(QStringLiteral("Names"), {{QStringLiteral("Name"), QStringLiteral("O'NEIL")}}));
        QVERIFY(f.addEntry(QStringLiteral("ALI"), QStringLiteral("0501")));
        f.window->GoTab(TabPage::Names);
        // O'NEIL has no entry yet, so the box starts empty.
        QVERIFY(f.window->PhoneED->text().isEmpty());
        f.window->PhoneED->setFocus();
        ProgramFixture::typeText(f.window->PhoneED, QStringLiteral("0559"));
        // Focusing the telephone box requests the same keyboard layout as the English captions in
        // addressCaptions.
        QCOMPARE(f.window->keyboard.lastRequested(), QStringLiteral("00000409"));
        f.window->GoTab(TabPage::Address);
        // A second entry now exists next to ALI's, created under the selected name with the typed
        // number as Telno1.
        QCOMPARE(storedCount(*f.session, QStringLiteral("Address")), 2);
        QCOMPARE(storedValue(*f.session, QStringLiteral("Address"), QStringLiteral("Telno1"), QStringLiteral("Name"),
                             QStringLiteral("O'NEIL"))
                     .toString(),
                 QStringLiteral("0559"));
        // The entry is created without any question to the user.
        QVERIFY(f.questions.isEmpty());
    }

    void addressSearch_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("names");
        // With an empty search all five entries show, in name order.
        QTest::newRow("empty: the whole book") << "" << QStringList{"AL", "ALI", "BADR", "O'NEIL", "SALEM"};
        // Only Telno1 is searched and only as a prefix: ALI's Telno2 0509 does not match, nor does
        // SALEM's 1050, which holds 050 further in.
        QTest::newRow("number prefix") << "050" << QStringList{"AL", "BADR"};
        QTest::newRow("whole number") << "0501234567" << QStringList{"AL"};
        // A name prefix matches AL itself and ALI, but not SALEM, which has AL further in.
        QTest::newRow("name prefix and the name itself") << "AL" << QStringList{"AL", "ALI"};
        QTest::newRow("apostrophe") << "O'N" << QStringList{"O'NEIL"};
        QTest::newRow("nothing") << "Q" << QStringList{};
    }
    // The search box of the address book: digits search the first
    // telephone number, anything else the name.
    void addressSearch()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, names);
        BookWindow f;
        QVERIFY(f.open());
        QVERIFY(f.addEntry(QStringLiteral("AL"), QStringLiteral("0501234567")));
        QVERIFY(f.addEntry(QStringLiteral("ALI"), QStringLiteral("0601"), QStringLiteral("0509")));
        QVERIFY(f.addEntry(QStringLiteral("BADR"), QStringLiteral("0509")));
        QVERIFY(f.addEntry(QStringLiteral("O'NEIL"), QStringLiteral("0701")));
        QVERIFY(f.addEntry(QStringLiteral("SALEM"), QStringLiteral("1050")));
        // The menu action must land on the address tab with the search box focused, ready to type.
        f.action("AddressBook1")->trigger();
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Address));
        QVERIFY(f.address->AddressEd->hasFocus());
        ProgramFixture::typeText(f.address->AddressEd, search);
        QCOMPARE(f.shownNames(f.address->AddressGrd), names);
        // The telephone field beside the grid shows Telno1 of the AddressTable's current record;
        // with no match there is no current entry to compare.
        if (!names.isEmpty())
            QCOMPARE(f.address->AddressTelED->text(), f.dm->AddressTable->asString(QStringLiteral("Telno1")));

        // Showing the tab again clears the search.
        f.window->GoTab(TabPage::Names);
        f.window->GoTab(TabPage::Address);
        QVERIFY(f.address->AddressEd->text().isEmpty());
        // Five rows again, so the filter went with the search text.
        QCOMPARE(f.shownNames(f.address->AddressGrd).size(), 5);
    }

    void addressCaptions_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("search");
        QTest::newRow("Arabic") << true << QStringList{"الاسم", "هاتف 1", "هاتف 2", "فاكس", "العنوان"} << "بحث";
        QTest::newRow("English") << false << QStringList{"Name", "Tel No1", "Tel No2", "Fax", "Address"} << "Search";
    }
    void addressCaptions()
    {
        QFETCH(bool, arabic);
        QFETCH(QStringList, columns);
        QFETCH(QString, search);
        BookWindow f;
        QVERIFY(f.open());
        // Switched after start, so the captions must follow the language while the program runs.
        f.window->SetMyArabic(arabic);
        f.window->GoTab(TabPage::Address);
        QStringList titles;
        // The first five columns, in order: name, two numbers, fax, address.
        for (int i = 0; i < 5; ++i)
            titles << f.address->AddressGrd->model()->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(titles, columns);
        QCOMPARE(f.address->AddressSearchLb->text(), search);
        // Arabic lays the grid out right to left.
        QCOMPARE(f.address->AddressGrd->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The telephone box's tooltip holds both languages, so it is the same either way.
        QCOMPARE(f.window->PhoneED->toolTip(), QStringLiteral("Tel No رقم الهاتف"));
        // Each language requests its own keyboard layout when the tab is shown.
        QCOMPARE(f.window->keyboard.lastRequested(), arabic ? QStringLiteral("00000401") : QStringLiteral("00000409"));
        QVERIFY(f.address->AddressPrintBtn->isEnabled());   // the book prints
    }
};

QTEST_MAIN(TestNamesAddressTabs)
#include "tst_namesaddresstabs.moc"
