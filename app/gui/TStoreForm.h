#pragma once
#include "app/PrevDataLock.h"
#include "app/TabPages.h"
#include "app/Session.h"
#include "data/Notice.h"
#include "ui/KeyboardLayout.h"
#include "ui/MenuTable.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>
#include <map>

class QComboBox;
class QDialog;
class QLabel;
class QLineEdit;
class QCheckBox;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTextBrowser;
class QToolButton;
class QWidget;
class DbEdit;
class TDbForm;
class TNewYearForm;
class OptionsTab;
class StartPage;
class TabScreen;
struct TableError;

// The main window: the frame around fifteen tab pages (the screens
// registered in TabScreens.cpp), the top panel with the data directory and
// the year, both main menus, the status bar, the wait panel and the
// diagnostic memo. The frame's controls are public members named as the
// rest of the program knows them; the rules behind them live in the Session
// and the data module. The tab switch, posting, manager mode and the
// language switch ask the screens; the frame keeps no list of their tables
// or controls.
class TStoreForm : public QMainWindow {
    Q_OBJECT
public:
    TStoreForm(AppState &state, Session &session, TDbForm *dataModule = nullptr, QWidget *parent = nullptr);
    ~TStoreForm() override;

    static constexpr int TabCount = TabPage::Count;
    // Whether the tab's screen needs the manager password.
    bool isProtectedTab(int tab) const;

    AppState &state;
    Session &session;
    TDbForm *dm;

    // Top panel.
    QComboBox *YearSp = nullptr;
    QLineEdit *YearED = nullptr;
    QLineEdit *DataPathED = nullptr;
    QToolButton *SpeedButton26 = nullptr;
    QLabel *DataPathLB = nullptr;
    QLabel *LanLb = nullptr;
    QLabel *NetLb = nullptr;
    QPushButton *ArEn = nullptr;
    QLabel *Label100 = nullptr;
    QPushButton *CompPathBtn = nullptr;   // diagnostics: the data folder beside the program
    QPushButton *ChPathBtn = nullptr;     // diagnostics: the "RiduData" folder beside it
    // The telephone box: the first telephone number of the party current on
    // the screen in use (AddressTable's Telno1). Hidden on entering a tab;
    // the screens that follow a party show it.
    DbEdit *PhoneED = nullptr;
    // Copies the lines of the document shown into the copy buffer: one
    // button for both document tabs, shown by the Sale tab (bills and price
    // lists) and the Purchases tab, hidden on entering any tab. It runs the
    // Edit menu's copy command.
    QPushButton *CopyBtn = nullptr;

    // The keyboard layout the input boxes ask for.
    KeyboardLayout keyboard;

    // The page control and the screens (each the panel of its page), by
    // tab index.
    QTabWidget *TNote = nullptr;
    TabScreen *panels[TabCount] = {};
    TabScreen *screen(int tab) const { return tab >= 0 && tab < TabCount ? panels[tab] : nullptr; }
    // Puts a screen on its page in place of the one there (a screen built
    // after the window, a test's screen); the old one is deleted.
    void setScreen(TabScreen *screen);
    StartPage *startPage = nullptr;
    ::OptionsTab *optionsTab = nullptr;

    // Controls of the Options tab the frame reads (owned by that screen).
    QLineEdit *PassEdit = nullptr;
    QCheckBox *QestoChk = nullptr;

    // Status bar panels.
    QLabel *statusPanels[3] = {};
    // The banner above the pages while the shown record may not be changed.
    QLabel *NoModifyLb = nullptr;

    // Wait panel and diagnostics.
    QWidget *WaitPanel = nullptr;
    QProgressBar *PBar1 = nullptr;
    QLabel *WaitNoLb = nullptr;
    QLabel *WaitNoLb1 = nullptr;
    QPlainTextEdit *SqlErrorMemo = nullptr;
    QPushButton *Button3 = nullptr;

    TNewYearForm *NewYearForm = nullptr;

    // Menus.
    QMenuBar *EngMenu = nullptr;
    QMenuBar *ArabMenu = nullptr;
    QMenu *EPMenu = nullptr;
    QMenu *APMenu = nullptr;

    // Ways out of the process that tests replace: the restart (start the
    // program's own file again) and the questions asked.
    std::function<void()> restartProgram;
    std::function<bool(const QString &arabic, const QString &english)> askYesNo;
    std::function<void(const QString &arabic, const QString &english)> confirmYes;
    // An error or refusal with OK.
    std::function<void(const QString &arabic, const QString &english)> warnUser;
    // A report the user reads before the start-up goes on (the new-year
    // window): shown alone, in front, until it is closed.
    std::function<void(QDialog &report)> readReport;
    // The program's own windows for the questions, warnings and reports
    // (what the window starts with; a test that replaced them may go back).
    void useOwnDialogs();

    // Called when the start-up sequence has run (tests and diagnostics).
    std::function<void()> startupFinished;

