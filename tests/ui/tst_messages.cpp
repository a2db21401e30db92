/*
 * Checks the Messages helpers askYesNo, inform, confirmYesOnly and warn in two ways. Most tests
 * install an AutoAnswer, which answers in place of a box and records each message's kind, text,
 * caption and language; while hooks are nested, the innermost one alive answers. realBox,
 * buttonsWhollyReadable and singleYesBoxHasOneButton let the real QMessageBox open. They reach it
 * with a zero-delay timer that runs inside the box's modal loop, read it, then press a button or
 * Escape to close it.
 */
#include "ui/gui/Messages.h"
#include "TestSupport.h"
#include "ui/gui/InterfaceLanguage.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QStyle>
#include <QTimer>
#include <QtTest>

// The bilingual message boxes, answered by a test hook and, once, for real.

using namespace Messages;

namespace {

// What inspectNextBox read off the box. The direction starts as left to right, so it always holds
// a defined value.
struct SeenBox {
    QString caption;
    QString text;
    Qt::LayoutDirection direction = Qt::LeftToRight;
    QStringList buttons;
};

// Looks at the modal box once it is up, then presses `press` on it (a
// button text, or "Escape").
void inspectNextBox(SeenBox &seen, const QString &press)
{
    // A zero timer fires only once control is back in an event loop, here the modal box's own.
    // seen is captured by reference and must outlive the message call.
    QTimer::singleShot(0, [&seen, press] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // If no message box is modal when the timer fires, nothing is recorded or pressed.
        if (!box)
            return;
        seen.caption = box->windowTitle();
        seen.text = box->text();
        seen.direction = box->layoutDirection();
        for (QAbstractButton *b : box->buttons())
            seen.buttons << b->text();
        // Escape goes through the box's own key handling, which the realBox rows expect to answer
        // No.
        if (press == QLatin1String("Escape")) {
            QTest::keyClick(box, Qt::Key_Escape);
            return;
        }
        // Clicks any button whose text equals press exactly, mnemonic mark included, for example
        // "&Yes" in English.
        for (QAbstractButton *b : box->buttons())
            if (b->text() == press)
                b->click();
    });
}

} // namespace

