/*
 * Runs the sale screen, which handles four kinds of document: bills, price lists and returns both
 * ways. The BillPrice radio group picks the kind, and kind(), header() and lines() turn that
 * choice into the DocumentRules tables that every navigator, box and grid is bound to. showHeader
 * fills the header boxes whenever the shown header table signals a change; the m_showing flag
 * makes writeCompany and CashChkMouseUp ignore the echoes of those fills. Lines are added through
 * the item chooser (keyboard input) or by scanning into the code cell (barcode input), and both
 * paths post through DocumentOperations and then refresh the total. While enter() runs, m_inEnter
 * stops refreshes and the opening of line tables, so each table is read only once.
 */
#include "documents/gui/SaleTab.h"

#include "accounts/StockList.h"
#include "accounts/gui/VoucherTab.h"
#include "app/gui/TabScreens.h"

#include "app/gui/TStoreForm.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/PrefixSearch.h"
#include "data/Table.h"
#include "documents/BillUtilities.h"
#include "documents/Dates.h"
#include "documents/DocumentFields.h"
#include "app/PrevDataLock.h"
#include "documents/DocumentOperations.h"
#include "documents/gui/DocumentGrid.h"
#include "documents/gui/TNewBillForm.h"
#include "printing/BillLayoutChoice.h"
#include "printing/BillPrinting.h"
#include "printing/gui/ReportPrinting.h"
#include "printing/gui/TMoneyForm.h"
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
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

using namespace DocumentFields;

namespace {

// The name that languageTable() hands the frame for this screen's translations.
const QString LanguageTableName = QStringLiteral("TStoreForm-SaleTab");

} // namespace

using DocumentControls::button;
using DocumentControls::edit;
using DocumentControls::label;
using DocumentControls::numberBox;

// The line grid's columns in display order. BillPriceClick binds the grid with them and gives
// every column a width except Note, the last one, which takes the remaining space because the last
// section stretches.
const QStringList &SaleTab::lineFields()
{
    // A function-local static, built on the first call, so the returned reference stays valid for
    // the program's life.
    static const QStringList fields = {No,  ItemCode, Discription, QStringLiteral("Kind"), QStringLiteral("Size"),
                                       Quantity, Rate1, Amount1, QStringLiteral("Note")};
    return fields;
}

// Passes TabScreen the page descriptor: the page id, object name, caption, a flag, two lists of
// table object names, and the Arabic and English status hints.
SaleTab::SaleTab(TStoreForm &w)
    : TabScreen(w,
                {TabPage::Sale, QStringLiteral("SalePanel"), QStringLiteral("م&بيعات"), false,
                 {"AddressTable", "CodeTable", "SaleSTable", "SaleOneTable", "SaleOneTable1", "PriceSTable",
                  "PriceOneTable", "BToUsSTable", "BToUsOneTable", "BFromUsSTable", "BFromUsOneTable"},
                 {"SaleOneTable", "PriceOneTable", "BToUsOneTable", "BFromUsOneTable"},
                 QStringLiteral(" [ENTER] لإضافة عنصر ,      [Ctrl]+[Del]لحذف عنصر"),
                 QStringLiteral("Use [ENTER] to add itme, [Ctrl]+[Del] to Delete Record")}),
      m_window(w)
{
    // The argument is ignored, so every caller gets the same bilingual question. The navigators
    // and the grid all reach this through their own confirmDelete hooks.
    confirmDelete = [this](bool) {
        return m_window.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?"));
    };
    // buildControls must run first, because connectControls connects to the widgets it creates and
    // would otherwise use null pointers.
    buildControls();
    connectControls();
}

SaleTab::~SaleTab() = default;

QStringList SaleTab::tableObjects() const
{
    // On a server every table read is a round trip. enter() always shows
    // bills: the price lists and returns wait until they are chosen (opened
    // lines of every kind would each be read again at every move of the
    // shown header: they all follow it), and the bills' lines are opened
    // once the newest bill is shown, so that they are read once.
    QStringList objects = TabScreen::tableObjects();
    // The year's sale lines as a whole serve the Store tab's figures;
    // nothing this tab shows or checks reads them.
    objects.removeAll(QStringLiteral("SaleOneTable1"));
    // Without rules (no data module), only SaleOneTable1 is removed. Otherwise every kind's line
    // table and every header table except the bills' is dropped, from kind 0 up to FromUs.
    if (DocumentRules *r = rules())
        for (int k = 0; k <= int(DocKind::FromUs); ++k) {
            objects.removeAll(r->lineTable(DocKind(k))->objectName());
            if (DocKind(k) != DocKind::Bill)
                objects.removeAll(r->headerTable(DocKind(k))->objectName());
        }
    return objects;
}

QString SaleTab::languageTable() const { return LanguageTableName; }

bool SaleTab::arabic() const { return m_window.state.MyArabic; }

DocumentRules *SaleTab::rules() const { return m_window.dm ? &DocumentRules::of(*m_window.dm) : nullptr; }

// Radio indexes 0 to 3 map straight onto DocKind. Any other index, for example -1 when nothing is
// checked, falls back to Bill.
DocKind SaleTab::kind() const
{
    const int k = BillPrice->itemIndex();
    return k >= 0 && k <= 3 ? DocKind(k) : DocKind::Bill;
}

// Null when there is no data module; every caller checks for that before using the table.
Table *SaleTab::header() const { return rules() ? rules()->headerTable(kind()) : nullptr; }

// Like header(), this follows the radio choice at the moment of the call, so a stored pointer can
// go stale after a kind switch.
Table *SaleTab::lines() const { return rules() ? rules()->lineTable(kind()) : nullptr; }

// ---------------------------------------------------------------------------
// building

