/*
 * Drives the sales and purchases print buttons, the Ctrl+P action, the not-printed list and the
 * print design window of a started main window. It checks the stored Printed mark and the Report
 * each print hands over. PrintWindow seeds two unprinted sales bills, 9 and 10, with one line
 * each, and opens the Sale tab. It then replaces that tab's sendReport with a lambda that counts
 * calls, keeps the last Report and answers Printed as printerPrints says. Each test builds its own
 * PrintWindow, and mark reads the Printed column straight from the year's Sales table.
 */
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "app/TabPages.h"
#include "data/Table.h"
#include "documents/gui/PurchasesTab.h"
#include "documents/gui/SaleTab.h"
#include "printing/ReportRenderer.h"
#include "printing/gui/TDesForm.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

// The print buttons of the document tabs, Ctrl+P, the not-printed list and
// the print design window, driven as a user drives them; the printer and
// the preview are stand-ins that answer as the user would.

namespace {

// Main-window fixture with two seeded sales bills and a print path that ends in a counting lambda;
// open must succeed before sale, sent or last mean anything.
struct PrintWindow : MainWindowFixture {
    // The manager password is set here so purchasesPrintButtonPrintsTheInvoice can enter manager
    // mode by typing the same text on the Options tab.
    PrintWindow() : MainWindowFixture([](AppState &s) { s.Options.ManagerPassword = QStringLiteral("abc"); }) {}

    SaleTab *sale = nullptr;
    int sent = 0;
    bool printerPrints = true;   // false: Cancel in the dialog, or the preview closed
    // Copy of the most recent Report sent, so tests can inspect its elements after the click
    // returns.
    Report last;

    bool open()
    {
        // Any failed step makes open return false, which the tests turn into a QVERIFY failure
        // rather than a crash on a null sale.
        if (!start())
            return false;
        // Two bills are seeded so a print of the shown one, 10, can be seen not to touch the mark
        // of 9.
        for (int n : {9, 10}) {
            // Header row stored with Printed "F", so both bills start out unprinted.
            if (!insertRow(*session, QStringLiteral("Sales"),
                           {{QStringLiteral("InvoiceNo"), n}, {QStringLiteral("Company"), QStringLiteral("زيد")},
                            {QStringLiteral("Date1"), state.clock.today()}, {QStringLiteral("TotalAmount"), 250.0},
                            {QStringLiteral("CASH"), QStringLiteral("1")}, {QStringLiteral("Printed"), QStringLiteral("F")}},
                           year))
                return false;
            // The single line is 2 at 125.0, which gives the 250.0 stored as the header's
            // TotalAmount.
            if (!insertRow(*session, QStringLiteral("SaleOne"),
                           {{QStringLiteral("InvoiceNoOne"), n}, {QStringLiteral("No"), 1},
                            {QStringLiteral("ItemCode"), QStringLiteral("A1")}, {QStringLiteral("Discription"), QStringLiteral("قلم")},
                            {QStringLiteral("Quantity"), 2}, {QStringLiteral("Rate1"), 125.0},
                            {QStringLiteral("Amount1"), 250.0}, {QStringLiteral("Date1"), state.clock.today()}},
                           year))
                return false;
        }
        // The tab is shown first, and only then is its screen looked up and cast.
        window->GoTab(TabPage::Sale);
        // qobject_cast gives null if the screen is not a SaleTab, and open then fails.
        sale = qobject_cast<SaleTab *>(window->screen(TabPage::Sale));
        if (!sale)
            return false;
        // Every print from the Sale tab now ends here instead of in whatever sendReport held
        // before.
        sale->sendReport = [this](const Report &r) {
            ++sent;
            last = r;
            // The Printed flag in the answer follows printerPrints, so a test can make the print
            // succeed or come back unprinted; Pages is always 1.
            return Result::success().set(QStringLiteral("Printed"), printerPrints).set(QStringLiteral("Pages"), 1);
        };
        return true;
    }

    QString mark(int number)
    {
        QSqlQuery q(session->db.connection());
        // Each year has its own Sales table, so the SQL name is resolved through yearOf and
        // sqlName for the fixture's year.
        q.prepare(QStringLiteral("SELECT Printed FROM %1 WHERE InvoiceNo = ?")
                      .arg(session->db.sqlName(session->db.yearOf(year, QStringLiteral("Sales")))));
        q.addBindValue(number);
        // "?" stands for a failed query or a missing bill, so that case fails the compare instead
        // of passing as "F".
        return q.exec() && q.next() ? q.value(0).toString() : QStringLiteral("?");
    }
};

} // namespace

