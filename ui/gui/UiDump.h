#pragma once
#include <QList>
#include <QString>
#include <QStringList>

class QWidget;

// A plain-text picture of the interface, for scripts and tests: one JSON
// object per line for every named widget, action and menu of each window,
// then of every dialog the window owns (made by then, shown or not; a
// dialog passed too is described once):
//   object, class, window, visible, enabled, rtl (widgets), text, items,
//   columns,
//   shortcut (actions), tooltip (when set), format (date edits).
// "window" names the window or dialog a line belongs to: its form class for
// a window of ours (TStoreForm, TNewInvForm), else its object name.
// "visible" of a widget is whether it shows when its window shows; of a
// menu or action whether it is set visible. "text" is the caption, title,
// edit text (never of a password edit) or window title as the kind has it.
// A tab widget gets, after its own line, one line per page:
//   {"object":"TNote","class":"tab","tab":3,"text":"&Codes",...}.
// "items" holds the items of a radio group, combo box or list, "columns"
// the column titles of a grid. Every screen is described, pages not shown
// too ("visible" false).
QStringList uiDumpLines(const QList<QWidget *> &windows);

// Writes uiDumpLines() to `file` (UTF-8). False when the file cannot be
// written.
bool dumpUi(const QList<QWidget *> &windows, const QString &file);

// "morvane --dump-ui FILE [--lang ar|en]": what the command line asks.
struct UiDumpRequest {
    bool requested = false;   // --dump-ui was given
    QString file;
    bool hasLanguage = false; // --lang was given
    bool arabic = true;
    QString error;            // set when the options are incomplete or wrong
};
UiDumpRequest uiDumpRequest(const QStringList &arguments);