void SaleTab::buildControls()
{
    // The result of the cast is used without a check, so the tab must already carry a box layout
    // when this runs.
    auto *column = qobject_cast<QBoxLayout *>(layout());
    column->setContentsMargins(4, 4, 4, 4);
    column->setSpacing(4);
    setAutoFillBackground(true);

    // Title and kind.
    auto *kindRow = new QHBoxLayout;
    Label1 = label(this, "Label1");
    QFont titleFont = Label1->font();
    titleFont.setBold(true);
    // The title is 1.4 times the base point size. applyKindColours later recomputes it from the
    // kind's own font.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.4);
    Label1->setFont(titleFont);
    BillPrice = new MoneyRadioGroup(QStringLiteral("BillPrice"),
                                    {QStringLiteral("&Bill"), QStringLiteral("&Price List"), QStringLiteral("Back &To us"),
                                     QStringLiteral("Back &From us")},
                                    this);
    // Bill is the starting kind; enter() chooses it again on every visit.
    BillPrice->setItemIndex(0);
    kindRow->addWidget(Label1);
    kindRow->addStretch(1);
    kindRow->addWidget(BillPrice);
    column->addLayout(kindRow);

    // Header navigator and the search.
    auto *navRow = new QHBoxLayout;
    SaleSNav = new DbNavigator(QStringLiteral("SaleSNav"), DbNavigator::allButtons(), this);
    SaleSNavRefresh = new QToolButton(SaleSNav);
    SaleSNavRefresh->setObjectName(QStringLiteral("SaleSNavRefresh"));
    SaleSNavRefresh->setText(QStringLiteral("⟳"));
    SaleSNavRefresh->setMinimumWidth(30);
    // Inserts the refresh button before the navigator layout's last item; with five items, for
    // example, it goes in at index 4.
    if (auto *l = qobject_cast<QBoxLayout *>(SaleSNav->layout()))
        l->insertWidget(l->count() - 1, SaleSNavRefresh);
    FindSCB = new QCheckBox(this);
    FindSCB->setObjectName(QStringLiteral("FindSCB"));
    CompSFind = edit(this, "CompSFind");
    // The search box is only visible while FindSCB is ticked (see FindSCBClick).
    CompSFind->setStyleSheet(QStringLiteral("background: yellow; color: black;"));
    CompSFind->setVisible(false);
    CompSFind->setMaximumWidth(220);
    navRow->addWidget(SaleSNav);
    navRow->addStretch(1);
    navRow->addWidget(FindSCB);
    navRow->addWidget(CompSFind);
    column->addLayout(navRow);

    // Header fields.
    auto *fields = new QGridLayout;
    NoEd = edit(this, "NoEd", true);
    numberBox(NoEd);
    NoEd->setMaximumWidth(110);
    DatED = edit(this, "DatED");
    DatED->setLayoutDirection(Qt::LeftToRight);
    DatED->setMaximumWidth(120);
    CompED = edit(this, "CompED");
    CompED->setMaxLength(50);
    CashChk = new QCheckBox(this);
    CashChk->setObjectName(QStringLiteral("CashChk"));
    // The hidden CashEd carries the stored CASH text as is. CashChk shows the opposite of the
    // on-account mark.
    CashEd = edit(this, "CashEd", true);
    CashEd->setVisible(false);
    taedS = edit(this, "taedS", true);
    numberBox(taedS);
    QFont totalFont = taedS->font();
    totalFont.setBold(true);
    taedS->setFont(totalFont);
    taedS->setMinimumWidth(140);
    FindSumBtnSale = button(this, "FindSumBtnSale");
    ShowPriceChk = new QCheckBox(this);
    ShowPriceChk->setObjectName(QStringLiteral("ShowPriceChk"));
    PriceLb = label(this, "PriceLb");
    PriceLb->setLayoutDirection(Qt::LeftToRight);
    // Starts hidden. ShowPriceChk toggles it, and DocumentRules::lastCostChanged supplies its
    // text.
    PriceLb->setVisible(false);
    fields->addWidget(label(this, "NoEdLb", NoEd), 0, 0);
    fields->addWidget(NoEd, 0, 1);
    fields->addWidget(label(this, "DatEDLb", DatED), 0, 2);
    fields->addWidget(DatED, 0, 3);
    fields->addWidget(label(this, "CompEDLb", CompED), 0, 4);
    fields->addWidget(CompED, 0, 5);
    fields->addWidget(CashChk, 0, 6);
    fields->addWidget(CashEd, 0, 7);
    fields->addWidget(label(this, "taedSLb", taedS), 1, 0);
    fields->addWidget(taedS, 1, 1, 1, 2);
    fields->addWidget(FindSumBtnSale, 1, 3);
    fields->addWidget(ShowPriceChk, 1, 4);
    fields->addWidget(PriceLb, 1, 5);
    fields->setColumnStretch(5, 1);
    column->addLayout(fields);

    // Document commands; the ones whose work is not part of the program yet
    // are shown disabled, with a hint that says so.
    auto *commands = new QHBoxLayout;
    CrSaleBtn = button(this, "CrSaleBtn");
    PrintBill = button(this, "PrintBill");
    SalNoPrintBtn = button(this, "SalNoPrintBtn");
    ReNumS = button(this, "ReNumS");
    for (QPushButton *b : {CrSaleBtn, PrintBill, SalNoPrintBtn, ReNumS})
        commands->addWidget(b);
    // Kept hidden until showHeader finds an on-account document that is not a price list.
    CrSaleBtn->setVisible(false);
    commands->addStretch(1);
    column->addLayout(commands);

    // Lines.
    Panel10 = new QWidget(this);
    Panel10->setObjectName(QStringLiteral("Panel10"));
    auto *lineColumn = new QVBoxLayout(Panel10);
    lineColumn->setContentsMargins(0, 0, 0, 0);
    SaleOneNav = new DbNavigator(QStringLiteral("SaleOneNav"), DbNavigator::allButtons(), Panel10);
    SaleBillGRD = new DbGrid(QStringLiteral("SaleBillGRD"), Panel10);
    SaleBillGRD->horizontalHeader()->setStretchLastSection(true);
    lineColumn->addWidget(SaleOneNav);
    lineColumn->addWidget(SaleBillGRD, 1);
    column->addWidget(Panel10, 1);

    // The unprinted-documents list.
    NoPrintSal = new QPlainTextEdit(this);
    NoPrintSal->setObjectName(QStringLiteral("NoPrintSal"));
    NoPrintSal->setReadOnly(true);
    NoPrintSal->setMaximumHeight(60);
    NoPrintSal->setVisible(false);
    auto *notPrinted = new QHBoxLayout;
    // Kept so that SalNoPrintBtnClick can set the row's direction each time it refreshes the list.
    m_notPrintedRow = notPrinted;
    SalPrtLb = label(this, "SalPrtLb");
    SalPrtLb->setVisible(false);
    PrintAllBtn = button(this, "PrintAllBtn");
    PrintAllBtn->setVisible(false);
    notPrinted->addWidget(PrintAllBtn);
    notPrinted->addWidget(SalPrtLb);
    notPrinted->addWidget(NoPrintSal, 1);
    column->addLayout(notPrinted);

    // The name list, opened from CompED over the panel.
    NameSLook = new QListWidget(this);
    NameSLook->setObjectName(QStringLiteral("NameSLook"));
    NameSLook->setVisible(false);
    // The event filter gives the list its Enter, Escape and focus-out behaviour.
    NameSLook->installEventFilter(this);

    // The item chooser, over the line panel.
    LookItemPanel = new QFrame(Panel10);
    LookItemPanel->setObjectName(QStringLiteral("LookItemPanel"));
    LookItemPanel->setFrameShape(QFrame::StyledPanel);
    LookItemPanel->setAutoFillBackground(true);
    auto *chooser = new QGridLayout(LookItemPanel);
    LookItemS = new QListView(LookItemPanel);
    LookItemS->setObjectName(QStringLiteral("LookItemS"));
    LookItemS->setEditTriggers(QAbstractItemView::NoEditTriggers);
    LookItemS->installEventFilter(this);
    DDEDs = edit(LookItemPanel, "DDEDs", true);
    DDEDQ = edit(LookItemPanel, "DDEDQ", true);
    numberBox(DDEDQ);
    DDLoc = edit(LookItemPanel, "DDLoc", true);
    chooser->addWidget(LookItemS, 0, 0, 4, 1);
    chooser->addWidget(DDEDs, 0, 1);
    chooser->addWidget(DDEDQ, 1, 1);
    chooser->addWidget(DDLoc, 2, 1);
    chooser->setColumnStretch(0, 1);
    chooser->setColumnStretch(1, 2);
    chooser->setRowStretch(3, 1);
    LookItemPanel->setVisible(false);

    // The description, kind, size and amount come from the catalogue and
    // the totals and are never typed into; the item code only in barcode
    // input mode, where it is scanned into the cell.
    m_lines = new DocumentGrid(m_window, SaleBillGRD, Panel10, LookItemPanel, LookItemS, [this] { return lines(); },
                               [this](const QString &field) {
                                   return DocumentGrid::typedField(field, m_window.state.Options.MainInputSaleRG == 1);
                               },
                               this);
    // Errors from the line grid go through the same reporting path as the navigators' errors.
    m_lines->reportError = [this](const TableError &e) { reportFailure(e); };
    // Each time the chooser highlights another item, showChosenItem refreshes the description,
    // place and stock boxes.
    m_lines->chosenChanged = [this] { showChosenItem(); };

    // DatED, CompED and the grid are filtered for their keys and focus changes. The viewport is
    // filtered separately because mouse clicks on the cells arrive there, not at the grid.
    for (QWidget *w : {static_cast<QWidget *>(DatED), static_cast<QWidget *>(CompED), static_cast<QWidget *>(SaleBillGRD)})
        w->installEventFilter(this);
    SaleBillGRD->viewport()->installEventFilter(this);
}

