#pragma once
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <vector>

class MoneyRadioGroup;
class QCheckBox;
class QGroupBox;
class QLineEdit;
class QPushButton;
class QTimeEdit;
class QToolButton;
class QWidget;
class TChangePassForm;
class TMoneyForm;
class TStoreForm;

// What manager mode does to a control while it is off (the opposite while
// it is on).
enum class ManagerEffect {
    Show,            // hidden while off
    Enable,          // disabled while off
    UncheckAndShow,  // unchecked and hidden while off (a check box)
    Editable,        // read-only while off (an edit)
};

// The Options tab: the option controls on OptPanel, bound both ways to
// state.Options (the exit's SaveOptions writes what they show), and manager
// mode, which PassEdit opens and which decides what the other screens show.
//
// Other screens register the controls manager mode governs; controls named
// DeleteAny, OpenSumBtn, TAED and BillCM are picked up by name when they
// appear in the window, and the diagnostic controls the "wadrel" code
// reveals are found by name as well.
class OptionsTab : public QObject {
    Q_OBJECT
public:
    explicit OptionsTab(TStoreForm &window);
    ~OptionsTab() override;

    TStoreForm &window;

    // The Options-tab controls, named as the rest of the program knows them.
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
    QPushButton *DesBtn = nullptr;          // print design: disabled until it exists
    QWidget *NewYearPanel = nullptr;
    QPushButton *MkNewYear = nullptr;       // new year: disabled until it exists
    QPushButton *MaintDataBtn = nullptr;    // maintenance: disabled until it exists

    // The directory chooser behind SpeedButton25 (tests replace it): the
    // chosen directory, or empty when the user cancelled.
    std::function<QString(const QString &startDir)> chooseDirectory;

    // True while the text of PassEdit opens manager mode (as last evaluated).
    bool managerModeOn() const { return m_managerMode; }

    void registerManagerControl(QWidget *control, ManagerEffect effect);
    // For what a control alone cannot say (a navigator's delete button).
    void registerManagerHook(std::function<void(bool on)> hook);
    // A control the "wadrel" code reveals.
    void registerDiagnosticControl(QWidget *control);

    // Shows state.Options in the controls (after the options are read) and
    // the captions of the current language.
    void showOptions();
    void applyLanguage(bool arabic);

    TMoneyForm *moneyForm() const;
    TChangePassForm *changePassForm() const;

public slots:
    void PassEditChange();
    void PassBtnClick();
    void ChangePassWordBtnClick();
    void MoneyBtnClick();
    void SpeedButton25Click();

signals:
    void managerModeChanged(bool on);
    // An option changed on the tab (state.Options already holds it).
    void optionsEdited();

private:
    void buildControls();
    void connectControls();
    void applyManagerMode(bool on);
    void revealAccessCode(const QString &text);
    void enableFirstNumbers();
    void adoptNamedControls();
    void firstIndNoChanged();

    struct Governed {
        QPointer<QWidget> control;
        ManagerEffect effect;
    };
    std::vector<Governed> m_governed;
    std::vector<std::function<void(bool)>> m_hooks;
    std::vector<QPointer<QWidget>> m_diagnostics;
    QPointer<TMoneyForm> m_moneyForm;
    QPointer<TChangePassForm> m_changePassForm;
    bool m_managerMode = false;
    bool m_evaluating = false;
    bool m_evaluateAgain = false;
    bool m_showing = false;   // controls being filled from the state
};
