/*
 * Builds the manufacturing page. It has a header for the current operation in IndTb (number, date,
 * note, cost) with its navigator, and two line grids with a navigator and a renumber button each:
 * materials in IndInGrd on IndInTb and products in IndOutGrd on IndOutTb. Lines are never typed as
 * blank rows: Insert on a line navigator, or Enter on a line grid, opens the hidden CodeTable
 * chooser for that side, and m_chooserSide remembers the side until the choice is made. Enter or a
 * click in the chooser adds the chosen code through Manufacturing::addLine, and Esc closes it.
 * Renumbering and recosting run in Manufacturing on the current stored operation, and any failure
 * is shown as a warning. The past-data lock disables the editing widgets and closes an open
 * chooser.
 */
#include "accounts/gui/IndustryTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/Manufacturing.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <tuple>

#include <QGridLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

IndustryTab::IndustryTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Industry, QStringLiteral("IndustryPanel"), QStringLiteral("التصني&ع"), true,
                    {QStringLiteral("CodeTable"), QStringLiteral("IndTb"), QStringLiteral("IndInTb"),
                     QStringLiteral("IndOutTb")},
                    {QStringLiteral("IndInTb"), QStringLiteral("IndOutTb")}, {}, {}})
{
    Table *op = table(QStringLiteral("IndTb"));
    Table *in = table(QStringLiteral("IndInTb"));
    Table *out = table(QStringLiteral("IndOutTb"));
    auto report = [this](const TableError &e) { reportTableError(e); };
    auto ask = [this] { return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?")); };

    IndNav = new DbNavigator(QStringLiteral("IndNav"), DbNavigator::allButtons(), this);
    IndNav->setTable(op);
    IndNav->onError = report;
    IndNav->confirmDelete = ask;
    IndNoEd = new DbEdit(QStringLiteral("IndNoEd"), this);
    IndNoEd->setField(op, QStringLiteral("ID"));
    // The number and the cost are shown read-only here; the cost changes only through
    // Manufacturing, for example the recost run by FindSumBtnInd.
    IndNoEd->setReadOnly(true);
    DBEditInd = new DbEdit(QStringLiteral("DBEditInd"), this);
    DBEditInd->setField(op, QStringLiteral("IDate"));
    DBEdit1 = new DbEdit(QStringLiteral("DBEdit1"), this);
    DBEdit1->setField(op, QStringLiteral("Note"));
    IndCostEd = new DbEdit(QStringLiteral("IndCostEd"), this);
    IndCostEd->setField(op, QStringLiteral("Cost"));
    IndCostEd->setReadOnly(true);
    FindSumBtnInd = new QPushButton(this);
    FindSumBtnInd->setObjectName(QStringLiteral("FindSumBtnInd"));
    connect(FindSumBtnInd, &QPushButton::clicked, this, &IndustryTab::FindSumBtnIndClick);

    auto *head = new QGridLayout;
    // Labels and fields alternate in one row: IndNoLb sits at column 0 and IndNoEd at 1, on to
    // IndCostEd at 7, and the button takes column 8. Each label's buddy takes the focus when its
    // mnemonic is used.
    const struct {
        const char *label;
        QWidget *field;
    } fields[] = {{"IndNoLb", IndNoEd}, {"IndDateLb", DBEditInd}, {"IndNoteLb", DBEdit1}, {"IndCostLb", IndCostEd}};
    int column = 0;
    for (const auto &fl : fields) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(fl.label));
        label->setBuddy(fl.field);
        head->addWidget(label, 0, column++);
        head->addWidget(fl.field, 0, column++);
    }
    head->addWidget(FindSumBtnInd, 0, column);

    IndInGrd = new DbGrid(QStringLiteral("IndInGrd"), this);
    IndInGrd->setTable(in, {QStringLiteral("ID1"), QStringLiteral("Code"), QStringLiteral("Discription"),
                            QStringLiteral("Cont"), QStringLiteral("Rate"), QStringLiteral("Tot")});
    DBNavigator11 = new DbNavigator(QStringLiteral("DBNavigator11"), DbNavigator::allButtons(), this);
    DBNavigator11->setTable(in);
    IndOutGrd = new DbGrid(QStringLiteral("IndOutGrd"), this);
    IndOutGrd->setTable(out, {QStringLiteral("ID1"), QStringLiteral("Code"), QStringLiteral("Discription"),
                              QStringLiteral("Cont")});
    DBNavigator22 = new DbNavigator(QStringLiteral("DBNavigator22"), DbNavigator::allButtons(), this);
    DBNavigator22->setTable(out);
    for (DbGrid *g : {IndInGrd, IndOutGrd}) {
        g->horizontalHeader()->setStretchLastSection(true);
        g->onError = report;
        g->confirmDelete = ask;
    }
    for (DbNavigator *n : {DBNavigator11, DBNavigator22}) {
        n->onError = report;
        n->confirmDelete = ask;
    }
    // A line is added from the item chooser, never as a blank row.
    DBNavigator11->runInstead = [this](DbNavigator::Button b) {
        if (b != DbNavigator::Insert)
            return false;
        openChooser(Manufacturing::Side::Materials);
        return true;
    };
    DBNavigator22->runInstead = [this](DbNavigator::Button b) {
        if (b != DbNavigator::Insert)
            return false;
        openChooser(Manufacturing::Side::Products);
        return true;
    };
    SpeedButton3 = new QToolButton(this);
    SpeedButton3->setObjectName(QStringLiteral("SpeedButton3"));
    SpeedButton3->setText(QStringLiteral("1,2,3"));
    connect(SpeedButton3, &QToolButton::clicked, this, [this] { renumber(Manufacturing::Side::Materials); });
    SpeedButton22 = new QToolButton(this);
    SpeedButton22->setObjectName(QStringLiteral("SpeedButton22"));
    SpeedButton22->setText(QStringLiteral("1,2,3"));
    connect(SpeedButton22, &QToolButton::clicked, this, [this] { renumber(Manufacturing::Side::Products); });

    LookItemInd = new DbGrid(QStringLiteral("LookItemInd"), this);
    LookItemInd->setListOnly(true);
    LookItemInd->setTable(table(QStringLiteral("CodeTable")), {QStringLiteral("ItemCode"), QStringLiteral("Discription")});
    LookItemInd->horizontalHeader()->setStretchLastSection(true);
    LookItemInd->setVisible(false);
    // The chooser and both line grids send their keys through eventFilter first, so Enter and Esc
    // are caught before the widgets act on them.
    LookItemInd->installEventFilter(this);
    connect(LookItemInd, &QAbstractItemView::clicked, this, [this] { chooseItem(); });
    for (DbGrid *g : {IndInGrd, IndOutGrd})
        g->installEventFilter(this);

    auto *lines = new QHBoxLayout;
    // The two sides sit next to each other, each grid above a bar with its navigator and renumber
    // button; the chooser takes a third column on the right while it is shown.
    for (const auto &[grid, nav, renumberButton] : {std::tuple{IndInGrd, DBNavigator11, SpeedButton3},
                                                    std::tuple{IndOutGrd, DBNavigator22, SpeedButton22}}) {
        auto *part = new QVBoxLayout;
        part->addWidget(grid, 1);
        auto *bar = new QHBoxLayout;
        bar->addWidget(nav, 1);
        bar->addWidget(renumberButton);
        part->addLayout(bar);
        lines->addLayout(part, 1);
    }
    lines->addWidget(LookItemInd, 1);
    auto *page = qobject_cast<QBoxLayout *>(layout());
    page->addWidget(IndNav);
    page->addLayout(head);
    page->addLayout(lines, 1);
}