void SaleTab::connectControls()
{
    TStoreForm &w = m_window;
    KeyboardLayout &keys = w.keyboard;
    const AppState &state = w.state;
    // Dates are typed with Latin digits; names and the search follow
    // "English Sales Name"; item codes follow "Item Codes in English".
    KeyboardOnFocus::attach(DatED, keys, false);
    // The lambdas read the options when focus arrives, so a changed option needs no re-attaching.
    KeyboardOnFocus::attach(CompSFind, keys, [&state] { return !state.Options.EngSaleChk; });
    KeyboardOnFocus::attach(LookItemS, keys, [&state] { return !state.Options.EngCodeChk; });

    connect(BillPrice, &MoneyRadioGroup::itemClicked, this, [this] { BillPriceClick(); });
    connect(SaleSNav, &DbNavigator::clicked, this, [this] { SaleSNavClick(); });
    connect(SaleSNavRefresh, &QToolButton::clicked, this, [this] { SaleSNavClick(); });
    SaleSNav->confirmDelete = [this] { return confirmDelete(arabic()); };
    SaleSNav->onError = [this](const TableError &e) { reportFailure(e); };
    SaleOneNav->confirmDelete = [this] { return confirmDelete(arabic()); };
    SaleOneNav->onError = [this](const TableError &e) { reportFailure(e); };
    SaleBillGRD->confirmDelete = [this] { return confirmDelete(arabic()); };
    SaleBillGRD->onError = [this](const TableError &e) { reportFailure(e); };
    // The line navigator's insert opens the item chooser instead.
    if (QToolButton *insert = SaleOneNav->button(DbNavigator::Insert)) {
        // disconnect() drops every connection of the insert button, the navigator's own insert
        // included, so a click only opens the chooser.
        insert->disconnect();
        connect(insert, &QToolButton::clicked, this, [this] { SalOpenCode(); });
    }

    connect(ReNumS, &QPushButton::clicked, this, [this] { ReNumSClick(); });
    connect(CrSaleBtn, &QPushButton::clicked, this, [this] { CrSaleBtnClick(); });
    connect(PrintBill, &QPushButton::clicked, this, [this] { PrintBillClick(); });
    connect(SalNoPrintBtn, &QPushButton::clicked, this, [this] { SalNoPrintBtnClick(); });
    connect(PrintAllBtn, &QPushButton::clicked, this, [this] { PrintAllBtnClick(); });
    connect(FindSumBtnSale, &QPushButton::clicked, this, [this] { FindSumBtnSaleClick(); });
    connect(ShowPriceChk, &QCheckBox::toggled, PriceLb, &QWidget::setVisible);
    connect(CashChk, &QCheckBox::clicked, this, [this] { CashChkMouseUp(); });
    connect(FindSCB, &QCheckBox::toggled, this, [this] { FindSCBClick(); });
    connect(CompSFind, &QLineEdit::textChanged, this, [this] { CompSFindChange(); });

    // Names are kept in capitals.
    connect(CompED, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Only user typing (textEdited) is upper-cased; text set by showHeader is left as it is.
        // The cursor is put back because setText moves it to the end. For example, typing "a" at
        // position 2 of "AB" gives "AaB", which becomes "AAB" with the cursor still at 3.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = CompED->cursorPosition();
            CompED->setText(upper);
            CompED->setCursorPosition(pos);
        }
    });
    connect(CompED, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The telephone box follows the name.
        m_window.state.CurrentParty = text;
        followPartyIfShown();
    });
    if (m_window.PhoneED)
        m_window.PhoneED->installEventFilter(this);
    // Leaving either box writes its value into the header; both writers skip while m_showing is
    // set.
    connect(CompED, &QLineEdit::editingFinished, this, [this] { writeCompany(); });
    connect(DatED, &QLineEdit::editingFinished, this, [this] { writeDate(); });

    connect(NameSLook, &QListWidget::itemClicked, this, [this] { SaleNameChose(); });

    connect(SaleBillGRD, &DbGrid::columnEntered, this, [this](int c) {
        // Entering the item code column switches the keyboard layout according to "Item Codes in
        // English".
        if (SaleBillGRD->gridModel() && SaleBillGRD->gridModel()->fieldAt(c) == ItemCode)
            m_window.keyboard.select(!m_window.state.Options.EngCodeChk);
    });
    // Installs the Enter-in-editor handling for the line grid's delegate.
    watchEditorEnd(m_lines->delegate());

    if (DocumentRules *r = rules()) {
        // The header boxes follow the shown header row, whatever moved or
        // changed it (a rule's totals included).
        for (int k = 0; k <= int(DocKind::FromUs); ++k) {
            // Every kind's header is connected once. The lambda compares h with header() when the
            // signal fires, so signals from kinds that are not shown are ignored.
            Table *h = r->headerTable(DocKind(k));
            auto follow = [this, h] {
                if (h == header())
                    showHeader();
            };
            connect(h, &Table::currentRowChanged, this, follow);
            connect(h, &Table::rowChanged, this, follow);
            connect(h, &Table::rowsReset, this, follow);
            connect(h, &Table::allRowsChanged, this, follow);
            connect(h, &Table::rowsRemoved, this, follow);
        }
        // The last cost text goes straight into PriceLb, which is seen only while ShowPriceChk is
        // ticked.
        connect(r, &DocumentRules::lastCostChanged, PriceLb, &QLabel::setText);
        connect(r, &DocumentRules::newDocumentReady, this, [this](int k) {
            // Reacts only when the new document is of the kind shown and the Sale tab is current.
            if (k != int(kind()) || m_window.state.CurrentTab != TabPage::Sale)
                return;
            SaleSNavClick();
            if (isVisible())
                CompED->setFocus();
        });
        connect(r, &DocumentRules::saleLineDeleted, this, [this] {
            // After a line is deleted, the unprinted list stays visible only while it still has
            // text.
            NoPrintSal->setVisible(!NoPrintSal->toPlainText().isEmpty());
            if (isVisible())
                SaleBillGRD->setFocus();
        });
    }

    // The cashier's keys: a new document, the line typed saved, the search.
    ScreenKeys::attach(this, ScreenKeys::NewDocument, SaleSNav->button(DbNavigator::Insert),
                       [this] { ScreenKeys::clickIfOffered(SaleSNav->button(DbNavigator::Insert)); });
    ScreenKeys::attach(this, ScreenKeys::SaveLine, SaleOneNav->button(DbNavigator::Post), [this] {
        // The existing comment explains the focus change; postPending then stores the line.
        SaleBillGRD->setFocus();   // an open cell editor gives its text to the line first
        m_lines->postPending();
    });
    ScreenKeys::attach(this, ScreenKeys::Search, FindSCB, [this] {
        if (!FindSCB->isChecked())
            FindSCB->click();
        CompSFind->setFocus();
    });
}

