/*
 * Runs the screen for payment or receipt vouchers: a form showing one voucher of the table, a
 * navigator with added Save and Cancel buttons, a search row, a side list of unprinted voucher
 * numbers, and a VoucherListPanel that takes the form's place while it is open. A table row
 * reaches the boxes through showVoucher, which sets m_showing while it fills them. Typing calls
 * markPending, which enables Save and Cancel, and saveEntry reads the amount and date and hands an
 * Entry to VoucherOperations::saveVoucher. Navigator buttons, searching, opening the list and
 * leaving the tab all save pending edits first and stop if the save is refused. The
 * VoucherOperations object is created on first use by ops(), and prevDataLockSet decides whether
 * the form is editable.
 */
#include "data/AmountRounding.h"
#include "printing/gui/ListOutput.h"
#include "accounts/gui/VoucherTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/VoucherFields.h"
#include "accounts/gui/VoucherListPanel.h"
#include "app/gui/TStoreForm.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "documents/gui/DocumentGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

using namespace VoucherFields;

namespace {

// The status bar says nothing of its own on these tabs (emptied on entering,
// not left with the page before's text).
TabInfo infoOf(VoucherKind kind)
{
    // The Pay info also lists "PayOptTB" beside its table, while the Credit info lists only its
    // table.
    if (kind == VoucherKind::Pay)
        return {TabPage::Pay,       QStringLiteral("PayPanel"), QStringLiteral("سندات ال&صرف"), false,
                {QStringLiteral("PayTable"), QStringLiteral("PayOptTB")}, {QStringLiteral("PayTable")}, QStringLiteral(""),
                QStringLiteral("")};
    return {TabPage::Credit,    QStringLiteral("CreditPanel"), QStringLiteral("سندات ال&قبض"), false,
            {QStringLiteral("CreditTable")}, {QStringLiteral("CreditTable")}, QStringLiteral(""), QStringLiteral("")};
}

template <class W>
W *named(QWidget *parent, const QString &name)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}

// An amount as typed: blanks around it and thousands separators allowed,
// nothing else; "nan" and "inf" are no amounts.

} // namespace

