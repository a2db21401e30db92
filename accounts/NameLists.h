#pragma once
#include "data/TableFilter.h"

#include <QString>

class Table;
class TDbForm;

// The two name lists: customers (NameSTable, Names) and suppliers
// (NameSTable1, Names1). They grow through the document rules; the Names
// tab edits them.
namespace NameLists {

enum class List { Customers, Suppliers };

Table *table(const TDbForm &dm, List list);

// The names that begin with `text` (no condition when empty).
TableFilter nameFilter(const QString &text);
// Applies nameFilter() to the list; false when the table refused.
bool search(Table &names, const QString &text);

} // namespace NameLists
