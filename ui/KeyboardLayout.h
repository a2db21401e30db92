#pragma once
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

// The keyboard layout used for text entry. The program asks for the Arabic
// layout "00000401" or the US English layout "00000409" and relies on
// nothing else. On Windows the layout is activated; elsewhere the request is
// only recorded (the desktop's own input method switcher stays in charge),
// which is also what tests read.
class KeyboardLayout {
public:
    static constexpr const char *Arabic = "00000401";
    static constexpr const char *English = "00000409";

    virtual ~KeyboardLayout() = default;

    // Asks for the Arabic or the English layout.
    virtual void select(bool arabic);

    // The last layout asked for ("" before the first request) and how many
    // requests there were.
    QString lastRequested() const { return m_last; }
    int requestCount() const { return m_count; }

    static QString layoutName(bool arabic) { return QLatin1String(arabic ? Arabic : English); }

protected:
    // Makes the layout active; returns false when the platform refused.
    virtual bool activate(const QString &layout);

private:
    QString m_last;
    int m_count = 0;
};

// The application's keyboard layout for right-to-left and left-to-right
// controls alike becomes Arabic or English.
void SetKeyBoardLanguage(KeyboardLayout &layout, bool arabic);

// Makes a field ask for a keyboard layout each time it gets the focus:
// `arabic` is asked at that moment (so it can follow the interface language
// or an option). The filter is a child of the field and dies with it; the
// layout object must outlive the field.
class KeyboardOnFocus : public QObject {
    Q_OBJECT
public:
    static KeyboardOnFocus *attach(QObject *field, KeyboardLayout &layout, std::function<bool()> arabic);
    // A field that always wants one language (date fields want English).
    static KeyboardOnFocus *attach(QObject *field, KeyboardLayout &layout, bool arabic);

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    KeyboardOnFocus(QObject *field, KeyboardLayout &layout, std::function<bool()> arabic);

    KeyboardLayout &m_layout;
    std::function<bool()> m_arabic;
};
