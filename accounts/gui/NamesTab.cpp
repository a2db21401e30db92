/*
 * Shows the customers' and the suppliers' lists side by side, each a DbGrid on its own names table
 * with a navigator, credit and pay voucher buttons and a print button. The grid that has the focus
 * drives the address table: followName writes its current name into frame.state.CurrentParty and
 * moves the address book to it. Rows are followed on focus-in, on a row change while focused,
 * after a successful post and when the tab is entered. Enter posts the name being typed through
 * either the grid's key filter or the cell editor's close, and a failed post is reported with the
 * row left as typed.
 */
#include "printing/gui/ListOutput.h"
#include "accounts/gui/NamesTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/AddressBook.h"
#include "accounts/gui/VoucherTab.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QAbstractItemDelegate>
#include <QEvent>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

NamesTab::NamesTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Names, QStringLiteral("NamesPanel"), QStringLiteral("الأسما&ء"), false,
                    {QStringLiteral("AddressTable"), QStringLiteral("NameSTable"), QStringLiteral("NameSTable1")},
                    {QStringLiteral("NameSTable"), QStringLiteral("NameSTable1"), QStringLiteral("AddressTable")},
                    {}, {}})
{
    // The empty suffix builds the customers' list and "1" the suppliers'; both get stretch 1, so
    // they share the width equally.
    auto *row = new QHBoxLayout;
    row->addWidget(buildList(QString(), NameGrd, NameNav, CrBtnN, PyBtnN), 1);
    row->addWidget(buildList(QStringLiteral("1"), NameGrd1, NameNav1, CrBtnN1, PyBtnN1), 1);
    qobject_cast<QBoxLayout *>(layout())->addLayout(row, 1);

    // Pairs each grid and navigator with the table object it edits, so the wiring below is written
    // once for both lists.
    const struct {
        DbGrid *grid;
        DbNavigator *nav;
        const char *object;
    } lists[] = {{NameGrd, NameNav, "NameSTable"}, {NameGrd1, NameNav1, "NameSTable1"}};
    // One confirmation is shared by each grid and navigator, so a delete asks the same question
    // whichever control starts it.
    auto ask = [this] {
        return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?"));
    };
    auto report = [this](const TableError &e) { reportTableError(e); };
    for (const auto &l : lists) {
        Table *t = table(QLatin1String(l.object));
        l.grid->setTable(t, {QStringLiteral("Name")});
        l.grid->horizontalHeader()->setStretchLastSection(true);
        l.grid->confirmDelete = ask;
        l.grid->onError = report;
        l.nav->setTable(t);
        l.nav->confirmDelete = ask;
        l.nav->onError = report;
        // The tab watches each grid for Enter and focus-in; see eventFilter.
        l.grid->installEventFilter(this);
        DbGrid *grid = l.grid;
        // Enter ends the name typed: it is posted then, as the user expects,
        // not left marked "*" until another row is chosen.
        connect(grid->itemDelegate(), &QAbstractItemDelegate::closeEditor, this,
                [this, grid](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                    // The hint tells how the editor closed. Only SubmitModelCache posts here;
                    // endings such as Tab carry another hint and leave the row being edited.
                    if (hint == QAbstractItemDelegate::SubmitModelCache)
                        postName(grid);
                });
        // With no table there is nothing to follow. Rows are followed only while this grid has the
        // focus, so rows moving in the unfocused list never overwrite CurrentParty.
        if (t)
            connect(t, &Table::currentRowChanged, this, [this, grid] {
                if (grid->hasFocus())
                    followName(grid);
            });
    }
}

QString NamesTab::languageTable() const { return QStringLiteral("TStoreForm-NamesTab"); }

