// export: a list as a CSV or XLSX file, the rows its screen shows.

#include "cli/CliBooks.h"
#include "cli/CliListRequest.h"
#include "cli/CliSupport.h"
#include "printing/ListExport.h"
#include "printing/ListRegistry.h"
#include "printing/ListTable.h"

namespace {

int runExport(CliContext &ctx)
{
    int status = 0;
    // takeList consumes the LIST word; on a null list, status already holds the exit code to
    // return.
    const ListDefinition *list = CliListRequest::takeList(ctx, &status);
    if (!list)
        return status;
    bool bad = false;
    const auto csv = CliSupport::takeOption(ctx, QStringLiteral("--csv"), bad);
    const auto xlsx = CliSupport::takeOption(ctx, QStringLiteral("--xlsx"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // Exactly one output file is allowed: both --csv and --xlsx, or neither, is a usage error.
    if (bool(csv) == bool(xlsx))
        return CliSupport::usageError(ctx, QStringLiteral("give one of --csv FILE or --xlsx FILE"));
    std::optional<bool> arabic;
    // A nonzero status from takeLanguage, and from buildList below, is returned unchanged.
    if ((status = CliListRequest::takeLanguage(ctx, arabic)))
        return status;
    CliBooks books;
    ListTable table;
    // buildList fills both books and table from the list's definition and options. books is used
    // again afterwards to pick the language of a write error.
    if ((status = CliListRequest::buildList(ctx, *list, arabic, books, table)))
        return status;
    // Either writer reports through a Result: on success its Rows value gives the count of rows
    // written, printed as Rows=.
    const Result written = csv ? ListExport::writeCsv(table, *csv) : ListExport::writeXlsx(table, *xlsx);
    if (!written)
        return CliSupport::failure(ctx, written.text(books.state.MyArabic));
    ctx.out << "Rows=" << written.value(QStringLiteral("Rows")).toInt() << "\n";
    return 0;
}

CliRegistration exportList({.name = QStringLiteral("export"),
                            .arguments = QStringLiteral("LIST (--csv FILE | --xlsx FILE) [--lang ar|en] [the list's options]"),
                            .summary = QStringLiteral("a list as a spreadsheet file: accounts, cash, stock, vouchers-pay, "
                                                      "vouchers-credit, items, names-customers, names-suppliers, address, monthly"),
                            .data = CliData::Books,
                            .year = CliYear::Existing,
                            .takesArguments = true,
                            .handler = &runExport});

} // namespace
