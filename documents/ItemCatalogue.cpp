/*
 * Supplies the item listing behind the Codes grid and the items command. It provides the fixed
 * column order, upper-cases typed search text, builds a prefix filter on ItemCode, and runs a
 * search that switches that filter on a Table and returns how many rows pass. rowTexts walks
 * gridFields() field by field, so its texts always line up with the columns.
 */
#include "documents/ItemCatalogue.h"

#include "data/PrefixSearch.h"
#include "data/Table.h"

namespace ItemCatalogue {

const QStringList &gridFields()
{
    static const QStringList fields = {QStringLiteral("ItemCode"), QStringLiteral("Discription"),
                                       QStringLiteral("Location"), QStringLiteral("Kind"),
                                       QStringLiteral("Size"),     QStringLiteral("NotLes"),
                                       QStringLiteral("Rate"),     QStringLiteral("IsService")};
    return fields;
}

QString searchText(const QString &typed) { return typed.toUpper(); }

TableFilter codeFilter(const QString &text) { return PrefixSearch::filter(QStringLiteral("ItemCode"), text); }

int search(Table &codeTable, bool searchOn, const QString &text)
{
    if (!codeTable.isActive())
        return -1;
    // An empty text counts as no search even while the search is on, so the filter is dropped
    // rather than set to match every code.
    const bool filtered = searchOn && !text.isEmpty();
    // One re-read: setting the filter re-reads the rows itself.
    if (filtered) {
        codeTable.setFilter(codeFilter(text));
        codeTable.setFiltered(true);
    } else if (codeTable.isFiltered()) {
        codeTable.setFiltered(false);
    } else {
        // Neither filter change happened, so the rows are re-read here; in each of the three cases
        // the catalogue is read exactly once.
        codeTable.refresh();
    }
    return codeTable.recordCount();
}

QString serviceText(bool isService) { return isService ? QStringLiteral("Yes") : QStringLiteral("No"); }

QStringList rowTexts(const Table &codeTable, int row)
{
    QStringList out;
    for (const QString &field : gridFields()) {
        const QVariant v = codeTable.valueAt(row, field);
        // Rate keeps up to 15 significant digits with no padding (12.5 gives "12.5"), and a null
        // value gives an empty cell rather than "0".
        if (field == QLatin1String("IsService"))
            out << serviceText(v.toBool());
        else if (field == QLatin1String("Rate"))
            out << (v.isNull() ? QString() : QString::number(v.toDouble(), 'g', 15));
        else
            out << (v.isNull() ? QString() : v.toString());
    }
    return out;
}

} // namespace ItemCatalogue
