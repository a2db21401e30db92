/*
 * Builds both main menu bars from mainMenuTable into one QMainWindow and watches them through the
 * callback given to buildMainMenus. Each triggered entry is appended to MenuWindow::ran, so a test
 * reads which command and tab a key reached. The tests check the table's own consistency and that
 * each shortcut fires exactly once with one bar visible. They also check which top items start
 * hidden, that captions keep their mnemonic marks, and where the tab popups place their commands.
 */
#include "ui/MenuTable.h"
#include "ui/gui/MenuBuilder.h"
#include "ui/gui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QVBoxLayout>
#include <QtTest>

// The two main menus built from the menu table: the keys reach the same
// commands from either menu, and the captions are the menus' own.

namespace {

// Stacks the two bars in one holder set as the window's single menu widget; the holder owns both
// bars and the window owns the holder.
struct MenuWindow {
    QMainWindow window;
    QMenuBar *eng;
    QMenuBar *arab;
    // The MenuEntry of every item triggered, in trigger order.
    QList<MenuEntry> ran;

    MenuWindow()
    {
        auto *holder = new QWidget(&window);
        auto *col = new QVBoxLayout(holder);
        eng = new QMenuBar(holder);
        arab = new QMenuBar(holder);
        col->addWidget(eng);
        col->addWidget(arab);
        window.setMenuWidget(holder);
        window.setCentralWidget(new QWidget(&window));
        // Every triggered item hands its table entry to this callback.
        buildMainMenus(eng, arab, [this](const MenuEntry &e) { ran << e; });
    }
};

} // namespace

class TestMenus : public QObject {
    Q_OBJECT

private slots:
    // Walks the table in order. No name may repeat across both languages, so an English name may
    // not equal any Arabic one either. A parent must be a submenu that appeared earlier in the
    // table, and both captions must be non-empty.
    void tableIsConsistent()
    {
        QSet<QString> names;
        QSet<QString> submenus;
        for (const MenuEntry &e : mainMenuTable()) {
            QVERIFY2(!names.contains(e.englishName), qPrintable(e.englishName));
            QVERIFY2(!names.contains(e.arabicName), qPrintable(e.arabicName));
            names << e.englishName << e.arabicName;
            if (!e.parent.isEmpty())
                QVERIFY2(submenus.contains(e.parent), qPrintable(e.englishName + " under " + e.parent));
            if (e.command == MenuCommand::Submenu)
                submenus << e.englishName;
            QVERIFY(!e.englishText.isEmpty() && !e.arabicText.isEmpty());
        }
    }

    // Each key of the menu table, pressed with only one of the two menus
    // shown, runs its command once.
    void keysRunCommands_data()
    {
        QTest::addColumn<bool>("arabicMenu");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("tab");
        // Tab -1 marks commands with no tab; F10 and F11 both carry tab 14, with different
        // commands. Each case is added once per bar, as in "Arabic F2".
        const struct {
            const char *keys;
            MenuCommand command;
            int tab;
        } cases[] = {
            {"F2", MenuCommand::GoTab, 0},        {"F3", MenuCommand::GoTab, 1},
            {"F4", MenuCommand::GoTab, 3},        {"F5", MenuCommand::GoTab, 4},
            {"F6", MenuCommand::About, 5},        {"F7", MenuCommand::GoTab, 6},
            {"F8", MenuCommand::GoTab, 7},        {"F9", MenuCommand::GoTab, 8},
            {"F10", MenuCommand::Cash, 14},       {"F11", MenuCommand::Dept, 14},
            {"F12", MenuCommand::GoTab, 13},      {"Alt+X", MenuCommand::Exit, -1},
            {"Ctrl+A", MenuCommand::Arabic, -1},  {"Ctrl+E", MenuCommand::English, -1},
            {"Ctrl+B", MenuCommand::BackUp, -1},  {"Ctrl+P", MenuCommand::Print, -1},
            {"Shift+Ins", MenuCommand::PasteBillItems, -1}, {"F1", MenuCommand::ProgramHelp, -1},
        };
        for (bool arabic : {false, true})
            for (const auto &c : cases)
                QTest::addRow("%s %s", arabic ? "Arabic" : "English", c.keys)
                    << arabic << QString::fromLatin1(c.keys) << int(c.command) << c.tab;
    }

