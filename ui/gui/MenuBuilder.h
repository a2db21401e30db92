#pragma once
#include "ui/MenuTable.h"

#include <functional>

class QMenu;
class QMenuBar;

// Fills the English and the Arabic main menu bars from mainMenuTable(): each
// submenu becomes a QMenu and each item a QAction, named and captioned as in
// the table, with its shortcut; triggering an item calls `run` with its
// entry. Hidden entries (Edit, Reports) are built but not shown. Which of the
// two bars is visible is the language table's business (row "menu").
void buildMainMenus(QMenuBar *engMenu, QMenuBar *arabMenu,
                    const std::function<void(const MenuEntry &)> &run);

// Fills the tab pop-up menus `EPMenu` and `APMenu` from tabPopupTable().
void buildTabPopups(QMenu *epMenu, QMenu *apMenu,
                    const std::function<void(const MenuEntry &)> &run);
