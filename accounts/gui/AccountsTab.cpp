/*
 * Builds the accounts tab of the store form, which shows either the cash box over a chosen period
 * or the party accounts with their balances and statement. The constructor lays out the view and
 * period selectors, the figure boxes, the account list with its search and zero filter, and eight
 * detail panels, one for each kind of movement, then wires them to showView(), applyPeriod(),
 * applyListFilter() and showCurrentAccount(). showView() decides which widgets and table links are
 * in force, then hands over to applyPeriod() for the cash view, or rebuilds the balances and calls
 * applyListFilter() for the accounts view. m_busy is set while the tab moves the list itself, so
 * the list's row-change handler does not recalculate halfway through. A figure that cannot be
 * worked out is reported and its box reads "unavailable".
 */
#include "printing/gui/ListOutput.h"
#include "accounts/gui/AccountsTab.h"
#include "accounts/gui/VoucherTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/AccountBalances.h"
#include "accounts/AddressBook.h"
#include "accounts/Salaries.h"
#include "accounts/Statement.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/FieldValue.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "printing/gui/TMoneyForm.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

using M = AccountSources::Movement;

namespace {

// Caption colours; None leaves the stylesheet empty.
enum class Colour { None, Green, Red };

// The captions and colours of the four document panels in the cash view
// (the vouchers keep their accounts-view captions).
Notice cashCaption(M kind)
{
    // Only the four document kinds have cash-view captions; vouchers, salaries and old debts keep
    // their accounts-view caption.
    switch (kind) {
    case M::Purchases: return {QStringLiteral("فواتير شراء نقدية -"), QStringLiteral("Cash Purchases -")};
    case M::Sales: return {QStringLiteral("فواتير بيع نقدية +"), QStringLiteral("Cash Sales +")};
    case M::ToUs: return {QStringLiteral("مرتجع إلينا نقداً-"), QStringLiteral("Cash back to us-")};
    case M::FromUs: return {QStringLiteral("مرتجع منا نقداً"), QStringLiteral("Cash back From us")};
    default: return AccountSources::accountCaption(kind);
    }
}

// Example: a purchase is red in the cash view and green in the accounts view; receipts, payments,
// salaries and old debts get no colour in either view.
Colour colourOf(M kind, bool cashView)
{
    // Money coming in is green, money going out red; on account, the
    // party's side decides.
    switch (kind) {
    case M::Purchases:
    case M::ToUs: return cashView ? Colour::Red : Colour::Green;
    case M::Sales:
    case M::FromUs: return cashView ? Colour::Green : Colour::Red;
    default: return Colour::None;
    }
}

// The grids of this tab only show: no key of theirs inserts or deletes.
class ReadOnlyKeys : public QObject {
public:
    using QObject::QObject;
    // Returning true swallows Insert and Delete before the grid sees them; every other key,
    // navigation included, passes on.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Insert || key == Qt::Key_Delete)
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

}   // namespace

// Every widget is created here; which of them show is decided later by showView(), which enter()
// calls.
AccountsTab::AccountsTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Accounts, QStringLiteral("ThNewPanel"), QStringLiteral("صندوق و&ذمم"), true,
                    {QStringLiteral("ThOTB"), QStringLiteral("ThSTB"), QStringLiteral("ThITB"), QStringLiteral("ThETB"),
                     QStringLiteral("ThTTb"), QStringLiteral("ThFTB"), QStringLiteral("Th1Tb"), QStringLiteral("ThPTb"),
                     QStringLiteral("ThCTB"), QStringLiteral("AddressTable")},
                    {}, {}, {}})
{
    auto *readOnly = new ReadOnlyKeys(this);
    auto *column = qobject_cast<QBoxLayout *>(layout());

    // The view, the period and its day, the opening cash.
    auto *top = new QHBoxLayout;
    // The order must match View, because a click's index is cast straight to View in the handler
    // below.
    CDRG = new MoneyRadioGroup(QStringLiteral("CDRG"), {QStringLiteral("&1Cash"), QStringLiteral("&2Dept")}, this);
    // applyPeriod() reads the checked index as a CashBox::Period, so these entries must follow
    // that enum's order.
    DateOptRG = new MoneyRadioGroup(QStringLiteral("DateOptRG"),
                                    {QStringLiteral("&All"), QStringLiteral("This &Month"), QStringLiteral("&Today"),
                                     QStringLiteral("Day"), QStringLiteral("Up to day")},
                                    this);
    // The first entry, All, is checked at start.
    DateOptRG->setItemIndex(0);
    DayED = new QLineEdit(this);
    DayED->setObjectName(QStringLiteral("DayED"));
    // Ten characters is enough room for a typed date.
    DayED->setMaxLength(10);
    DayDownBtn = new QToolButton(this);
    DayDownBtn->setObjectName(QStringLiteral("DayDownBtn"));
    DayDownBtn->setArrowType(Qt::DownArrow);
    DayUpBtn = new QToolButton(this);
    DayUpBtn->setObjectName(QStringLiteral("DayUpBtn"));
    DayUpBtn->setArrowType(Qt::UpArrow);
    FirstCashLb = new QLabel(this);
    FirstCashLb->setObjectName(QStringLiteral("FirstCashLb"));
    FirstCashED = new QLineEdit(this);
    FirstCashED->setObjectName(QStringLiteral("FirstCashED"));
    // Read-only: applyPeriod() writes the opening cash here.
    FirstCashED->setReadOnly(true);
    top->addWidget(CDRG);
    top->addWidget(DateOptRG);
    top->addWidget(DayED);
    top->addWidget(DayDownBtn);
    top->addWidget(DayUpBtn);
    top->addWidget(FirstCashLb);
    top->addWidget(FirstCashED);
    top->addStretch(1);
    column->addLayout(top);

    // The three figures, the side of the balance, the sum of the accounts.
    auto *figures = new QHBoxLayout;
    // The pointers are taken by reference, so each call fills the member it is given; every label
    // sits just before its right-aligned, read-only box.
    const auto box = [this, figures](QLabel *&label, QLineEdit *&edit, const char *labelName, const char *editName) {
        label = new QLabel(this);
        label->setObjectName(QLatin1String(labelName));
        edit = new QLineEdit(this);
        edit->setObjectName(QLatin1String(editName));
        edit->setReadOnly(true);
        edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        figures->addWidget(label);
        figures->addWidget(edit);
    };
    box(DeptLb, DeptED, "DeptLb", "DeptED");
    box(CreditLb, CreditED, "CreditLb", "CreditED");
    box(BalanceLb, BalanceED, "BalanceLb", "BalanceED");
    BalanceSideLb = new QLabel(this);
    BalanceSideLb->setObjectName(QStringLiteral("BalanceSideLb"));
    // Room for either side's caption whichever is shown.
    BalanceSideLb->setMinimumWidth(BalanceSideLb->fontMetrics().horizontalAdvance(QStringLiteral("Credit ")) * 2);
    figures->addWidget(BalanceSideLb);
    box(CrdSumLb, CrdSumED, "CrdSumLb", "CrdSumED");
    figures->addStretch(1);
    column->addLayout(figures);

    auto *buttons = new QHBoxLayout;
    // Each button is stored in the member passed and added in call order.
    const auto button = [this, buttons](QPushButton *&b, const char *name) {
        b = new QPushButton(this);
        b->setObjectName(QLatin1String(name));
        buttons->addWidget(b);
    };
    button(DetailBtn, "DetailBtn");
    button(PayBtnTh, "PayBtnTh");
    button(CreditBtnTh, "CreditBtnTh");
    button(PrintDetBtn, "PrintDetBtn");
    button(SpeedButton18, "SpeedButton18");
    button(PrintCashBtn, "PrintCashBtn");
    // Printing comes with its own work: the buttons have their place,
    // disabled, and their hints say so.
    for (QPushButton *b : {PrintDetBtn, SpeedButton18, PrintCashBtn})
        b->setEnabled(false);
    // A voucher for the account shown, About left empty.
    const auto openVoucher = [this](VoucherKind kind) {
        // Nothing opens while the list is closed or has no current row, or when VoucherTab::of()
        // finds no tab for the kind.
        Table *list = table(QStringLiteral("Th1Tb"));
        if (!list || !list->isActive() || list->currentRow() < 0)
            return;
        if (VoucherTab *tab = VoucherTab::of(frame, kind))
            tab->openNewVoucher(list->asString(QStringLiteral("Name")), QString());
    };
    // Each button passes its own kind to the shared lambda.
    connect(PayBtnTh, &QPushButton::clicked, this, [openVoucher] { openVoucher(VoucherKind::Pay); });
    connect(CreditBtnTh, &QPushButton::clicked, this, [openVoucher] { openVoucher(VoucherKind::Credit); });
    buttons->addStretch(1);
    column->addLayout(buttons);

    // The lists on one side, the panels (or the statement list) on the other.
    auto *body = new QHBoxLayout;
    AccountsBox = new QWidget(this);
    AccountsBox->setObjectName(QStringLiteral("AccountsBox"));
    auto *accounts = new QVBoxLayout(AccountsBox);
    // No margins, so the account list lines up with the other columns.
    accounts->setContentsMargins(0, 0, 0, 0);
    auto *filters = new QHBoxLayout;
    ThSearchED = new QLineEdit(AccountsBox);
    ThSearchED->setObjectName(QStringLiteral("ThSearchED"));
    ZeroChk = new QCheckBox(AccountsBox);
    ZeroChk->setObjectName(QStringLiteral("ZeroChk"));
    filters->addWidget(ThSearchED, 1);
    filters->addWidget(ZeroChk);
    accounts->addLayout(filters);
    ThGrd = new DbGrid(QStringLiteral("ThGrd"), AccountsBox);
    accounts->addWidget(ThGrd, 1);
    // Only the four moving buttons, so the navigator cannot insert, delete or edit.
    ThNav = new DbNavigator(QStringLiteral("ThNav"),
                            {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last}, AccountsBox);
    accounts->addWidget(ThNav);
    // These two grids are added to the body beside the account list; showView() decides which one
    // shows.
    CashGrd = new DbGrid(QStringLiteral("CashGrd"), this);
    ThemaGrd = new DbGrid(QStringLiteral("ThemaGrd"), this);
    body->addWidget(AccountsBox, 2);
    body->addWidget(CashGrd, 3);

    // Made without a parent: setWidget() on the scroll area below takes ownership of it.
    PanelsBox = new QWidget;
    PanelsBox->setObjectName(QStringLiteral("PanelsBox"));
    // One column: a hidden panel leaves no hole among those shown.
    auto *stack = new QVBoxLayout(PanelsBox);
    // The display order from top to bottom; the stem prefixes each panel's widget names, and table
    // names the object whose rows fill the grid.
    const struct {
        M kind;
        const char *stem;
        const char *table;
    } kinds[] = {{M::Receipts, "ThC", "ThCTB"},  {M::Payments, "ThP", "ThPTb"}, {M::Purchases, "ThI", "ThITB"},
                 {M::Sales, "ThS", "ThSTB"},     {M::ToUs, "ThT", "ThTTb"},     {M::FromUs, "ThF", "ThFTB"},
                 {M::Salaries, "ThE", "ThETB"},  {M::OldDebts, "ThO", "ThOTB"}};
    for (const auto &k : kinds)
        stack->addWidget(buildPanel(k.kind, QLatin1String(k.stem), QLatin1String(k.table)));
    stack->addStretch(1);
    // Installed only after buildPanel() has filled panels with all eight entries.
    for (Panel &p : panels)
        p.grid->installEventFilter(readOnly);
    auto *scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("PanelsScroll"));
    // Resizable, so the panels stretch to the scroll area's width.
    scroll->setWidgetResizable(true);
    scroll->setWidget(PanelsBox);
    PanelsScroll = scroll;
    // Stretch factors 2, 3, 4 and 4; each view shows only some of these widgets, and the visible
    // ones share the width.
    body->addWidget(scroll, 4);
    body->addWidget(ThemaGrd, 4);
    column->addLayout(body, 1);

    // Moving through the accounts refreshes the figures only in the accounts view, and never while
    // the tab itself is moving the list.
    if (Table *t = table(QStringLiteral("Th1Tb"))) {
        ThGrd->setTable(t, {QStringLiteral("Name"), QStringLiteral("Amount")});
        ThNav->setTable(t);
        connect(t, &Table::currentRowChanged, this, [this] {
            if (!m_busy && view() == AccountsView)
                showCurrentAccount();
        });
    }
    if (Table *t = table(QStringLiteral("CashOneTable")))
        CashGrd->setTable(t, {QStringLiteral("Name"), QStringLiteral("Kind"), QStringLiteral("BondNo"),
                              QStringLiteral("Date1"), QStringLiteral("Dept"), QStringLiteral("Credit")});
    if (Table *t = table(QStringLiteral("ThemaOnePrTb")))
        ThemaGrd->setTable(t, {QStringLiteral("TKind"), QStringLiteral("TNo"), QStringLiteral("TDate"),
                               QStringLiteral("TDept"), QStringLiteral("TCridet")});
    // No edit triggers plus the key filter make all three grids display-only.
    for (DbGrid *g : {ThGrd, CashGrd, ThemaGrd}) {
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->installEventFilter(readOnly);
        g->horizontalHeader()->setStretchLastSection(true);
    }
    // The export footer sums the last column, with 2 decimals when DecimalCount is 0 or less.
    const auto amounts = [this](const ListTable &list) {
        return ListTables::totalFooter(ListOutput::columnSum(list, int(list.columns.size()) - 1),
                                       frame.state.DecimalCount > 0 ? frame.state.DecimalCount : 2);
    };
    ExportAllBtn = ListOutput::addGridExport(*this, SpeedButton18, QStringLiteral("ExportAllBtn"), ThGrd,
                                             {QStringLiteral("الذمم"), QStringLiteral("Dept ")}, amounts);
    ExportDetBtn = ListOutput::addGridExport(*this, PrintDetBtn, QStringLiteral("ExportDetBtn"), ThemaGrd,
                                             {QStringLiteral("كشف حساب"), QStringLiteral("Statement")});
    // The cash export's footer repeats the balance already shown in BalanceED instead of working
    // it out again.
    ExportCashBtn = ListOutput::addGridExport(
        *this, PrintCashBtn, QStringLiteral("ExportCashBtn"), CashGrd, {QStringLiteral("الصندوق"), QStringLiteral("Cash Box")},
        [this](const ListTable &) {
            return Notice{QStringLiteral("الرصيد ") + BalanceED->text() + QStringLiteral(" ـ"),
                          QStringLiteral("Balance ") + BalanceED->text()};
        });

    connect(CDRG, &MoneyRadioGroup::itemClicked, this, [this](int index) { showView(View(index)); });
    connect(DateOptRG, &MoneyRadioGroup::itemClicked, this, [this] { applyPeriod(); });
    // Each keystroke recomputes the period; applyPeriod() keeps a half-typed day from raising
    // message boxes.
    connect(DayED, &QLineEdit::textChanged, this, [this] { applyPeriod(); });
    // An empty or unreadable day starts from today: with the box empty, the down arrow writes
    // yesterday. setText() then triggers applyPeriod() through textChanged.
    const auto step = [this](int days) {
        const QDate shown = Dates::ReadDateText(DayED->text());
        const QDate from = shown.isValid() ? shown : frame.state.clock.today();
        DayED->setText(Dates::DateText(from.addDays(days)));
    };
    connect(DayDownBtn, &QToolButton::clicked, this, [step] { step(-1); });
    connect(DayUpBtn, &QToolButton::clicked, this, [step] { step(+1); });
    connect(ThSearchED, &QLineEdit::textChanged, this, [this] { applyListFilter(); });
    connect(ZeroChk, &QCheckBox::toggled, this, [this] { applyListFilter(); });
    // languageChanged() renames the button to match the new state.
    connect(DetailBtn, &QPushButton::clicked, this, [this] {
        m_detailsShown = !m_detailsShown;
        PanelsScroll->setVisible(m_detailsShown);
        languageChanged(frame.state.MyArabic);
    });
}