VoucherTab::VoucherTab(TStoreForm &f, VoucherKind kind) : TabScreen(f, infoOf(kind)), m_kind(kind)
{
    const bool pay = kind == VoucherKind::Pay;
    // p prefixes most widget names, and n numbers the label names, e.g. Pay gives "PayNoEd" and
    // "NoLbl7", Credit gives "CrdNoEd" and "NoLbl8".
    const QString p = pay ? QStringLiteral("Pay") : QStringLiteral("Crd");
    const QString n = pay ? QStringLiteral("7") : QStringLiteral("8");

    HeadPanel = named<QWidget>(this, p + QStringLiteral("HeadPanel"));
    auto *form = new QGridLayout(HeadPanel);
    NoLbl = named<QLabel>(HeadPanel, QStringLiteral("NoLbl") + n);
    NameLbl = named<QLabel>(HeadPanel, QStringLiteral("NameLbl") + n);
    DateLbl = named<QLabel>(HeadPanel, QStringLiteral("DateLbl") + n);
    AboutLbl = named<QLabel>(HeadPanel, QStringLiteral("AboutLbl") + n);
    AmountLbl = named<QLabel>(HeadPanel, QStringLiteral("AmountLbl") + n);
    NoEd = named<QLineEdit>(HeadPanel, p + QStringLiteral("NoEd"));
    NoEd->setReadOnly(true);
    // With click focus only, the number box is outside the Tab chain, so Enter's focusNextChild in
    // eventFilter passes over it.
    NoEd->setFocusPolicy(Qt::ClickFocus);
    DocumentControls::numberBox(NoEd);
    NameEd = named<QLineEdit>(HeadPanel, p + QStringLiteral("NameEd"));
    DateEd = named<QLineEdit>(HeadPanel, p + QStringLiteral("DateEd"));
    DocumentControls::numberBox(DateEd);
    QWidget *about = nullptr;
    if (pay) {
        AboutCB = named<QComboBox>(HeadPanel, p + QStringLiteral("AboutCB"));
        // Typed text is never added to the heading list; whatever stands in the edit line is read
        // through currentText.
        AboutCB->setEditable(true);
        AboutCB->setInsertPolicy(QComboBox::NoInsert);
        AboutCB->setMaxVisibleItems(13);
        about = AboutCB;
    } else {
        AboutEd = named<QLineEdit>(HeadPanel, p + QStringLiteral("AboutEd"));
        about = AboutEd;
    }
    AmountEd = named<QLineEdit>(HeadPanel, p + QStringLiteral("AmountEd"));
    DocumentControls::numberBox(AmountEd);
    NoLbl->setBuddy(NoEd);
    NameLbl->setBuddy(NameEd);
    DateLbl->setBuddy(DateEd);
    AboutLbl->setBuddy(about);
    AmountLbl->setBuddy(AmountEd);
    StarLb = named<QLabel>(HeadPanel, p + QStringLiteral("StarLb"));
    StarLb->setStyleSheet(QStringLiteral("QLabel { color: #00308f; font-weight: bold; }"));
    // The note on "*": one label per language, as the rest of the window.
    HintEnglish = named<QLabel>(HeadPanel, pay ? QStringLiteral("Label31") : QStringLiteral("Label24"));
    HintArabic = named<QLabel>(HeadPanel, pay ? QStringLiteral("Label28") : QStringLiteral("Label7"));
    for (QLabel *hint : {HintEnglish, HintArabic}) {
        hint->setWordWrap(true);
        hint->setStyleSheet(QStringLiteral("QLabel { color: #7a0000; }"));
    }
    showOnlyInEnglish(HintEnglish);
    showOnlyInArabic(HintArabic);

    int row = 0;
    // Rows run No, Date, Name, About, Amount, then the star label. Both hints share the last row,
    // each spanning the two columns.
    const QList<QPair<QLabel *, QWidget *>> fields{
        {NoLbl, NoEd}, {DateLbl, DateEd}, {NameLbl, NameEd}, {AboutLbl, about}, {AmountLbl, AmountEd}};
    for (const auto &[label, box] : fields) {
        form->addWidget(label, row, 0);
        form->addWidget(box, row, 1);
        ++row;
    }
    form->addWidget(StarLb, row++, 1);
    form->addWidget(HintEnglish, row, 0, 1, 2);
    form->addWidget(HintArabic, row++, 0, 1, 2);
    form->setColumnStretch(1, 1);

    Nav = new DbNavigator(p + QStringLiteral("Nav"),
                          {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last,
                           DbNavigator::Insert, DbNavigator::Delete},
                          this);
    SaveBtn = named<QToolButton>(Nav, p + QStringLiteral("SaveBtn"));
    SaveBtn->setText(QStringLiteral("✔"));
    SaveBtn->setMinimumWidth(30);
    CancelBtn = named<QToolButton>(Nav, p + QStringLiteral("CancelBtn"));
    CancelBtn->setText(QStringLiteral("✖"));
    CancelBtn->setMinimumWidth(30);
    // Each insert goes before the layout's last item, so Save comes first and Cancel second, both
    // ahead of that last item.
    if (auto *l = qobject_cast<QBoxLayout *>(Nav->layout())) {
        l->insertWidget(l->count() - 1, SaveBtn);
        l->insertWidget(l->count() - 1, CancelBtn);
    }
    // Both stay disabled until markPending finds an edit on a current row.
    SaveBtn->setEnabled(false);
    CancelBtn->setEnabled(false);

    SearchChk = named<QCheckBox>(this, pay ? QStringLiteral("PayChk") : QStringLiteral("CrdChk"));
    SearchEd = named<QLineEdit>(this, p + QStringLiteral("SearchEd"));
    SearchEd->setVisible(false);
    ShowAllBtn = named<QPushButton>(this, pay ? QStringLiteral("ShowAllPayBtn") : QStringLiteral("ShowAllCrdBtn"));
    PrintBtn = named<QPushButton>(this, p + QStringLiteral("PrintBtn"));
    // Vouchers go to paper with the printing of vouchers; until then the
    // button keeps its place and says so.
    PrintBtn->setEnabled(false);

    PrtLb = named<QLabel>(this, pay ? QStringLiteral("PayPrtLb") : QStringLiteral("CrdPrtLb"));
    PrtLb->setWordWrap(true);
    PrtList = named<QListWidget>(this, p + QStringLiteral("PrtList"));
    PrtList->setMaximumWidth(160);
    PrtList->setLayoutDirection(Qt::LeftToRight);
    // The unprinted list and its label appear only when rebuildNotPrinted finds numbers.
    PrtLb->setVisible(false);
    PrtList->setVisible(false);

    // This widget is HeadPanel's parent, and the code below hides and shows the whole entry area
    // through HeadPanel->parentWidget().
    auto *entry = named<QWidget>(this, p + QStringLiteral("EntryPanel"));
    auto *entryColumn = new QVBoxLayout(entry);
    entryColumn->setContentsMargins(0, 0, 0, 0);
    auto *navRow = new QHBoxLayout;
    navRow->addWidget(Nav, 1);
    navRow->addWidget(PrintBtn);
    entryColumn->addLayout(navRow);
    entryColumn->addWidget(HeadPanel);
    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(SearchChk);
    searchRow->addWidget(SearchEd, 1);
    searchRow->addStretch(1);
    searchRow->addWidget(ShowAllBtn);
    entryColumn->addLayout(searchRow);
    entryColumn->addStretch(1);
    auto *side = new QVBoxLayout;
    side->addWidget(PrtLb);
    side->addWidget(PrtList, 1);
    auto *body = new QHBoxLayout;
    body->addWidget(entry, 1);
    body->addLayout(side);

    // The list panel gets its operations and messages through this tab, so it shares the object
    // ops() creates lazily.
    AllPanel = new VoucherListPanel(kind, this);
    AllPanel->setVisible(false);
    AllPanel->operations = [this] { return ops(); };
    AllPanel->showResult = [this](const Result &r) { showResult(r); };
    // The entry area and the list panel stretch equally in the page, and only one of them is
    // visible at a time.
    auto *page = qobject_cast<QBoxLayout *>(layout());
    page->addLayout(body, 1);
    page->addWidget(AllPanel, 1);
    ListOutput::addGridExport(
        *this, AllPanel->PrintBtn, pay ? QStringLiteral("AllPayExportBtn") : QStringLiteral("AllCrdExportBtn"),
        AllPanel->Grid,
        pay ? Notice{QStringLiteral(" سندات الصرف"), QStringLiteral("Pay Voucher")}
            : Notice{QStringLiteral("سندات القبض"), QStringLiteral("Credit Voucher")},
        [this](const ListTable &list) {
            // The footer totals the list's last column with DecimalCount decimals, or with 2 when
            // DecimalCount is 0 or less.
            return ListTables::totalFooter(ListOutput::columnSum(list, int(list.columns.size()) - 1),
                                           frame.state.DecimalCount > 0 ? frame.state.DecimalCount : 2);
        });

    // One table backs both the navigator and the list panel.
    Table *t = table(pay ? QStringLiteral("PayTable") : QStringLiteral("CreditTable"));
    Nav->setTable(t);
    AllPanel->setTable(t);
    // navigate returns true for the buttons it handles itself or when the save is refused, and
    // false for the plain moves after refreshing the table.
    Nav->runInstead = [this](DbNavigator::Button b) { return navigate(b); };
    connect(Nav, &DbNavigator::clicked, this, [this] { showVoucher(); });
    if (t) {
        // While edits are pending, row changes and resets do not redraw the boxes, so the typed
        // text survives them.
        connect(t, &Table::currentRowChanged, this, [this] {
            if (!m_pending)
                showVoucher();
        });
        connect(t, &Table::rowsReset, this, [this] {
            if (!m_pending)
                showVoucher();
        });
    }
    if (frame.dm)
        connect(&VoucherRules::of(*frame.dm), &VoucherRules::notPrintedChanged, this, [this](int k) {
            // The signal carries the kind as an int, and only the tab of that kind rebuilds its
            // list.
            if (k == int(m_kind))
                rebuildNotPrinted();
        });

    connect(SaveBtn, &QToolButton::clicked, this, [this] { saveEntry(); });
    connect(CancelBtn, &QToolButton::clicked, this, [this] { cancelEntry(); });
    // setText does not emit textEdited, but setEditText does emit editTextChanged; m_showing keeps
    // those programmatic fills from marking an edit.
    for (QLineEdit *box : {NameEd, DateEd, AmountEd})
        connect(box, &QLineEdit::textEdited, this, [this] { markPending(); });
    if (AboutCB) {
        connect(AboutCB, &QComboBox::editTextChanged, this, [this] { markPending(); });
    } else {
        connect(AboutEd, &QLineEdit::textEdited, this, [this] { markPending(); });
    }
    connect(NameEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        // The name box writes capitals, as names are stored.
        if (text != text.toUpper()) {
            const int at = NameEd->cursorPosition();
            NameEd->setText(text.toUpper());
            NameEd->setCursorPosition(at);
        }
    });
    // The combo's line edit gets the filter as well, because it is the edit line that receives the
    // keys while typing.
    for (QWidget *box : {static_cast<QWidget *>(NameEd), about, static_cast<QWidget *>(AmountEd),
                         static_cast<QWidget *>(DateEd)})
        box->installEventFilter(this);
    if (AboutCB)
        AboutCB->lineEdit()->installEventFilter(this);

    // Unchecking clears the text, and search then runs with an empty query, which drops the
    // search.
    connect(SearchChk, &QCheckBox::toggled, this, [this](bool on) {
        SearchEd->setVisible(on);
        SearchEd->clear();
        search();
        if (on)
            SearchEd->setFocus();
    });
    connect(SearchEd, &QLineEdit::textEdited, this, [this] { search(); });
    connect(ShowAllBtn, &QPushButton::clicked, this, [this] {
        // Pending edits are saved before the list opens; a refused save keeps the form.
        if (!saveEntry())
            return;
        // Unchecking runs the toggled handler, so the table is searched with an empty query before
        // the list applies its own filter.
        SearchChk->setChecked(false);
        HeadPanel->parentWidget()->setVisible(false);
        PrtLb->setVisible(false);
        PrtList->setVisible(false);
        bool ok = false;
        // Only the payment list needs headings for its About choice; the receipt list gets an
        // empty list.
        const QStringList headings = m_kind == VoucherKind::Pay && ops() ? ops()->headings(&ok) : QStringList();
        AllPanel->TitleLb->setText(m_kind == VoucherKind::Pay ? QStringLiteral("Pay Voucher سند صرف")
                                                              : QStringLiteral("Credit Voucher سند قبض"));
        // The grid's column titles come from the form's current captions, in the grid's field
        // order No, Name, Date, About, Amount.
        AllPanel->open(headings,
                       {NoLbl->text(), NameLbl->text(), DateLbl->text(), AboutLbl->text(), AmountLbl->text()},
                       arabic());
    });
    // Once the list is closed, the form comes back, shows the table's current voucher, and the
    // unprinted list may reappear because the panel is now hidden.
    connect(AllPanel, &VoucherListPanel::closed, this, [this] {
        HeadPanel->parentWidget()->setVisible(true);
        showVoucher();
        rebuildNotPrinted();
    });
}