void SaleTab::watchEditorEnd(QAbstractItemDelegate *delegate)
{
    // A scanned code ends with Enter inside the cell's editor: the cell
    // takes the text and, in barcode input mode, the line posts and the
    // next one opens, as Enter on the grid does.
    connect(delegate, &QAbstractItemDelegate::closeEditor, this,
            [this](QWidget *, QAbstractItemDelegate::EndEditHint hint) {
                // SubmitModelCache is the hint given when Enter ends the edit. gridEnter is queued
                // so that it runs after the delegate has finished closing the editor.
                if (hint == QAbstractItemDelegate::SubmitModelCache && m_window.state.Options.MainInputSaleRG == 1)
                    QMetaObject::invokeMethod(this, [this] { gridEnter(); }, Qt::QueuedConnection);
            });
}

// ---------------------------------------------------------------------------
// entering and leaving

void SaleTab::enter()
{
    // While set, BillPriceClick does not open line tables and SaleSNavClick does not refresh, so
    // each table is read once on entering.
    m_inEnter = true;
    m_window.enableMenuCommand(MenuCommand::CopyBillItems, true);
    m_window.enableMenuCommand(MenuCommand::PasteBillItems, true);
    m_window.enableMenuCommand(MenuCommand::Print, true);
    AppState &state = m_window.state;
    state.Screen.TNoteVisible = true;
    m_window.PhoneED->setVisible(true);
    applyInputMode();
    // Puts the radio group back on Bill; BillPriceClick then rebinds every control to the bill
    // tables.
    BillPrice->setItemIndex(0);
    BillPriceClick();
    if (Table *h = header(); h && h->isActive()) {
        // An edit with no changes is cancelled so that last() can move; a modified edit is kept.
        if (h->isEditing() && !h->isModified())
            h->cancel();
        h->last();
    }
    // Bill lines are opened only now, once the header stands on the newest bill (see
    // tableObjects).
    openIfClosed(lines());
    SaleSNavClick();
    m_inEnter = false;
    if (isVisible())
        CompED->setFocus();
}

// Returning false keeps the user on this tab, with the reason reported.
bool SaleTab::mayLeave()
{
    // Leaving finishes the document shown (the line typed, the header, the
    // totals) and closes the lists; the name box goes into the header first.
    if (Table *h = header(); h && h->isEditing() && h->isModified())
        writeCompany();
    if (m_window.dm) {
        // finishDocument completes the document of the kind shown; when it fails, leaving is
        // refused.
        const Result r = DocumentOperations(*m_window.dm).finishDocument(kind());
        if (!r) {
            reportResult(r);
            return false;
        }
    }
    // Both floating lists are closed; closeNameList also closes the name tables it opened.
    closeNameList();
    closeChooser();
    return true;
}

bool SaleTab::runCommand(MenuCommand command)
{
    // NewNumberedBill is taken on any tab; the dialog itself switches to Sale when a bill is
    // created.
    if (command == MenuCommand::NewNumberedBill) {
        openNewBillForm();
        return true;
    }
    if (command == MenuCommand::Print) {
        // Print is taken only while Sale is the current tab; false lets the command go elsewhere.
        if (m_window.state.CurrentTab != TabPage::Sale)
            return false;
        PrintBillClick();
        return true;
    }
    // The frame's copy button and the Edit menus act on the document shown.
    return DocumentGrid::runCommand(command, [this] { CopyMenuClick(); }, [this] { PasteMenuClick(); });
}

// Builds the new-bill dialog ahead of time so that it opens without delay.
void SaleTab::makeOnDemandDialogs() { ensureNewBillForm(); }

void SaleTab::openNewBillForm()
{
    if (!ensureNewBillForm())
        return;
    // The number box is emptied before every opening.
    m_newBillForm->NewBillEd->clear();
    m_newBillForm->open();
}

TNewBillForm *SaleTab::ensureNewBillForm()
{
    TDbForm *dm = m_window.dm;
    // With no data module no dialog can be made; openNewBillForm then does nothing.
    if (!dm)
        return nullptr;
    if (!m_newBillForm) {
        // Created once and reused on later calls.
        m_newBillForm = new TNewBillForm(*dm, &m_window);
        // The new bill is the one this tab shows.
        connect(m_newBillForm, &TNewBillForm::billCreated, this, [this](int number) {
            // Moves to the Bill kind and the Sale tab, finds the new number unless it is already
            // shown, then has the frame decide its lock.
            DocumentRules::of(*m_window.dm).selectSaleKind(DocKind::Bill);
            m_window.GoTab(TabPage::Sale);
            Table *bills = m_window.dm->SaleSTable;
            if (bills->isActive() && bills->asInt(InvoiceNo) != number)
                bills->locate(InvoiceNo, number);
            m_window.ChangePrevDataClick();
        });
    }
    return m_newBillForm;
}

void SaleTab::applyInputMode()
{
    // Keyboard input: the chooser fills the item code and the column is not
    // typed into. Barcode input: the code is typed (scanned) into the cell,
    // with the catalogue's codes offered.
    const bool barcode = m_window.state.Options.MainInputSaleRG == 1;
    // With keyboard input (any other MainInputSaleRG value) the pick list is emptied.
    SaleBillGRD->setPickList(ItemCode, barcode ? m_window.itemCodePickList() : QStringList());
}

// ---------------------------------------------------------------------------
// the kind

void SaleTab::openIfClosed(Table *t)
{
    // A table that cannot be opened stays closed and has reported why to
    // the diagnostics, as the tables opened on entering do.
    if (t && t->isBound() && !t->isActive())
        t->open();
}

