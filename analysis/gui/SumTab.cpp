/*
 * Builds the Sum tab. It holds a period bar, four lists (purchases, sales, payment vouchers,
 * receipt vouchers) each with a navigator, total box and print and export buttons, and the figures
 * block (payment headings, returns, salaries, net, opening goods). A monthly panel replaces the
 * page while it is open. The period lives in m_from and m_to. Every change to it passes through
 * FindHCBClick, DateHRGClick or applyPeriod and ends in Recompute. Recompute filters the four
 * tables with Sums' conditions and fills every box from a single Sums::compute, so each list and
 * its total count the same rows. Leaving the tab drops those filters. The zakat and adding dialogs
 * are created on first use.
 */
#include "analysis/gui/SumTab.h"

#include "accounts/OpeningStock.h"
#include "analysis/Sums.h"
#include "analysis/gui/MonthsPanel.h"
#include "analysis/gui/TSumForm.h"
#include "analysis/gui/TZakaForm.h"
#include "app/TabPages.h"
#include "app/gui/TStoreForm.h"
#include "app/gui/TabScreens.h"
#include "data/AmountRounding.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "printing/gui/ListOutput.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <functional>

namespace {

// The tables that setLists filters by the period. PayTable and CreditTable take the voucher
// conditions, the other two the document conditions.
const QStringList listTables{QStringLiteral("InvoiceSTable"), QStringLiteral("SaleSTable"), QStringLiteral("PayTable"),
                             QStringLiteral("CreditTable")};

QLineEdit *figureBox(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    e->setMaximumWidth(130);
    return e;
}

QLabel *label(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

QDateEdit *datePicker(const QString &name, QWidget *parent)
{
    auto *d = new QDateEdit(parent);
    d->setObjectName(name);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setCalendarPopup(true);
    return d;
}

} // namespace

SumTab::SumTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Sum, QStringLiteral("CalcPanel"), QStringLiteral("م&جاميع"), true,
                    {QStringLiteral("PayOptTB"), QStringLiteral("CodeTable"), QStringLiteral("SaleSTable"),
                     QStringLiteral("InvoiceSTable"), QStringLiteral("PayTable"), QStringLiteral("CreditTable")},
                    {}, QStringLiteral(" [Find Sum] لإيجاد المجاميع"), QStringLiteral("click [Find Sum] to get your money state")})
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("SumPage"));
    months = new MonthsPanel(f, this);
    months->hide();
    // The base screen's layout is taken as a box layout. The page and the monthly panel share it,
    // and the two signals below keep only one of them showing.
    auto *column = qobject_cast<QBoxLayout *>(layout());
    column->addWidget(page, 1);
    column->addWidget(months, 1);
    connect(months, &MonthsPanel::closed, this, [this, page] {
        months->hide();
        page->show();
    });
    connect(months, &MonthsPanel::opened, this, [page] { page->hide(); });

    // The period: "Search بحث" shows the group.
    auto *bar = new QHBoxLayout;
    FindHCB = new QCheckBox(page);
    FindHCB->setObjectName(QStringLiteral("FindHCB"));
    DateHRG = new QGroupBox(page);
    DateHRG->setObjectName(QStringLiteral("DateHRG"));
    auto *items = new QGridLayout(DateHRG);
    auto *group = new QButtonGroup(DateHRG);
    // Five period items in two columns: item i goes to row i / 2, column i % 2, so items 0 and 1
    // fill row 0, items 2 and 3 row 1, and item 4 row 2. Each button's id equals its index, and
    // that id is what DateHRGClick receives.
    for (int i = 0; i < 5; ++i) {
        auto *b = new QRadioButton(DateHRG);
        b->setObjectName(QStringLiteral("DateHRG%1").arg(i));
        items->addWidget(b, i / 2, i % 2);   // two columns
        group->addButton(b, i);
        DateHItems << b;
    }
    // Item 0 starts checked, and the group stays hidden until the search box is ticked.
    DateHItems[0]->setChecked(true);
    DateHRG->hide();
    FromHLabel = label(QStringLiteral("FromHLabel"), page);
    FromHFind1 = datePicker(QStringLiteral("FromHFind1"), page);
    ToHLabel = label(QStringLiteral("ToHLabel"), page);
    ToHFind1 = datePicker(QStringLiteral("ToHFind1"), page);
    MonthSB = new QSpinBox(page);
    MonthSB->setObjectName(QStringLiteral("MonthSB"));
    MonthSB->setRange(1, 12);
    MonthSB->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // The month box only displays text; applyPeriod writes it from the period's start.
    MonthEdit = new QLineEdit(QStringLiteral("1"), page);
    MonthEdit->setObjectName(QStringLiteral("MonthEdit"));
    MonthEdit->setReadOnly(true);
    MonthEdit->setEnabled(false);
    MonthEdit->setMaximumWidth(40);
    for (QWidget *w : std::initializer_list<QWidget *>{FromHLabel, FromHFind1, ToHLabel, ToHFind1, MonthSB, MonthEdit})
        w->hide();
    SumStarChk = new QCheckBox(page);
    SumStarChk->setObjectName(QStringLiteral("SumStarChk"));
    // Starts ticked, so the payment and receipt totals and lists count only the starred vouchers.
    SumStarChk->setChecked(true);
    FindSum = new QPushButton(page);
    FindSum->setObjectName(QStringLiteral("FindSum"));
    ShowMonthsBtn = new QPushButton(page);
    ShowMonthsBtn->setObjectName(QStringLiteral("ShowMonthsBtn"));
    ZakaBtn = new QPushButton(page);
    ZakaBtn->setObjectName(QStringLiteral("ZakaBtn"));
    for (QWidget *w : std::initializer_list<QWidget *>{FindHCB, DateHRG, FromHLabel, FromHFind1, ToHLabel, ToHFind1,
                                                       MonthSB, MonthEdit, SumStarChk})
        bar->addWidget(w);
    bar->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{FindSum, ShowMonthsBtn, ZakaBtn})
        bar->addWidget(w);

    // The four lists, each with its navigator and total.
    auto *lists = new QGridLayout;
    struct ListEntry {
        DbGrid **grid;
        const char *name;
        const char *table;
        QLineEdit **total;
        const char *totalName;
        bool voucher;
        const char *printName;   // the list's print button
        Notice title;            // the printed list's title
    };
    // Each entry names its grid, table, total box, print button and printed title. The voucher
    // flag picks the voucher columns (Amount, No1, Name, Bayan, Date1) over the document columns.
    const ListEntry entries[] = {
        {&SumBuyGrid, "SumBuyGrid", "InvoiceSTable", &ISumEd, "ISumEd", false, "SpeedButton12",
         {QStringLiteral("المشتريات"), QStringLiteral("Purchases")}},
        {&SumSaleGrid, "SumSaleGrid", "SaleSTable", &SSumEd, "SSumEd", false, "SpeedButton11",
         {QStringLiteral("المبيعات"), QStringLiteral("Sales")}},
        {&SumPayGrid, "SumPayGrid", "PayTable", &PSumEd, "PSumEd", true, "SpeedButton14",
         {QStringLiteral(" سندات الصرف"), QStringLiteral("Pay Voucher")}},
        {&SumCrdGrid, "SumCrdGrid", "CreditTable", &CSumEd, "CSumEd", true, "SpeedButton13",
         {QStringLiteral("سندات القبض"), QStringLiteral("Credit Voucher")}}};
    // at places the four lists on a 2×2 grid: purchases at (0,0), sales at (0,1), payments at
    // (1,0), receipts at (1,1).
    int at = 0;
    // The export buttons stand beside the print buttons once the lists are
    // on the page.
    QList<std::function<void()>> listButtons;
    for (const ListEntry &s : entries) {
        const QString name = QString::fromLatin1(s.name);
        auto *box = new QVBoxLayout;
        *s.grid = new DbGrid(name, page);
        auto *nav = new DbNavigator(name + QStringLiteral("Nav"),
                                    {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last}, page);
        *s.total = figureBox(QString::fromLatin1(s.totalName), page);
        auto *foot = new QHBoxLayout;
        foot->addWidget(nav);
        foot->addStretch(1);
        foot->addWidget(label(name + QStringLiteral("Lb"), page));
        foot->addWidget(*s.total);
        auto *print = new QToolButton(page);
        print->setObjectName(QString::fromLatin1(s.printName));
        print->setText(QStringLiteral("🖶"));
        foot->addWidget(print);
        box->addWidget(label(name + QStringLiteral("Title"), page));
        box->addWidget(*s.grid, 1);
        box->addLayout(foot);
        lists->addLayout(box, at / 2, at % 2);
        Table *t = table(QString::fromLatin1(s.table));
        (*s.grid)->setTable(t, s.voucher ? QStringList{QStringLiteral("Amount"), QStringLiteral("No1"),
                                                       QStringLiteral("Name"), QStringLiteral("Bayan"),
                                                       QStringLiteral("Date1")}
                                         : QStringList{QStringLiteral("TotalAmount"), QStringLiteral("InvoiceNo"),
                                                       QStringLiteral("Company"), QStringLiteral("Date1")});
        (*s.grid)->setEditTriggers(QAbstractItemView::NoEditTriggers);
        (*s.grid)->horizontalHeader()->setStretchLastSection(true);
        nav->setTable(t);
        nav->onError = [this](const TableError &e) { reportTableError(e); };
        // Printed and saved as the list stands, its total as the box shows it.
        QLineEdit *total = *s.total;
        DbGrid *grid = *s.grid;
        // The export button's name is the print button's name plus "Export", for example
        // SpeedButton12Export.
        const QString exportName = QString::fromLatin1(s.printName) + QStringLiteral("Export");
        const Notice title = s.title;
        listButtons << [this, print, exportName, grid, title, total] {
            ListOutput::attachListOutput(*this, print, exportName,
                                         ListOutput::gridSource(*this, {grid, title, [total](const ListTable &) {
                                                                           return Notice{QStringLiteral("المبلغ الإجمالي ")
                                                                                             + total->text()
                                                                                             + QStringLiteral(" ـ"),
                                                                                         QStringLiteral("Total Amount ")
                                                                                             + total->text()};
                                                                       }}));
        };
        ++at;
    }

    // The figures beside the lists.
    auto *figures = new QGridLayout;
    PayHeadGrd = new QTableWidget(0, 2, page);
    PayHeadGrd->setObjectName(QStringLiteral("PayHeadGrd"));
    PayHeadGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    PayHeadGrd->horizontalHeader()->setStretchLastSection(true);
    PayHeadGrd->verticalHeader()->hide();
    PayHeadGrd->setMaximumHeight(140);
    POSumEd = figureBox(QStringLiteral("POSumEd"), page);
    OtherSumEd = figureBox(QStringLiteral("OtherSumEd"), page);
    ToUsSumEd = figureBox(QStringLiteral("ToUsSumEd"), page);
    FromUsSumEd = figureBox(QStringLiteral("FromUsSumEd"), page);
    SalaryLb = label(QStringLiteral("SalaryLb"), page);
    SalarySumEd = figureBox(QStringLiteral("SalarySumEd"), page);
    NetSumLb = label(QStringLiteral("NetSumLb"), page);
    NetEd = figureBox(QStringLiteral("NetEd"), page);
    QFont bold = NetEd->font();
    bold.setBold(true);
    NetEd->setFont(bold);
    GoodsStartBtn = new QPushButton(page);
    GoodsStartBtn->setObjectName(QStringLiteral("GoodsStartBtn"));
    GoodsStartEd = figureBox(QStringLiteral("GoodsStartEd"), page);
    // The headings grid spans the six label and box rows to its right.
    figures->addWidget(PayHeadGrd, 0, 0, 6, 1);
    const QList<QPair<QWidget *, QWidget *>> rows{{label(QStringLiteral("POSumLb"), page), POSumEd},
                                                  {label(QStringLiteral("OtherSumLb"), page), OtherSumEd},
                                                  {label(QStringLiteral("ToUsSumLb"), page), ToUsSumEd},
                                                  {label(QStringLiteral("FromUsSumLb"), page), FromUsSumEd},
                                                  {SalaryLb, SalarySumEd},
                                                  {NetSumLb, NetEd}};
    for (int r = 0; r < rows.size(); ++r) {
        figures->addWidget(rows[r].first, r, 1);
        figures->addWidget(rows[r].second, r, 2);
    }
    figures->addWidget(GoodsStartBtn, 0, 3);
    figures->addWidget(GoodsStartEd, 1, 3);
    figures->setColumnStretch(0, 1);

    auto *pageColumn = new QVBoxLayout(page);
    pageColumn->setContentsMargins(0, 0, 0, 0);
    pageColumn->addLayout(bar);
    pageColumn->addLayout(lists, 1);
    pageColumn->addLayout(figures);
    // The deferred attachments run only now that page has its layout, per the comment above.
    for (const auto &attach : listButtons)
        attach();

    connect(FindHCB, &QCheckBox::clicked, this, &SumTab::FindHCBClick);
    connect(group, &QButtonGroup::idClicked, this, &SumTab::DateHRGClick);
    // The starred box changes both the voucher filters and the payment and receipt sums, so
    // toggling it recomputes.
    connect(SumStarChk, &QCheckBox::toggled, this, &SumTab::Recompute);
    connect(FindSum, &QPushButton::clicked, this, &SumTab::Recompute);
    // Either date changed while the group shows is a new period.
    for (QDateEdit *d : {FromHFind1, ToHFind1})
        connect(d, &QDateEdit::dateChanged, this, [this] {
            // m_busy is set while applyPeriod writes both dates itself. Without the guard, setting
            // ToHFind1 first would fire here with FromHFind1 still holding the old date. Changes
            // while the group is hidden are ignored.
            if (m_busy || !DateHRG->isVisible())
                return;
            applyPeriod(FromHFind1->date(), ToHFind1->date());
        });
    connect(MonthSB, &QSpinBox::valueChanged, this, [this](int month) {
        if (m_busy)
            return;
        // Moving the spin box up or down steps the period one month forward or back from m_from.
        // applyPeriod then sets the spin box to the new month under m_busy, so this handler does
        // not run again.
        const Dates::PeriodChoice c = Dates::MonthStep(m_from, month > m_from.month() ? +1 : -1);
        applyPeriod(c.from, c.to);
    });
    connect(GoodsStartBtn, &QPushButton::clicked, this, &SumTab::GoodsStartBtnClick);
    connect(ShowMonthsBtn, &QPushButton::clicked, this, &SumTab::ShowMonthsBtnClick);
    connect(ZakaBtn, &QPushButton::clicked, this, &SumTab::ZakaBtnClick);

    // The adding dialog opens from the top bar, in manager mode.
    if (auto *top = f.findChild<QWidget *>(QStringLiteral("TopPanel")); top && top->layout()) {
        OpenSumBtn = new QPushButton(top);
        OpenSumBtn->setObjectName(QStringLiteral("OpenSumBtn"));
        top->layout()->addWidget(OpenSumBtn);
        govern(OpenSumBtn, ManagerEffect::Show);
        connect(OpenSumBtn, &QPushButton::clicked, this, &SumTab::OpenSumBtnClick);
    }

    // The tab starts on the "All" period worked out from today's date.
    const Dates::PeriodChoice all = Dates::DateHRGClick(int(Dates::Period::All), f.state.clock.today(), {}, {});
    m_from = all.from;
    m_to = all.to;
}