QString AccountsTab::languageTable() const { return QStringLiteral("TStoreForm-AccountsTab"); }

// Each panel is a caption and a total above a grid of three columns: the number, the date and the
// amount fields that AccountSources names for the kind. The Panel stored in panels shares its
// widget pointers with the one built here.
QWidget *AccountsTab::buildPanel(M kind, const QString &stem, const QString &tableObject)
{
    Panel p{kind};
    p.box = new QWidget(PanelsBox);
    p.box->setObjectName(stem + QStringLiteral("Panel"));
    auto *column = new QVBoxLayout(p.box);
    column->setContentsMargins(2, 2, 2, 2);
    auto *head = new QHBoxLayout;
    p.caption = new QLabel(p.box);
    p.caption->setObjectName(stem + QStringLiteral("Lb"));
    p.caption->setAutoFillBackground(true);
    p.total = new QLineEdit(p.box);
    p.total->setObjectName(stem + QStringLiteral("TotED"));
    p.total->setReadOnly(true);
    p.total->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    head->addWidget(p.caption, 1);
    head->addWidget(p.total);
    column->addLayout(head);
    p.grid = new DbGrid(stem + QStringLiteral("Grd"), p.box);
    p.grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Keeps a few rows of every shown panel visible inside the scroll area.
    p.grid->setMinimumHeight(90);
    column->addWidget(p.grid, 1);
    if (Table *t = table(tableObject)) {
        const AccountSources::Source src = AccountSources::of(*frame.dm, kind);
        p.grid->setTable(t, {src.number, QStringLiteral("Date1"), src.amount});
    }
    panels << p;
    return p.box;
}

