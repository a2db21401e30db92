/*
 * Drives the pay and credit voucher tabs, the old-debts and employees tabs, and the buttons on
 * other tabs that open a voucher, all in the real main window built by MainWindowFixture.
 * VoucherWindow starts the window in English and finds the pay and credit VoucherTab objects. It
 * also provides helpers that seed vouchers straight into the test year's tables and read back
 * stored values or grid cells. Tests seed rows first, then switch tabs with GoTab so the tab loads
 * them, and drive widgets with QtTest clicks and keys. Options are set through an AppState
 * callback before the window starts, and shown warnings are collected in the fixture's warnings
 * list.
 */
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestEngine.h"
#include "TestSupport.h"
#include "accounts/gui/EmployeesTab.h"
#include "accounts/gui/OldDebtsTab.h"
#include "accounts/gui/VoucherListPanel.h"
#include "accounts/gui/VoucherTab.h"
#include "app/TabPages.h"
#include "app/gui/TStoreForm.h"
#include "data/AppState.h"
#include "app/Session.h"
#include "data/Table.h"
#include "documents/gui/PurchasesTab.h"
#include "documents/gui/SaleTab.h"
#include "printing/gui/TMoneyForm.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>
#include <QSqlQuery>
#include <QtTest>

// The voucher tabs, the old-debts and employees tabs, and the buttons of
// other tabs that open a voucher, driven in the real main window.

namespace {

// Date1 values are written and compared as ISO date text.
QString iso(const QDate &d) { return d.toString(Qt::ISODate); }

// Like insertRow, but aimed at the test year's copy of the table.
bool insertYear(Session &session, const QString &table, const QVariantMap &values)
{
    return insertRow(session, table, values, testYear());
}

// An employee with one salary for every month (the month columns are
// named by their numbers, quoted).
bool insertEmployee(Session &session, const QString &name, double salary)
{
    QVariantMap row{{QStringLiteral("Name"), name}};
    for (int m = 1; m <= 12; ++m)
        row.insert(QStringLiteral("\"%1\"").arg(m), salary);
    return insertYear(session, QStringLiteral("EmpS"), row);
}

struct VoucherWindow : MainWindowFixture {
    using MainWindowFixture::MainWindowFixture;
    bool open()
    {
        // The window must start before any tab can be looked up.
        if (!start())
            return false;
        // The texts compared are the English ones unless a test switches.
        window->SetMyArabic(false);
        pay = VoucherTab::of(*window, VoucherKind::Pay);
        credit = VoucherTab::of(*window, VoucherKind::Credit);
        // open succeeds only if both voucher tabs were found.
        return pay && credit;
    }
    // Seeds a voucher without going through the tab. Printed defaults to "F", so the voucher
    // counts as not printed.
    bool addVoucher(const QString &table, const QString &no, const QString &name, const QString &about,
                    double amount, const QDate &date, const QString &star, const QString &printed = QStringLiteral("F"))
    {
        return insertYear(*session, table,
                         {{QStringLiteral("No1"), no},
                          {QStringLiteral("Name"), name},
                          {QStringLiteral("Bayan"), about},
                          {QStringLiteral("Amount"), amount},
                          {QStringLiteral("Date1"), iso(date)},
                          {QStringLiteral("Star"), star},
                          {QStringLiteral("Printed"), printed}});
    }
    // Reads one column of the voucher with the given number from the test year's table.
    QVariant stored(const QString &table, const QString &no, const QString &column)
    {
        return storedValue(*session, table, column, QStringLiteral("No1"), no, testYear());
    }
    // Collects the field's cell text for every model row, in the grid's order.
    QStringList listed(DbGrid *grid, const QString &field = QStringLiteral("No1")) const
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << GridDriver::cellText(grid, r, field);
        return out;
    }
    VoucherTab *pay = nullptr;
    VoucherTab *credit = nullptr;
};

