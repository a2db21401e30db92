/*
 * Drives the accounts tab in the real main window, in English and in Arabic. AccountsWindow starts
 * the window fixture, sets the language and finds the tab page. It writes movements straight into
 * the session's current-year tables, then passes through the Options page with an empty password
 * and back, so the tab's first fill sees those rows. Tests then read edits, grids and panels,
 * click buttons and move the current row. Amounts are compared through money(), so the expected
 * texts follow the window's amount format.
 */
#include "TestEngine.h"
#include "TestSupport.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "accounts/gui/AccountsTab.h"
#include "data/FieldValue.h"
#include "documents/Dates.h"
#include "data/Table.h"
#include "printing/gui/TMoneyForm.h"
#include "ui/gui/DbGrid.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTabWidget>
#include <QtTest>

// The accounts tab in the real main window: the cash view with its periods
// and the accounts view with its list, filters and current account, in both
// languages.

namespace {

struct AccountsWindow : MainWindowFixture {
    // prepare can change the AppState before the window starts, as statementList does to turn an
    // option on.
    explicit AccountsWindow(const std::function<void(AppState &)> &prepare = {}) : MainWindowFixture(prepare) {}
    AccountsTab *tab = nullptr;

    // Fails if the window does not start or the accounts page is not an AccountsTab.
    bool open(bool arabic)
    {
        if (!start())
            return false;
        window->SetMyArabic(arabic);
        tab = qobject_cast<AccountsTab *>(window->screen(TabPage::Accounts));
        return tab;
    }
    // Rows are added before this call, so the figures shown on entering the tab include them.
    void enterAsManager()
    {
        window->GoTab(TabPage::Options);
        passEdit()->setText(QString());   // no password set: empty opens
        window->GoTab(TabPage::Accounts);
    }
    bool add(const QString &table, const QVariantMap &values) { return insertRow(*session, table, values, year); }
    // The cash flag is passed as text: "1" for a sale on account, "0" for a cash sale.
    bool sale(int no, const QString &company, double total, const QString &cash)
    {
        return add(QStringLiteral("Sales"), {{"InvoiceNo", no}, {"Company", company}, {"Date1", testToday()},
                                             {"TotalAmount", total}, {"CASH", cash}, {"Printed", "F"}});
    }
    // By default the star is a single space, as it is for unstarred vouchers.
    bool voucher(const char *table, const QString &no, const QString &name, double amount, const QString &star = " ")
    {
        return add(QLatin1String(table), {{"No1", no}, {"Name", name}, {"Bayan", QString()}, {"Amount", amount},
                                          {"Date1", testToday()}, {"Printed", "F"}, {"Star", star}});
    }
    bool purchase(const QString &no, const QString &company, double total, const QString &cash)
    {
        return add(QStringLiteral("Invoices"), {{"Date1", testToday()}, {"Company", company}, {"InvoiceNo", no},
                                                {"TotalAmount", total}, {"Cash", cash}});
    }
    // Sets the amount on the existing old debt row 2 instead of inserting one. It succeeds only if
    // exactly one such row exists, so a missing row fails the setup.
    bool openingCash(double amount)
    {
        return session->sql.DoSql(QStringLiteral("UPDATE %1 SET Amount = ? WHERE No1 = 2")
                                      .arg(session->db.sqlName(session->db.yearOf(year, QStringLiteral("Olddept")))),
                                  {amount})
               && session->sql.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE No1 = 2")
                                          .arg(session->db.sqlName(session->db.yearOf(year, QStringLiteral("Olddept")))))
                          .toInt()
                      == 1;
    }
    // Formats with the window's own amount format, so expected texts match the edits in either
    // language.
    QString money(double v) const { return DisplayFormat::formatNumber(v, window->state.AmountFormat); }
    // Reads the given field of every grid row, top to bottom.
    QStringList column(DbGrid *grid, const QString &field) const
    {
        QStringList out;
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            out << GridDriver::cellText(grid, r, field);
        return out;
    }
    // isVisibleTo(tab) makes the check independent of whether the window is actually on screen.
    bool shown(AccountSources::Movement kind) const { return tab->panel(kind)->box->isVisibleTo(tab); }
    // Saves a picture of the whole window to the test output directory.
    void shot(const QString &name)
    {
        window->grab().save(testOutputDir() + QLatin1Char('/') + name + QStringLiteral(".png"));
    }
};

} // namespace

class TestAccountsTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void cashView_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("English") << false;
        QTest::newRow("Arabic") << true;
    }

    // Opening cash 1000, a walk-in cash sale of 500, a receipt of 200, a
    // payment of 300 and a cash purchase of 400, all today; a sale on
    // account stays out.
    void cashView()
    {
        QFETCH(bool, arabic);
        AccountsWindow f;
        QVERIFY(f.open(arabic));
        QVERIFY(f.openingCash(1000));
        QVERIFY(f.sale(1, QString(), 500, QStringLiteral("0")));
        QVERIFY(f.sale(2, QStringLiteral("ALI"), 999, QStringLiteral("1")));
        QVERIFY(f.voucher("Credit", QStringLiteral("1"), QStringLiteral("ALI"), 200));
        QVERIFY(f.voucher("Pay", QStringLiteral("1"), QStringLiteral("ALI"), 300));
        QVERIFY(f.purchase(QStringLiteral("7"), QStringLiteral("SUP"), 400, QStringLiteral("0")));
        f.enterAsManager();
        AccountsTab *t = f.tab;
        // On entry the tab shows the cash view with the All period.
        QCOMPARE(t->CDRG->itemIndex(), int(AccountsTab::CashView));
        QCOMPARE(t->DateOptRG->itemIndex(), int(CashBox::Period::All));
        // Withdrawals are 300 + 400 = 700, deposits are 1000 + 500 + 200 = 1700, and the balance
        // is 1000.
        QCOMPARE(t->DeptED->text(), f.money(700));
        QCOMPARE(t->CreditED->text(), f.money(1700));
        QCOMPARE(t->BalanceED->text(), f.money(1000));
        QVERIFY(t->FirstCashED->isVisibleTo(t));
        QCOMPARE(t->FirstCashED->text(), f.money(1000));
        // Four cash rows; the sale of 999 on account is not among them.
        QCOMPARE(f.column(t->CashGrd, QStringLiteral("Kind")), (QStringList{"S", "C", "D", "P"}));
        QCOMPARE(t->CashGrd->model()->headerData(2, Qt::Horizontal).toString(),
                 arabic ? QStringLiteral("رقم السند") : QStringLiteral("Voucher No."));
        QCOMPARE(t->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The cash panels: their captions and colours; salaries and old
        // debts belong to the accounts view.
        QVERIFY(f.shown(AccountSources::Movement::Sales));
        QCOMPARE(t->panel(AccountSources::Movement::Sales)->caption->text(),
                 arabic ? QStringLiteral("فواتير بيع نقدية +") : QStringLiteral("Cash Sales +"));
        // The caption colours are checked through their style sheets.
        QVERIFY(t->panel(AccountSources::Movement::Sales)->caption->styleSheet().contains(QStringLiteral("#2e7d32")));
        QVERIFY(t->panel(AccountSources::Movement::Purchases)->caption->styleSheet().contains(QStringLiteral("#c62828")));
        QCOMPARE(t->panel(AccountSources::Movement::Purchases)->total->text(), f.money(400));
        // In the cash view these panels, the accounts grid and the sum box are all hidden.
        QVERIFY(!f.shown(AccountSources::Movement::Salaries));
        QVERIFY(!f.shown(AccountSources::Movement::OldDebts));
        QVERIFY(!f.shown(AccountSources::Movement::ToUs));
        QVERIFY(!t->ThGrd->isVisibleTo(t));
        QVERIFY(!t->CrdSumED->isVisibleTo(t));
        f.shot(QStringLiteral("accountstab-cash-") + (arabic ? "ar" : "en"));

        // Today: the opening cash is out of the box and of the balance.
        t->DateOptRG->button(int(CashBox::Period::Today))->click();
        // Without the opening cash, deposits are 500 + 200 = 700 and the balance is 700 − 700 = 0.
        QVERIFY(!t->FirstCashED->isVisibleTo(t));
        QCOMPARE(t->CreditED->text(), f.money(700));
        QCOMPARE(t->BalanceED->text(), f.money(0));

        // Day: a date that is no date gives no figures and says why.
        t->DateOptRG->button(int(CashBox::Period::Day))->click();
        QVERIFY(t->DayED->isVisibleTo(t));
        // The day does not exist. The Dept edit must show no figure (no digit 0 at all), and the
        // side label names the date, with no warning dialog.
        t->DayED->setText(QStringLiteral("31/2/2031"));
        QVERIFY(t->DeptED->text() != f.money(0) && !t->DeptED->text().contains(QLatin1Char('0')));
        QVERIFY2(t->BalanceSideLb->text().contains(arabic ? QStringLiteral("التاريخ") : QStringLiteral("date")),
                 qPrintable(t->BalanceSideLb->text()));
        QVERIFY(f.warnings.isEmpty());
        // The up button moves a day on; the figures follow.
        t->DayED->setText(Dates::DateText(testToday().addDays(-1)));
        // Every row is dated today, so yesterday's figures are 0 until the up button moves the day
        // onto today.
        QCOMPARE(t->DeptED->text(), f.money(0));
        t->DayUpBtn->click();
        QCOMPARE(t->DayED->text(), Dates::DateText(testToday()));
        QCOMPARE(t->DeptED->text(), f.money(700));
        QCOMPARE(f.column(t->CashGrd, QStringLiteral("Kind")).size(), 4);
    }

    void accountsView_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("English") << false;
        QTest::newRow("Arabic") << true;
    }

    void accountsView()
    {
        QFETCH(bool, arabic);
        AccountsWindow f;
        QVERIFY(f.open(arabic));
        // The customer owing 300 (a starred receipt changes nothing), the
        // supplier owed 900, an old debt row 25 of another customer, and
        // an account that is settled.
        QVERIFY(f.sale(1, QStringLiteral("ALI"), 500, QStringLiteral("1")));
        QVERIFY(f.sale(2, QStringLiteral("ALI"), 300, QStringLiteral("0")));
        QVERIFY(f.voucher("Credit", QStringLiteral("1"), QStringLiteral("ALI"), 200));
        QVERIFY(f.voucher("Credit", QStringLiteral("2"), QStringLiteral("ALI"), 150, QStringLiteral("*")));
        QVERIFY(f.purchase(QStringLiteral("1"), QStringLiteral("ZED SUPPLY"), 1000, QStringLiteral("1")));
        QVERIFY(f.add(QStringLiteral("BFromUsS"), {{"InvoiceNo", 1}, {"Company", "ZED SUPPLY"}, {"Date1", testToday()},
                                                   {"TotalAmount", 100.0}, {"CASH", "1"}, {"Printed", "F"}}));
        QVERIFY(f.add(QStringLiteral("Olddept"), {{"No1", 25}, {"Name", "AMAL"}, {"About", QString()}, {"Amount", 50.0},
                                                  {"Date1", QDate(f.year - 1, 12, 31)}}));
        QVERIFY(f.sale(3, QStringLiteral("BADR"), 70, QStringLiteral("1")));
        QVERIFY(f.voucher("Credit", QStringLiteral("3"), QStringLiteral("BADR"), 70));
        f.enterAsManager();
        AccountsTab *t = f.tab;
        t->CDRG->button(int(AccountsTab::AccountsView))->click();
        QCOMPARE(t->CDRG->itemIndex(), int(AccountsTab::AccountsView));
        QVERIFY(t->ThGrd->isVisibleTo(t));
        QVERIFY(!t->CashGrd->isVisibleTo(t));
        // The cash view checked the zero box: the settled account is hidden.
        QVERIFY(t->ZeroChk->isChecked());
        QCOMPARE(f.column(t->ThGrd, QStringLiteral("Name")), (QStringList{"ALI", "AMAL", "ZED SUPPLY"}));
        // Sum: ZED SUPPLY 900 against ALI −300 and AMAL −50. The tooltip gives the positive and
        // negative parts, 900 and −350.
        QCOMPARE(t->CrdSumED->text(), f.money(900 - 300 - 50));
        QCOMPARE(t->CrdSumED->toolTip(), f.money(900) + QLatin1Char(' ') + f.money(-350));

        // The first account is current: ALI owes 300.
        QCOMPARE(t->DeptED->text(), f.money(500));
        QCOMPARE(t->CreditED->text(), f.money(200));
        QCOMPARE(t->BalanceED->text(), f.money(-300));
        QCOMPARE(t->BalanceSideLb->text(), arabic ? QStringLiteral("مدين  ") : QStringLiteral("Dept "));
        QVERIFY(f.shown(AccountSources::Movement::Sales));
        QVERIFY(f.shown(AccountSources::Movement::Receipts));
        QVERIFY(!f.shown(AccountSources::Movement::Purchases));
        QCOMPARE(t->panel(AccountSources::Movement::Sales)->caption->text(),
                 arabic ? QStringLiteral("فواتير بيع مؤجلة -") : QStringLiteral("Credit Sales -"));
        QCOMPARE(f.column(t->panel(AccountSources::Movement::Sales)->grid, QStringLiteral("InvoiceNo")),
                 QStringList{"1"});
        QCOMPARE(f.column(t->panel(AccountSources::Movement::Receipts)->grid, QStringLiteral("No1")),
                 QStringList{"1"});
        f.shot(QStringLiteral("accountstab-accounts-") + (arabic ? "ar" : "en"));

        // Moving to the supplier: owed 900, on the credit side.
        t->ThGrd->setCurrentIndex(t->ThGrd->model()->index(2, 0));
        QCOMPARE(t->BalanceED->text(), f.money(900));
        QCOMPARE(t->BalanceSideLb->text(), arabic ? QStringLiteral("دائن   ") : QStringLiteral("Credit"));
        QVERIFY(f.shown(AccountSources::Movement::Purchases));
        QVERIFY(f.shown(AccountSources::Movement::FromUs));
        QVERIFY(!f.shown(AccountSources::Movement::Sales));

        // The old debt row 25 on the debit side.
        t->ThGrd->setCurrentIndex(t->ThGrd->model()->index(1, 0));
        QCOMPARE(t->DeptED->text(), f.money(50));
        QVERIFY(f.shown(AccountSources::Movement::OldDebts));

        // Search: names beginning with A, zero balances still hidden; the
        // box sums what is listed.
        MainWindowFixture::typeText(t->ThSearchED, QStringLiteral("A"));
        QCOMPARE(f.column(t->ThGrd, QStringLiteral("Name")), (QStringList{"ALI", "AMAL"}));
        // The sum box follows the search: −300 − 50.
        QCOMPARE(t->CrdSumED->text(), f.money(-350));
        t->ThSearchED->clear();
        // Unchecking the zero box brings the settled BADR back into the list.
        t->ZeroChk->click();
        QCOMPARE(f.column(t->ThGrd, QStringLiteral("Name")), (QStringList{"ALI", "AMAL", "BADR", "ZED SUPPLY"}));
        QVERIFY(f.warnings.isEmpty());
        QVERIFY2(f.window->SqlErrorMemo->toPlainText().isEmpty(), qPrintable(f.window->SqlErrorMemo->toPlainText()));

        // The details button hides the panels and says it will show them.
        QVERIFY(t->PanelsScroll->isVisibleTo(t));
        t->DetailBtn->click();
        QVERIFY(!t->PanelsScroll->isVisibleTo(t));
        QCOMPARE(t->DetailBtn->text(), arabic ? QStringLiteral("عرض التفاصيل") : QStringLiteral("Show Det."));
        t->DetailBtn->click();
        QVERIFY(t->PanelsScroll->isVisibleTo(t));

        // The voucher buttons open a voucher for the account shown.
        t->ThGrd->setCurrentIndex(t->ThGrd->model()->index(0, 0));
        QTest::mouseClick(t->CreditBtnTh, Qt::LeftButton);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Credit));
        QCOMPARE(f.control<QLineEdit>("CrdNameEd")->text(), QStringLiteral("ALI"));
        QCOMPARE(f.control<QLineEdit>("CrdNoEd")->text(), QStringLiteral("4"));
    }

    // The list shows what the statement writes into it: a balance changed
    // since the list was built (another workstation's receipt), and an
    // account with nothing left taken out, the next one shown instead.
    void listFollowsTheStatement()
    {
        AccountsWindow f;
        QVERIFY(f.open(false));
        QVERIFY(f.sale(1, QStringLiteral("ALI"), 500, QStringLiteral("1")));
        QVERIFY(f.sale(2, QStringLiteral("BADR"), 70, QStringLiteral("1")));
        QVERIFY(f.sale(3, QStringLiteral("ZED"), 40, QStringLiteral("1")));
        f.enterAsManager();
        AccountsTab *t = f.tab;
        t->CDRG->button(int(AccountsTab::AccountsView))->click();
        QCOMPARE(f.column(t->ThGrd, QStringLiteral("Name")), (QStringList{"ALI", "BADR", "ZED"}));

        // Meanwhile: a receipt from ALI, BADR's bill deleted.
        QVERIFY(f.voucher("Credit", QStringLiteral("1"), QStringLiteral("ALI"), 200));
        // Both changes go straight to the tables, behind the tab, so the list still holds the old
        // figures.
        QVERIFY(f.session->sql.DoSql(QStringLiteral("DELETE FROM %1 WHERE InvoiceNo = 2")
                                         .arg(f.session->db.sqlName(f.session->db.yearOf(f.year, QStringLiteral("Sales"))))));
        // Moving away and back re-reads ALI: the statement shows −300 and writes it into the list
        // row.
        t->ThGrd->setCurrentIndex(t->ThGrd->model()->index(2, 0));
        t->ThGrd->setCurrentIndex(t->ThGrd->model()->index(0, 0));
        QCOMPARE(t->BalanceED->text(), f.money(-300));
        QCOMPARE(GridDriver::cellText(t->ThGrd, 0, QStringLiteral("Amount")), f.money(-300));
        // BADR has nothing left, so showing it removes its row and the next account, ZED, becomes
        // current. The data module's current name must match the grid's current row.
        t->ThGrd->setCurrentIndex(t->ThGrd->model()->index(1, 0));
        QCOMPARE(f.column(t->ThGrd, QStringLiteral("Name")), (QStringList{"ALI", "ZED"}));
        QCOMPARE(f.window->dm->Th1Tb->asString(QStringLiteral("Name")).trimmed(),
                 t->ThGrd->model()->index(t->ThGrd->currentIndex().row(), 0).data().toString().trimmed());
        QVERIFY(!t->BalanceED->text().isEmpty());
        QVERIFY(f.warnings.isEmpty());
    }

    // With "View the Dept as a list" the statement list stands where the
    // details button was: the rows of each kind, the old debts as one
    // number, the separator and the balance line.
    void statementList()
    {
        // The option is set before the window starts, so the tab opens with the statement list in
        // place of the details button.
        AccountsWindow f([](AppState &s) { s.Options.DeptListChk = true; });
        QVERIFY(f.open(false));
        QVERIFY(f.sale(4, QStringLiteral("ALI"), 500, QStringLiteral("1")));
        QVERIFY(f.add(QStringLiteral("Olddept"), {{"No1", 21}, {"Name", "ALI"}, {"About", QString()},
                                                  {"Amount", 1234.5}, {"Date1", QDate(f.year - 1, 12, 31)}}));
        f.enterAsManager();
        AccountsTab *t = f.tab;
        t->CDRG->button(int(AccountsTab::AccountsView))->click();
        QVERIFY(t->ThemaGrd->isVisibleTo(t));
        QVERIFY(!t->DetailBtn->isVisibleTo(t));
        // The balance line is the sale of 500 plus the old debt of 1234.5 = 1734.5, with the
        // window's decimal count. The old debt appears as a single row, number 21.
        QCOMPARE(f.column(t->ThemaGrd, QStringLiteral("TKind")),
                 (QStringList{"Credit Sales -", "Old Dept -", "______________________",
                              "Dept  " + QString::number(1734.5, 'f', f.window->state.DecimalCount)}));
        QCOMPARE(f.column(t->ThemaGrd, QStringLiteral("TNo")).value(1), QStringLiteral("21"));
        QCOMPARE(f.column(t->ThemaGrd, QStringLiteral("TDept")).value(1), f.money(1234.5));
    }
};

// A full application is needed, since the test drives real widgets.
QTEST_MAIN(TestAccountsTab)
#include "tst_accountstab.moc"