    void keysRunCommands()
    {
        QFETCH(bool, arabicMenu);
        QFETCH(QString, keys);
        QFETCH(int, command);
        QFETCH(int, tab);
        MenuWindow m;
        // Exactly one bar is visible; the count check below catches a key that runs its command
        // more than once.
        m.eng->setVisible(!arabicMenu);
        m.arab->setVisible(arabicMenu);
        // The Edit menu shows on the Sale tab; its paste key works there.
        m.window.findChild<QMenu *>(arabicMenu ? QStringLiteral("EditMenu1") : QStringLiteral("EditMenu"))
            ->menuAction()->setVisible(true);
        m.window.show();
        // Window shortcuts fire only in the active window, so the test waits for activation before
        // pressing.
        QApplication::setActiveWindow(&m.window);
        QVERIFY(QTest::qWaitForWindowActive(&m.window));
        const QKeySequence seq(keys);
        QTest::keySequence(&m.window, seq);
        // Exactly one run, and its command and tab must match the row.
        QCOMPARE(m.ran.size(), 1);
        QCOMPARE(int(m.ran.first().command), command);
        QCOMPARE(m.ran.first().tab, tab);
    }

    // Hidden items stay hidden: Reports always, Edit until the Sale tab.
    void hiddenItems()
    {
        MenuWindow m;
        // Counts the visible top-level items of each bar; both must show exactly three.
        for (QMenuBar *bar : {m.eng, m.arab}) {
            int shownTop = 0;
            for (QAction *a : bar->actions())
                shownTop += a->isVisible() ? 1 : 0;
            QCOMPARE(shownTop, 3);   // View, Service, Help
        }
        QVERIFY(!m.window.findChild<QAction *>(QStringLiteral("Reports1"))->isVisible());
        QVERIFY(!m.window.findChild<QAction *>(QStringLiteral("AReports"))->isVisible());
    }

    // Captions are the menu table's own, mnemonic marks included; an Arabic
    // mark is not drawn (it would split the word) but kept.
    void captions_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Arabic About") << "AAbout" << "&حول االبرنامج";
        QTest::newRow("Arabic Cash") << "ACash" << "الصندوق ";
        QTest::newRow("Arabic Copy") << "CopyMenu1" << "نسخ عناصر افاتورة";
        QTest::newRow("Arabic Restore") << "N19" << "استرجاع النسخ الاحتياطي(خطر)ـ";
        QTest::newRow("English Restore") << "RestoreData1" << "!! Restore Data !!";
        QTest::newRow("English Store") << "Store1" << "S&tore";
        QTest::newRow("English Language") << "English1" << "English";
        QTest::newRow("Arabic Language") << "EnMenu" << "انجليزي";
    }

    void captions()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        MenuWindow m;
        // Actions are found by object name across the whole window, so the name may belong to
        // either bar.
        QAction *a = m.window.findChild<QAction *>(name);
        QVERIFY(a);
        QCOMPARE(markedCaption(a), text);
        // The drawn text loses the mark only when drawnWithoutMark says so; otherwise it equals
        // the marked caption.
        QCOMPARE(a->text(), drawnWithoutMark(text) ? captionWithoutMark(text) : text);
    }

    void tabPopups()
    {
        // ap receives the Arabic popup and ep the English one, as the caption checks show; each
        // triggered entry's command is recorded in ran.
        QMenu ep, ap;
        QList<MenuCommand> ran;
        buildTabPopups(&ep, &ap, [&ran](const MenuEntry &e) { ran << e.command; });
        QCOMPARE(ep.actions().size(), 2);
        QCOMPARE(ap.actions().at(0)->text(), QStringLiteral("تغيير الألوان"));
        QCOMPARE(ep.actions().at(1)->text(), QStringLiteral("Change Font"));
        // Arabic item 1 and then English item 0 give ChangeFont and then ChangeColor, so both
        // popups hold ChangeColor at index 0 and ChangeFont at index 1.
        ap.actions().at(1)->trigger();
        ep.actions().at(0)->trigger();
        QCOMPARE(ran, QList<MenuCommand>({MenuCommand::ChangeFont, MenuCommand::ChangeColor}));
    }
};

QTEST_MAIN(TestMenus)
#include "tst_menus.moc"
