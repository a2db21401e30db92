#pragma once
#include "accounts/VoucherOperations.h"

#include <QWidget>

#include <functional>

class DbGrid;
class MoneyRadioGroup;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Table;

// The list of all vouchers of one kind (AllPayPanel / AllCrdPanel): a
// read-only grid of the kind's table under the filter its controls choose —
// the radio group (all, moving the accounts, not moving them), a name
// prefix and an About prefix (on the payment list a heading chosen from the
// payment headings, on the receipt list a free text). Every change of a
// control runs VoucherOperations::showList; "&Close" takes the filter away.
class VoucherListPanel : public QWidget {
    Q_OBJECT
public:
    VoucherListPanel(VoucherKind kind, QWidget *parent);

    QLabel *TitleLb = nullptr;
    MoneyRadioGroup *EffectRG = nullptr;
    QLabel *NameLb = nullptr;
    QLineEdit *NameEd = nullptr;
    QCheckBox *AboutChk = nullptr;   // payment list
    QComboBox *AboutCB = nullptr;    // payment list
    QLabel *AboutLb = nullptr;       // receipt list
    QLineEdit *AboutEd = nullptr;    // receipt list
    DbGrid *Grid = nullptr;
    QPushButton *PrintBtn = nullptr;
    QPushButton *CloseBtn = nullptr;

    // Runs a list operation and shows its refusal; set by the tab.
    std::function<void(const Result &)> showResult;
    std::function<VoucherOperations *()> operations;

    void setTable(Table *table);
    // Opens the list: every control back to its first state, the filter of
    // "All" applied. `headings` fill the payment list's About choice;
    // `captions` are the entry boxes' captions (No., Name, Date, About,
    // Amount), the grid's column titles.
    void open(const QStringList &headings, const QStringList &captions, bool arabic);
    // Closes it: the filter goes and dates show day first again.
    void close();
    // The filter the controls choose, applied.
    void applyFilter();

signals:
    void closed();

private:
    VoucherKind m_kind;
    Table *m_table = nullptr;
    bool m_opening = false;
};
