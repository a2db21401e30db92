#pragma once
#include "app/gui/TabScreen.h"

class DbGrid;
class DbNavigator;
class QPushButton;

// The Names tab (NamesPanel): the customers' list (NameGrd, NameSTable) and
// the suppliers' list (NameGrd1, NameSTable1) side by side, each with its
// navigator and the two voucher buttons. The telephone box follows the name
// selected in the grid that has the focus.
class NamesTab : public TabScreen {
    Q_OBJECT
public:
    explicit NamesTab(TStoreForm &frame);

    DbGrid *NameGrd = nullptr;
    DbGrid *NameGrd1 = nullptr;
    DbNavigator *NameNav = nullptr;
    DbNavigator *NameNav1 = nullptr;
    QPushButton *CrBtnN = nullptr;
    QPushButton *PyBtnN = nullptr;
    QPushButton *CrBtnN1 = nullptr;
    QPushButton *PyBtnN1 = nullptr;

    void enter() override;
    QString languageTable() const override;

    // The address book follows the name of the grid's current row.
    void followName(DbGrid *grid);
    // Posts the name being typed in the grid (Enter); a refusal is shown
    // and the name stays as typed.
    void postName(DbGrid *grid);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildList(const QString &suffix, DbGrid *&grid, DbNavigator *&nav, QPushButton *&credit,
                       QPushButton *&pay);
};
