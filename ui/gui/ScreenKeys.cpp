/*
 * Binds a key to a callback for a whole screen and keeps that key named in a control's tool tip.
 * attach() creates a QShortcut parented to the screen in WidgetWithChildrenShortcut context and,
 * when a control is given, a KeyInToolTip helper owned by that control. The helper filters the
 * control's events and appends the key again whenever its tool tip is replaced.
 */
#include "ui/gui/ScreenKeys.h"

#include <QAbstractButton>
#include <QEvent>
#include <QShortcut>
#include <QWidget>

namespace ScreenKeys {

namespace {

// Keeps "(key)" at the end of a control's tool tip, whatever text the
// language table gives it.
class KeyInToolTip : public QObject {
public:
    // Parented to the control, so the filter is deleted with it; the current tool tip is marked at
    // once.
    KeyInToolTip(QWidget *control, const QKeySequence &key)
        : QObject(control), m_control(control), m_key(key.toString(QKeySequence::NativeText))
    {
        control->installEventFilter(this);
        mark();
    }

    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::ToolTipChange)
            mark();
        // Returning false lets every event reach the control unchanged.
        return false;
    }

private:
    void mark()
    {
        const QString suffix = QStringLiteral(" (%1)").arg(m_key);
        const QString tip = m_control->toolTip();
        // The check stops the setToolTip below, which raises another ToolTipChange, from appending
        // twice. With Ctrl+S, "Save" becomes "Save (Ctrl+S)" and an empty tip becomes "Ctrl+S".
        if (tip.endsWith(suffix) || tip == m_key)
            return;
        m_control->setToolTip(tip.isEmpty() ? m_key : tip + suffix);
    }

    QWidget *m_control;
    QString m_key;
};

} // namespace

void attach(QWidget *screen, const QKeySequence &key, QWidget *shown, std::function<void()> action)
{
    auto *shortcut = new QShortcut(key, screen);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(shortcut, &QShortcut::activated, screen, std::move(action));
    if (shown)
        new KeyInToolTip(shown, key);
}

void clickIfOffered(QAbstractButton *button)
{
    // click() emits clicked at once, without the press animation.
    if (button && button->isEnabled() && button->isVisible())
        button->click();
}

} // namespace ScreenKeys