// As paymentTypedByKeys shows, the navigator's Insert stores a new numbered voucher at once.
void clickInsert(VoucherTab *tab) { QTest::mouseClick(tab->Nav->button(DbNavigator::Insert), Qt::LeftButton); }

// Passed to the fixture as the AppState callback, so "Change Prev. Data" is off before the window
// starts.
void setOff(AppState &s) { s.Options.ChangePrevData = false; }

} // namespace

class TestVoucherTabs : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // A payment typed by keys: the navigator's insert stores a numbered
    // voucher at once, the name box writes capitals, Enter in the amount
    // box saves; "*RENT" as About stars it, removing the asterisk clears it.
    void paymentTypedByKeys()
    {
        VoucherWindow f;
        QVERIFY(f.open());
        f.window->GoTab(TabPage::Pay);
        clickInsert(f.pay);
        // The first payment gets number 1, one row is already stored, and the date box shows today
        // as dd/MM/yyyy.
        QCOMPARE(f.pay->NoEd->text(), QStringLiteral("1"));
        QCOMPARE(storedCount(*f.session, QStringLiteral("Pay"), testYear()), 1);
        QCOMPARE(f.pay->DateEd->text(), testToday().toString(QStringLiteral("dd/MM/yyyy")));

        ProgramFixture::typeText(f.pay->NameEd, QStringLiteral("ali"));
        // The name box turns typed letters into capitals as they are entered.
        QCOMPARE(f.pay->NameEd->text(), QStringLiteral("ALI"));
        ProgramFixture::typeText(f.pay->AboutCB->lineEdit(), QStringLiteral("*RENT"));
        ProgramFixture::typeText(f.pay->AmountEd, QStringLiteral("250"));
        QVERIFY(f.pay->SaveBtn->isEnabled());
        // Return in the amount box saves the voucher; no warning may appear.
        QTest::keyClick(f.pay->AmountEd, Qt::Key_Return);
        QVERIFY(f.warnings.isEmpty());
        QCOMPARE(f.stored(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("Name")).toString(), QStringLiteral("ALI"));
        QCOMPARE(f.stored(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("Star")).toString(), QStringLiteral("*"));
        QCOMPARE(f.stored(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("Amount")).toDouble(), 250.0);
        QVERIFY(f.pay->StarLb->text().contains(QStringLiteral("not Efficts on DEPT")));

        // Selecting all makes the typed "RENT" replace "*RENT" instead of adding to it.
        f.pay->AboutCB->lineEdit()->selectAll();
        ProgramFixture::typeText(f.pay->AboutCB->lineEdit(), QStringLiteral("RENT"));
        QTest::mouseClick(f.pay->SaveBtn, Qt::LeftButton);
        // An unstarred voucher stores a space, so the value is trimmed before comparing.
        QCOMPARE(f.stored(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("Star")).toString().trimmed(),
                 QString());
        QVERIFY(f.pay->StarLb->text().startsWith(QStringLiteral("not Efficts on WIN")));
    }

    // What the user typed is never lost: a refused save (an amount with no
    // name, unstarred) keeps the boxes and the tab; a bad amount is named.
    void refusedSaveKeepsWhatWasTyped()
    {
        VoucherWindow f;
        QVERIFY(f.open());
        f.window->GoTab(TabPage::Credit);
        clickInsert(f.credit);
        ProgramFixture::typeText(f.credit->AmountEd, QStringLiteral("75"));
        QTest::keyClick(f.credit->AmountEd, Qt::Key_Return);
        // Exactly one warning for an unstarred amount with no name.
        QCOMPARE(f.warnings.size(), 1);
        QCOMPARE(f.credit->AmountEd->text(), QStringLiteral("75"));
        QVERIFY(f.credit->hasPendingEntry());
        // The refused amount is not written; the stored row still holds 0.
        QVERIFY(f.stored(QStringLiteral("Credit"), QStringLiteral("1"), QStringLiteral("Amount")).toDouble() == 0.0);
        // Switching tabs is refused while an unsaved entry is pending, so the index stays on
        // Credit.
        f.window->TNote->setCurrentIndex(TabPage::Sale);   // refused again: the tab keeps the user
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Credit));

        f.credit->AmountEd->selectAll();
        ProgramFixture::typeText(f.credit->AmountEd, QStringLiteral("7x"));
        ProgramFixture::typeText(f.credit->NameEd, QStringLiteral("ALI"));
        QTest::keyClick(f.credit->AmountEd, Qt::Key_Return);
        // "7x" is rejected by name as not an amount, even though a name is now filled in.
        QVERIFY(f.warnings.last().contains(QStringLiteral("Not an amount")));
        f.credit->AmountEd->selectAll();
        // The thousands separator is accepted: "1,075.5" is stored as 1075.5, and the pending
        // entry is cleared.
        ProgramFixture::typeText(f.credit->AmountEd, QStringLiteral("1,075.5"));
        QTest::keyClick(f.credit->AmountEd, Qt::Key_Return);
        QCOMPARE(f.stored(QStringLiteral("Credit"), QStringLiteral("1"), QStringLiteral("Amount")).toDouble(), 1075.5);
        QVERIFY(!f.credit->hasPendingEntry());
    }

    void numbering_data()
    {
        QTest::addColumn<QString>("firstNumber");
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("first number 100") << QStringLiteral("100") << QStringList{}
                                          << QStringList{QStringLiteral("100"), QStringLiteral("101")};
        QTest::newRow("after 9 comes 10") << QStringLiteral("1") << QStringList{QStringLiteral("8"), QStringLiteral("9")}
                                          << QStringList{QStringLiteral("10"), QStringLiteral("11")};
    }
    // Numbers continue as whole numbers, never below the year's first one;
    // entering the tab shows the numerically last voucher ("10", not "9").
    void numbering()
    {
        QFETCH(QString, firstNumber);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        // The first payment number is an option given as text, set before the window starts.
        VoucherWindow f([&](AppState &s) { s.Options.FirstPayNo = firstNumber; });
        QVERIFY(f.open());
        for (const QString &no : stored)
            QVERIFY(f.addVoucher(QStringLiteral("Pay"), no, QStringLiteral("X"), {}, 1, testToday(), QStringLiteral(" ")));
        f.window->GoTab(TabPage::Pay);
        for (const QString &no : expected) {
            clickInsert(f.pay);
            QCOMPARE(f.pay->NoEd->text(), no);
        }
        // Leaving the tab and coming back reloads it, and it shows the numerically last voucher.
        f.window->GoTab(TabPage::Sale);
        f.window->GoTab(TabPage::Pay);
        QCOMPARE(f.pay->NoEd->text(), expected.last());
    }

    // The not-printed list: a saved voucher is in it; a printed one is not,
    // until it is saved again.
    void notPrintedList()
    {
        // ShowUnprinted enables the not-printed list. The seeded voucher is marked printed, so the
        // list starts hidden.
        VoucherWindow f([](AppState &s) { s.Options.ShowUnprinted = true; });
        QVERIFY(f.open());
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("ALI"), {}, 5, testToday(),
                             QStringLiteral(" "), QStringLiteral("T")));
        f.window->GoTab(TabPage::Pay);
        QVERIFY(!f.pay->PrtList->isVisible());
        f.pay->AmountEd->selectAll();
        ProgramFixture::typeText(f.pay->AmountEd, QStringLiteral("6"));
        // Saving the changed amount makes the voucher not printed again, so the list appears
        // holding "1".
        QTest::keyClick(f.pay->AmountEd, Qt::Key_Return);
        QVERIFY(f.pay->PrtList->isVisible());
        QCOMPARE(f.pay->PrtList->count(), 1);
        QCOMPARE(f.pay->PrtList->item(0)->text(), QStringLiteral("1"));
        QCOMPARE(f.pay->PrtLb->text(), QStringLiteral("Vouchers modified without printing"));
    }

    // The list of all vouchers: the third item (not moving the accounts)
    // with the name prefix "AB" shows only starred vouchers of AB...; a
    // name with an apostrophe is found; Close shows every voucher again.
    void listOfAllVouchers()
    {
        VoucherWindow f;
        QVERIFY(f.open());
        const QDate d = testToday();
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("ABBAS"), {}, 1, d, QStringLiteral("*")));
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("2"), QStringLiteral("ABDU"), {}, 2, d, QStringLiteral(" ")));
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("3"), QStringLiteral("BAKR"), {}, 3, d, QStringLiteral("*")));
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("4"), QStringLiteral("ABC"), {}, 4, d, QStringLiteral("*")));
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("5"), QStringLiteral("O'NEIL"), {}, 5, d, QStringLiteral(" ")));
        f.window->GoTab(TabPage::Pay);
        // ShowAllBtn swaps the voucher head panel for the list panel, which starts with all five
        // vouchers.
        QTest::mouseClick(f.pay->ShowAllBtn, Qt::LeftButton);
        VoucherListPanel *list = f.pay->AllPanel;
        QVERIFY(list->isVisible());
        QVERIFY(!f.pay->HeadPanel->isVisible());
        QCOMPARE(list->Grid->model()->rowCount(), 5);
        QCOMPARE(list->Grid->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
        QCOMPARE(list->EffectRG->items().value(2), QStringLiteral("Do not effect on depts"));

        // The third effect button keeps starred vouchers. With the prefix "ab", that leaves ABBAS
        // (1) and ABC (4); ABDU is unstarred.
        QTest::mouseClick(list->EffectRG->button(2), Qt::LeftButton);
        ProgramFixture::typeText(list->NameEd, QStringLiteral("ab"));
        QCOMPARE(f.listed(list->Grid), (QStringList{QStringLiteral("1"), QStringLiteral("4")}));
        // The second effect button keeps the unstarred ones; the name prefix "ab" still applies,
        // leaving ABDU (2).
        QTest::mouseClick(list->EffectRG->button(1), Qt::LeftButton);
        QCOMPARE(f.listed(list->Grid), QStringList{QStringLiteral("2")});
        list->NameEd->selectAll();
        // Under the same effect, the prefix "O'" finds O'NEIL, so the apostrophe does not break
        // the search.
        ProgramFixture::typeText(list->NameEd, QStringLiteral("O'"));
        QCOMPARE(f.listed(list->Grid), QStringList{QStringLiteral("5")});

        // Close hides the list, brings the head panel back, and leaves all five vouchers in the
        // navigator's table.
        QTest::mouseClick(list->CloseBtn, Qt::LeftButton);
        QVERIFY(!list->isVisible());
        QVERIFY(f.pay->HeadPanel->isVisible());
        QCOMPARE(f.pay->Nav->table()->recordCount(), 5);
    }

    void lock_data()
    {
        QTest::addColumn<int>("daysBack");
        QTest::addColumn<bool>("locked");
        // Columns: how many days before today voucher 1 is dated, and whether the tab must treat
        // it as locked.
        QTest::newRow("dated yesterday") << 1 << true;
        QTest::newRow("dated today") << 0 << false;
    }
    // Without "Change Prev. Data" a voucher dated yesterday can be neither
    // changed nor deleted, even as the last one; one dated today can (the
    // delete is a manager's).
    void lock()
    {
        QFETCH(int, daysBack);
        QFETCH(bool, locked);
        VoucherWindow f(setOff);
        QVERIFY(f.open());
        f.clearPassEdit();   // manager mode
        QVERIFY(f.addVoucher(QStringLiteral("Credit"), QStringLiteral("1"), QStringLiteral("ALI"), {}, 5,
                             testToday().addDays(-daysBack), QStringLiteral(" ")));
        f.window->GoTab(TabPage::Credit);
        // Entering the tab shows the only voucher, number 1.
        QCOMPARE(f.credit->NoEd->text(), QStringLiteral("1"));
        // A locked voucher disables the head panel, hides Delete and shows the main window's
        // no-modify label.
        QCOMPARE(f.credit->HeadPanel->isEnabled(), !locked);
        QCOMPARE(f.credit->Nav->button(DbNavigator::Delete)->isVisible(), !locked);
        QCOMPARE(f.window->NoModifyLb->isVisible(), locked);
        if (!locked) {
            // Today's voucher is the last one, so in manager mode Delete removes it.
            QTest::mouseClick(f.credit->Nav->button(DbNavigator::Delete), Qt::LeftButton);
            QCOMPARE(storedCount(*f.session, QStringLiteral("Credit"), testYear()), 0);
        }
    }

    // Outside manager mode no voucher is deleted, not even today's last.
    void deleteNeedsManagerMode()
    {
        VoucherWindow f;
        QVERIFY(f.open());
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("ALI"), {}, 5, testToday(),
                             QStringLiteral(" ")));
        f.window->GoTab(TabPage::Pay);
        QVERIFY(f.pay->HeadPanel->isEnabled());
        // Without clearPassEdit the voucher can still be edited, but Delete stays hidden.
        QVERIFY(!f.pay->Nav->button(DbNavigator::Delete)->isVisible());
    }

    void oldDebts_data()
    {
        QTest::addColumn<bool>("withParty");
        // Column: whether a party row 21 is seeded before the tab is shown.
        QTest::newRow("empty table") << false;
        QTest::newRow("one party row") << true;
    }
    // Showing the old-debts tab inserts the reserved rows 0, 1, 2 dated 31
    // December of the year before; a stored party row stays.
    void oldDebts()
    {
        QFETCH(bool, withParty);
        VoucherWindow f;
        QVERIFY(f.open());
        // The new year's own reserved rows go: the tab meets an empty table.
        QSqlQuery clear(f.session->db.connection());
        QVERIFY(clear.exec(QStringLiteral("DELETE FROM %1")
                               .arg(f.session->db.sqlName(f.session->db.yearOf(testYear(), QStringLiteral("Olddept"))))));
        if (withParty)
            QVERIFY(insertYear(*f.session, QStringLiteral("Olddept"),
                              {{QStringLiteral("No1"), 21}, {QStringLiteral("Name"), QStringLiteral("ALI")},
                               {QStringLiteral("Amount"), 500.0}, {QStringLiteral("Date1"), iso(testToday())}}));
        f.clearPassEdit();
        f.window->GoTab(TabPage::OldDebts);
        auto *tab = qobject_cast<OldDebtsTab *>(f.window->screen(TabPage::OldDebts));
        // If the cast fails, the message names the class the screen really is.
        QVERIFY2(tab, f.window->screen(TabPage::OldDebts)->metaObject()->className());
        // Three reserved rows, plus the party row when seeded.
        QCOMPARE(storedCount(*f.session, QStringLiteral("Olddept"), testYear()), withParty ? 4 : 3);
        QCOMPARE(f.listed(tab->OldGrd), withParty ? (QStringList{"0", "1", "2", "21"}) : (QStringList{"0", "1", "2"}));
        // Reserved row 2 is dated 31 December of the year before the test year.
        QCOMPARE(storedValue(*f.session, QStringLiteral("Olddept"), QStringLiteral("Date1"), QStringLiteral("No1"), 2, testYear())
                     .toString(),
                 iso(QDate(testYear() - 1, 12, 31)));
        if (withParty)
            QCOMPARE(storedValue(*f.session, QStringLiteral("Olddept"), QStringLiteral("Amount"), QStringLiteral("No1"), 21, testYear())
                         .toDouble(),
                     500.0);
    }

    // The opening stock below the old debts: "Import" only while it is
    // empty, ">0" writes the positive values' sum into old-debt row 1 and
    // shows it.
    void openingStock()
    {
        VoucherWindow f;
        QVERIFY(f.open());
        f.clearPassEdit();
        f.window->GoTab(TabPage::OldDebts);
        auto *tab = qobject_cast<OldDebtsTab *>(f.window->screen(TabPage::OldDebts));
        QVERIFY(tab);
        // The import button shows while the opening stock is empty.
        QVERIFY(tab->FGoodBtn->isVisible());
        const struct {
            const char *code;
            double quantity, rate, amount;
        } rows[] = {{"A1", 10, 50, 500}, {"B2", 0, 7, 0}, {"C3", -5, 10, -50}};
        int no = 1;
        for (const auto &r : rows)
            QVERIFY(insertYear(*f.session, QStringLiteral("FGood"),
                               {{QStringLiteral("ItemCode"), QLatin1String(r.code)}, {QStringLiteral("No1"), no++},
                                {QStringLiteral("Quantity"), r.quantity}, {QStringLiteral("Rate"), r.rate},
                                {QStringLiteral("Amount"), r.amount}}));
        // Leaving and re-entering the tab reloads the stock grid; with rows present the import
        // button is hidden.
        f.window->GoTab(TabPage::Options);
        f.window->GoTab(TabPage::OldDebts);
        QCOMPARE(tab->GoodGRD->model()->rowCount(), 3);
        QVERIFY(!tab->FGoodBtn->isVisible());
        // The sum counts only positive amounts, so -50 is left out and 500 is written into
        // old-debt row 1 and the tab's box.
        QTest::mouseClick(tab->SumGoodBtn, Qt::LeftButton);
        QVERIFY2(f.warnings.isEmpty(), qPrintable(f.warnings.join(QLatin1Char('|'))));
        QCOMPARE(storedValue(*f.session, QStringLiteral("Olddept"), QStringLiteral("Amount"), QStringLiteral("No1"), 1,
                             testYear())
                     .toDouble(),
                 500.0);
        QCOMPARE(tab->FGoodED->text().toDouble(), 500.0);
    }

    void saleCredit_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("about");
        // Columns: the Arabic switch and the About text the receipt must get for sale bill 7.
        QTest::newRow("English") << false << QStringLiteral("Installment of Sale Bill 7");
        QTest::newRow("Arabic") << true << QStringLiteral("قسط فاتورة بيع 7");
    }
    // A bill on account: "&Credit قبض" opens a receipt from its party whose
    // About names the instalment, in the interface language.
    void saleCredit()
    {
        QFETCH(bool, arabic);
        QFETCH(QString, about);
        VoucherWindow f;
        QVERIFY(f.open());
        // Sale bill 7 for ALI, dated today, with CASH set to "1", so the tab shows the credit
        // button.
        QVERIFY(insertYear(*f.session, QStringLiteral("Sales"),
                          {{QStringLiteral("InvoiceNo"), 7}, {QStringLiteral("Company"), QStringLiteral("ALI")},
                           {QStringLiteral("Date1"), iso(testToday())}, {QStringLiteral("CASH"), QStringLiteral("1")}}));
        f.window->SetMyArabic(arabic);
        f.window->GoTab(TabPage::Sale);
        auto *sale = qobject_cast<SaleTab *>(f.window->screen(TabPage::Sale));
        QVERIFY(sale->CrSaleBtn->isVisible());
        // The button switches to the Credit tab and stores receipt 1 for the bill's company, with
        // About in the interface language.
        QTest::mouseClick(sale->CrSaleBtn, Qt::LeftButton);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Credit));
        QCOMPARE(f.credit->NameEd->text(), QStringLiteral("ALI"));
        QCOMPARE(f.stored(QStringLiteral("Credit"), QStringLiteral("1"), QStringLiteral("Bayan")).toString(), about);
        // Focus is checked only when the window is active, since keyboard focus is not given to an
        // inactive window.
        QVERIFY(f.credit->AmountEd->hasFocus() || !f.window->isActiveWindow());
    }

    // The Names tab's buttons open a voucher for the selected name, About
    // empty; the purchase invoice's "&Pay" one for its supplier.
    void namesAndPurchaseButtons()
    {
        VoucherWindow f;
        QVERIFY(f.open());
        // Names1 is not a year table, so it is seeded with plain insertRow.
        QVERIFY(insertRow(*f.session, QStringLiteral("Names1"), {{QStringLiteral("Name"), QStringLiteral("ACME")}}));
        f.window->GoTab(TabPage::Names);
        // Focusing the names grid makes its selected row, ACME, the one the pay button acts on.
        f.window->findChild<DbGrid *>(QStringLiteral("NameGrd1"))->setFocus();
        QTest::mouseClick(f.control<QPushButton>("PyBtnN1"), Qt::LeftButton);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Pay));
        // The pay button stores payment 1 for ACME with an empty About.
        QCOMPARE(f.stored(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("Name")).toString(), QStringLiteral("ACME"));
        QCOMPARE(f.stored(QStringLiteral("Pay"), QStringLiteral("1"), QStringLiteral("Bayan")).toString(), QString());

        QVERIFY(insertYear(*f.session, QStringLiteral("Invoices"),
                          {{QStringLiteral("InvoiceNo"), QStringLiteral("A-17")}, {QStringLiteral("Company"), QStringLiteral("ACME")},
                           {QStringLiteral("Date1"), iso(testToday())}, {QStringLiteral("Cash"), QStringLiteral("1")}}));
        f.clearPassEdit();
        f.window->GoTab(TabPage::Purchases);
        auto *purchases = qobject_cast<PurchasesTab *>(f.window->screen(TabPage::Purchases));
        // InvPayBtn stores payment 2 for the invoice's company, with an Arabic About text that
        // names invoice A-17.
        QVERIFY(purchases->InvPayBtn->isVisible());
        QTest::mouseClick(purchases->InvPayBtn, Qt::LeftButton);
        QVERIFY2(f.warnings.isEmpty(), qPrintable(f.warnings.join(QLatin1Char('|'))));
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Pay));
        QCOMPARE(f.stored(QStringLiteral("Pay"), QStringLiteral("2"), QStringLiteral("Bayan")).toString(),
                 QStringLiteral("دفعة عن الفاتورة  A-17  ــــــ"));
    }

    void screens_data()
    {
        QTest::addColumn<bool>("arabic");
        // Column: the Arabic switch.
        QTest::newRow("ar") << true;
        QTest::newRow("en") << false;
    }
    // Each tab in each language: its captions in the interface language,
    // the direction of the page, and a picture to look at.
    void screens()
    {
        QFETCH(bool, arabic);
        VoucherWindow f([](AppState &s) { s.Options.ShowUnprinted = true; });
        QVERIFY(f.open());
        const QDate d = testToday();
        // Seeds a starred payment, a payment with an Arabic name, a receipt and an employee, so
        // each tab has data to draw.
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("9"), QStringLiteral("ALI"), QStringLiteral("*RENT"),
                             1250, d, QStringLiteral("*")));
        QVERIFY(f.addVoucher(QStringLiteral("Pay"), QStringLiteral("10"), QStringLiteral("محمد"), QStringLiteral("دفعة"),
                             300.5, d, QStringLiteral(" ")));
        QVERIFY(f.addVoucher(QStringLiteral("Credit"), QStringLiteral("4"), QStringLiteral("O'NEIL"),
                             QStringLiteral("قسط فاتورة بيع 7"), 75, d, QStringLiteral(" ")));
        QVERIFY(insertEmployee(*f.session, QStringLiteral("SAMI"), 3000.0));
        f.clearPassEdit();
        f.window->SetMyArabic(arabic);
        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("en");
        const struct {
            int tab;
            const char *picture;
        } pages[] = {{TabPage::Pay, "paytab"}, {TabPage::Credit, "credittab"}, {TabPage::OldDebts, "olddebtstab"},
                     {TabPage::Employees, "employeestab"}};
        for (const auto &p : pages) {
            f.window->GoTab(p.tab);
            // Each page's layout direction follows the language. A picture is saved for each tab
            // and language under the test output directory.
            QCOMPARE(f.window->screen(p.tab)->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
            QVERIFY(f.window->grab().save(testOutputDir() + QStringLiteral("/%1-%2.png").arg(QLatin1String(p.picture), lang)));
        }
        f.window->GoTab(TabPage::Pay);
        QCOMPARE(f.control<QLabel>("NameLbl7")->text(), arabic ? QStringLiteral("الاسم") : QStringLiteral("Name"));
        // Label28 shows only in Arabic and Label31 only in English.
        QCOMPARE(f.control<QLabel>("Label28")->isVisible(), arabic);
        QCOMPARE(f.control<QLabel>("Label31")->isVisible(), !arabic);
        // Of payments 9 and 10, the tab opens on 10, the numerically last.
        QCOMPARE(f.pay->NoEd->text(), QStringLiteral("10"));
        QTest::mouseClick(f.pay->ShowAllBtn, Qt::LeftButton);
        // The list's date column is yyyy/MM/dd in Arabic and dd/MM/yyyy in English.
        QCOMPARE(GridDriver::cellText(f.pay->AllPanel->Grid, 0, QStringLiteral("Date1")),
                 arabic ? d.toString(QStringLiteral("yyyy/MM/dd")) : d.toString(QStringLiteral("dd/MM/yyyy")));
        QVERIFY(f.window->grab().save(testOutputDir() + QStringLiteral("/paylist-%1.png").arg(lang)));
    }

    // The employees grid: without "Change Prev. Data" the months before
    // today's (May) are read-only and their columns show the warning.
    void employeesPastMonthLock()
    {
        VoucherWindow f(setOff);
        QVERIFY(f.open());
        QVERIFY(insertEmployee(*f.session, QStringLiteral("SAMI"), 3000.0));
        f.clearPassEdit();
        f.window->GoTab(TabPage::Employees);
        auto *tab = qobject_cast<EmployeesTab *>(f.window->screen(TabPage::Employees));
        QVERIFY(tab);
        // Typing into the February column ("2") fails because it is locked, and the lock label
        // appears.
        QVERIFY(!GridDriver::typeIntoCell(tab->EmpSGrd, 0, QStringLiteral("2"), QStringLiteral("1")));
        QVERIFY(tab->EmpLockLb->isVisible());
        // The June column ("6") accepts 3500, and the lock label is hidden again.
        QVERIFY(GridDriver::typeIntoCell(tab->EmpSGrd, 0, QStringLiteral("6"), QStringLiteral("3500")));
        QVERIFY(!tab->EmpLockLb->isVisible());
        // Leaving for the Options tab ends the grid edit; the check then finds June stored and
        // February unchanged.
        f.window->GoTab(TabPage::Options);
        QCOMPARE(storedValue(*f.session, QStringLiteral("EmpS"), QStringLiteral("\"6\""), QStringLiteral("Name"),
                             QStringLiteral("SAMI"), testYear())
                     .toDouble(),
                 3500.0);
        QCOMPARE(storedValue(*f.session, QStringLiteral("EmpS"), QStringLiteral("\"2\""), QStringLiteral("Name"),
                             QStringLiteral("SAMI"), testYear())
                     .toDouble(),
                 3000.0);
    }
};

// QTEST_MAIN creates a full application object, which the widget tests need.
QTEST_MAIN(TestVoucherTabs)
#include "tst_vouchertabs.moc"
