/*
 * Drives the main window's language switch through MainWindowFixture and checks what a switch
 * changes: the stored language, the layout direction of the window and the application, captions,
 * tab texts, which menu bar shows, the tabs' pop-up menu, which manager tabs are enabled, Qt's
 * stock button texts, and dialogs that have their own tables. A LanguageScreen installed on the
 * payment-voucher page records the two hooks the switch calls on a screen: beforeLanguageSwitch
 * and languageChanged. The helpers for the details button, the balance strip, grid alignment and
 * the interface font are called directly. cleanup restores left-to-right direction and removes
 * Qt's Arabic translation, because both apply to the whole application and would carry into the
 * next test.
 */
#include "ProgramFixture.h"
#include "app/TabPages.h"
#include "app/gui/TabScreen.h"
#include "printing/gui/TMoneyForm.h"
#include "ui/gui/InterfaceLanguage.h"
#include "ui/gui/LanguageApplier.h"
#include "ui/gui/LanguageSteps.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

// The language switch of the program (TStoreForm::SetMyArabic, ArEnClick and
// the menu commands) on the real main window, with a screen of the test's
// own on the payment-voucher page to see what the switch asks of screens.

namespace {

// Test screen on the Pay page with one label for each language and a panel named AllPayPanel. It
// counts how many times a switch closes that panel, and on each languageChanged call it records
// whether the frame's ArEn caption already matched the new language.
class LanguageScreen : public TabScreen {
public:
    explicit LanguageScreen(TStoreForm &frame)
        : TabScreen(frame, {TabPage::Pay, QStringLiteral("PayPanel"), QStringLiteral("سندات ال&صرف"), false,
                            {}, {}, {}, {}})
    {
        arabicLabel = new QLabel(QStringLiteral("بحث"), this);
        arabicLabel->setObjectName(QStringLiteral("Label21"));
        englishLabel = new QLabel(QStringLiteral("Search"), this);
        englishLabel->setObjectName(QStringLiteral("Label58"));
        AllPayPanel = new QWidget(this);
        AllPayPanel->setObjectName(QStringLiteral("AllPayPanel"));
        layout()->addWidget(arabicLabel);
        layout()->addWidget(englishLabel);
        layout()->addWidget(AllPayPanel);
        // These registrations are what the switch uses to hide the label of the other language;
        // appliesEveryStep checks the hidden state of both labels.
        showOnlyInArabic(arabicLabel);
        showOnlyInEnglish(englishLabel);
    }

    // Appends one entry per call, so a test can tell how many times the hook ran as well as what
    // it saw.
    void languageChanged(bool arabic) override
    {
        // Runs after the rows: the frame's captions are already switched.
        seenAfterRows << (frame.ArEn->text() == (arabic ? QStringLiteral("Ar") : QStringLiteral("En")));
    }

    // Hides the panel only when it would be visible, so closedPanel counts real closings; a second
    // switch with the panel already closed leaves the count unchanged.
    void beforeLanguageSwitch() override
    {
        if (AllPayPanel->isVisibleTo(this)) {
            ++closedPanel;
            AllPayPanel->hide();
        }
    }

    QLabel *arabicLabel;
    QLabel *englishLabel;
    QWidget *AllPayPanel;
    QList<bool> seenAfterRows;
    int closedPanel = 0;
};

// Fixture whose main window has a LanguageScreen as its screen; the screen is set in the
// constructor, before the test calls start().
struct Window : MainWindowFixture {
    Window()
    {
        screen = new LanguageScreen(*window);
        window->setScreen(screen);
    }
    LanguageScreen *screen;
};

// Removes mnemonic ampersands, so a translated button text compares equal wherever the shortcut
// marker sits.
QString plain(QString s)
{
    return s.remove(QLatin1Char('&'));
}

} // namespace