class TestPrintScreens : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void printButtonMarksOnlyWhatWentOut_data();
    void printButtonMarksOnlyWhatWentOut();
    void ctrlPPrintsTheDocumentShown();
    void notPrintedListFollowsTheMarks();
    void purchasesPrintButtonPrintsTheInvoice();
    void designOkAppliesCancelForgets();
    void rowsPerBillStayBetween1And40();
    void fontButtonGivesTheWholeGroupItsFont();
    void arabicLinesLeftToRightWhenUnticked();
};

void TestPrintScreens::printButtonMarksOnlyWhatWentOut_data()
{
    QTest::addColumn<bool>("prints");
    QTest::addColumn<QString>("mark");
    // The printer answers Printed true, so bill 10 must be stored as "T".
    QTest::newRow("printed") << true << QStringLiteral("T");
    // The printer answers Printed false, so the mark must stay "F".
    QTest::newRow("cancelled or preview closed") << false << QStringLiteral("F");
}

void TestPrintScreens::printButtonMarksOnlyWhatWentOut()
{
    QFETCH(bool, prints);
    QFETCH(QString, mark);
    PrintWindow f;
    QVERIFY(f.open());
    f.printerPrints = prints;
    // The bill shown is the newest, 10; the header table stands on it.
    QCOMPARE(f.sale->NoEd->text(), QStringLiteral("10"));
    // The button must be enabled for the bill shown, or the click below would do nothing.
    QVERIFY(f.sale->PrintBill->isEnabled());
    QTest::mouseClick(f.sale->PrintBill, Qt::LeftButton);
    // Exactly one Report reaches sendReport per click.
    QCOMPARE(f.sent, 1);
    QCOMPARE(f.mark(10), mark);
    // Only the bill shown is marked; bill 9 keeps "F" whatever the printer answers.
    QCOMPARE(f.mark(9), QStringLiteral("F"));
    // The bill on account in the Arabic interface.
    QCOMPARE(f.last.element("CrdLb")->text, QStringLiteral("Credit Invoice فاتورة على الحساب"));
    QCOMPARE(f.last.jobName, QStringLiteral("Credit Invoice فاتورة على الحساب 10 ـ"));
    // The screen shows the same document, with what is stored.
    QCOMPARE(f.sale->NoEd->text(), QStringLiteral("10"));
    // The in-memory header carries the same mark as the database, so the screen is not left stale
    // after printing.
    QCOMPARE(f.sale->header()->value(QStringLiteral("Printed")).toString(), mark);
}

void TestPrintScreens::ctrlPPrintsTheDocumentShown()
{
    PrintWindow f;
    QVERIFY(f.open());
    // The action's name depends on the interface language, and both must carry Ctrl+P.
    QAction *print = f.action(f.state.MyArabic ? "PrintBell2" : "PrintBell1");
    QVERIFY(print->isEnabled());
    QCOMPARE(print->shortcut(), QKeySequence(QStringLiteral("Ctrl+P")));
    // Triggering the action prints bill 10 just like the button, and the default printerPrints
    // true marks it "T".
    print->trigger();
    QCOMPARE(f.sent, 1);
    QCOMPARE(f.mark(10), QStringLiteral("T"));
}

void TestPrintScreens::notPrintedListFollowsTheMarks()
{
    PrintWindow f;
    QVERIFY(f.open());
    // Builds the list of unprinted sales bills.
    f.sale->SalNoPrintBtnClick();
    // Both seeded bills are unprinted, so both are listed, one per line, in number order.
    QCOMPARE(f.sale->NoPrintSal->toPlainText(), QStringLiteral("9\n10"));
    QVERIFY(f.sale->NoPrintSal->isVisible());
    QVERIFY(f.sale->PrintAllBtn->isVisible());
    QVERIFY(f.sale->SalPrtLb->isVisible());
    // PrintAllBtn stands to the left of the label.
    QVERIFY(f.sale->PrintAllBtn->mapTo(f.window.get(), QPoint()).x() < f.sale->SalPrtLb->mapTo(f.window.get(), QPoint()).x());
    QTest::mouseClick(f.sale->PrintBill, Qt::LeftButton);
    // After printing bill 10, only bill 9 remains in the list.
    QCOMPARE(f.sale->NoPrintSal->toPlainText(), QStringLiteral("9"));
    // Saving the printed bill again puts it back in the list.
    Table *h = f.sale->header();
    // Editing and posting the header is a save, which clears the mark again.
    QVERIFY(h->edit());
    QVERIFY(h->setValue(QStringLiteral("Company"), QStringLiteral("عمرو")));
    QVERIFY(h->post());
    f.sale->SalNoPrintBtnClick();
    QCOMPARE(f.sale->NoPrintSal->toPlainText(), QStringLiteral("9\n10"));
    // With the option off no list is built.
    f.state.Options.ShowUnprinted = false;
    f.sale->SalNoPrintBtnClick();
    QVERIFY(!f.sale->NoPrintSal->isVisible());
    QVERIFY(!f.sale->PrintAllBtn->isVisible());
    // PrintAllBtn visits Pay, Credit and comes back to the Sale tab.
    f.state.Options.ShowUnprinted = true;
    f.sale->SalNoPrintBtnClick();
    QTest::mouseClick(f.sale->PrintAllBtn, Qt::LeftButton);
    // After Print All the Sale tab must be current again.
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Sale));
}

