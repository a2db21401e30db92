/*
 * Drives the Options tab of a started main window through MainWindowFixture. A setup function
 * passed to the fixture puts every option away from its default before start, and the tests check
 * that each control shows that value. The other tests change a control by key, mouse or setter and
 * read the value back from f.state.Options. They then close with a Yes answer and compare
 * f.reloaded(), so each round trip needs the order start, change, exit, reload. CheckCases ties
 * each check box's object name to its bool member, and one table feeds the data rows of two tests.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "ProgramFixture.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QAbstractItemView>
#include <QtTest>

#include "TestSupport.h"

#include "data/ManagerMode.h"
#include "printing/gui/TMoneyForm.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTimeEdit>
#include <QToolButton>
#include <QtTest>

// The Options tab of the real main window: the controls show the options
// the program read, every change reaches the state and, at the confirmed
// exit, the options file.

namespace {

using BoolOption = bool OptionsValues::*;

// Pairs a control's object name with a pointer to the matching bool member, so one row finds the
// widget and reads or writes the option. The names need not match the fields: "NoPrintChk" stands
// for ShowUnprinted.
struct CheckCase {
    const char *name;
    BoolOption option;
};
// The data functions pass each row's position here as the "index" column, and the tests look the
// row up again by that index. Both parameterised tests draw their rows from this one array.
const CheckCase CheckCases[] = {
    {"NoChk", &OptionsValues::NoChk},
    {"CodeChk", &OptionsValues::CodeChk},
    {"KindChk", &OptionsValues::KindChk},
    {"NoteChk", &OptionsValues::NoteChk},
    {"PrintHeader", &OptionsValues::PrintHeader},
    {"preview", &OptionsValues::preview},
    {"ChangePrevData", &OptionsValues::ChangePrevData},
    {"NoPrintChk", &OptionsValues::ShowUnprinted},
    {"QestoChk", &OptionsValues::QestoChk},
    {"DeptListChk", &OptionsValues::DeptListChk},
    {"EngCodeChk", &OptionsValues::EngCodeChk},
    {"AutoSaveChk", &OptionsValues::AutoSaveChk},
    {"SizeChk", &OptionsValues::SizeChk},
    {"EngSaleChk", &OptionsValues::EngSaleChk},
    {"EngPurChk", &OptionsValues::EngPurChk},
};

// Every option of the tab away from its design default.
void unusualOptions(AppState &s)
{
    // A reference, so the changes land in the state the fixture hands over before the program
    // starts.
    OptionsValues &o = s.Options;
    // Negating instead of setting true moves every box off its default, whatever that default is.
    // A default false becomes true, and a default true becomes false.
    for (const CheckCase &c : CheckCases)
        o.*c.option = !(o.*c.option);
    // Each first number is distinct, so a control bound to the wrong field shows a number that the
    // check for its own field rejects.
    o.FirstBillNo = QStringLiteral("101");
    o.FirstPriceListNo = QStringLiteral("202");
    o.FirstToUsNo = QStringLiteral("303");
    o.FirstFromUsNo = QStringLiteral("404");
    o.FirstPayNo = QStringLiteral("505");
    o.FirstCreditNo = QStringLiteral("606");
    o.FirstIndNo = QStringLiteral("707");
    // 1 is the second button of each radio group, which otherControlsShowLoadedOptions reads back
    // as itemIndex 1.
    o.MainInputSaleRG = 1;
    o.MainInputInvRG = 1;
    o.AutoSaveTimeEd = QTime(21, 35);
    o.AutoSavePathEd = QStringLiteral("/backups/shop/");
}

// Setting the password edit's text is enough to open the mode; no button is pressed. The QVERIFY
// stops the calling test from going on in normal mode. The tab is then visited again with the mode
// open.
void enterManagerMode(MainWindowFixture &f)
{
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(QString());   // no password set: empty opens
    QVERIFY(f.tab->managerModeOn());
    f.window->GoTab(TabPage::Options);
}

// Exits the way a user does, answering Yes: the options are saved.
void exitProgram(MainWindowFixture &f)
{
    // The fixture answers the exit question with Yes. Only then does close() hide the window and
    // write the options file; noSavingWithoutConfirmedExit shows that a No leaves both as they
    // were.
    f.answerYes = true;
    f.window->close();
    QVERIFY(!f.window->isVisible());
}

} // namespace

// Each slot builds its own MainWindowFixture, so no state or options file carries over from one
// test to the next. initTestCase skips the whole class when no test engine is available.
class TestOptionsTab : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void controlsShowLoadedOptions_data();
    void controlsShowLoadedOptions();
    void otherControlsShowLoadedOptions();
    void checkBoxReachesStateAndFile_data();
    void checkBoxReachesStateAndFile();
    void otherControlsReachStateAndFile();
    void noSavingWithoutConfirmedExit();
    void firstIndNoRebindsTheYear();
    void backupFolderChooser_data();
    void backupFolderChooser();
    void currencyDialogKeepsDecimalsUntilNextStart();
    void unfinishedFeaturesStayDisabled();
    void captionsInBothLanguages_data();
    void captionsInBothLanguages();
};

// Each row is named after its control and carries its position in CheckCases.
void TestOptionsTab::controlsShowLoadedOptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(std::size(CheckCases)); ++i)
        QTest::newRow(CheckCases[i].name) << QString::fromLatin1(CheckCases[i].name) << i;
}

void TestOptionsTab::controlsShowLoadedOptions()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    // The setup function sets the options this start loads.
    MainWindowFixture f(unusualOptions);
    QVERIFY(f.start());
    // A default-constructed OptionsValues holds the design defaults, so the expected value is the
    // negation unusualOptions stored. For example, a default true gives false.
    const OptionsValues defaults;
    const bool expected = !(defaults.*CheckCases[index].option);
    QCOMPARE(f.state.Options.*CheckCases[index].option, expected);
    // Both the state and the box are compared, so a box that shows the right value while the state
    // was read wrongly still fails.
    QCOMPARE(f.control<QCheckBox>(name.toLatin1().constData())->isChecked(), expected);
}

void TestOptionsTab::otherControlsShowLoadedOptions()
{
    MainWindowFixture f(unusualOptions);
    QVERIFY(f.start());
    QCOMPARE(f.tab->FirstBillNo->text(), QStringLiteral("101"));
    QCOMPARE(f.tab->FirstPriceListNo->text(), QStringLiteral("202"));
    QCOMPARE(f.tab->FirstToUsNo->text(), QStringLiteral("303"));
    QCOMPARE(f.tab->FirstFromUsNo->text(), QStringLiteral("404"));
    QCOMPARE(f.tab->FirstPayNo->text(), QStringLiteral("505"));
    QCOMPARE(f.tab->FirstCreditNo->text(), QStringLiteral("606"));
    QCOMPARE(f.tab->FirstIndNo->text(), QStringLiteral("707"));
    // Matches MainInputSaleRG = 1 in unusualOptions. Index 1 is the second button.
    QCOMPARE(f.tab->MainInputSaleRG->itemIndex(), 1);
    QCOMPARE(f.tab->MainInputInvRG->itemIndex(), 1);
    QCOMPARE(f.tab->AutoSaveTimeEd->time(), QTime(21, 35));
    QCOMPARE(f.tab->AutoSavePathEd->text(), QStringLiteral("/backups/shop/"));
    // The first numbers are what the binding continued from.
    QCOMPARE(f.state.NextBillNo, 101);
    QCOMPARE(f.state.NextIndNo, 707);
}

void TestOptionsTab::checkBoxReachesStateAndFile_data()
{
    // Same rows and indices, so both tests cover the same boxes.
    controlsShowLoadedOptions_data();
}

void TestOptionsTab::checkBoxReachesStateAndFile()
{
    QFETCH(QString, name);
    QFETCH(int, index);
    // A default fixture, so the "before" value is each option's default.
    MainWindowFixture f;
    QVERIFY(f.start());
    enterManagerMode(f);   // some of the boxes are shown or enabled only there
    BoolOption option = CheckCases[index].option;
    auto *box = f.control<QCheckBox>(name.toLatin1().constData());
    const bool before = f.state.Options.*option;
    QCOMPARE(box->isChecked(), before);
    box->setVisible(true);   // the hidden ones (KindChk, QestoChk) too
    // Space toggles a focused check box the way a user's key press does, going through the
    // widget's own signals.
    QTest::keyClick(box, Qt::Key_Space);
    QCOMPARE(box->isChecked(), !before);
    QCOMPARE(f.state.Options.*option, !before);
    exitProgram(f);
    // reloaded() reads what the exit wrote, so this proves the option reached the file and not
    // only the state.
    QCOMPARE(f.reloaded().Options.*option, !before);
}

void TestOptionsTab::otherControlsReachStateAndFile()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    enterManagerMode(f);
    // The edit is checked as enabled only after manager mode has opened.
    QVERIFY(f.tab->FirstBillNo->isEnabled());
    // Selecting first makes the typed text replace the old number instead of being appended to it.
    f.tab->FirstBillNo->selectAll();
    MainWindowFixture::typeText(f.tab->FirstBillNo, QStringLiteral("x25"));   // letters are refused
    // The "x" is dropped and the digits are kept, so "x25" becomes "25".
    QCOMPARE(f.tab->FirstBillNo->text(), QStringLiteral("25"));
    f.tab->FirstCreditNo->selectAll();
    MainWindowFixture::typeText(f.tab->FirstCreditNo, QStringLiteral("9000"));
    // The sales group ends on button 1. The invoice group is clicked to 1 and then back to 0, so
    // the state must follow the last click.
    QTest::mouseClick(f.tab->MainInputSaleRG->button(1), Qt::LeftButton);
    QTest::mouseClick(f.tab->MainInputInvRG->button(1), Qt::LeftButton);
    QTest::mouseClick(f.tab->MainInputInvRG->button(0), Qt::LeftButton);
    // Set without key events, so the value-changed path alone must reach the state.
    f.tab->AutoSaveTimeEd->setTime(QTime(7, 5));
    f.tab->AutoSavePathEd->setText(QStringLiteral("/mnt/usb/"));

    // A reference into the live state, read right after the changes.
    const OptionsValues &o = f.state.Options;
    QCOMPARE(o.FirstBillNo, QStringLiteral("25"));
    QCOMPARE(o.FirstCreditNo, QStringLiteral("9000"));
    QCOMPARE(o.MainInputSaleRG, 1);
    QCOMPARE(o.MainInputInvRG, 0);
    QCOMPARE(o.AutoSaveTimeEd, QTime(7, 5));
    QCOMPARE(o.AutoSavePathEd, QStringLiteral("/mnt/usb/"));

    exitProgram(f);
    const OptionsValues saved = f.reloaded().Options;
    QCOMPARE(saved.FirstBillNo, QStringLiteral("25"));
    QCOMPARE(saved.FirstCreditNo, QStringLiteral("9000"));
    QCOMPARE(saved.MainInputSaleRG, 1);
    QCOMPARE(saved.MainInputInvRG, 0);
    // Only hours and minutes are compared for the saved time.
    QCOMPARE(saved.AutoSaveTimeEd.hour(), 7);
    QCOMPARE(saved.AutoSaveTimeEd.minute(), 5);
    QCOMPARE(saved.AutoSavePathEd, QStringLiteral("/mnt/usb/"));
}

void TestOptionsTab::noSavingWithoutConfirmedExit()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    // The file's bytes are taken before any change, so they can be compared byte for byte at the
    // end.
    const QByteArray before = f.optionsFileBytes();
    QTest::keyClick(f.tab->SizeChk, Qt::Key_Space);
    QVERIFY(f.state.Options.SizeChk);
    // A No answer keeps the window open. The file must stay unchanged even though the state
    // already holds the new SizeChk.
    f.answerYes = false;
    f.window->close();
    QVERIFY(f.window->isVisible());
    QCOMPARE(f.optionsFileBytes(), before);
}

void TestOptionsTab::firstIndNoRebindsTheYear()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    enterManagerMode(f);
    QVERIFY(f.tab->FirstIndNo->isEnabled());   // the year has no operation yet
    // With a fresh data directory, numbering starts at 1.
    QCOMPARE(f.state.NextIndNo, 1);
    f.tab->FirstIndNo->setFocus();
    f.tab->FirstIndNo->selectAll();
    // Typed one character at a time, so the binding passes through 3 and 35 before it reaches 350.
    MainWindowFixture::typeText(f.tab->FirstIndNo, QStringLiteral("350"));
    QCOMPARE(f.state.Options.FirstIndNo, QStringLiteral("350"));
    QCOMPARE(f.state.NextIndNo, 350);
    // Each keystroke rebinds; the user stays where the typing is.
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Options));
    QCOMPARE(f.tab->FirstIndNo->text(), QStringLiteral("350"));

    // An emptied edit: numbering falls back to 0 (unknown) and "0" is stored.
    f.tab->FirstIndNo->selectAll();
    // Delete on the whole selection leaves the edit empty.
    QTest::keyClick(f.tab->FirstIndNo, Qt::Key_Delete);
    QCOMPARE(f.state.NextIndNo, 0);
    exitProgram(f);
    QCOMPARE(f.reloaded().Options.FirstIndNo, QStringLiteral("0"));
}

void TestOptionsTab::backupFolderChooser_data()
{
    // The chooser's return value and the path expected afterwards in both the edit and the state.
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("shown");
    QTest::newRow("separator added") << QStringLiteral("/media/usb") << QStringLiteral("/media/usb/");
    QTest::newRow("separator kept") << QStringLiteral("/media/usb/") << QStringLiteral("/media/usb/");
    // An empty return counts as a cancelled dialog: the old path stays.
    QTest::newRow("cancelled") << QString() << QStringLiteral("/old/place/");
}

void TestOptionsTab::backupFolderChooser()
{
    QFETCH(QString, chosen);
    QFETCH(QString, shown);
    // An existing path ending in a separator, the start point the chooser must receive.
    MainWindowFixture f([](AppState &s) { s.Options.AutoSavePathEd = QStringLiteral("/old/place/"); });
    QVERIFY(f.start());
    QString startedAt;
    // Replaces the real folder dialog. It records where the dialog would open and returns the
    // row's answer.
    f.tab->chooseDirectory = [&](const QString &start) {
        startedAt = start;
        return chosen;
    };
    QTest::mouseClick(f.tab->SpeedButton25, Qt::LeftButton);
    QCOMPARE(startedAt, QStringLiteral("/old/place/"));
    QCOMPARE(f.tab->AutoSavePathEd->text(), shown);
    QCOMPARE(f.state.Options.AutoSavePathEd, shown);
}

void TestOptionsTab::currencyDialogKeepsDecimalsUntilNextStart()
{
    MainWindowFixture f;   // a new data directory: line 49 holds 0, three decimals
    QVERIFY(f.start());
    // The default data directory gives three decimals.
    QCOMPARE(f.state.DecimalCount, 3);
    enterManagerMode(f);
    QVERIFY(f.tab->MoneyBtn->isVisibleTo(f.window.get()));
    QTest::mouseClick(f.tab->MoneyBtn, Qt::LeftButton);
    TMoneyForm *money = f.tab->moneyForm();
    QVERIFY(money->isVisible());
    auto *arabicName = money->findChild<QLineEdit *>(QStringLiteral("AMoneyNameEd"));
    arabicName->setText(QStringLiteral("دينار"));
    money->findChild<MoneyRadioGroup *>(QStringLiteral("PartsRB"))->button(0)->click();   // 100 parts
    // BitBtn1 confirms the dialog, which writes the money settings into the state.
    QTest::mouseClick(money->findChild<QPushButton *>(QStringLiteral("BitBtn1")), Qt::LeftButton);

    QCOMPARE(f.state.Money.AMoneyName, QStringLiteral("دينار"));
    // 100 parts means two digits for the part.
    QCOMPARE(f.state.Money.PartDigits, 2);
    QCOMPARE(f.state.DecimalCount, 3);   // amounts keep their decimals for this run
    exitProgram(f);
    const AppState next = f.reloaded();
    QCOMPARE(next.Money.AMoneyName, QStringLiteral("دينار"));
    // Only after a restart do amounts take the new count: two decimals, with the format showing
    // two zeros after the point.
    QCOMPARE(next.DecimalCount, 2);
    QCOMPARE(next.AmountFormat, QStringLiteral(",0.00;;0"));
}

void TestOptionsTab::unfinishedFeaturesStayDisabled()
{
    MainWindowFixture f;
    QVERIFY(f.start());
    enterManagerMode(f);
    // Both buttons must be shown in manager mode, and both must stay disabled.
    for (QPushButton *b : {f.tab->MkNewYear, f.tab->MaintDataBtn}) {
        QVERIFY2(b->isVisibleTo(f.window.get()), qPrintable(b->objectName()));
        QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
    }
    // The tab's other buttons are enabled in manager mode.
    QVERIFY(f.tab->MoneyBtn->isEnabled());
    QVERIFY(f.tab->DesBtn->isVisibleTo(f.window.get()));
    QVERIFY(f.tab->DesBtn->isEnabled());   // the print design window
    QVERIFY(f.tab->ChangePassWordBtn->isEnabled());
    QVERIFY(f.tab->PassBtn->isEnabled());
}

void TestOptionsTab::captionsInBothLanguages_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("arabic") << true;
    QTest::newRow("english") << false;
}

void TestOptionsTab::captionsInBothLanguages()
{
    QFETCH(bool, arabic);
    MainWindowFixture f;
    QVERIFY(f.start());
    // The window's language and the tab's captions are both switched before manager mode opens.
    // Controls shown only in that mode are then also checked in this language.
    f.window->SetMyArabic(arabic);
    f.tab->applyLanguage(arabic);
    enterManagerMode(f);

    // Captions the program carries in both languages at once.
    QCOMPARE(f.tab->preview->text(), QStringLiteral("Show Print Preview اظهار عرض الطباعة"));
    QCOMPARE(f.tab->PrintHeader->text(), QStringLiteral("Print Header طباعة الترويسة"));
    QCOMPARE(f.tab->ChangePrevData->text(), QStringLiteral("Change Prev. Dataتعديل البيانات السابقة"));
    QCOMPARE(f.tab->NoPrintChk->text(), QStringLiteral("View Not Print  Vo. عرض ما لم يطبع"));
    QCOMPARE(f.tab->PassBtn->text(), QStringLiteral("Exit as Admn. الخروج من وضع المدير"));
    QCOMPARE(f.tab->MoneyBtn->text(), QStringLiteral("Money Type مواصفات العملة"));
    // And those that change with the language.
    QCOMPARE(f.tab->EngCodeChk->text(),
             arabic ? QStringLiteral("ترميز المواد باللغة الإنجليزية") : QStringLiteral("Item Codes in English language"));
    QCOMPARE(f.tab->MainInputSaleRG->title(),
             arabic ? QStringLiteral("الادخال الرئيس للمبيعات") : QStringLiteral("Main Sales Input"));
    const QStringList items = arabic ? QStringList{QStringLiteral("لوحة المفاتيح"), QStringLiteral("البار كود")}
                                     : QStringList{QStringLiteral("Keyboard"), QStringLiteral("Barcode")};
    QCOMPARE(f.tab->MainInputInvRG->items(), items);
    QCOMPARE(f.tab->ChangePassWordBtn->text(), arabic ? QStringLiteral("تغيير كلمة السر") : QStringLiteral("Change "));
    QCOMPARE(f.window->panels[TabPage::Options]->layoutDirection(),
             arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Every control of the tab has a caption in this language.
    const QWidget *panel = f.window->panels[TabPage::Options];
    // Tool buttons are skipped, and so are buttons whose parent is an item view, which has a
    // button in its corner.
    for (auto *b : panel->findChildren<QAbstractButton *>())
        if (!qobject_cast<QToolButton *>(b) && !qobject_cast<QAbstractItemView *>(b->parentWidget()))   // a grid's corner
            QVERIFY2(!b->text().trimmed().isEmpty(), qPrintable(b->objectName()));
    // Group boxes need a title, and labels need text.
    for (auto *g : panel->findChildren<QGroupBox *>())
        QVERIFY2(!g->title().isEmpty(), qPrintable(g->objectName()));
    for (auto *l : panel->findChildren<QLabel *>())
        QVERIFY2(!l->text().isEmpty(), qPrintable(l->objectName()));

    // The time reads as hours then minutes in either direction.
    QCOMPARE(f.tab->AutoSaveTimeEd->text(), QStringLiteral("14:00"));

    // For a person to look at.
    QCoreApplication::processEvents();
    // The panel is made visible for the picture.
    f.window->findChild<QWidget *>(QStringLiteral("NoPanel"))->setVisible(true);
    // The picture's name ends in "ar" or "en" according to the row.
    f.window->panels[TabPage::Options]->grab().save(
        testOutputDir() + QStringLiteral("/optionstab-%1.png").arg(arabic ? QStringLiteral("ar") : QStringLiteral("en")));
}

// Creates the application object and runs every slot of the class.
QTEST_MAIN(TestOptionsTab)
#include "tst_optionstab.moc"
