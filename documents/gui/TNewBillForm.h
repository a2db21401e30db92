#pragma once
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class TDbForm;

// The new-bill dialog: a sale bill under a number the user types. A number
// already on file is refused and the dialog stays open with the text; a
// free number makes the bill, dated today, and closes the dialog.
class TNewBillForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewBillForm(TDbForm &dm, QWidget *parent = nullptr);

    // Shows a message box (tests replace it): text and title in the
    // interface language.
    std::function<void(const QString &text, const QString &title)> showMessage;

    // The captions of the interface language; run on every showing.
    void FormShow();

    QLineEdit *NewBillEd = nullptr;
    QPushButton *BitBtn2 = nullptr;   // OK
    QPushButton *BitBtn1 = nullptr;   // Cancel

public slots:
    void BitBtn2Click();
    void BitBtn1Click();

signals:
    // The bill is stored and current in SaleSTable: the Sale tab shows it.
    void billCreated(int number);

protected:
    void showEvent(QShowEvent *event) override;

private:
    TDbForm &m_dm;
    QLabel *Label1 = nullptr;
};
