/*
 * Builds and runs the Purchases tab: a header of purchase invoices (supplier, date, number, cash
 * mark, total) above a grid of their lines, with a search by invoice number or supplier and a
 * hidden price look-up by item code. The line half shared with the Sale tab lives in a
 * DocumentGrid (m_lines), which posts the pending line, opens and closes the item chooser, stores
 * header values and reports failures; this class gives it the tables, the rule for which cells may
 * be typed into and what a chosen code becomes. Header table signals drive showHeader, and the
 * m_showing flag keeps the write-back handlers from storing while showHeader fills the boxes. The
 * price look-up (FindCodeCB) makes the invoices read-only through setLookUpReadOnly,
 * applyGridReadOnly and applyPreviousDataLock, and mayLeave switches it off before the invoice is
 * finished.
 */
#include "documents/gui/PurchasesTab.h"
#include "accounts/gui/VoucherTab.h"
#include "data/AmountRounding.h"
#include "app/gui/TabScreens.h"

#include "app/gui/TStoreForm.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/Table.h"
#include "data/TableFilter.h"
#include "documents/BillUtilities.h"
#include "documents/Dates.h"
#include "documents/DocumentFields.h"
#include "documents/DocumentRules.h"
#include "app/PrevDataLock.h"
#include "documents/DocumentOperations.h"
#include "printing/BillLayoutChoice.h"
#include "printing/BillPrinting.h"
#include "printing/gui/ReportPrinting.h"
#include "documents/gui/DocumentGrid.h"
#include "documents/gui/TNewInvForm.h"
#include "ui/KeyboardLayout.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "ui/gui/ScreenKeys.h"
#include "ui/gui/LanguageApplier.h"
#include "ui/gui/Messages.h"

#include <QAbstractItemDelegate>
#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QShortcut>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DocumentFields;

using DocumentControls::button;
using DocumentControls::check;
using DocumentControls::edit;
using DocumentControls::label;

// The line grid's columns in display order; enter() binds the grid with them and sizes each by the
// same field names.
const QStringList &PurchasesTab::lineFields()
{
    // Built once on the first call; every later call returns the same list.
    static const QStringList fields = {No, ItemCode, Discription, QStringLiteral("Kind"), QStringLiteral("Size"),
                                       Quantity, Rate1, Amount1, Note};
    return fields;
}

// The tab's screen description: its page, panel name, caption, the tables it uses and the grid
// status texts in both languages.
PurchasesTab::PurchasesTab(TStoreForm &w)
    : TabScreen(w, {TabPage::Purchases, QStringLiteral("InvPanel"), QStringLiteral("م&شتريات"), true,
                    {"AddressTable", "CodeTable", "InvoiceSTable", "InvoiceOneTable", "InvoiceOneTable1"},
                    {"InvoiceOneTable"},
                    QStringLiteral(" [ENTER] لإضافة عنصر  ,   [Ctrl]+[Del]لحذف عنصر"),
                    QStringLiteral("Use [ENTER] to add item, [Ctrl]+[Del] to Delete Record")}),
      m_window(w)
{
    // Yields 0 to 8 (the bound is exclusive); ChkNewPriseEdChange puts two of these before the
    // shown price. Held in a member function object, so it can be reassigned.
    randomDigit = [] { return int(QRandomGenerator::global()->bounded(9)); };
    // connectControls uses the widgets and m_lines made here, so building must come first or it
    // would dereference null pointers.
    buildControls();
    connectControls();
}

PurchasesTab::~PurchasesTab() = default;

QString PurchasesTab::languageTable() const { return QStringLiteral("TStoreForm-PurchasesTab"); }

bool PurchasesTab::arabic() const { return m_window.state.MyArabic; }

// Null when no data module is open; callers check before use.
DocumentRules *PurchasesTab::rules() const { return m_window.dm ? &DocumentRules::of(*m_window.dm) : nullptr; }

Table *PurchasesTab::header() const { return m_window.dm ? m_window.dm->InvoiceSTable : nullptr; }

Table *PurchasesTab::lines() const { return m_window.dm ? m_window.dm->InvoiceOneTable : nullptr; }

// ---------------------------------------------------------------------------
// building