VoucherOperations *VoucherTab::ops()
{
    // Nothing is created while frame.dm is null, and callers then get null. navigate checks for it
    // before calling insertVoucher and deleteVoucher, which use it unchecked.
    if (!m_ops && frame.dm)
        m_ops = std::make_unique<VoucherOperations>(*frame.dm);
    return m_ops.get();
}

bool VoucherTab::arabic() const { return frame.state.MyArabic; }

QString VoucherTab::languageTable() const
{
    return m_kind == VoucherKind::Pay ? QStringLiteral("TStoreForm-PayTab") : QStringLiteral("TStoreForm-CreditTab");
}

VoucherTab *VoucherTab::of(TStoreForm &frame, VoucherKind kind)
{
    return qobject_cast<VoucherTab *>(frame.screen(kind == VoucherKind::Pay ? TabPage::Pay : TabPage::Credit));
}

void VoucherTab::showResult(const Result &r)
{
    // Only refusals are shown, so callers may pass any result here without testing it.
    if (!r.ok())
        frame.warnUser(r.message().arabic, r.message().english);
}

// ---------------------------------------------------------------------------
// showing

void VoucherTab::enter()
{
    // Entering always starts on the form, with the headings refilled and the last voucher current.
    AllPanel->setVisible(false);
    HeadPanel->parentWidget()->setVisible(true);
    fillHeadings();
    if (VoucherOperations *o = ops()) {
        const Result r = o->goToLast(m_kind);
        if (!r)
            showResult(r);
    }
    // Any edit left unsaved is dropped on entering.
    m_pending = false;
    showVoucher();
    rebuildNotPrinted();
}

