#include "TestEngine.h"
#include "app/TabPages.h"
#include "ProgramFixture.h"
#include "TestSupport.h"

#include "data/ManagerMode.h"
#include "app/PrevDataLock.h"
#include "documents/gui/TNewBillForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

// The main window's side of the previous-data lock (status panel, banner)
// and the new-bill button of the Options tab.
class TestPrevDataLockFrame : public QObject {
    Q_OBJECT

    static void shot(TStoreForm *w, const char *name)
    {
        const QString shots = qEnvironmentVariable("MORVANE_SHOTS");
        if (!shots.isEmpty())
            w->grab().save(shots + QLatin1Char('/') + QLatin1String(name));
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void bannerFollowsTheLock()
    {
        MainWindowFixture f;
        QVERIFY(f.start());
        QLabel *banner = f.window->NoModifyLb;
        // The open year is a past year once the calendar has moved on.
        f.state.clock.setToday(QDate(f.year + 1, 1, 2));
        f.window->GoTab(TabPage::Pay);
        QVERIFY(banner->isVisible());
        QCOMPARE(banner->text(), f.state.MyArabic ? QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ")
                                                  : QStringLiteral("You can not Modify Old Data (Options)"));
        QCOMPARE(f.window->statusPanels[1]->text(), banner->text());

        f.window->SetMyArabic(false);
        f.window->GoTab(TabPage::Pay);
        QCOMPARE(banner->text(), QStringLiteral("You can not Modify Old Data (Options)"));
        shot(f.window.get(), "h16-locked-en.png");
        f.window->SetMyArabic(true);
        f.window->GoTab(TabPage::Pay);
        QCOMPARE(banner->text(), QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ"));
        QCOMPARE(f.window->statusPanels[1]->text(), banner->text());
        shot(f.window.get(), "h16-locked-ar.png");

        // The Sale tab shows the same banner, the only label of that name.
        f.window->GoTab(TabPage::Sale);
        QVERIFY(banner->isVisible());
        QCOMPARE(f.window->findChildren<QLabel *>(QStringLiteral("NoModifyLb")), QList<QLabel *>{banner});
        // A tab the lock does not govern shows neither.
        f.window->GoTab(TabPage::About);
        QVERIFY(!banner->isVisible());
        QCOMPARE(f.window->statusPanels[1]->text(), QString());

        // Back in the current year: today's record is open.
        f.state.clock.setToday(QDate(f.year, 6, 1));
        f.window->GoTab(TabPage::Pay);
        QVERIFY(!banner->isVisible());
    }

    // The banner stands on the page whose records it locks, inside it: the
    // tab bar does not move when it shows, and a page it does not lock never
    // shows it, whatever page showed it before.
    void bannerStandsOnThePageItLocks_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }
    void bannerStandsOnThePageItLocks()
    {
        QFETCH(bool, arabic);
        MainWindowFixture f;
        f.startSize = QSize(1280, 800);
        QVERIFY(f.start());
        f.window->SetMyArabic(arabic);
        QLabel *banner = f.window->NoModifyLb;
        QTabBar *bar = f.window->TNote->tabBar();
        const auto barAt = [&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QCoreApplication::processEvents();
            return QRect(bar->mapTo(f.window.get(), QPoint(0, 0)), bar->size());
        };
        f.window->GoTab(TabPage::About);
        barAt();   // the new language's fonts settle the top bar's height
        const QRect unlocked = barAt();

        QVERIFY(!banner->isVisible());
        f.state.clock.setToday(QDate(f.year + 1, 1, 2));   // the open year is past
        for (const int page : {int(TabPage::Pay), int(TabPage::Sale), int(TabPage::Credit)}) {
            f.window->GoTab(page);
            QVERIFY(banner->isVisible());
            QVERIFY2(f.window->screen(page)->isAncestorOf(banner), qPrintable(QString::number(page)));
            QCOMPARE(barAt(), unlocked);
        }
        // Pages the lock does not govern show no banner, after a locked one.
        for (const int page : {int(TabPage::Names), int(TabPage::Address), int(TabPage::About)}) {
            f.window->GoTab(TabPage::Pay);
            QVERIFY(banner->isVisible());
            f.window->GoTab(page);
            QVERIFY2(!banner->isVisible(), qPrintable(QString::number(page)));
            QCOMPARE(barAt(), unlocked);
        }
        f.window->GoTab(TabPage::Sale);
        QVERIFY(f.window->grab().save(testOutputDir()
                                      + QStringLiteral("/banner-on-page-%1.png").arg(arabic ? "ar" : "en")));
    }

    void newBillButtonInManagerMode()
    {
        MainWindowFixture f([](AppState &s) {
            if (changeManagerPassword(s.Options, QStringLiteral("abc"), QStringLiteral("abc")) != PasswordChange::Changed)
                qFatal("cannot set the password");
        });
        QVERIFY(f.start());
        QWidget *panel = f.window->panels[TabPage::Options];
        QPushButton *button = f.tab->NewBillBtn;
        QCOMPARE(button->text().remove(QLatin1Char('&')).contains(QStringLiteral("New Bill")), true);
        QVERIFY(!button->isVisibleTo(panel));
        f.window->GoTab(TabPage::Options);
        f.passEdit()->setText(QStringLiteral("abc"));
        QVERIFY(button->isVisibleTo(panel));
        button->click();
        // The Sale tab answers the button with its new-bill dialog.
        auto *form = f.window->findChild<TNewBillForm *>();
        QVERIFY(form);
        QVERIFY(form->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("New Bill فاتورة جديدة"));
        form->NewBillEd->setText(QStringLiteral("4321"));
        form->BitBtn2->click();
        QVERIFY(!form->isVisible());
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Sale));
        QCOMPARE(f.session->sql
                     .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE InvoiceNo = 4321 AND Date1 = ?")
                                 .arg(f.dm->SaleSTable->sqlName()),
                             {f.state.clock.today()})
                     .toInt(),
                 1);
        f.passEdit()->clear();
    }
};

QTEST_MAIN(TestPrevDataLockFrame)
#include "tst_prevdatalockframe.moc"
