/*
 * Maps each name list to its table and filters it by the start of the Name field through
 * PrefixSearch.
 */
#include "accounts/NameLists.h"

#include "data/DataModule.h"
#include "data/PrefixSearch.h"
#include "data/Table.h"

namespace NameLists {

// Customers gives NameSTable; any other value gives NameSTable1.
Table *table(const TDbForm &dm, List list) { return list == List::Customers ? dm.NameSTable : dm.NameSTable1; }

TableFilter nameFilter(const QString &text) { return PrefixSearch::filter(QStringLiteral("Name"), text); }

bool search(Table &names, const QString &text)
{
    const TableFilter f = nameFilter(text);
    // An empty filter switches filtering off instead of applying an empty condition.
    if (f.isEmpty())
        return names.setFiltered(false);
    // The filter is set before filtering is switched on; a refused filter returns false without
    // switching it on.
    if (!names.setFilter(f))
        return false;
    return names.setFiltered(true);
}

} // namespace NameLists