void VoucherTab::fillHeadings()
{
    if (!AboutCB || !ops())
        return;
    bool ok = false;
    const QStringList headings = ops()->headings(&ok);
    // The typed About text is kept across the refill: the index is cleared and the text put back,
    // and m_showing stops the editTextChanged this emits from marking an edit.
    m_showing = true;
    const QString typed = AboutCB->currentText();
    AboutCB->clear();
    AboutCB->addItems(headings);
    AboutCB->setCurrentIndex(-1);
    AboutCB->setEditText(typed);
    m_showing = false;
}

QString VoucherTab::aboutText() const { return AboutCB ? AboutCB->currentText() : AboutEd->text(); }

void VoucherTab::setAboutText(const QString &text)
{
    if (AboutCB) {
        // The index is cleared first, so the text stands on its own and does not select a list
        // item.
        AboutCB->setCurrentIndex(-1);
        AboutCB->setEditText(text);
    } else {
        AboutEd->setText(text);
    }
}

void VoucherTab::showVoucher()
{
    Table *t = Nav->table();
    // The boxes stay blank when the table is closed, has no current row, or the current row is not
    // yet stored.
    const bool has = t && t->isActive() && t->currentRow() >= 0 && !t->isPendingRow(t->currentRow());
    m_showing = true;
    NoEd->setText(has ? t->asString(No1) : QString());
    NameEd->setText(has ? t->asString(Name) : QString());
    DateEd->setText(has && t->asDate(Date1).isValid() ? Dates::DateText(t->asDate(Date1)) : QString());
    setAboutText(has ? t->asString(Bayan) : QString());
    // The amount is shown with DecimalCount decimals, e.g. 12.5 with DecimalCount 2 gives "12.50";
    // a null amount leaves the box blank.
    AmountEd->setText(has && !t->isNull(Amount)
                          ? QString::number(t->asDouble(Amount), 'f', frame.state.DecimalCount)
                          : QString());
    // The Star field picks one of two notes, and each note is written in the language in use.
    const bool starred = has && VoucherRules::isStarred(t->asString(Star));
    StarLb->setText(!has ? QString()
                    : starred
                        ? (arabic() ? QStringLiteral("يؤثر في الربح ولا يؤثر في الذمم")
                                    : QStringLiteral("Efficts on WIN  && not Efficts on DEPT "))
                        : (arabic() ? QStringLiteral("لا يؤثر في الربح و يؤثر في الذمم")
                                    : QStringLiteral("not Efficts on WIN  &&  Efficts on DEPT ")));
    // The captions write a plain "&" doubled, as captions with keys do.
    StarLb->setText(StarLb->text().replace(QStringLiteral("&&"), QStringLiteral("&")));
    m_showing = false;
    // Showing a voucher drops any pending state, so Save and Cancel go back to disabled.
    m_pending = false;
    SaveBtn->setEnabled(false);
    CancelBtn->setEnabled(false);
    // Another voucher shown: the lock is decided again for it.
    if (frame.state.CurrentTab == index())
        frame.ChangePrevDataClick();
}

