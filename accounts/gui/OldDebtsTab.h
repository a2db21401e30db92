#pragma once
#include "app/gui/TabScreen.h"

class DbGrid;
class DbNavigator;
class QLabel;
class QPushButton;

// The old-debts tab (OldPanel, manager mode): the opening balances of the
// year in a grid (OldGrd on OldTable: No1, Name, About, Amount, Date1) with
// its navigator, and the two voucher buttons for the party of the current
// row. Showing the tab inserts the reserved rows 0, 1 and 2 that are
// missing (OldDebts::insertReservedRows); a stored row is never touched.
// Without "Change Prev. Data" the rows are read-only.
class OldDebtsTab : public TabScreen {
    Q_OBJECT
public:
    explicit OldDebtsTab(TStoreForm &frame);

    QLabel *Label82 = nullptr;   // the title, Arabic
    QLabel *Label70 = nullptr;   // the title, English
    DbGrid *OldGrd = nullptr;
    DbNavigator *OldNav = nullptr;
    QPushButton *OldPayBtn = nullptr;
    QPushButton *OldCrdBtn = nullptr;
    QPushButton *OldPrintBtn = nullptr;

    void enter() override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;
    QString languageTable() const override;

private:
    void openVoucher(int kind);
};