class TestLanguageSwitch : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Leave the application as it starts: left to right, English Qt.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        setQtArabicTranslation(false);
    }

    void appliesEveryStep_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }

    void appliesEveryStep()
    {
        QFETCH(bool, arabic);
        Window w;
        QVERIFY(w.start());
        TStoreForm &f = *w.window;
        // Switching to the other language first makes the checked switch a real change, so the
        // test cannot pass just because the window started in that language; clearing the list
        // leaves only the hook calls of the second switch.
        f.SetMyArabic(!arabic);
        w.screen->seenAfterRows.clear();
        f.SetMyArabic(arabic);

        QCOMPARE(w.state.MyArabic, arabic);
        const Qt::LayoutDirection dir = arabic ? Qt::RightToLeft : Qt::LeftToRight;
        QCOMPARE(f.layoutDirection(), dir);
        QCOMPARE(QApplication::layoutDirection(), dir);
        QCOMPARE(f.ArEn->text(), arabic ? QStringLiteral("Ar") : QStringLiteral("En"));
        QCOMPARE(f.TNote->tabText(0), arabic ? QStringLiteral("مبيعات") : QStringLiteral("&Sale"));
        QCOMPARE(f.TNote->tabText(14), arabic ? QStringLiteral("صندوق وذمم") : QStringLiteral("Cash/Dep&t"));
        QCOMPARE(f.ArabMenu->isVisibleTo(&f), arabic);
        QCOMPARE(f.EngMenu->isVisibleTo(&f), !arabic);
        // languagePopupMenu reports which pop-up menu the tabs use now; it must be the one for the
        // active language.
        QCOMPARE(languagePopupMenu(f.TNote), arabic ? f.APMenu : f.EPMenu);
        // A screen's rows, labels of one language and own steps.
        QCOMPARE(f.findChild<QGroupBox *>(QStringLiteral("PassGroup"))->title(),
                 arabic ? QStringLiteral("كلمة سر المدير") : QStringLiteral("Manager Password"));
        QCOMPARE(w.screen->arabicLabel->isHidden(), !arabic);
        QCOMPARE(w.screen->englishLabel->isHidden(), arabic);
        // A single entry that is true: the screen hook ran once for this switch and already saw
        // the frame's captions changed.
        QCOMPARE(w.screen->seenAfterRows, QList<bool>{true});
    }

    void managerTabs_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("manager") << true;
        QTest::newRow("not manager") << false;
    }

    // After a switch every tab is enabled, and without the password the
    // protected ones are disabled again; the current page does not move.
    void managerTabs()
    {
        QFETCH(bool, manager);
        // A manager password is set so that some tabs are protected; typing it on the Options page
        // turns manager mode on.
        MainWindowFixture w([](AppState &s) { s.Options.ManagerPassword = QStringLiteral("abc"); });
        QVERIFY(w.start());
        TStoreForm &f = *w.window;
        f.GoTab(TabPage::Options);
        if (manager)
            w.passEdit()->setText(QStringLiteral("abc"));
        QCOMPARE(f.managerMode(), manager);
        for (int i = 0; i < TabPage::Count; ++i)
            f.TNote->setTabEnabled(i, i % 2 == 0);   // any earlier state
        // Counts current-page changes, to show that enabling and disabling tabs during the switch
        // never moves the current page.
        QSignalSpy changed(f.TNote, &QTabWidget::currentChanged);
        f.SetMyArabic(true);
        // Indices of the protected pages. Without manager mode, exactly these must end disabled
        // and all others enabled, whatever pattern came before. For example, tab 4 starts enabled
        // and must end disabled, and tab 5 starts disabled and must end enabled.
        const QList<int> locked = {1, 2, 3, 4, 9, 10, 11, 14};
        for (int i = 0; i < TabPage::Count; ++i)
            QVERIFY2(f.TNote->isTabEnabled(i) == (manager || !locked.contains(i)), qPrintable(QString::number(i)));
        QCOMPARE(f.TNote->currentIndex(), int(TabPage::Options));
        QCOMPARE(changed.count(), 0);
    }

    // The button and the four menu commands; with the customer bill layout
    // ticked every switch ends in English. The current tab is entered again.
    void ArEn_data()
    {
        // Each row gives the starting language, whether the customer bill layout box is ticked,
        // how the switch is made (the ArEn button or the named action), and the language expected
        // at the end. In these rows the button flips the language, Arabic1 and ArMenu lead to
        // Arabic, English1 and EnMenu lead to English, and every row with qesto ticked ends in
        // English.
        QTest::addColumn<bool>("startArabic");
        QTest::addColumn<bool>("qesto");
        QTest::addColumn<QString>("how");   // button, or a menu item's name
        QTest::addColumn<bool>("endArabic");

        QTest::newRow("button from Arabic") << true << false << "ArEn" << false;
        QTest::newRow("button from English") << false << false << "ArEn" << true;
        QTest::newRow("Arabic1 from English") << false << false << "Arabic1" << true;
        QTest::newRow("Arabic1 from Arabic") << true << false << "Arabic1" << true;
        QTest::newRow("ArMenu from English") << false << false << "ArMenu" << true;
        QTest::newRow("English1 from Arabic") << true << false << "English1" << false;
        QTest::newRow("EnMenu from Arabic") << true << false << "EnMenu" << false;
        QTest::newRow("EnMenu from English") << false << false << "EnMenu" << false;
        QTest::newRow("Qesto: button from English") << false << true << "ArEn" << false;
        QTest::newRow("Qesto: button from Arabic") << true << true << "ArEn" << false;
        QTest::newRow("Qesto: Arabic1") << false << true << "Arabic1" << false;
        QTest::newRow("Qesto: ArMenu") << true << true << "ArMenu" << false;
    }

    void ArEn()
    {
        QFETCH(bool, startArabic);
        QFETCH(bool, qesto);
        QFETCH(QString, how);
        QFETCH(bool, endArabic);
        MainWindowFixture w;
        QVERIFY(w.start());
        TStoreForm &f = *w.window;
        // The language and the checkbox are set before tabEntered is installed, so the recorded
        // entries come only from the switch under test.
        f.SetMyArabic(startArabic);
        f.QestoChk->setChecked(qesto);
        QList<int> entered;
        f.tabEntered = [&](int tab) { entered << tab; };

        if (how == QLatin1String("ArEn"))
            QTest::mouseClick(f.ArEn, Qt::LeftButton);
        else
            w.action(how.toLatin1())->trigger();

        QCOMPARE(w.state.MyArabic, endArabic);
        QCOMPARE(f.ArEn->text(), endArabic ? QStringLiteral("Ar") : QStringLiteral("En"));
        QCOMPARE(f.layoutDirection(), endArabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The current page, About, is entered again exactly once, whichever route made the switch.
        QCOMPARE(entered, QList<int>{TabPage::About});
    }

    // The all-vouchers panel is closed before switching.
    void switchClosesAllVouchersPanel()
    {
        Window w;
        QVERIFY(w.start());
        // Shown so the first switch has a panel to close.
        w.screen->AllPayPanel->show();
        QTest::mouseClick(w.window->ArEn, Qt::LeftButton);
        QCOMPARE(w.screen->closedPanel, 1);
        QVERIFY(w.screen->AllPayPanel->isHidden());
        QTest::mouseClick(w.window->ArEn, Qt::LeftButton);   // already closed: not again
        QCOMPARE(w.screen->closedPanel, 1);
    }

    // Qt's own buttons read in the interface language.
    void qtButtonsFollowTheLanguage()
    {
        MainWindowFixture w;
        QVERIFY(w.start());
        // The box is built before the switch, so its existing buttons must change text in place,
        // not only buttons created afterwards.
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
        w.window->SetMyArabic(true);
        QCOMPARE(plain(box.button(QDialogButtonBox::Yes)->text()), QStringLiteral("نعم"));
        QCOMPARE(plain(box.button(QDialogButtonBox::No)->text()), QStringLiteral("لا"));
        w.window->SetMyArabic(false);
        QCOMPARE(plain(box.button(QDialogButtonBox::Yes)->text()), QStringLiteral("Yes"));
        // Asked twice for Arabic, the translation is installed once: one
        // removal brings English back.
        QVERIFY(setQtArabicTranslation(true));
        QVERIFY(setQtArabicTranslation(true));
        QVERIFY(!setQtArabicTranslation(false));
        // A box built after the single removal shows Qt's English text.
        QCOMPARE(plain(QDialogButtonBox(QDialogButtonBox::Yes).button(QDialogButtonBox::Yes)->text()), QStringLiteral("Yes"));
    }

    // The dialogs follow with their own tables; the main window's rows do
    // not reach their same-named controls.
    void dialogsFollowWithTheirOwnTables()
    {
        MainWindowFixture w;
        QVERIFY(w.start());
        // Label1 is looked up inside the currency dialog itself; its text comes from the dialog's
        // own table, and the main window's rows must not change it.
        TMoneyForm *money = w.tab->moneyForm();
        auto *label1 = money->findChild<QLabel *>(QStringLiteral("Label1"));
        QVERIFY(label1);
        w.window->SetMyArabic(false);
        QCOMPARE(money->windowTitle(), QStringLiteral("money Type"));
        QCOMPARE(label1->text(), QStringLiteral("Arabic"));   // TMoneyForm's Label1
        w.window->SetMyArabic(true);
        QCOMPARE(money->windowTitle(), QStringLiteral("مواصفات العملة"));
    }

    // The details button keeps saying what it will do, in the new language.
    void detailsButtonKeepsItsMeaning()
    {
        // The button starts with the Arabic "show details" text. setDetailsButtonText keeps the
        // meaning of the current text, so in English it reads Show Det., and after the text is set
        // to Hide Det., Arabic gives the Arabic "hide" text.
        QPushButton button(QStringLiteral("عرض التفاصيل"));
        setDetailsButtonText(&button, false);
        QCOMPARE(button.text(), QStringLiteral("Show Det."));
        setDetailsButtonText(&button, true);
        QCOMPARE(button.text(), QStringLiteral("عرض التفاصيل"));
        button.setText(QStringLiteral("Hide Det."));
        setDetailsButtonText(&button, true);
        QCOMPARE(button.text(), QStringLiteral("إخفاء التفاصيل"));
    }

    // Controls placed by pixels on the accounts screen's strip are mirrored
    // by hand.
    void balanceStrip()
    {
        // The strip places its controls by pixel geometry, not through a layout, so
        // arrangeBalanceStrip must compute every position itself. The edit widths differ (100, 90
        // and 80), so the expected x values show the order.
        QWidget screen;
        auto *strip = new QWidget(&screen);
        strip->resize(600, 60);
        auto placed = [strip](auto *w, const char *name, int x, int y, int width) {
            w->setParent(strip);
            w->setObjectName(QLatin1String(name));
            w->setGeometry(x, y, width, 20);
        };
        placed(new QLineEdit, "P14ED", 300, 30, 100);
        placed(new QLineEdit, "C14Ed", 100, 30, 90);
        placed(new QLineEdit, "D14Ed", 200, 30, 80);
        placed(new QLabel, "Plb14", 300, 5, 40);
        placed(new QLabel, "CLb14", 100, 5, 30);
        placed(new QLabel, "Dlb14", 200, 5, 50);
        placed(new QLabel, "Plb142", 350, 5, 20);
        auto at = [&](const char *n) { return screen.findChild<QWidget *>(QLatin1String(n)); };
        auto x = [&](const char *n) { return at(n)->x(); };
        auto right = [&](const char *n) { return at(n)->x() + at(n)->width(); };

        // In Arabic the edits run P, C, D from the left with 2-pixel gaps: P14ED at 2, C14Ed at
        // 2+100+2=104, D14Ed at 104+90+2=196. Each label's right edge lines up with the right edge
        // of its edit, and Plb142 ends at or before the left edge of Plb14.
        arrangeBalanceStrip(&screen, true);
        QCOMPARE(x("P14ED"), 2);
        QCOMPARE(x("C14Ed"), 2 + 100 + 2);
        QCOMPARE(x("D14Ed"), 2 + 100 + 2 + 90 + 2);
        QCOMPARE(right("Plb14"), right("P14ED"));
        QCOMPARE(right("CLb14"), right("C14Ed"));
        QCOMPARE(right("Dlb14"), right("D14Ed"));
        QVERIFY(right("Plb142") <= x("Plb14"));

        // In English the order reverses: D14Ed at 2, C14Ed at 2+80+2=84, P14ED at 84+90+2=176.
        // Each label shares the left edge of its edit, and Plb142 starts at or after the right
        // edge of Plb14.
        arrangeBalanceStrip(&screen, false);
        QCOMPARE(x("D14Ed"), 2);
        QCOMPARE(x("C14Ed"), 2 + 80 + 2);
        QCOMPARE(x("P14ED"), 2 + 80 + 2 + 90 + 2);
        QCOMPARE(x("Plb14"), x("P14ED"));
        QCOMPARE(x("CLb14"), x("C14Ed"));
        QCOMPARE(x("Dlb14"), x("D14Ed"));
        QVERIFY(x("Plb142") >= right("Plb14"));
    }

    void gridAlignmentAndCurrentItem()
    {
        QTableWidget grid(1, 2);
        grid.setItem(0, 0, new QTableWidgetItem(QStringLiteral("x")));
        // Checked with AlignAbsolute, so the cell's left or right stays fixed and the layout
        // direction cannot mirror it.
        alignGridForLanguage(&grid, true);
        QCOMPARE(Qt::Alignment(grid.item(0, 0)->textAlignment()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignRight | Qt::AlignAbsolute);
        alignGridForLanguage(&grid, false);
        QCOMPARE(Qt::Alignment(grid.item(0, 0)->textAlignment()) & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft | Qt::AlignAbsolute);

        QGroupBox billPrice;
        auto *lay = new QVBoxLayout(&billPrice);
        for (const char *t : {"Sale Bill", "Price List"})
            lay->addWidget(new QRadioButton(QLatin1String(t), &billPrice));
        // The second radio button is checked; currentItemText must return that button's text.
        billPrice.findChildren<QRadioButton *>().at(1)->setChecked(true);
        QCOMPARE(currentItemText(&billPrice), QStringLiteral("Price List"));
    }

    void interfaceFontHasArabicGlyphs()
    {
        // The check needs the font to be installed, so without it the test is skipped rather than
        // failed.
        if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans Arabic")))
            QSKIP("Noto Sans Arabic is not installed");
        const QFont f = interfaceFont(QFont());
        QVERIFY(f.families().contains(QStringLiteral("Noto Sans Arabic")));
        // interfaceFont must keep the point size of the font it is given.
        const QFont none = interfaceFont(QFont(QStringLiteral("Some Font")));
        QCOMPARE(none.pointSize(), QFont(QStringLiteral("Some Font")).pointSize());
    }
};

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
