/*
 * Drives the real main window through MainWindowFixture to check its Arabic/English switch. Each
 * test builds a fresh fixture, and all but the table check call start() before touching the
 * window. Tests then change the language with SetMyArabic, a click on ArEn, or the Ctrl+A and
 * Ctrl+E keys. arabicShown and englishShown judge the result from the menus, layout direction,
 * ArEn caption and first tab text together, so a switch applied only in part fails. Pictures of
 * the window and its view menu in both languages go to testOutputDir().
 */
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "app/Session.h"
#include "app/gui/TStoreForm.h"
#include "data/NewYear.h"
#include "ui/gui/LanguageApplier.h"
#include "ui/gui/UiDump.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The language switch in the real main window, started on a fresh data
// directory with the current year.

namespace {

// True only when every sign of Arabic agrees: the Arabic menu shown and the English one hidden,
// right-to-left layout, ArEn reading "Ar", and the first tab captioned in Arabic with no mark.
bool arabicShown(TStoreForm &w)
{
    return w.ArabMenu->isVisible() && !w.EngMenu->isVisible() && w.layoutDirection() == Qt::RightToLeft
        && w.ArEn->text() == QLatin1String("Ar") && w.TNote->tabText(0) == QStringLiteral("مبيعات");
}

// Mirror of arabicShown, except that the English first tab keeps its '&' mark, so the comparison
// is against "&Sale", not "Sale".
bool englishShown(TStoreForm &w)
{
    return w.EngMenu->isVisible() && !w.ArabMenu->isVisible() && w.layoutDirection() == Qt::LeftToRight
        && w.ArEn->text() == QLatin1String("En") && w.TNote->tabText(0) == QStringLiteral("&Sale");
}

} // namespace

class TestMainWindowLanguage : public QObject {
    Q_OBJECT

private slots:
    // Runs after every test function and data row; it puts the application-wide direction back so
    // no test starts mirrored.
    void cleanup()
    {
        QApplication::setLayoutDirection(Qt::LeftToRight);
    }

    // Every row of the main window's table finds its control.
    void tableRowsFindTheirControls()
    {
        MainWindowFixture m;
        // The fixture's window must map to the "TStoreForm" language table, the same name loaded
        // from resources for the row check below.
        QCOMPARE(languageTableName(m.window.get()), QStringLiteral("TStoreForm"));
        // An empty list means every row of the table names a control that exists in the window;
        // unappliedRows likewise must find no row left unapplied.
        QCOMPARE(missingTargets(m.window.get()), QStringList());
        QCOMPARE(unappliedRows(m.window.get(), LanguageTable::fromResource(QStringLiteral("TStoreForm"))),
                 QStringList());
    }

    // Each row gives the starting language, whether QestoChk is ticked, how to switch ("ArEn"
    // clicks the button, anything else is sent as a key sequence) and the expected end language.
    // With QestoChk ticked, every row expects English, whatever the start and the way. Unticked,
    // ArEn toggles, and Ctrl+A or Ctrl+E picks a language.
    void switching_data()
    {
        QTest::addColumn<bool>("startArabic");
        QTest::addColumn<bool>("qesto");
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("endArabic");
        QTest::newRow("ArEn from Arabic") << true << false << "ArEn" << false;
        QTest::newRow("ArEn from English") << false << false << "ArEn" << true;
        QTest::newRow("Ctrl+E from Arabic") << true << false << "Ctrl+E" << false;
        QTest::newRow("Ctrl+A from English") << false << false << "Ctrl+A" << true;
        QTest::newRow("Qesto: ArEn from English") << false << true << "ArEn" << false;
        QTest::newRow("Qesto: ArEn from Arabic") << true << true << "ArEn" << false;
        QTest::newRow("Qesto: Ctrl+A from English") << false << true << "Ctrl+A" << false;
        QTest::newRow("Qesto: Ctrl+A from Arabic") << true << true << "Ctrl+A" << false;
        QTest::newRow("Qesto: Ctrl+E from Arabic") << true << true << "Ctrl+E" << false;
    }

    void switching()
    {
        QFETCH(bool, startArabic);
        QFETCH(bool, qesto);
        QFETCH(QString, how);
        QFETCH(bool, endArabic);
        MainWindowFixture m;
        QVERIFY(m.start());
        // The starting language is set directly and checked before switching, so a failure after
        // the switch is blamed on the switch itself.
        m.window->SetMyArabic(startArabic);
        QVERIFY(startArabic ? arabicShown(*m.window) : englishShown(*m.window));
        m.window->QestoChk->setChecked(qesto);

        if (how == QLatin1String("ArEn")) {
            QTest::mouseClick(m.window->ArEn, Qt::LeftButton);
        } else {
            // The key sequence is sent with focus inside the window that owns the language
            // shortcuts.
            m.window->TNote->setFocus();
            QTest::keySequence(m.window.get(), QKeySequence(how));
        }
        // The session state and what the window shows must both match the expected language.
        QCOMPARE(m.state.MyArabic, endArabic);
        QVERIFY(endArabic ? arabicShown(*m.window) : englishShown(*m.window));
        // Without the manager password the protected tabs stay closed.
        for (int tab : {1, 2, 3, 4, 9, 10, 11, 14})
            QVERIFY2(!m.window->TNote->isTabEnabled(tab), qPrintable(QString::number(tab)));
    }

