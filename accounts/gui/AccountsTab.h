#pragma once
#include "accounts/AccountSources.h"
#include "accounts/CashBox.h"
#include "app/gui/TabScreen.h"

#include <QList>

class DbGrid;
class QAbstractButton;
class DbNavigator;
class MoneyRadioGroup;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class QWidget;

// The accounts tab (ThNewPanel), manager mode only, with its two views
// chosen by CDRG: the cash box (the movement list of a period, its panels
// and figures) and the accounts (the list of balances with its search and
// zero filter, the current account's panels, totals and statement). Every
// figure comes from the operations of the core (AccountBalances,
// AccountStatement, CashBox); a figure that could not be computed reads
// "unavailable", never 0, and the user is told why.
class AccountsTab : public TabScreen {
    Q_OBJECT
public:
    explicit AccountsTab(TStoreForm &frame);

    enum View { CashView = 0, AccountsView = 1 };

    MoneyRadioGroup *CDRG = nullptr;
    MoneyRadioGroup *DateOptRG = nullptr;   // "Date Option": the five periods
    QLineEdit *DayED = nullptr;
    QToolButton *DayDownBtn = nullptr;
    QToolButton *DayUpBtn = nullptr;
    QLabel *FirstCashLb = nullptr;
    QLineEdit *FirstCashED = nullptr;

    QLabel *DeptLb = nullptr;
    QLineEdit *DeptED = nullptr;
    QLabel *CreditLb = nullptr;
    QLineEdit *CreditED = nullptr;
    QLabel *BalanceLb = nullptr;
    QLineEdit *BalanceED = nullptr;
    // Beside the print buttons: the list shown, saved for a spreadsheet.
    QAbstractButton *ExportAllBtn = nullptr;
    QAbstractButton *ExportDetBtn = nullptr;
    QAbstractButton *ExportCashBtn = nullptr;
    QLabel *BalanceSideLb = nullptr;
    QLabel *CrdSumLb = nullptr;
    QLineEdit *CrdSumED = nullptr;
    QPushButton *DetailBtn = nullptr;
    QPushButton *PayBtnTh = nullptr;
    QPushButton *CreditBtnTh = nullptr;
    QPushButton *PrintDetBtn = nullptr;
    QPushButton *SpeedButton18 = nullptr;
    QPushButton *PrintCashBtn = nullptr;

    QWidget *AccountsBox = nullptr;
    QLineEdit *ThSearchED = nullptr;
    QCheckBox *ZeroChk = nullptr;
    DbGrid *ThGrd = nullptr;
    DbNavigator *ThNav = nullptr;
    DbGrid *CashGrd = nullptr;
    DbGrid *ThemaGrd = nullptr;
    QWidget *PanelsBox = nullptr;
    QWidget *PanelsScroll = nullptr;   // the panels' scroll area, hidden with the details

    // One detail panel per kind of movement.
    struct Panel {
        AccountSources::Movement kind;
        QWidget *box = nullptr;
        QLabel *caption = nullptr;
        QLineEdit *total = nullptr;
        DbGrid *grid = nullptr;
    };
    QList<Panel> panels;
    const Panel *panel(AccountSources::Movement kind) const;

    void enter() override;
    QString languageTable() const override;
    void languageChanged(bool arabic) override;

    View view() const;
    // What a click on CDRG does (nothing without manager mode).
    void showView(View view);
    // The period chosen in DateOptRG applied: the list and the figures.
    void applyPeriod();
    // The search text or the zero check box changed.
    void applyListFilter();
    // The statement of the accounts list's current row.
    void showCurrentAccount();

private:
    QWidget *buildPanel(AccountSources::Movement kind, const QString &stem, const QString &table);
    void showFigures(double debit, double credit, double balance);
    void markUnavailable();
    void report(const Result &r);
    void setPanelTotal(AccountSources::Movement kind, double total, bool visible);
    void captionPanels();
    QString amountText(double v) const;

    bool m_busy = false;
    bool m_detailsShown = true;
};
