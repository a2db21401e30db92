#pragma once
#include <QList>
#include <QString>

// What a main-menu or pop-up item does. The main window maps each command to
// its handler; submenus only hold items.
enum class MenuCommand {
    Submenu,
    GoTab,           // go to `tab`
    About,           // go to tab 5 and apply the language again
    Cash,            // tab 14, cash view (CDRG item 0)
    Dept,            // tab 14, debts view (CDRG item 1)
    Exit,            // close the main window
    CopyBillItems,
    PasteBillItems,
    Arabic,          // Arabic interface
    English,         // English interface
    Calculator,
    BackUp,
    Restore,
    ChangeColor,
    ChangeFont,
    Print,
    ProgramHelp,
    Reports,         // exists in both menus and is never shown
    NewNumberedBill, // no menu item: the Options tab's button for a sale bill under a chosen number
};

// One item of the two main menus: the English menu (`EngMenu`) and the
// Arabic menu (`ArabMenu`) hold the same commands with the same shortcuts;
// each menu keeps its own language whatever the interface language is.
struct MenuEntry {
    QString englishName;   // QAction / QMenu object name in EngMenu
    QString arabicName;    // ... in ArabMenu
    QString englishText;
    QString arabicText;
    QString shortcut;      // QKeySequence text, "" for none
    MenuCommand command;
    int tab;               // for GoTab (and the fixed tab of About/Cash/Dept), else -1
    QString parent;        // englishName of the submenu holding it; "" = top level
    bool visible;          // false: built but hidden (Reports, and Edit until the Sale tab shows it)
};

// Every item of the two main menus, submenus before their items, in menu
// order.
const QList<MenuEntry> &mainMenuTable();

// The tab pop-up menus: `EPMenu` (English) and `APMenu` (Arabic).
const QList<MenuEntry> &tabPopupTable();

// The entry with this English or Arabic object name, or nullptr.
const MenuEntry *findMenuEntry(const QString &name);
