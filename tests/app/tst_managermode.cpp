/*
 * Drives manager mode through a real main window built by MainWindowFixture. Text typed or set
 * into PassEdit on the Options tab is checked after each change, and the result switches the
 * protected tabs, the governed controls, PassBtn and the TChangePassForm dialog. withPassword
 * hands the fixture a step that stores a password before start, so most tests begin outside
 * manager mode with the box holding its designed text. The password dialog tests follow the stored
 * hash into the options file through reloaded and optionsFileBytes, while dialogRefusesNul works
 * on OptionsValues alone.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "ProgramFixture.h"
#include "data/OptionsFile.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QtTest>

#include "app/gui/TChangePassForm.h"
#include "app/gui/TabScreen.h"
#include "data/ManagerMode.h"
#include "data/PasswordHash.h"
#include "data/TextFile.h"

#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// Manager mode through the real main window: the password typed into
// PassEdit, the protected tabs, the controls it governs, the access codes,
// PassBtn and the password dialog.

namespace {

// Returns a setup step for the fixture; qFatal stops the whole run if the password cannot be set,
// since every test that uses the step depends on that password.
auto withPassword(const QString &password)
{
    return [password](AppState &s) {
        if (changeManagerPassword(s.Options, password, password) != PasswordChange::Changed)
            qFatal("cannot set the password");
    };
}

// Tab indices that are disabled outside manager mode; wayInIsSaid and protectedTabsFollowTheMode
// check every tab against this list, so it must follow the program's protection.
const QList<int> ProtectedTabs = {1, 2, 3, 4, 9, 10, 11, 14};

} // namespace

class TestManagerMode : public QObject {
    Q_OBJECT
private slots:
    // Skips every test in the class when the test engine is not available.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void onlyTheLastCharacterOpens_data();
    void onlyTheLastCharacterOpens();
    void noPasswordClearingEnters();
    void wayInIsSaid_data();
    void wayInIsSaid();
    void passwordBoxLooksAsItHolds();
    void protectedTabsFollowTheMode_data();
    void protectedTabsFollowTheMode();
    void governedControls();
    void registeredControls();
    void accessCodesRevealWithoutOpening_data();
    void accessCodesRevealWithoutOpening();
    void passBtn_data();
    void passBtn();
    void pendingTabShownAtEachEntry();
    void firstNumbersOnlyForEmptyTables();
    void dialogTexts_data();
    void dialogTexts();
    void dialogMismatchKeepsPassword_data();
    void dialogMismatchKeepsPassword();
    void dialogChangeSavesHash();
    void dialogClosesWhenModeEnds();
    void dialogFailedSaveKeepsOldPassword();
    void dialogRefusesNul();
};

void TestManagerMode::onlyTheLastCharacterOpens_data()
{
    QTest::addColumn<QString>("password");
    QTest::newRow("latin") << QStringLiteral("k7q");
    QTest::newRow("arabic") << QStringLiteral("سلم");
}

// The mode turns on only when the box holds the whole password. Each shorter prefix keeps it off,
// so managerModeChanged fires once on the last letter and once more when an extra letter is added.
void TestManagerMode::onlyTheLastCharacterOpens()
{
    QFETCH(QString, password);
    MainWindowFixture f(withPassword(password));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    QSignalSpy changes(f.tab, &OptionsTab::managerModeChanged);

    QCOMPARE(f.passEdit()->text(), PassEditDesignText);
    QVERIFY(!f.tab->managerModeOn());
    // With a password stored, the empty box must not open manager mode.
    f.clearPassEdit();
    QVERIFY(!f.tab->managerModeOn());
    int entered = 0;
    // tabEntered counts re-runs of the tab steps; it is reset before each key so each keystroke is
    // checked on its own.
    f.window->tabEntered = [&](int) { ++entered; };
    for (int i = 0; i < password.size(); ++i) {
        entered = 0;
        MainWindowFixture::typeText(f.passEdit(), password.mid(i, 1));
        QVERIFY(entered >= 1);   // every keystroke runs the tab steps again
        QCOMPARE(f.passEdit()->text(), password.left(i + 1));
        // For "k7q": after "k" and "k7" the mode is off, after "k7q" it is on; the window's view
        // must agree with the tab's at each step.
        QCOMPARE(f.tab->managerModeOn(), i == password.size() - 1);
        QCOMPARE(f.window->managerMode(), f.tab->managerModeOn());
    }
    QCOMPARE(changes.count(), 1);
    QCOMPARE(changes.at(0).at(0).toBool(), true);

    // One more character leaves manager mode again.
    MainWindowFixture::typeText(f.passEdit(), QStringLiteral("x"));
    QVERIFY(!f.tab->managerModeOn());
    QCOMPARE(changes.count(), 2);
}

// With no password stored, the empty box is the way in; any text closes the mode and Backspace
// back to empty opens it again.
void TestManagerMode::noPasswordClearingEnters()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    QVERIFY(!f.tab->managerModeOn());   // the designed text is not empty
    f.clearPassEdit();
    QVERIFY(f.tab->managerModeOn());
    MainWindowFixture::typeText(f.passEdit(), QStringLiteral("a"));
    QVERIFY(!f.tab->managerModeOn());
    QTest::keyClick(f.passEdit(), Qt::Key_Backspace);
    QVERIFY(f.tab->managerModeOn());
}

void TestManagerMode::wayInIsSaid_data()
{
    QTest::addColumn<bool>("arabic");
    // The hint is compared as the start of each tab's tool tip and as the whole status bar text.
    QTest::addColumn<QString>("hint");
    QTest::newRow("Arabic") << true
                            << QStringLiteral("هذه الصفحة تحتاج وضع المدير: اكتب كلمة سر المدير في خانة كلمة السر في صفحة "
                                              "الخيارات (F7، أو مفتاح الصفحة مثل F4 للترميز)؛ إن لم تُحدَّد كلمة سر فأفرغ الخانة.");
    QTest::newRow("English") << false
                             << QStringLiteral("This page needs manager mode: type the manager password in the password box "
                                               "of the Options page (F7, or the page's own key such as F4 for Codes); with "
                                               "no password set, empty the box.");
}

// A grey tab says why it is grey and where the way in is, in its tool tip
// and, when it is asked for (F4 here), in the status bar of the Options page
// it leads to; in the interface language. Open tabs say nothing of it.
void TestManagerMode::wayInIsSaid()
{
    QFETCH(bool, arabic);
    QFETCH(QString, hint);
    MainWindowFixture f;
    QVERIFY(f.start());
    f.window->SetMyArabic(arabic);
    for (int tab = 0; tab < TabPage::Count; ++tab) {
        const QString tip = f.window->TNote->tabToolTip(tab);
        // For every tab, the tool tip starts with the hint exactly when the tab is in
        // ProtectedTabs.
        QCOMPARE(tip.startsWith(hint), ProtectedTabs.contains(tab));
    }
    f.window->GoTab(TabPage::Sale);
    // Codes is protected, so asking for it from Sale lands on Options instead and puts the hint in
    // the first status panel.
    f.action("codes1")->trigger();   // F4
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Options));
    QCOMPARE(f.window->statusPanels[0]->text(), hint);
    // Once the mode is on, no tab's tool tip carries the hint any more.
    f.clearPassEdit();   // no password set: the empty box is the way in
    QVERIFY(f.tab->managerModeOn());
    for (int tab = 0; tab < TabPage::Count; ++tab)
        QVERIFY(!f.window->TNote->tabToolTip(tab).contains(hint));
}

// The password box shows nothing while it holds the program's own text (no
// password was typed), and the first key typed replaces that text; Ctrl+A
// in the box selects what was typed instead of switching the language.
void TestManagerMode::passwordBoxLooksAsItHolds()
{
    MainWindowFixture f(withPassword(QStringLiteral("k7q")));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    QLineEdit *box = f.passEdit();
    // The box holds the designed text but displays nothing.
    QCOMPARE(box->text(), PassEditDesignText);
    QVERIFY(box->displayText().isEmpty());
    // Clicked somewhere inside and typed: the password alone is in the box.
    QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(box->width() / 2, box->height() / 2));
    MainWindowFixture::typeText(box, QStringLiteral("k7q"));
    QCOMPARE(box->text(), QStringLiteral("k7q"));
    QVERIFY(f.tab->managerModeOn());
    // In password echo mode, one shown character stands for each letter.
    QCOMPARE(box->displayText().size(), 3);   // three dots for three letters
    const bool arabic = f.state.MyArabic;
    // Inside the box Ctrl+A selects all three letters and leaves MyArabic unchanged.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QCOMPARE(f.state.MyArabic, arabic);
    QCOMPARE(box->selectionLength(), 3);
    QTest::keyClick(box, Qt::Key_Delete);
    QVERIFY(box->text().isEmpty());
    // The exit button's text looks empty too.
    MainWindowFixture::typeText(box, QStringLiteral("k7q"));
    // PassBtn puts PassBtnText into the box, which also displays as empty.
    QTest::mouseClick(f.tab->PassBtn, Qt::LeftButton);
    QCOMPARE(box->text(), PassBtnText);
    QVERIFY(box->displayText().isEmpty());
    // Elsewhere Ctrl+A is still the language key.
    f.window->GoTab(TabPage::Names);
    // Outside the box, Ctrl+E switches to English and Ctrl+A back to Arabic.
    QTest::keyClick(f.window.get(), Qt::Key_E, Qt::ControlModifier);
    QVERIFY(!f.state.MyArabic);
    QTest::keyClick(f.window.get(), Qt::Key_A, Qt::ControlModifier);
    QVERIFY(f.state.MyArabic);
}

void TestManagerMode::protectedTabsFollowTheMode_data()
{
    QTest::addColumn<int>("tab");
    // One row per tab index, from 0 up to TabPage::Count - 1.
    for (int t = 0; t < TabPage::Count; ++t)
        QTest::addRow("tab %d", t) << t;
}

void TestManagerMode::protectedTabsFollowTheMode()
{
    QFETCH(int, tab);
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    const bool isProtected = ProtectedTabs.contains(tab);
    // Before the mode, a tab is enabled exactly when it is not protected.
    QCOMPARE(f.window->TNote->isTabEnabled(tab), !isProtected);
    f.window->GoTab(TabPage::Options);
    // setText runs the same check as typing; "abd" differs only in its last letter and closes the
    // mode again.
    f.passEdit()->setText(QStringLiteral("abc"));
    QVERIFY(f.tab->managerModeOn());
    QVERIFY(f.window->TNote->isTabEnabled(tab));
    f.passEdit()->setText(QStringLiteral("abd"));
    QCOMPARE(f.window->TNote->isTabEnabled(tab), !isProtected);
}

void TestManagerMode::governedControls()
{
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    // isVisibleTo(panel) asks whether the control would show with its panel, so these checks hold
    // whichever tab is current.
    QWidget *panel = f.window->panels[TabPage::Options];
    // These controls are visible only in manager mode; ChangePrevData is enabled only in it, and
    // DataPathED stays disabled both ways.
    const char *const shown[] = {"MaintDataBtn", "DeptListChk", "NewYearPanel", "DesBtn", "MoneyBtn",
                                 "ChangePassWordBtn", "PassBtn"};
    auto check = [&](bool on) {
        for (const char *name : shown)
            QVERIFY2(f.control(name)->isVisibleTo(panel) == on, name);
        QCOMPARE(f.control("ChangePrevData")->isEnabled(), on);
        QVERIFY(!f.window->DataPathED->isEnabled());
    };
    check(false);
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(QStringLiteral("abc"));
    check(true);
    // "ab" is only a prefix of the password, so the mode ends.
    f.passEdit()->setText(QStringLiteral("ab"));
    check(false);
}

void TestManagerMode::registeredControls()
{
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    // Controls another screen governs, each with its effect.
    TabScreen *page = f.window->screen(TabPage::Sale);
    auto *deleteAny = new QCheckBox(page);
    deleteAny->setObjectName(QStringLiteral("DeleteAny"));
    auto *taed = new QLineEdit(page);
    taed->setObjectName(QStringLiteral("TAED"));
    // custom has no object name, so governing cannot depend on names.
    auto *custom = new QPushButton(page);
    page->govern(deleteAny, ManagerEffect::UncheckAndShow);
    page->govern(taed, ManagerEffect::Editable);
    page->govern(custom, ManagerEffect::Enable);

    f.passEdit()->setText(QStringLiteral("abc"));
    QVERIFY(deleteAny->isVisibleTo(page));
    QVERIFY(!taed->isReadOnly());
    QVERIFY(custom->isEnabled());
    // Ticked while in manager mode, to show that leaving it clears the tick.
    deleteAny->setChecked(true);

    f.passEdit()->setText(QStringLiteral("x"));
    QVERIFY(!deleteAny->isVisibleTo(page));
    QVERIFY(!deleteAny->isChecked());   // never left ticked for the next clerk
    QVERIFY(taed->isReadOnly());
    QVERIFY(!custom->isEnabled());
}

void TestManagerMode::accessCodesRevealWithoutOpening_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QStringList>("revealed");
    QTest::addColumn<QStringList>("stillHidden");
    // Access codes typed into the box reveal fixed controls without opening manager mode; each row
    // lists what must show and what must stay hidden, and a code one letter short reveals nothing.
    QTest::newRow("wadrel") << QStringLiteral("wadrel")
                            << QStringList{"NoPanel", "SqlErrorMemo", "Button3", "Label100"}
                            << QStringList{"QestoChk"};
    QTest::newRow("kirva5307") << QStringLiteral("kirva5307") << QStringList{"QestoChk"}
                               << QStringList{"NoPanel", "SqlErrorMemo"};
    QTest::newRow("almost") << QStringLiteral("wadre") << QStringList{}
                            << QStringList{"NoPanel", "QestoChk", "SqlErrorMemo"};
}

void TestManagerMode::accessCodesRevealWithoutOpening()
{
    QFETCH(QString, code);
    QFETCH(QStringList, revealed);
    QFETCH(QStringList, stillHidden);
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    f.clearPassEdit();
    MainWindowFixture::typeText(f.passEdit(), code);
    // A code is not the password: the mode stays off and Sum stays disabled.
    QVERIFY(!f.tab->managerModeOn());
    QVERIFY(!f.window->TNote->isTabEnabled(TabPage::Sum));
    // What a code reveals stays until the program ends.
    MainWindowFixture::typeText(f.passEdit(), QStringLiteral("zz"));
    for (const QString &name : revealed)
        QVERIFY2(!f.control(name.toLatin1().constData())->isHidden(), qPrintable(name));
    for (const QString &name : stillHidden)
        QVERIFY2(f.control(name.toLatin1().constData())->isHidden(), qPrintable(name));
}

void TestManagerMode::passBtn_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("staysOn");
    // PassBtn leaves manager mode by putting PassBtnText into the box; only when the stored
    // password is that same text does the mode stay on.
    QTest::newRow("ordinary password") << QStringLiteral("abc") << false;
    QTest::newRow("no password") << QString() << false;
    QTest::newRow("the exit text itself") << PassBtnText << true;
}

void TestManagerMode::passBtn()
{
    QFETCH(QString, password);
    QFETCH(bool, staysOn);
    // The row without a password passes no setup step, so nothing is stored and the empty box
    // opens the mode.
    MainWindowFixture f(password.isEmpty() ? std::function<void(AppState &)>() : withPassword(password));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(password);
    QVERIFY(f.tab->managerModeOn());
    // Going to Options again once in the mode, so PassBtn is checked as shown on the current page.
    f.window->GoTab(TabPage::Options);
    QVERIFY(f.tab->PassBtn->isVisibleTo(f.window.get()));
    QTest::mouseClick(f.tab->PassBtn, Qt::LeftButton);
    QCOMPARE(f.passEdit()->text(), PassBtnText);
    QCOMPARE(f.tab->managerModeOn(), staysOn);
    QCOMPARE(f.window->TNote->isTabEnabled(TabPage::Sum), staysOn);
    QCOMPARE(f.tab->PassBtn->isVisibleTo(f.window.get()), staysOn);
}

void TestManagerMode::pendingTabShownAtEachEntry()
{
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    // Asking for protected Sum outside the mode shows Options instead and remembers Sum as
    // PendingTab.
    f.window->GoTab(TabPage::Sum);
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Options));
    QCOMPARE(f.state.PendingTab, int(TabPage::Sum));

    f.clearPassEdit();
    // Entering the mode moves straight to the remembered tab.
    MainWindowFixture::typeText(f.passEdit(), QStringLiteral("abc"));
    QVERIFY(f.tab->managerModeOn());
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Sum));

    // Later, from the Options tab: out, and in again.
    f.window->GoTab(TabPage::Options);
    // After leaving through PassBtn the window stays on Options; entering again goes to Sum once
    // more, so PendingTab is kept after its first use.
    QTest::mouseClick(f.tab->PassBtn, Qt::LeftButton);
    QVERIFY(!f.tab->managerModeOn());
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Options));
    f.clearPassEdit();
    MainWindowFixture::typeText(f.passEdit(), QStringLiteral("abc"));
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Sum));
}

void TestManagerMode::firstNumbersOnlyForEmptyTables()
{
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    // The first-number fields are enabled only in manager mode, and only while their table for the
    // year is empty.
    QVERIFY(!f.tab->FirstBillNo->isEnabled());
    f.passEdit()->setText(QStringLiteral("abc"));
    QVERIFY(f.tab->FirstBillNo->isEnabled());
    QVERIFY(f.tab->FirstPayNo->isEnabled());

    // A sales bill in the year: its first number no longer matters.
    Database &db = f.session->db;
    QSqlQuery q(db.connection());
    // Inserts one row into the year's Sales table through the session's own connection, using the
    // table name the database gives for the year.
    QVERIFY(q.prepare(QStringLiteral("INSERT INTO %1 (InvoiceNo) VALUES (?)").arg(db.sqlName(db.year("Sales")))));
    q.addBindValue(7);
    QVERIFY2(q.exec(), qPrintable(q.lastError().text()));
    // Leaving and entering again runs the check anew: the bill number is now disabled, while the
    // pay number stays enabled because its table is still empty.
    f.passEdit()->setText(QStringLiteral("x"));
    QVERIFY(!f.tab->FirstPayNo->isEnabled());
    f.passEdit()->setText(QStringLiteral("abc"));
    QVERIFY(!f.tab->FirstBillNo->isEnabled());
    QVERIFY(f.tab->FirstPayNo->isEnabled());
}

void TestManagerMode::dialogTexts_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QStringList>("texts");   // title, lb0, Label1, Label2, BitBtn1, BitBtn2
    QTest::newRow("arabic") << true
                            << QStringList{"تغيير كلمة السر ", "تغيير كلمة السر للدخول إلى ", "أدخل كلمة السر الجديدة",
                                           "أعد إدخال كلمة السر", "غير الكلمة", "تجاهل"};
    QTest::newRow("english") << false
                             << QStringList{"Change Password", "Change Password", "Input Password",
                                            "Conferm Password", "Change", "Cancel"};
}

void TestManagerMode::dialogTexts()
{
    QFETCH(bool, arabic);
    QFETCH(QStringList, texts);
    MainWindowFixture f;
    QVERIFY(f.start());
    f.window->SetMyArabic(arabic);
    f.window->GoTab(TabPage::Options);
    f.clearPassEdit();
    QVERIFY(f.tab->managerModeOn());
    // The dialog is fetched before it is opened so leftover text can be put in ed1; opening must
    // clear it.
    TChangePassForm *dialog = f.tab->changePassForm();
    auto *ed1 = dialog->findChild<QLineEdit *>(QStringLiteral("ed1"));
    ed1->setText(QStringLiteral("left over"));
    QTest::mouseClick(f.tab->ChangePassWordBtn, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    // The dialog is not modal and stays above the main window.
    QVERIFY(!dialog->isModal());
    QVERIFY(dialog->windowFlags() & Qt::WindowStaysOnTopHint);
    QCOMPARE(dialog->windowTitle(), texts[0]);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("lb0"))->text(), texts[1]);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Label1"))->text(), texts[2]);
    QCOMPARE(dialog->findChild<QLabel *>(QStringLiteral("Label2"))->text(), texts[3]);
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1"))->text(), texts[4]);
    QCOMPARE(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn2"))->text(), texts[5]);
    QCOMPARE(dialog->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
    QVERIFY(ed1->text().isEmpty());
    QCOMPARE(ed1->echoMode(), QLineEdit::Password);
    // BitBtn2 closes the dialog without a change.
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn2")), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
}

void TestManagerMode::dialogMismatchKeepsPassword_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("message");
    QTest::newRow("arabic") << true << QStringLiteral("كلمة السر غير صحيحة ");
    QTest::newRow("english") << false << QStringLiteral("Wrong Password");
}

void TestManagerMode::dialogMismatchKeepsPassword()
{
    QFETCH(bool, arabic);
    QFETCH(QString, message);
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    f.state.MyArabic = arabic;
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(QStringLiteral("abc"));
    // The file bytes and stored hash are taken first to show that a mismatch writes nothing.
    const QByteArray before = f.optionsFileBytes();
    const QString storedBefore = f.state.Options.ManagerPassword;

    TChangePassForm *dialog = f.tab->changePassForm();
    QStringList shown;
    // showMessage is replaced so no real message box blocks the test; it receives both texts and
    // keeps the one for the current language.
    dialog->showMessage = [&](const QString &ar, const QString &en) { shown << (f.state.MyArabic ? ar : en); };
    QTest::mouseClick(f.tab->ChangePassWordBtn, Qt::LeftButton);
    auto *ed1 = dialog->findChild<QLineEdit *>(QStringLiteral("ed1"));
    auto *ed2 = dialog->findChild<QLineEdit *>(QStringLiteral("ed2"));
    MainWindowFixture::typeText(ed1, QStringLiteral("new1"));
    MainWindowFixture::typeText(ed2, QStringLiteral("new2"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);

    // Exactly one message; both fields are cleared, the dialog stays open, and the box and mode
    // are untouched.
    QCOMPARE(shown, QStringList{message});
    QVERIFY(ed1->text().isEmpty());
    QVERIFY(ed2->text().isEmpty());
    QVERIFY(dialog->isVisible());
    QCOMPARE(f.state.Options.ManagerPassword, storedBefore);
    QCOMPARE(f.optionsFileBytes(), before);
    QCOMPARE(f.passEdit()->text(), QStringLiteral("abc"));
    QVERIFY(f.tab->managerModeOn());
}

void TestManagerMode::dialogChangeSavesHash()
{
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(QStringLiteral("abc"));
    TChangePassForm *dialog = f.tab->changePassForm();
    // Any message at all fails this test.
    dialog->showMessage = [](const QString &, const QString &) { QFAIL("no message expected"); };
    QTest::mouseClick(f.tab->ChangePassWordBtn, Qt::LeftButton);
    // Mixed Latin and Arabic text, so neither part may reach the file in plain form.
    const QString fresh = QStringLiteral("Zebra-كلمة-42");
    MainWindowFixture::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("ed1")), fresh);
    MainWindowFixture::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("ed2")), fresh);
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);

    QVERIFY(!dialog->isVisible());
    // After the change the box holds the new password, so the mode stays on.
    QCOMPARE(f.passEdit()->text(), fresh);
    QVERIFY(f.tab->managerModeOn());
    // Saved at once, as a hash: the file never holds the typed text.
    const AppState next = f.reloaded();
    QVERIFY(isPasswordHash(next.Options.ManagerPassword));
    QVERIFY(passwordMatches(next.Options.ManagerPassword, fresh));
    QVERIFY(!passwordMatches(next.Options.ManagerPassword, QStringLiteral("abc")));
    const QByteArray bytes = f.optionsFileBytes();
    QVERIFY(!bytes.contains("Zebra"));
    QVERIFY(!bytes.contains(QStringLiteral("كلمة").toUtf8()));
    // decodeOptionLines decodes the file's lines, so the check also covers an encoded form of the
    // typed text.
    QVERIFY(!decodeOptionLines(bytes).join(QLatin1Char('\n')).contains(fresh));
    // The SQL error log must not hold the typed text either.
    QVERIFY(!f.window->SqlErrorMemo->toPlainText().contains(QStringLiteral("Zebra")));

    // The old password no longer opens; the new one does.
    f.passEdit()->setText(QStringLiteral("abc"));
    QVERIFY(!f.tab->managerModeOn());
    f.passEdit()->setText(fresh);
    QVERIFY(f.tab->managerModeOn());
}

void TestManagerMode::dialogClosesWhenModeEnds()
{
    // The dialog does not ask for the old password, so it must not outlive
    // manager mode: otherwise anyone could set a password after the manager
    // pressed "Exit as Admn." with the dialog still open.
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(QStringLiteral("abc"));
    TChangePassForm *dialog = f.tab->changePassForm();
    QTest::mouseClick(f.tab->ChangePassWordBtn, Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QTest::mouseClick(f.tab->PassBtn, Qt::LeftButton);
    QVERIFY(!dialog->isVisible());

    // Even a Change pressed without manager mode changes nothing.
    const QString stored = f.state.Options.ManagerPassword;
    // show() opens the dialog again without the button, to press Change outside manager mode; the
    // stored password must stay the same in memory and on disk.
    dialog->show();
    MainWindowFixture::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("ed1")), QStringLiteral("mine"));
    MainWindowFixture::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("ed2")), QStringLiteral("mine"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    QCOMPARE(f.state.Options.ManagerPassword, stored);
    QVERIFY(!f.tab->managerModeOn());
    QVERIFY(passwordMatches(f.reloaded().Options.ManagerPassword, QStringLiteral("abc")));
}

QTEST_MAIN(TestManagerMode)
#include "tst_managermode.moc"

// A new password that cannot be saved is not taken: the old one stays, in
// memory and on disk, and the dialog stays open with the reason.
void TestManagerMode::dialogFailedSaveKeepsOldPassword()
{
    MainWindowFixture f(withPassword(QStringLiteral("abc")));
    QVERIFY(f.start());
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(QStringLiteral("abc"));
    TChangePassForm *dialog = f.tab->changePassForm();
    QStringList shown, shownArabic;
    dialog->showMessage = [&](const QString &ar, const QString &en) {
        shownArabic << ar;
        shown << en;
    };
    QTest::mouseClick(f.tab->ChangePassWordBtn, Qt::LeftButton);
    const QByteArray before = f.optionsFileBytes();
    // Every write to a path ending in Options.txt fails with the given reason; the hook is reset
    // right after the click so later writes go through.
    TextFile::setWriteFailureForTests([](const QString &path) {
        return path.endsWith(QLatin1String("Options.txt")) ? QStringLiteral("No space left on device") : QString();
    });
    MainWindowFixture::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("ed1")), QStringLiteral("new1"));
    MainWindowFixture::typeText(dialog->findChild<QLineEdit *>(QStringLiteral("ed2")), QStringLiteral("new1"));
    QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);
    TextFile::setWriteFailureForTests({});

    QVERIFY(dialog->isVisible());
    // Exactly one message, naming the failure and its reason in English, and the failure in
    // Arabic.
    QCOMPARE(shown.size(), 1);
    QVERIFY2(shown.first().contains(QStringLiteral("The new password could not be saved")), qPrintable(shown.first()));
    QVERIFY(shown.first().contains(QStringLiteral("No space left on device")));
    QVERIFY(shownArabic.first().contains(QStringLiteral("تعذر حفظ كلمة السر الجديدة")));
    QCOMPARE(f.optionsFileBytes(), before);
    QVERIFY(passwordMatches(f.state.Options.ManagerPassword, QStringLiteral("abc")));
    QVERIFY(!passwordMatches(f.state.Options.ManagerPassword, QStringLiteral("new1")));
    // The box keeps the old password, so the mode stays on with it.
    QCOMPARE(f.passEdit()->text(), QStringLiteral("abc"));
    dialog->close();
}

// Works on OptionsValues alone, without a window: a password with a NUL inside is refused, and the
// old hash still matches "abc".
void TestManagerMode::dialogRefusesNul()
{
    OptionsValues o;
    o.ManagerPassword = hashPassword(QStringLiteral("abc")).value_or(QString());
    const QString withNul = QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd");
    QCOMPARE(int(changeManagerPassword(o, withNul, withNul)), int(PasswordChange::Refused));
    QVERIFY(passwordMatches(o.ManagerPassword, QStringLiteral("abc")));
    // "ab" must not match, so nothing cut off at the NUL was stored.
    QVERIFY(!passwordMatches(o.ManagerPassword, QStringLiteral("ab")));
}