void PurchasesTab::buildControls()
{
    // The tab screen's own layout, used as the vertical column the rows below are stacked in.
    auto *column = qobject_cast<QBoxLayout *>(layout());
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);

    // Navigator and the two searches.
    auto *navRow = new QHBoxLayout;
    // The header navigator; its insert button is rewired in connectControls to open the
    // new-invoice dialog.
    PurNav = new DbNavigator(QStringLiteral("PurNav"), DbNavigator::allButtons(), this);
    FindBCB = check(this, "FindBCB");
    CompBFind = edit(this, "CompBFind");
    // The search box for number or supplier, hidden until FindBCB is ticked.
    CompBFind->setStyleSheet(QStringLiteral("background: yellow; color: black;"));
    CompBFind->setVisible(false);
    CompBFind->setMaximumWidth(200);
    FindCodeCB = check(this, "FindCodeCB");
    // The price look-up's code box; it takes codes only from the chooser (see eventFilter), shown
    // while FindCodeCB is ticked.
    FindCodeEDI = edit(this, "FindCodeEDI");
    FindCodeEDI->setVisible(false);
    FindCodeEDI->setMaximumWidth(160);
    FindCodeEDI->setLayoutDirection(Qt::LeftToRight);
    // Steps back to the previous invoice holding the looked-up item; shown once a code is in
    // FindCodeEDI.
    JBtn = button(this, "JBtn");
    JBtn->setVisible(false);
    // The price is drawn yellow on yellow: only a held mouse button shows it.
    FindCodeEDIPrc = edit(this, "FindCodeEDIPrc", true);
    FindCodeEDIPrc->setStyleSheet(QStringLiteral("background: yellow; color: yellow;"));
    FindCodeEDIPrc->setVisible(false);
    FindCodeEDIPrc->setMaximumWidth(120);
    FindCodeEDIPrc->setLayoutDirection(Qt::LeftToRight);
    // Hidden follower of the current line's price: the follow lambda in connectControls writes
    // Rate1 into it, and its textChanged redraws FindCodeEDIPrc.
    ChkNewPriseEd = edit(this, "ChkNewPriseEd", true);
    ChkNewPriseEd->setVisible(false);
    navRow->addWidget(PurNav);
    navRow->addStretch(1);
    navRow->addWidget(FindBCB);
    navRow->addWidget(CompBFind);
    navRow->addWidget(FindCodeCB);
    navRow->addWidget(FindCodeEDI);
    navRow->addWidget(JBtn);
    navRow->addWidget(FindCodeEDIPrc);
    navRow->addWidget(ChkNewPriseEd);
    column->addLayout(navRow);

    // Header fields.
    auto *fields = new QGridLayout;
    ComED = edit(this, "ComED");
    // Supplier names are stored in capitals and limited to 50 characters.
    ComED->setMaxLength(50);
    DateEdit = edit(this, "DateEdit");
    DateEdit->setLayoutDirection(Qt::LeftToRight);
    DateEdit->setMaximumWidth(120);
    // Read-only: the number is set by the new-invoice dialog. Its text also decides the
    // opening-stock lock in applyGridReadOnly.
    InvED = edit(this, "InvED", true);
    InvED->setLayoutDirection(Qt::LeftToRight);
    InvED->setMaximumWidth(120);
    // Ticked means a cash invoice; CashCh beside it keeps the raw Cash value and stays hidden.
    CashChk1 = check(this, "CashChk1");
    CashCh = edit(this, "CashCh", true);
    CashCh->setVisible(false);
    TAED = edit(this, "TAED", true);
    TAED->setLayoutDirection(Qt::LeftToRight);
    // AlignAbsolute makes AlignRight mean the right edge even when the interface lays out right to
    // left.
    TAED->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    TAED->setMinimumWidth(140);
    QFont bold = TAED->font();
    bold.setBold(true);
    TAED->setFont(bold);
    SumBtn = button(this, "SumBtn");
    InvPayBtn = button(this, "InvPayBtn");
    PrintInv = button(this, "PrintInv");
    fields->addWidget(label(this, "Name2Lb", ComED), 0, 0);
    fields->addWidget(ComED, 0, 1);
    fields->addWidget(label(this, "Date2Lb", DateEdit), 0, 2);
    fields->addWidget(DateEdit, 0, 3);
    fields->addWidget(label(this, "No2Lb", InvED), 0, 4);
    fields->addWidget(InvED, 0, 5);
    fields->addWidget(CashChk1, 0, 6);
    fields->addWidget(CashCh, 0, 7);
    fields->addWidget(label(this, "Amount2Lb", TAED), 1, 0);
    fields->addWidget(TAED, 1, 1);
    fields->addWidget(SumBtn, 1, 2);
    fields->addWidget(InvPayBtn, 1, 3);
    fields->addWidget(PrintInv, 1, 4);
    fields->setColumnStretch(1, 1);
    column->addLayout(fields);

    // Lines.
    Panel14 = new QWidget(this);
    Panel14->setObjectName(QStringLiteral("Panel14"));
    auto *lineColumn = new QVBoxLayout(Panel14);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    PurOneNav = new DbNavigator(QStringLiteral("PurOneNav"), DbNavigator::allButtons(), Panel14);
    ReNumI = button(Panel14, "ReNumI");
    auto *lineCommands = new QHBoxLayout;
    lineCommands->addWidget(PurOneNav);
    lineCommands->addWidget(ReNumI);
    lineCommands->addStretch(1);
    BillGrd = new DbGrid(QStringLiteral("BillGrd"), Panel14);
    BillGrd->horizontalHeader()->setStretchLastSection(true);
    lineColumn->addLayout(lineCommands);
    lineColumn->addWidget(BillGrd, 1);
    column->addWidget(Panel14, 1);

    // The item chooser, over the line panel.
    LookItemPanel = new QFrame(Panel14);
    LookItemPanel->setObjectName(QStringLiteral("InvLookItemPanel"));
    LookItemPanel->setFrameShape(QFrame::StyledPanel);
    LookItemPanel->setAutoFillBackground(true);
    auto *chooser = new QHBoxLayout(LookItemPanel);
    LookItem = new QListView(LookItemPanel);
    LookItem->setObjectName(QStringLiteral("LookItem"));
    LookItem->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Shows the description of the highlighted code (see chosenChanged below).
    DDED = edit(LookItemPanel, "DDED", true);
    chooser->addWidget(LookItem, 1);
    chooser->addWidget(DDED, 2, Qt::AlignTop);
    // Hidden until openChooser shows it.
    LookItemPanel->setVisible(false);

    // The description, kind, size and amount come from the catalogue and
    // the totals and are never typed into; nothing is typed while the
    // invoice may not change (number 1 outside manager mode, the price
    // look-up, the previous-data lock); the item code only in barcode
    // input mode.
    m_lines = new DocumentGrid(m_window, BillGrd, Panel14, LookItemPanel, LookItem, [this] { return lines(); },
                               [this](const QString &field) {
                                   // Evaluated each time a cell editor is asked for, so the
                                   // read-only, look-up and lock states are read at that moment.
                                   // Example: with MainInputInvRG == 1 the item code cell opens
                                   // for a scanned code; with any other value it does not.
                                   return !m_gridReadOnly && !FindCodeCB->isChecked() && !m_locked
                                          && DocumentGrid::typedField(field, m_window.state.Options.MainInputInvRG == 1);
                               },
                               this);
    // Errors from the grid's cell editors go through the same report as the tab's own.
    m_lines->reportError = [this](const TableError &e) { reportFailure(e.english, e.arabic); };
    // An invalid value when nothing is highlighted gives an empty description.
    m_lines->chosenChanged = [this] { DDED->setText(m_lines->chosen(Discription).toString()); };

    // eventFilter handles Enter, Escape, focus and mouse events for each of these widgets.
    for (QWidget *wdg : {static_cast<QWidget *>(DateEdit), static_cast<QWidget *>(ComED),
                         static_cast<QWidget *>(InvED), static_cast<QWidget *>(BillGrd), static_cast<QWidget *>(LookItem),
                         static_cast<QWidget *>(FindCodeEDI), static_cast<QWidget *>(FindCodeEDIPrc)})
        wdg->installEventFilter(this);
    // A list view's mouse events arrive at its viewport, not at the view, so the viewport needs
    // the filter too.
    LookItem->viewport()->installEventFilter(this);
}

