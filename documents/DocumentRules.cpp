#include "documents/DocumentRules.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/RuleRegistry.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/TextFile.h"
#include "data/YearStore.h"
#include "documents/CorrInch.h"
#include "documents/DocumentFields.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

using namespace DocumentFields;

namespace {
const RuleRegistration documentRules(QStringLiteral("documents"), [](TDbForm &dm) { DocumentRules::of(dm); });
} // namespace

DocumentRules::DocumentRules(TDbForm &dm)
    : QObject(&dm), m_dm(dm), m_db(dm.database()), m_sql(dm.sqlRunner()), m_state(dm.appState())
{
    setObjectName(QStringLiteral("DocumentRules"));
    dm.addExtension(staticMetaObject, this);
    attachCatalogue();
    attachSales();
    attachPurchases();
}

DocumentRules::~DocumentRules() = default;

DocumentRules &DocumentRules::of(TDbForm &dm)
{
    if (auto *rules = dm.extension<DocumentRules>())
        return *rules;
    return *new DocumentRules(dm);
}

// ---------------------------------------------------------------------------
// kinds

Table *DocumentRules::headerTable(DocKind kind) const
{
    switch (kind) {
    case DocKind::Bill: return m_dm.SaleSTable;
    case DocKind::PriceList: return m_dm.PriceSTable;
    case DocKind::ToUs: return m_dm.BToUsSTable;
    case DocKind::FromUs: return m_dm.BFromUsSTable;
    case DocKind::Purchase: return m_dm.InvoiceSTable;
    }
    return nullptr;
}

Table *DocumentRules::lineTable(DocKind kind) const
{
    switch (kind) {
    case DocKind::Bill: return m_dm.SaleOneTable;
    case DocKind::PriceList: return m_dm.PriceOneTable;
    case DocKind::ToUs: return m_dm.BToUsOneTable;
    case DocKind::FromUs: return m_dm.BFromUsOneTable;
    case DocKind::Purchase: return m_dm.InvoiceOneTable;
    }
    return nullptr;
}

int DocumentRules::kindOf(const Table &t) const
{
    for (int k = 0; k <= int(DocKind::Purchase); ++k)
        if (headerTable(DocKind(k)) == &t || lineTable(DocKind(k)) == &t)
            return k;
    return -1;
}

void DocumentRules::selectSaleKind(DocKind kind)
{
    if (kind == DocKind::Purchase)
        return;
    m_state.Screen.BillPrice = int(kind);
    m_dm.setSaleSDS(headerTable(kind));
}

DocKind DocumentRules::saleKind() const
{
    const int k = m_state.Screen.BillPrice;
    return (k >= 0 && k <= 3) ? DocKind(k) : DocKind::Bill;
}

// ---------------------------------------------------------------------------
// failures

void DocumentRules::refuse(Table &t, const QString &english, const QString &arabic)
{
    // The operation that raised the rule fails as a whole: its unit of work
    // rolls back and the tables show again what is stored.
    m_failureEnglish = english.isEmpty() ? QStringLiteral("The document could not be stored; nothing of it was kept.")
                                         : english;
    m_failureArabic = arabic.isEmpty() ? QStringLiteral("تعذر حفظ المستند؛ لم يُحفظ منه شيء.") : arabic;
    t.abort(m_failureEnglish, m_failureArabic);
}

void DocumentRules::reread(Table *t)
{
    if (!t || !t->isActive())
        return;
    if (t->isEditing())
        t->cancel();
    t->refresh();
}

void DocumentRules::rereadCurrentRow(Table *t)
{
    if (!t || !t->isActive() || t->isEditing() || t->currentRow() < 0)
        return;
    // Edit fetches the stored row; cancelling keeps what was fetched.
    if (t->edit())
        t->cancel();
}

void DocumentRules::clearFailure()
{
    m_failureEnglish.clear();
    m_failureArabic.clear();
}

// ---------------------------------------------------------------------------
// change marks

DocumentRules::RuleScope::RuleScope(DocumentRules &rules, Table &table) : m_rules(rules), m_table(table)
{
    ++m_rules.m_ruleDepth;
}