    // Start-up.
    void FormCreate();
    void FormShow();
    void LoadOptions();
    // "DPath.yyy" and the four options files; false with the reason when
    // any of them could not be written.
    bool SaveOptions(QString *error = nullptr);

    // Data directory and years.
    void DataPathEDChange();
    void ChangeDataDir();
    void FindYears();
    // YearED and YearSp show the years the last discovery found.
    void showYears();
    void YearSpChange();
    void YearEdChange();
    void LoadYearChanged();
    void ChangePickList();
    // False, said to the user, when an options file could not be written.
    bool CreateData();
    // Builds the year start-up needs, without questions (the Options tab's
    // new-year button asks its questions before it builds).
    // Builds the year after the last one (from the previous year when it
    // exists) in the new-year window; false, the cause said, when it was not.
    bool MkNewYearPrc();
    // The Options tab's button: asks, needs manager mode, builds and opens
    // the new year.
    void MkNewYearClick();
    // The year start-up opens, builds or reports (after the options).
    void openStartupYear(bool dpathExisted);

    // Tabs.
    void GoTab(int tab);
    // The previous-data lock for the current tab: the second status panel,
    // the banner NoModifyLb and the screen's own effects. The screens call
    // it after every move of their header table; the frame after every tab
    // change and when the option is clicked.
    PrevDataLock::Decision ChangePrevDataClick();
    // The leave steps: false keeps the user on the tab.
    bool TNoteChanging(int leaving);
    void TNoteChange();
    void ChkDb(int tab);
    // Posts the pending rows of every screen's postOnLeave tables; a refused
    // post is shown, the row stays as typed and the result is false.
    bool PostAll();
    void RefAll();
    bool managerMode() const;

    // Manager mode on the controls every screen governs, and the protected
    // tabs enabled or not (the current page stays the current page).
    void applyManagerMode(bool on);
    void enableProtectedTabs(bool on);
    // The diagnostic access code: the frame's diagnostic controls and every
    // screen's.
    void revealDiagnostics();

    // A table error: shown to the user in the interface language, logged in
    // SqlErrorMemo.
    void showTableError(const TableError &error);

    // Progress and diagnostics.
    void showwait(int n);
    void Button3Click();

    void Exit2Click();
    // The language switch: applies a language to the frame, every screen
    // and the other windows.
    void SetMyArabic(bool arabic);
    // ArEn and the menu commands: switches the language and enters the
    // current tab again.
    void ArEnClick();

    // Every screen makes now the dialogs it makes only on demand, so that
    // the picture of the interface (--dump-ui) finds each dialog among the
    // windows the frame owns.
    void makeOnDemandDialogs();

    // Menu commands whose screens come with other subsystems.
    std::function<void(MenuCommand)> menuCommand;
    // A command one screen raises for another (the Options tab's new-bill
    // button): every screen is asked, the one shown first; false when none
    // ran it.
    bool runScreenCommand(MenuCommand command);
    void runMenuCommand(MenuCommand command, int tab);
    // Both menus' items (and the tab pop-ups') of one command.
    void enableMenuCommand(MenuCommand command, bool enabled);
    // Both Edit menus (copy and paste of document lines), shown or hidden.
    void showEditMenus(bool visible);

    // Told after every entry of a tab (tests and diagnostics).
    std::function<void(int tab)> tabEntered;

    QStringList itemCodePickList() const { return m_pickList; }

    // Fifteen captions in one row: when the tab bar needs more than the
    // window's width (a small screen, a large desktop font), its font is
    // made a little smaller, so that every caption stays whole and no
    // scroll arrows appear.
    void fitTabBar();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void buildTopPanel(QWidget *parent);
    void buildPages();
    void buildStatusBar();
    void buildMenus();
    QMenuBar *buildMenuBar(bool arabic);
    void buildDiagnostics(QWidget *parent);
    void onTabChanged(int index);
    void restart();
    void emptyWorkingTablesAtExit();
    void setStatusText(const QString &arabic, const QString &english);
    void warn(const YearStore::Notice &notice);
    // Remembers the data directory in "DPath.yyy"; a file that could not be
    // written is said.
    void saveDPathOrSay();
    // Binds `year` unless it is the year bound already.
    void bindYearShown(int year);

    int m_currentTab = TabPage::About;
    // Whether the accounts tab's placeholder rows may be in the year's
    // tables: it was entered, or a year was bound (a program that stopped
    // on that tab leaves them behind).
    bool m_placeholdersMayBeLeft = true;
    bool m_shownOnce = false;
    bool m_inTabChange = false;
    bool m_closing = false;
    QStringList m_pickList;
    Notice m_optionsNotice;
    // The menus are built once; their actions per command and the Edit menus
    // are found once instead of searching the window on every tab switch.
    std::map<MenuCommand, QList<QPointer<QAction>>> m_commandActions;
    QList<QPointer<QMenu>> m_editMenus;
    const QList<QPointer<QAction>> &commandActions(MenuCommand command);
};