void TestPrintScreens::purchasesPrintButtonPrintsTheInvoice()
{
    PrintWindow f;
    QVERIFY(f.open());
    // A purchase invoice with Cash "0", numbered 77, is added after open, in the same year table.
    QVERIFY(insertRow(*f.session, QStringLiteral("Invoices"),
                      {{QStringLiteral("Date1"), f.state.clock.today()}, {QStringLiteral("Company"), QStringLiteral("SUPPLIER")},
                       {QStringLiteral("InvoiceNo"), QStringLiteral("77")}, {QStringLiteral("TotalAmount"), 40.0},
                       {QStringLiteral("Cash"), QStringLiteral("0")}},
                      f.year));
    f.window->GoTab(TabPage::Options);
    f.passEdit()->setText(QStringLiteral("abc"));   // purchases show money: manager mode
    f.window->GoTab(TabPage::Purchases);
    auto *purchases = qobject_cast<PurchasesTab *>(f.window->screen(TabPage::Purchases));
    QVERIFY(purchases);
    int sent = 0;
    Report last;
    // The lambda captures locals by reference; they stay alive because the click below returns
    // before the test ends.
    purchases->sendReport = [&](const Report &r) {
        ++sent;
        last = r;
        return Result::success().set(QStringLiteral("Printed"), true);
    };
    QVERIFY(purchases->PrintInv->isEnabled());
    QTest::mouseClick(purchases->PrintInv, Qt::LeftButton);
    QCOMPARE(sent, 1);
    // A Cash value of "0" gives the credit-purchase caption, with no space between its two
    // languages.
    QCOMPARE(last.element("CrdLb")->text, QStringLiteral("Cash Pur. Invoiceفاتورة شراء نقداً"));
    // The invoice number is carried as the element's text.
    QCOMPARE(last.element("InvQR")->text, QStringLiteral("77"));
}

void TestPrintScreens::designOkAppliesCancelForgets()
{
    PrintWindow f;
    QVERIFY(f.open());
    f.window->GoTab(TabPage::Options);
    // The design button is enabled on the Options tab.
    QVERIFY(f.tab->DesBtn->isEnabled());
    QTest::mouseClick(f.tab->DesBtn, Qt::LeftButton);
    TDesForm *des = f.tab->desForm();
    QVERIFY(des->isVisible());
    QCOMPARE(des->edEnglish[0]->text(), f.state.Options.ed1);
    // Screenshot of the design window, written to the test output folder for inspection.
    des->grab().save(QDir(testOutputDir()).filePath(QStringLiteral("print-design-ar.png")));

    // Cancel: nothing printed changes, the draft is gone.
    des->edEnglish[0]->setText(QStringLiteral("Tel: 111"));
    // BitBtn3 is Cancel: it hides the window and drops the edit.
    QTest::mouseClick(des->BitBtn3, Qt::LeftButton);
    QVERIFY(!des->isVisible());
    // The option keeps its starting value.
    QCOMPARE(f.state.Options.ed1, QStringLiteral("Tel: 000 000 000"));
    // Reopening after Cancel starts from the stored option, not the abandoned draft.
    QCOMPARE(des->edEnglish[0]->text(), QStringLiteral("Tel: 000 000 000"));

    // OK: the layouts print it from the next print on, and it is stored.
    QTest::mouseClick(f.tab->DesBtn, Qt::LeftButton);
    des->edEnglish[0]->setText(QStringLiteral("Tel: 222"));
    des->edFooter[0]->setText(QString());   // an empty text prints as an empty line
    // BitBtn1 is OK: the new text goes into the options, is stored, and sets PrintDesignApplied.
    QTest::mouseClick(des->BitBtn1, Qt::LeftButton);
    QCOMPARE(f.state.Options.ed1, QStringLiteral("Tel: 222"));
    QVERIFY(f.state.PrintDesignApplied);
    // reloaded reads the options back from storage, proving the change was written and not only
    // held in memory.
    QCOMPARE(f.reloaded().Options.ed1, QStringLiteral("Tel: 222"));
    f.window->GoTab(TabPage::Sale);
    // The Sale screen is fetched again after switching tabs instead of reusing the earlier
    // pointer.
    f.sale = qobject_cast<SaleTab *>(f.window->screen(TabPage::Sale));
    QTest::mouseClick(f.sale->PrintBill, Qt::LeftButton);
    QCOMPARE(f.last.element("LN1")->text, QStringLiteral("Tel: 222"));
    // A design line with text prints visible.
    QVERIFY(f.last.element("LN1")->visible);
}