void PurchasesTab::connectControls()
{
    // Any navigator button refreshes the header and reapplies the lock.
    connect(PurNav, &DbNavigator::clicked, this, [this] { PurNavClick(); });
    // A scanned code ends with Enter inside the cell's editor: in barcode
    // input mode that Enter stores the line and opens the next, as on the
    // Sale tab, so that one scan is one line.
    connect(m_lines->delegate(), &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // SubmitModelCache is the hint the editor ends with on Enter. The call is queued
                // so BillGrdEnter runs after the editor is gone; while the editor still holds the
                // focus inside the grid, BillGrdEnter returns without acting.
                if (hint == QAbstractItemDelegate::SubmitModelCache && m_window.state.Options.MainInputInvRG == 1)
                    QMetaObject::invokeMethod(this, [this] { BillGrdEnter(); }, Qt::QueuedConnection);
            });
    // One confirmation shared by the two navigators and the grid's own delete key.
    auto confirm = [this] {
        return Messages::askYesNo(&m_window, arabic(), QStringLiteral("هل تريد حذف السجل؟"),
                                  QStringLiteral("Delete record?"));
    };
    PurNav->confirmDelete = confirm;
    PurOneNav->confirmDelete = confirm;
    BillGrd->confirmDelete = confirm;
    auto onError = [this](const TableError &e) { reportFailure(e.english, e.arabic); };
    PurNav->onError = onError;
    PurOneNav->onError = onError;
    BillGrd->onError = onError;
    // The header navigator's insert opens the new-invoice dialog; the line
    // navigator's opens the item chooser.
    if (QToolButton *insert = PurNav->button(DbNavigator::Insert)) {
        // disconnect() removes every connection of the button's signals, including the navigator's
        // own insert, so only the dialog creates an invoice.
        insert->disconnect();
        connect(insert, &QToolButton::clicked, this, [this] { openNewInvoice(); });
    }
    if (QToolButton *insert = PurOneNav->button(DbNavigator::Insert)) {
        // The line insert opens the chooser instead of appending an empty line.
        insert->disconnect();
        connect(insert, &QToolButton::clicked, this, [this] { InvOpenCode(); });
    }

    connect(SumBtn, &QPushButton::clicked, this, [this] { SumBtnClick(); });
    connect(InvPayBtn, &QPushButton::clicked, this, [this] { InvPayBtnClick(); });
    connect(PrintInv, &QPushButton::clicked, this, [this] { PrintInvClick(); });
    connect(ReNumI, &QPushButton::clicked, this, [this] { ReNumIClick(); });
    // The Edit menu stays hidden on this tab, but its paste key works here
    // as on the Sale tab.
    auto *paste = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_Insert), this);
    // Active only while the focus is in this tab or its children, so the key does not fire on
    // other tabs.
    paste->setContext(Qt::WidgetWithChildrenShortcut);
    connect(paste, &QShortcut::activated, this, [this] { PasteMenuClick(); });
    // Supplier names and their search follow "English Purch. Names"; dates
    // are typed with Latin digits.
    const AppState &state = m_window.state;
    // The lambdas read the option when the box takes the focus, so a changed option applies from
    // the next focus; true selects the Arabic keyboard, as the grid columns below show.
    KeyboardOnFocus::attach(ComED, m_window.keyboard, [&state] { return !state.Options.EngPurChk; });
    KeyboardOnFocus::attach(CompBFind, m_window.keyboard, [&state] { return !state.Options.EngPurChk; });
    KeyboardOnFocus::attach(DateEdit, m_window.keyboard, false);
    // clicked is emitted only by the user or click(), not by setChecked, so showHeader ticking the
    // box stores nothing.
    connect(CashChk1, &QCheckBox::clicked, this, [this] { CashChk1MouseUp(); });
    // toggled also fires when FindCodeCBClick unticks the box, so the search box is hidden then
    // too.
    connect(FindBCB, &QCheckBox::toggled, this, [this] { FindBCBClick(); });
    // The cashier's keys: a new invoice, the line typed saved, the search.
    ScreenKeys::attach(this, ScreenKeys::NewDocument, PurNav->button(DbNavigator::Insert),
                       [this] { ScreenKeys::clickIfOffered(PurNav->button(DbNavigator::Insert)); });
    ScreenKeys::attach(this, ScreenKeys::SaveLine, PurOneNav->button(DbNavigator::Post), [this] {
        BillGrd->setFocus();   // an open cell editor gives its text to the line first
        m_lines->postPending();
    });
    ScreenKeys::attach(this, ScreenKeys::Search, FindBCB, [this] {
        // click() toggles the box through its handler, which shows the search box before it gets
        // the focus.
        if (!FindBCB->isChecked())
            FindBCB->click();
        CompBFind->setFocus();
    });
    connect(CompBFind, &QLineEdit::textChanged, this, [this] { CompBFindChange(); });
    // toggled runs on programmatic unticking too (mayLeave, FindBCBClick), so leaving the look-up
    // always restores the filters and edits.
    connect(FindCodeCB, &QCheckBox::toggled, this, [this] { FindCodeCBClick(); });
    connect(FindCodeEDI, &QLineEdit::textChanged, this, [this] { FindCodeEDIChange(); });
    connect(JBtn, &QPushButton::clicked, this, [this] { JBtnClick(); });
    connect(ChkNewPriseEd, &QLineEdit::textChanged, this, [this] { ChkNewPriseEdChange(); });

    // Supplier names are kept in capitals.
    connect(ComED, &QLineEdit::textEdited, this, [this](const QString &text) {
        // textEdited fires only on user typing, so the setText below does not re-enter this
        // handler; the cursor is put back where it was.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = ComED->cursorPosition();
            ComED->setText(upper);
            ComED->setCursorPosition(pos);
        }
    });
    // Also runs when showHeader sets the text, so the read-only state and the current party follow
    // every invoice shown.
    for (QLineEdit *e : {ComED, InvED})
        connect(e, &QLineEdit::textChanged, this, [this] {
            applyGridReadOnly();
            m_window.state.CurrentParty = ComED->text();
            followPartyIfShown();
        });
    // The telephone box's Show event makes the address book catch up (see eventFilter).
    if (m_window.PhoneED)
        m_window.PhoneED->installEventFilter(this);
    // The typed supplier is stored when editing ends (Enter or focus out).
    connect(ComED, &QLineEdit::editingFinished, this, [this] { writeCompany(); });
    connect(DateEdit, &QLineEdit::editingFinished, this, [this] { writeDate(false); });
    // Runs when the grid's current column changes, choosing the keyboard for that field.
    connect(BillGrd, &DbGrid::columnEntered, this, [this](int c) {
        // Item codes follow "Item Codes in English"; notes are Arabic in
        // the Arabic interface; numbers are typed in English.
        const QString field = BillGrd->gridModel() ? BillGrd->gridModel()->fieldAt(c) : QString();
        if (field == ItemCode)
            m_window.keyboard.select(!m_window.state.Options.EngCodeChk);
        else if (field == Note)
            m_window.keyboard.select(arabic());
        else
            m_window.keyboard.select(false);
    });

    // Every change of the header's current row or its values redraws the boxes.
    if (Table *h = header()) {
        for (auto signal : {&Table::currentRowChanged, &Table::rowChanged})
            connect(h, signal, this, [this] { showHeader(); });
        // An open table follows a reset of its rows with the current row's
        // signal, which shows the invoice: shown once per move, not twice.
        // A reset with nothing after it is caught up once the operation
        // has returned; a closed table shows the empty header at once.
        connect(h, &Table::rowsReset, this, [this] {
            // A closed table sends no current-row signal, so the empty header is shown at once.
            Table *t = header();
            if (!t || !t->isActive())
                return showHeader();
            // showHeader clears this flag. When a current-row signal follows the reset, it shows
            // the invoice first and the queued call below does nothing; when none follows, the
            // queued call shows it once the operation has returned.
            m_headerPending = true;
            QMetaObject::invokeMethod(this, [this] {
                if (m_headerPending)
                    showHeader();
            }, Qt::QueuedConnection);
        });
        connect(h, &Table::allRowsChanged, this, [this] { showHeader(); });
        connect(h, &Table::rowsRemoved, this, [this] { showHeader(); });
    }
    // Keeps the hidden price follower on the current line's Rate1, empty when there is no line.
    if (Table *l = lines()) {
        // The hidden price follower: the price box changes with the line.
        auto follow = [this] {
            Table *t = lines();
            ChkNewPriseEd->setText(t && t->isActive() && t->currentRow() >= 0 ? t->asString(Rate1) : QString());
        };
        connect(l, &Table::currentRowChanged, this, follow);
        connect(l, &Table::rowChanged, this, follow);
        connect(l, &Table::rowsReset, this, follow);
    }
}