QString SumTab::languageTable() const { return QStringLiteral("TStoreForm-SumTab"); }

QDate SumTab::from() const { return m_from; }
QDate SumTab::to() const { return m_to; }

QString SumTab::amount(double v) const
{
    // Uses the same fallback as the monthly panel: 2 places when DecimalCount is 0 or less.
    return AmountRounding::fixed(v, frame.state.DecimalCount > 0 ? frame.state.DecimalCount : 2);
}

void SumTab::languageChanged(bool arabic)
{
    Q_UNUSED(arabic);
    // W takes the employees tab's caption.
    SalaryLb->setText(frame.TNote->tabText(TabPage::Employees).remove(QLatin1Char('&')));
}

void SumTab::enter()
{
    // Entering the tab always starts on the page. If the monthly panel was open, its closed signal
    // shows the page again.
    months->closePanel();
    languageChanged(frame.state.MyArabic);
    // Other screens' filters go; the lists show the period.
    NetEd->hide();
    NetSumLb->hide();
    // Unticking the search box hands the period back to Dates::FindHCBClick. The Recompute that
    // follows then refilters the lists for it.
    FindHCB->setChecked(false);
    FindHCBClick(false);
    Recompute();
}

bool SumTab::mayLeave()
{
    // The other tabs find their tables as they left them.
    setLists(false);
    return true;
}

