/*
 * Shows the stock list (Code2Table) with item code, description, quantity, price and "Down!" mark,
 * and the total stock value. StockList fills the table: checkIfDirty when the tab is entered,
 * rebuild on the check button and whenever the end date is switched on, off or changed. show()
 * refreshes the table, reapplies the search and writes the value or a warning. The search filter
 * (code prefix, "Down!" rows) works only while its check box is on, and the price check box hides
 * the price column and the value together. Printing and export take the grid as filtered, with the
 * value box's text as the total.
 */
#include "printing/GridPrinting.h"
#include "printing/gui/ListOutput.h"
#include "accounts/gui/StoreTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/StockList.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/PrefixSearch.h"
#include "data/Table.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// The price column's field name, used both to set up the grid and to find the column to hide.
const QString Price = QStringLiteral("RateStr");
} // namespace

StoreTab::StoreTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Store, QStringLiteral("StorePanel"), QStringLiteral("الم&خزن"), true,
                    {QStringLiteral("Code2Table"), QStringLiteral("InvoiceOneTable1"), QStringLiteral("SaleOneTable1")},
                    {}, QStringLiteral("إضغط إشارة (صح) لإعادة الحساب"), QStringLiteral("click check first")})
{
    auto *bar = new QHBoxLayout;
    ReReadBtn = new QToolButton(this);
    ReReadBtn->setObjectName(QStringLiteral("ReReadBtn"));
    ReReadBtn->setText(QStringLiteral("✓"));
    FindStoreChk = new QCheckBox(this);
    FindStoreChk->setObjectName(QStringLiteral("FindStoreChk"));
    FindStoreEd = new QLineEdit(this);
    FindStoreEd->setObjectName(QStringLiteral("FindStoreEd"));
    StoreDownChk = new QCheckBox(this);
    StoreDownChk->setObjectName(QStringLiteral("StoreDownChk"));
    StorePriceChk = new QCheckBox(this);
    StorePriceChk->setObjectName(QStringLiteral("StorePriceChk"));
    // The price starts shown; applyShowPrice at the end of the constructor applies this.
    StorePriceChk->setChecked(true);
    StoreValueLb = new QLabel(this);
    StoreValueLb->setObjectName(QStringLiteral("StoreValueLb"));
    StoreValueED = new QLineEdit(this);
    StoreValueED->setObjectName(QStringLiteral("StoreValueED"));
    StoreValueED->setReadOnly(true);
    StoreValueED->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    UpToDateChk = new QCheckBox(this);
    UpToDateChk->setObjectName(QStringLiteral("UpToDateChk"));
    UpToDatePk = new QDateEdit(this);
    UpToDatePk->setObjectName(QStringLiteral("UpToDatePk"));
    UpToDatePk->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    UpToDatePk->setCalendarPopup(true);
    // The end date defaults to today, but is used only while UpToDateChk is checked.
    UpToDatePk->setDate(f.state.clock.today());
    for (QWidget *w : std::initializer_list<QWidget *>{ReReadBtn, FindStoreChk, FindStoreEd, StoreDownChk, StorePriceChk,
                                                       UpToDateChk, UpToDatePk, StoreValueLb, StoreValueED})
        bar->addWidget(w);
    PrintStore = new QToolButton(this);
    PrintStore->setObjectName(QStringLiteral("PrintStore"));
    PrintStore->setText(QStringLiteral("🖶"));
    bar->addWidget(PrintStore);
    StoreGrd = new DbGrid(QStringLiteral("StoreGrd"), this);
    StoreNav = new DbNavigator(QStringLiteral("StoreNav"),
                               {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last}, this);
    auto *column = qobject_cast<QBoxLayout *>(layout());
    column->addLayout(bar);
    column->addWidget(StoreGrd, 1);
    column->addWidget(StoreNav);
    // The stock list as the grid shows it (search and "Down!" applied), on
    // its own layout, the price column only while the price is shown.
    ListOutput::attachListOutput(
        *this, PrintStore, QStringLiteral("ExportStore"),
        [this](ListTable &out) {
            const bool arabic = frame.state.MyArabic;
            // With no decimal count set, two decimals are used, as in show().
            const int decimals = frame.state.DecimalCount > 0 ? frame.state.DecimalCount : 2;
            out = ListOutput::listOfGrid(*StoreGrd, arabic ? QStringLiteral("المخزن") : QStringLiteral("Store"),
                                         QString(), decimals);
            // The total is whatever show() last wrote, so it is empty after a value that could not
            // be worked out.
            out.total = StoreValueED->text();
            out.footer = (arabic ? QStringLiteral("المبلغ الإجمالي ") : QStringLiteral("Total amount ")) + out.total
                         + (arabic ? QStringLiteral(" ـ") : QString());
            return Result::success();
        },
        [this](const ListTable &list) {
            // The report is told whether the price is shown, so the printed layout matches the
            // grid.
            return GridPrinting::stockReport(list, frame.state.clock.today(), StorePriceChk->isChecked(),
                                             frame.state.MyArabic);
        });

    Table *list = table(QStringLiteral("Code2Table"));
    StoreGrd->setTable(list, {QStringLiteral("ItemCode"), QStringLiteral("Discription"), QStringLiteral("Quantity"),
                              Price, QStringLiteral("DownStr")});
    // The list is read-only: StockList writes it, the grid never does.
    StoreGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    StoreGrd->horizontalHeader()->setStretchLastSection(true);
    StoreNav->setTable(list);
    StoreNav->onError = [this](const TableError &e) { reportTableError(e); };

    connect(ReReadBtn, &QToolButton::clicked, this, &StoreTab::ReReadBtnClick);
    connect(FindStoreChk, &QCheckBox::toggled, this, &StoreTab::applySearch);
    connect(StoreDownChk, &QCheckBox::toggled, this, &StoreTab::applySearch);
    // Codes are searched in capitals, as they are typed into the catalogue.
    connect(FindStoreEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The cursor is saved first, because setText moves it to the end.
        const int at = FindStoreEd->cursorPosition();
        FindStoreEd->setText(text.toUpper());
        FindStoreEd->setCursorPosition(at);
        applySearch();
    });
    connect(StorePriceChk, &QCheckBox::toggled, this, &StoreTab::applyShowPrice);
    // A new end date is a new list.
    connect(UpToDateChk, &QCheckBox::toggled, this, [this] { show(StockList(*frame.dm).rebuild(endDate())); });
    connect(UpToDatePk, &QDateEdit::dateChanged, this, [this] {
        // Date changes rebuild only while the end date is used; with the check off a new date is
        // just kept for later.
        if (UpToDateChk->isChecked())
            show(StockList(*frame.dm).rebuild(endDate()));
    });
    // Run once so the price column and value start in line with the check box.
    applyShowPrice();
}

