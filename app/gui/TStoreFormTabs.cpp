// Tab switching of the main window: leaving a tab, the table switch and
// entering a tab; manager mode on the screens' controls.
#include "app/gui/TStoreForm.h"

#include "app/TableSwitch.h"
#include "app/gui/OptionsTab.h"
#include "app/gui/TabScreen.h"
#include "data/DataModule.h"
#include "data/ManagerMode.h"
#include "data/Table.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/Messages.h"
#include "ui/gui/Mnemonics.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTabWidget>

namespace {

// Why a protected page is grey, and the way in: the tab's tool tip, and the
// status bar when the page is asked for.
QString managerHint(bool arabic)
{
    return arabic ? QStringLiteral("هذه الصفحة تحتاج وضع المدير: اكتب كلمة سر المدير في خانة كلمة السر في صفحة الخيارات "
                                   "(F7، أو مفتاح الصفحة مثل F4 للترميز)؛ إن لم تُحدَّد كلمة سر فأفرغ الخانة.")
                  : QStringLiteral("This page needs manager mode: type the manager password in the password box of "
                                   "the Options page (F7, or the page's own key such as F4 for Codes); with no "
                                   "password set, empty the box.");
}

} // namespace

bool TStoreForm::managerMode() const
{
    // The Options tab evaluates PassEdit once per change; checking the
    // password hash again here would cost a hash per call.
    return optionsTab ? optionsTab->managerModeOn() : opensManagerMode(state.Options, PassEdit->text());
}

void TStoreForm::GoTab(int tab)
{
    if (tab < 0 || tab >= TabCount)
        return;
    if (TNote->currentIndex() != tab) {
        TNote->setCurrentIndex(tab);   // runs the leave and enter steps
        return;
    }
    TNoteChange();
}

void TStoreForm::onTabChanged(int index)
{
    if (m_inTabChange)
        return;
    if (!TNoteChanging(m_currentTab)) {
        // The tab keeps the user: its page comes back, its rows as typed.
        m_inTabChange = true;
        TNote->setCurrentIndex(m_currentTab);
        m_inTabChange = false;
        return;
    }
    m_currentTab = index;
    TNoteChange();
}

bool TStoreForm::TNoteChanging(int leaving)
{
    if (TabScreen *s = screen(leaving); s && !s->mayLeave())
        return false;
    return PostAll();
}

void TStoreForm::TNoteChange()
{
    int tab = TNote->currentIndex();
    // Tabs that show money need manager mode: remember the asked tab and go
    // to the Options tab, where the password is typed.
    const bool redirected = isProtectedTab(tab) && !managerMode();
    if (redirected) {
        state.PendingTab = tab;
        tab = TabPage::Options;
        m_inTabChange = true;
        TNote->setCurrentIndex(TabPage::Options);
        m_inTabChange = false;
        m_currentTab = TabPage::Options;
    }
    state.CurrentTab = tab;
    // Only the page shown has its updates on: switching pages then walks the
    // two pages concerned instead of every widget of every tab.
    for (TabScreen *s : panels)
        s->setUpdatesEnabled(s->index() == tab);
    // The telephone box and the party it follows belong to the screens
    // that show one.
    PhoneED->setVisible(false);
    state.CurrentParty.clear();
    // Copy and paste of document lines belong to the document tabs, which
    // enable (and show) them on entering.
    CopyBtn->setVisible(false);
    showEditMenus(false);
    enableMenuCommand(MenuCommand::CopyBillItems, false);
    enableMenuCommand(MenuCommand::PasteBillItems, false);
    ChkDb(tab);

    TabScreen *s = screen(tab);
    setStatusText(s->statusText(true), s->statusText(false));
    s->enter();
    if (redirected)
        setStatusText(managerHint(true), managerHint(false));
    ChangePrevDataClick();
    if (tabEntered)
        tabEntered(tab);
}

namespace {

// The previous-data banner is the locked page's own: it stands at the top
// of that page, inside it, so that showing it moves neither the tab bar
// nor any other page, and it never shows on a page it does not lock.
void placeBanner(QLabel *banner, TabScreen *page, bool visible)
{
    if (!visible || !page) {
        banner->setVisible(false);
        return;
    }
    if (banner->parentWidget() != page) {
        if (QWidget *old = banner->parentWidget(); old && old->layout())
            old->layout()->removeWidget(banner);
        banner->setParent(page);
        if (auto *box = qobject_cast<QBoxLayout *>(page->layout()))
            box->insertWidget(0, banner);
    }
    banner->setVisible(true);
}

} // namespace

