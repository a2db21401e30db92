/*
 * Builds and runs the Codes tab: a grid and navigator over the CodeTable catalogue, a prefix
 * search, a show-price switch and an item count. The constructor runs build() to create and wire
 * the widgets, then bindTable() to attach them to the table and record the design column widths.
 * Counts come from table signals only while this tab is current and no search runs; m_searching
 * marks the search, which then sets the count once. Column widths go to and come from the options,
 * and the Rate column's saved width also carries the show-price choice.
 */
#include "printing/gui/ListOutput.h"
#include "documents/gui/CodesTab.h"
#include "app/gui/TabScreens.h"

#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "documents/DocumentRules.h"
#include "documents/ItemCatalogue.h"
#include "ui/KeyboardLayout.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "ui/gui/ScreenKeys.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace {

// The four choices of the grid's pick list for the Kind field, offered in this order.
const QString Kinds[] = {QStringLiteral("ELCE"), QStringLiteral("SANY"), QStringLiteral("HAWR"), QStringLiteral("OTHR")};
// Width given to the Rate column each time R1Chk shows it.
constexpr int RateWidth = 75;

} // namespace

// CodeTable is named in both table lists of the descriptor, and the key hints are given in Arabic
// and English.
CodesTab::CodesTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Codes, QStringLiteral("CodePanel"), QStringLiteral("الترامي&ز"), true,
                    {QStringLiteral("CodeTable")}, {QStringLiteral("CodeTable")},
                    QStringLiteral(" [Ins] للإضافة  , [Ctrl]+[Del]للحذف ,  [Tab] للتحرك"),
                    QStringLiteral("Use [Ins] to add  , [Ctrl]+[Del] to Delete ,  [Tab] to move")})
{
    // build() must come first: bindTable() hands the table to CodeGRD1, CodeNav1 and DBEdit3,
    // which are null until build() creates them.
    build();
    bindTable();
}

QString CodesTab::languageTable() const { return QStringLiteral("TStoreForm-CodesTab"); }

