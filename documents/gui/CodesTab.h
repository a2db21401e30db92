#pragma once
#include "app/gui/TabScreen.h"

class DbEdit;
class DbGrid;
class DbNavigator;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The Codes tab (CodePanel): the item catalogue in the grid CodeGRD1 with
// its navigator CodeNav1, the item count CodesCount, the price column switch
// R1Chk and the prefix search FindCCB0 / CodeFind0. The barcode controls and
// the list print wait for the label designer and the list printing.
class CodesTab : public TabScreen {
    Q_OBJECT
public:
    explicit CodesTab(TStoreForm &frame);

    DbGrid *CodeGRD1 = nullptr;
    DbNavigator *CodeNav1 = nullptr;
    QLabel *CodesCount = nullptr;
    QLabel *CodesCountLb = nullptr;
    QCheckBox *R1Chk = nullptr;
    QCheckBox *FindCCB0 = nullptr;
    QLineEdit *CodeFind0 = nullptr;
    QLabel *SearchCodeLb = nullptr;
    QFrame *FindText = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QCheckBox *RateInBarChk = nullptr;
    QCheckBox *DesInBarChk = nullptr;
    DbEdit *DBEdit3 = nullptr;
    QToolButton *SpeedButton16 = nullptr;

    void enter() override;
    QString languageTable() const override;
    // The grid's column widths are kept in the options; the price column's
    // width also keeps the show-price choice (0: not shown).
    void optionsRead() override;
    void optionsAboutToBeSaved() override;

    // The prefix search of the tab (a click of FindCCB0, a change of
    // CodeFind0).
    void FindCCB0Click();
    void R1ChkClick();
    void CodeNav1Click();
    void CodeGRD1ColEnter();
    void CodeGRD1ColExit();
    // Shows the number of items the catalogue shows.
    void showCount();

private:
    void build();
    void bindTable();
    // The width of each column of CodeGRD1 as the tab lays it out, in the
    // catalogue's grid order (the price column 0: hidden).
    QList<int> m_designWidths;
    // While the search runs, the count is taken once at its end rather than
    // on each change of the catalogue's rows it causes.
    bool m_searching = false;
};
