#pragma once
#include "data/Result.h"

struct ListTable;

// A list saved for a spreadsheet program. Each writes the whole file or
// nothing: a file already at `path` stays as it was when writing fails.
// On success the result carries Rows= (the rows written, titles not
// counted).
namespace ListExport {

// UTF-8 with a byte-order mark (so that spreadsheet programs read Arabic
// right), comma-separated, the column titles first; numbers with a point
// and no thousands separator, dates as year-month-day.
Result writeCsv(const ListTable &list, const QString &path);

// One sheet named after the list: titles in bold, numbers as numbers with
// the column's decimals, dates as dates; the sheet runs right to left when
// the list does.
Result writeXlsx(const ListTable &list, const QString &path);

} // namespace ListExport