// ---------------------------------------------------------------------------
// entering and leaving

void PurchasesTab::enter()
{
    m_window.state.Screen.TNoteVisible = true;
    // The supplier's telephone beside the invoice, as the Sale tab shows the
    // customer's; showing the box makes it follow the supplier shown.
    m_window.PhoneED->setVisible(true);
    // The frame's copy button and the copy, paste and print commands are offered while this tab is
    // shown.
    m_window.CopyBtn->setVisible(true);
    m_window.enableMenuCommand(MenuCommand::CopyBillItems, true);
    m_window.enableMenuCommand(MenuCommand::PasteBillItems, true);
    m_window.enableMenuCommand(MenuCommand::Print, true);
    // Binds the grid to the lines table with the columns of lineFields; the widths below are in
    // characters.
    BillGrd->setTable(lines(), lineFields());
    BillGrd->setColumnChars(No, 4);
    BillGrd->setColumnChars(ItemCode, 14);
    BillGrd->setColumnChars(Discription, 34);
    BillGrd->setColumnChars(QStringLiteral("Kind"), 6);
    BillGrd->setColumnChars(QStringLiteral("Size"), 8);
    BillGrd->setColumnChars(Quantity, 9);
    BillGrd->setColumnChars(Rate1, 12);
    BillGrd->setColumnChars(Amount1, 14);
    reapplyColumnTitles(BillGrd);
    PurNav->setTable(header());
    PurOneNav->setTable(lines());
    applyInputMode();
    // Only an unmodified header edit is cancelled before moving to the newest invoice; a modified
    // one is left as it is.
    if (Table *h = header(); h && h->isActive()) {
        if (h->isEditing() && !h->isModified())
            h->cancel();
        h->last();
    }
    // Refreshes the header and applies the lock before showing it and setting the grid's read-only
    // state.
    PurNavClick();
    showHeader();
    applyGridReadOnly();
}

bool PurchasesTab::mayLeave()
{
    // Unticking runs FindCodeCBClick through toggled, clearing the filters before the invoice is
    // finished.
    if (FindCodeCB->isChecked())
        FindCodeCB->setChecked(false);
    // Leaving finishes the invoice shown: the line typed, the header, the
    // totals.
    if (m_window.dm) {
        // A refused finish keeps the user on the tab with the reason shown.
        const Result r = DocumentOperations(*m_window.dm).finishDocument(DocKind::Purchase);
        if (!r) {
            reportFailure(r.message().english, r.message().arabic);
            return false;
        }
    }
    // The chooser is closed only once leaving is allowed.
    closeChooser();
    return true;
}

void PurchasesTab::applyInputMode()
{
    // Keyboard input: the chooser fills the item code. Barcode input: the
    // code is scanned into the cell, with the catalogue's codes offered.
    const bool barcode = m_window.state.Options.MainInputInvRG == 1;
    // The catalogue codes are offered in the item code cell only in barcode input; an empty list
    // removes the offer.
    BillGrd->setPickList(ItemCode, barcode ? m_window.itemCodePickList() : QStringList());
}

// ---------------------------------------------------------------------------
// the new invoice

void PurchasesTab::openNewInvoice()
{
    Table *h = header();
    TDbForm *dm = m_window.dm;
    // No new invoice without an open header or while the price look-up is on.
    if (!h || !dm || !h->isActive() || FindCodeCB->isChecked())
        return;
    // A refused pending line keeps the user on it; no dialog opens.
    if (!postPendingLine())
        return;
    // The insert's rule removes an invoice left unfinished; the insert
    // itself is not kept: the dialog makes the invoice.
    if (h->append())
        h->cancel();
    else if (h->lastError().isError())
        reportFailure(h->lastError().english, h->lastError().arabic);
    // A new dialog each time; it deletes itself on close (WA_DeleteOnClose).
    NewInvForm = makeNewInvForm();
    NewInvForm->open();
}

TNewInvForm *PurchasesTab::makeNewInvForm()
{
    // The dialog is parented to the frame window and calls back into createInvoice and the status
    // panel.
    auto *dialog = new TNewInvForm(*m_window.dm, m_window.state, m_window.keyboard, &m_window);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->createInvoice = [this](const QString &company, const QDate &date, const QString &number) {
        return createInvoice(company, date, number);
    };
    dialog->showStatus = [this](const QString &ar, const QString &en) { setStatus(ar, en); };
    return dialog;
}

void PurchasesTab::makeOnDemandDialogs()
{
    // One for the picture only: the insert button makes a fresh one each
    // time, so that no typing of an earlier invoice is left in it.
    if (m_window.dm)
        makeNewInvForm();
}

bool PurchasesTab::createInvoice(const QString &company, const QDate &date, const QString &number)
{
    if (!m_window.dm)
        return false;
    // On failure the warning is parented to the dialog when it exists and false goes back to it.
    const Result r = DocumentOperations(*m_window.dm).newPurchaseInvoice(company, date, number);
    if (!r) {
        Messages::warn(NewInvForm ? static_cast<QWidget *>(NewInvForm) : &m_window, arabic(), r.message().arabic,
                       r.message().english);
        return false;
    }
    // Shows the new invoice, then puts the user on the item code cell in barcode input, or on the
    // grid otherwise.
    PurNavClick();
    if (m_window.state.Options.MainInputInvRG == 1)
        selectLineColumn(ItemCode);
    else if (isVisible())
        BillGrd->setFocus();
    return true;
}

// ---------------------------------------------------------------------------
// the header

void PurchasesTab::showHeader()
{
    Table *h = header();
    // Clears the pending flag set by a rows reset, so a queued catch-up does not show the invoice
    // again.
    m_headerPending = false;
    // While set, writeCompany, writeDate and CashChk1MouseUp return at once, so nothing is stored
    // while the boxes are filled from the row.
    m_showing = true;
    const bool has = h && h->isActive() && h->currentRow() >= 0;
    // A box the user is typing into keeps the unsaved text; it is overwritten only when it has no
    // focus or no changes.
    if (!ComED->hasFocus() || !ComED->isModified())
        ComED->setText(has ? h->asString(Company) : QString());
    if (!DateEdit->hasFocus() || !DateEdit->isModified())
        DateEdit->setText(has ? Dates::DateText(h->asDate(Date1)) : QString());
    InvED->setText(has ? h->asString(InvoiceNo) : QString());
    const QString cash = has ? h->asString(Cash) : QString();
    CashCh->setText(cash);
    // Cash "1" is on account and unticks the box; any other value ticks it. Example: with no
    // current row cash is empty, so the box shows ticked.
    CashChk1->setChecked(cash != QLatin1String("1"));
    // The payment button is only for an invoice on account.
    InvPayBtn->setVisible(has && cash == QLatin1String("1"));
    showTotal();
    m_showing = false;
}

