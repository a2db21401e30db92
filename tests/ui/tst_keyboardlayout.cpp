#include "ui/KeyboardLayout.h"

#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtTest>

// Keyboard layout requests: recorded here (activated on Windows), and asked
// by fields when they get the focus.

class TestKeyboardLayout : public QObject {
    Q_OBJECT

private slots:
    void selectRecords()
    {
        KeyboardLayout k;
        QCOMPARE(k.lastRequested(), QString());
        SetKeyBoardLanguage(k, true);
        QCOMPARE(k.lastRequested(), QStringLiteral("00000401"));
        SetKeyBoardLanguage(k, false);
        QCOMPARE(k.lastRequested(), QStringLiteral("00000409"));
        QCOMPARE(k.requestCount(), 2);
    }

    // Fields ask for their language each time they are entered, read at that
    // moment; a date field always wants English.
    void fieldsAskOnFocus()
    {
        KeyboardLayout k;
        QWidget w;
        auto *lay = new QVBoxLayout(&w);
        auto *other = new QPushButton(QStringLiteral("x"), &w);
        auto *code = new QLineEdit(&w);
        auto *date = new QDateEdit(&w);
        lay->addWidget(other);
        lay->addWidget(code);
        lay->addWidget(date);
        bool englishCodes = false;   // the "Item Codes in English" option
        KeyboardOnFocus::attach(code, k, [&englishCodes] { return !englishCodes; });
        KeyboardOnFocus::attach(date, k, false);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));

        other->setFocus();
        QCOMPARE(k.requestCount(), 0);
        code->setFocus();
        QCOMPARE(k.lastRequested(), QStringLiteral("00000401"));
        date->setFocus();
        QCOMPARE(k.lastRequested(), QStringLiteral("00000409"));
        englishCodes = true;
        code->setFocus();
        QCOMPARE(k.lastRequested(), QStringLiteral("00000409"));
        QCOMPARE(k.requestCount(), 3);

        // Attaching again replaces the choice rather than adding a second
        // request per focus.
        KeyboardOnFocus::attach(code, k, true);
        other->setFocus();
        const int before = k.requestCount();
        code->setFocus();
        QCOMPARE(k.requestCount(), before + 1);
        QCOMPARE(k.lastRequested(), QStringLiteral("00000401"));
    }
};

QTEST_MAIN(TestKeyboardLayout)
#include "tst_keyboardlayout.moc"
