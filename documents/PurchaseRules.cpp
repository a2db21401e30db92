// The rules of purchase invoices: the unfinished invoice removed on the next
// insert, the new invoice's defaults, supplier names learned, line amounts
// and marks, lines renumbered after a delete.

#include "documents/DocumentRules.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "documents/DocumentFields.h"

#include <QSqlQuery>

using namespace DocumentFields;

namespace {

// Refusal text for BeforePost when another invoice already has this number and supplier.
QString sameInvoiceEnglish() { return QStringLiteral("There is same Invoice "); }
QString sameInvoiceArabic() { return QStringLiteral("هناك فاتورة مشابهة"); }

} // namespace

// Each hook opens a RuleScope on the table before its rule runs. The header gets seven events; the
// lines get five, plus a rule on every ItemCode change.
void DocumentRules::attachPurchases()
{
    using E = Table::Event;
    Table *h = m_dm.InvoiceSTable;
    h->addHook(E::BeforeInsert, [this](Table &t) { RuleScope scope(*this, t); InvoiceSTableBeforeInsert(t); });
    h->addHook(E::AfterInsert, [this](Table &t) { RuleScope scope(*this, t); InvoiceSTableAfterInsert(t); });
    h->addHook(E::BeforePost, [this](Table &t) { RuleScope scope(*this, t); InvoiceSTableBeforePost(t); });
    h->addHook(E::AfterPost, [this](Table &t) { RuleScope scope(*this, t); InvoiceSTableAfterPost(t); });
    h->addHook(E::BeforeDelete, [this](Table &t) { RuleScope scope(*this, t); InvoiceSTableBeforeDelete(t); });
    h->addHook(E::AfterDelete, [this](Table &t) { RuleScope scope(*this, t); InvoiceSTableAfterDelete(t); });
    h->addHook(E::BeforeClose, [this](Table &t) { RuleScope scope(*this, t); InvoiceSTableBeforeClose(t); });

    Table *l = m_dm.InvoiceOneTable;
    l->addHook(E::BeforePost, [this](Table &t) { RuleScope scope(*this, t); InvoiceOneTableBeforePost(t); });
    l->addHook(E::AfterPost, [this](Table &t) { RuleScope scope(*this, t); InvoiceOneTableAfterPost(t); });
    l->addHook(E::BeforeDelete, [this](Table &t) { RuleScope scope(*this, t); InvoiceOneTableBeforeDelete(t); });
    l->addHook(E::AfterDelete, [this](Table &t) { RuleScope scope(*this, t); InvoiceOneTableAfterDelete(t); });
    l->addHook(E::BeforeClose, [this](Table &t) { RuleScope scope(*this, t); InvoiceOneTableBeforeClose(t); });
    l->onFieldChange(ItemCode, [this](Table &t, const QString &) { RuleScope scope(*this, t); InvoiceOneTableItemCodeChange(t); });
}

// ---------------------------------------------------------------------------
// header

void DocumentRules::InvoiceSTableBeforeInsert(Table &t)
{
    // An invoice left without number or supplier is removed, with its
    // lines, before the next one is begun.
    if (t.isEmpty() || t.currentRow() < 0 || t.isPendingRow(t.currentRow()))
        return;
    // "0" is the number AfterInsert gives a new invoice, so a header still holding it, or one
    // without a supplier, was never completed. If its delete fails, the insert is aborted with the
    // delete's error.
    const QString number = t.asString(InvoiceNo);
    if (number == QLatin1String("0") || t.asString(Company).isEmpty()) {
        if (!t.deleteRecord())
            t.abort(t.lastError().english, t.lastError().arabic);
    }
}

void DocumentRules::InvoiceSTableAfterInsert(Table &t)
{
    // TotalAmount's required flag is lifted while the defaults are written, then restored to
    // whatever it was before.
    const bool required = t.fieldSettings(TotalAmount).required;
    t.setRequired(TotalAmount, false);
    t.setValue(TotalAmount, 0.0);
    t.setValue(InvoiceNo, QStringLiteral("0"));
    t.setRequired(TotalAmount, required);
    Table *lines = m_dm.InvoiceOneTable;
    // When the line grid shows this header and has no lines yet, it is put in edit so the first
    // line can be typed at once.
    if (lines->isActive() && lines->master() == &t && lines->isEmpty())
        lines->edit();
}

