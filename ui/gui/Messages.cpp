/*
 * Shows the program's message boxes in Arabic or English. Each public call picks the text for the
 * language and a caption for its kind, then either passes the message to a test hook or builds a
 * QMessageBox with the kind's icon and buttons. Button texts are set here rather than left to Qt,
 * and buttons are widened to fit them. setAnswerProvider swaps the hook and returns the old one.
 * AutoAnswer installs a hook for its lifetime that records and answers every message, then
 * restores the previous hook.
 */
#include "ui/gui/Messages.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>

#include <algorithm>

namespace Messages {

namespace {

// The hook tests set; empty in the program.
AnswerProvider &provider()
{
    static AnswerProvider p;
    return p;
}

QString buttonText(QMessageBox::StandardButton b, bool arabic)
{
    switch (b) {
    case QMessageBox::Yes: return arabic ? QStringLiteral("نعم") : QStringLiteral("&Yes");
    case QMessageBox::No: return arabic ? QStringLiteral("لا") : QStringLiteral("&No");
    // Any other standard button, Ok included, gets the OK text.
    default: return arabic ? QStringLiteral("موافق") : QStringLiteral("OK");
    }
}

bool show(QWidget *parent, Kind kind, bool arabic, const QString &arText, const QString &enText,
          bool defaultYes)
{
    Message m;
    m.kind = kind;
    m.arabic = arabic;
    m.caption = caption(kind, arabic);
    m.text = arabic ? arText : enText;
    // When a hook is set, no box is shown and the hook's return value is the answer.
    if (provider())
        return provider()(m);

    QMessageBox::Icon icon = QMessageBox::Information;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    switch (kind) {
    case Kind::YesNo: icon = QMessageBox::Question; buttons = QMessageBox::Yes | QMessageBox::No; break;
    case Kind::YesOnly: icon = QMessageBox::Information; buttons = QMessageBox::Yes; break;
    // Warning and Inform keep the single Ok button and differ only in icon and caption.
    case Kind::Warning: icon = QMessageBox::Warning; break;
    case Kind::Inform: break;
    }
    QMessageBox box(icon, m.caption, m.text, buttons, parent);
    box.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Our own button texts, so that the box reads in the interface language
    // whether or not Qt's translation is installed.
    for (QAbstractButton *b : box.buttons()) {
        b->setText(buttonText(box.standardButton(b), arabic));
        // Room for the whole text and a margin on both sides, measured on
        // the shaped text in the button's own font: the style's narrowest
        // button leaves a short Arabic word against its border, or cut.
        QString shown = b->text();
        // The '&' marks the Alt key and is not drawn, so it is left out of the measurement.
        shown.remove(QLatin1Char('&'));
        // Example: a button margin of 6 gives a side of 18. A 50-pixel text then needs 86, so the
        // floor of 88 wins unless the size hint is wider.
        const int side = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b) + 12;
        b->setMinimumWidth(std::max({b->sizeHint().width(), b->fontMetrics().horizontalAdvance(shown) + 2 * side, 88}));
    }
    if (kind == Kind::YesNo) {
        box.setDefaultButton(defaultYes ? QMessageBox::Yes : QMessageBox::No);
        // Escape answers No.
        box.setEscapeButton(QMessageBox::No);
    }
    const int answer = box.exec();
    // Yes and OK count as true; No and any other result count as false.
    return answer == QMessageBox::Yes || answer == QMessageBox::Ok;
}

} // namespace

QString caption(Kind kind, bool arabic)
{
    switch (kind) {
    case Kind::YesNo:
    case Kind::YesOnly:
        return arabic ? QStringLiteral("تأكيد") : QStringLiteral("Confirm");
    case Kind::Warning:
        return arabic ? QStringLiteral("تنبيه") : QStringLiteral("Warning");
    case Kind::Inform:
        break;
    }
    // Inform falls through to the Information caption, as does any value the switch does not list.
    return arabic ? QStringLiteral("معلومات") : QStringLiteral("Information");
}

bool askYesNo(QWidget *parent, bool arabic, const QString &arText, const QString &enText, bool defaultYes)
{
    return show(parent, Kind::YesNo, arabic, arText, enText, defaultYes);
}

void inform(QWidget *parent, bool arabic, const QString &arText, const QString &enText)
{
    // The result is discarded, and defaultYes has no effect for this kind.
    show(parent, Kind::Inform, arabic, arText, enText, true);
}

void confirmYesOnly(QWidget *parent, bool arabic, const QString &arText, const QString &enText)
{
    show(parent, Kind::YesOnly, arabic, arText, enText, true);
}

void warn(QWidget *parent, bool arabic, const QString &arText, const QString &enText)
{
    show(parent, Kind::Warning, arabic, arText, enText, true);
}

AnswerProvider setAnswerProvider(AnswerProvider p)
{
    // The old hook is moved out before the new one is stored, so the caller can put it back later.
    AnswerProvider previous = std::move(provider());
    provider() = std::move(p);
    return previous;
}

// Delegates to the recording constructor with a hook that always returns `yes`.
AutoAnswer::AutoAnswer(bool yes)
    : AutoAnswer(AnswerProvider([yes](const Message &) { return yes; }), 0)
{
}

AutoAnswer::AutoAnswer(AnswerProvider answer, int)
{
    // The hook captures this, so it appends to this object's m_shown; a null answer counts as yes.
    m_previous = setAnswerProvider([this, answer](const Message &m) {
        m_shown << m;
        return answer ? answer(m) : true;
    });
}

AutoAnswer::~AutoAnswer()
{
    // Putting back the hook saved at construction lets nested instances unwind, as long as they
    // are destroyed in reverse order of creation.
    setAnswerProvider(std::move(m_previous));
}

} // namespace Messages
