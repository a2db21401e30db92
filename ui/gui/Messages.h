#pragma once
#include <QList>
#include <QString>
#include <concepts>
#include <functional>

class QWidget;

// The program's message boxes. Every message has an Arabic and an English
// text; the box shows the one of the interface language (pass
// state.MyArabic), with a caption and buttons in that language and, in
// Arabic, reading from the right.
namespace Messages {

enum class Kind {
    YesNo,     // a question: Yes or No
    Inform,    // information with OK
    YesOnly,   // a confirmation with a single Yes button
    Warning,   // an error or refusal with OK
};

struct Message {
    Kind kind = Kind::Inform;
    bool arabic = true;
    QString caption;
    QString text;   // the text actually shown
};

// Yes (true) or No (false); Escape and the close box answer No.
bool askYesNo(QWidget *parent, bool arabic, const QString &arText, const QString &enText,
              bool defaultYes = true);
void inform(QWidget *parent, bool arabic, const QString &arText, const QString &enText);
void confirmYesOnly(QWidget *parent, bool arabic, const QString &arText, const QString &enText);
void warn(QWidget *parent, bool arabic, const QString &arText, const QString &enText);

// The caption a box of that kind carries.
QString caption(Kind kind, bool arabic);

// Tests: when set, no box is shown; the provider gets each message and
// answers it (true = Yes/OK). Returns the provider it replaces.
using AnswerProvider = std::function<bool(const Message &)>;
AnswerProvider setAnswerProvider(AnswerProvider provider);

// Tests: answers every box while it lives and keeps what was shown; the
// provider before it comes back at its end.
class AutoAnswer {
public:
    explicit AutoAnswer(bool yes = true);
    // An answer that depends on the message.
    template <std::invocable<const Message &> F>
    explicit AutoAnswer(F answer) : AutoAnswer(AnswerProvider(std::move(answer)), 0) {}
    ~AutoAnswer();
    AutoAnswer(const AutoAnswer &) = delete;
    AutoAnswer &operator=(const AutoAnswer &) = delete;

    const QList<Message> &shown() const { return m_shown; }
    Message last() const { return m_shown.isEmpty() ? Message() : m_shown.last(); }
    int count() const { return int(m_shown.size()); }

private:
    AutoAnswer(AnswerProvider answer, int);

    QList<Message> m_shown;
    AnswerProvider m_previous;
};

} // namespace Messages
