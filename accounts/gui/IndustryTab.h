#pragma once
#include "app/gui/TabScreen.h"

class DbEdit;
class DbGrid;
class DbNavigator;
class QPushButton;

// The Industry tab (IndustryPanel): one manufacturing operation at a time
// (IndNav on IndTb: number, date, note and cost), its raw materials
// (IndInGrd on IndInTb, with DBNavigator11) and its products (IndOutGrd on
// IndOutTb, with DBNavigator22). The rules of the tables number, date, cost
// and mark every change; "Find Sum" writes the cost again.
class IndustryTab : public TabScreen {
    Q_OBJECT
public:
    explicit IndustryTab(TStoreForm &frame);

    DbNavigator *IndNav = nullptr;
    DbEdit *IndNoEd = nullptr;
    DbEdit *DBEditInd = nullptr;
    DbEdit *DBEdit1 = nullptr;
    DbEdit *IndCostEd = nullptr;
    QPushButton *FindSumBtnInd = nullptr;
    DbGrid *IndInGrd = nullptr;
    DbNavigator *DBNavigator11 = nullptr;
    DbGrid *IndOutGrd = nullptr;
    DbNavigator *DBNavigator22 = nullptr;

    void enter() override;
    QString languageTable() const override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;

    // "Find Sum": the operation's cost from its material lines.
    void FindSumBtnIndClick();
};
