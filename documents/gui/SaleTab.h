#pragma once
#include "app/gui/TabScreen.h"
#include "documents/DocumentRules.h"

#include <QPointer>
#include <QString>

#include <functional>

class DbGrid;
class DbNavigator;
class DocumentGrid;
class DocumentRules;
class MoneyRadioGroup;
class QAbstractItemDelegate;
class QBoxLayout;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class Table;
class TableModel;

// The Sale tab (SalePanel, page 0): sale bills, price lists and goods
// returned to us or from us, one kind at a time. The screen drives the
// kind's header and line table objects of the data module; every rule
// (numbering, line marks, totals, change marks) fires inside those objects,
// so the screen only moves, edits, posts and shows.
class Result;
struct Report;
class TNewBillForm;
class SaleTab : public TabScreen {
    Q_OBJECT
public:
    explicit SaleTab(TStoreForm &window);
    ~SaleTab() override;

    // ---- controls, named as the rest of the program knows them ----------
    MoneyRadioGroup *BillPrice = nullptr;    // the document kind
    QLabel *Label1 = nullptr;                // title: the chosen kind
    DbNavigator *SaleSNav = nullptr;         // header navigator
    QToolButton *SaleSNavRefresh = nullptr;  // its refresh button
    QLineEdit *NoEd = nullptr;
    QLineEdit *DatED = nullptr;
    QLineEdit *CompED = nullptr;
    QCheckBox *CashChk = nullptr;
    QLineEdit *CashEd = nullptr;             // hidden: the stored CASH mark
    QLineEdit *taedS = nullptr;              // document total
    QPushButton *FindSumBtnSale = nullptr;
    QCheckBox *ShowPriceChk = nullptr;
    QLabel *PriceLb = nullptr;
    QCheckBox *FindSCB = nullptr;
    QLineEdit *CompSFind = nullptr;
    QListWidget *NameSLook = nullptr;        // customer / supplier names
    QWidget *Panel10 = nullptr;              // the line panel
    DbGrid *SaleBillGRD = nullptr;
    DbNavigator *SaleOneNav = nullptr;
    QFrame *LookItemPanel = nullptr;         // the item chooser's frame
    QListView *LookItemS = nullptr;
    QLineEdit *DDEDs = nullptr;
    QLineEdit *DDEDQ = nullptr;
    QLineEdit *DDLoc = nullptr;
    QPushButton *ReNumS = nullptr;
    QPushButton *CrSaleBtn = nullptr;
    QPushButton *PrintBill = nullptr;
    QPushButton *SalNoPrintBtn = nullptr;
    QPlainTextEdit *NoPrintSal = nullptr;
    QLabel *SalPrtLb = nullptr;              // "سندات لم تطبع بعد التعديل", shown with the list
    QPushButton *PrintAllBtn = nullptr;      // visits Pay, Credit, then this tab

    // The grid's columns, in order.
    static const QStringList &lineFields();

    // ---- the frame's questions ----------------------------------------
    // Entering shows bills: their lines are opened once the newest bill is
    // shown, the other kinds' headers and lines when the user first chooses
    // one of them (BillPriceClick).
    QStringList tableObjects() const override;
    void enter() override;
    bool mayLeave() override;
    QString languageTable() const override;
    void languageChanged(bool arabic) override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;
    bool runCommand(MenuCommand command) override;
    void makeOnDemandDialogs() override;

    // ---- handlers -------------------------------------------------------
    void BillPriceClick();
    void SaleSNavClick();
    void FindSumBtnSaleClick();
    void SalChangeName();
    void SaleNameChose();
    void SalOpenCode();
    void SalExitChoseCode(bool add);
    void FindSCBClick();
    void CompSFindChange();
    void CashChkMouseUp();
    void CopyMenuClick();
    void PasteMenuClick();
    void ReNumSClick();
    // The print button and Ctrl+P: the document shown, on the paper the
    // settings choose, through the preview or the printer dialog.
    void PrintBillClick();
    // The not-printed list of the kind shown.
    void SalNoPrintBtnClick();
    void PrintAllBtnClick();
    // Where a print goes: by default the preview (option "Show Print
    // Preview") or the printer dialog; tests put a stand-in here.
    std::function<Result(const Report &report)> sendReport;
    // Enter in the grid (not while a cell is being edited).
    void gridEnter();

    // The previous-data lock of the shown document: whether it may be
    // changed.
    bool documentLocked() const { return m_locked; }

    // The kind shown, its header and line objects.
    DocKind kind() const;
    Table *header() const;
    // "&Credit قبض": a receipt voucher for the bill's party.
    void CrSaleBtnClick();
    Table *lines() const;

    // Asked before Ctrl+Del and the navigator's delete; tests replace it.
    std::function<bool(bool arabic)> confirmDelete;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static void openIfClosed(Table *t);
    void buildControls();
    void watchEditorEnd(QAbstractItemDelegate *delegate);
    void connectControls();
    void showHeader();
    // The address book follows the customer shown only while it is on
    // screen (the telephone box): refiltering a book nobody sees would cost
    // every move; the box catches up when it is shown.
    void followPartyIfShown();
    void showTotal();
    void applyInputMode();
    void applyKindColours();
    void setStatus(const QString &arabic, const QString &english, int panel = 0);
    void DatEDToday();
    void writeDate();
    void writeCompany();
    void placeNameList();
    void closeNameList();
    void showChosenItem();
    void selectLineColumn(const QString &field);
    void closeChooser();
    bool postPendingLine();
    void reportFailure(const TableError &error);
    void reportRulesFailure(const QString &fallbackEnglish, const QString &fallbackArabic);
    void reportResult(const Result &result);
    // The new-bill dialog (the Options tab's button in manager mode), made
    // on first use; nullptr without a data module.
    void openNewBillForm();
    TNewBillForm *ensureNewBillForm();
    bool arabic() const;
    DocumentRules *rules() const;

    TStoreForm &m_window;
    DocumentGrid *m_lines = nullptr;
    QBoxLayout *m_notPrintedRow = nullptr;
    QPointer<Table> m_names;
    QPointer<TNewBillForm> m_newBillForm;
    bool m_showing = false;
    bool m_locked = false;
    bool m_inEnter = false;
};