void PurchasesTab::followPartyIfShown()
{
    DocumentControls::followPartyIfShown(this, m_window, table(QStringLiteral("AddressTable")));
}

void PurchasesTab::showTotal()
{
    Table *h = header();
    const bool has = h && h->isActive() && h->currentRow() >= 0;
    // The total as the table formats it for display.
    TAED->setText(has ? h->displayText(TotalAmount) : QString());
}

void PurchasesTab::PurNavClick()
{
    Table *h = header();
    if (!h || !h->isActive()) {
        showHeader();
        return;
    }
    // The lock is applied again after the refresh, since refresh and locate may change the invoice
    // shown.
    applyPreviousDataLock();
    // What other workstations stored is read again; an invoice being
    // edited stays in edit.
    if (!h->isEditing() && !FindCodeCB->isChecked()) {
        const int row = h->currentRow();
        // The refresh can lose the position; the number and supplier key finds the same invoice
        // again. No key when there was no current row.
        const QVariantList key = row >= 0 ? QVariantList{h->value(InvoiceNo), h->value(Company)} : QVariantList();
        h->refresh();
        if (!key.isEmpty())
            h->locate({InvoiceNo, Company}, key);
    }
    applyPreviousDataLock();
    showHeader();
}

void PurchasesTab::applyPreviousDataLock()
{
    // The frame decides the lock of the shown invoice, shows its banner and
    // status text and hands the decision back (prevDataLockSet).
    if (m_window.state.CurrentTab == TabPage::Purchases) {
        m_window.ChangePrevDataClick();
        return;
    }
    if (m_window.dm)
        prevDataLockSet(PrevDataLock::forTab(*m_window.dm, TabPage::Purchases));
}

void PurchasesTab::prevDataLockSet(const PrevDataLock::Decision &d)
{
    Table *h = header();
    const bool has = h && h->isActive() && h->currentRow() >= 0;
    // m_locked is also read by the cell rule, InvOpenCode and the chooser.
    m_locked = d.locked;
    const bool lookUp = FindCodeCB->isChecked();
    Panel14->setEnabled(!m_locked);
    ComED->setEnabled(!m_locked);
    DateEdit->setEnabled(!m_locked);
    CashChk1->setEnabled(!m_locked && !lookUp);
    // While the look-up is on, the navigator only moves. Unlike sales-side
    // documents, any invoice that may be changed may be deleted, not only
    // the newest.
    int flags = d.navigatorButtons & ~PrevDataLock::NbDelete;
    if (lookUp)
        flags &= PrevDataLock::NbFirst | PrevDataLock::NbPrior | PrevDataLock::NbNext | PrevDataLock::NbLast;
    else if (!m_locked && has && m_window.managerMode())
        flags |= PrevDataLock::NbDelete;
    const int shown = DocumentControls::showNavigatorButtons(PurNav, flags);
    // 30 pixels per shown button, at least one button's width.
    PurNav->setFixedWidth(std::max(1, shown) * 30);
}

void PurchasesTab::applyGridReadOnly() { applyGridReadOnly(m_window.managerMode()); }

void PurchasesTab::applyGridReadOnly(bool managerOn)
{
    // Invoice number 1 holds the opening stock: its lines change only in
    // manager mode.
    m_gridReadOnly = InvED->text() == QLatin1String("1") && !managerOn;
    const bool lookUp = FindCodeCB->isChecked();
    // No edit trigger at all while read-only or during the look-up; otherwise double click, F2 or
    // any key opens a cell.
    BillGrd->setEditTriggers(m_gridReadOnly || lookUp ? QAbstractItemView::NoEditTriggers
                                                      : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                                            | QAbstractItemView::AnyKeyPressed);
    // The line navigator and renumber follow the same rule as the cells.
    PurOneNav->setEnabled(!m_gridReadOnly && !lookUp);
    ReNumI->setEnabled(!m_gridReadOnly && !lookUp);
}

void PurchasesTab::managerModeSet(bool on) { applyGridReadOnly(on); }

void PurchasesTab::setStatus(const QString &ar, const QString &english, int panel)
{
    m_lines->setStatus(ar, english, panel);
}

void PurchasesTab::writeCompany()
{
    Table *h = header();
    // Skips while showHeader fills the box, without a current invoice, while the box is disabled
    // by the lock, or during the look-up.
    if (m_showing || !h || !h->isActive() || h->currentRow() < 0 || !ComED->isEnabled() || FindCodeCB->isChecked())
        return;
    // Compared and stored in capitals, so a name differing only in case from the stored one is not
    // stored again.
    const QString name = ComED->text().toUpper();
    if (name == h->asString(Company))
        return;
    // A refused store leaves the user told why; the header edit is cancelled so the row goes back
    // to its stored values before it is shown.
    if (!m_lines->storeHeaderValue(h, Company, name) && h->isEditing())
        h->cancel();
    showHeader();
}

void PurchasesTab::writeDate(bool today)
{
    Table *h = header();
    // A read-only date box means the look-up is on or the box is locked.
    if (m_showing || !h || !h->isActive() || h->currentRow() < 0 || !DateEdit->isEnabled() || DateEdit->isReadOnly()
        || FindCodeCB->isChecked())
        return;
    // `today` skips reading the box and stores the clock's date with the lifted post.
    QDate date = m_window.state.clock.today();
    // A text that is not a date stays as typed, with the user told why.
    if (!today && !m_lines->readDateBox(DateEdit, &date))
        return;
    // The same date is only rewritten in the standard text form.
    if (date == h->asDate(Date1)) {
        DateEdit->setText(Dates::DateText(date));
        return;
    }
    if (!m_lines->storeHeaderValue(h, Date1, date, today) && h->isEditing())
        h->cancel();
    // Cleared so the next showHeader may overwrite the box.
    DateEdit->setModified(false);
    // A new date can move the invoice in the invoices' order; PurNavClick refreshes and finds it
    // again by number and supplier.
    PurNavClick();
}

void PurchasesTab::CashChk1MouseUp()
{
    // Ticked means cash ("0"), not ticked on account ("1").
    Table *h = header();
    if (m_showing || !h || !h->isActive() || h->currentRow() < 0)
        return;
    // Example: ticking stores "0" (cash), unticking "1" (on account).
    const QString mark = CashChk1->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    if (!m_lines->storeHeaderValue(h, Cash, mark) && h->isEditing())
        h->cancel();
    showHeader();
}