// Fills grid, nav, credit and pay through the reference parameters and returns the box that holds
// them. Object names get the suffix, e.g. "NameGrd1" for the suppliers.
QWidget *NamesTab::buildList(const QString &suffix, DbGrid *&grid, DbNavigator *&nav, QPushButton *&credit,
                             QPushButton *&pay)
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("NamesBox") + suffix);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    grid = new DbGrid(QStringLiteral("NameGrd") + suffix, box);
    nav = new DbNavigator(QStringLiteral("NameNav") + suffix,
                          {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last,
                           DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Cancel},
                          box);
    credit = new QPushButton(box);
    credit->setObjectName(QStringLiteral("CrBtnN") + suffix);
    pay = new QPushButton(box);
    pay->setObjectName(QStringLiteral("PyBtnN") + suffix);
    // A voucher for the name selected in this list, About left empty.
    auto open = [this, grid](VoucherKind kind) {
        Table *names = grid->table();
        // No voucher for a missing or closed table, for no current row, or for a new row not yet
        // posted, whose name is not stored.
        if (!names || !names->isActive() || names->currentRow() < 0 || names->isPendingRow(names->currentRow()))
            return;
        if (VoucherTab *tab = VoucherTab::of(frame, kind))
            tab->openNewVoucher(names->asString(QStringLiteral("Name")), QString());
    };
    connect(credit, &QPushButton::clicked, this, [open] { open(VoucherKind::Credit); });
    connect(pay, &QPushButton::clicked, this, [open] { open(VoucherKind::Pay); });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(nav, 1);
    buttons->addWidget(credit);
    buttons->addWidget(pay);
    auto *print = new QToolButton(box);
    print->setObjectName(QStringLiteral("NamePrintBtn") + suffix);
    print->setText(QStringLiteral("🖶"));
    buttons->addWidget(print);
    column->addWidget(grid, 1);
    column->addLayout(buttons);
    // The empty suffix marks the customers' list; it picks the printed title, and both lists get a
    // footer counting their rows.
    const bool customers = suffix.isEmpty();
    ListOutput::attachListOutput(
        *this, print, QStringLiteral("NameExportBtn") + suffix,
        ListOutput::gridSource(*this, {grid,
                                       customers ? Notice{QStringLiteral("زبائننا"), QStringLiteral("Our customers")}
                                                 : Notice{QStringLiteral("شركات موردة"), QStringLiteral("Company")},
                                       [](const ListTable &list) { return ListTables::countFooter(list.rowCount()); }}));
    return box;
}

void NamesTab::postName(DbGrid *grid)
{
    Table *names = grid->table();
    // Only a row being edited has anything to post; otherwise Enter does nothing here.
    if (!names || !names->isActive() || !names->isEditing())
        return;
    if (!names->post()) {
        // The name stays as typed; the user sees why.
        reportTableError(names->lastError());
        return;
    }
    // After a successful post the stored name, which may be new, becomes the party the address
    // book follows.
    followName(grid);
}

bool NamesTab::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        if (auto *grid = qobject_cast<DbGrid *>(watched)) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter on the grid itself; an open cell editor passes its Enter
            // on to the grid before it gives the grid its text, and posts
            // through the editor's end (above).
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && grid->hasFocus() && grid->table()
                && grid->table()->isEditing()) {
                postName(grid);
                // Returning true consumes the key, so the grid does not also apply its own Enter
                // handling to the row just posted.
                return true;
            }
        }
    // Moving from one list to the other follows the name selected there.
    if (event->type() == QEvent::FocusIn)
        if (auto *grid = qobject_cast<DbGrid *>(watched))
            followName(grid);
    return TabScreen::eventFilter(watched, event);
}

void NamesTab::followName(DbGrid *grid)
{
    Table *names = grid->table();
    Table *address = table(QStringLiteral("AddressTable"));
    if (!names || !address || !names->isActive() || !address->isActive())
        return;
    // An empty list or a pending row gives an empty name, which clears CurrentParty rather than
    // leaving the previous party in place.
    const QString name = names->rowCount() > 0 && !names->isPendingRow(names->currentRow())
                             ? names->asString(QStringLiteral("Name"))
                             : QString();
    // A number typed into the telephone box belongs to this name.
    frame.state.CurrentParty = name;
    // A false result is reported only when the address table records an error; a false result
    // without one passes silently.
    if (!AddressBook::followParty(*address, name) && address->lastError().isError())
        reportTableError(address->lastError());
}

void NamesTab::enter()
{
    // The telephone box is shown on this tab, since a number typed into it belongs to the selected
    // name.
    frame.PhoneED->setVisible(true);
    NameGrd->setFocus();
    // Followed here directly as well, so the address book matches the customers' list as soon as
    // the tab opens.
    followName(NameGrd);
}

namespace {
const TabScreenRegistration page(TabPage::Names, screen<NamesTab>());
} // namespace