    // The shortcuts work while the user is typing in a box too (a password
    // box keeps Ctrl+A for selecting: tst_managermode).
    void languageKeysFromAnEditBox()
    {
        MainWindowFixture m;
        QVERIFY(m.start());
        m.window->SetMyArabic(false);
        m.window->GoTab(TabPage::Address);
        auto *box = m.window->findChild<QLineEdit *>(QStringLiteral("AddressEd"));
        QVERIFY(box);
        box->setFocus();
        // hasFocus turns true only once the window is active, so the test waits up to 2000 ms
        // before sending the keys.
        QVERIFY(QTest::qWaitFor([&] { return box->hasFocus(); }, 2000));
        // Ctrl+A goes to the line edit itself, yet the window must still switch to Arabic.
        QTest::keySequence(box, QKeySequence(QStringLiteral("Ctrl+A")));
        QVERIFY(arabicShown(*m.window));
    }

    // The Arabic menu's exit (Alt+X) closes the window as the English one
    // does: through the exit question.
    void exitFromEitherMenu_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic menu") << true;
        QTest::newRow("English menu") << false;
    }

    void exitFromEitherMenu()
    {
        QFETCH(bool, arabic);
        MainWindowFixture m;
        QVERIFY(m.start());
        m.window->SetMyArabic(arabic);
        // Both menus' exit actions carry Alt+X, so the single keypress below works whichever menu
        // is shown.
        QCOMPARE(m.action("AExit")->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
        QCOMPARE(m.action("Exit2")->shortcut(), QKeySequence(QStringLiteral("Alt+X")));
        m.window->TNote->setFocus();
        QTest::keyClick(m.window.get(), Qt::Key_X, Qt::AltModifier);
        // Polled, because closing passes through the exit question and may finish after the key
        // event returns.
        QTRY_VERIFY(!m.window->isVisible());
        // The fixture recorded exactly one question, so only one of the two Alt+X actions ran.
        QCOMPARE(m.questions.size(), 1);
    }

    void roundTrip()
    {
        MainWindowFixture m;
        QVERIFY(m.start());
        m.window->SetMyArabic(true);
        // The UI is dumped in Arabic, then English, then Arabic again. The dumps must differ
        // between the languages, and the second Arabic dump must equal the first, so switching
        // back leaves no English state behind.
        const QStringList arabic = uiDumpLines({m.window.get()});
        m.window->SetMyArabic(false);
        const QStringList english = uiDumpLines({m.window.get()});
        m.window->SetMyArabic(true);
        QVERIFY(english != arabic);
        QCOMPARE(uiDumpLines({m.window.get()}), arabic);
    }

    // Pictures of the window in both languages for a person to look at.
    void screenshots()
    {
        MainWindowFixture m;
        QVERIFY(m.start());
        for (bool arabic : {true, false}) {
            m.window->SetMyArabic(arabic);
            m.window->GoTab(TabPage::Options);
            // Lets the tab change and relayout finish before the window is grabbed.
            QApplication::processEvents();
            const QString file = testOutputDir() + (arabic ? QStringLiteral("/main-window-ar.png")
                                                           : QStringLiteral("/main-window-en.png"));
            QVERIFY(m.window->grab().save(file));
            // The tab bar mirrored in Arabic: the first tab at the right end.
            QTabBar *bar = m.window->TNote->tabBar();
            // Centre of tab 0 in window coordinates. In a 1000-px-wide window, for example, an x
            // above 500 is the right half, which is expected only in Arabic.
            const int firstTab = bar->mapTo(m.window.get(), bar->tabRect(0).center()).x();
            QCOMPARE(firstTab > m.window->width() / 2, arabic);
            QMenu *view = m.window->findChild<QMenu *>(arabic ? QStringLiteral("AView") : QStringLiteral("View1"));
            // Opens the view menu at window point (900, 30) in Arabic and (10, 30) in English,
            // converted to screen coordinates.
            view->popup(m.window->mapToGlobal(QPoint(arabic ? 900 : 10, 30)));
            QApplication::processEvents();
            // The menu reads from its right edge in Arabic.
            QCOMPARE(view->isRightToLeft(), arabic);
            QVERIFY(view->grab().save(testOutputDir() + (arabic ? QStringLiteral("/menu-view-ar.png")
                                                                : QStringLiteral("/menu-view-en.png"))));
            // Hidden before the next pass, so the next language's menu is the only popup.
            view->hide();
        }
    }
};

QTEST_MAIN(TestMainWindowLanguage)
#include "tst_mainwindowlanguage.moc"
