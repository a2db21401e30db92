#pragma once
#include "printing/ListTable.h"
#include "printing/Report.h"

#include <QDate>

// The pages of a list: the layout every list's print button uses, and the
// stock list's own layout.
namespace GridPrinting {

// A page header with the date at the left, the title in the middle and the
// page number at the right; the column titles in a box on every page; a
// row per line with a rule at the left of each column; the totals under
// the last row (a sum under every number column); the footer text on every
// page. Every column is printed: a list too wide for the page at the
// grid's own sizes is printed in smaller type, and in landscape when it
// has more than 13 columns or would be too small to read. A list that
// reads right to left has its first column at the right edge.
Report gridReport(const ListTable &list, const QDate &today, bool portrait = true);

// The stock list: code, description, quantity and (with the price shown)
// rate, the total value (`list.total`) at the foot of every page. `list` holds the stock
// list's columns (code, description, quantity, price, value, down).
Report stockReport(const ListTable &list, const QDate &today, bool withPrice, bool arabic);

} // namespace GridPrinting