PrevDataLock::Decision TStoreForm::ChangePrevDataClick()
{
    const PrevDataLock::Decision lock =
        dm ? PrevDataLock::ChangePrevDataClick(*dm) : PrevDataLock::decide(state.CurrentTab, true, 0, QDate(), QDate());
    const QString text = lock.text(state.MyArabic);
    statusPanels[1]->setText(text);
    NoModifyLb->setText(text);
    placeBanner(NoModifyLb, screen(state.CurrentTab), lock.bannerVisible());
    if (TabScreen *s = screen(state.CurrentTab))
        s->prevDataLockSet(lock);
    return lock;
}

void TStoreForm::ChkDb(int tab)
{
    if (!dm)
        return;
    TableSwitch::closeAll(*dm);
    if (tab < 0)
        return;
    TableSwitch::rebuildPayCopies(session);
    // Only the accounts tab seeds placeholder rows, and the switch that
    // leaves it takes them away. Other switches leave the year's document
    // tables alone: the placeholders found there then belong to another
    // workstation's accounts tab, which is showing them.
    if (m_placeholdersMayBeLeft) {
        TableSwitch::removeStatementPlaceholders(session, *dm);
        m_placeholdersMayBeLeft = false;
    }
    if (tab == TabPage::Accounts)
        m_placeholdersMayBeLeft = true;
    // A table that cannot be opened stays closed; it has reported which and
    // why to the diagnostics, which the memo logs.
    TableSwitch::open(*dm, screen(tab)->tableObjects());
}

bool TStoreForm::PostAll()
{
    if (!dm)
        return true;
    for (const TabScreen *s : panels)
        for (const QString &object : s->info().postOnLeave) {
            Table *t = dm->table(object);
            if (!t || !t->isEditing() || t->post())
                continue;
            // The row stays in edit, as typed; the user sees why.
            showTableError(t->lastError());
            return false;
        }
    return true;
}

void TStoreForm::RefAll()
{
    if (!dm)
        return;
    for (Table *t : dm->tables())
        if (t->isActive())
            t->refresh();
}

void TStoreForm::showTableError(const TableError &error)
{
    const QString arabic = error.arabic.isEmpty() ? error.english : error.arabic;
    Messages::warn(this, state.MyArabic, arabic, error.english);
}

void TStoreForm::emptyWorkingTablesAtExit()
{
    if (dm)
        dm->EmptyWorkingTables();
}

void TStoreForm::applyManagerMode(bool on)
{
    for (const TabScreen *s : panels)
        for (const TabScreen::Governed &g : s->managerControls()) {
            QWidget *w = g.control;
            if (!w)
                continue;
            switch (g.effect) {
            case ManagerEffect::Show:
                w->setVisible(on);
                break;
            case ManagerEffect::Enable:
                w->setEnabled(on);
                break;
            case ManagerEffect::UncheckAndShow:
                if (auto *b = qobject_cast<QAbstractButton *>(w); b && !on)
                    b->setChecked(false);
                w->setVisible(on);
                break;
            case ManagerEffect::Editable:
                if (auto *e = qobject_cast<QLineEdit *>(w))
                    e->setReadOnly(!on);
                else if (auto *sb = qobject_cast<QAbstractSpinBox *>(w))
                    sb->setReadOnly(!on);
                else
                    w->setEnabled(on);
                break;
            }
        }
    // The data directory changes only through its chooser, in either mode.
    DataPathED->setEnabled(false);
    enableProtectedTabs(on);
    for (TabScreen *s : panels)
        s->managerModeSet(on);
}

void TStoreForm::enableProtectedTabs(bool on)
{
    // Disabling the current page would make Qt move to another page behind
    // the tab switch's back; the page stays where it was.
    const QSignalBlocker block(TNote);
    const int current = TNote->currentIndex();
    for (int i = 0; i < TabCount; ++i) {
        const bool enabled = on || !isProtectedTab(i);
        TNote->setTabEnabled(i, enabled);
        // A tab drawn without its underline names its key in the tool tip;
        // a grey one says first why it is grey.
        const QString caption = markedTabCaption(TNote->tabBar(), i);
        const QString key =
            drawnWithoutMark(caption) ? mnemonicKey(caption).toString(QKeySequence::NativeText) : QString();
        QString tip = key;
        if (!enabled)
            tip = key.isEmpty() ? managerHint(state.MyArabic) : managerHint(state.MyArabic) + QLatin1Char('\n') + key;
        TNote->setTabToolTip(i, tip);
    }
    syncTabMnemonics(TNote->tabBar());
    if (TNote->currentIndex() != current)
        TNote->setCurrentIndex(current);
}

void TStoreForm::revealDiagnostics()
{
    for (QWidget *w : {static_cast<QWidget *>(SqlErrorMemo), static_cast<QWidget *>(Button3),
                       static_cast<QWidget *>(Label100), static_cast<QWidget *>(ChPathBtn),
                       static_cast<QWidget *>(CompPathBtn)})
        w->setVisible(true);
    for (const TabScreen *s : panels)
        for (const QPointer<QWidget> &w : s->diagnosticControls())
            if (w)
                w->setVisible(true);
}
