/*
 * Shared helpers for document screens whose lines are edited in a DbGrid. DocumentGrid keeps the
 * grid, its panel, a chooser frame whose list view shows CodeTable's item codes, and a function
 * that returns the current lines table. It posts a pending line, moves the grid's cell, opens and
 * closes the chooser, writes status text and stores header values, passing table errors to
 * reportError and rule failures to message boxes. DocumentControls makes named widgets and handles
 * navigator buttons, following the party and date box events; LineDelegate gives no editor to
 * fields the screen's editable function refuses.
 */
#include "documents/gui/DocumentGrid.h"

#include "documents/DocumentOperations.h"

#include "app/gui/TStoreForm.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "data/TableModel.h"
#include "accounts/AddressBook.h"
#include "documents/BillUtilities.h"
#include "documents/Dates.h"
#include "documents/DocumentFields.h"
#include "documents/DocumentRules.h"
#include "app/PrevDataLock.h"
#include "ui/KeyboardLayout.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "ui/gui/Messages.h"

#include <QCheckBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QListView>
#include <QPushButton>
#include <QToolButton>

using namespace DocumentFields;

// m_lines is called each time it is needed, so the lines table may change or be null between
// calls.
DocumentGrid::DocumentGrid(TStoreForm &window, DbGrid *grid, QWidget *panel, QFrame *chooser, QListView *codes,
                           std::function<Table *()> lines, std::function<bool(const QString &field)> editable,
                           QObject *parent)
    : QObject(parent), m_window(window), m_grid(grid), m_panel(panel), m_chooser(chooser), m_codes(codes),
      m_lines(std::move(lines))
{
    m_delegate = new LineDelegate(grid, std::move(editable));
    grid->setItemDelegate(m_delegate);
}

// Returns false only when a post fails; no pending line, a dropped line or a posted one all give
// true.
bool DocumentGrid::postPending()
{
    Table *l = m_lines();
    if (!l || !l->isEditing())
        return true;
    // An existing row that is unmodified or blank is left in edit state; only a new one is
    // cancelled.
    if (!l->isModified() || DocumentOperations::isBlankLine(*l)) {
        // An untouched new line, or one without code or description, is not
        // a line.
        if (l->state() == Table::State::Insert)
            l->cancel();
        return true;
    }
    if (l->post())
        return true;
    // The line stays as typed; the user sees why.
    if (reportError)
        reportError(l->lastError());
    return false;
}

void DocumentGrid::selectColumn(const QString &field)
{
    Table *l = m_lines();
    const int column = m_grid->columnOf(field);
    if (!l || column < 0 || !m_grid->model())
        return;
    // The grid first follows the table's current row, then the row is checked against the model's
    // row count before the cell is chosen.
    m_grid->followTable();
    const int row = l->currentRow();
    if (row >= 0 && row < m_grid->model()->rowCount())
        m_grid->setCurrentIndex(m_grid->model()->index(row, column));
    if (m_grid->isVisible())
        m_grid->setFocus();
}

bool DocumentGrid::openChooser(const QString &statusArabic, const QString &statusEnglish)
{
    Table *codes = m_window.dm ? m_window.dm->CodeTable : nullptr;
    if (!codes)
        return false;
    // A closed CodeTable is opened here; if it cannot be, the chooser stays closed and the error
    // is reported.
    if (!codes->isActive() && !codes->open()) {
        if (reportError)
            reportError(codes->lastError());
        return false;
    }
    // The model is built once per table, with only the ItemCode column. setModel replaces the
    // selection model, so the currentChanged connection is made after it.
    if (!m_codesModel || m_codesModel->table() != codes) {
        delete m_codesModel;
        m_codesModel = new TableModel(codes, {ItemCode}, m_codes);
        m_codes->setModel(m_codesModel);
        connect(m_codes->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
            if (chosenChanged)
                chosenChanged();
        });
    }
    // Codes typed in Latin letters read left to right.
    const bool english = m_window.state.Options.EngCodeChk;
    m_codes->setLayoutDirection(english ? Qt::LeftToRight : Qt::RightToLeft);
    // The chooser covers the panel less 40 on each side, 30 at the top and 10 at the bottom: an
    // 800×600 panel gives a 720×560 chooser at (40, 30).
    m_chooser->setGeometry(m_panel->rect().adjusted(40, 30, -40, -10));
    m_chooser->raise();
    m_chooser->show();
    // Each opening starts from the first code with nothing typed yet.
    m_codes->keyboardSearch(QString());
    if (m_codesModel->rowCount() > 0)
        m_codes->setCurrentIndex(m_codesModel->index(0, 0));
    if (chosenChanged)
        chosenChanged();
    // The grid losing the focus clears the status panel: the hint comes
    // after.
    m_codes->setFocus();
    setStatus(statusArabic, statusEnglish);
    // The keyboard choice follows the same option that sets the list's direction.
    m_window.keyboard.select(!english);
    return true;
}