DocumentRules::RuleScope::~RuleScope()
{
    // The marks tell which figures must be worked out again: a change they
    // could not record is not made, or the stock and the monthly figures
    // would go on showing what was before it.
    if (--m_rules.m_ruleDepth == 0 && m_rules.m_marksPending && !m_rules.SaveYearChanged())
        m_rules.refuse(m_table, m_rules.m_failureEnglish, m_rules.m_failureArabic);
}

void DocumentRules::markMonth(const QDate &date)
{
    // Marks another workstation raised since this one read them stay raised:
    // the marks written here are what is on disk plus this change.
    const int year = m_state.OpenYear > 0 ? m_state.OpenYear : m_db.boundYear();
    const QString yearDir = m_state.DataPath + QString::number(year);
    if (year > 0 && !m_state.DataPath.isEmpty() && QFile::exists(YearStore::changeMarksFile(yearDir))) {
        const YearStore::ChangeMarks onDisk = YearStore::loadChangeMarks(yearDir);
        for (int m = 0; m < 12; ++m)
            m_state.MonthChanged[m] = m_state.MonthChanged[m] || onDisk.monthChanged[m];
    }
    if (date.isValid())
        m_state.MonthChanged[date.month() - 1] = true;
    m_state.YearChanged = true;
    SaveYearChanged();
}

bool DocumentRules::SaveYearChanged()
{
    // Rules that post further rows (a header's lines) write the marks once,
    // when the outermost rule is done.
    if (m_ruleDepth > 0) {
        m_marksPending = true;
        return true;
    }
    m_marksPending = false;
    const int year = m_state.OpenYear > 0 ? m_state.OpenYear : m_db.boundYear();
    if (year <= 0 || m_state.DataPath.isEmpty())
        return true;
    YearStore::ChangeMarks marks;
    marks.yearChanged = m_state.YearChanged;
    marks.monthChanged = m_state.MonthChanged;
    const QString yearDir = m_state.DataPath + QString::number(year);
    // The file is written (and synced) only when it would change: the lines
    // of one bill raise the same marks again and again. What is on disk is
    // read, not remembered, as another workstation may have cleared a mark.
    if (QFile::exists(YearStore::changeMarksFile(yearDir))) {
        const YearStore::ChangeMarks onDisk = YearStore::loadChangeMarks(yearDir);
        if (onDisk.yearChanged == marks.yearChanged && onDisk.monthChanged == marks.monthChanged)
            return true;
    }
    QString reason;
    if (YearStore::saveChangeMarks(yearDir, marks, &reason))
        return true;
    const Notice n = TextFile::notWritten(YearStore::changeMarksFile(yearDir), reason);
    m_failureEnglish = n.english + QStringLiteral(" The change was not stored.");
    m_failureArabic = n.arabic + QStringLiteral(" لم يُحفظ التغيير.");
    return false;
}

// ---------------------------------------------------------------------------
// closing

void DocumentRules::postBeforeClose(Table &t)
{
    if (!t.isEditing() || !t.isModified())
        return;
    if (!t.post()) {
        const TableError e = t.lastError();
        t.abort(e.english, e.arabic);
    }
}

// ---------------------------------------------------------------------------
// item catalogue

void DocumentRules::attachCatalogue()
{
    Table *t = m_dm.CodeTable;
    for (const QString &f : {ItemCode, Discription})
        t->onFieldChange(f, [this](Table &table, const QString &field) { CodeTableItemCodeChange(table, field); });
    t->addHook(Table::Event::BeforePost, [this](Table &table) { CodeTableBeforePost(table); });
    t->addHook(Table::Event::AfterPost, [this](Table &table) { CodeTableAfterPost(table); });
    t->addHook(Table::Event::BeforeClose, [this](Table &table) { CodeTableBeforeClose(table); });
}

void DocumentRules::CodeTableItemCodeChange(Table &t, const QString &field)
{
    // Codes and descriptions never hold quote characters: the program's own
    // search and maintenance texts compare them between quotes.
    const QString text = t.asString(field);
    if (text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\'')))
        t.setValue(field, CorrInch(text));
}

void DocumentRules::CodeTableBeforePost(Table &) { m_state.StockDirty = true; }

void DocumentRules::CodeTableAfterPost(Table &t)
{
    m_codesCount = t.recordCount();
    emit CodesCountChanged(m_codesCount);
}

void DocumentRules::CodeTableBeforeClose(Table &t) { postBeforeClose(t); }