void TestPrintScreens::rowsPerBillStayBetween1And40()
{
    PrintWindow f;
    QVERIFY(f.open());
    f.window->GoTab(TabPage::Options);
    QTest::mouseClick(f.tab->DesBtn, Qt::LeftButton);
    TDesForm *des = f.tab->desForm();
    // The count can only change through the spin buttons.
    QVERIFY(des->EdRecS->isReadOnly());
    f.state.Options.EdRecS = 39;
    // lnToEd reloads the dialog's fields from the options, so the value set just above is shown.
    des->lnToEd();
    QTest::mouseClick(des->SpinButton1Up, Qt::LeftButton);
    QTest::mouseClick(des->SpinButton1Up, Qt::LeftButton);
    // 39 plus two steps stops at 40, the upper bound.
    QCOMPARE(des->EdRecS->text(), QStringLiteral("40"));
    f.state.Options.EdRecS = 2;
    des->lnToEd();
    QTest::mouseClick(des->SpinButton1Down, Qt::LeftButton);
    QTest::mouseClick(des->SpinButton1Down, Qt::LeftButton);
    // 2 minus two steps stops at 1, the lower bound.
    QCOMPARE(des->EdRecS->text(), QStringLiteral("1"));
    // A live setting: kept through Cancel.
    QTest::mouseClick(des->BitBtn3, Qt::LeftButton);
    // The rows-per-bill count is written at once, so Cancel does not undo it.
    QCOMPARE(f.state.Options.EdRecS, 1);
}

void TestPrintScreens::fontButtonGivesTheWholeGroupItsFont()
{
    PrintWindow f;
    QVERIFY(f.open());
    f.window->GoTab(TabPage::Options);
    QTest::mouseClick(f.tab->DesBtn, Qt::LeftButton);
    TDesForm *des = f.tab->desForm();
    QFont chosen(QStringLiteral("Courier New"));
    chosen.setPointSize(11);
    chosen.setItalic(true);
    // chooseFont is replaced so the click gets this font without a font dialog.
    des->chooseFont = [&](const QFont &) { return std::optional<QFont>(chosen); };
    QTest::mouseClick(des->SpeedButton[4], Qt::LeftButton);   // SpeedButton5: the Arabic header
    for (QLineEdit *e : des->edArabic)
        QVERIFY(e->font().italic());
    // Fields outside the group keep their font.
    QVERIFY(!des->edEnglish[0]->font().italic());
    QTest::mouseClick(des->BitBtn1, Qt::LeftButton);
    // After OK the font is stored in the options slot for the Arabic header.
    QCOMPARE(f.state.Options.font(FontSlot::edA1).Name, QStringLiteral("Courier New"));
    QVERIFY(f.state.Options.font(FontSlot::edA1).Italic);
}

void TestPrintScreens::arabicLinesLeftToRightWhenUnticked()
{
    PrintWindow f;
    QVERIFY(f.open());
    f.window->GoTab(TabPage::Options);
    QTest::mouseClick(f.tab->DesBtn, Qt::LeftButton);
    TDesForm *des = f.tab->desForm();
    // The right-to-left box starts ticked.
    QVERIFY(des->RRchk->isChecked());
    QTest::mouseClick(des->RRchk, Qt::LeftButton);
    // Unticking turns the Arabic fields left to right at once, in the dialog.
    QCOMPARE(des->edArabic[2]->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(des->edA7->layoutDirection(), Qt::LeftToRight);
    QTest::mouseClick(des->BitBtn1, Qt::LeftButton);
    f.window->GoTab(TabPage::Sale);
    f.sale = qobject_cast<SaleTab *>(f.window->screen(TabPage::Sale));
    QTest::mouseClick(f.sale->PrintBill, Qt::LeftButton);
    // After OK the next print carries the new direction on the Arabic header lines.
    QCOMPARE(f.last.element("lna1")->direction, Qt::LeftToRight);
    QCOMPARE(f.last.element("lna7")->direction, Qt::LeftToRight);
    // A left-to-right Arabic line is also aligned left.
    QVERIFY(f.last.element("lna1")->alignment & Qt::AlignLeft);
}

QTEST_MAIN(TestPrintScreens)
#include "tst_printscreens.moc"