void SaleTab::BillPriceClick()
{
    DocumentRules *r = rules();
    if (!r)
        return;
    const DocKind k = kind();
    // What a user was typing in the kind shown before is kept.
    if (Table *old = r->lineTable(r->saleKind()); old && old->isEditing() && old->isModified() && !old->post())
        reportFailure(old->lastError());
    // A kind chosen for the first time since entering opens its tables
    // (see tableObjects); the lines once they follow this kind's header, so
    // that they are read once (on entering, once the newest is shown).
    openIfClosed(r->headerTable(k));
    r->selectSaleKind(k);
    if (!m_inEnter)
        openIfClosed(r->lineTable(k));
    // The title is the radio caption at the kind's index.
    Label1->setText(BillPrice->items().value(int(k)));

    Table *h = header();
    Table *l = lines();
    SaleSNav->setTable(h);
    SaleOneNav->setTable(l);
    SaleBillGRD->setTable(l, lineFields());
    // The widths are given in characters, e.g. 36 for the description.
    SaleBillGRD->setColumnChars(No, 4);
    SaleBillGRD->setColumnChars(ItemCode, 14);
    SaleBillGRD->setColumnChars(Discription, 36);
    SaleBillGRD->setColumnChars(QStringLiteral("Kind"), 6);
    SaleBillGRD->setColumnChars(QStringLiteral("Size"), 8);
    SaleBillGRD->setColumnChars(Quantity, 9);
    SaleBillGRD->setColumnChars(Rate1, 12);
    SaleBillGRD->setColumnChars(Amount1, 14);

    // Cash or on account: not for price lists. Copy: bills and price lists.
    CashChk->setVisible(k != DocKind::PriceList);
    const bool copyable = k == DocKind::Bill || k == DocKind::PriceList;
    // The copy button and the Edit menus are offered only for bills and price lists, and only
    // while Sale is the current tab.
    m_window.CopyBtn->setVisible(copyable && m_window.state.CurrentTab == TabPage::Sale);
    m_window.showEditMenus(copyable && m_window.state.CurrentTab == TabPage::Sale);
    applyKindColours();

    // A freshly opened header with no current row moves to its newest document.
    if (!m_inEnter && h && h->isActive() && h->currentRow() < 0)
        h->last();
    showHeader();
    if (!m_inEnter)
        SaleSNavClick();
    // Refreshes the unprinted list for the new kind.
    SalNoPrintBtnClick();
}

void SaleTab::applyKindColours()
{
    const OptionsValues &o = m_window.state.Options;
    const int k = int(kind());
    // Each kind has its own colour, taken from Options.Colors by kind index.
    const QColor colour = StoredColor::toQColor(o.Colors[std::size_t(k)]);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colour);
    // The captions stay readable on whatever colour the kind has.
    const QColor text = colour.lightness() < 128 ? QColor(Qt::white) : QColor(Qt::black);
    pal.setColor(QPalette::WindowText, text);
    setPalette(pal);
    // Each kind's font is taken from the slot fn0 plus the kind index.
    const FontSetting &font = o.Fonts[std::size_t(int(FontSlot::fn0) + k)];
    QFont f = font.toQFont();
    // The font never falls below the application's: a stored 8 pt with a 10 pt application font
    // gives 10 pt, and a 14 pt title.
    f.setPointSizeF(std::max(f.pointSizeF(), QApplication::font().pointSizeF()));
    Label1->setFont([&] {
        QFont t = f;
        t.setBold(true);
        t.setPointSizeF(f.pointSizeF() * 1.4);
        return t;
    }());
}

// ---------------------------------------------------------------------------
// the header

void SaleTab::showHeader()
{
    Table *h = header();
    // While set, the echoes of these setText and setChecked calls are not written back to the
    // header.
    m_showing = true;
    const bool has = h && h->isActive() && h->currentRow() >= 0;
    NoEd->setText(has ? h->asString(InvoiceNo) : QString());
    const QString date = has ? Dates::DateText(h->asDate(Date1)) : QString();
    // A box with focus and typed changes keeps the user's text, so a header update does not wipe
    // out an edit in progress.
    if (!DatED->hasFocus() || !DatED->isModified())
        DatED->setText(date);
    const QString company = has ? h->asString(Company) : QString();
    if (!CompED->hasFocus() || !CompED->isModified())
        CompED->setText(company);
    const QString cash = has ? h->asString(CASH) : QString();
    CashEd->setText(cash);
    // Ticked means cash. A "1" mark leaves it unticked; "0", or an empty mark when there is no
    // row, ticks it.
    CashChk->setChecked(cash != QLatin1String("1"));
    // The instalment button appears only for an on-account document that is not a price list.
    CrSaleBtn->setVisible(has && cash == QLatin1String("1") && kind() != DocKind::PriceList);
    showTotal();
    m_showing = false;
}

void SaleTab::followPartyIfShown()
{
    // Hands AddressTable to the shared helper, which acts only while the telephone box is on
    // screen.
    DocumentControls::followPartyIfShown(this, m_window, table(QStringLiteral("AddressTable")));
}

void SaleTab::showTotal()
{
    Table *h = header();
    const bool has = h && h->isActive() && h->currentRow() >= 0;
    // displayText gives the formatted total, not the raw number.
    taedS->setText(has ? h->displayText(TotalAmount) : QString());
}

void SaleTab::SaleSNavClick()
{
    Table *h = header();
    if (!h || !h->isActive()) {
        // With no open header the boxes are simply cleared.
        showHeader();
        return;
    }
    // Re-read what other workstations stored; a header being edited stays
    // in edit, and the newest document stays the newest. Entering the tab
    // has just opened the headers, so they are read already.
    const bool wasEditing = h->isEditing();
    // Whether the header was at its newest row is read before the refresh, so documents that other
    // stations added become the shown newest.
    const bool atEnd = h->atLastRow();
    if (!wasEditing && !m_inEnter)
        h->refresh();
    if (atEnd && !wasEditing)
        h->last();
    // The lock follows the shown document: the frame decides it, shows its
    // banner and hands the decision back (prevDataLockSet).
    m_window.ChangePrevDataClick();
    showHeader();
}

void SaleTab::CrSaleBtnClick()
{
    // An instalment of a bill on account: a receipt from its party, the
    // bill named in About. The line being typed is stored first.
    Table *h = header();
    Table *l = lines();
    // Without a shown document there is nothing to pay against.
    if (!h || !h->isActive() || h->currentRow() < 0)
        return;
    if (l && l->isEditing() && !l->post()) {
        reportFailure(l->lastError());
        return;
    }
    const QString number = h->asString(QStringLiteral("InvoiceNo"));
    const QString title = Label1->text();
    // The About text is the title, then the number, prefixed in the current language, e.g.
    // "Installment of " + title + " 12".
    const QString about = arabic() ? QStringLiteral("قسط ") + title + QLatin1Char(' ') + number
                                   : QStringLiteral("Installment of ") + title + QLatin1Char(' ') + number;
    // When no credit voucher tab is found, nothing happens.
    if (VoucherTab *credit = VoucherTab::of(m_window, VoucherKind::Credit))
        credit->openNewVoucher(h->asString(QStringLiteral("Company")), about);
}

