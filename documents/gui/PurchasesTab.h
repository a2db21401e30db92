#pragma once
#include "app/gui/TabScreen.h"

#include <QDate>
#include <QPointer>
#include <QString>

#include <functional>

class DbGrid;
class DbNavigator;
class DocumentGrid;
class DocumentRules;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class TNewInvForm;
class Table;
class TableModel;

// The Purchases tab (InvPanel, page 1): suppliers' invoices, opened
// through the new-invoice dialog and filled line by line. Every rule
// (unfinished invoices, line amounts and marks, renumbering, totals) fires
// inside the table objects InvoiceSTable and InvoiceOneTable; the screen
// moves, edits, posts and shows. The tab also carries the discreet price
// look-up: the price last paid for an item, shown behind two random digits
// in a box only readable while a mouse button is held on it.
class Result;
struct Report;
class PurchasesTab : public TabScreen {
    Q_OBJECT
public:
    explicit PurchasesTab(TStoreForm &window);
    ~PurchasesTab() override;

    // ---- controls -------------------------------------------------------
    DbNavigator *PurNav = nullptr;
    QLineEdit *ComED = nullptr;
    QLineEdit *DateEdit = nullptr;
    QLineEdit *InvED = nullptr;
    QCheckBox *CashChk1 = nullptr;
    QLineEdit *CashCh = nullptr;          // hidden: the stored Cash mark
    QLineEdit *TAED = nullptr;
    QPushButton *SumBtn = nullptr;
    QPushButton *InvPayBtn = nullptr;
    QPushButton *PrintInv = nullptr;
    QCheckBox *FindBCB = nullptr;
    QLineEdit *CompBFind = nullptr;
    QCheckBox *FindCodeCB = nullptr;
    QLineEdit *FindCodeEDI = nullptr;
    QPushButton *JBtn = nullptr;
    QLineEdit *FindCodeEDIPrc = nullptr;
    QLineEdit *ChkNewPriseEd = nullptr;   // hidden: follows the line's Rate1
    QWidget *Panel14 = nullptr;
    DbGrid *BillGrd = nullptr;
    DbNavigator *PurOneNav = nullptr;
    QFrame *LookItemPanel = nullptr;
    QListView *LookItem = nullptr;
    QLineEdit *DDED = nullptr;
    QPushButton *ReNumI = nullptr;
    // The new-invoice dialog while it is open.
    QPointer<TNewInvForm> NewInvForm;

    static const QStringList &lineFields();

    // ---- the frame's questions ----------------------------------------
    void enter() override;
    bool mayLeave() override;
    QString languageTable() const override;
    void languageChanged(bool arabic) override;
    void managerModeSet(bool on) override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;
    bool runCommand(MenuCommand command) override;
    void makeOnDemandDialogs() override;

    // ---- handlers -------------------------------------------------------
    // Opens the new-invoice dialog (the navigator's insert button).
    void openNewInvoice();
    void PurNavClick();
    void SumBtnClick();
    void InvOpenCode();
    void InvExitChoseCode(bool add);
    void FindBCBClick();
    void CompBFindChange();
    void FindCodeCBClick();
    void FindCodeEDIChange();
    void JBtnClick();
    void ChkNewPriseEdChange();
    // The bill utilities on the invoice shown.
    void CopyMenuClick();
    void PasteMenuClick();
    void ReNumIClick();
    // Enter on the grid (not inside a cell's editor).
    void BillGrdEnter();
    // Leaving the number box.
    void InvEDExit();

    bool invoiceLocked() const { return m_locked; }
    bool gridReadOnly() const { return m_gridReadOnly; }
    Table *header() const;
    // "&Pay دفع له": a payment voucher for the invoice's supplier.
    void InvPayBtnClick();
    // The print button and Ctrl+P: the invoice shown on the bill layout. A
    // purchase invoice carries no printed mark.
    void PrintInvClick();
    // Where a print goes; tests put a stand-in here (see SaleTab).
    std::function<Result(const Report &report)> sendReport;
    Table *lines() const;

    // Random digits of the price box; tests replace it.
    std::function<int()> randomDigit;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildControls();
    void connectControls();
    // A new-invoice dialog wired to this tab, not shown yet.
    TNewInvForm *makeNewInvForm();
    void showHeader();
    // The address book follows the supplier shown only while it is on
    // screen (the telephone box): refiltering a book nobody sees would cost
    // every move; the box catches up when it is shown.
    void followPartyIfShown();
    void showTotal();
    void applyPreviousDataLock();
    void applyInputMode();
    void applyGridReadOnly();
    void applyGridReadOnly(bool managerOn);
    void setStatus(const QString &arabic, const QString &english, int panel = 0);
    bool createInvoice(const QString &company, const QDate &date, const QString &number);
    void writeCompany();
    void writeDate(bool today);
    void CashChk1MouseUp();
    bool postPendingLine();
    void selectLineColumn(const QString &field);
    void closeChooser();
    void setLookUpReadOnly(bool on);
    void showPriceColumns(bool on);
    void reportFailure(const QString &english, const QString &arabic);
    bool arabic() const;
    DocumentRules *rules() const;

    TStoreForm &m_window;
    DocumentGrid *m_lines = nullptr;
    bool m_showing = false;
    bool m_headerPending = false;   // the header's rows were reset; its current row not shown yet
    bool m_locked = false;
    bool m_gridReadOnly = false;
    bool m_chooseForLookUp = false;
};
