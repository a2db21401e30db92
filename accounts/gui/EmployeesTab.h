#pragma once
#include "app/gui/TabScreen.h"

class DbGrid;
class DbNavigator;
class QLabel;
class QPushButton;

// The employees tab (EmpPanel, manager mode): one row per employee with the
// salary of each month (EmpSGrd on EmpSTable: Name, 1 ... 12), its
// navigator, and "&Pay دفع له" for a payment voucher to the current
// employee. The months the lock on past months closes are read-only; the
// warning shows while such a month's column is entered.
class EmployeesTab : public TabScreen {
    Q_OBJECT
public:
    explicit EmployeesTab(TStoreForm &frame);

    QLabel *Label4 = nullptr;       // the instruction, English
    QLabel *ArabLabel1 = nullptr;   // the instruction, Arabic
    QLabel *EmpLockLb = nullptr;    // "You Can not Modify"
    DbGrid *EmpSGrd = nullptr;
    DbNavigator *EmpNav = nullptr;
    QPushButton *EmpPayBtn = nullptr;
    QPushButton *EmpPrintBtn = nullptr;

    void enter() override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;
    QString languageTable() const override;

    // Applies the lock on past months to the month columns, and the
    // warning to the column entered (-1: none).
    void applyMonthLock(int enteredColumn = -1);
};
