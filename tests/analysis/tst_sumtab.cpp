/*
 * Drives the Sum tab of the real main window through SumWindow, which opens the window on a fresh
 * year, writes rows straight into that year's tables and reaches the tab's widgets by their member
 * names. Each test builds its own fixture and fills it before switching to the Sum tab, then reads
 * what the tab shows. The rows have to be in place before GoTab, or the first figures would miss
 * them. The worked example gives known totals that the figure, month and zakat checks trace, and
 * screenshots go to the test output folder in each language.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "analysis/gui/MonthsPanel.h"
#include "analysis/gui/SumTab.h"
#include "analysis/gui/TSumForm.h"
#include "analysis/gui/TZakaForm.h"
#include "data/Table.h"
#include "ui/gui/DbGrid.h"

#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

// The Sum tab in the real main window: its figures and lists for a period,
// "Effect on Win only", the monthly panel with its charts and the zakat
// window, in both languages.

namespace {

// Adds the Sum screen to the main-window fixture, with helpers that write sales, purchase and
// voucher rows in the layouts their tables expect.
struct SumWindow : MainWindowFixture {
    bool open()
    {
        // start() returns false when the year is not bound within its wait, so each test's
        // QVERIFY(f.open()) fails instead of working on a window that never finished starting.
        if (!start())
            return false;
        // The password box is emptied with key presses, as a user would do it; addingDialog then
        // expects OpenSumBtn to be showing, which its comment limits to manager mode.
        clearPassEdit();
        // When the Sum page is not a SumTab, the cast gives null and open() returns false.
        sums = qobject_cast<SumTab *>(window->screen(TabPage::Sum));
        return sums;
    }
    // Every row goes into the fixture's current year, the one start() waited for.
    bool add(const QString &table, const QVariantMap &values) { return insertRow(*session, table, values, year); }
    // Sales and Invoices differ in two columns: Invoices keeps InvoiceNo as text and names its
    // cash flag Cash, while Sales takes a number and uses CASH. The flag defaults to "0"; the
    // example passes "1" only for the 400 sale that its comment calls on account.
    bool document(const QString &table, int no, double total, const QDate &date, const QString &cash = QStringLiteral("0"))
    {
        return add(table, {{QStringLiteral("InvoiceNo"), table == QLatin1String("Invoices") ? QVariant(QString::number(no)) : QVariant(no)},
                           {QStringLiteral("Company"), QStringLiteral("ACME")},
                           {QStringLiteral("Date1"), date},
                           {QStringLiteral("TotalAmount"), total},
                           {table == QLatin1String("Invoices") ? QStringLiteral("Cash") : QStringLiteral("CASH"), cash}});
    }
    // Receipts and payments share this layout. starred is stored as "*" or a blank in Star, which
    // figuresOfTheYear shows deciding what is counted while "Effect on Win only" is ticked.
    bool voucher(const QString &table, int no, double amount, bool starred, const QDate &date,
                 const QString &bayan = QStringLiteral("X"))
    {
        return add(table, {{QStringLiteral("No1"), QString::number(no)},
                           {QStringLiteral("Name"), QStringLiteral("ALI")},
                           {QStringLiteral("Bayan"), bayan},
                           {QStringLiteral("Amount"), amount},
                           {QStringLiteral("Date1"), date},
                           {QStringLiteral("Printed"), QStringLiteral("F")},
                           {QStringLiteral("Star"), starred ? QStringLiteral("*") : QStringLiteral(" ")}});
    }
    // The worked example: sales 1000 (cash 600, on account 400), purchases
    // 700, receipts 50 starred and 300 not, a starred payment of 20 (RENT).
    bool example()
    {
        // All rows share 1 March of the fixture's year, so they count in the year's figures and in
        // March on the monthly panel.
        const QDate d(year, 3, 1);
        // The && chain stops at the first failed insert, so false means a row is missing. The
        // PayOpt row carries the same RENT heading as the payment.
        return document(QStringLiteral("Sales"), 1, 600, d) && document(QStringLiteral("Sales"), 2, 400, d, QStringLiteral("1"))
               && document(QStringLiteral("Invoices"), 1, 700, d) && voucher(QStringLiteral("Credit"), 1, 50, true, d)
               && voucher(QStringLiteral("Credit"), 2, 300, false, d)
               && voucher(QStringLiteral("Pay"), 1, 20, true, d, QStringLiteral("RENT"))
               && insertRow(*session, QStringLiteral("PayOpt"), {{QStringLiteral("Bayan"), QStringLiteral("RENT")},
                                                               {QStringLiteral("TAmount"), 0}});
    }
    void shot(const QString &name)
    {
        // Pending layout and paint events are handled first, so the grab shows the tab as it now
        // stands.
        QApplication::processEvents();
        // On failure, QVERIFY returns only from this helper; the failure is still recorded against
        // the running test.
        QVERIFY(window->grab().save(testOutputDir() + QLatin1Char('/') + name + QStringLiteral(".png")));
    }
    // Set by open() and null until then.
    SumTab *sums = nullptr;
};

} // namespace

class TestSumTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // Traces the example. Net is sales 1000 less purchases 700, plus the starred receipt 50, less
    // the starred payment 20, which gives 330. Unticking SumStarChk also counts the unstarred
    // receipt of 300: receipts become 350, Net becomes 1000 - 700 + 350 - 20 = 630, and both
    // receipts appear in SumCrdGrid.
    void figuresOfTheYear()
    {
        SumWindow f;
        QVERIFY(f.open());
        QVERIFY(f.example());
        f.window->SetMyArabic(false);
        f.window->GoTab(TabPage::Sum);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Sum));
        QCOMPARE(f.sums->SSumEd->text(), QStringLiteral("1000.000"));
        QCOMPARE(f.sums->ISumEd->text(), QStringLiteral("700.000"));
        QCOMPARE(f.sums->CSumEd->text(), QStringLiteral("50.000"));
        QCOMPARE(f.sums->NetEd->text(), QStringLiteral("330.000"));
        QVERIFY(f.sums->NetEd->isVisible());
        QCOMPARE(f.sums->SumCrdGrid->model()->rowCount(), 1);   // the starred receipt only
        QCOMPARE(f.sums->SumSaleGrid->model()->rowCount(), 2);
        QCOMPARE(f.sums->PayHeadGrd->item(0, 0)->text(), QStringLiteral("RENT"));
        QCOMPARE(f.sums->OtherSumEd->text(), QStringLiteral("0.000"));
        // The check starts ticked, as the single receipt in SumCrdGrid shows, so this click turns
        // it off.
        f.sums->SumStarChk->click();
        QCOMPARE(f.sums->NetEd->text(), QStringLiteral("630.000"));
        QCOMPARE(f.sums->SumCrdGrid->model()->rowCount(), 2);
        QCOMPARE(f.sums->CSumEd->text(), QStringLiteral("350.000"));
    }

    // A sum that cannot be worked out shows no figure at all, and says why.
    void anUnavailableFigureIsNotZero()
    {
        SumWindow f;
        QVERIFY(f.open());
        QVERIFY(f.example());
        f.window->SetMyArabic(false);
        // Dropping the year's BFromUsS table takes away what the figures are worked from. The tab
        // must then leave its boxes empty with an "unavailable" placeholder and a warning, rather
        // than show 0.000.
        QVERIFY(f.session->sql.DoSql(
            QStringLiteral("DROP TABLE %1").arg(f.session->db.sqlName(f.session->db.year(QStringLiteral("BFromUsS"))))));
        f.window->GoTab(TabPage::Sum);
        QVERIFY(f.sums->SSumEd->text().isEmpty());
        QVERIFY(f.sums->NetEd->text().isEmpty());
        QCOMPARE(f.sums->NetEd->placeholderText(), QStringLiteral("unavailable"));
        QVERIFY(!f.warnings.isEmpty());
        QVERIFY(f.warnings.last().contains(QLatin1String("could not be worked out")));
    }

    // "Search" shows the period group; "Month" is today's month.
    void periodOfAMonth()
    {
        SumWindow f;
        QVERIFY(f.open());
        // Today comes from the window's own clock, so the month filter and the test agree on which
        // month is current.
        const QDate today = f.window->state.clock.today();
        QVERIFY(f.document(QStringLiteral("Sales"), 1, 10, today));
        // The year total counts both sales: 10 + 100 = 110.
        QVERIFY(f.document(QStringLiteral("Sales"), 2, 100, QDate(f.year, 1, 2)));
        f.window->GoTab(TabPage::Sum);
        QCOMPARE(f.sums->SSumEd->text(), QStringLiteral("110.000"));
        QVERIFY(!f.sums->DateHRG->isVisible());
        // DateHRG stays hidden until FindHCB, the "Search" box in the comment above, is clicked.
        f.sums->FindHCB->click();
        QVERIFY(f.sums->DateHRG->isVisible());
        // The third period choice, index 2, is the month. from() then starts on day 1 of today's
        // month, and the test expects only the sale dated today to count: 10.000, with one grid
        // row.
        f.sums->DateHItems[2]->click();
        QCOMPARE(f.sums->from(), QDate(today.year(), today.month(), 1));
        QCOMPARE(f.sums->SSumEd->text(), QStringLiteral("10.000"));
        QCOMPARE(f.sums->SumSaleGrid->model()->rowCount(), 1);
        QVERIFY(f.sums->MonthEdit->isVisible());
        // Leaving the tab leaves the sales unfiltered for the Sale tab.
        f.window->GoTab(TabPage::Sale);
        QVERIFY(!f.dm->SaleSTable->isFiltered());
    }

    // The adding dialog: on the top bar in manager mode only; what is typed
    // is added up as it is typed and kept in the options for Sum.yyy.
    void addingDialog()
    {
        SumWindow f;
        QVERIFY(f.open());
        QVERIFY(f.sums->OpenSumBtn->isVisible());
        f.window->SetMyArabic(false);
        f.sums->OpenSumBtn->click();
        TSumForm *d = f.sums->sumForm;
        QVERIFY(d && d->isVisible());
        // Row 0 is the heading row, so figures go in rows 1 and below.
        QCOMPARE(d->SumGrd->item(0, 0)->text(), QStringLiteral("Amount"));
        d->SumGrd->item(1, 0)->setText(QStringLiteral("12.5"));
        d->SumGrd->item(1, 1)->setText(QStringLiteral("screws"));
        // Rows 1 and 3 add up to 12.5 + 7.5 = 20, with the empty row 2 between them. The result
        // shows as 20, with no decimals.
        d->SumGrd->item(3, 0)->setText(QStringLiteral("7.5"));
        QCOMPARE(d->SumResultEd->text(), QStringLiteral("20"));
        // The note typed in column 1 is already in the options, with no save step in between.
        QCOMPARE(f.window->state.Options.sumCell(1, 1), QStringLiteral("screws"));
        // A cell that is not a number makes addUp() return false. The result box then names the
        // cell's text, and the text is left as typed.
        d->SumGrd->item(2, 0)->setText(QStringLiteral("x1"));
        QVERIFY(!d->addUp());
        QVERIFY(d->SumResultEd->text().contains(QLatin1String("x1")));
        QCOMPARE(d->SumGrd->item(2, 0)->text(), QStringLiteral("x1"));
        QVERIFY(d->grab().save(testOutputDir() + QStringLiteral("/sum-dialog-en.png")));
        d->close();
    }

    // March holds the example's 1000 in sales plus the loop's 300, which makes 1300, and the
    // panel's year total is 1000 + 100 + 200 + 300 + 400 + 500 = 2500. Goods start at 20 x 10 =
    // 200 and reach 35 at the March rate of 12, which is 420. After April's sale of 10 they stand
    // at 25 x 12 = 300.
    void monthlyPanelAndZakatInBothLanguages()
    {
        SumWindow f;
        QVERIFY(f.open());
        QVERIFY(f.example());
        // Sales numbered 11 to 15 stay clear of the example's sales 1 and 2.
        for (int m = 1; m <= 5; ++m)
            QVERIFY(f.document(QStringLiteral("Sales"), 10 + m, 100.0 * m, QDate(f.year, m, 10)));
        // Goods that move: 20 at the start at 10, 15 bought in March at 12,
        // 10 sold in April.
        QVERIFY(insertRow(*f.session, QStringLiteral("CodeTb"), {{QStringLiteral("ItemCode"), QStringLiteral("A1")},
                                                                {QStringLiteral("Discription"), QStringLiteral("CABLE")},
                                                                {QStringLiteral("IsService"), 0}}));
        // FGood holds the opening stock of A1, which CodeTb marks with IsService 0.
        QVERIFY(f.add(QStringLiteral("FGood"), {{QStringLiteral("ItemCode"), QStringLiteral("A1")}, {QStringLiteral("No1"), 1},
                                                {QStringLiteral("Quantity"), 20}, {QStringLiteral("Rate"), 10}}));
        // The purchase line carries invoice "1", the example's purchase, and its 15 at 12 are the
        // goods bought in March.
        QVERIFY(f.add(QStringLiteral("InvOne"), {{QStringLiteral("InvoiceNo"), QStringLiteral("1")}, {QStringLiteral("Company"), QStringLiteral("ACME")},
                                                 {QStringLiteral("No"), 1}, {QStringLiteral("ItemCode"), QStringLiteral("A1")},
                                                 {QStringLiteral("Quantity"), 15}, {QStringLiteral("Rate1"), 12},
                                                 {QStringLiteral("Date1"), QDate(f.year, 3, 1)}}));
        QVERIFY(f.add(QStringLiteral("SaleOne"), {{QStringLiteral("InvoiceNoOne"), 13}, {QStringLiteral("No"), 1},
                                                  {QStringLiteral("ItemCode"), QStringLiteral("A1")}, {QStringLiteral("Quantity"), 10},
                                                  {QStringLiteral("Rate1"), 20}, {QStringLiteral("Date1"), QDate(f.year, 4, 10)}}));
        // Both languages run on the same fixture and rows, so every figure must come out the same
        // after the switch.
        for (bool arabic : {false, true}) {
            const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("en");
            f.window->SetMyArabic(arabic);
            f.window->GoTab(TabPage::Sum);
            QCOMPARE(f.sums->isRightToLeft(), arabic);
            QCOMPARE(f.sums->SumStarChk->text(), arabic ? QStringLiteral("المؤثر في الربح فقط") : QStringLiteral("Effect on Win only"));
            f.shot(QStringLiteral("sum-tab-") + lang);

            f.sums->ShowMonthsBtn->click();
            QVERIFY(f.sums->months->isVisible());
            // MnthsChartTB holds 12 records even though the sales fall only in January to May.
            QCOMPARE(f.dm->MnthsChartTB->recordCount(), 12);
            QCOMPARE(f.sums->months->charts.size(), 3);
            // months is indexed from 0, so [2] is March and [3] is April.
            QCOMPARE(f.sums->months->figures().months[2].sales, 1300.0);   // March: 1000 + 300
            QCOMPARE(f.sums->months->figures().goodsAtStart, 200.0);
            QCOMPARE(f.sums->months->figures().months[2].goods, 420.0);     // 35 at 12
            QCOMPARE(f.sums->months->figures().months[3].goods, 300.0);     // 25 at 12
            QCOMPARE(f.sums->months->MonthsSalEd->text(), QStringLiteral("2500.000"));
            f.shot(QStringLiteral("months-panel-") + lang);
            f.sums->months->CloseMonthsBtn->click();
            QVERIFY(!f.sums->months->isVisible());

            // The zakat window opens on the fixture's year with a net figure already shown.
            f.sums->ZakaBtn->click();
            TZakaForm *z = f.sums->zakaForm;
            QVERIFY(z && z->isVisible());
            QCOMPARE(z->YearLb->text(), QString::number(f.year));
            QVERIFY(!z->NetLb->text().isEmpty());
            QCOMPARE(z->isRightToLeft(), arabic);
            QVERIFY(z->grab().save(testOutputDir() + QStringLiteral("/zakat-") + lang + QStringLiteral(".png")));
            // Letters are refused beside the box and kept; the figures wait.
            z->DieEd->setText(QStringLiteral("abc"));
            QVERIFY(z->DieErrorLb->text().startsWith(QLatin1String("Error AMOUNT")));
            QVERIFY(z->NetLb->text().isEmpty());
            QCOMPARE(z->DieEd->text(), QStringLiteral("abc"));
            // Clearing the box puts "0" back in it, and with that valid amount the error goes and
            // NetLb is filled again.
            z->DieEd->clear();
            QCOMPARE(z->DieEd->text(), QStringLiteral("0"));
            QVERIFY(z->DieErrorLb->text().isEmpty());
            QVERIFY(!z->NetLb->text().isEmpty());
            z->close();
        }
    }
};

QTEST_MAIN(TestSumTab)
#include "tst_sumtab.moc"
