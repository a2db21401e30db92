// The two main menus (English and Arabic, one shown at a time) and the tab
// pop-up menus, built from the menu table; each command maps to its handler.
#include "app/gui/TStoreForm.h"

#include "app/gui/TabScreen.h"
#include "ui/gui/MenuBuilder.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

// Both menu bars go into one holder widget that becomes the window's menu widget. The English bar
// starts hidden, so only the Arabic bar shows at first. The tab pop-ups are built as the same
// English and Arabic pair.
void TStoreForm::buildMenus()
{
    auto *holder = new QWidget(this);
    holder->setObjectName(QStringLiteral("MenuHolder"));
    auto *column = new QVBoxLayout(holder);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    EngMenu = buildMenuBar(false);
    ArabMenu = buildMenuBar(true);
    column->addWidget(EngMenu);
    column->addWidget(ArabMenu);
    EngMenu->setVisible(false);
    setMenuWidget(holder);

    EPMenu = new QMenu(this);
    EPMenu->setObjectName(QStringLiteral("EPMenu"));
    APMenu = new QMenu(this);
    APMenu->setObjectName(QStringLiteral("APMenu"));

    // Every entry, from the main menus or the pop-ups, ends in runMenuCommand with its command and
    // tab, so one switch handles both families.
    auto run = [this](const MenuEntry &e) { runMenuCommand(e.command, e.tab); };
    buildMainMenus(EngMenu, ArabMenu, run);
    buildTabPopups(EPMenu, APMenu, run);
    // Commands whose screens are not part of the program yet stay disabled
    // until their screen enables them.
    const MenuCommand pending[] = {MenuCommand::CopyBillItems, MenuCommand::PasteBillItems, MenuCommand::Calculator,
                                   MenuCommand::BackUp, MenuCommand::Restore, MenuCommand::ChangeColor,
                                   MenuCommand::ChangeFont, MenuCommand::Print, MenuCommand::ProgramHelp,
                                   MenuCommand::Reports};
    // This runs after both builds because commandActions finds actions by object name among this
    // window's children. Called earlier, it would cache an empty list for the command.
    for (MenuCommand c : pending)
        enableMenuCommand(c, false);
    TNote->tabBar()->setContextMenuPolicy(Qt::CustomContextMenu);
    // The pop-up is picked from state.MyArabic at each right click, so a later language switch
    // needs no new connection.
    connect(TNote->tabBar(), &QWidget::customContextMenuRequested, this, [this](const QPoint &pos) {
        (state.MyArabic ? APMenu : EPMenu)->popup(TNote->tabBar()->mapToGlobal(pos));
    });
}

// The bar is kept non-native so it stays inside the holder and the two-bar swap remains visible,
// rather than moving into a platform menu bar.
QMenuBar *TStoreForm::buildMenuBar(bool arabic)
{
    auto *bar = new QMenuBar(this);
    bar->setObjectName(arabic ? QStringLiteral("ArabMenu") : QStringLiteral("EngMenu"));
    bar->setNativeMenuBar(false);
    return bar;
}

void TStoreForm::runMenuCommand(MenuCommand command, int tab)
{
    switch (command) {
    case MenuCommand::GoTab:
        GoTab(tab);
        break;
    // After the About tab is shown, SetMyArabic is called with the unchanged language, which runs
    // the whole language pass again.
    case MenuCommand::About:
        GoTab(TabPage::About);
        SetMyArabic(state.MyArabic);
        break;
    case MenuCommand::Cash:
    case MenuCommand::Dept:
        GoTab(TabPage::Accounts);
        break;
    case MenuCommand::Exit:
        Exit2Click();
        break;
    case MenuCommand::Arabic:
        // The command sets the opposite language and toggles, so that the
        // customer layout switch (QestoChk) still forces English.
        state.MyArabic = false;
        ArEnClick();
        break;
    // This mirrors the Arabic case: MyArabic is set to true, so the toggle in ArEnClick lands on
    // English unless QestoChk forces it.
    case MenuCommand::English:
        state.MyArabic = true;
        ArEnClick();
        break;
    default:
        // The screen shown first (copy and paste act on its document), then
        // the commands of other subsystems.
        if (TabScreen *s = screen(state.CurrentTab); s && s->runCommand(command))
            break;
        // menuCommand is an optional callback. A command that neither the current screen nor this
        // callback handles does nothing.
        if (menuCommand)
            menuCommand(command);
        break;
    }
}

// Unlike the default branch above, this also asks every other non-null screen in tab order and
// stops at the first that accepts. For example, with tab 2 current, tab 2 is asked first, then 0,
// 1, 3 and so on.
bool TStoreForm::runScreenCommand(MenuCommand command)
{
    if (TabScreen *s = screen(state.CurrentTab); s && s->runCommand(command))
        return true;
    for (int tab = 0; tab < TabCount; ++tab)
        if (tab != state.CurrentTab && panels[tab] && panels[tab]->runCommand(command))
            return true;
    return false;
}

// The result is cached per command on first request, empty lists included. Each matching entry can
// add up to two actions, its English and its Arabic one. QPointer makes a deleted action read as
// null instead of dangling.
const QList<QPointer<QAction>> &TStoreForm::commandActions(MenuCommand command)
{
    auto it = m_commandActions.find(command);
    if (it == m_commandActions.end()) {
        QList<QPointer<QAction>> found;
        QList<MenuEntry> entries = mainMenuTable();
        entries += tabPopupTable();
        for (const MenuEntry &e : entries) {
            if (e.command != command)
                continue;
            for (const QString &name : {e.englishName, e.arabicName})
                if (auto *a = findChild<QAction *>(name))
                    found << a;
        }
        it = m_commandActions.emplace(command, found).first;
    }
    return it->second;
}

void TStoreForm::enableMenuCommand(MenuCommand command, bool enabled)
{
    // Null pointers from the cache are skipped.
    for (const QPointer<QAction> &a : commandActions(command))
        if (a)
            a->setEnabled(enabled);
}

void TStoreForm::showEditMenus(bool visible)
{
    // The two edit menus are found by object name on the first call and kept. Hiding a menu's
    // action removes its title from the bar.
    if (m_editMenus.isEmpty())
        for (const char *name : {"EditMenu", "EditMenu1"})
            m_editMenus << findChild<QMenu *>(QLatin1String(name));
    for (const QPointer<QMenu> &m : m_editMenus)
        if (m)
            m->menuAction()->setVisible(visible);
}
