#include "DataDirFixture.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "app/gui/TNewYearForm.h"
#include "data/OptionsFile.h"
#include "data/Table.h"
#include "data/YearStore.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

namespace {

int thisYear() { return testYear(); }

QStringList listedYears(const TStoreForm &w)
{
    QStringList l;
    for (int i = 0; i < w.YearSp->count(); ++i)
        l << w.YearSp->itemText(i);
    return l;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void firstStartBuildsEverythingAndRestarts()
    {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + QStringLiteral("/exe/");
        ProgramFixture p(exe, tmp.path() + QStringLiteral("/cfg"));
        QVERIFY(p.start());

        const QString data = exe + QStringLiteral("data/");
        QStringList dpath;
        QVERIFY(QFile::exists(tmp.path() + QStringLiteral("/cfg/DPath.yyy")));
        QCOMPARE(p.session->readDPath(), data);
        QVERIFY(Session::holdsSharedTables(data));
        QVERIFY(QFile::exists(data + QStringLiteral("Options.txt")));
        QVERIFY(YearStore::yearExists(data, thisYear()));
        QVERIFY(!QImage(exe + QStringLiteral("minLogo1.bmp")).isNull());   // placeholder logo
        QCOMPARE(p.confirmations, QStringList{QStringLiteral("I create New Database Program must restart")});
        QCOMPARE(p.restarts, 1);
        QVERIFY(!p.window->isVisible());
        QVERIFY(p.questions.isEmpty());   // no exit question on a restart

        // The new-year window tells what was done, in the interface language.
        TNewYearForm *form = p.window->NewYearForm;
        QCOMPARE(form->windowTitle(), QStringLiteral("تم بناء السنة الجديدة بنجاح"));
        QVERIFY(form->OkNewBtn->isVisibleTo(form));
        QVERIFY(form->ArMemo->isVisibleTo(form));
        QVERIFY(!form->EnMemo->isVisibleTo(form));
        QVERIFY(!form->PBar->isVisibleTo(form));
        QCOMPARE(form->ArMemo->toPlainText().split('\n').first(), QStringLiteral("مبروك"));
        form->grab().save(testOutputDir() + QStringLiteral("/new_year_form_ar.png"));
    }

    void secondStartOpensTheNewYear()
    {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + QStringLiteral("/exe/");
        {
            ProgramFixture first(exe, tmp.path() + QStringLiteral("/cfg"));
            QVERIFY(first.start());
        }
        ProgramFixture p(exe, tmp.path() + QStringLiteral("/cfg"));
        QVERIFY(p.start());
        QCOMPARE(p.restarts, 0);
        QCOMPARE(p.state.OpenYear, thisYear());
        QCOMPARE(listedYears(*p.window), QStringList{QString::number(thisYear())});
        QCOMPARE(p.window->TNote->currentIndex(), int(TStoreForm::AboutTab));
        QCOMPARE(p.window->YearED->text(), QString::number(thisYear()));
    }

    void yearsOffered_data()
    {
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<int>("open");
        QTest::addColumn<QStringList>("listed");
        const int y = thisYear();
        QTest::newRow("current year missing, previous there")
            << QList<int>{y - 2, y - 1} << y - 1 << QStringList{QString::number(y - 2), QString::number(y - 1)};
        QTest::newRow("gap before the current year") << QList<int>{y - 2, y} << y << QStringList{QString::number(y)};
    }

    void yearsOffered()
    {
        QFETCH(QList<int>, years);
        DataDirFixture data(years);
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        QCOMPARE(p.restarts, 0);
        QTEST(p.state.OpenYear, "open");
        QTEST(listedYears(*p.window), "listed");
    }

    void numberingContinuesFromThePreviousYear()
    {
        const int y = thisYear();
        DataDirFixture data({y - 1, y});
        QVERIFY(data.exec(y - 1, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('9', 'A')"));
        QVERIFY(data.exec(y - 1, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('10', 'B')"));
        QVERIFY(data.exec(y - 1, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (620, 'C')"));
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        QCOMPARE(p.state.OpenYear, y);
        QCOMPARE(p.state.NextPayNo, 11);
        QCOMPARE(p.state.NextBillNo, 621);
    }

    void protectedTabLeadsToOptions()
    {
        DataDirFixture data({thisYear()});
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        p.window->GoTab(TStoreForm::SumTab);
        QCOMPARE(p.window->TNote->currentIndex(), int(TStoreForm::OptionsTab));
        QCOMPARE(p.state.PendingTab, int(TStoreForm::SumTab));
        // A tab that needs no password opens with its tables.
        p.window->GoTab(TStoreForm::NamesTab);
        QCOMPARE(p.window->TNote->currentIndex(), int(TStoreForm::NamesTab));
        QVERIFY(p.dm->NameSTable->isActive());
        QVERIFY(!p.dm->SaleSTable->isActive());
    }

    void menuCommandsWithoutTheirScreenAreDisabled()
    {
        MainWindowFixture m;
        QVERIFY(m.start());
        for (const char *name : {"Calculator1", "ACalculator", "BackUpData1", "ABackUpData", "ProgramHelp1"})
            QVERIFY2(m.action(name) && !m.action(name)->isEnabled(), name);
        QVERIFY(m.action("Exit2")->isEnabled());
        m.action("AddressBook1")->trigger();
        QCOMPARE(m.window->TNote->currentIndex(), int(TStoreForm::AddressTab));
    }

    void answeringNoKeepsTheProgramOnTheStartPage()
    {
        DataDirFixture data({thisYear()});
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        p.window->GoTab(TStoreForm::AddressTab);
        QVERIFY(p.dm->AddressTable->isActive());
        p.answerYes = false;
        QVERIFY(!p.window->close());
        QCOMPARE(p.questions, QStringList{QStringLiteral("Are You Sure To EXIT program?")});
        QVERIFY(p.window->isVisible());
        QCOMPARE(p.window->TNote->currentIndex(), int(TStoreForm::AboutTab));
        for (Table *t : p.dm->tables())
            QVERIFY2(!t->isActive(), qPrintable(t->objectName()));

        // Yes: the working tables are emptied and the options saved.
        p.answerYes = true;
        QFile::remove(data.dataPath() + QStringLiteral("Options.txt"));
        QVERIFY(p.window->close());
        QVERIFY(QFile::exists(data.dataPath() + QStringLiteral("Options.txt")));
    }

    void twoProgramsShareOneDataDirectory()
    {
        const int y = thisYear();
        DataDirFixture data({y});
        QTemporaryDir tmp;
        ProgramFixture a(tmp.path() + QStringLiteral("/a"), tmp.path() + QStringLiteral("/cfga"), data.dataPath());
        ProgramFixture b(tmp.path() + QStringLiteral("/b"), tmp.path() + QStringLiteral("/cfgb"), data.dataPath());
        QVERIFY(a.start());
        QVERIFY(b.start());
        a.window->GoTab(TStoreForm::NamesTab);
        b.window->GoTab(TStoreForm::NamesTab);
        QVERIFY(a.dm->NameSTable->append());
        QVERIFY(a.dm->NameSTable->setValue(QStringLiteral("Name"), QStringLiteral("زبون")));
        QVERIFY(a.dm->NameSTable->post());
        QVERIFY(b.dm->NameSTable->refresh());
        QCOMPARE(b.dm->NameSTable->recordCount(), 1);
        QCOMPARE(b.dm->NameSTable->value(QStringLiteral("Name")).toString(), QStringLiteral("زبون"));
        QVERIFY2(a.session->sql.log().isEmpty(), qPrintable(a.session->sql.log().join('\n')));
        QVERIFY2(b.session->sql.log().isEmpty(), qPrintable(b.session->sql.log().join('\n')));
    }

    void screenshotsInBothLanguages()
    {
        DataDirFixture data({thisYear()});
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        p.window->resize(1100, 700);
        QApplication::processEvents();
        // What the pictures must show: in Arabic the first tab ("مبيعات",
        // drawn joined) and the first menu at the right end, in English at
        // the left end.
        auto firstTabX = [&p] {
            QTabBar *bar = p.window->TNote->tabBar();
            return bar->mapTo(p.window.get(), bar->tabRect(0).center()).x();
        };
        auto firstMenuX = [&p](QMenuBar *bar) {
            return bar->mapTo(p.window.get(), bar->actionGeometry(bar->actions().first()).center()).x();
        };
        const int middle = p.window->width() / 2;
        QVERIFY(firstTabX() > middle);
        QVERIFY(firstMenuX(p.window->ArabMenu) > middle);
        QCOMPARE(p.window->TNote->tabText(0), QStringLiteral("مبيعات"));
        const QImage arabic = p.window->grab().toImage();
        QCOMPARE(arabic.size(), p.window->size());
        QVERIFY(arabic.save(testOutputDir() + QStringLiteral("/main_window_ar.png")));

        p.window->SetMyArabic(false);
        QApplication::processEvents();
        QCOMPARE(p.window->layoutDirection(), Qt::LeftToRight);
        QVERIFY(firstTabX() < middle);
        QVERIFY(firstMenuX(p.window->EngMenu) < middle);
        QCOMPARE(p.window->TNote->tabText(0), QStringLiteral("&Sale"));
        const QImage english = p.window->grab().toImage();
        QVERIFY(english != arabic);
        QVERIFY(english.save(testOutputDir() + QStringLiteral("/main_window_en.png")));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