void SaleTab::prevDataLockSet(const PrevDataLock::Decision &lock)
{
    // The frame decided the lock of the shown document (and shows the
    // banner and the status text); the screen closes its entry controls and
    // sets its navigator. The delete button belongs to the newest document,
    // the last row of the kind's headers, and to a manager: deleting a
    // stored document is never a cashier's act.
    Table *h = header();
    const bool atEnd = h && h->isActive() && h->atLastRow();
    m_locked = lock.locked;
    // The frame's delete bit is always removed and added back only when the document is unlocked,
    // newest and in manager mode. For example, an older bill offered refresh plus delete shows
    // refresh only.
    int shown = lock.navigatorButtons & ~PrevDataLock::NbDelete;
    if (!m_locked && atEnd && m_window.managerMode())
        shown |= PrevDataLock::NbDelete;

    // The lock disables the line panel, name, date and cash controls together; NoEd is not part of
    // this.
    Panel10->setEnabled(!m_locked);
    CompED->setEnabled(!m_locked);
    DatED->setEnabled(!m_locked);
    CashChk->setEnabled(!m_locked);
    DocumentControls::showNavigatorButtons(SaleSNav, shown);
    // The refresh button follows the NbRefresh bit of the same set.
    SaleSNavRefresh->setVisible(shown & PrevDataLock::NbRefresh);
}

void SaleTab::setStatus(const QString &ar, const QString &english, int panel)
{
    m_lines->setStatus(ar, english, panel);
}

void SaleTab::writeCompany()
{
    Table *h = header();
    // Skips echoes from showHeader, read-only or disabled boxes, and documents that are not shown.
    if (m_showing || !h || !h->isActive() || h->currentRow() < 0 || CompED->isReadOnly() || !CompED->isEnabled())
        return;
    const QString name = CompED->text().toUpper();
    // An unchanged name writes nothing, so leaving the box without typing never touches the
    // document.
    if (name == h->asString(Company))
        return;
    if (!m_lines->storeHeaderValue(h, Company, name))
        return;
    // The header is left in edit after a successful store, as SaleNameChose does after its post.
    h->edit();
    showHeader();
}

void SaleTab::writeDate()
{
    Table *h = header();
    if (m_showing || !h || !h->isActive() || h->currentRow() < 0 || !DatED->isEnabled())
        return;
    QDate date;
    // Text that cannot be read as a date, or the same date, writes nothing.
    if (!m_lines->readDateBox(DatED, &date) || date == h->asDate(Date1))
        return;
    if (!m_lines->storeHeaderValue(h, Date1, date))
        return;
    h->edit();
    // SaleSNavClick makes the frame decide the lock again for the new date; an editing header is
    // not refreshed.
    SaleSNavClick();
}

void SaleTab::DatEDToday()
{
    Table *h = header();
    if (!h || !h->isActive() || h->currentRow() < 0 || !DatED->isEnabled())
        return;
    if (!m_lines->storeHeaderValue(h, Date1, m_window.state.clock.today(), true))
        return;
    h->edit();
    // Clearing the modified flag lets showHeader replace the box text with the stored date.
    DatED->setModified(false);
    SaleSNavClick();
}

void SaleTab::CashChkMouseUp()
{
    // Ticked means cash ("0"), not ticked on account ("1").
    Table *h = header();
    if (m_showing || !h || !h->isActive() || h->currentRow() < 0)
        return;
    // Ticked stores "0" and unticked stores "1".
    const QString mark = CashChk->isChecked() ? QStringLiteral("0") : QStringLiteral("1");
    if (!m_lines->storeHeaderValue(h, CASH, mark)) {
        // On failure the header is shown again, which puts the tick back to the stored mark.
        showHeader();
        return;
    }
    h->edit();
    showHeader();
}

void SaleTab::FindSumBtnSaleClick()
{
    DocumentRules *r = rules();
    if (!r)
        return;
    // The totals run only after the line being typed is stored, so they include it.
    if (!postPendingLine())
        return;
    // The old failure is cleared first, so any failure reported comes from this run.
    r->clearFailure();
    if (!r->FindSumBtnSaleClick())
        reportRulesFailure(QString(), QString());
    showTotal();
}

// ---------------------------------------------------------------------------
// the name list

void SaleTab::SalChangeName()
{
    if (CompED->isReadOnly() || !CompED->isEnabled())
        return;
    TDbForm *dm = m_window.dm;
    if (!dm)
        return;
    // Returns from us go back to suppliers; everything else is a customer.
    m_names = kind() == DocKind::FromUs ? dm->NameSTable1 : dm->NameSTable;
    // Both name tables are opened; closeNameList closes both again.
    for (Table *t : {dm->NameSTable, dm->NameSTable1})
        if (!t->isActive())
            t->open();
    NameSLook->clear();
    if (m_names && m_names->isActive())
        for (int row = 0; row < m_names->rowCount(); ++row)
            NameSLook->addItem(m_names->valueAt(row, Name).toString());
    const bool english = m_window.state.Options.EngSaleChk;
    NameSLook->setLayoutDirection(english ? Qt::LeftToRight : Qt::RightToLeft);
    m_window.keyboard.select(!english);
    const QList<QListWidgetItem *> same = NameSLook->findItems(CompED->text(), Qt::MatchExactly);
    // The row that exactly matches the typed name is selected, otherwise the first row.
    NameSLook->setCurrentRow(same.isEmpty() ? 0 : NameSLook->row(same.first()));
    placeNameList();
    NameSLook->raise();
    NameSLook->show();
    NameSLook->setFocus();
}

void SaleTab::placeNameList()
{
    const QPoint below = CompED->mapTo(this, QPoint(0, CompED->height()));
    // Width is at least 260; height is what remains below the box, kept between 120 and 320. For
    // example, a 600-high tab with below.y 200 gives 392, capped to 320; below.y 500 gives -108,
    // raised to 120.
    const int width = std::max(CompED->width(), 260);
    const int height = std::min(320, std::max(120, this->height() - below.y() - 8));
    NameSLook->setGeometry(below.x(), below.y(), width, height);
}

void SaleTab::SaleNameChose()
{
    Table *h = header();
    QListWidgetItem *item = NameSLook->currentItem();
    // The name is written only to a shown, visible document; otherwise the list just closes.
    if (item && h && h->isActive() && h->currentRow() >= 0 && isVisible()) {
        const QString name = item->text();
        // The name is written and posted at once, then edit() reopens the header as writeCompany
        // does.
        if ((!h->isEditing() && !h->edit()) || !h->setValue(Company, name) || !h->post()) {
            reportFailure(h->lastError());
        } else {
            h->edit();
            showHeader();
        }
    }
    closeNameList();
    // Whatever happened, the cursor moves on to the item code column.
    selectLineColumn(ItemCode);
}

void SaleTab::closeNameList()
{
    // Nothing is open, so the name tables are not touched.
    if (!NameSLook->isVisible() && !m_names)
        return;
    NameSLook->hide();
    if (TDbForm *dm = m_window.dm)
        for (Table *t : {dm->NameSTable, dm->NameSTable1})
            if (t->isActive())
                t->close();
    m_names = nullptr;
    // The keyboard goes back to its default layout.
    m_window.keyboard.select(false);
}

