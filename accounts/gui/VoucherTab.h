#pragma once
#include "accounts/VoucherOperations.h"
#include "app/gui/TabScreen.h"

#include <memory>

class DbNavigator;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QToolButton;
class VoucherListPanel;

// A voucher tab: the payment vouchers (PayPanel, page 7) or the receipt
// vouchers (CreditPanel, page 8). One class serves both kinds; the controls
// carry the kind's names (PayNameEd / CrdNameEd, NameLbl7 / NameLbl8 ...).
//
// The boxes gather what the user types; nothing reaches the books until the
// voucher is saved (✔, Enter in the amount box, moving to another voucher,
// leaving the tab), and saving is VoucherOperations::saveVoucher. A refused
// save keeps what was typed in the boxes and tells why.
class VoucherTab : public TabScreen {
    Q_OBJECT
public:
    VoucherTab(TStoreForm &frame, VoucherKind kind);

    VoucherKind kind() const { return m_kind; }

    QWidget *HeadPanel = nullptr;
    QLabel *NoLbl = nullptr;
    QLabel *NameLbl = nullptr;
    QLabel *DateLbl = nullptr;
    QLabel *AboutLbl = nullptr;
    QLabel *AmountLbl = nullptr;
    QLineEdit *NoEd = nullptr;
    QLineEdit *NameEd = nullptr;
    QLineEdit *DateEd = nullptr;
    // The About box: on the payment tab a combo box whose list offers the
    // payment headings; on the receipt tab a plain edit.
    QComboBox *AboutCB = nullptr;
    QLineEdit *AboutEd = nullptr;
    QLineEdit *AmountEd = nullptr;
    QLabel *StarLb = nullptr;
    QLabel *HintEnglish = nullptr;
    QLabel *HintArabic = nullptr;
    DbNavigator *Nav = nullptr;
    QToolButton *SaveBtn = nullptr;
    QToolButton *CancelBtn = nullptr;
    QCheckBox *SearchChk = nullptr;
    QLineEdit *SearchEd = nullptr;
    QPushButton *ShowAllBtn = nullptr;
    QPushButton *PrintBtn = nullptr;
    QLabel *PrtLb = nullptr;
    QListWidget *PrtList = nullptr;
    VoucherListPanel *AllPanel = nullptr;

    void enter() override;
    bool mayLeave() override;
    // Ctrl+P: the voucher shown goes to paper.
    bool runCommand(MenuCommand command) override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;
    void managerModeSet(bool on) override;
    QString languageTable() const override;
    void languageChanged(bool arabic) override;
    void beforeLanguageSwitch() override;
    void optionsRead() override;

    // Whether the boxes hold something not saved yet.
    bool hasPendingEntry() const { return m_pending; }
    // Saves what the boxes hold; true when there was nothing to save or it
    // was stored. A refusal is shown and the boxes keep what was typed.
    bool saveEntry();
    // Drops what the boxes hold and shows the stored voucher again.
    void cancelEntry();

    // The buttons of other screens (Names, Sale, Purchases, old debts,
    // employees): shows this tab with a new voucher for `name` whose About
    // is `about`. False (the user told why) when it could not be made.
    bool openNewVoucher(const QString &name, const QString &about);
    // The voucher tab of the kind in `frame`, or nullptr.
    static VoucherTab *of(TStoreForm &frame, VoucherKind kind);

    // Shows the current voucher in the boxes and applies the lock to it.
    void showVoucher();
    // Rebuilds the not-printed list (shown only with its option on and
    // something in it).
    void rebuildNotPrinted();
    // Saves what is typed, prints the voucher shown and marks it printed
    // when pages went out.
    void printVoucher();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool navigate(int button);
    void insertVoucher();
    void deleteVoucher();
    void setToday();
    void search();
    void markPending();
    void showResult(const Result &r);
    QString aboutText() const;
    void setAboutText(const QString &text);
    void fillHeadings();
    bool arabic() const;
    // The operations on the data module the frame holds (none in a frame
    // built without books).
    VoucherOperations *ops();

    VoucherKind m_kind;
    std::unique_ptr<VoucherOperations> m_ops;
    bool m_showing = false;
    bool m_pending = false;
    bool m_locked = false;
};
