#pragma once
#include "accounts/Manufacturing.h"
#include "app/gui/TabScreen.h"

class DbEdit;
class DbGrid;
class DbNavigator;
class QPushButton;
class QToolButton;

// The Industry tab (IndustryPanel): one manufacturing operation at a time
// (IndNav on IndTb: number, date, note and cost), its raw materials
// (IndInGrd on IndInTb, with DBNavigator11) and its products (IndOutGrd on
// IndOutTb, with DBNavigator22). The rules of the tables number, date, cost
// and mark every change; "Find Sum" writes the cost again. Lines are added
// from the item chooser (LookItemInd: Enter in a line grid or its
// navigator's insert button) and numbered again by SpeedButton3 and
// SpeedButton22.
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
    QToolButton *SpeedButton3 = nullptr;    // renumbers the materials
    QToolButton *SpeedButton22 = nullptr;   // renumbers the products
    DbGrid *LookItemInd = nullptr;          // the item chooser

    void enter() override;
    QString languageTable() const override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;
    bool mayLeave() override;

    // "Find Sum": the operation's cost from its material lines.
    void FindSumBtnIndClick();

    // The chooser opened for one side's grid; Enter or a click adds the
    // item, Esc goes back to the grid.
    void openChooser(Manufacturing::Side side);
    void chooseItem();
    void closeChooser();
    void renumber(Manufacturing::Side side);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int currentOperation() const;   // 0 when none is shown
    DbGrid *gridOf(Manufacturing::Side side) const;
    Manufacturing::Side m_chooserSide = Manufacturing::Side::Materials;
};