void PurchasesTab::InvEDExit()
{
    Table *h = header();
    // Leaving the number box posts a modified header, then moves the user to the item code cell.
    if (h && h->isEditing() && h->isModified())
        h->post();
    selectLineColumn(ItemCode);
}

void PurchasesTab::SumBtnClick()
{
    DocumentRules *r = rules();
    if (!r || !postPendingLine())
        return;
    // Cleared first so reportRulesFailure shows only this call's reason; with empty fallbacks,
    // nothing is shown when the rules give none.
    r->clearFailure();
    if (!r->SumBtnClick())
        m_lines->reportRulesFailure(QString(), QString());
    // Shown even when summing failed, so the box matches what is stored.
    showTotal();
}

// ---------------------------------------------------------------------------
// lines

bool PurchasesTab::postPendingLine() { return m_lines->postPending(); }

void PurchasesTab::selectLineColumn(const QString &field) { m_lines->selectColumn(field); }

void PurchasesTab::BillGrdEnter()
{
    Table *l = lines();
    Table *h = header();
    // Nothing for a missing invoice, a locked panel, a read-only grid or during the look-up.
    if (!l || !h || !h->isActive() || h->currentRow() < 0 || !Panel14->isEnabled() || m_gridReadOnly
        || FindCodeCB->isChecked())
        return;
    // Enter from inside a cell editor is left to the editor; the closeEditor handler calls back
    // after it closes.
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != BillGrd && BillGrd->isAncestorOf(focus))
        return;
    // Keyboard input: post the line, then open the chooser for the next item.
    if (m_window.state.Options.MainInputInvRG != 1) {
        if (!postPendingLine())
            return;
        showTotal();
        InvOpenCode();
        return;
    }
    // Barcode input: the line typed is stored and the next opens after the
    // last one.
    const Result r = DocumentOperations(*m_window.dm).postScannedLine(DocKind::Purchase);
    if (!r)
        reportFailure(r.message().english, r.message().arabic);
    showTotal();
    selectLineColumn(ItemCode);
}

void PurchasesTab::InvOpenCode()
{
    Table *h = header();
    if (!m_window.dm || !h || !h->isActive())
        return;
    // Outside the look-up, the chooser needs a current invoice that is neither locked nor
    // read-only.
    if (!m_chooseForLookUp && (h->currentRow() < 0 || m_locked || m_gridReadOnly))
        return;
    // The look-up uses the chooser while the line panel is closed to edits.
    if (m_chooseForLookUp)
        LookItemPanel->setEnabled(true);
    m_lines->openChooser(QStringLiteral(" [ENTER] للإضافة والعودة         , [Esc] للتجاهل"),
                         QStringLiteral("Use [ENTER] to add & Back , [Esc] to Cancel"));
}


void PurchasesTab::InvExitChoseCode(bool add)
{
    // Back to the English keyboard whichever way the chooser closes.
    m_window.keyboard.select(false);
    const QString code = m_lines->chosen(ItemCode).toString();
    // In look-up mode the chosen code goes to FindCodeEDI, whose textChanged starts the search.
    if (m_chooseForLookUp) {
        // The look-up takes the code; the lines are not touched.
        m_chooseForLookUp = false;
        closeChooser();
        if (add && !code.isEmpty())
            FindCodeEDI->setText(code);
        FindCodeEDI->setFocus();
        return;
    }
    if (add && !code.isEmpty() && isVisible() && m_window.dm) {
        // The line stays unposted for the quantity and the price.
        const Result r = DocumentOperations(*m_window.dm).appendItem(DocKind::Purchase, code);
        if (!r)
            m_lines->report(r.message().english, r.message().arabic);
    }
    closeChooser();
    selectLineColumn(Quantity);
}

void PurchasesTab::closeChooser() { m_lines->closeChooser(); }

// ---------------------------------------------------------------------------
// copy, paste, renumber (the bill utilities)

bool PurchasesTab::runCommand(MenuCommand command)
{
    // Print only when Purchases is the current tab; false otherwise.
    if (command == MenuCommand::Print) {
        if (m_window.state.CurrentTab != TabPage::Purchases)
            return false;
        PrintInvClick();
        return true;
    }
    // Copy and paste go to the shared handler; any other command gives false.
    return DocumentGrid::runCommand(command, [this] { CopyMenuClick(); }, [this] { PasteMenuClick(); });
}

void PurchasesTab::CopyMenuClick()
{
    // A negative result from the utility counts as a failure.
    m_lines->runBillUtility([](BillUtilities &u) { return u.CopyMenuClick() >= 0; });
}

void PurchasesTab::PasteMenuClick()
{
    // The lines of the opening-stock invoice outside manager mode, and any
    // invoice while the price look-up is on, are not changed here.
    if (m_gridReadOnly || FindCodeCB->isChecked())
        return;
    // The total is redrawn after the paste since new lines change it.
    m_lines->runBillUtility([](BillUtilities &u) { return u.PasteMenuClick() >= 0; });
    showTotal();
    if (isVisible())
        BillGrd->setFocus();
}

void PurchasesTab::ReNumIClick()
{
    if (m_gridReadOnly || FindCodeCB->isChecked())
        return;
    m_lines->runBillUtility([](BillUtilities &u) { return u.ReNumIClick(); });
    // showHeader redraws the boxes, the total among them, after renumbering.
    showHeader();
}

// ---------------------------------------------------------------------------
// search by number or name

void PurchasesTab::FindBCBClick()
{
    // Search and look-up exclude each other; unticking FindCodeCB runs its own handler through
    // toggled.
    if (FindBCB->isChecked()) {
        CompBFind->setVisible(true);
        JBtn->setVisible(false);
        FindCodeEDI->setVisible(false);
        if (FindCodeCB->isChecked())
            FindCodeCB->setChecked(false);
        if (isVisible())
            CompBFind->setFocus();
        return;
    }
    // Clearing fires textChanged, so CompBFindChange removes the filter before the box is hidden.
    CompBFind->clear();
    CompBFind->setVisible(false);
}

void PurchasesTab::CompBFindChange()
{
    Table *h = header();
    if (!h || !h->isActive())
        return;
    const QString text = CompBFind->text();
    if (text.isEmpty()) {
        h->setFiltered(false);
    } else {
        // All-digit text is an invoice number, matched exactly; other text matches the supplier's
        // start. Example: "125" finds invoice 125, "AL" the suppliers starting with AL.
        bool isNumber = false;
        text.toLongLong(&isNumber);
        // Supplier names are compared as typed (case-sensitive).
        h->setFilterCaseInsensitive(false);
        h->setFilter(isNumber ? TableFilter::equals(InvoiceNo, text) : TableFilter::prefix(Company, text));
        h->setFiltered(true);
    }
    // The newest invoice of the result is shown.
    if (!h->isEmpty())
        h->last();
    PurNavClick();
}

// ---------------------------------------------------------------------------
// the price look-up