class TestMessages : public QObject {
    Q_OBJECT

private slots:
    void textFollowsTheLanguage_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("question, Arabic") << true << int(Kind::YesNo) << "تأكيد";
        QTest::newRow("question, English") << false << int(Kind::YesNo) << "Confirm";
        QTest::newRow("information, Arabic") << true << int(Kind::Inform) << "معلومات";
        QTest::newRow("information, English") << false << int(Kind::Inform) << "Information";
        QTest::newRow("single Yes, Arabic") << true << int(Kind::YesOnly) << "تأكيد";
        QTest::newRow("warning, English") << false << int(Kind::Warning) << "Warning";
    }

    void textFollowsTheLanguage()
    {
        QFETCH(bool, arabic);
        QFETCH(int, kind);
        QFETCH(QString, caption);
        // AutoAnswer(true) answers the call; the recorded message carries only the text for the
        // chosen language.
        AutoAnswer answers(true);
        const QString ar = QStringLiteral("هل تريد الخروج من البرنامج");
        const QString en = QStringLiteral("Do you want to exit?");
        switch (Kind(kind)) {
        case Kind::YesNo: askYesNo(nullptr, arabic, ar, en); break;
        case Kind::Inform: inform(nullptr, arabic, ar, en); break;
        case Kind::YesOnly: confirmYesOnly(nullptr, arabic, ar, en); break;
        case Kind::Warning: warn(nullptr, arabic, ar, en); break;
        }
        // One call gives one record, whose kind, text, caption and language must match the row.
        QCOMPARE(answers.count(), 1);
        QCOMPARE(int(answers.last().kind), kind);
        QCOMPARE(answers.last().text, arabic ? ar : en);
        QCOMPARE(answers.last().caption, caption);
        QCOMPARE(answers.last().arabic, arabic);
    }

    void answersComeFromTheHook()
    {
        {
            AutoAnswer no(false);
            QVERIFY(!askYesNo(nullptr, true, QStringLiteral("؟"), QStringLiteral("?")));
            {
                // An inner hook answers while it lives; the outer one after.
                AutoAnswer yes(true);
                QVERIFY(askYesNo(nullptr, true, QStringLiteral("؟"), QStringLiteral("?")));
                // The inner hook's answer did not reach the outer hook, whose count still holds
                // only the first call.
                QCOMPARE(no.count(), 1);
            }
            QVERIFY(!askYesNo(nullptr, false, QStringLiteral("؟"), QStringLiteral("?")));
            // With the inner hook gone, the outer one answers again, and its count goes from 1 to
            // 2.
            QCOMPARE(no.count(), 2);
        }
        // Answers can depend on the question.
        AutoAnswer byText([](const Message &m) { return m.text.contains(QLatin1String("delete")); });
        // arabic is false, so the hook sees the English text; the Arabic argument is left empty.
        QVERIFY(askYesNo(nullptr, false, QString(), QStringLiteral("delete it?")));
        QVERIFY(!askYesNo(nullptr, false, QString(), QStringLiteral("keep it?")));
    }

    // The real box: Arabic caption and buttons, right to left; Escape is No.
    void realBox_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("press");
        QTest::addColumn<bool>("answer");
        QTest::newRow("Arabic Yes") << true << "نعم" << true;
        QTest::newRow("Arabic No") << true << "لا" << false;
        QTest::newRow("Arabic Escape") << true << "Escape" << false;
        QTest::newRow("English Yes") << false << "&Yes" << true;
        QTest::newRow("English Escape") << false << "Escape" << false;
    }

    void realBox()
    {
        QFETCH(bool, arabic);
        QFETCH(QString, press);
        QFETCH(bool, answer);
        SeenBox seen;
        inspectNextBox(seen, press);
        // Blocks in the box's modal loop until the timer set above presses a button or Escape.
        const bool got = askYesNo(nullptr, arabic, QStringLiteral("احذف؟"), QStringLiteral("Delete?"));
        QCOMPARE(got, answer);
        QCOMPARE(seen.caption, arabic ? QStringLiteral("تأكيد") : QStringLiteral("Confirm"));
        QCOMPARE(seen.text, arabic ? QStringLiteral("احذف؟") : QStringLiteral("Delete?"));
        QCOMPARE(seen.direction, arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // Exactly two buttons, Yes and No, in the language asked for.
        QCOMPARE(seen.buttons.size(), 2);
        QVERIFY(seen.buttons.contains(arabic ? QStringLiteral("نعم") : QStringLiteral("&Yes")));
        QVERIFY(seen.buttons.contains(arabic ? QStringLiteral("لا") : QStringLiteral("&No")));
    }

    // Every button of the box shows its whole text with room on both sides,
    // in both languages and with the font the program uses (Arabic glyphs
    // from the Noto families); a picture of each box is kept for a person.
    void buttonsWhollyReadable_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<int>("kind");
        QTest::newRow("question, Arabic") << true << int(Kind::YesNo);
        QTest::newRow("question, English") << false << int(Kind::YesNo);
        QTest::newRow("warning, Arabic") << true << int(Kind::Warning);
        QTest::newRow("single Yes, Arabic") << true << int(Kind::YesOnly);
    }
    void buttonsWhollyReadable()
    {
        QFETCH(bool, arabic);
        QFETCH(int, kind);
        // The application font is changed for this test and put back once the box has closed.
        const QFont before = QApplication::font();
        applyInterfaceFont();
        QStringList problems;
        int checked = 0;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            QCoreApplication::processEvents();
            for (QAbstractButton *b : box->buttons()) {
                // Mnemonic marks are removed, so the measured width is that of the drawn text
                // only.
                const QString text = b->text().remove(QLatin1Char('&'));
                const int needed = b->fontMetrics().horizontalAdvance(text);
                // Free space on each side of the text. For example, an 80-px button with 50 px of
                // text leaves 15 px, which passes when the style margin is 11 or less.
                const int room = (b->width() - needed) / 2;
                // At least the style's margin and a few pixels on each side.
                const int margin = b->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, b);
                if (room < margin + 4)
                    problems << QStringLiteral("%1: %2 px wide for %3 px of text").arg(text).arg(b->width()).arg(needed);
                // The button's rectangle, mapped into box coordinates, must lie wholly inside the
                // box.
                if (!box->rect().contains(QRect(b->mapTo(box, QPoint(0, 0)), b->size())))
                    problems << text + QStringLiteral(": outside the box");
                // Counts the buttons examined; zero after the box closes means the timer found no
                // box.
                ++checked;
            }
            box->grab().save(testOutputDir()
                             + QStringLiteral("/messagebox-%1-%2.png").arg(kind).arg(arabic ? "ar" : "en"));
            // Escape closes the box so the call below returns; its answer is not checked.
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const QString ar = QStringLiteral("هل تريد حذف السجل؟");
        const QString en = QStringLiteral("Delete record?");
        switch (Kind(kind)) {
        case Kind::YesNo: askYesNo(nullptr, arabic, ar, en); break;
        case Kind::Warning: warn(nullptr, arabic, ar, en); break;
        // Covers Kind::YesOnly, the only other kind used by the rows.
        default: confirmYesOnly(nullptr, arabic, ar, en); break;
        }
        // Restored before the checks, so a failing QVERIFY, which returns at once, still leaves
        // the font as it was.
        QApplication::setFont(before);
        QVERIFY(checked > 0);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
    }

    void singleYesBoxHasOneButton()
    {
        SeenBox seen;
        inspectNextBox(seen, QStringLiteral("نعم"));
        confirmYesOnly(nullptr, true, QStringLiteral("يجب إعادة التشغيل"), QStringLiteral("I must restart"));
        // Exactly one button, carrying the Arabic text the inspector pressed.
        QCOMPARE(seen.buttons, QStringList({QStringLiteral("نعم")}));
    }
};

QTEST_MAIN(TestMessages)
#include "tst_messages.moc"