// Returns the first panel of the kind, or null when there is none.
const AccountsTab::Panel *AccountsTab::panel(M kind) const
{
    for (const Panel &p : panels)
        if (p.kind == kind)
            return &p;
    return nullptr;
}

AccountsTab::View AccountsTab::view() const
{
    // Any index other than AccountsView, including none checked, counts as the cash view.
    return CDRG->itemIndex() == AccountsView ? AccountsView : CashView;
}

QString AccountsTab::amountText(double v) const
{
    return DisplayFormat::formatNumber(v, frame.state.AmountFormat);
}

// Without a warnUser callback, the failure is not shown at all.
void AccountsTab::report(const Result &r)
{
    if (frame.warnUser)
        frame.warnUser(r.message().arabic, r.message().english);
}

// Clears the balance-side label and puts the word in every figure box and panel total, in the
// current language.
void AccountsTab::markUnavailable()
{
    const QString text = frame.state.MyArabic ? QStringLiteral("غير متاح") : QStringLiteral("unavailable");
    for (QLineEdit *e : {DeptED, CreditED, BalanceED, FirstCashED})
        e->setText(text);
    for (Panel &p : panels)
        p.total->setText(text);
    BalanceSideLb->clear();
}

void AccountsTab::showFigures(double debit, double credit, double balance)
{
    DeptED->setText(amountText(debit));
    CreditED->setText(amountText(credit));
    BalanceED->setText(amountText(balance));
}