void SumTab::setLists(bool filtered)
{
    for (const QString &name : listTables) {
        Table *t = table(name);
        // Tables that are missing or not open are skipped, both when filtering and when clearing.
        if (!t || !t->isActive())
            continue;
        const bool voucher = name == QLatin1String("PayTable") || name == QLatin1String("CreditTable");
        t->setFilter(filtered ? (voucher ? Sums::vouchers(m_from, m_to, SumStarChk->isChecked())
                                         : Sums::documents(m_from, m_to))
                              : TableFilter());
        t->setFiltered(filtered);
    }
}

void SumTab::FindHCBClick(bool checked)
{
    // Dates decides the new period, which widgets show and whether the figures must be recomputed.
    const Dates::SearchBoxChoice c = Dates::FindHCBClick(checked, frame.state.clock.today(), m_from, m_to);
    // Each toggle of the search box resets the group to item 0.
    DateHItems[0]->setChecked(true);
    DateHRG->setVisible(c.showGroup);
    for (QWidget *w : std::initializer_list<QWidget *>{FromHLabel, FromHFind1, ToHLabel, ToHFind1})
        w->setVisible(c.showGroup && c.period.showFromTo);
    MonthSB->setVisible(c.showGroup && c.period.showMonth);
    MonthEdit->setVisible(c.showGroup && c.period.showMonth);
    m_from = c.period.from;
    m_to = c.period.to;
    if (c.recompute)
        Recompute();
}

