#include "ProgramFixture.h"
#include "app/TabPages.h"
#include "TestSupport.h"
#include "ui/gui/LanguageApplier.h"
#include "ui/gui/Mnemonics.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

// Arabic captions are drawn joined: the mnemonic mark is taken out of the
// drawn text and its Alt+letter key still reaches the tab, the menu or the
// button. Latin captions keep Qt's own mnemonics.

namespace {

// Sends Alt+letter (or the letter alone) as a keyboard with that letter sends it.
void pressLetter(QWidget *to, QChar letter, Qt::KeyboardModifiers modifiers)
{
    QTest::sendKeyEvent(QTest::Press, to, Qt::Key(letter.toUpper().unicode()), QString(letter), modifiers);
    QTest::sendKeyEvent(QTest::Release, to, Qt::Key(letter.toUpper().unicode()), QString(letter), modifiers);
}

} // namespace

class TestMnemonics : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void captions_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("withoutMark");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("drawnWithoutMark");
        QTest::newRow("Arabic inside a word") << "م&بيعات" << "مبيعات" << QString("Alt+") + QChar(0x0628) << true;
        QTest::newRow("Arabic at the end") << "التصني&ع" << "التصنيع" << QString("Alt+") + QChar(0x0639) << true;
        QTest::newRow("Arabic first letter") << "&خيارات" << "خيارات" << QString("Alt+") + QChar(0x062E) << true;
        QTest::newRow("Latin") << "Pa&y Voucher" << "Pay Voucher" << "Alt+Y" << false;
        QTest::newRow("digit before Arabic") << "&1صندوق" << "1صندوق" << "Alt+1" << false;
        QTest::newRow("Latin mark in a mixed caption") << "&Report Design تصميم الطباعة"
                                                       << "Report Design تصميم الطباعة" << "Alt+R" << false;
        QTest::newRow("a drawn ampersand") << "نقد && ذمم" << "نقد & ذمم" << "" << false;
        QTest::newRow("no mark") << "خروج" << "خروج" << "" << false;
    }

    void captions()
    {
        QFETCH(QString, caption);
        QFETCH(QString, withoutMark);
        QFETCH(QString, key);
        QFETCH(bool, drawnWithoutMark);
        QCOMPARE(captionWithoutMark(caption), withoutMark);
        QCOMPARE(mnemonicKey(caption), QKeySequence(key));
        QCOMPARE(::drawnWithoutMark(caption), drawnWithoutMark);

        // A button shows it so, and keeps the caption with its mark.
        QPushButton b;
        setCaption(&b, caption);
        QCOMPARE(b.text(), drawnWithoutMark ? withoutMark : caption);
        QCOMPARE(markedCaption(&b), caption);
    }

    // Every Arabic tab caption of the real window is drawn without the mark,
    // and Alt+letter still shows the tab; English keeps the mark.
    void tabsOfTheMainWindow()
    {
        MainWindowFixture m;
        QVERIFY(m.start());
        QTabBar *bar = m.window->TNote->tabBar();
        for (int i = 0; i < bar->count(); ++i) {
            QVERIFY2(!bar->tabText(i).contains(QLatin1Char('&')), qPrintable(bar->tabText(i)));
            QVERIFY(markedTabCaption(bar, i).contains(QLatin1Char('&')));
        }
        QCOMPARE(bar->tabText(9), QStringLiteral("التصنيع"));
        // Grey without manager mode: the tool tip says why first, then the key.
        QVERIFY2(bar->tabToolTip(9).endsWith(
                     QLatin1Char('\n') + QKeySequence(QString("Alt+") + QChar(0x0639)).toString(QKeySequence::NativeText)),
                 qPrintable(bar->tabToolTip(9)));

        // The tabs open without the manager password.
        for (int tab : {0, 7, 8, 12, 13, 6, 5}) {
            const QString marked = markedTabCaption(bar, tab);
            const QChar letter = marked.at(marked.indexOf(QLatin1Char('&')) + 1);
            pressLetter(m.window.get(), letter, Qt::AltModifier);
            QTRY_COMPARE(m.window->TNote->currentIndex(), tab);
        }
        // A protected tab, disabled, does not take the key from the View
        // menu that shares it (Alt+ع).
        QVERIFY(!bar->isTabEnabled(9));

        m.window->SetMyArabic(false);
        QCOMPARE(bar->tabText(0), QStringLiteral("&Sale"));
        QVERIFY(bar->tabToolTip(0).isEmpty());
        QTest::keyClick(m.window.get(), Qt::Key_P, Qt::AltModifier);   // "&Purchases" is protected
        QTest::keyClick(m.window.get(), Qt::Key_N, Qt::AltModifier);   // "&Names"
        QTRY_COMPARE(m.window->TNote->currentIndex(), int(TabPage::Names));
    }

    // The Arabic main menu: "&عرض" drawn without the mark, Alt+ع opens it,
    // and inside it the letter of "م&بيعات" runs the command.
    void arabicMenu()
    {
        MainWindowFixture m;
        QVERIFY(m.start());
        m.window->GoTab(TabPage::Options);
        auto *view = m.window->findChild<QMenu *>(QStringLiteral("AView"));
        QCOMPARE(view->title(), QStringLiteral("عرض"));
        QCOMPARE(markedCaption(view), QStringLiteral("&عرض"));
        QAction *sales = m.action("N11");
        QCOMPARE(sales->text(), QStringLiteral("مبيعات"));
        QCOMPARE(markedCaption(sales), QStringLiteral("م&بيعات"));

        pressLetter(m.window.get(), QChar(0x0639), Qt::AltModifier);   // ع
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(view));
        QVERIFY(view->grab().save(testOutputDir() + QStringLiteral("/mnemonics-menu-ar.png")));
        pressLetter(view, QChar(0x0628), Qt::NoModifier);              // ب
        QTRY_COMPARE(m.window->TNote->currentIndex(), int(TabPage::Sale));
        QTRY_VERIFY(!view->isVisible());
    }

    // Buttons and check boxes captioned by a language row.
    void buttonsAndCheckBoxes()
    {
        QWidget window;
        window.setObjectName(QStringLiteral("TProbeForm"));
        auto *layout = new QVBoxLayout(&window);
        auto *check = new QCheckBox(&window);
        check->setObjectName(QStringLiteral("ProbeChk"));
        auto *button = new QPushButton(&window);
        button->setObjectName(QStringLiteral("ProbeBtn"));
        layout->addWidget(check);
        layout->addWidget(button);
        int clicks = 0;
        connect(button, &QPushButton::clicked, [&clicks] { ++clicks; });
        applyLanguage(&window,
                      LanguageTable::fromText(QStringLiteral("ProbeChk\ttext\tت&جربة\t&Try\n"
                                                             "ProbeBtn\ttext\tا&حسب\tFi&nd\n")),
                      true);
        QCOMPARE(check->text(), QStringLiteral("تجربة"));
        QCOMPARE(button->text(), QStringLiteral("احسب"));
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));

        window.setLayoutDirection(Qt::RightToLeft);
        QVERIFY(window.grab().save(testOutputDir() + QStringLiteral("/mnemonics-buttons-ar.png")));

        pressLetter(&window, QChar(0x062C), Qt::AltModifier);   // ج
        QTRY_VERIFY(check->isChecked());
        pressLetter(&window, QChar(0x062D), Qt::AltModifier);   // ح
        QTRY_COMPARE(clicks, 1);

        // English: Qt's own mnemonic, mark kept, no second shortcut.
        applyLanguage(&window,
                      LanguageTable::fromText(QStringLiteral("ProbeChk\ttext\tت&جربة\t&Try\n"
                                                             "ProbeBtn\ttext\tا&حسب\tFi&nd\n")),
                      false);
        QCOMPARE(check->text(), QStringLiteral("&Try"));
        QTest::keyClick(&window, Qt::Key_N, Qt::AltModifier);
        QTRY_COMPARE(clicks, 2);
        pressLetter(&window, QChar(0x062D), Qt::AltModifier);
        QTest::qWait(50);
        QCOMPARE(clicks, 2);
    }
};

QTEST_MAIN(TestMnemonics)
#include "tst_mnemonics.moc"
