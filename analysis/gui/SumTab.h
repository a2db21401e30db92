#pragma once
#include "app/gui/TabScreen.h"

#include <QDate>

class DbGrid;
class DbNavigator;
class MonthsPanel;
class QCheckBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTableWidget;
class TSumForm;
class TZakaForm;
class Result;

// The Sum tab (CalcPanel): how the business did over a period. The lists
// of purchases, sales, payments and receipts with their totals, the returns
// beside them, the payments under each standard heading with "Sum" and
// "Other", the salaries due and the net; the period group ("Search بحث"
// shows it), "Effect on Win only", the goods at the start of the year
// (">0"), the monthly panel and the zakat window. Every figure comes from
// Sums; a figure that could not be worked out shows nothing, with the reason.
class SumTab : public TabScreen {
    Q_OBJECT
public:
    explicit SumTab(TStoreForm &frame);

    QCheckBox *FindHCB = nullptr;
    QGroupBox *DateHRG = nullptr;
    QList<QRadioButton *> DateHItems;
    QLabel *FromHLabel = nullptr;
    QDateEdit *FromHFind1 = nullptr;
    QLabel *ToHLabel = nullptr;
    QDateEdit *ToHFind1 = nullptr;
    QSpinBox *MonthSB = nullptr;
    QLineEdit *MonthEdit = nullptr;
    QCheckBox *SumStarChk = nullptr;
    QPushButton *FindSum = nullptr;
    QPushButton *ShowMonthsBtn = nullptr;
    QPushButton *ZakaBtn = nullptr;

    DbGrid *SumBuyGrid = nullptr;
    DbGrid *SumSaleGrid = nullptr;
    DbGrid *SumPayGrid = nullptr;
    DbGrid *SumCrdGrid = nullptr;
    QLineEdit *ISumEd = nullptr;
    QLineEdit *SSumEd = nullptr;
    QLineEdit *PSumEd = nullptr;
    QLineEdit *CSumEd = nullptr;
    QLineEdit *ToUsSumEd = nullptr;
    QLineEdit *FromUsSumEd = nullptr;

    QTableWidget *PayHeadGrd = nullptr;
    QLineEdit *POSumEd = nullptr;     // "Sum": P
    QLineEdit *OtherSumEd = nullptr;  // "Other": P - PO
    QLabel *SalaryLb = nullptr;
    QLineEdit *SalarySumEd = nullptr;
    QLabel *NetSumLb = nullptr;
    QLineEdit *NetEd = nullptr;
    QPushButton *GoodsStartBtn = nullptr;   // ">0"
    QLineEdit *GoodsStartEd = nullptr;

    QPushButton *OpenSumBtn = nullptr;   // on the top bar: the adding dialog

    MonthsPanel *months = nullptr;
    TZakaForm *zakaForm = nullptr;
    TSumForm *sumForm = nullptr;

    void enter() override;
    bool mayLeave() override;
    QString languageTable() const override;
    void languageChanged(bool arabic) override;
    void makeOnDemandDialogs() override;

    // "Find Sum": every figure of the period as the controls set it.
    void Recompute();
    void FindHCBClick(bool checked);
    void DateHRGClick(int item);
    void GoodsStartBtnClick();
    void ShowMonthsBtnClick();
    void ZakaBtnClick();
    void OpenSumBtnClick();

    QDate from() const;
    QDate to() const;

private:
    void applyPeriod(const QDate &from, const QDate &to);
    void setLists(bool filtered);
    void showUnavailable(const Result &r);
    QString amount(double v) const;
    TZakaForm &zakat();
    TSumForm &adding();

    QDate m_from;
    QDate m_to;
    bool m_busy = false;
};