void SumTab::DateHRGClick(int item)
{
    const Dates::PeriodChoice c = Dates::DateHRGClick(item, frame.state.clock.today(), m_from, m_to);
    for (QWidget *w : std::initializer_list<QWidget *>{FromHLabel, FromHFind1, ToHLabel, ToHFind1})
        w->setVisible(c.showFromTo);
    MonthSB->setVisible(c.showMonth);
    MonthEdit->setVisible(c.showMonth);
    applyPeriod(c.from, c.to);
}

void SumTab::applyPeriod(const QDate &from, const QDate &to)
{
    m_from = from;
    m_to = to;
    // m_busy keeps the date and month handlers from re-entering while these widgets are set to the
    // new period.
    m_busy = true;
    ToHFind1->setDate(to);
    FromHFind1->setDate(from);
    MonthSB->setValue(from.month());
    MonthEdit->setText(Dates::MonthBoxText(from));
    m_busy = false;
    Recompute();
}

void SumTab::Recompute()
{
    if (!frame.dm)
        return;
    // The lists are filtered before the sums, and they stay filtered even if compute fails.
    setLists(true);
    Sums::Figures f;
    const Result r = Sums(*frame.dm).compute(m_from, m_to, SumStarChk->isChecked(), &f);
    if (!r) {
        showUnavailable(r);
        return;
    }
    const QPair<QLineEdit *, double> boxes[] = {{ISumEd, f.purchases}, {SSumEd, f.sales},      {PSumEd, f.payments},
                                                {CSumEd, f.receipts},  {ToUsSumEd, f.toUs},    {FromUsSumEd, f.fromUs},
                                                {POSumEd, f.payments}, {OtherSumEd, f.other()}, {SalarySumEd, f.salaries},
                                                {NetEd, f.net()}};
    // Each box's placeholder is cleared first, so an "unavailable" left by an earlier failure
    // cannot show through an empty text.
    for (const auto &[box, value] : boxes) {
        box->setPlaceholderText(QString());
        box->setText(amount(value));
    }
    // The net box hides while the net is nothing.
    const bool net = AmountRounding::rounded(f.net(), frame.state.DecimalCount) != 0;
    NetEd->setVisible(net);
    NetSumLb->setVisible(net);
    // One row per heading, plus a last row for the Σ total.
    PayHeadGrd->setRowCount(int(f.headings.size()) + 1);
    for (int i = 0; i < f.headings.size(); ++i) {
        PayHeadGrd->setItem(i, 0, new QTableWidgetItem(f.headings[i].bayan));
        auto *v = new QTableWidgetItem(amount(f.headings[i].amount));
        v->setTextAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        PayHeadGrd->setItem(i, 1, v);
    }
    // PO closes the list.
    auto *po = new QTableWidgetItem(amount(f.headingsTotal));
    po->setTextAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    PayHeadGrd->setItem(int(f.headings.size()), 0, new QTableWidgetItem(QStringLiteral("Σ")));
    PayHeadGrd->setItem(int(f.headings.size()), 1, po);
}

