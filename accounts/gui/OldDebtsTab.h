#pragma once
#include "app/gui/TabScreen.h"
#include "data/Result.h"

class DbGrid;
class DbNavigator;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The old-debts tab (OldPanel, manager mode): the opening balances of the
// year in a grid (OldGrd on OldTable: No1, Name, About, Amount, Date1) with
// its navigator, and the two voucher buttons for the party of the current
// row. Showing the tab inserts the reserved rows 0, 1 and 2 that are
// missing (OldDebts::insertReservedRows); a stored row is never touched.
// Without "Change Prev. Data" the rows are read-only.
//
// Below them, the opening stock (GoodGRD on FGoodTB) with "Import" (one row
// per catalogue item, only while it is empty), "Empty" and ">0" (the value
// of the goods at the start of the year, written into old-debt row 1): each
// button one OpeningStock operation.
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

    QLabel *Label81 = nullptr;   // the opening stock's title, Arabic
    QLabel *Label68 = nullptr;   // and English
    DbGrid *GoodGRD = nullptr;
    DbNavigator *DBNavigator21 = nullptr;
    QLineEdit *FGoodED = nullptr;   // the value of the goods at the start of the year
    QPushButton *SumGoodBtn = nullptr;
    QToolButton *SpeedButton10 = nullptr;   // prints the opening stock
    QPushButton *FGoodBtn = nullptr;
    QPushButton *DelFGoodBtn = nullptr;

    void enter() override;
    void prevDataLockSet(const PrevDataLock::Decision &lock) override;
    QString languageTable() const override;

private:
    void openVoucher(int kind);
    QWidget *buildOpeningStock();
    void runStockOperation(const Result &r);
    void showGoodsValue();
};