void DocumentGrid::closeChooser()
{
    if (!m_chooser->isVisible())
        return;
    m_chooser->hide();
    setStatus(QString(), QString());
}

bool DocumentGrid::chooserOpen() const { return m_chooser->isVisible(); }

QVariant DocumentGrid::chosen(const QString &field) const
{
    Table *codes = m_window.dm ? m_window.dm->CodeTable : nullptr;
    const QModelIndex i = m_codes->currentIndex();
    // Gives an invalid QVariant with no open table, no current row, or a row past the rows the
    // table has loaded.
    if (!codes || !codes->isActive() || !i.isValid() || i.row() >= codes->loadedRowCount())
        return {};
    return codes->valueAt(i.row(), field);
}

void DocumentGrid::setStatus(const QString &arabic, const QString &english, int panel)
{
    // A missing status panel is passed over.
    if (QLabel *p = m_window.statusPanels[panel])
        p->setText(m_window.state.MyArabic ? arabic : english);
}

bool DocumentGrid::storeHeaderValue(Table *header, const QString &field, const QVariant &value, bool lifted)
{
    // Short-circuit order: edit only if not already editing, then set, then post; the first step
    // that fails stops the rest. lifted posts without the required-field checks. On failure the
    // header may be left in edit state.
    if ((!header->isEditing() && !header->edit()) || !header->setValue(field, value)
        || !(lifted ? header->postWithoutRequiredChecks() : header->post())) {
        if (reportError)
            reportError(header->lastError());
        return false;
    }
    return true;
}

void DocumentGrid::report(const QString &english, const QString &arabic)
{
    // With no English text nothing is written or shown; the English text always goes to
    // SqlErrorMemo, and it also stands in for a missing Arabic one.
    if (english.isEmpty())
        return;
    m_window.SqlErrorMemo->appendPlainText(english);
    Messages::warn(&m_window, m_window.state.MyArabic, arabic.isEmpty() ? english : arabic, english);
}

void DocumentGrid::reportRulesFailure(const QString &fallbackEnglish, const QString &fallbackArabic)
{
    DocumentRules *r = m_window.dm ? &DocumentRules::of(*m_window.dm) : nullptr;
    // The rules' last failure is preferred whenever its English text is not empty; otherwise the
    // caller's fallback texts are reported.
    if (r && !r->lastFailure(false).isEmpty())
        report(r->lastFailure(false), r->lastFailure(true));
    else
        report(fallbackEnglish, fallbackArabic);
}

bool DocumentGrid::runCommand(MenuCommand command, const std::function<void()> &copy,
                              const std::function<void()> &paste)
{
    // Any other command gives false, so the caller can handle it.
    if (command == MenuCommand::CopyBillItems)
        copy();
    else if (command == MenuCommand::PasteBillItems)
        paste();
    else
        return false;
    return true;
}

bool DocumentGrid::typedField(const QString &field, bool codeTyped)
{
    // ItemCode counts only when codeTyped is true; Discription, Kind, Size and Amount1 never
    // count, and every other field always does.
    if (field == ItemCode)
        return codeTyped;
    return field != Discription && field != Kind && field != Size && field != Amount1;
}

bool DocumentGrid::runBillUtility(const std::function<bool(BillUtilities &)> &work)
{
    // A pending line is posted first; if that fails the utility is not run.
    if (!m_window.dm || !postPending())
        return false;
    BillUtilities &u = BillUtilities::of(*m_window.dm);
    // Grid painting is held off while the work changes rows, and turned on again whatever the
    // result.
    m_grid->setUpdatesEnabled(false);
    const bool ok = work(u);
    m_grid->setUpdatesEnabled(true);
    if (!ok)
        Messages::warn(&m_window, m_window.state.MyArabic, u.lastFailure(true), u.lastFailure(false));
    return ok;
}

