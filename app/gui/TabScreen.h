#pragma once
#include "app/PrevDataLock.h"
#include "ui/MenuTable.h"
// One tab page of the main window.
//
// Adding a screen (the Sale tab, say):
//   1. documents/gui/SaleTab.h/.cpp: a class derived from TabScreen that
//      builds its controls in its constructor (each with the Qt object name
//      the rest of the program knows it by) and overrides what it needs
//      below. Its TabInfo gives the panel name, the tab's Arabic caption
//      (the English one comes from the language rows) and whether the tab
//      needs the manager password.
//   2. documents/gui/lang/TStoreForm-SaleTab.tsv: its language rows
//      (applied with the rest of the main window's table on every switch);
//      return "TStoreForm-SaleTab" from languageTable().
//   3. In SaleTab.cpp, its registration (TabScreens.h):
//      static const TabScreenRegistration page(TabPage::Sale, screen<SaleTab>());
//      and the page's placeholder line, if it had one, goes.
// Nothing else: the frame asks every registered screen which tables to
// open, whether it may be left, which controls manager mode governs, its
// status text and its language steps.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class TStoreForm;
class Table;
struct TableError;

// What manager mode does to a control while it is off (the opposite while
// it is on).
enum class ManagerEffect {
    Show,            // hidden while off
    Enable,          // disabled while off
    UncheckAndShow,  // unchecked and hidden while off (a check box)
    Editable,        // read-only while off (an edit)
};

// The facts of a tab that do not need code.
struct TabInfo {
    int index = -1;               // position in TNote
    QString panel;                // object name of the page's panel
    QString caption;              // the tab's Arabic caption; the English one comes from the language rows
    bool needsManager = false;    // protected by the manager password
    QStringList tables;           // table objects opened on entering
    QStringList postOnLeave;      // table objects whose pending row is posted on leaving
    QString statusArabic;         // status-bar text while the tab is shown
    QString statusEnglish;
};

class TabScreen : public QWidget {
    Q_OBJECT
public:
    TabScreen(TStoreForm &frame, TabInfo info);
    ~TabScreen() override;

    TStoreForm &frame;
    const TabInfo &info() const { return m_info; }
    int index() const { return m_info.index; }
    bool needsManager() const { return m_info.needsManager; }

    // Table objects (data-module names) the tab opens; the frame closes
    // every table and opens these on entering.
    virtual QStringList tableObjects() const { return m_info.tables; }
    // Steps after the tables are open.
    virtual void enter() {}
    // Whether the tab may be left, asked before the frame posts the pending
    // rows of every screen's postOnLeave tables (PostAll). A screen that
    // refuses keeps the user on it; it tells the user why.
    virtual bool mayLeave() { return true; }

    struct Governed {
        QPointer<QWidget> control;
        ManagerEffect effect;
    };
    // Controls manager mode governs; the screen adds them with govern().
    const QList<Governed> &managerControls() const { return m_governed; }
    void govern(QWidget *control, ManagerEffect effect);
    // Controls the diagnostic access code reveals.
    const QList<QPointer<QWidget>> &diagnosticControls() const { return m_diagnostics; }
    void addDiagnostic(QWidget *control);
    // After manager mode is applied to the governed controls: for what a
    // control alone cannot say (a navigator's delete button).
    virtual void managerModeSet(bool on) { Q_UNUSED(on); }

    // The previous-data lock for the record the tab shows, as the frame
    // worked it out (TStoreForm::ChangePrevDataClick): the screen enables
    // or disables its entry panels and sets its navigator's buttons.
    virtual void prevDataLockSet(const PrevDataLock::Decision &lock) { Q_UNUSED(lock); }

    // A menu command (or the frame's copy button) while the tab is shown:
    // true when the screen ran it, false to let the frame pass it on.
    virtual bool runCommand(MenuCommand command) { Q_UNUSED(command); return false; }

    // Status-bar text while the tab is shown, set on entering and on every
    // language switch; a tab without one clears the bar, which always
    // belongs to the page shown.
    virtual QString statusText(bool arabic) const { return arabic ? m_info.statusArabic : m_info.statusEnglish; }

    // The screen's part of the main window's language table
    // ("TStoreForm-<Screen>"), empty when it has none.
    virtual QString languageTable() const { return {}; }
    // Labels shown only in one language.
    void showOnlyInArabic(QWidget *label);
    void showOnlyInEnglish(QWidget *label);
    // The frame's language switch shows the one-language labels before it
    // applies the rows of the language table, and calls languageChanged()
    // after them.
    void showLanguageLabels(bool arabic);
    // The screen's own steps of a language switch (arrangements the rows
    // cannot express).
    virtual void languageChanged(bool arabic) { Q_UNUSED(arabic); }
    // Before the language changes: panels that must not survive a switch
    // (the all-vouchers panel) close here.
    virtual void beforeLanguageSwitch() {}

    // The options were read (at start-up, and again when the start-up runs
    // after a new year): the screen applies what they keep of it, such as
    // its grid's column widths.
    virtual void optionsRead() {}
    // The options are about to be written (the exit, a password change):
    // the screen puts what they keep of it into the frame's options.
    virtual void optionsAboutToBeSaved() {}

    // Makes now, hidden and parented to the frame, the dialogs the screen
    // otherwise makes only when the user opens them: the picture of the
    // interface (--dump-ui) describes every dialog the frame owns. Dialogs
    // made with the screen need nothing here.
    virtual void makeOnDemandDialogs() {}

    // The data-module object, or nullptr.
    Table *table(const QString &object) const;

protected:
    // Shows a table error to the user in the interface language and logs it
    // in the diagnostic memo.
    void reportTableError(const TableError &error);

private:
    TabInfo m_info;
    QList<Governed> m_governed;
    QList<QPointer<QWidget>> m_diagnostics;
    QList<QPointer<QWidget>> m_arabicOnly;
    QList<QPointer<QWidget>> m_englishOnly;
};
