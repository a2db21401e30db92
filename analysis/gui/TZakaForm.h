#pragma once
#include "analysis/Zakat.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TStoreForm;

// The zakat window: the inputs gathered from the books (Zakat::gather), the
// dead debts typed by the user and the result, worked out again on every
// keystroke. A dead-debts text that is not a number from 0 up to the credit
// is refused beside the box (the total and the zakat show nothing) and kept
// as typed; the window does not block the main window.
class TZakaForm : public QDialog {
    Q_OBJECT
public:
    explicit TZakaForm(TStoreForm &frame);

    QLabel *YearLb = nullptr;
    QLabel *daysLb = nullptr;
    QLabel *CashLb = nullptr;
    QLabel *GoodsLb = nullptr;
    QLabel *CreditLb = nullptr;
    QLabel *DeptLb = nullptr;
    QLineEdit *DieEd = nullptr;
    QLabel *DieErrorLb = nullptr;
    QLabel *SumLb = nullptr;
    QLabel *NetLb = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // ZakaBtnClick: the inputs read again; false (the user told why) when
    // they could not be.
    bool gather();
    void FindSum();
    void DieEdChange();

    const Zakat::Inputs &inputs() const { return m_inputs; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString amount(double v) const;
    int decimals() const;

    TStoreForm &m_frame;
    Zakat::Inputs m_inputs;
    bool m_gathered = false;
};
