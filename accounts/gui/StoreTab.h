#pragma once
#include "app/gui/TabScreen.h"

#include <optional>

class DbGrid;
class DbNavigator;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class Result;

// The Store tab (StorePanel): the stock list (StoreGrd on Code2Table, the
// connection's Store1) with its navigator, rebuilt on entering when the
// books changed here or on another workstation, and on "Re read data"; the
// search by code prefix with "Down!" (items below their minimum), "Show
// price" with the total value, and "Up to date" with its end date.
class StoreTab : public TabScreen {
    Q_OBJECT
public:
    explicit StoreTab(TStoreForm &frame);

    DbGrid *StoreGrd = nullptr;
    DbNavigator *StoreNav = nullptr;
    QToolButton *ReReadBtn = nullptr;
    QToolButton *PrintStore = nullptr;
    QCheckBox *FindStoreChk = nullptr;
    QLineEdit *FindStoreEd = nullptr;
    QCheckBox *StoreDownChk = nullptr;
    QCheckBox *StorePriceChk = nullptr;
    QLabel *StoreValueLb = nullptr;
    QLineEdit *StoreValueED = nullptr;
    QCheckBox *UpToDateChk = nullptr;
    QDateEdit *UpToDatePk = nullptr;

    void enter() override;
    QString languageTable() const override;

    // "Re read data": the search cleared, the list rebuilt.
    void ReReadBtnClick();

private:
    std::optional<QDate> endDate() const;
    void show(const Result &r);
    void applySearch();
    void applyShowPrice();
};
