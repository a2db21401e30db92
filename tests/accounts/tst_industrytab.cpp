#include "TestEngine.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "accounts/Manufacturing.h"
#include "accounts/gui/IndustryTab.h"
#include "data/Table.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QtTest>

// The Industry tab in the real main window, driven by keys: the newest
// operation with its materials and products, a material line deleted from
// its navigator (the cost follows), "Find Sum".

namespace {

struct IndustryWindow : MainWindowFixture {
    bool open()
    {
        if (!start())
            return false;
        passEdit()->setText(QString());   // no password set: empty opens manager mode
        industry = qobject_cast<IndustryTab *>(window->screen(TabPage::Industry));
        for (const char *code : {"M1", "M2", "P1"})
            if (!insertRow(*session, QStringLiteral("CodeTb"),
                           {{QStringLiteral("ItemCode"), QString::fromLatin1(code)},
                            {QStringLiteral("Discription"), QStringLiteral("ITEM ") + QString::fromLatin1(code)},
                            {QStringLiteral("IsService"), 0}}))
                return false;
        return industry;
    }
    IndustryTab *industry = nullptr;
};

} // namespace

class TestIndustryTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void operationCostAndLines()
    {
        IndustryWindow f;
        QVERIFY(f.open());
        const Result r = Manufacturing(*f.window->dm)
                             .create(QDate(), QStringLiteral("BATCH"),
                                     {{QStringLiteral("M1"), 2, 15.5}, {QStringLiteral("M2"), 1, 4}},
                                     {{QStringLiteral("P1"), 3}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        f.window->GoTab(TabPage::Industry);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Industry));
        QCOMPARE(f.industry->IndNoEd->text(), r.value(QStringLiteral("ID")).toString());
        QCOMPARE(f.industry->DBEdit1->text(), QStringLiteral("BATCH"));
        QCOMPARE(f.industry->IndInGrd->model()->rowCount(), 2);
        QCOMPARE(f.industry->IndOutGrd->model()->rowCount(), 1);
        QCOMPARE(GridDriver::cellText(f.industry->IndOutGrd, 0, QStringLiteral("Code")), QStringLiteral("P1"));

        // The second material deleted from its navigator: the cost is 31.
        Table *in = f.window->dm->IndInTb;
        QVERIFY(in->locate(QStringLiteral("ID1"), 2));
        QToolButton *del = f.industry->DBNavigator11->button(DbNavigator::Delete);
        QVERIFY(del && del->isEnabled());
        del->setFocus();
        QTest::keyClick(del, Qt::Key_Space);
        QCOMPARE(f.industry->IndInGrd->model()->rowCount(), 1);
        QCOMPARE(f.window->dm->IndTb->asDouble(QStringLiteral("Cost")), 31.0);
        QVERIFY(f.industry->IndCostEd->text().startsWith(QStringLiteral("31")));

        // "Find Sum" writes the same cost again.
        f.industry->FindSumBtnInd->setFocus();
        QTest::keyClick(f.industry->FindSumBtnInd, Qt::Key_Space);
        QCOMPARE(f.window->dm->IndTb->asDouble(QStringLiteral("Cost")), 31.0);
        QVERIFY(f.warnings.isEmpty());
    }

    // Lines come from the item chooser: Enter in the material grid opens it,
    // Enter on an item adds it after the last line (quantity 1, rate 0) and
    // goes back to the grid's quantity; Esc adds nothing. The insert button
    // of the products' navigator opens it for products. Renumbering closes
    // the gaps a deleted line left, in the order shown.
    void chooserAndRenumbering()
    {
        IndustryWindow f;
        QVERIFY(f.open());
        f.window->SetMyArabic(false);
        QVERIFY(Manufacturing(*f.window->dm)
                    .create(QDate(), QStringLiteral("BATCH"),
                            {{QStringLiteral("M1"), 2, 15.5}, {QStringLiteral("M2"), 1, 4}}, {})
                    .ok());
        f.window->GoTab(TabPage::Industry);
        IndustryTab *t = f.industry;
        t->IndInGrd->setFocus();
        QTest::keyClick(t->IndInGrd, Qt::Key_Return);
        QVERIFY(t->LookItemInd->isVisible());
        QCOMPARE(f.window->statusPanels[0]->text(), QStringLiteral("Use [ENTER] to add & Back , [Esc] to Cancel"));
        QTest::keyClick(t->LookItemInd, Qt::Key_Escape);
        QVERIFY(!t->LookItemInd->isVisible());
        QCOMPARE(t->IndInGrd->model()->rowCount(), 2);
        QVERIFY(f.window->statusPanels[0]->text().isEmpty());

        // Enter on P1 (the third item) adds it as material 3.
        QTest::keyClick(t->IndInGrd, Qt::Key_Return);
        QVERIFY(f.window->dm->CodeTable->locate(QStringLiteral("ItemCode"), QStringLiteral("P1")));
        t->LookItemInd->followTable();
        QTest::keyClick(t->LookItemInd, Qt::Key_Return);
        QVERIFY(!t->LookItemInd->isVisible());
        QCOMPARE(t->IndInGrd->model()->rowCount(), 3);
        QCOMPARE(GridDriver::cellText(t->IndInGrd, 2, QStringLiteral("Code")), QStringLiteral("P1"));
        QCOMPARE(GridDriver::cellText(t->IndInGrd, 2, QStringLiteral("ID1")), QStringLiteral("3"));
        QCOMPARE(t->IndInGrd->currentIndex().column(), t->IndInGrd->columnOf(QStringLiteral("Cont")));
        QCOMPARE(f.window->dm->IndTb->asDouble(QStringLiteral("Cost")), 35.0);   // rate 0 adds nothing

        // A product from the navigator's insert button.
        t->DBNavigator22->click(DbNavigator::Insert);
        QVERIFY(t->LookItemInd->isVisible());
        QVERIFY(f.window->dm->CodeTable->locate(QStringLiteral("ItemCode"), QStringLiteral("M1")));
        t->LookItemInd->followTable();
        QTest::keyClick(t->LookItemInd, Qt::Key_Return);
        QCOMPARE(t->IndOutGrd->model()->rowCount(), 1);
        QCOMPARE(GridDriver::cellText(t->IndOutGrd, 0, QStringLiteral("ID1")), QStringLiteral("1"));

        // Material 2 deleted: 1, 3 become 1, 2.
        QVERIFY(f.window->dm->IndInTb->locate(QStringLiteral("ID1"), 2));
        QVERIFY(f.window->dm->IndInTb->deleteRecord());
        t->SpeedButton3->click();
        QCOMPARE(t->IndInGrd->model()->rowCount(), 2);
        QCOMPARE(GridDriver::cellText(t->IndInGrd, 0, QStringLiteral("ID1")), QStringLiteral("1"));
        QCOMPARE(GridDriver::cellText(t->IndInGrd, 1, QStringLiteral("ID1")), QStringLiteral("2"));
        QCOMPARE(GridDriver::cellText(t->IndInGrd, 1, QStringLiteral("Code")), QStringLiteral("P1"));
        QVERIFY(f.warnings.isEmpty());
    }

    // Pictures of the tab in both languages for a person to look at.
    void screenshots()
    {
        IndustryWindow f;
        QVERIFY(f.open());
        QVERIFY(Manufacturing(*f.window->dm)
                    .create(QDate(), QStringLiteral("BATCH"), {{QStringLiteral("M1"), 2, 15.5}}, {{QStringLiteral("P1"), 3}})
                    .ok());
        for (bool arabic : {true, false}) {
            f.window->SetMyArabic(arabic);
            f.window->GoTab(TabPage::Industry);
            QApplication::processEvents();
            QCOMPARE(f.industry->isRightToLeft(), arabic);
            QCOMPARE(f.industry->FindSumBtnInd->text().remove(QLatin1Char('&')),
                     arabic ? QStringLiteral("احسب المجموع") : QStringLiteral("Find Sum"));
            QVERIFY(f.window->grab().save(testOutputDir() + (arabic ? QStringLiteral("/industry-tab-ar.png")
                                                                    : QStringLiteral("/industry-tab-en.png"))));
        }
    }
};

QTEST_MAIN(TestIndustryTab)
#include "tst_industrytab.moc"
