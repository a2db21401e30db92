/*
 * Asks the system for a keyboard layout and switches it for fields as they take the focus. select
 * records the layout name and counts the request before activate, so tests can read what was
 * asked; on Windows activate loads the layout and sets it for the whole process, elsewhere it only
 * reports success. KeyboardOnFocus is an event filter owned by its field that, on each focus-in,
 * asks its predicate and passes the answer to SetKeyBoardLanguage.
 */
#include "ui/KeyboardLayout.h"

#include <QEvent>

#ifdef Q_OS_WIN
#include <qt_windows.h>
#endif

void KeyboardLayout::select(bool arabic)
{
    // Recorded before activation and kept even when the platform refuses, since select ignores
    // activate's result.
    m_last = layoutName(arabic);
    ++m_count;
    activate(m_last);
}

bool KeyboardLayout::activate(const QString &layout)
{
#ifdef Q_OS_WIN
    const std::wstring name = layout.toStdWString();
    HKL hkl = LoadKeyboardLayoutW(name.c_str(), KLF_ACTIVATE);
    if (!hkl)
        return false;
    return ActivateKeyboardLayout(hkl, KLF_SETFORPROCESS) != nullptr;
#else
    Q_UNUSED(layout);
    return true;
#endif
}

void SetKeyBoardLanguage(KeyboardLayout &layout, bool arabic)
{
    layout.select(arabic);
}

KeyboardOnFocus::KeyboardOnFocus(QObject *field, KeyboardLayout &layout, std::function<bool()> arabic)
    : QObject(field), m_layout(layout), m_arabic(std::move(arabic))
{
    setObjectName(QStringLiteral("KeyboardOnFocus"));
    field->installEventFilter(this);
}

KeyboardOnFocus *KeyboardOnFocus::attach(QObject *field, KeyboardLayout &layout, std::function<bool()> arabic)
{
    if (!field)
        return nullptr;
    // One filter per field: attaching again replaces the choice.
    if (auto *old = field->findChild<KeyboardOnFocus *>(QString(), Qt::FindDirectChildrenOnly))
        delete old;
    return new KeyboardOnFocus(field, layout, std::move(arabic));
}

KeyboardOnFocus *KeyboardOnFocus::attach(QObject *field, KeyboardLayout &layout, bool arabic)
{
    return attach(field, layout, [arabic] { return arabic; });
}

bool KeyboardOnFocus::eventFilter(QObject *watched, QEvent *event)
{
    // An empty predicate means no request at all.
    if (event->type() == QEvent::FocusIn && m_arabic)
        SetKeyBoardLanguage(m_layout, m_arabic());
    // The event is never consumed, so the field still gets its focus.
    return QObject::eventFilter(watched, event);
}