void SumTab::showUnavailable(const Result &r)
{
    const QString unavailable = frame.state.MyArabic ? QStringLiteral("غير متاح") : QStringLiteral("unavailable");
    // Every figure box is emptied and shows the placeholder instead, so no figure from a previous
    // period stays on screen. The net box is shown so that its placeholder can be seen.
    for (QLineEdit *box : {ISumEd, SSumEd, PSumEd, CSumEd, ToUsSumEd, FromUsSumEd, POSumEd, OtherSumEd, SalarySumEd, NetEd}) {
        box->clear();
        box->setPlaceholderText(unavailable);
    }
    NetEd->show();
    NetSumLb->show();
    // The headings grid is emptied along with the boxes.
    PayHeadGrd->setRowCount(0);
    frame.warnUser(r.message().arabic, r.message().english);
}

void SumTab::GoodsStartBtnClick()
{
    if (!frame.dm)
        return;
    // The opening stock is read only on request. A failure clears the box rather than leaving an
    // older value.
    const Result r = OpeningStock(*frame.dm).value();
    if (!r) {
        GoodsStartEd->clear();
        frame.warnUser(r.message().arabic, r.message().english);
        return;
    }
    GoodsStartEd->setText(amount(r.value(QStringLiteral("GoodsAtStart")).toDouble()));
}