void DocumentRules::InvoiceSTableBeforePost(Table &t)
{
    const QString number = t.asString(InvoiceNo);
    const QString company = t.asString(Company);
    const bool pending = t.isPendingRow(t.currentRow());
    const QVariantList self = t.rowKeyAt(t.currentRow());
    // Lines follow their invoice by number and supplier: one supplier's
    // number is never given to two invoices, whatever their dates.
    if (number != QLatin1String("0")) {
        QVariantList binds{number, company};
        QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE InvoiceNo = ? AND Company = ?").arg(t.sqlName());
        // When the row has a stored key, that row is excluded, so re-posting an unchanged invoice
        // is not a clash with itself.
        if (!self.isEmpty())
            sql += QStringLiteral(" AND NOT ") + t.keyCondition(self, binds);
        const QVariant clash = m_sql.scalar(sql, binds);
        if (clash.toInt() > 0) {
            t.abort(sameInvoiceEnglish(), sameInvoiceArabic());
            return;
        }
    }
    // The stored number and supplier, so that the lines follow a change.
    m_invoiceOldKey.clear();
    // Only a stored row has an old number and supplier. For a pending row, or if the read fails,
    // m_invoiceOldKey stays empty, and AfterPost moves no lines.
    if (!pending) {
        QSqlQuery q(m_db.connection());
        q.setForwardOnly(true);
        QVariantList binds;
        const QString where = t.keyCondition(self, binds);
        if (q.prepare(QStringLiteral("SELECT InvoiceNo, Company FROM %1 WHERE %2").arg(t.sqlName(), where))) {
            for (const auto &v : binds)
                q.addBindValue(v);
            if (q.exec() && q.next())
                m_invoiceOldKey = {q.value(0).toString(), q.value(1).toString()};
        }
    }
    // Line entry is allowed only once the invoice has a real number, a date and a supplier.
    m_purchaseLinesEnabled = number != QLatin1String("0") && !t.isNull(Date1) && !company.isEmpty();
}

void DocumentRules::InvoiceSTableAfterPost(Table &t)
{
    bool ok = true;
    const QString number = t.asString(InvoiceNo);
    const QString company = t.asString(Company);
    // A move needs both old values, and at least one of them must differ from the posted ones.
    const bool moved = m_invoiceOldKey.size() == 2
                       && (m_invoiceOldKey[0].toString() != number || m_invoiceOldKey[1].toString() != company);
    if (moved) {
        const QString lines = m_dm.InvoiceOneTable->sqlName();
        // The lines are matched on the old pair and rewritten with the new one. For example,
        // invoice 12 of supplier A renumbered to 15 moves every line keyed (12, A) to (15, A).
        ok = m_sql.DoSql(QStringLiteral("UPDATE %1 SET InvoiceNo = ?, Company = ? WHERE InvoiceNo = ? AND Company = ?").arg(lines),
                         {number, company, m_invoiceOldKey[0], m_invoiceOldKey[1]});
    }
    m_invoiceOldKey.clear();
    if (!ok) {
        refuse(t, QStringLiteral("The invoice lines could not follow the invoice; nothing was changed."),
               QStringLiteral("تعذر نقل أسطر الفاتورة معها؛ لم يتغير شيء."));
        return;
    }
    // The supplier is added to the name list only after the lines have followed successfully.
    learnName(m_dm.NameSTable1, company);
    if (moved)
        reread(m_dm.InvoiceOneTable);
}

void DocumentRules::InvoiceSTableBeforeDelete(Table &t)
{
    // Hiding the page control stops InvoiceOneTableAfterDelete from renumbering and totalling for
    // each removed line. The flag is restored whether the delete succeeded or not.
    const bool shown = m_state.Screen.TNoteVisible;
    m_state.Screen.TNoteVisible = false;
    const bool ok = deleteLinesOf(t, DocKind::Purchase);
    m_state.Screen.TNoteVisible = shown;
    if (!ok)
        refuse(t, m_failureEnglish, m_failureArabic);
}

void DocumentRules::InvoiceSTableAfterDelete(Table &)
{
    reread(m_dm.InvoiceOneTable);
}

void DocumentRules::InvoiceSTableBeforeClose(Table &t) { postBeforeClose(t); }

// ---------------------------------------------------------------------------
// lines

