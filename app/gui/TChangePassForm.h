#pragma once
#include <QDialog>

#include <functional>

struct AppState;
class QLabel;
class QLineEdit;
class QPushButton;

// The password dialog: the new manager password typed twice. Shown without
// blocking the main window and above it. The password itself is kept only
// as its hash (state.Options.ManagerPassword); the typed text goes nowhere
// but into PassEdit, which keeps manager mode on.
class TChangePassForm : public QDialog {
    Q_OBJECT
public:
    explicit TChangePassForm(AppState &state, QWidget *parent = nullptr);

    // Where a changed password goes (the caller wires them to the main
    // window): the typed text into PassEdit, then every options file saved.
    std::function<void(const QString &typed)> putIntoPassEdit;
    // Saves every options file; false with the reason when it could not.
    std::function<bool(QString *error)> saveOptions;
    // May the password be changed now? Only in manager mode.
    std::function<bool()> allowed;
    // Shows a message in the interface language (tests replace it).
    std::function<void(const QString &arabic, const QString &english)> showMessage;

    // The captions of the interface language; run on every showing.
    void FormShow();

public slots:
    void BitBtn1Click();   // Change
    void BitBtn2Click();   // Cancel

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppState &m_state;
    QLabel *lb0 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *ed1 = nullptr;
    QLineEdit *ed2 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;
};