void VoucherTab::rebuildNotPrinted()
{
    bool ok = false;
    // The numbers are looked up only when the ShowUnprinted option is on and operations exist;
    // otherwise the list is emptied.
    const QStringList numbers = frame.state.Options.ShowUnprinted && ops() ? ops()->notPrinted(m_kind, &ok) : QStringList();
    PrtList->clear();
    PrtList->addItems(numbers);
    // The list stays hidden while the list panel is open, even if it has numbers.
    const bool shown = !numbers.isEmpty() && !AllPanel->isVisible();
    PrtLb->setVisible(shown);
    PrtList->setVisible(shown);
}

void VoucherTab::prevDataLockSet(const PrevDataLock::Decision &lock)
{
    m_locked = lock.locked;
    HeadPanel->setEnabled(!m_locked);
    // Delete is first taken out of what the decision allows and then put back only under the
    // condition below.
    int shown = lock.navigatorButtons & ~PrevDataLock::NbDelete;
    // Deleting a stored voucher is a manager's act, and only the last one
    // (the numerically highest) may go.
    if (!m_locked && frame.managerMode() && ops() && ops()->isLastVoucher(m_kind))
        shown |= PrevDataLock::NbDelete;
    DocumentControls::showNavigatorButtons(Nav, shown);
    SaveBtn->setVisible(!m_locked);
    CancelBtn->setVisible(!m_locked);
    Table *t = Nav->table();
    // Focus moves to the amount only when a current row exists in an editable, visible form with
    // the amount box still empty.
    if (!m_locked && isVisible() && t && t->currentRow() >= 0 && AmountEd->text().isEmpty())
        AmountEd->setFocus();
}