void CodesTab::build()
{
    // The search row, the grid and the button row are stacked, in that order, in the tab's box
    // layout.
    auto *column = qobject_cast<QBoxLayout *>(layout());

    // Search row.
    auto *top = new QHBoxLayout;
    FindCCB0 = new QCheckBox(this);
    FindCCB0->setObjectName(QStringLiteral("FindCCB0"));
    SearchCodeLb = new QLabel(this);
    SearchCodeLb->setObjectName(QStringLiteral("SearchCodeLb"));
    CodeFind0 = new QLineEdit(this);
    CodeFind0->setObjectName(QStringLiteral("CodeFind0"));
    CodeFind0->setMaxLength(20);
    CodeFind0->setMaximumWidth(220);
    CodeFind0->setStyleSheet(QStringLiteral("QLineEdit { background: yellow; color: black; }"));
    // The label's mnemonic moves the focus to the search box.
    SearchCodeLb->setBuddy(CodeFind0);
    FindText = new QFrame(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setFixedSize(16, 16);
    FindText->setStyleSheet(QStringLiteral("QFrame { background: yellow; border: 1px solid #808000; }"));
    CodesCountLb = new QLabel(this);
    CodesCountLb->setObjectName(QStringLiteral("CodesCountLb"));
    CodesCount = new QLabel(QStringLiteral("0"), this);
    CodesCount->setObjectName(QStringLiteral("CodesCount"));
    CodesCount->setMinimumWidth(60);
    R1Chk = new QCheckBox(this);
    R1Chk->setObjectName(QStringLiteral("R1Chk"));
    top->addWidget(FindCCB0);
    top->addWidget(SearchCodeLb);
    top->addWidget(CodeFind0);
    top->addWidget(FindText);
    top->addSpacing(20);
    top->addWidget(CodesCountLb);
    top->addWidget(CodesCount);
    top->addStretch(1);
    top->addWidget(R1Chk);
    column->addLayout(top);

    // Grid.
    CodeGRD1 = new DbGrid(QStringLiteral("CodeGRD1"), this);
    // Stretch factor 1 gives the grid all the height the two rows leave.
    column->addWidget(CodeGRD1, 1);

    // Navigator, barcode and print.
    auto *bottom = new QHBoxLayout;
    CodeNav1 = new DbNavigator(QStringLiteral("CodeNav1"), DbNavigator::allButtons(), this);
    BitBtn3 = new QPushButton(QStringLiteral("Barcode"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    RateInBarChk = new QCheckBox(this);
    RateInBarChk->setObjectName(QStringLiteral("RateInBarChk"));
    DesInBarChk = new QCheckBox(this);
    DesInBarChk->setObjectName(QStringLiteral("DesInBarChk"));
    DBEdit3 = new DbEdit(QStringLiteral("DBEdit3"), this);
    DBEdit3->setReadOnly(true);
    DBEdit3->setVisible(false);
    SpeedButton16 = new QToolButton(this);
    SpeedButton16->setObjectName(QStringLiteral("SpeedButton16"));
    SpeedButton16->setText(QStringLiteral("🖶"));
    // The label designer and the list printing are not part of the program
    // yet: the controls are there, disabled, their hints say why.
    for (QWidget *w : {static_cast<QWidget *>(BitBtn3), static_cast<QWidget *>(RateInBarChk),
                       static_cast<QWidget *>(DesInBarChk), static_cast<QWidget *>(SpeedButton16)})
        w->setEnabled(false);
    bottom->addWidget(CodeNav1, 1);
    bottom->addWidget(DesInBarChk);
    bottom->addWidget(RateInBarChk);
    bottom->addWidget(BitBtn3);
    bottom->addWidget(DBEdit3);
    bottom->addWidget(SpeedButton16);
    column->addLayout(bottom);
    // The export is hung on SpeedButton16 under its own object name, with a title in both
    // languages and a footer built from the listed row count.
    ListOutput::addGridExport(*this, SpeedButton16, QStringLiteral("SpeedButton16Export"), CodeGRD1,
                              {QStringLiteral("ترميز العناصر"), QStringLiteral("Item Codes ")},
                              [](const ListTable &list) { return ListTables::countFooter(list.rowCount()); });

    // The price starts unshown and the search controls stay hidden until FindCCB0 is checked.
    R1Chk->setChecked(false);
    CodeFind0->setVisible(false);
    FindText->setVisible(false);
    SearchCodeLb->setVisible(false);

    connect(FindCCB0, &QCheckBox::clicked, this, [this] { FindCCB0Click(); });
    connect(CodeFind0, &QLineEdit::textChanged, this, [this](const QString &text) {
        // The box turns typed letters into capitals, as the codes are kept.
        const QString upper = ItemCatalogue::searchText(text);
        // If searchText turns "ab" into "AB", the box is set to "AB" and the signal fires again;
        // that pass finds the text already converted and runs the search, so each keystroke
        // searches once. The cursor is put back so typing goes on where it was.
        if (upper != text) {
            const int pos = CodeFind0->cursorPosition();
            CodeFind0->setText(upper);   // comes back here once
            CodeFind0->setCursorPosition(pos);
            return;
        }
        FindCCB0Click();
    });
    connect(R1Chk, &QCheckBox::clicked, this, [this] { R1ChkClick(); });
    // CodeNav1Click refreshes and recounts after every button; the focus moves to the grid only
    // when Insert really put the table into insert state.
    connect(CodeNav1, &DbNavigator::clicked, this, [this](DbNavigator::Button b) {
        CodeNav1Click();
        // A new item is typed in the grid, from its code (the grid starts a
        // new row there).
        if (Table *codes = table(QStringLiteral("CodeTable"));
            b == DbNavigator::Insert && codes && codes->state() == Table::State::Insert)
            CodeGRD1->setFocus();
    });
    // The keys: a new item, the row typed saved, the search.
    ScreenKeys::attach(this, ScreenKeys::NewDocument, CodeNav1->button(DbNavigator::Insert),
                       [this] { ScreenKeys::clickIfOffered(CodeNav1->button(DbNavigator::Insert)); });
    // Saves the row being typed through the navigator's Post button.
    ScreenKeys::attach(this, ScreenKeys::SaveLine, CodeNav1->button(DbNavigator::Post), [this] {
        CodeGRD1->setFocus();   // an open cell editor gives its text to the row first
        CodeNav1->click(DbNavigator::Post);
    });
    // click() toggles, so it is sent only when the box is unchecked; a second click would turn the
    // search off again.
    ScreenKeys::attach(this, ScreenKeys::Search, FindCCB0, [this] {
        if (!FindCCB0->isChecked())
            FindCCB0->click();
        CodeFind0->setFocus();
    });
    // Entering a column puts a hint on the first status panel; leaving it clears the panel.
    connect(CodeGRD1, &DbGrid::columnEntered, this, [this] { CodeGRD1ColEnter(); });
    connect(CodeGRD1, &DbGrid::columnExited, this, [this] { CodeGRD1ColExit(); });

    // CodeFind0Enter: item codes are typed in Latin letters unless the
    // options say otherwise.
    KeyboardOnFocus::attach(CodeFind0, frame.keyboard, [this] { return !frame.state.Options.EngCodeChk; });

    // The grid and the navigator share the same delete question and the same error report.
    auto ask = [this] {
        return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?"));
    };
    auto report = [this](const TableError &e) { reportTableError(e); };
    CodeGRD1->confirmDelete = ask;
    CodeGRD1->onError = report;
    CodeNav1->confirmDelete = ask;
    CodeNav1->onError = report;
}

void CodesTab::bindTable()
{
    // The table may be null; each setTable call receives it as it is.
    Table *codes = table(QStringLiteral("CodeTable"));
    CodeGRD1->setTable(codes, ItemCatalogue::gridFields());
    CodeNav1->setTable(codes);
    DBEdit3->setField(codes, QStringLiteral("ItemCode"));
    // Without a grid model no words are set and IsService keeps its raw display.
    if (GridModel *m = CodeGRD1->gridModel())
        m->setBooleanWords(QStringLiteral("IsService"), ItemCatalogue::serviceText(true),
                           ItemCatalogue::serviceText(false));
    CodeGRD1->setPickList(QStringLiteral("Kind"), {Kinds[0], Kinds[1], Kinds[2], Kinds[3]});
    CodeGRD1->setPickList(QStringLiteral("IsService"),
                          {ItemCatalogue::serviceText(true), ItemCatalogue::serviceText(false)}, true);
    // Widths are counted in characters per field, not in pixels.
    const QList<QPair<QString, int>> widths = {{QStringLiteral("ItemCode"), 20}, {QStringLiteral("Discription"), 50},
                                               {QStringLiteral("Location"), 14}, {QStringLiteral("Kind"), 8},
                                               {QStringLiteral("Size"), 8},      {QStringLiteral("NotLes"), 12},
                                               {QStringLiteral("IsService"), 10}};
    for (const auto &[field, chars] : widths)
        CodeGRD1->setColumnChars(field, chars);
    // With R1Chk unchecked this hides the Rate column first, so the loop below records it as 0 and
    // later calls read that 0 as "price not shown".
    R1ChkClick();
    // One entry per field of gridFields, in that order: 0 for a field with no column or a hidden
    // one, else the pixel width just laid out.
    for (const QString &field : ItemCatalogue::gridFields()) {
        const int c = CodeGRD1->columnOf(field);
        m_designWidths << (c < 0 || CodeGRD1->isColumnHidden(c) ? 0 : CodeGRD1->columnWidth(c));
    }
    if (codes) {
        // The count is shown on this tab only (enter() takes it): other tabs
        // open and search the catalogue too, and a count passes over every
        // item.
        auto count = [this] {
            // The count is skipped during a search and when another tab is current; enter() and
            // FindCCB0Click take it at the end instead.
            if (!m_searching && frame.state.CurrentTab == index())
                showCount();
        };
        connect(codes, &Table::rowsReset, this, count);
        connect(codes, &Table::rowsInserted, this, count);
        connect(codes, &Table::rowsRemoved, this, count);
        connect(codes, &Table::stateChanged, this, count);
    }
    // The catalogue's after-post rule gives the count of the table.
    if (frame.dm)
        connect(&DocumentRules::of(*frame.dm), &DocumentRules::CodesCountChanged, this,
                [this](int n) { CodesCount->setText(QString::number(n)); });
}

void CodesTab::showCount()
{
    Table *codes = table(QStringLiteral("CodeTable"));
    // Shows 0 when the table is missing or closed.
    CodesCount->setText(QString::number(codes && codes->isActive() ? codes->recordCount() : 0));
}

void CodesTab::enter()
{
    // The search starts cleared and off each time the tab is shown. The
    // catalogue was just opened for the tab: it is read again only when a
    // search filter is still on it.
    {
        // Blocking the signals keeps the clear from firing textChanged, which would run a search
        // with the old check state.
        const QSignalBlocker block(CodeFind0);
        CodeFind0->clear();
    }
    FindCCB0->setChecked(false);
    CodeFind0->setVisible(false);
    FindText->setVisible(false);
    SearchCodeLb->setVisible(false);
    // A search turned off with empty text removes the filter; the count signals this causes are
    // skipped and showCount() below takes the count once.
    if (Table *codes = table(QStringLiteral("CodeTable")); codes && codes->isActive() && codes->isFiltered()) {
        m_searching = true;
        ItemCatalogue::search(*codes, false, QString());
        m_searching = false;
    }
    showCount();
    CodeGRD1->setFocus();
}

void CodesTab::FindCCB0Click()
{
    Table *codes = table(QStringLiteral("CodeTable"));
    // With no open table the click does nothing, and the search controls keep their visibility.
    if (!codes || !codes->isActive())
        return;
    const bool on = FindCCB0->isChecked();
    CodeFind0->setVisible(on);
    FindText->setVisible(on);
    SearchCodeLb->setVisible(on);
    m_searching = true;
    // The search gets the check state and the box's text; a negative result means no count was
    // given.
    const int count = ItemCatalogue::search(*codes, on, CodeFind0->text());
    m_searching = false;
    // An error is shown only when the table holds one, so a negative result with no error just
    // falls back to showCount().
    if (count < 0 && codes->lastError().isError())
        reportTableError(codes->lastError());
    // The focus moves to the box only when the notebook's current page holds this tab.
    if (on && frame.TNote && frame.TNote->currentWidget() && frame.TNote->currentWidget()->isAncestorOf(this))
        CodeFind0->setFocus();
    // A count from the search is shown as given; otherwise it is read from the table.
    if (count >= 0)
        CodesCount->setText(QString::number(count));
    else
        showCount();
}

void CodesTab::R1ChkClick()
{
    // Without a Rate column only the refresh below runs.
    const int c = CodeGRD1->columnOf(QStringLiteral("Rate"));
    if (c >= 0) {
        // The width is set again on each showing, so a shown Rate column is always RateWidth wide
        // whatever it was before it was hidden.
        CodeGRD1->setColumnHidden(c, !R1Chk->isChecked());
        if (R1Chk->isChecked())
            CodeGRD1->setColumnWidth(c, RateWidth);
    }
    // A row being typed is not refreshed over.
    if (Table *codes = table(QStringLiteral("CodeTable")); codes && codes->isActive() && !codes->isEditing())
        codes->refresh();
}

void CodesTab::CodeNav1Click()
{
    // The catalogue is read again after a button, so that items another
    // workstation changed show; a row being typed is left alone.
    if (Table *codes = table(QStringLiteral("CodeTable")); codes && codes->isActive() && !codes->isEditing())
        codes->refresh();
    showCount();
}

void CodesTab::CodeGRD1ColEnter()
{
    // The same hint about service items appears on entering any column, in the user's language.
    frame.statusPanels[0]->setText(
        frame.state.MyArabic ? QStringLiteral("خدمة ليس بضاعة: لا يدخل في حساب المخزن(صيانة،طباعة...)ـ")
                             : QStringLiteral("Service not Goods: Ignore it in store (Maintennce,Typing.....)"));
}

void CodesTab::CodeGRD1ColExit() { frame.statusPanels[0]->clear(); }

void CodesTab::optionsRead()
{
    const QStringList &fields = ItemCatalogue::gridFields();
    // The widths come back in the order of gridFields, with m_designWidths passed along to the
    // options.
    const QList<int> widths = frame.state.Options.gridColumnWidths(CodeGRD1->objectName(), m_designWidths);
    // Entries are paired by index up to the shorter list; fields with no column are skipped.
    for (int i = 0; i < widths.size() && i < fields.size(); ++i) {
        const int c = CodeGRD1->columnOf(fields[i]);
        if (c < 0)
            continue;
        // setChecked does not emit clicked, so R1ChkClick and its refresh do not run here; the
        // column is hidden or shown directly. A stored 0 unchecks R1Chk and hides Rate; a stored
        // 75 checks it and shows Rate 75 wide.
        if (fields[i] == QLatin1String("Rate")) {
            // The price column was stored wider than 0 only while it was
            // shown: the show-price choice comes back with it.
            R1Chk->setChecked(widths[i] > 0);
            CodeGRD1->setColumnHidden(c, widths[i] <= 0);
        }
        // A 0 leaves the column's current width as it is.
        if (widths[i] > 0)
            CodeGRD1->setColumnWidth(c, widths[i]);
    }
}

void CodesTab::optionsAboutToBeSaved()
{
    // Same rule as m_designWidths: a hidden Rate column is saved as 0, which optionsRead reads
    // back as the price not shown.
    QList<int> widths;
    for (const QString &field : ItemCatalogue::gridFields()) {
        const int c = CodeGRD1->columnOf(field);
        widths << (c < 0 || CodeGRD1->isColumnHidden(c) ? 0 : CodeGRD1->columnWidth(c));
    }
    frame.state.Options.setGridColumnWidths(CodeGRD1->objectName(), widths);
}

namespace {
// Registers the tab for TabPage::Codes while static objects are set up.
const TabScreenRegistration page(TabPage::Codes, screen<CodesTab>());
} // namespace