void SumTab::ShowMonthsBtnClick()
{
    if (!frame.dm)
        return;
    // The wait cursor is restored whatever open() returns; open() warns the user itself on
    // failure.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    months->open();
    QApplication::restoreOverrideCursor();
}

TZakaForm &SumTab::zakat()
{
    // Created on first use and kept for later openings; makeOnDemandDialogs forces both creations
    // ahead of time.
    if (!zakaForm)
        zakaForm = new TZakaForm(frame);
    return *zakaForm;
}

TSumForm &SumTab::adding()
{
    if (!sumForm)
        sumForm = new TSumForm(frame);
    return *sumForm;
}

void SumTab::OpenSumBtnClick()
{
    TSumForm &w = adding();
    w.show();
    w.raise();
}

void SumTab::makeOnDemandDialogs()
{
    zakat();
    adding();
}

void SumTab::ZakaBtnClick()
{
    if (!frame.dm)
        return;
    TZakaForm &w = zakat();
    // The dialog takes the button's caption as its title, and gather reads fresh inputs on every
    // opening.
    w.setWindowTitle(ZakaBtn->text());
    w.gather();
    w.show();
    w.raise();
}

namespace {
// Registers SumTab as the screen of the Sum page.
const TabScreenRegistration page(TabPage::Sum, screen<SumTab>());
} // namespace