// A zero total hides the panel even when visible is asked for: in the cash view, sales of 0 hide
// the sales panel.
void AccountsTab::setPanelTotal(M kind, double total, bool visible)
{
    for (Panel &p : panels)
        if (p.kind == kind) {
            p.total->setText(amountText(total));
            p.box->setVisible(visible && total != 0);
        }
}

// The captions depend on the view, so they are set again after every view or language change.
void AccountsTab::captionPanels()
{
    const bool arabic = frame.state.MyArabic;
    const bool cashView = view() == CashView;
    for (Panel &p : panels) {
        const Notice c = cashView ? cashCaption(p.kind) : AccountSources::accountCaption(p.kind);
        p.caption->setText(arabic ? c.arabic : c.english);
        switch (colourOf(p.kind, cashView)) {
        case Colour::None: p.caption->setStyleSheet(QString()); break;
        case Colour::Green: p.caption->setStyleSheet(QStringLiteral("QLabel { color: white; background: #2e7d32; }")); break;
        case Colour::Red: p.caption->setStyleSheet(QStringLiteral("QLabel { color: white; background: #c62828; }")); break;
        }
    }
}

// The captions take the language from the state; the detail button's text takes it from the
// argument.
void AccountsTab::languageChanged(bool arabic)
{
    captionPanels();
    DetailBtn->setText(m_detailsShown ? (arabic ? QStringLiteral("إخفاء التفاصيل") : QStringLiteral("Hide Det."))
                                      : (arabic ? QStringLiteral("عرض التفاصيل") : QStringLiteral("Show Det.")));
}

