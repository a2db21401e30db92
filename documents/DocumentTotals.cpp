// The document totals: five statements, in order, for the current document.
// Goods lines first get quantity × rate; their sum is the goods subtotal;
// every discount ("-%%") and addition ("+%%") line is a percentage of that
// one subtotal (they do not compound); the total is the sum of all lines.

#include "documents/DocumentRules.h"
#include "data/AmountRounding.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlRunner.h"

namespace {

// Codes ending in "-%%" and "+%%"; "^" escapes the wildcard. A line
// without a code is a goods line.
const QString discountLike = QStringLiteral("(COALESCE(ItemCode, '') LIKE '%-^%^%' ESCAPE '^')");
const QString additionLike = QStringLiteral("(COALESCE(ItemCode, '') LIKE '%+^%^%' ESCAPE '^')");

} // namespace

bool DocumentRules::FindSumBtnSaleClick()
{
    if (m_state.BulkLineEdit)
        return true;
    const DocKind kind = saleKind();
    return runTotals(kind, m_dm.SaleSDS(), lineTable(kind));
}

bool DocumentRules::SumBtnClick()
{
    if (m_state.BulkLineEdit)
        return true;
    return runTotals(DocKind::Purchase, m_dm.InvoiceSTable, m_dm.InvoiceOneTable);
}

bool DocumentRules::runTotals(DocKind kind, Table *header, Table *lines)
{
    if (!header || !lines || !header->isActive() || header->currentRow() < 0)
        return true;
    const QString h = header->sqlName();
    const QString l = lines->sqlName();
    if (h.isEmpty() || l.isEmpty())
        return false;

    // The document's lines, and the header row they belong to.
    QString lineWhere;
    QString headerWhere;
    QVariantList key;
    if (kind == DocKind::Purchase) {
        lineWhere = QStringLiteral("(InvoiceNo = ?) AND (Company = ?)");
        headerWhere = QStringLiteral("(InvoiceNo = ?) AND (Company = ?)");
        key = {header->asString(QStringLiteral("InvoiceNo")), header->asString(QStringLiteral("Company"))};
    } else {
        lineWhere = QStringLiteral("(InvoiceNoOne = ?)");
        headerWhere = QStringLiteral("(InvoiceNo = ?)");
        key = {header->value(QStringLiteral("InvoiceNo"))};
        // A document without lines keeps its stored total.
        if (m_sql.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(l, lineWhere), key).toInt() == 0)
            return true;
    }
    const QString goods = QStringLiteral("%1 AND NOT %2 AND NOT %3").arg(lineWhere, discountLike, additionLike);
    auto twice = [&key] { return key + key; };

    auto failed = [this] {
        m_failureEnglish = QStringLiteral("The document total could not be computed; nothing of the change was kept.");
        m_failureArabic = QStringLiteral("تعذر حساب مجموع المستند؛ لم يُحفظ شيء من التعديل.");
        return false;
    };

    // 1. Goods line amounts.
    if (!m_sql.DoSql(QStringLiteral("UPDATE %1 SET Amount1 = Quantity * Rate1 WHERE %2").arg(l, goods), key))
        return failed();
    // 2. The goods subtotal into the header, read back as S.
    if (!m_sql.DoSql(QStringLiteral("UPDATE %1 SET TotalAmount = (SELECT sum(Amount1) FROM %2 WHERE %3) WHERE %4")
                         .arg(h, l, goods, headerWhere),
                     twice()))
        return failed();
    const std::optional<double> subtotal =
        m_sql.sum(QStringLiteral("SELECT TotalAmount FROM %1 WHERE %2").arg(h, headerWhere), key);
    if (!subtotal)
        return failed();
    // S is written with the currency's decimals.
    const int decimals = m_state.DecimalCount > 0 ? m_state.DecimalCount : 2;
    const double sub = AmountRounding::rounded(*subtotal, decimals);
    // 3. Discount lines, 4. addition lines: percentages of S.
    if (!m_sql.DoSql(QStringLiteral("UPDATE %1 SET Amount1 = -Rate1 * ? / 100 WHERE %2 AND %3").arg(l, lineWhere, discountLike),
                     QVariantList{sub} + key))
        return failed();
    if (!m_sql.DoSql(QStringLiteral("UPDATE %1 SET Amount1 = Rate1 * ? / 100 WHERE %2 AND %3").arg(l, lineWhere, additionLike),
                     QVariantList{sub} + key))
        return failed();
    // 5. The grand total.
    if (!m_sql.DoSql(QStringLiteral("UPDATE %1 SET TotalAmount = (SELECT sum(Amount1) FROM %2 WHERE %3) WHERE %4")
                         .arg(h, l, lineWhere, headerWhere),
                     twice()))
        return failed();

    // The tables show the new amounts. A header kept in edit while its lines
    // are entered takes the new total into the row being edited.
    if (header->isEditing()) {
        const QVariant total = m_sql.scalar(QStringLiteral("SELECT TotalAmount FROM %1 WHERE %2").arg(h, headerWhere), key);
        if (header->state() == Table::State::Edit && total.isValid())
            header->setValue(QStringLiteral("TotalAmount"), total);
    } else {
        rereadCurrentRow(header);
    }
    if (lines->isActive() && !lines->isEditing() && lines->master() == header)
        lines->refresh();
    return true;
}
