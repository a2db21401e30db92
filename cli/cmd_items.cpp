/*
 * Prints the item catalogue as tab-separated text. runItems reads an optional --prefix and refuses
 * leftover arguments, then opens the books and the code table. It runs ItemCatalogue::search,
 * telling it whether a prefix was given and passing searchText of that prefix. It then writes the
 * grid's field names and one line per row, taken from rowTexts.
 */
#include "cli/CliBooks.h"
#include "cli/CliLists.h"
#include "cli/CliSupport.h"
#include "data/Table.h"
#include "documents/ItemCatalogue.h"

// items: the item catalogue, or the items the Codes tab's search lists for
// a prefix (typed letters become capitals there too).
namespace {

int runItems(CliContext &ctx)
{
    bool bad = false;
    const auto prefix = CliSupport::takeOption(ctx, QStringLiteral("--prefix"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("--prefix needs a value"));
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    Table &codes = *books.dm->CodeTable;
    if (!CliLists::openTable(ctx, codes))
        return 1;
    // A negative result from search is a failure, reported with the code table's English error
    // before any line is written.
    if (ItemCatalogue::search(codes, prefix.has_value(), ItemCatalogue::searchText(prefix.value_or(QString()))) < 0)
        return CliSupport::failure(ctx, codes.lastError().english);
    CliLists::writeRow(ctx, ItemCatalogue::gridFields());
    for (int row = 0; row < codes.rowCount(); ++row)
        CliLists::writeRow(ctx, ItemCatalogue::rowTexts(codes, row));
    return 0;
}

CliRegistration reg({.name = QStringLiteral("items"),
                     .arguments = QStringLiteral("[--prefix P]"),
                     .summary = QStringLiteral("the item catalogue, tab-separated under a line of column names"),
                     .data = CliData::Books,
                     .takesArguments = true,
                     .handler = &runItems});

} // namespace
