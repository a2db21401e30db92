#pragma once
#include "app/gui/TabScreen.h"

class DbEdit;
class DbGrid;
class DbNavigator;
class QLabel;
class QLineEdit;
class QToolButton;

// The Address book tab (AddPanel): the book in AddressGrd with its
// navigator, the first telephone number of the current entry, the search
// by telephone or name prefix (AddressEd) and the print button.
class AddressTab : public TabScreen {
    Q_OBJECT
public:
    explicit AddressTab(TStoreForm &frame);

    DbGrid *AddressGrd = nullptr;
    DbNavigator *AddressNav = nullptr;
    DbEdit *AddressTelED = nullptr;
    QLabel *AddressSearchLb = nullptr;
    QLineEdit *AddressEd = nullptr;
    QToolButton *AddressPrintBtn = nullptr;

    void enter() override;
    QString languageTable() const override;

    void AddressEdChange();
};
