#pragma once
#include "ui/LanguageTable.h"

#include <QList>
#include <QString>
#include <QStringList>

class QAbstractItemView;
class QMenu;
class QObject;
class QWidget;

// Applies language-table rows to the controls of a window.
//
// A row's object is looked up by Qt objectName among the window's widgets,
// actions and menus (dialogs and other windows parented to it are not
// searched: they have tables of their own). The window itself is the target
// of a row named after its object name or its class name ("TStoreForm",
// "MoneyForm"); "Form.Control" names a control inside a named child.
//
// What each property does:
//   text     caption of a button, check box, label, action; title of a group
//            box or menu; text of an edit; window title of a window
//   title    title of a group box or menu; window title of any other widget
//   tooltip  (or hint) the tool tip
//   items    radio-group items, combo box or list items, separated by '|'
//            (a radio group: the declared `items` property when there is
//            one, else the radio buttons inside it in order)
//   columns  horizontal header titles, separated by '|'; views keep them in
//            the dynamic property "columns" so that a model set later gets
//            them through reapplyColumnTitles()
//   visible  1/0; windows are never opened or closed by a row
//   rtl      1/0, the control's reading direction
//   color    font colour by name ("black", "white", "#rrggbb"); objects
//            without a palette get the dynamic property "color"
//   format   display format; date edits take it in Qt notation, anything
//            else keeps it in the dynamic property "format" as written
//   menu     the named menu bar (or menu) is shown and the other language's
//            one hidden
//   popup    the named menu becomes the target's context menu
//   tabN     caption of page N of a tab widget
//   other    any property the target's class declares (Q_PROPERTY)

enum class RowResult {
    Applied,
    MissingTarget,   // no object of that name in the window
    NotApplicable,   // the target has no such property
};

// The name of the table file that belongs to the window: its class name when
// a table of that name exists, else its object name, else "T" + object name.
// Empty when none exists.
QString languageTableName(const QWidget *window);

// Applies one row; `window` is where its target is looked up.
RowResult applyLanguageRow(QWidget *window, const LanguageRow &row, bool arabic);

// Applies every row of `table` in order; rows whose target is missing or
// does not take the property are skipped.
void applyLanguage(QWidget *window, const LanguageTable &table, bool arabic);

// Applies every row of the language table named after `window` (its class
// name, e.g. "TStoreForm", or else its object name; see languageTableName)
// in the chosen language. Rows whose target does not exist are skipped.
// Returns false when the window has no table.
bool applyLanguage(QWidget *window, bool arabic);

// Applies the window's own table file to every window that has one: the
// given windows and, when `windows` is empty, every top-level window of the
// application. Returns how many windows had a table.
int applyLanguageToWindows(const QList<QWidget *> &windows, bool arabic);

// Objects named by rows of the window's table (or of `table`) that the
// window does not hold, including the menus named by "menu" and "popup"
// rows. Applying skips them; a test lists them.
QStringList missingTargets(QWidget *window);
QStringList missingTargets(QWidget *window, const LanguageTable &table);

// Every row that would not apply, as "line N: object property: reason".
QStringList unappliedRows(QWidget *window, const LanguageTable &table);

// After a view gets a (new) model: gives the model the column titles the
// language table last set on the view.
void reapplyColumnTitles(QAbstractItemView *view);

// The menu the language table made the target's pop-up menu, or nullptr.
QMenu *languagePopupMenu(QWidget *target);

// Every object of the window with that name (see above for what is searched).
QList<QObject *> findLanguageTargets(QWidget *window, const QString &name);
