#include "accounts/gui/IndustryTab.h"
#include "app/gui/TabScreens.h"

#include "accounts/Manufacturing.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

IndustryTab::IndustryTab(TStoreForm &f)
    : TabScreen(f, {TabPage::Industry, QStringLiteral("IndustryPanel"), QStringLiteral("التصني&ع"), true,
                    {QStringLiteral("CodeTable"), QStringLiteral("IndTb"), QStringLiteral("IndInTb"),
                     QStringLiteral("IndOutTb")},
                    {QStringLiteral("IndInTb"), QStringLiteral("IndOutTb")}, {}, {}})
{
    Table *op = table(QStringLiteral("IndTb"));
    Table *in = table(QStringLiteral("IndInTb"));
    Table *out = table(QStringLiteral("IndOutTb"));
    auto report = [this](const TableError &e) { reportTableError(e); };
    auto ask = [this] { return frame.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?")); };

    IndNav = new DbNavigator(QStringLiteral("IndNav"), DbNavigator::allButtons(), this);
    IndNav->setTable(op);
    IndNav->onError = report;
    IndNav->confirmDelete = ask;
    IndNoEd = new DbEdit(QStringLiteral("IndNoEd"), this);
    IndNoEd->setField(op, QStringLiteral("ID"));
    IndNoEd->setReadOnly(true);
    DBEditInd = new DbEdit(QStringLiteral("DBEditInd"), this);
    DBEditInd->setField(op, QStringLiteral("IDate"));
    DBEdit1 = new DbEdit(QStringLiteral("DBEdit1"), this);
    DBEdit1->setField(op, QStringLiteral("Note"));
    IndCostEd = new DbEdit(QStringLiteral("IndCostEd"), this);
    IndCostEd->setField(op, QStringLiteral("Cost"));
    IndCostEd->setReadOnly(true);
    FindSumBtnInd = new QPushButton(this);
    FindSumBtnInd->setObjectName(QStringLiteral("FindSumBtnInd"));
    connect(FindSumBtnInd, &QPushButton::clicked, this, &IndustryTab::FindSumBtnIndClick);

    auto *head = new QGridLayout;
    const struct {
        const char *label;
        QWidget *field;
    } fields[] = {{"IndNoLb", IndNoEd}, {"IndDateLb", DBEditInd}, {"IndNoteLb", DBEdit1}, {"IndCostLb", IndCostEd}};
    int column = 0;
    for (const auto &fl : fields) {
        auto *label = new QLabel(this);
        label->setObjectName(QLatin1String(fl.label));
        label->setBuddy(fl.field);
        head->addWidget(label, 0, column++);
        head->addWidget(fl.field, 0, column++);
    }
    head->addWidget(FindSumBtnInd, 0, column);

    IndInGrd = new DbGrid(QStringLiteral("IndInGrd"), this);
    IndInGrd->setTable(in, {QStringLiteral("ID1"), QStringLiteral("Code"), QStringLiteral("Discription"),
                            QStringLiteral("Cont"), QStringLiteral("Rate"), QStringLiteral("Tot")});
    DBNavigator11 = new DbNavigator(QStringLiteral("DBNavigator11"), DbNavigator::allButtons(), this);
    DBNavigator11->setTable(in);
    IndOutGrd = new DbGrid(QStringLiteral("IndOutGrd"), this);
    IndOutGrd->setTable(out, {QStringLiteral("ID1"), QStringLiteral("Code"), QStringLiteral("Discription"),
                              QStringLiteral("Cont")});
    DBNavigator22 = new DbNavigator(QStringLiteral("DBNavigator22"), DbNavigator::allButtons(), this);
    DBNavigator22->setTable(out);
    for (DbGrid *g : {IndInGrd, IndOutGrd}) {
        g->horizontalHeader()->setStretchLastSection(true);
        g->onError = report;
        g->confirmDelete = ask;
    }
    for (DbNavigator *n : {DBNavigator11, DBNavigator22}) {
        n->onError = report;
        n->confirmDelete = ask;
    }

    auto *lines = new QHBoxLayout;
    for (const auto &[grid, nav] : {std::pair{IndInGrd, DBNavigator11}, std::pair{IndOutGrd, DBNavigator22}}) {
        auto *part = new QVBoxLayout;
        part->addWidget(grid, 1);
        part->addWidget(nav);
        lines->addLayout(part, 1);
    }
    auto *page = qobject_cast<QBoxLayout *>(layout());
    page->addWidget(IndNav);
    page->addLayout(head);
    page->addLayout(lines, 1);
}

QString IndustryTab::languageTable() const { return QStringLiteral("TStoreForm-IndustryTab"); }

void IndustryTab::enter()
{
    // The newest operation.
    if (Table *op = table(QStringLiteral("IndTb")); op && op->isActive())
        op->last();
    IndInGrd->setFocus();
}

void IndustryTab::prevDataLockSet(const PrevDataLock::Decision &lock)
{
    for (QWidget *w : std::initializer_list<QWidget *>{IndInGrd, IndOutGrd, DBNavigator11, DBNavigator22, DBEditInd,
                                                       DBEdit1})
        w->setEnabled(lock.enabled());
}

void IndustryTab::FindSumBtnIndClick()
{
    Table *op = table(QStringLiteral("IndTb"));
    if (!frame.dm || !op || !op->isActive() || op->currentRow() < 0 || op->isPendingRow(op->currentRow()))
        return;
    const Result r = Manufacturing(*frame.dm).recost(op->asInt(QStringLiteral("ID")));
    if (!r)
        frame.warnUser(r.message().arabic, r.message().english);
}

namespace {
const TabScreenRegistration page(TabPage::Industry, screen<IndustryTab>());
} // namespace
