#pragma once
#include "data/TableFilter.h"

#include <QString>
#include <QStringList>

class Table;

// The item catalogue (CodeTable) as the Codes tab and morvane-cli read it.
// The catalogue's own rules (quote replacement, the stock flag, the count
// after a post) are the data module's; this is the search and the listing.
namespace ItemCatalogue {

// The columns of the Codes grid and of "morvane-cli items", in order.
const QStringList &gridFields();

// The search text as the search box holds it: letters in capitals.
QString searchText(const QString &typed);

// The codes that begin with `text` (case-sensitive; no condition when the
// text is empty).
TableFilter codeFilter(const QString &text);

// The Codes tab search without its controls: re-reads the catalogue and
// switches the filter on for a non-empty text while the search is on, off
// otherwise. Returns the number of items that pass; -1 when the catalogue
// is not open (nothing happens then).
int search(Table &codeTable, bool searchOn, const QString &text);

// One row of the listing: the fields of gridFields() as text, IsService as
// "Yes" or "No".
QStringList rowTexts(const Table &codeTable, int row);
QString serviceText(bool isService);

} // namespace ItemCatalogue
