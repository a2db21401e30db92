#pragma once
#include "printing/PrintDesign.h"

#include <QDialog>
#include <QFont>
#include <QString>

#include <array>
#include <functional>
#include <optional>

struct AppState;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The print design window ("Print Design تصميم الطباعة"): the letterhead
// and footer of the bill and voucher layouts, their seven fonts, the logo,
// the reading direction of the Arabic lines, the rows a bill is filled to
// and the paper (A4 bill or 80 mm receipt). Arranged like a bill: English
// lines left, logo in the middle, Arabic lines right, footers below.
//
// The boxes are a draft: OK applies them to the layouts (EdToLn: the
// options, which the frame then saves); every closing, OK or not, shows the
// layouts' design again (lnToEd). The rows per bill and the logo file are
// live settings: they change at once.
class TDesForm : public QDialog {
    Q_OBJECT
public:
    TDesForm(AppState &state, QWidget *parent = nullptr);

    std::array<QLineEdit *, 4> edEnglish{};   // ed1-ed4
    QLineEdit *ed7 = nullptr;
    std::array<QLineEdit *, 4> edArabic{};    // edA1-edA4
    QLineEdit *edA7 = nullptr;
    QLineEdit *ed5 = nullptr;
    QLineEdit *ed51 = nullptr;
    std::array<QLineEdit *, 7> edFooter{};    // ed31-ed37
    std::array<QToolButton *, 7> SpeedButton{};   // SpeedButton1-SpeedButton7
    QLabel *Image1 = nullptr;
    QPushButton *BitBtn2 = nullptr;           // change the logo
    QCheckBox *RRchk = nullptr;
    QLineEdit *EdRecS = nullptr;
    QToolButton *SpinButton1Up = nullptr;
    QToolButton *SpinButton1Down = nullptr;
    QLineEdit *BillCM = nullptr;              // hidden, kept with the options
    QCheckBox *ReceiptChk = nullptr;          // the 80 mm receipt instead of the A4 bill
    QPushButton *BitBtn1 = nullptr;           // OK
    QPushButton *BitBtn3 = nullptr;           // Cancel

    // The toolkit's dialogs; tests answer for the user.
    std::function<std::optional<QFont>(const QFont &current)> chooseFont;
    std::function<QString(const QString &current)> chooseLogo;
    // Told why an applied choice could not be stored (the receipt choice).
    std::function<void(const QString &arabic, const QString &english)> warn;

    // The Options tab's "Report Design": the dialog from the layouts, shown
    // without blocking the main window, above it, maximised.
    void DesBtnClick();
    void lnToEd();
    void EdToLn();
    void RRchkClick();
    void SpinButton1UpClick();
    void SpinButton1DownClick();
    void BitBtn2Click();
    // Font button `index` 0-6: SpeedButton1 English header, 2 English
    // contact, 5 Arabic header, 6 Arabic contact, 3 English company name,
    // 4 Arabic company name, 7 footer.
    void SpeedButtonClick(int button);
    void setArabic(bool arabic);

signals:
    // OK applied the design to the options.
    void designApplied();

protected:
    void done(int r) override;
    void closeEvent(QCloseEvent *e) override;

private:
    enum Group { EnglishHeader, EnglishContact, CompanyEnglish, CompanyArabic, ArabicHeader, ArabicContact, Footer };
    QList<QLineEdit *> groupEdits(Group g) const;
    void showGroupFont(Group g);
    void loadLogo();
    PrintDesign draft() const;

    AppState &m_state;
    std::array<PrintDesign::Font, 7> m_fonts;
};
