/*
 * Sets captions on buttons, actions and tabs so that a caption whose marked letter is Arabic is
 * drawn with its mark removed, and gives it a QShortcut that does what Qt's own mnemonic would.
 * Each setter first stores the marked caption in a dynamic property and sets the shown text. It
 * then deletes the shortcuts it made before, found by a tag property on direct QShortcut children,
 * and adds new ones. markedCaption() and markedTabCaption() return the stored caption only while
 * the shown text still matches it. Action shortcuts go on the menus and menu bars the action is in
 * at the time of the call. Tab shortcuts follow enabling only when syncTabMnemonics() is called.
 */
#include "ui/gui/Mnemonics.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QShortcut>
#include <QTabBar>

namespace {

// Stored on a button or action and compared with the shown text when read back, so a later plain
// setText wins.
const char *MarkedProperty = "markedCaption";
// Stored on a tab bar as a list indexed by tab; tabs never given a marked caption hold null
// strings there.
const char *MarkedTabsProperty = "markedTabCaptions";
// Tags each created shortcut with its target ("button", the action pointer, or a tab index), so
// removeShortcuts deletes only that target's keys.
const char *ShortcutForProperty = "_mnemonicFor";
const char *ShortcutTabProperty = "_mnemonicTab";

// Position of the marked letter, or -1.
int markedLetter(const QString &caption)
{
    // The loop stops before the last character, so a trailing lone "&" marks nothing. For "A&&B&c"
    // it skips the "&&" at 1 and returns 5, the "c".
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption.at(i) != QLatin1Char('&'))
            continue;
        if (caption.at(i + 1) == QLatin1Char('&')) {
            ++i;   // "&&" is a drawn "&"
            continue;
        }
        return i + 1;
    }
    return -1;
}

// The text to give a widget so that Qt draws `caption` without a mark.
QString escapedWithoutMark(const QString &caption)
{
    // For "&Sale && Co": without the mark this gives "Sale & Co", escaped to "Sale && Co", which
    // Qt draws as "Sale & Co" with no underline.
    return captionWithoutMark(caption).replace(QLatin1Char('&'), QLatin1String("&&"));
}

QString shownText(const QString &caption)
{
    // Latin captions pass unchanged, so Qt keeps its own mnemonic and underline for them.
    return drawnWithoutMark(caption) ? escapedWithoutMark(caption) : caption;
}

// The letter alone, as typed while a menu is open.
QKeySequence plainKey(const QKeySequence &altKey)
{
    // key() drops the Alt modifier, leaving the letter alone.
    return altKey.isEmpty() ? QKeySequence() : QKeySequence(altKey[0].key());
}

// Only direct children are searched, which is where addShortcut puts them.
void removeShortcuts(QObject *holder, const char *property, const QVariant &value)
{
    for (QShortcut *s : holder->findChildren<QShortcut *>(Qt::FindDirectChildrenOnly))
        if (s->property(property) == value)
            delete s;
}

QShortcut *addShortcut(QWidget *holder, const QKeySequence &key, const char *property, const QVariant &value)
{
    // Parented to the holder, so the shortcut is deleted with it. WindowShortcut makes it active
    // while the holder's window is active.
    auto *s = new QShortcut(key, holder);
    s->setContext(Qt::WindowShortcut);
    s->setProperty(property, value);
    return s;
}

// What a mnemonic does inside an open menu: the item becomes current and
// runs (a submenu opens), as Return would do.
void runInMenu(QMenu *menu, QAction *action)
{
    // Hidden or disabled items are skipped, so the key cannot run what the user could not pick.
    if (!action->isVisible() || !action->isEnabled())
        return;
    menu->setActiveAction(action);
    // Sending Return lets the menu's own key handling trigger the action or open its submenu.
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &press);
}

} // namespace

QString captionWithoutMark(const QString &caption)
{
    QString out;
    out.reserve(caption.size());
    for (int i = 0; i < caption.size(); ++i) {
        const QChar c = caption.at(i);
        // A trailing lone "&" falls through and is kept, so "&&A&b" becomes "&Ab" and "A&" stays
        // "A&".
        if (c == QLatin1Char('&') && i + 1 < caption.size()) {
            out += caption.at(++i);   // the marked letter, or the second "&" of "&&"
            continue;
        }
        out += c;
    }
    return out;
}

QKeySequence mnemonicKey(const QString &caption)
{
    const int at = markedLetter(caption);
    if (at < 0)
        return {};
    // The letter is upper-cased and used as the key code, so "&sale" gives Alt+S; an Arabic letter
    // keeps its own Unicode value as the code.
    return QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(caption.at(at).toUpper().unicode())));
}

bool drawnWithoutMark(const QString &caption)
{
    const int at = markedLetter(caption);
    return at >= 0 && caption.at(at).script() == QChar::Script_Arabic;
}

void setCaption(QAbstractButton *button, const QString &caption)
{
    if (!button)
        return;
    // The property is written before setText, so markedCaption() sees a matching pair. The old
    // shortcut is removed even for a Latin caption, so a switch back to English leaves no extra
    // Alt key beside Qt's mnemonic.
    button->setProperty(MarkedProperty, caption);
    button->setText(shownText(caption));
    removeShortcuts(button, ShortcutForProperty, QStringLiteral("button"));
    if (!drawnWithoutMark(caption))
        return;
    QShortcut *s = addShortcut(button, mnemonicKey(caption), ShortcutForProperty, QStringLiteral("button"));
    // Through the QPointer the handlers do nothing once the button is gone; animateClick shows the
    // press and then emits clicked.
    QPointer<QAbstractButton> b(button);
    QObject::connect(s, &QShortcut::activated, button, [b] {
        if (!b || !b->isEnabled())
            return;
        b->setFocus(Qt::ShortcutFocusReason);
        b->animateClick();
    });
    // Two controls share the key: each press moves the focus on, as Qt does
    // with its own mnemonics.
    QObject::connect(s, &QShortcut::activatedAmbiguously, button, [b] {
        if (b && b->isEnabled())
            b->setFocus(Qt::ShortcutFocusReason);
    });
}