// A failure to make the salary entries is reported, but the cash view is still shown.
void AccountsTab::enter()
{
    // Entering the tab makes the salary entries of the completed months
    // and shows the cash view first, with the period chosen before.
    if (const Result entries = Salaries(*frame.dm).rebuildEntries(); !entries)
        report(entries);
    languageChanged(frame.state.MyArabic);
    showView(CashView);
}

void AccountsTab::showView(View v)
{
    // Outside manager mode nothing is switched, and the widgets stay as they were.
    if (!frame.managerMode())
        return;
    m_busy = true;
    // Setting the group from code keeps it in step when the view is chosen by enter() rather than
    // by a click.
    CDRG->setItemIndex(v);
    const bool cash = v == CashView;
    AccountsBox->setVisible(!cash);
    CashGrd->setVisible(cash);
    for (QWidget *w : {static_cast<QWidget *>(DateOptRG), static_cast<QWidget *>(CashGrd)})
        w->setVisible(cash);
    for (QWidget *w : {static_cast<QWidget *>(CrdSumLb), static_cast<QWidget *>(CrdSumED),
                       static_cast<QWidget *>(BalanceSideLb), static_cast<QWidget *>(PayBtnTh),
                       static_cast<QWidget *>(CreditBtnTh), static_cast<QWidget *>(PrintDetBtn),
                       static_cast<QWidget *>(SpeedButton18), static_cast<QWidget *>(ExportDetBtn),
                       static_cast<QWidget *>(ExportAllBtn)})
        w->setVisible(!cash);
    PrintCashBtn->setVisible(cash);
    ExportCashBtn->setVisible(cash);
    // With the list option on, the statement grid replaces the panels in the accounts view and the
    // detail button is hidden.
    const bool asList = !cash && frame.state.Options.DeptListChk;
    ThemaGrd->setVisible(asList);
    DetailBtn->setVisible(!asList);
    captionPanels();

    // The detail objects: linked to the current account and filtered to
    // the rows that count in it, or free and filtered to the period.
    for (Panel &p : panels) {
        Table *t = p.grid->table();
        if (!t)
            continue;
        const AccountSources::Source src = AccountSources::of(*frame.dm, p.kind);
        // In the cash view the panel tables are unlinked so the period filters alone apply; in the
        // accounts view each one follows Th1Tb, its party field matched to Name, filtered only
        // when the kind has account rows.
        if (cash) {
            t->clearMaster();
        } else {
            t->setMaster(table(QStringLiteral("Th1Tb")), {QStringLiteral("Name")}, {src.party});
            t->setFilter(AccountSources::accountRows(p.kind));
            t->setFiltered(!AccountSources::accountRows(p.kind).isEmpty());
        }
    }
    m_busy = false;

    // The box is checked with its signals blocked, so the toggle does not run applyListFilter().
    if (cash) {
        // Showing the cash view checks the zero box of the accounts view.
        const QSignalBlocker block(ZeroChk);
        ZeroChk->setChecked(true);
        applyPeriod();
        return;
    }
    // Entering the accounts view sets the period back to All and hides the day and opening-cash
    // controls.
    DateOptRG->setItemIndex(int(CashBox::Period::All));
    for (QWidget *w : {static_cast<QWidget *>(DayED), static_cast<QWidget *>(DayDownBtn),
                       static_cast<QWidget *>(DayUpBtn), static_cast<QWidget *>(FirstCashLb),
                       static_cast<QWidget *>(FirstCashED)})
        w->setVisible(false);
    // The balances are rebuilt every time the accounts view is shown; on failure the list keeps
    // its old filter and the sum box reads unavailable.
    AccountBalances balances(*frame.dm);
    if (const Result built = balances.rebuild(); !built) {
        report(built);
        markUnavailable();
        CrdSumED->setText(frame.state.MyArabic ? QStringLiteral("غير متاح") : QStringLiteral("unavailable"));
        return;
    }
    applyListFilter();
}

