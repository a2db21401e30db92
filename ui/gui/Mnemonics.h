#pragma once
#include <QKeySequence>
#include <QString>

class QAbstractButton;
class QAction;
class QObject;
class QTabBar;

// Captions with a keyboard mnemonic ("&Sale", "م&بيعات").
//
// Qt draws the underline of a mnemonic by giving the marked letter a format
// of its own, and a change of format ends a shaping run: an Arabic letter
// marked so stands alone, unjoined from its word. A caption whose marked
// letter is Arabic is therefore drawn without the mark, and its Alt+letter
// key is registered beside it as a shortcut that does what the mnemonic
// would (click the button, show the tab, open the menu, run the menu item).
// Latin captions keep Qt's own mnemonics and underline. A tab drawn so
// names its key in its tool tip.
//
// The caption with its mark stays readable through
// markedCaption() (the interface dump reports it).

// The caption without its mark ("&&" reads as "&").
QString captionWithoutMark(const QString &caption);
// The Alt+letter key of the caption's mark; empty when it has none.
QKeySequence mnemonicKey(const QString &caption);
// Whether the caption is drawn without its mark (its marked letter is
// Arabic).
bool drawnWithoutMark(const QString &caption);

// Sets the caption of a button or check box, a menu action (a submenu's
// menuAction() too) or a tab. A menu action must already be in its menu or
// menu bar.
void setCaption(QAbstractButton *button, const QString &caption);
void setCaption(QAction *action, const QString &caption);
void setTabCaption(QTabBar *bar, int index, const QString &caption);

// The caption with its mark, whichever way it is drawn.
QString markedCaption(const QObject *target);
QString markedTabCaption(const QTabBar *bar, int index);

// A tab's Alt+letter key works only while the tab is enabled; call after
// enabling or disabling tabs so that a disabled tab does not compete with a
// menu for the same key.
void syncTabMnemonics(QTabBar *bar);
