/*
 * Formats list values for showing and builds ListTable parts from a database Table. kindOf maps a
 * field's definition to a column kind; columnsOf uses it to title, type and set decimals for
 * columns. readRows copies stored rows in field order, and the footer helpers give two-language
 * total and count lines. textOf is what cellText and CSV number cells use.
 */
#include "printing/ListTable.h"

#include "data/AmountRounding.h"
#include "data/Catalogue.h"
#include "data/Table.h"
#include "ui/LanguageTable.h"

QString ListTable::textOf(const QVariant &value, const ListColumn &column)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (column.kind) {
    case ListColumn::Kind::Number: {
        bool ok = false;
        const double v = value.toDouble(&ok);
        // A value that is not a number is shown as stored, untrimmed.
        if (!ok)
            return value.toString();
        // With decimals -1, up to 15 significant digits are kept, so 0.1 + 0.2 shows as 0.3.
        return column.decimals >= 0 ? AmountRounding::fixed(v, column.decimals) : QString::number(v, 'g', 15);
    }
    case ListColumn::Kind::Date: {
        const QDate d = value.toDate();
        return d.isValid() ? d.toString(QStringLiteral("d/M/yyyy")) : value.toString();
    }
    case ListColumn::Kind::Text:
    case ListColumn::Kind::Code:
        break;
    }
    return value.toString().trimmed();
}

QString ListTable::cellText(int row, int column) const
{
    // An out-of-range row or column yields an invalid value, and so an empty text.
    return textOf(rows.value(row).value(column), columns.value(column));
}

namespace ListTables {

ListColumn::Kind kindOf(const Table &table, const QString &field)
{
    const ColumnDef *c = table.definition().column(field);
    // A field missing from the definition reads as text.
    if (!c)
        return ListColumn::Kind::Text;
    switch (c->type) {
    case ColumnType::Date:
        return ListColumn::Kind::Date;
    case ColumnType::Numeric:
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        return ListColumn::Kind::Number;
    default:
        break;
    }
    return c->reading() == ColumnReading::Code ? ListColumn::Kind::Code : ListColumn::Kind::Text;
}

QStringList gridTitles(const QString &window, const QString &grid, bool arabic)
{
    const LanguageTable table = LanguageTable::fromResource(window);
    const LanguageRow *row = table.find(grid, QStringLiteral("columns"));
    // Titles are split on "|". A missing row gives an empty list, so columnsOf falls back to the
    // field names.
    return row ? row->value(arabic).split(QLatin1Char('|')) : QStringList();
}

QList<ListColumn> columnsOf(const Table &table, const QStringList &fields, const QStringList &titles, int decimals)
{
    QList<ListColumn> columns;
    for (int i = 0; i < fields.size(); ++i) {
        ListColumn c;
        c.title = titles.value(i, fields[i]);
        c.kind = kindOf(table, fields[i]);
        if (c.kind == ListColumn::Kind::Number) {
            const ColumnDef *def = table.definition().column(fields[i]);
            // A Numeric field uses its fixedScale when that is 0 or more, otherwise the decimals
            // argument; integer kinds always use 0.
            c.decimals = def && def->type == ColumnType::Numeric ? (def->fixedScale >= 0 ? def->fixedScale : decimals) : 0;
        }
        columns.append(c);
    }
    return columns;
}

bool readRows(Table &table, const QStringList &fields, QList<QVariantList> &rows)
{
    if (!table.fetchAll())
        return false;
    for (int row = 0; row < table.rowCount(); ++row) {
        // Rows not yet posted are skipped, so the row count can be lower than table.rowCount().
        if (table.isPendingRow(row))
            continue;
        QVariantList values;
        for (const QString &f : fields)
            values.append(table.valueAt(row, f));
        rows.append(values);
    }
    return true;
}

Notice totalFooter(double total, int decimals)
{
    const QString amount = AmountRounding::fixed(total, decimals);
    return {QStringLiteral("المبلغ الإجمالي ") + amount + QStringLiteral(" ـ"), QStringLiteral("Total Amount ") + amount};
}

Notice countFooter(int count)
{
    const QString n = QString::number(count);
    return {QStringLiteral("العدد ") + n + QStringLiteral(" ـ"), QStringLiteral("Count ") + n};
}

} // namespace ListTables