// The search text is trimmed; the list is opened if needed, refreshed under m_busy, and then the
// current account is shown once.
void AccountsTab::applyListFilter()
{
    if (view() != AccountsView || !frame.managerMode())
        return;
    Table *list = table(QStringLiteral("Th1Tb"));
    if (!list)
        return;
    AccountBalances balances(*frame.dm);
    const AccountBalances::Filter filter{ThSearchED->text().trimmed(), ZeroChk->isChecked()};
    const TableFilter condition = balances.listFilter(filter);
    m_busy = true;
    if (!list->isActive())
        list->open();
    list->setFilter(condition);
    list->setFiltered(!condition.isEmpty());
    list->refresh();
    m_busy = false;
    // The box sums the accounts listed; its hint the two sides.
    if (const auto totals = balances.totals(filter)) {
        CrdSumED->setText(amountText(totals->sum()));
        CrdSumED->setToolTip(amountText(totals->positive) + QLatin1Char(' ') + amountText(totals->negative));
    } else {
        CrdSumED->setText(frame.state.MyArabic ? QStringLiteral("غير متاح") : QStringLiteral("unavailable"));
        CrdSumED->setToolTip(QString());
    }
    showCurrentAccount();
}

void AccountsTab::showCurrentAccount()
{
    Table *list = table(QStringLiteral("Th1Tb"));
    if (!list || !list->isActive())
        return;
    // A pending, unsaved row counts as no account.
    const bool hasRow = list->rowCount() > 0 && list->currentRow() >= 0 && !list->isPendingRow(list->currentRow());
    const QString name = hasRow ? list->asString(QStringLiteral("Name")) : QString();
    // The address book follows the name, which is empty when there is no row.
    if (Table *address = table(QStringLiteral("AddressTable")); address && address->isActive())
        AddressBook::followParty(*address, name);
    // With no account, the figures are cleared and every panel is hidden.
    if (!hasRow) {
        for (QLineEdit *e : {DeptED, CreditED, BalanceED})
            e->clear();
        BalanceSideLb->clear();
        for (Panel &p : panels)
            setPanelTotal(p.kind, 0, false);
        return;
    }
    AccountStatement statement(*frame.dm);
    AccountStatement::Sums sums;
    const Result r = statement.show(name, &sums);
    if (!r) {
        report(r);
        markUnavailable();
        return;
    }
    // The list shows what was written into it: the account's balance, or
    // the account gone when nothing of it is left (then the account that
    // takes its place is shown).
    const bool wasBusy = m_busy;
    // The caller's m_busy is restored afterwards rather than cleared, so a caller that holds it
    // keeps holding it.
    m_busy = true;
    list->refresh();
    if (r.value(QStringLiteral("Listed")).toBool())
        list->locate(QStringLiteral("Name"), name);
    m_busy = wasBusy;
    // The account left the list: the row that became current is shown instead, or the boxes are
    // cleared if none is left.
    if (!r.value(QStringLiteral("Listed")).toBool()) {
        showCurrentAccount();
        return;
    }
    showFigures(sums.debit(), sums.credit(), sums.balance());
    const QString side = AccountStatement::side(sums.balance(), frame.state.DecimalCount);
    // Any other side text, such as a balance of zero, leaves the label empty.
    const Notice caption = side == QLatin1String("Dept")     ? AccountSources::debitCaption()
                           : side == QLatin1String("Credit") ? AccountSources::creditCaption()
                                                              : Notice{};
    BalanceSideLb->setText(frame.state.MyArabic ? caption.arabic : caption.english);
    // Every panel is offered for display; setPanelTotal() hides those whose total is zero.
    for (Panel &p : panels)
        setPanelTotal(p.kind, sums.of(p.kind), true);
    // Opens the statement list the first time and refreshes it afterwards.
    if (Table *thema = table(QStringLiteral("ThemaOnePrTb")))
        thema->isActive() ? thema->refresh() : thema->open();
}

