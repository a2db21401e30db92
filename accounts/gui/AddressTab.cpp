/*
 * Builds the address book page: a search line, a read-only telephone field bound to the current
 * row, and a grid with its navigator over AddressTable, plus a spreadsheet export placed beside
 * the print button. Each change of the search text runs AddressEdChange, which hands the text to
 * AddressBook::search on the table. The grid and the navigator share one delete confirmation and
 * one error report. enter() resets the search without firing textChanged, runs one search itself,
 * and leaves the focus in the search line.
 */
#include "printing/gui/ListOutput.h"
#include "accounts/gui/AddressTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/AddressBook.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "ui/KeyboardLayout.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

AddressTab::AddressTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Address, QStringLiteral("AddPanel"), QStringLiteral("&دفتر العناوين"), false,
                    {QStringLiteral("AddressTable")}, {QStringLiteral("AddressTable")}, {}, {}})
{
    // The page layout from TabScreen is used as a box layout: the search row, then the grid (which
    // takes the stretch), then the navigator are stacked into it in that order.
    auto *column = qobject_cast<QBoxLayout *>(layout());

    auto *top = new QHBoxLayout;
    AddressSearchLb = new QLabel(this);
    AddressSearchLb->setObjectName(QStringLiteral("AddressSearchLb"));
    AddressEd = new QLineEdit(this);
    AddressEd->setObjectName(QStringLiteral("AddressEd"));
    AddressEd->setMaxLength(50);
    AddressEd->setMaximumWidth(260);
    AddressSearchLb->setBuddy(AddressEd);
    AddressTelED = new DbEdit(QStringLiteral("AddressTelED"), this);
    AddressTelED->setReadOnly(true);
    AddressTelED->setMaximumWidth(160);
    AddressPrintBtn = new QToolButton(this);
    AddressPrintBtn->setObjectName(QStringLiteral("AddressPrintBtn"));
    AddressPrintBtn->setText(QStringLiteral("🖶"));
    // The book is printed by the list printing, not part of the program yet.
    AddressPrintBtn->setEnabled(false);
    top->addWidget(AddressSearchLb);
    top->addWidget(AddressEd);
    top->addSpacing(20);
    top->addWidget(AddressTelED);
    top->addStretch(1);
    top->addWidget(AddressPrintBtn);
    column->addLayout(top);

    AddressGrd = new DbGrid(QStringLiteral("AddressGrd"), this);
    ListOutput::addGridExport(*this, AddressPrintBtn, QStringLiteral("AddressExportBtn"), AddressGrd,
                              {QStringLiteral("دفتر العناوين"), QStringLiteral("Address Book")});
    column->addWidget(AddressGrd, 1);
    AddressNav = new DbNavigator(QStringLiteral("AddressNav"), DbNavigator::allButtons(), this);
    column->addWidget(AddressNav);

    Table *address = table(QStringLiteral("AddressTable"));
    AddressGrd->setTable(address, AddressBook::fields());
    // Widths in characters for the first five fields of AddressBook::fields(), in order, so that
    // list must hold at least five entries.
    const int chars[] = {55, 18, 18, 18, 36};
    for (int i = 0; i < 5; ++i)
        AddressGrd->setColumnChars(AddressBook::fields().at(i), chars[i]);
    AddressNav->setTable(address);
    // The field follows the table's current row, so the number changes as the grid moves.
    AddressTelED->setField(address, QStringLiteral("Telno1"));

    auto ask = [this] {
        return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?"));
    };
    auto report = [this](const TableError &e) { reportTableError(e); };
    AddressGrd->confirmDelete = ask;
    AddressGrd->onError = report;
    AddressNav->confirmDelete = ask;
    AddressNav->onError = report;

    connect(AddressEd, &QLineEdit::textChanged, this, [this] { AddressEdChange(); });
    // A new entry is typed where it stands: the grid takes the focus on its
    // first field (the name), so that what is typed next is not taken as a
    // search.
    connect(AddressNav, &DbNavigator::clicked, this, [this](DbNavigator::Button b) {
        Table *t = AddressGrd->table();
        // Acts only when this click really left the table in Insert state; a refused insert or any
        // other button moves nothing.
        if (b != DbNavigator::Insert || !t || t->state() != Table::State::Insert)
            return;
        AddressGrd->setFocus();
        // Column 0 of the new row, where the grid's editing starts.
        AddressGrd->setCurrentIndex(AddressGrd->model()->index(t->currentRow(), 0));
    });
    // Names are typed in the interface language.
    KeyboardOnFocus::attach(AddressEd, frame.keyboard, [this] { return frame.state.MyArabic; });
}

QString AddressTab::languageTable() const { return QStringLiteral("TStoreForm-AddressTab"); }

void AddressTab::AddressEdChange()
{
    Table *address = table(QStringLiteral("AddressTable"));
    if (!address || !address->isActive())
        return;
    // A false result with no recorded table error stays silent; only a real table error is
    // reported.
    if (!AddressBook::search(*address, AddressEd->text()) && address->lastError().isError())
        reportTableError(address->lastError());
}

void AddressTab::enter()
{
    // Focus leaves the search line first, so the setFocus on it below is a real focus change,
    // which is the event KeyboardOnFocus reacts to.
    AddressGrd->setFocus();
    {
        // Clearing is done silently, and the search then runs once through the explicit call
        // below; that call also runs when the field was already empty and no textChanged would
        // fire.
        const QSignalBlocker block(AddressEd);
        AddressEd->clear();
    }
    AddressEdChange();
    AddressEd->setFocus();
}

namespace {
// Registers the page so that TabPage::Address is built as an AddressTab.
const TabScreenRegistration page(TabPage::Address, screen<AddressTab>());
} // namespace
