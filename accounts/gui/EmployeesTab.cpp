/*
 * Builds the salaries page: a grid over EmpSTable with Name and the month columns 1 to 12, its
 * navigator, a Pay button and a red lock warning. applyMonthLock is run when a grid column is
 * entered, when the tab is entered and when the past-data lock is set. It marks each locked month
 * field read-only on the table and shows the warning only while a locked month's column is
 * current. Pay first stores any pending edit, then opens a new payment voucher on the Pay voucher
 * tab for the current employee's name.
 */
#include "printing/gui/ListOutput.h"
#include "accounts/gui/EmployeesTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/Salaries.h"
#include "accounts/gui/VoucherTab.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

EmployeesTab::EmployeesTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Employees, QStringLiteral("EmpPanel"), QStringLiteral("المو&ظفون"), true,
                    {QStringLiteral("EmpSTable")}, {QStringLiteral("EmpSTable")}, QStringLiteral(""), QStringLiteral("")})
{
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    ArabLabel1 = new QLabel(this);
    ArabLabel1->setObjectName(QStringLiteral("ArabLabel1"));
    // Only the instruction in the interface language is shown.
    showOnlyInEnglish(Label4);
    showOnlyInArabic(ArabLabel1);
    EmpLockLb = new QLabel(Salaries::lockText(), this);
    EmpLockLb->setObjectName(QStringLiteral("EmpLockLb"));
    EmpLockLb->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
    // The warning takes its room whether shown or not: nothing moves when
    // a closed month is entered.
    QSizePolicy keep = EmpLockLb->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    EmpLockLb->setSizePolicy(keep);
    EmpLockLb->setVisible(false);

    EmpSGrd = new DbGrid(QStringLiteral("EmpSGrd"), this);
    EmpNav = new DbNavigator(QStringLiteral("EmpNav"), DbNavigator::allButtons(), this);
    EmpPayBtn = new QPushButton(this);
    EmpPayBtn->setObjectName(QStringLiteral("EmpPayBtn"));
    EmpPrintBtn = new QPushButton(this);
    EmpPrintBtn->setObjectName(QStringLiteral("EmpPrintBtn"));
    // The list goes to paper with the printing of lists; until then the
    // button keeps its place and says so.
    EmpPrintBtn->setEnabled(false);

    auto *top = new QHBoxLayout;
    top->addWidget(Label4);
    top->addWidget(ArabLabel1);
    top->addStretch(1);
    top->addWidget(EmpLockLb);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(EmpNav, 1);
    buttons->addWidget(EmpPayBtn);
    buttons->addWidget(EmpPrintBtn);
    auto *page = qobject_cast<QBoxLayout *>(layout());
    page->addLayout(top);
    page->addWidget(EmpSGrd, 1);
    page->addLayout(buttons);
    ListOutput::addGridExport(*this, EmpPrintBtn, QStringLiteral("EmpExportBtn"), EmpSGrd,
                              {QStringLiteral("الرواتب"), QStringLiteral("Salaries")});

    // The month fields are named "1" to "12" after Name, so the grid column number equals the
    // month number; applyMonthLock relies on this.
    QStringList fields{QStringLiteral("Name")};
    for (int m = 1; m <= 12; ++m)
        fields << QString::number(m);
    Table *t = table(QStringLiteral("EmpSTable"));
    EmpSGrd->setTable(t, fields);
    // Twelve months side by side on one screen.
    EmpSGrd->setColumnChars(QStringLiteral("Name"), 18);
    for (int m = 1; m <= 12; ++m)
        EmpSGrd->setColumnChars(QString::number(m), 7);
    EmpNav->setTable(t);
    auto ask = [this] { return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?")); };
    auto report = [this](const TableError &e) { reportTableError(e); };
    EmpSGrd->confirmDelete = ask;
    EmpSGrd->onError = report;
    EmpNav->confirmDelete = ask;
    EmpNav->onError = report;
    // The entered column is passed as a month candidate: column 0 (Name) never warns, and column 3
    // is March.
    connect(EmpSGrd, &DbGrid::columnEntered, this, [this](int column) { applyMonthLock(column); });
    connect(EmpPayBtn, &QPushButton::clicked, this, [this] {
        Table *t = EmpSGrd->table();
        // Nothing is paid without a row, or for a row not yet stored.
        if (!t || !t->isActive() || t->currentRow() < 0 || t->isPendingRow(t->currentRow()))
            return;
        // A pending edit is stored first so the voucher takes the saved name; if storing fails,
        // the error is shown and no voucher is opened.
        if (t->isEditing() && !t->post()) {
            reportTableError(t->lastError());
            return;
        }
        // Nothing happens when there is no Pay voucher tab.
        if (VoucherTab *pay = VoucherTab::of(frame, VoucherKind::Pay))
            pay->openNewVoucher(t->asString(QStringLiteral("Name")), QString());
    });
}

QString EmployeesTab::languageTable() const { return QStringLiteral("TStoreForm-EmployeesTab"); }

void EmployeesTab::enter()
{
    // The current column is -1 when the grid has no current index, which applyMonthLock treats as
    // no column.
    applyMonthLock(EmpSGrd->currentIndex().column());
    EmpSGrd->setFocus();
}

void EmployeesTab::prevDataLockSet(const PrevDataLock::Decision &)
{
    // The months follow their own lock (a past month of this year is
    // closed, every month of another year), decided again here because the
    // option may just have changed.
    applyMonthLock(EmpSGrd->currentIndex().column());
}

void EmployeesTab::applyMonthLock(int enteredColumn)
{
    Table *t = EmpSGrd->table();
    if (!t || !frame.dm)
        return;
    // Built afresh on each call, so the lock reflects the option as it stands now.
    const Salaries salaries(*frame.dm);
    for (int m = 1; m <= 12; ++m)
        t->setReadOnly(QString::number(m), salaries.monthLocked(m));
    // The name column never shows the warning.
    const int month = enteredColumn >= 0 && EmpSGrd->gridModel() ? enteredColumn : -1;
    bool closed = false;
    if (month >= 1 && month <= 12)
        closed = salaries.monthLocked(month);
    EmpLockLb->setVisible(closed);
}

namespace {
// Registers the page so that TabPage::Employees is built as an EmployeesTab.
const TabScreenRegistration page(TabPage::Employees, screen<EmployeesTab>());
} // namespace