// ---------------------------------------------------------------------------
// lines

bool SaleTab::postPendingLine() { return m_lines->postPending(); }

void SaleTab::selectLineColumn(const QString &field) { m_lines->selectColumn(field); }

void SaleTab::gridEnter()
{
    Table *l = lines();
    Table *h = header();
    // Nothing happens without tables, or while the lock has disabled the line panel.
    if (!l || !h || !h->isActive() || !Panel10->isEnabled())
        return;
    // Enter inside a cell's editor belongs to the editor.
    if (QWidget *focus = QApplication::focusWidget(); focus && focus != SaleBillGRD && SaleBillGRD->isAncestorOf(focus))
        return;
    // With keyboard input, Enter opens the item chooser instead of posting.
    if (m_window.state.Options.MainInputSaleRG != 1) {
        SalOpenCode();
        return;
    }
    // Barcode input: the scanned line posts (its code is looked up in the
    // catalogue), the totals run and the next line opens after the last.
    SaleBillGRD->setUpdatesEnabled(false);
    const Result r = DocumentOperations(*m_window.dm).postScannedLine(kind());
    SaleBillGRD->setUpdatesEnabled(true);
    if (!r)
        reportResult(r);
    showTotal();
    selectLineColumn(ItemCode);
}

void SaleTab::SalOpenCode()
{
    Table *h = header();
    // A locked document, or one that is not shown, gets no chooser.
    if (!m_window.dm || !h || !h->isActive() || h->currentRow() < 0 || m_locked)
        return;
    if (!postPendingLine())
        return;
    // Totals run before the chooser opens, so the total box is up to date behind it.
    if (DocumentRules *r = rules())
        r->FindSumBtnSaleClick();
    showTotal();
    m_lines->openChooser(QStringLiteral(" [ENTER] للإضافة والعودة   , [Esc] للتجاهل"),
                         QStringLiteral("Use [ENTER] to add & Back , [Esc] to Cancel"));
}

void SaleTab::showChosenItem()
{
    DDEDs->setText(m_lines->chosen(Discription).toString());
    DDLoc->setText(m_lines->chosen(QStringLiteral("Location")).toString());
    // The quantity in store of the highlighted item, decimals kept; a
    // quantity that could not be worked out is shown as nothing, never 0.
    DDEDQ->clear();
    const QString code = m_lines->chosen(ItemCode).toString();
    if (m_window.dm && !code.isEmpty())
        if (const Result r = StockList(*m_window.dm).inStore(code))
            DDEDQ->setText(QString::number(r.value(QStringLiteral("Quantity")).toDouble()));
}

void SaleTab::SalExitChoseCode(bool add)
{
    m_window.keyboard.select(false);
    // A cancel while the tab is hidden only closes the chooser.
    if (!isVisible() && !add) {
        closeChooser();
        return;
    }
    const QString code = m_lines->chosen(ItemCode).toString();
    // Nothing is added without a highlighted code or a line table.
    if (add && !code.isEmpty() && m_window.dm && lines()) {
        // One redraw for the new line and the totals it brings.
        SaleBillGRD->setUpdatesEnabled(false);
        const Result r = DocumentOperations(*m_window.dm).appendItem(kind(), code);
        SaleBillGRD->setUpdatesEnabled(true);
        if (!r)
            reportResult(r);
    }
    closeChooser();
    showTotal();
    // After a choice the cursor lands on the quantity of the line.
    selectLineColumn(Quantity);
}

void SaleTab::closeChooser() { m_lines->closeChooser(); }

// ---------------------------------------------------------------------------
// copy, paste, renumber (the bill utilities)

void SaleTab::CopyMenuClick()
{
    // A negative result from the utility counts as failure.
    m_lines->runBillUtility([](BillUtilities &u) { return u.CopyMenuClick() >= 0; });
}

void SaleTab::PasteMenuClick()
{
    m_lines->runBillUtility([](BillUtilities &u) { return u.PasteMenuClick() >= 0; });
    // The total is shown again, since pasted lines change it.
    showTotal();
    if (isVisible())
        SaleBillGRD->setFocus();
}

void SaleTab::ReNumSClick()
{
    m_lines->runBillUtility([](BillUtilities &u) { return u.ReNumSClick(); });
    // Lines are re-read so the new numbers show; a line being edited is left alone.
    if (Table *l = lines(); l && l->isActive() && !l->isEditing())
        l->refresh();
    showHeader();
}

// ---------------------------------------------------------------------------
// search

void SaleTab::FindSCBClick()
{
    if (FindSCB->isChecked()) {
        CompSFind->setVisible(true);
        if (isVisible())
            CompSFind->setFocus();
        return;
    }
    CompSFind->setVisible(false);
    // Clearing the text fires textChanged, so CompSFindChange removes the filter.
    CompSFind->clear();
}

void SaleTab::CompSFindChange()
{
    DocumentRules *r = rules();
    if (!r)
        return;
    const QString text = CompSFind->text();
    for (int k = 0; k <= int(DocKind::FromUs); ++k) {
        Table *h = r->headerTable(DocKind(k));
        if (DocKind(k) != kind()) {
            // Every other kind's headers lose their filter, so a later kind switch starts
            // unfiltered.
            if (h->isFiltered())
                h->setFiltered(false);
            continue;
        }
        if (text.isEmpty()) {
            h->setFiltered(false);
        } else {
            bool isNumber = false;
            const qlonglong number = text.toLongLong(&isNumber);
            // Sale bills compare names case-sensitively, the other kinds
            // not.
            h->setFilterCaseInsensitive(DocKind(k) != DocKind::Bill);
            // Text that reads as a whole number matches InvoiceNo exactly, and any other text is a
            // name prefix. For example, "123" finds number 123, while "12A" finds names beginning
            // with "12A".
            h->setFilter(isNumber ? TableFilter::equals(InvoiceNo, number) : TableFilter::prefix(Company, text));
            h->setFiltered(true);
        }
        // The newest document found is shown.
        if (DocKind(k) == kind() && h->isActive() && !h->isEmpty())
            h->last();
        // Errors from the filter go to the SQL memo; they are not shown as a message.
        if (h->lastError().isError())
            m_window.SqlErrorMemo->appendPlainText(h->lastError().english);
    }
    // Re-shows the header and has the frame decide the lock for the document found.
    SaleSNavClick();
}

// ---------------------------------------------------------------------------
// failures

void SaleTab::reportFailure(const TableError &error)
{
    // A value that is not an error is ignored, so callers may pass lastError() without checking
    // it.
    if (!error.isError())
        return;
    reportTableError(error);
}

void SaleTab::reportResult(const Result &result)
{
    // Results are shown through the line grid's reporting, in both languages.
    m_lines->report(result.message().english, result.message().arabic);
}

void SaleTab::reportRulesFailure(const QString &fallbackEnglish, const QString &fallbackArabic)
{
    m_lines->reportRulesFailure(fallbackEnglish, fallbackArabic);
}

// ---------------------------------------------------------------------------
// language