void PurchasesTab::setLookUpReadOnly(bool on)
{
    // While the look-up is on, nothing of the invoices can be changed.
    for (Table *t : {header(), lines()})
        if (t && t->isEditing())
            t->cancel();
    ComED->setReadOnly(on);
    DateEdit->setReadOnly(on);
    // Both read FindCodeCB, so they must run after it has changed.
    applyGridReadOnly();
    applyPreviousDataLock();
}

void PurchasesTab::showPriceColumns(bool on)
{
    // Price and amount columns are hidden while the hidden price box shows, and the total with
    // them.
    for (const QString &f : {Rate1, Amount1}) {
        const int c = BillGrd->columnOf(f);
        if (c >= 0)
            BillGrd->setColumnHidden(c, !on);
    }
    TAED->setVisible(!FindCodeEDIPrc->isVisible());
}

void PurchasesTab::FindCodeCBClick()
{
    Table *h = header();
    Table *l = lines();
    if (FindCodeCB->isChecked()) {
        // A refused pending line unticks the box, which re-enters this method through toggled and
        // runs the leaving branch below.
        if (!postPendingLine()) {
            FindCodeCB->setChecked(false);
            return;
        }
        CompBFind->clear();
        CompBFind->setVisible(false);
        if (FindBCB->isChecked())
            FindBCB->setChecked(false);
        setLookUpReadOnly(true);
        FindCodeEDI->setVisible(true);
        if (isVisible())
            FindCodeEDI->setFocus();
        return;
    }
    // Back to entering invoices, on the invoice shown before.
    const QVariantList key = h && h->currentRow() >= 0 ? QVariantList{h->value(InvoiceNo), h->value(Company)}
                                                       : QVariantList();
    {
        // Blocked so clearing does not run FindCodeEDIChange; the steps below do its work.
        const QSignalBlocker block(FindCodeEDI);
        FindCodeEDI->clear();
    }
    JBtn->setVisible(false);
    FindCodeEDI->setVisible(false);
    FindCodeEDIPrc->setVisible(false);
    if (l) {
        l->setFiltered(false);
    }
    setLookUpReadOnly(false);
    showPriceColumns(true);
    // Returns to the invoice shown during the look-up, found by number and supplier.
    if (h && !key.isEmpty())
        h->locate({InvoiceNo, Company}, key);
    TAED->setVisible(true);
    PurNavClick();
}

void PurchasesTab::FindCodeEDIChange()
{
    Table *h = header();
    Table *l = lines();
    if (!h || !l)
        return;
    const QString code = FindCodeEDI->text();
    // An empty code removes the line filter and shows the prices again.
    if (code.isEmpty()) {
        l->setFiltered(false);
        JBtn->setVisible(false);
        FindCodeEDIPrc->setVisible(false);
        showPriceColumns(true);
        return;
    }
    // Lines are filtered to the code and the header goes to its newest invoice; JBtnClick then
    // steps back to one holding the item.
    l->setFilter(TableFilter::equals(ItemCode, code));
    l->setFiltered(true);
    h->last();
    JBtn->setVisible(true);
    JBtnClick();
}

// The invoice lies before the one shown, usually not far: looked for from
// there back among the invoices read, else by its whole key (the key the
// invoices are kept in order by, found at once).
static bool goBackTo(Table *h, const QString &number, const QString &company, const QDate &date)
{
    // Example: current row 10 with the match at row 7 moves by -3; moveBy returns the distance
    // moved, so zero counts as not found.
    for (int row = h->currentRow() - 1; row >= 0; --row)
        if (h->valueAt(row, InvoiceNo).toString() == number && h->valueAt(row, Company).toString() == company)
            return h->moveBy(row - h->currentRow()) != 0;
    // Not among the rows read: located by the full ordering key.
    return h->locate({Date1, Company, InvoiceNo}, {date, company, number});
}

void PurchasesTab::JBtnClick()
{
    Table *h = header();
    Table *l = lines();
    const QString code = FindCodeEDI->text();
    if (!h || !l || code.isEmpty() || !h->isActive())
        return;
    // Back from the invoice shown (at least one step: the newest invoice is
    // the one being entered) to the nearest one holding the item, in the
    // invoices' order (date, supplier, number); the first invoice when none
    // does. One query finds it, however many invoices lie between.
    if (h->currentRow() > 0) {
        // Forward-only, as the single result row is read once.
        QSqlQuery q(m_window.dm->database().connection());
        q.setForwardOnly(true);
        // The row comparison picks invoices before the shown one in (date, supplier, number)
        // order, and EXISTS keeps those with a line of the code; descending order with LIMIT 1
        // gives the nearest. Table names come from sqlName; the values are bound.
        bool ran = q.prepare(QStringLiteral("SELECT h.InvoiceNo, h.Company, h.Date1 FROM %1 h WHERE (h.Date1, h.Company, "
                                            "h.InvoiceNo) < (?, ?, ?) AND EXISTS (SELECT 1 FROM %2 l WHERE l.InvoiceNo "
                                            "= h.InvoiceNo AND l.Company = h.Company AND l.ItemCode = ?) ORDER BY "
                                            "h.Date1 DESC, h.Company DESC, h.InvoiceNo DESC LIMIT 1")
                                 .arg(h->sqlName(), l->sqlName()));
        if (ran) {
            q.addBindValue(h->asDate(Date1));
            q.addBindValue(h->asString(Company));
            q.addBindValue(h->asString(InvoiceNo));
            q.addBindValue(code);
            ran = q.exec();
        }
        // On a failed prepare or exec nothing moves; the error text goes to the diagnostic memo.
        if (!ran)
            // The invoice shown stays; the reason goes to the diagnostics.
            m_window.SqlErrorMemo->appendPlainText(q.lastError().text());
        else if (!q.next() || !goBackTo(h, q.value(0).toString(), q.value(1).toString(), q.value(2).toDate()))
            h->first();
    }
    showHeader();
    // The lines are filtered to the code, so the box shows only when the invoice shown has the
    // item.
    FindCodeEDIPrc->setVisible(l->isActive() && !l->isEmpty());
    showPriceColumns(!FindCodeEDIPrc->isVisible());
    // setText emits nothing when the text is unchanged, so the price box is redrawn explicitly
    // below.
    ChkNewPriseEd->setText(l->currentRow() >= 0 ? l->asString(Rate1) : QString());
    ChkNewPriseEdChange();
}

void PurchasesTab::ChkNewPriseEdChange()
{
    Table *l = lines();
    if (!FindCodeEDIPrc->isVisible() || !l || l->currentRow() < 0)
        return;
    // Example: Rate1 12.5 with DecimalCount 2 gives "12.50", shown after two random digits, such
    // as "3712.50".
    const QString price = AmountRounding::fixed(l->asDouble(Rate1), m_window.state.DecimalCount);
    FindCodeEDIPrc->setText(QString::number(randomDigit()) + QString::number(randomDigit()) + price);
}

