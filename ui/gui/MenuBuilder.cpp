/*
 * Builds menu bars and pop-up menus from the menu tables, one pass per language. Each table row
 * becomes either a submenu or an action whose trigger hands the row to a caller-supplied callback.
 * The same table fills the English and the Arabic container; only object names and captions
 * differ, and the Arabic containers read right to left. A row's parent is looked up among submenus
 * already built in the same pass, so a submenu row has to come before the rows that name it as
 * parent.
 */
#include "ui/gui/MenuBuilder.h"

#include "ui/gui/Mnemonics.h"

#include <QAction>
#include <QHash>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

namespace {

void fill(QWidget *top, bool arabic, const QList<MenuEntry> &table,
          const std::function<void(const MenuEntry &)> &run)
{
    // Keyed by English name so both passes resolve `parent` the same way. An unknown or
    // not-yet-built parent gives nullptr, and the row then goes into the top container.
    QHash<QString, QMenu *> submenus;   // by English name, the key of `parent`
    for (const MenuEntry &e : table) {
        const QString &name = arabic ? e.arabicName : e.englishName;
        const QString &text = arabic ? e.arabicText : e.englishText;
        QMenu *parentMenu = e.parent.isEmpty() ? nullptr : submenus.value(e.parent);
        QWidget *container = parentMenu ? static_cast<QWidget *>(parentMenu) : top;

        if (e.command == MenuCommand::Submenu) {
            auto *menu = new QMenu(container);
            menu->setObjectName(name);
            if (arabic)
                menu->setLayoutDirection(Qt::RightToLeft);
            if (auto *bar = qobject_cast<QMenuBar *>(container))
                bar->addMenu(menu);
            else
                static_cast<QMenu *>(container)->addMenu(menu);
            setCaption(menu->menuAction(), text);   // once in its bar, for its Alt key
            menu->menuAction()->setVisible(e.visible);
            submenus.insert(e.englishName, menu);
            continue;
        }

        auto *action = new QAction(container);
        action->setObjectName(name);
        if (!e.shortcut.isEmpty())
            action->setShortcut(QKeySequence(e.shortcut));
        action->setVisible(e.visible);
        container->addAction(action);
        setCaption(action, text);
        // The lambda holds its own copies of the row and of run, so neither needs to outlive this
        // call; a null run makes the action do nothing.
        const MenuEntry entry = e;
        QObject::connect(action, &QAction::triggered, action, [run, entry] {
            if (run)
                run(entry);
        });
    }
}

} // namespace

void buildMainMenus(QMenuBar *engMenu, QMenuBar *arabMenu,
                    const std::function<void(const MenuEntry &)> &run)
{
    if (engMenu)
        fill(engMenu, false, mainMenuTable(), run);
    if (arabMenu) {
        // The Arabic menu reads from the right whatever the interface is.
        arabMenu->setLayoutDirection(Qt::RightToLeft);
        fill(arabMenu, true, mainMenuTable(), run);
    }
}

void buildTabPopups(QMenu *epMenu, QMenu *apMenu,
                    const std::function<void(const MenuEntry &)> &run)
{
    if (epMenu)
        fill(epMenu, false, tabPopupTable(), run);
    if (apMenu) {
        // The Arabic pop-up reads from the right whatever the interface language is.
        apMenu->setLayoutDirection(Qt::RightToLeft);
        fill(apMenu, true, tabPopupTable(), run);
    }
}