void VoucherTab::managerModeSet(bool) 
{
    // A change of manager mode asks for the lock decision again, but only while this tab is
    // current.
    if (frame.state.CurrentTab == index())
        frame.ChangePrevDataClick();
}

void VoucherTab::languageChanged(bool)
{
    // The captions and star note depend on the language, so the voucher is drawn again.
    showVoucher();
}

void VoucherTab::beforeLanguageSwitch()
{
    // The list is closed before the language changes, and the date format goes back to day first.
    AllPanel->close();
}

void VoucherTab::optionsRead()
{
    rebuildNotPrinted();
}

// ---------------------------------------------------------------------------
// entering and saving

void VoucherTab::markPending()
{
    // Programmatic fills and forms without a current row never mark an edit.
    if (m_showing)
        return;
    Table *t = Nav->table();
    if (!t || !t->isActive() || t->currentRow() < 0)
        return;
    m_pending = true;
    SaveBtn->setEnabled(true);
    CancelBtn->setEnabled(true);
}

bool VoucherTab::saveEntry()
{
    // Without pending edits this returns true at once, so callers can use it as a gate before any
    // move.
    if (!m_pending)
        return true;
    VoucherOperations *o = ops();
    if (!o)
        return false;
    Table *t = Nav->table();
    VoucherOperations::Entry entry;
    entry.name = NameEd->text();
    entry.about = aboutText();
    const QString amountText = AmountEd->text().trimmed();
    if (!amountText.isEmpty()) {
        // An amount that cannot be read stops the save with a warning, and the edits stay pending.
        const std::optional<double> amount = AmountRounding::readAmount(amountText, true);
        if (!amount) {
            frame.warnUser(QStringLiteral("المبلغ غير صحيح: %1").arg(amountText),
                           QStringLiteral("Not an amount: %1").arg(amountText));
            AmountEd->setFocus();
            return false;
        }
        entry.amount = *amount;
    } else if (t && !t->isNull(Amount)) {
        entry.amount = 0.0;
    }
    const QString dateText = DateEd->text().trimmed();
    if (!dateText.isEmpty()) {
        // A blank date box leaves entry.date as Entry sets it; text that gives an invalid date
        // stops the save.
        entry.date = Dates::ReadDateText(dateText);
        if (!entry.date.isValid()) {
            frame.warnUser(QStringLiteral("التاريخ غير صحيح: %1 (يوم/شهر/سنة)").arg(dateText),
                           QStringLiteral("Not a date: %1 (day/month/year)").arg(dateText));
            DateEd->setFocus();
            return false;
        }
    }
    const Result r = o->saveVoucher(m_kind, entry);
    // m_pending stays true on a refusal, so the next move or Save tries the same boxes again.
    if (!r) {
        // What was typed stays in the boxes; the voucher is not stored.
        if (t && t->isEditing())
            t->cancel();
        showResult(r);
        return false;
    }
    m_pending = false;
    showVoucher();
    rebuildNotPrinted();
    return true;
}

void VoucherTab::cancelEntry()
{
    // With pending cleared, showVoucher refills the boxes from the stored row.
    m_pending = false;
    showVoucher();
}

// Leaving the tab is refused exactly when the pending edits cannot be saved.
bool VoucherTab::mayLeave() { return saveEntry(); }