void AccountsTab::applyPeriod()
{
    if (view() != CashView || !frame.managerMode())
        return;
    // With nothing checked, the index -1 becomes 0, the first entry.
    const auto period = CashBox::Period(qMax(0, DateOptRG->itemIndex()));
    const bool withDay = period == CashBox::Period::Day || period == CashBox::Period::UpToDay;
    for (QWidget *w : {static_cast<QWidget *>(DayED), static_cast<QWidget *>(DayDownBtn),
                       static_cast<QWidget *>(DayUpBtn)})
        w->setVisible(withDay);
    FirstCashLb->setVisible(CashBox::countsOpeningCash(period));
    FirstCashED->setVisible(CashBox::countsOpeningCash(period));
    // The day box: today while it is empty.
    const QString typed = DayED->text().trimmed();
    // An unreadable typed day is passed on as it is; range.valid below tells whether the period
    // could be built.
    const QDate day = typed.isEmpty() ? frame.state.clock.today() : Dates::ReadDateText(typed);

    CashBox cash(*frame.dm);
    const CashBox::Range range = cash.range(period, day);
    for (Panel &p : panels) {
        Table *t = p.grid->table();
        // Salaries and old debts are not filtered by period; their panels are hidden at the end.
        if (!t || p.kind == M::Salaries || p.kind == M::OldDebts)
            continue;
        // Vouchers and documents have their own date conditions in the range.
        const bool voucher = p.kind == M::Payments || p.kind == M::Receipts;
        const TableFilter condition = voucher ? range.vouchers : range.documents;
        t->setFilter(condition);
        t->setFiltered(!condition.isEmpty());
    }
    CashBox::Figures figures;
    const Result r = cash.show(period, day, &figures);
    // The cash list is refreshed even when the figures failed.
    if (Table *list = table(QStringLiteral("CashOneTable")))
        list->isActive() ? list->refresh() : list->open();
    if (!r) {
        // A day being typed is not worth a message box at every key: the
        // boxes say the figures are unavailable and the side label why.
        markUnavailable();
        // An invalid range, such as a half-typed day, puts the reason in the side label instead of
        // a message box.
        if (range.valid)
            report(r);
        else
            BalanceSideLb->setText(r.text(frame.state.MyArabic));
        BalanceSideLb->setVisible(true);
        return;
    }
    BalanceSideLb->clear();
    BalanceSideLb->setVisible(false);
    // Withdrawals go in the debit box and deposits in the credit box.
    showFigures(figures.withdrawals(), figures.deposits(), figures.balance());
    // Shows 0 when the period has no opening cash.
    FirstCashED->setText(amountText(figures.openingCash.value_or(0)));
    setPanelTotal(M::Payments, figures.payments, true);
    setPanelTotal(M::Receipts, figures.receipts, true);
    setPanelTotal(M::Purchases, figures.purchases, true);
    setPanelTotal(M::Sales, figures.sales, true);
    setPanelTotal(M::ToUs, figures.toUs, true);
    setPanelTotal(M::FromUs, figures.fromUs, true);
    setPanelTotal(M::Salaries, 0, false);
    setPanelTotal(M::OldDebts, 0, false);
}

namespace {
// Registers the screen for the Accounts page.
const TabScreenRegistration page(TabPage::Accounts, screen<AccountsTab>());
} // namespace