bool DocumentGrid::readDateBox(QLineEdit *box, QDate *date)
{
    // The date is written to *date only after both checks pass, first that the text reads as a
    // date, then that it falls in the open year.
    const QString text = box->text().trimmed();
    const QDate read = Dates::ReadDateText(text);
    if (!read.isValid()) {
        // What was typed stays in the box; the user is told why.
        Messages::warn(&m_window, m_window.state.MyArabic,
                       QStringLiteral("التاريخ غير صحيح: %1 (يوم/شهر/سنة)").arg(text),
                       QStringLiteral("Not a date: %1 (day/month/year)").arg(text));
        return false;
    }
    if (const Result inYear = DocumentOperations::dateInYear(read, m_window.state.OpenYear); !inYear) {
        Messages::warn(&m_window, m_window.state.MyArabic, inYear.message().arabic, inYear.message().english);
        return false;
    }
    *date = read;
    return true;
}

// ---------------------------------------------------------------------------

namespace DocumentControls {

QLineEdit *edit(QWidget *parent, const char *name, bool readOnly)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(readOnly);
    return e;
}

QLabel *label(QWidget *parent, const char *name, QWidget *buddy)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    if (buddy)
        l->setBuddy(buddy);
    return l;
}

QPushButton *button(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QCheckBox *check(QWidget *parent, const char *name)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

void numberBox(QLineEdit *e)
{
    // Left to right with AlignAbsolute, so the number stays right-aligned in a right-to-left
    // window.
    e->setLayoutDirection(Qt::LeftToRight);
    e->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
}

// Shows each button whose flag is set in flags and hides the others; buttons the navigator lacks
// are skipped and not counted. With flags NbInsert | NbPost the result is 2.
int showNavigatorButtons(DbNavigator *navigator, int flags)
{
    const struct {
        DbNavigator::Button button;
        int flag;
    } buttons[] = {
        {DbNavigator::First, PrevDataLock::NbFirst},   {DbNavigator::Prior, PrevDataLock::NbPrior},
        {DbNavigator::Next, PrevDataLock::NbNext},     {DbNavigator::Last, PrevDataLock::NbLast},
        {DbNavigator::Insert, PrevDataLock::NbInsert}, {DbNavigator::Delete, PrevDataLock::NbDelete},
        {DbNavigator::Edit, PrevDataLock::NbEdit},     {DbNavigator::Post, PrevDataLock::NbPost},
        {DbNavigator::Cancel, PrevDataLock::NbCancel},
    };
    int shown = 0;
    for (const auto &b : buttons)
        if (QToolButton *tb = navigator->button(b.button)) {
            tb->setVisible(flags & b.flag);
            shown += (flags & b.flag) ? 1 : 0;
        }
    return shown;
}

void followPartyIfShown(QWidget *screen, TStoreForm &window, Table *address)
{
    // The party is followed only while both the screen and the window's phone box are visible.
    if (!screen->isVisible() || !window.PhoneED || !window.PhoneED->isVisible())
        return;
    if (address && address->isActive())
        AddressBook::followParty(*address, window.state.CurrentParty);
}

bool dateBoxEvent(QObject *watched, QEvent *event, QLineEdit *box, DocumentGrid &grid,
                  const std::function<void()> &today)
{
    // Returns true for any event on box and false for every other object.
    if (watched != box)
        return false;
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn)
        grid.setStatus(QStringLiteral("[CTRL] لإدخال اليوم الحالي أو نقر مزدوج"),
                       QStringLiteral("[CTRL] for current date or Double Click"));
    else if (type == QEvent::FocusOut)
        grid.setStatus(QString(), QString());
    else if (type == QEvent::MouseButtonDblClick
             || (type == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control))
        if (!box->isReadOnly())
            today();
    return true;
}

} // namespace DocumentControls

// ---------------------------------------------------------------------------

LineDelegate::LineDelegate(DbGrid *grid, std::function<bool(const QString &field)> editable)
    : GridDelegate(grid), m_editable(std::move(editable))
{
}

QWidget *LineDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // With no grid model the field is empty and is still passed to m_editable; a refused field
    // gets no editor, so its cell cannot be edited.
    const QString field = grid()->gridModel() ? grid()->gridModel()->fieldAt(index.column()) : QString();
    if (!m_editable(field))
        return nullptr;
    return GridDelegate::createEditor(parent, option, index);
}