bool VoucherTab::openNewVoucher(const QString &name, const QString &about)
{
    VoucherOperations *o = ops();
    if (!o || !frame.TNote)
        return false;
    // Switching tabs asks the current screen to let go. If it refuses, the index is unchanged and
    // nothing opens.
    if (frame.TNote->currentIndex() != index()) {
        frame.TNote->setCurrentIndex(index());
        // The screen left refused to be left (its own message said why).
        if (frame.TNote->currentIndex() != index())
            return false;
    } else if (!saveEntry()) {
        return false;
    }
    const Result r = o->newVoucherFor(m_kind, name, about);
    if (!r) {
        showResult(r);
        return false;
    }
    showVoucher();
    rebuildNotPrinted();
    // The new voucher already carries the name and About, so the cursor goes to the amount.
    AmountEd->setFocus();
    return true;
}

// ---------------------------------------------------------------------------
// the navigator

bool VoucherTab::navigate(int button)
{
    // Whatever the button, what the boxes hold is saved first; a refused
    // save keeps the voucher shown.
    if (!saveEntry())
        return true;
    VoucherOperations *o = ops();
    if (!o)
        return true;
    switch (button) {
    case DbNavigator::Insert: insertVoucher(); return true;
    case DbNavigator::Delete: deleteVoucher(); return true;
    case DbNavigator::Last: {
        // The table is refreshed before jumping, so the last voucher includes those stored
        // elsewhere.
        Table *t = Nav->table();
        if (t)
            t->refresh();
        const Result r = o->goToLast(m_kind);
        showResult(r);
        return true;
    }
    default: {
        // Other workstations' vouchers are seen on every move.
        if (Table *t = Nav->table(); t && t->isActive())
            t->refresh();
        // Returning false leaves the move itself to the navigator.
        return false;
    }
    }
}

void VoucherTab::insertVoucher()
{
    const Result r = ops()->newVoucher(m_kind);
    if (!r) {
        showResult(r);
        return;
    }
    showVoucher();
    rebuildNotPrinted();
    // A new voucher starts at the name box.
    NameEd->setFocus();
}

void VoucherTab::deleteVoucher()
{
    if (!frame.askYesNo(QStringLiteral("هل تريد حذف السند؟"), QStringLiteral("Delete the voucher?")))
        return;
    const Result r = ops()->deleteVoucher(m_kind);
    if (!r) {
        showResult(r);
        return;
    }
    // After a deletion the last voucher becomes current, and a refusal of that move is shown as
    // well.
    const Result last = ops()->goToLast(m_kind);
    showResult(last);
    rebuildNotPrinted();
}

void VoucherTab::setToday()
{
    // A locked or disabled form ignores the shortcut.
    if (m_locked || !HeadPanel->isEnabled())
        return;
    DateEd->setText(Dates::DateText(frame.state.clock.today()));
    // The date is marked as an edit and saved at once, so no Save is needed.
    m_pending = true;
    saveEntry();
}

void VoucherTab::search()
{
    if (!saveEntry() || !ops())
        return;
    // An unchecked search box sends an empty query.
    const Result r = ops()->search(m_kind, SearchChk->isChecked() ? SearchEd->text() : QString());
    showResult(r);
    showVoucher();
}

bool VoucherTab::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DateEd) {
        // Today's date by a double click, or by releasing Ctrl in the box.
        if (event->type() == QEvent::MouseButtonDblClick) {
            setToday();
            return true;
        }
        if (event->type() == QEvent::KeyRelease && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control) {
            setToday();
            return false;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            // Enter goes through the boxes; in the amount box it saves.
            if (watched == AmountEd) {
                // Enter in the amount box saves instead of moving on, even when the save is
                // refused.
                saveEntry();
                return true;
            }
            focusNextChild();
            return true;
        }
        // Escape is taken only while edits are pending; otherwise it goes on to the tab's own
        // handling.
        if (key->key() == Qt::Key_Escape && m_pending) {
            cancelEntry();
            return true;
        }
    }
    return TabScreen::eventFilter(watched, event);
}

namespace {
// Each voucher kind registers its own page, and both pages are built from this class.
const TabScreenRegistration payPage(TabPage::Pay, [](TStoreForm &frame) -> TabScreen * {
    return new VoucherTab(frame, VoucherKind::Pay);
});
const TabScreenRegistration creditPage(TabPage::Credit, [](TStoreForm &frame) -> TabScreen * {
    return new VoucherTab(frame, VoucherKind::Credit);
});
} // namespace