void setCaption(QAction *action, const QString &caption)
{
    if (!action)
        return;
    action->setProperty(MarkedProperty, caption);
    action->setText(shownText(caption));
    // The action pointer as tag separates this action's shortcuts from those of other actions in
    // the same menu or bar.
    const QVariant key = QVariant::fromValue<QObject *>(action);
    for (QObject *holder : action->associatedObjects()) {
        auto *widget = qobject_cast<QWidget *>(holder);
        if (!widget)
            continue;
        removeShortcuts(widget, ShortcutForProperty, key);
        if (!drawnWithoutMark(caption))
            continue;
        QPointer<QAction> a(action);
        // In a menu bar, making the action active opens its menu; both signals open it, so a key
        // shared with another shortcut still works.
        if (auto *bar = qobject_cast<QMenuBar *>(widget)) {
            QPointer<QMenuBar> b(bar);
            QShortcut *s = addShortcut(bar, mnemonicKey(caption), ShortcutForProperty, key);
            auto open = [a, b] {
                if (a && b && a->isVisible() && a->isEnabled())
                    b->setActiveAction(a);
            };
            QObject::connect(s, &QShortcut::activated, bar, open);
            QObject::connect(s, &QShortcut::activatedAmbiguously, bar, open);
        } else if (auto *menu = qobject_cast<QMenu *>(widget)) {
            QPointer<QMenu> m(menu);
            auto run = [a, m] {
                if (a && m)
                    runInMenu(m, a);
            };
            // Inside an open menu the letter alone works, and with Alt.
            for (const QKeySequence &k : {mnemonicKey(caption), plainKey(mnemonicKey(caption))}) {
                QShortcut *s = addShortcut(menu, k, ShortcutForProperty, key);
                QObject::connect(s, &QShortcut::activated, menu, run);
                QObject::connect(s, &QShortcut::activatedAmbiguously, menu, run);
            }
        }
    }
}

void setTabCaption(QTabBar *bar, int index, const QString &caption)
{
    if (!bar || index < 0 || index >= bar->count())
        return;
    // Pads the list to the tab count, so indexing by `index` below is always in range.
    QStringList marked = bar->property(MarkedTabsProperty).toStringList();
    while (marked.size() < bar->count())
        marked << QString();
    marked[index] = caption;
    bar->setProperty(MarkedTabsProperty, marked);
    bar->setTabText(index, shownText(caption));
    // Shortcuts are tagged by index, so replacing one tab's caption deletes only that tab's key.
    removeShortcuts(bar, ShortcutTabProperty, index);
    // Without its underline the tab tells its key in its tool tip.
    bar->setTabToolTip(index, drawnWithoutMark(caption) ? mnemonicKey(caption).toString(QKeySequence::NativeText)
                                                        : QString());
    // A Latin caption has cleared the tab's tool tip above and gets no shortcut.
    if (!drawnWithoutMark(caption))
        return;
    QShortcut *s = addShortcut(bar, mnemonicKey(caption), ShortcutTabProperty, index);
    // The shortcut starts enabled only if the tab is; later changes need syncTabMnemonics().
    s->setEnabled(bar->isTabEnabled(index));
    QPointer<QTabBar> b(bar);
    auto show = [b, index] {
        // Index and count are checked again at press time, since tabs may have been removed after
        // the shortcut was made.
        if (b && index < b->count() && b->isTabEnabled(index) && b->isTabVisible(index))
            b->setCurrentIndex(index);
    };
    QObject::connect(s, &QShortcut::activated, bar, show);
    QObject::connect(s, &QShortcut::activatedAmbiguously, bar, show);
}

QString markedCaption(const QObject *target)
{
    if (!target)
        return {};
    // A caption set past setCaption() (plain setText) is what it says.
    const QString marked = target->property(MarkedProperty).toString();
    // After setCaption(b, "&Sale") and then b->setText("Buy"), shownText("&Sale") is "&Sale", not
    // "Buy", so "Buy" is returned.
    if (auto *b = qobject_cast<const QAbstractButton *>(target))
        return !marked.isNull() && shownText(marked) == b->text() ? marked : b->text();
    if (auto *a = qobject_cast<const QAction *>(target))
        return !marked.isNull() && shownText(marked) == a->text() ? marked : a->text();
    if (auto *m = qobject_cast<const QMenu *>(target))
        return markedCaption(m->menuAction());
    return {};
}

QString markedTabCaption(const QTabBar *bar, int index)
{
    if (!bar || index < 0 || index >= bar->count())
        return {};
    const QStringList marked = bar->property(MarkedTabsProperty).toStringList();
    const QString d = marked.value(index);
    // value() gives a null string past the end of the list, so the tab's own text is returned.
    return !d.isNull() && shownText(d) == bar->tabText(index) ? d : bar->tabText(index);
}

void syncTabMnemonics(QTabBar *bar)
{
    if (!bar)
        return;
    for (QShortcut *s : bar->findChildren<QShortcut *>(Qt::FindDirectChildrenOnly)) {
        // Shortcuts without the tab tag give an invalid QVariant and are left alone.
        const QVariant tab = s->property(ShortcutTabProperty);
        if (tab.isValid())
            s->setEnabled(bar->isTabEnabled(tab.toInt()));
    }
}
