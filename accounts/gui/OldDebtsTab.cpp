/*
 * Edits the year's opening balances in OldGrd on OldTable and, below them, the opening stock in
 * GoodGRD on FGoodTB. Entering the tab inserts the reserved old-debt rows, refreshes the grid and
 * shows the goods value. The three stock buttons each run one OpeningStock operation through
 * runStockOperation, which reports a failure, refreshes both grids and then calls showGoodsValue.
 * showGoodsValue reads old-debt row 1 straight from the database and shows or hides the import
 * button. The previous-data lock makes both grids list-only and disables or hides every control
 * that changes rows. The pay and credit buttons open a voucher for the current old-debt row's
 * party.
 */
#include "printing/gui/ListOutput.h"
#include "accounts/gui/OldDebtsTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/OldDebts.h"
#include "accounts/OpeningStock.h"
#include "accounts/VoucherFields.h"
#include "accounts/gui/VoucherTab.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/Table.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace VoucherFields;

OldDebtsTab::OldDebtsTab(TStoreForm &f)
    : TabScreen(f, {TabPage::OldDebts, QStringLiteral("OldPanel"), QStringLiteral("الذمم ال&قديمة"), true,
                    {QStringLiteral("OldTable"), QStringLiteral("FGoodTB")},
                    {QStringLiteral("OldTable"), QStringLiteral("FGoodTB")},
                    QStringLiteral("أول 20 ذمة محجوزة ويدخل منها رقم 2 في الصنوق فقط"),
                    QStringLiteral("First 20th dept reserved And 2 will be In box only and other are Credit not in box")})
{
    // Each title exists in both languages; showOnlyInArabic and showOnlyInEnglish keep only the
    // one for the current language visible.
    Label82 = new QLabel(this);
    Label82->setObjectName(QStringLiteral("Label82"));
    Label70 = new QLabel(this);
    Label70->setObjectName(QStringLiteral("Label70"));
    for (QLabel *title : {Label82, Label70}) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    showOnlyInArabic(Label82);
    showOnlyInEnglish(Label70);

    OldGrd = new DbGrid(QStringLiteral("OldGrd"), this);
    OldNav = new DbNavigator(QStringLiteral("OldNav"), DbNavigator::allButtons(), this);
    OldPayBtn = new QPushButton(this);
    OldPayBtn->setObjectName(QStringLiteral("OldPayBtn"));
    OldCrdBtn = new QPushButton(this);
    OldCrdBtn->setObjectName(QStringLiteral("OldCrdBtn"));
    OldPrintBtn = new QPushButton(this);
    OldPrintBtn->setObjectName(QStringLiteral("OldPrintBtn"));
    // The list goes to paper with the printing of lists; until then the
    // button keeps its place and says so.
    OldPrintBtn->setEnabled(false);

    auto *titles = new QHBoxLayout;
    titles->addWidget(Label82);
    titles->addWidget(Label70);
    titles->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(OldNav, 1);
    buttons->addWidget(OldPayBtn);
    buttons->addWidget(OldCrdBtn);
    buttons->addWidget(OldPrintBtn);
    auto *page = qobject_cast<QBoxLayout *>(layout());
    page->addLayout(titles);
    page->addWidget(OldGrd, 1);
    page->addLayout(buttons);
    ListOutput::addGridExport(*this, OldPrintBtn, QStringLiteral("OldExportBtn"), OldGrd,
                              {QStringLiteral("الذمم القديمة"), QStringLiteral("Old depts")});
    // The opening stock shares the page height equally with the old debts, both at stretch 1.
    page->addWidget(buildOpeningStock(), 1);

    Table *t = table(QStringLiteral("OldTable"));
    // The column names come from VoucherFields, the field names vouchers also use.
    OldGrd->setTable(t, {No1, Name, About, Amount, Date1});
    OldGrd->horizontalHeader()->setStretchLastSection(true);
    OldNav->setTable(t);
    auto ask = [this] { return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?")); };
    auto report = [this](const TableError &e) { reportTableError(e); };
    OldGrd->confirmDelete = ask;
    OldGrd->onError = report;
    OldNav->confirmDelete = ask;
    OldNav->onError = report;
    // The kind travels as an int and is turned back into a VoucherKind in openVoucher.
    connect(OldPayBtn, &QPushButton::clicked, this, [this] { openVoucher(int(VoucherKind::Pay)); });
    connect(OldCrdBtn, &QPushButton::clicked, this, [this] { openVoucher(int(VoucherKind::Credit)); });
}

QWidget *OldDebtsTab::buildOpeningStock()
{
    auto *box = new QWidget(this);
    box->setObjectName(QStringLiteral("GoodPanel"));
    Label81 = new QLabel(box);
    Label81->setObjectName(QStringLiteral("Label81"));
    Label68 = new QLabel(box);
    Label68->setObjectName(QStringLiteral("Label68"));
    for (QLabel *title : {Label81, Label68}) {
        QFont bold = title->font();
        bold.setBold(true);
        title->setFont(bold);
    }
    showOnlyInArabic(Label81);
    showOnlyInEnglish(Label68);
    GoodGRD = new DbGrid(QStringLiteral("GoodGRD"), box);
    // Only moving buttons: opening-stock rows are added by import and removed by Empty, not from
    // this navigator.
    DBNavigator21 = new DbNavigator(QStringLiteral("DBNavigator21"),
                                    {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last}, box);
    FGoodED = new QLineEdit(box);
    FGoodED->setObjectName(QStringLiteral("FGoodED"));
    // Read-only: showGoodsValue fills it from old-debt row 1, and the user never types into it.
    FGoodED->setReadOnly(true);
    FGoodED->setLayoutDirection(Qt::LeftToRight);
    FGoodED->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    FGoodED->setMaximumWidth(160);
    SumGoodBtn = new QPushButton(box);
    SumGoodBtn->setObjectName(QStringLiteral("SumGoodBtn"));
    FGoodBtn = new QPushButton(box);
    FGoodBtn->setObjectName(QStringLiteral("FGoodBtn"));
    DelFGoodBtn = new QPushButton(box);
    DelFGoodBtn->setObjectName(QStringLiteral("DelFGoodBtn"));

    auto *titles = new QHBoxLayout;
    titles->addWidget(Label81);
    titles->addWidget(Label68);
    titles->addStretch(1);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(DBNavigator21, 1);
    buttons->addWidget(FGoodBtn);
    buttons->addWidget(DelFGoodBtn);
    buttons->addWidget(SumGoodBtn);
    buttons->addWidget(FGoodED);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(titles);
    column->addWidget(GoodGRD, 1);
    column->addLayout(buttons);

    Table *t = table(QStringLiteral("FGoodTB"));
    GoodGRD->setTable(t, {QStringLiteral("No1"), QStringLiteral("ItemCode"), QStringLiteral("Discription"),
                          QStringLiteral("Quantity"), QStringLiteral("Rate"), QStringLiteral("Amount"),
                          QStringLiteral("Note")});
    GoodGRD->horizontalHeader()->setStretchLastSection(true);
    DBNavigator21->setTable(t);
    GoodGRD->confirmDelete = [this] {
        return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?"));
    };
    GoodGRD->onError = [this](const TableError &e) { reportTableError(e); };
    // Each button needs the data module; without it a click does nothing.
    connect(FGoodBtn, &QPushButton::clicked, this, [this] {
        if (frame.dm)
            runStockOperation(OpeningStock(*frame.dm).import());
    });
    connect(DelFGoodBtn, &QPushButton::clicked, this, [this] {
        // Emptying removes every opening-stock row, so it asks first and a "no" leaves the table
        // untouched.
        if (!frame.dm || !frame.askYesNo(QStringLiteral("هل تريد حذف كل بضاعة أول العام؟"),
                                         QStringLiteral("Delete the whole opening stock?")))
            return;
        runStockOperation(OpeningStock(*frame.dm).empty());
    });
    connect(SumGoodBtn, &QPushButton::clicked, this, [this] {
        if (frame.dm)
            runStockOperation(OpeningStock(*frame.dm).value());
    });
    return box;
}

// Runs after each stock button. A failure is shown, but both grids are refreshed anyway, so they
// show what is stored whether the operation succeeded or not.
void OldDebtsTab::runStockOperation(const Result &r)
{
    if (!r)
        frame.warnUser(r.message().arabic, r.message().english);
    // The rows and old-debt row 1 are shown as stored now.
    for (DbGrid *grid : {GoodGRD, OldGrd})
        if (Table *t = grid->table(); t && t->isActive()) {
            t->refresh();
            // followTable keeps the grid's view in step with the refreshed table's current row.
            grid->followTable();
        }
    // Rewrites the value box and the import button's visibility, since ">0" changes row 1 and
    // import or Empty changes whether the stock is empty.
    showGoodsValue();
}

void OldDebtsTab::showGoodsValue()
{
    // The value ">0" last wrote: old-debt row 1, the goods at the start of
    // the year.
    Table *old = OldGrd->table();
    Table *goods = GoodGRD->table();
    QString shown;
    if (old && old->isActive() && frame.dm) {
        bool ok = false;
        // The amount is read with SQL rather than from the grid, so it does not depend on the
        // grid's current row or filter.
        const QVariantList v = frame.dm->sqlRunner().column(
            QStringLiteral("SELECT Amount FROM %1 WHERE No1 = ?").arg(old->sqlName()), {1}, &ok);
        // Three outcomes: a failed query shows "unavailable" in the current language; no row 1 or
        // a NULL amount shows nothing; otherwise the number, e.g. 1500 with DecimalCount 2 shows
        // "1500.00".
        shown = !ok ? (frame.state.MyArabic ? QStringLiteral("غير متاح") : QStringLiteral("unavailable"))
                    : v.isEmpty() || v.first().isNull() ? QString()
                                                         : QString::number(v.first().toDouble(), 'f', frame.state.DecimalCount);
    }
    FGoodED->setText(shown);
    // Importing belongs to an empty opening stock.
    FGoodBtn->setVisible(goods && goods->isActive() && goods->isEmpty());
}

QString OldDebtsTab::languageTable() const { return QStringLiteral("TStoreForm-OldDebtsTab"); }

void OldDebtsTab::enter()
{
    if (!frame.dm)
        return;
    // Runs on every visit; it only adds reserved rows that are missing. A failure is shown, and
    // the tab still refreshes and shows what it has.
    const Result r = OldDebts(*frame.dm).insertReservedRows();
    if (!r)
        frame.warnUser(r.message().arabic, r.message().english);
    // Refreshed so rows just inserted appear in the grid.
    if (Table *t = OldGrd->table(); t && t->isActive()) {
        t->refresh();
        OldGrd->followTable();
    }
    showGoodsValue();
    OldGrd->setFocus();
}

void OldDebtsTab::prevDataLockSet(const PrevDataLock::Decision &lock)
{
    // Without "Change Prev. Data" the opening balances are read, not changed.
    OldGrd->setListOnly(lock.locked);
    GoodGRD->setListOnly(lock.locked);
    // Disabling keeps FGoodBtn's visibility, which showGoodsValue controls, apart from the lock.
    for (QPushButton *b : {SumGoodBtn, FGoodBtn, DelFGoodBtn})
        b->setEnabled(!lock.locked);
    // The moving buttons stay, so locked rows can still be browsed.
    for (DbNavigator::Button b : {DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Edit, DbNavigator::Post,
                                  DbNavigator::Cancel})
        if (auto *button = OldNav->button(b))
            button->setVisible(!lock.locked);
}

void OldDebtsTab::openVoucher(int kind)
{
    Table *t = OldGrd->table();
    // Same guards as the name lists: there must be a current, stored row to name the party.
    if (!t || !t->isActive() || t->currentRow() < 0 || t->isPendingRow(t->currentRow()))
        return;
    // Pending edits are posted first so the voucher names the stored party and number; a refused
    // post stops here and is reported.
    if (t->isEditing() && !t->post()) {
        reportTableError(t->lastError());
        return;
    }
    // The voucher names the old debt it settles.
    const QString about = QStringLiteral("قديمة ") + t->asString(No1) + QLatin1Char(' ') + t->asString(About);
    if (VoucherTab *tab = VoucherTab::of(frame, VoucherKind(kind)))
        tab->openNewVoucher(t->asString(Name), about);
}

namespace {
const TabScreenRegistration page(TabPage::OldDebts, screen<OldDebtsTab>());
} // namespace