// ---------------------------------------------------------------------------
// failures and language

void PurchasesTab::InvPayBtnClick()
{
    // A payment towards an invoice on account, to its supplier. The line
    // being typed is stored first.
    Table *h = header();
    Table *l = lines();
    if (!h || !h->isActive() || h->currentRow() < 0)
        return;
    // The line being typed is posted first; a refusal is reported and no voucher opens.
    if (l && l->isEditing() && !l->post()) {
        reportFailure(l->lastError().english, l->lastError().arabic);
        return;
    }
    const QString about =
        QStringLiteral("دفعة عن الفاتورة  ") + h->asString(InvoiceNo) + QStringLiteral("  ــــــ");
    // Opens a new payment voucher for the supplier with the invoice number in its text, when the
    // Pay voucher tab exists.
    if (VoucherTab *pay = VoucherTab::of(m_window, VoucherKind::Pay))
        pay->openNewVoucher(h->asString(Company), about);
}

void PurchasesTab::reportFailure(const QString &english, const QString &ar) { m_lines->report(english, ar); }

void PurchasesTab::languageChanged(bool) { reapplyColumnTitles(BillGrd); }

// ---------------------------------------------------------------------------
// keys and focus

bool PurchasesTab::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    // Called only once a key press is known, as the cast holds only for key events.
    const auto key = [event] { return static_cast<QKeyEvent *>(event)->key(); };
    // The type is tested first, so key() runs only on a key press.
    const bool enter = type == QEvent::KeyPress && (key() == Qt::Key_Return || key() == Qt::Key_Enter);
    // Showing the telephone box brings the address book up to the supplier shown.
    if (m_window.PhoneED && watched == m_window.PhoneED) {
        if (type == QEvent::Show)
            followPartyIfShown();
    } else if (DocumentControls::dateBoxEvent(watched, event, DateEdit, *m_lines, [this] { writeDate(true); })) {
    } else if (watched == InvED) {
        if (type == QEvent::FocusOut)
            InvEDExit();
    } else if (watched == BillGrd) {
        if (type == QEvent::FocusIn)
            setStatus(QStringLiteral("[ENTER] لإضافة عنصر    , [Ctrl]+[Del]لحذف عنصر"),
                      QStringLiteral("Use [ENTER] to add item, [Ctrl]+[Del] to Delete Record"));
        else if (type == QEvent::FocusOut && !LookItemPanel->isVisible())
            setStatus(QString(), QString());
        else if (enter) {
            // Enter is consumed so the grid's own Enter handling does not run.
            BillGrdEnter();
            return true;
        } else if (type == QEvent::KeyPress && (m_gridReadOnly || FindCodeCB->isChecked())
                   && (key() == Qt::Key_Delete || key() == Qt::Key_Insert))
            return true;   // nothing of this invoice may change here
    } else if (watched == LookItem || watched == LookItem->viewport()) {
        // Enter takes the highlighted code; Escape closes without it.
        if (enter) {
            InvExitChoseCode(true);
            return true;
        }
        if (type == QEvent::KeyPress && key() == Qt::Key_Escape) {
            InvExitChoseCode(false);
            return true;
        }
        // Queued so the list view handles the click and updates the highlighted item before it is
        // read.
        if (type == QEvent::MouseButtonDblClick || (type == QEvent::MouseButtonRelease && watched == LookItem->viewport())) {
            QMetaObject::invokeMethod(this, [this] { InvExitChoseCode(true); }, Qt::QueuedConnection);
        } else if (type == QEvent::FocusOut && watched == LookItem
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            setStatus(QString(), QString());
        }
    } else if (watched == FindCodeEDI) {
        // Enter in the look-up box opens the chooser in look-up mode, unless the grid is
        // read-only; the key is consumed either way.
        if (enter) {
            if (!m_gridReadOnly) {
                m_chooseForLookUp = true;
                InvOpenCode();
            }
            return true;
        }
        // Any printable key is refused and the box cleared: codes come only from the chooser. Tab
        // and Backtab still move the focus.
        if (type == QEvent::KeyPress && !static_cast<QKeyEvent *>(event)->text().isEmpty() && key() != Qt::Key_Tab
            && key() != Qt::Key_Backtab) {
            Messages::warn(&m_window, arabic(), QStringLiteral("اضغط ادخال لاختيار عنصر"),
                           QStringLiteral("Press Enter to chose item "));
            FindCodeEDI->clear();
            return true;
        }
    } else if (watched == FindCodeEDIPrc) {
        // Holding the mouse button on the price box shows its text in black; releasing hides it
        // again and returns the focus to the code box.
        if (type == QEvent::MouseButtonPress) {
            FindCodeEDIPrc->setStyleSheet(QStringLiteral("background: yellow; color: black;"));
        } else if (type == QEvent::MouseButtonRelease) {
            FindCodeEDIPrc->setStyleSheet(QStringLiteral("background: yellow; color: yellow;"));
            FindCodeEDI->setFocus();
        }
    }
    // Every event, handled or not, also goes to the base screen's filter unless consumed above.
    return TabScreen::eventFilter(watched, event);
}

namespace {
// Registered at static initialisation, so the Purchases page is built as a PurchasesTab.
const TabScreenRegistration page(TabPage::Purchases, screen<PurchasesTab>());
} // namespace

void PurchasesTab::PrintInvClick()
{
    Table *h = header();
    if (!m_window.dm || !h || !h->isActive() || h->currentRow() < 0 || !isVisible())
        return;
    // The line being typed is stored first: the paper shows what is stored.
    if (h->isEditing() && h->isModified())
        writeCompany();
    // Finishes the invoice only when the header or a line is in edit; a refusal stops the
    // printing.
    if (Table *l = lines(); h->isEditing() || (l && l->isEditing())) {
        const Result finished = DocumentOperations(*m_window.dm).finishDocument(DocKind::Purchase);
        if (!finished) {
            reportFailure(finished.message().english, finished.message().arabic);
            return;
        }
    }
    const AppState &state = m_window.state;
    BillPrintRequest request;
    request.kind = DocKind::Purchase;
    // The number and supplier identify the invoice to print.
    request.number = h->value(QStringLiteral("InvoiceNo")).toString();
    request.company = h->value(QStringLiteral("Company")).toString();
    request.layout = BillLayoutChoice::chosen(state);
    request.arabic = state.MyArabic;
    // Sends the report to the tab's sendReport when one is set, otherwise to the screen with the
    // preview option.
    struct Output : ReportOutput {
        PurchasesTab *tab;
        Result send(const Report &report) override
        {
            if (tab->sendReport)
                return tab->sendReport(report);
            return ScreenOutput(tab, tab->m_window.state.Options.preview).send(report);
        }
    } output;
    output.tab = this;
    // A failure to print is shown and logged like any other refusal.
    const Result r = BillPrinting(*m_window.dm).print(request, output);
    if (!r)
        reportFailure(r.message().english, r.message().arabic);
}
