#pragma once
#include <QDate>
#include <QDialog>

#include <functional>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class KeyboardLayout;
class TDbForm;
struct AppState;

// The new-invoice dialog: supplier, date and the supplier's own invoice
// number of a purchase invoice about to be opened. A supplier's number is
// taken once, whatever the date; the invoices already on file under the
// typed supplier and number are listed while the user types.
class TNewInvForm : public QDialog {
    Q_OBJECT
public:
    TNewInvForm(TDbForm &dm, AppState &state, KeyboardLayout &keyboard, QWidget *parent = nullptr);

    QLabel *Name2Lb = nullptr;
    QLineEdit *ComEd = nullptr;
    QLabel *Date2Lb = nullptr;
    QLineEdit *DateEd = nullptr;
    QLabel *No2Lb = nullptr;
    QLineEdit *InvEd = nullptr;
    QTableWidget *DBGrid1 = nullptr;
    QPushButton *OkBtn = nullptr;
    QPushButton *CancelBtn = nullptr;
    QListWidget *NamesLook1 = nullptr;

    // Opens the invoice once the typed values pass the checks; returns
    // false (with the user told why) to keep the dialog open.
    std::function<bool(const QString &company, const QDate &date, const QString &number)> createInvoice;
    // The main window's first status panel.
    std::function<void(const QString &arabic, const QString &english)> showStatus;

    void FormActivate();
    void ComEdChange();
    void InvChangeName();
    void InvNameClose(bool take);
    void DateEdToday();
    void OkBtnClick();
    void CancelBtnClick();

    // Rows the duplicate query found for the typed supplier and number.
    int duplicateCount() const { return m_duplicates; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    bool arabic() const;
    bool numberIsInteger() const;
    // Runs the duplicate query; false when it could not run.
    bool findDuplicates();

    TDbForm &m_dm;
    AppState &m_state;
    KeyboardLayout &m_keyboard;
    int m_duplicates = 0;
};