void SaleTab::languageChanged(bool)
{
    // The title and the grid's column titles are redone in the new language.
    Label1->setText(BillPrice->items().value(int(kind())));
    reapplyColumnTitles(SaleBillGRD);
}

// ---------------------------------------------------------------------------
// keys and focus

bool SaleTab::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (m_window.PhoneED && watched == m_window.PhoneED) {
        // The telephone box catches up with the party when it appears.
        if (type == QEvent::Show)
            followPartyIfShown();
    } else if (DocumentControls::dateBoxEvent(watched, event, DatED, *m_lines, [this] { DatEDToday(); })) {
    } else if (watched == CompED) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Enter writes the typed name first, then opens the name list.
                writeCompany();
                SalChangeName();
                return true;
            }
        } else if (type == QEvent::MouseButtonDblClick) {
            SalChangeName();
            return true;
        }
    } else if (watched == NameSLook) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                SaleNameChose();
                return true;
            }
            if (key == Qt::Key_Escape) {
                closeNameList();
                selectLineColumn(ItemCode);
                return true;
            }
        } else if (type == QEvent::FocusOut && NameSLook->isVisible()
                   && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            closeNameList();
        }
    } else if (watched == LookItemS) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                SalExitChoseCode(true);
                return true;
            }
            if (key == Qt::Key_Escape) {
                SalExitChoseCode(false);
                return true;
            }
        } else if (type == QEvent::KeyRelease && LookItemPanel->isVisible()) {
            // After each key the layout is set again, while the chooser is up.
            m_window.keyboard.select(!m_window.state.Options.EngCodeChk);
        } else if (type == QEvent::FocusOut && static_cast<QFocusEvent *>(event)->reason() != Qt::PopupFocusReason) {
            setStatus(QString(), QString());
            // The chooser panel hides unless focus moved to another control inside it.
            if (LookItemPanel->isVisible() && !LookItemPanel->isAncestorOf(QApplication::focusWidget()))
                LookItemPanel->hide();
        }
    } else if (watched == SaleBillGRD->viewport() && type == QEvent::MouseButtonDblClick && LookItemPanel->isVisible()) {
        // A double click on the cells while the chooser is up is passed on without TabScreen's
        // filter.
        return false;
    } else if (watched == SaleBillGRD) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Enter on the grid itself posts or opens the chooser, depending on the input mode.
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                gridEnter();
                return true;
            }
        } else if (type == QEvent::FocusIn) {
            setStatus(QStringLiteral(" [ENTER] لإضافة عنصر,        [Ctrl]+[Del]لحذف عنصر"),
                      QStringLiteral("Use [ENTER] to add item, [Ctrl]+[Del] to Delete Record"));
            Table *l = lines();
            // In barcode input an empty document gets its first line.
            if (m_window.state.Options.MainInputSaleRG == 1 && l && l->isActive() && l->isEmpty()
                && Panel10->isEnabled())
                gridEnter();
        } else if (type == QEvent::FocusOut) {
            QWidget *next = QApplication::focusWidget();
            const auto reason = static_cast<QFocusEvent *>(event)->reason();
            // Focus going to a popup or to a cell editor keeps the line open; going anywhere else
            // stores it.
            if (reason != Qt::PopupFocusReason && !(next && SaleBillGRD->isAncestorOf(next))) {
                setStatus(QString(), QString());
                postPendingLine();
            }
        }
    }
    return TabScreen::eventFilter(watched, event);
}

namespace {
// A static object that registers SaleTab as the screen for the Sale page when the program loads.
const TabScreenRegistration page(TabPage::Sale, screen<SaleTab>());
} // namespace

// ---------------------------------------------------------------------------
// printing

void SaleTab::PrintBillClick()
{
    Table *h = header();
    if (!m_window.dm || !h || !h->isActive() || h->currentRow() < 0 || !isVisible())
        return;
    // What is being typed is stored first: the paper shows what is stored.
    if (h->isEditing() && h->isModified())
        writeCompany();
    // finishDocument runs only when the header or the lines are being edited; if it fails, nothing
    // is printed.
    if (Table *l = lines(); h->isEditing() || (l && l->isEditing())) {
        const Result finished = DocumentOperations(*m_window.dm).finishDocument(kind());
        if (!finished) {
            reportResult(finished);
            return;
        }
    }
    const AppState &state = m_window.state;
    BillPrintRequest request;
    request.kind = kind();
    request.number = h->value(InvoiceNo).toString();
    request.company = h->value(Company).toString();
    request.layout = BillLayoutChoice::chosen(state);
    request.arabic = state.MyArabic;

    // Print output goes to sendReport when one is set, otherwise to the screen output using the
    // preview option.
    struct Output : ReportOutput {
        SaleTab *tab;
        Result send(const Report &report) override
        {
            if (tab->sendReport)
                return tab->sendReport(report);
            return ScreenOutput(tab, tab->m_window.state.Options.preview).send(report);
        }
    } output;
    output.tab = this;
    // The grid is hidden for the time of the print and shown again afterwards.
    SaleBillGRD->setVisible(false);
    const Result r = BillPrinting(*m_window.dm).print(request, output);
    SaleBillGRD->setVisible(true);
    if (!r)
        reportResult(r);
    // When the print changed stored rows, the header is re-read and relocated by number and
    // company, so the same document stays shown.
    if (!r.touched().isEmpty() && !h->isEditing()) {
        // The mark changed on disk: show it, on the same document.
        const QVariantList key{h->value(InvoiceNo), h->value(Company)};
        h->refresh();
        h->locate({InvoiceNo, Company}, key);
        showHeader();
    }
    SalNoPrintBtnClick();
}

void SaleTab::SalNoPrintBtnClick()
{
    // Everything is hidden first; on the Industry tab, or with ShowUnprinted off, it stays hidden.
    NoPrintSal->setVisible(false);
    PrintAllBtn->setVisible(false);
    SalPrtLb->setVisible(false);
    const AppState &state = m_window.state;
    if (!m_window.dm || state.CurrentTab == TabPage::Industry || !state.Options.ShowUnprinted)
        return;
    bool ok = false;
    const QStringList numbers = BillPrinting(*m_window.dm).notPrinted(kind(), &ok);
    NoPrintSal->setPlainText(numbers.join(QLatin1Char('\n')));
    // PrintAllBtn stands to the left of SalPrtLb in both directions.
    m_notPrintedRow->setDirection(layoutDirection() == Qt::RightToLeft ? QBoxLayout::RightToLeft
                                                                       : QBoxLayout::LeftToRight);
    // Shown only when there are numbers and the grid is visible within the tab.
    const bool show = SaleBillGRD->isVisibleTo(this) && !numbers.isEmpty();
    NoPrintSal->setVisible(show);
    PrintAllBtn->setVisible(show);
    SalPrtLb->setVisible(show);
}

void SaleTab::PrintAllBtnClick()
{
    // Each visit refreshes that tab's list.
    m_window.GoTab(TabPage::Pay);
    // Visits Pay, then Credit, then ends back on Sale.
    m_window.GoTab(TabPage::Credit);
    m_window.GoTab(TabPage::Sale);
}