// Returns 0 when there is no stored current operation (inactive table, no row, or an unsaved
// pending row); every caller here treats 0 as nothing to act on.
int IndustryTab::currentOperation() const
{
    Table *op = table(QStringLiteral("IndTb"));
    if (!op || !op->isActive() || op->currentRow() < 0 || op->isPendingRow(op->currentRow()))
        return 0;
    return op->asInt(QStringLiteral("ID"));
}

DbGrid *IndustryTab::gridOf(Manufacturing::Side side) const
{
    return side == Manufacturing::Side::Materials ? IndInGrd : IndOutGrd;
}

void IndustryTab::openChooser(Manufacturing::Side side)
{
    // A pending edit of the lines is stored first.
    if (Table *t = gridOf(side)->table(); t && t->isEditing() && !t->post())
        return;
    if (currentOperation() == 0)
        return;
    // Read later by chooseItem and closeChooser to pick the grid and the side the line goes to.
    m_chooserSide = side;
    // Codes read left to right in the chooser in both languages.
    LookItemInd->setLayoutDirection(Qt::LeftToRight);
    LookItemInd->setVisible(true);
    LookItemInd->setFocus();
    // The key hint goes to the first status panel in the interface language; closeChooser clears
    // it.
    frame.statusPanels[0]->setText(frame.state.MyArabic ? QStringLiteral(" [ENTER] للإضافة والعودة   , [Esc] للتجاهل")
                                                        : QStringLiteral("Use [ENTER] to add & Back , [Esc] to Cancel"));
}

