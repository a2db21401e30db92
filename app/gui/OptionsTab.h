#pragma once
#include "app/gui/TabScreen.h"

#include <QPointer>
#include <QString>

#include <functional>

class DbGrid;
class DbNavigator;
class MoneyRadioGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;
class QWidget;
class TChangePassForm;
class TDesForm;
class TMoneyForm;
class TStoreForm;

// The Options tab (OptPanel): the option controls, bound both ways to
// state.Options (the exit's SaveOptions writes what they show), and the
// password edit PassEdit, whose text opens manager mode; the frame then
// asks every screen which of its controls manager mode governs.
class OptionsTab : public TabScreen {
    Q_OBJECT
public:
    explicit OptionsTab(TStoreForm &window);
    ~OptionsTab() override;

    TStoreForm &window;

    // The Options-tab controls, named as the rest of the program knows them.
    QLineEdit *PassEdit = nullptr;
    QCheckBox *QestoChk = nullptr;      // the customer bill layout; shown by "kirva5307"
    QCheckBox *NoChk = nullptr;
    QCheckBox *CodeChk = nullptr;
    QCheckBox *KindChk = nullptr;       // hidden; kept and restored only
    QCheckBox *NoteChk = nullptr;
    QCheckBox *SizeChk = nullptr;
    QCheckBox *PrintHeader = nullptr;
    QCheckBox *preview = nullptr;
    QCheckBox *NoPrintChk = nullptr;
    QCheckBox *ChangePrevData = nullptr;
    QCheckBox *DeptListChk = nullptr;
    QCheckBox *EngCodeChk = nullptr;
    QCheckBox *EngSaleChk = nullptr;
    QCheckBox *EngPurChk = nullptr;
    QCheckBox *AutoSaveChk = nullptr;
    QTimeEdit *AutoSaveTimeEd = nullptr;
    QLineEdit *AutoSavePathEd = nullptr;
    QToolButton *SpeedButton25 = nullptr;
    MoneyRadioGroup *MainInputSaleRG = nullptr;
    MoneyRadioGroup *MainInputInvRG = nullptr;
    QGroupBox *NoPanel = nullptr;       // the first numbers; shown by "wadrel"
    QLineEdit *FirstBillNo = nullptr;
    QLineEdit *FirstPriceListNo = nullptr;
    QLineEdit *FirstToUsNo = nullptr;
    QLineEdit *FirstFromUsNo = nullptr;
    QLineEdit *FirstPayNo = nullptr;
    QLineEdit *FirstCreditNo = nullptr;
    QLineEdit *FirstIndNo = nullptr;
    QPushButton *PassBtn = nullptr;
    QPushButton *ChangePassWordBtn = nullptr;
    QPushButton *MoneyBtn = nullptr;
    QPushButton *DesBtn = nullptr;          // the print design window
    QWidget *NewYearPanel = nullptr;
    QPushButton *MkNewYear = nullptr;       // new year: disabled until it exists
    QPushButton *MaintDataBtn = nullptr;    // maintenance: disabled until it exists
    QPushButton *NewBillBtn = nullptr;      // a sale bill under a chosen number
    QPushButton *CopyBooksBtn = nullptr;    // the books copied into an empty data directory
    // The payment headings (PayOptTB), offered as the About of a payment.
    QLabel *PayLable1 = nullptr;
    DbGrid *PayOptGrd = nullptr;
    DbNavigator *PayOptNav = nullptr;

    // The directory chooser behind SpeedButton25 (tests replace it): the
    // chosen directory, or empty when the user cancelled.
    std::function<QString(const QString &startDir)> chooseDirectory;

    // The folder chooser behind CopyBooksBtn (tests replace it): the
    // destination chosen, or empty when the user cancelled.
    std::function<QString(const QString &startDir)> chooseCopyDestination;

    // True while the text of PassEdit opens manager mode (as last evaluated).
    bool managerModeOn() const { return m_managerMode; }

    // Shows state.Options in the controls (after the options are read) and
    // the captions of the current language.
    void showOptions();
    void applyLanguage(bool arabic);

    // Applies manager mode as PassEdit's text says, once every screen of
    // the frame exists.
    void start();

    void enter() override;
    void managerModeSet(bool on) override;
    QString languageTable() const override;

    TMoneyForm *moneyForm() const;
    // The print design window (DesBtn).
    TDesForm *desForm() const;
    TChangePassForm *changePassForm() const;

public slots:
    void PassEditChange();
    void PassBtnClick();
    void ChangePassWordBtnClick();
    void MoneyBtnClick();
    void SpeedButton25Click();
    void NewBillBtnClick();
    void CopyBooksBtnClick();

signals:
    void managerModeChanged(bool on);
    // An option changed on the tab (state.Options already holds it).
    void optionsEdited();

private:
    QWidget *buildPayHeadings(QWidget *parent);
    void buildControls();
    void connectControls();
    void applyManagerMode(bool on);
    void revealAccessCode(const QString &text);
    void enableFirstNumbers();
    void firstIndNoChanged();

    QPointer<TMoneyForm> m_moneyForm;
    QPointer<TDesForm> m_desForm;
    QPointer<TChangePassForm> m_changePassForm;
    bool m_managerMode = false;
    bool m_evaluating = false;
    bool m_evaluateAgain = false;
    bool m_showing = false;   // controls being filled from the state
};
