#pragma once
#include <QKeySequence>

#include <functional>

class QAbstractButton;
class QWidget;

// The keys a cashier learns once and finds on every screen that has the
// action: a new document (or catalogue row), saving the line being typed,
// and the search. None takes a key the menus use (F1–F12, the Alt letters,
// Ctrl+A/E/B/P, Shift+Insert).
namespace ScreenKeys {

inline const QKeySequence NewDocument{Qt::CTRL | Qt::Key_N};
inline const QKeySequence SaveLine{Qt::CTRL | Qt::Key_S};
inline const QKeySequence Search{Qt::CTRL | Qt::Key_F};

// `key` runs `action` while the focus is on `screen` or inside it. The tool
// tip of `shown` names the key after its own text, also after every
// language switch sets that text again.
void attach(QWidget *screen, const QKeySequence &key, QWidget *shown, std::function<void()> action);

// Clicks the button as the mouse would, only while the user could: shown
// and enabled.
void clickIfOffered(QAbstractButton *button);

} // namespace ScreenKeys