void DocumentRules::InvoiceOneTableBeforePost(Table &t)
{
    if (m_state.BulkLineEdit)
        return;
    // Stock is marked stale on every line post outside bulk edit, even when the purchases tab is
    // not current.
    m_state.StockDirty = true;
    if (m_state.CurrentTab != AppState::PurchasesTab)
        return;
    if (t.asString(Discription).isEmpty())
        t.setValue(Discription, separatorText());
    t.setValue(Amount1, t.asDouble(Quantity) * t.asDouble(Rate1));
    Table *header = t.master();
    // Without a master the line's date becomes null.
    t.setValue(Date1, header ? header->value(Date1) : QVariant());
    // applyLineKind and markMonth run only on an open table; for percentage codes applyLineKind
    // leaves the amount to the totals.
    if (!t.isActive())
        return;
    applyLineKind(t);
    markMonth(t.asDate(Date1));
}

void DocumentRules::InvoiceOneTableAfterPost(Table &t)
{
    // A line with neither code nor description is removed right after being stored.
    if (t.asString(ItemCode).isEmpty() && t.asString(Discription).isEmpty() && !t.deleteRecord()) {
        refuse(t, t.lastError().english, t.lastError().arabic);
        return;
    }
    // Renumbering sets m_deferTotals, so its per-line posts skip this and the totals run once
    // afterwards.
    if (!m_deferTotals && !SumBtnClick())
        refuse(t, m_failureEnglish, m_failureArabic);
}

void DocumentRules::InvoiceOneTableBeforeDelete(Table &t)
{
    // The position is kept so AfterDelete can return to the same place.
    m_state.DeletedLinePos = t.recNo();
}

bool DocumentRules::renumberPurchaseLines(Table &lines)
{
    // The previous flag is restored afterwards, so a caller that was already deferring stays
    // deferred.
    const bool deferred = m_deferTotals;
    m_deferTotals = true;
    bool ok = true;
    for (int row = 0; ok && row < lines.rowCount(); ++row) {
        if (lines.isPendingRow(row))
            continue;
        if (!lines.goToRow(row))
            ok = false;
        else if (lines.asInt(No) != row + 1)
            ok = lines.edit() && lines.setValue(No, row + 1) && lines.post();
    }
    m_deferTotals = deferred;
    return ok;
}

void DocumentRules::InvoiceOneTableAfterDelete(Table &t)
{
    bool ok = true;
    QString english, arabic;
    // This runs only while the page control is shown and no outer operation defers the totals; a
    // header delete hides the control.
    if (m_state.Screen.TNoteVisible && !m_deferTotals) {
        t.disableControls();
        if (!renumberPurchaseLines(t)) {
            ok = false;
            english = t.lastError().english;
            arabic = t.lastError().arabic;
        } else if (!SumBtnClick()) {
            ok = false;
            english = m_failureEnglish;
            arabic = m_failureArabic;
        }
        if (ok && !t.isEditing() && t.rowCount() > 0)
            t.setRecNo(std::min(std::max(m_state.DeletedLinePos, 1), t.rowCount()));
        t.enableControls();
    }
    if (!ok)
        refuse(t, english, arabic);
}

void DocumentRules::InvoiceOneTableItemCodeChange(Table &t)
{
    if (!t.isEditing())
        return;
    // A first line still without a number becomes line 1 and is stored.
    if (t.asInt(No) == 0) {
        t.setValue(No, 1);
        if (t.post())
            t.edit();
    }
    // The catalogue fill needs MainInputInvRG 1 and a line still in edit, so a failed re-edit ends
    // the rule here.
    if (m_state.Options.MainInputInvRG != 1 || !t.isEditing())
        return;
    QVariantList item;
    lookUpItem(t.asString(ItemCode), &item);
    fillFromCatalogue(t, item);
    // The catalogue rate is not used: the purchase price is typed for each line.
    t.setValue(Rate1, 0.0);
}

void DocumentRules::InvoiceOneTableBeforeClose(Table &t) { postBeforeClose(t); }

// ---------------------------------------------------------------------------
// adding the chosen item

bool DocumentRules::addChosenPurchaseItem(const QString &code)
{
    // The line stays in insert: the quantity and the price are typed.
    QVariantList item;
    return appendChosenLine(*m_dm.InvoiceOneTable, code, false, &item);
}