QString StoreTab::languageTable() const { return QStringLiteral("TStoreForm-StoreTab"); }

std::optional<QDate> StoreTab::endDate() const
{
    // No value means no end date: the stock up to now.
    if (!UpToDateChk->isChecked())
        return std::nullopt;
    return UpToDatePk->date();
}

void StoreTab::enter()
{
    if (!frame.dm)
        return;
    // Entering only checks whether the list must be rebuilt, rather than always rebuilding it.
    show(StockList(*frame.dm).checkIfDirty(endDate()));
    StoreGrd->setFocus();
}

void StoreTab::ReReadBtnClick()
{
    if (!frame.dm)
        return;
    // The search is switched off and cleared first, so the rebuilt list is shown whole.
    FindStoreChk->setChecked(false);
    FindStoreEd->clear();
    show(StockList(*frame.dm).rebuild(endDate()));
}

void StoreTab::show(const Result &r)
{
    Table *list = table(QStringLiteral("Code2Table"));
    // Refreshed before the search is reapplied, so the filter works on the rows just written.
    if (list && list->isActive())
        list->refresh();
    applySearch();
    if (!r) {
        // A value that could not be worked out is not shown as 0.
        StoreValueED->clear();
        frame.warnUser(r.message().arabic, r.message().english);
        return;
    }
    // English digits, with the decimal count or 2 when none is set; e.g. a value of 1234.5 with
    // DecimalCount 0 shows two decimals.
    StoreValueED->setText(QLocale(QLocale::English).toString(r.value(QStringLiteral("Value")).toDouble(), 'f',
                                                             frame.state.DecimalCount > 0 ? frame.state.DecimalCount : 2));
    // A successful result may still carry a message, which is shown as a warning.
    if (!r.message().isEmpty())
        frame.warnUser(r.message().arabic, r.message().english);
}

void StoreTab::applySearch()
{
    Table *list = table(QStringLiteral("Code2Table"));
    if (!list || !list->isActive())
        return;
    // Example: search on, text "AB", "Down!" checked gives two parts joined by allOf, both
    // required. With the search off, parts stay empty and the table is unfiltered even if "Down!"
    // is checked.
    QList<TableFilter> parts;
    if (FindStoreChk->isChecked()) {
        const TableFilter codes = PrefixSearch::filter(QStringLiteral("ItemCode"), FindStoreEd->text());
        // An empty code box adds no code condition, so with only "Down!" checked every marked row
        // shows.
        if (!FindStoreEd->text().isEmpty())
            parts << codes;
        if (StoreDownChk->isChecked())
            parts << TableFilter::equals(QStringLiteral("DownStr"), QStringLiteral("Down!"));
    }
    list->setFilter(TableFilter::allOf(parts));
    // The filter is switched off whenever no condition is left.
    list->setFiltered(!parts.isEmpty());
}

void StoreTab::applyShowPrice()
{
    const bool shown = StorePriceChk->isChecked();
    // The column is looked up by name; if the grid has no such column only the value widgets
    // change.
    const int column = StoreGrd->columnOf(Price);
    // Without the price the column takes no room at all (a header keeps a
    // minimum width for a section that is only narrowed).
    if (column >= 0) {
        StoreGrd->setColumnHidden(column, !shown);
        if (shown)
            StoreGrd->setColumnWidth(column, 75);
    }
    StoreValueED->setVisible(shown);
    StoreValueLb->setVisible(shown);
}

namespace {
const TabScreenRegistration page(TabPage::Store, screen<StoreTab>());
} // namespace