void IndustryTab::chooseItem()
{
    Table *codes = LookItemInd->table();
    const int id = currentOperation();
    // A code row and a stored operation are both needed; otherwise the chooser stays open.
    if (!codes || !codes->isActive() || codes->currentRow() < 0 || id == 0 || !frame.dm)
        return;
    const QString code = codes->asString(QStringLiteral("ItemCode"));
    const Result r = Manufacturing(*frame.dm).addLine(id, m_chooserSide, code);
    // The chooser is closed before the result is checked, so a failed add still returns the focus
    // to the grid.
    closeChooser();
    if (!r) {
        frame.warnUser(r.message().arabic, r.message().english);
        return;
    }
    DbGrid *grid = gridOf(m_chooserSide);
    // The grid is brought up to date with the table, which now holds the added line, and the
    // cursor moves to that row's Cont column.
    grid->followTable();
    grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), grid->columnOf(QStringLiteral("Cont"))));
}

void IndustryTab::closeChooser()
{
    LookItemInd->setVisible(false);
    frame.statusPanels[0]->clear();
    DbGrid *grid = gridOf(m_chooserSide);
    grid->setFocus();
    // The cursor is moved only when the grid has a valid current cell; an empty grid is left with
    // nothing selected.
    if (grid->model() && grid->currentIndex().isValid())
        grid->setCurrentIndex(grid->model()->index(grid->currentIndex().row(), grid->columnOf(QStringLiteral("Cont"))));
}

void IndustryTab::renumber(Manufacturing::Side side)
{
    const int id = currentOperation();
    if (id == 0 || !frame.dm)
        return;
    // A pending line edit is stored before renumbering; if storing fails, nothing is renumbered.
    if (Table *t = gridOf(side)->table(); t && t->isEditing() && !t->post())
        return;
    const Result r = Manufacturing(*frame.dm).renumber(id, side);
    if (!r)
        frame.warnUser(r.message().arabic, r.message().english);
}

bool IndustryTab::eventFilter(QObject *watched, QEvent *event)
{
    // Events other than key presses go straight to the base filter.
    if (event->type() != QEvent::KeyPress)
        return TabScreen::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent *>(event)->key();
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    // In the chooser, Enter chooses and Esc closes; other keys fall through to the base filter and
    // the chooser's own moves.
    if (watched == LookItemInd) {
        if (enter) {
            chooseItem();
            return true;
        }
        if (key == Qt::Key_Escape) {
            closeChooser();
            return true;
        }
    } else if (enter && (watched == IndInGrd || watched == IndOutGrd)) {
        // (While a cell is edited its editor has the keys: Enter ends the
        // edit there and never reaches the grid.)
        openChooser(watched == IndInGrd ? Manufacturing::Side::Materials : Manufacturing::Side::Products);
        // The Enter press is consumed so the grid does not act on it as well.
        return true;
    }
    return TabScreen::eventFilter(watched, event);
}

QString IndustryTab::languageTable() const { return QStringLiteral("TStoreForm-IndustryTab"); }

void IndustryTab::enter()
{
    // The newest operation.
    if (Table *op = table(QStringLiteral("IndTb")); op && op->isActive())
        op->last();
    // The materials grid takes the focus, ready for Enter to open the chooser.
    IndInGrd->setFocus();
}

void IndustryTab::prevDataLockSet(const PrevDataLock::Decision &lock)
{
    // IndNav, IndNoEd, IndCostEd and FindSumBtnInd are not in this list, so browsing operations
    // and recosting stay available under the lock.
    for (QWidget *w : std::initializer_list<QWidget *>{IndInGrd, IndOutGrd, DBNavigator11, DBNavigator22, DBEditInd,
                                                       DBEdit1, SpeedButton3, SpeedButton22})
        w->setEnabled(lock.enabled());
    // An open chooser is closed so that no line can be added through it while the line grids are
    // disabled.
    if (!lock.enabled() && LookItemInd->isVisible())
        closeChooser();
}

bool IndustryTab::mayLeave()
{
    // Leaving is always allowed; an open chooser is closed first so it is hidden and the status
    // hint is cleared.
    if (LookItemInd->isVisible())
        closeChooser();
    return true;
}

void IndustryTab::FindSumBtnIndClick()
{
    Table *op = table(QStringLiteral("IndTb"));
    // The same stored-row guard as in currentOperation, applied before the ID is read.
    if (!frame.dm || !op || !op->isActive() || op->currentRow() < 0 || op->isPendingRow(op->currentRow()))
        return;
    // Only a failure is reported; on success the cost field shows whatever the table now holds.
    const Result r = Manufacturing(*frame.dm).recost(op->asInt(QStringLiteral("ID")));
    if (!r)
        frame.warnUser(r.message().arabic, r.message().english);
}

namespace {
// Registers the page so that TabPage::Industry is built as an IndustryTab.
const TabScreenRegistration page(TabPage::Industry, screen<IndustryTab>());
} // namespace
