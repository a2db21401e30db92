/*
 * Prints address book rows as tab-separated text. runAddress reads an optional --search value and
 * refuses leftover arguments, then opens the books and the address table. It narrows the table
 * with AddressBook::search, using an empty text when --search is absent. It then writes one line
 * of AddressBook::fields() followed by one line per row, with the values in that same field order.
 */
#include "accounts/AddressBook.h"
#include "cli/CliBooks.h"
#include "cli/CliLists.h"
#include "cli/CliSupport.h"
#include "data/Table.h"

// address: the address book, or what the Address book tab's search shows
// for a text (a telephone number prefix when it is digits, else a name
// prefix).
namespace {

int runAddress(CliContext &ctx)
{
    bool bad = false;
    const auto search = CliSupport::takeOption(ctx, QStringLiteral("--search"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("--search needs a value"));
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    Table &address = *books.dm->AddressTable;
    if (!CliLists::openTable(ctx, address))
        return 1;
    // The search has to run before the loop, because the loop prints whatever rows the table holds
    // afterwards; a failed search is reported with the table's English error.
    if (!AddressBook::search(address, search.value_or(QString())))
        return CliSupport::failure(ctx, address.lastError().english);
    CliLists::writeRow(ctx, AddressBook::fields());
    for (int row = 0; row < address.rowCount(); ++row) {
        QStringList values;
        // Values are read by the names in fields(), so each cell lines up under the header line
        // written above.
        for (const QString &field : AddressBook::fields())
            values << address.valueAt(row, field).toString();
        CliLists::writeRow(ctx, values);
    }
    return 0;
}

CliRegistration reg({.name = QStringLiteral("address"),
                     .arguments = QStringLiteral("[--search S]"),
                     .summary = QStringLiteral("the address book, tab-separated under a line of column names"),
                     .data = CliData::Books,
                     .takesArguments = true,
                     .handler = &runAddress});

} // namespace
