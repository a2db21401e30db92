/*
 * Lists the names on the customers' or the suppliers' list, or only those that begin with a
 * prefix. runNames takes --prefix first and checks that exactly one argument naming the list
 * remains, and only then opens the books. The list's table comes from NameLists::table and is
 * opened through CliLists::openTable. It is searched with the prefix, or with an empty one when
 * none is given, and each row left after the search is written as one value under a Name heading.
 */
#include "accounts/NameLists.h"
#include "cli/CliBooks.h"
#include "cli/CliLists.h"
#include "cli/CliSupport.h"
#include "data/Table.h"

// names: the customers' or the suppliers' name list, or its names that begin
// with a prefix.
namespace {

int runNames(CliContext &ctx)
{
    bool bad = false;
    const auto prefix = CliSupport::takeOption(ctx, QStringLiteral("--prefix"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("--prefix needs a value"));
    // With no argument the error asks which list is meant. With extra arguments it names the
    // second one: 'names customers extra' reports 'extra'.
    if (ctx.args.size() != 1)
        return CliSupport::usageError(ctx, ctx.args.isEmpty() ? QStringLiteral("which list: customers or suppliers")
                                                              : QStringLiteral("unexpected argument '%1'").arg(
                                                                    CliSupport::printable(ctx.args.at(1))));
    const QString which = ctx.args.first();
    NameLists::List list;
    if (which == QLatin1String("customers"))
        list = NameLists::List::Customers;
    else if (which == QLatin1String("suppliers"))
        list = NameLists::List::Suppliers;
    else
        return CliSupport::usageError(
            ctx, QStringLiteral("'%1' is not a list (customers or suppliers)").arg(CliSupport::printable(which)));
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    Table &names = *NameLists::table(*books.dm, list);
    if (!CliLists::openTable(ctx, names))
        return 1;
    // A failed search reports the table's last error in English, whatever the books' language.
    if (!NameLists::search(names, prefix.value_or(QString())))
        return CliSupport::failure(ctx, names.lastError().english);
    CliLists::writeRow(ctx, {QStringLiteral("Name")});
    for (int row = 0; row < names.rowCount(); ++row)
        CliLists::writeRow(ctx, {names.valueAt(row, QStringLiteral("Name")).toString()});
    return 0;
}

CliRegistration reg({.name = QStringLiteral("names"),
                     .arguments = QStringLiteral("customers|suppliers [--prefix P]"),
                     .summary = QStringLiteral("the customers' or the suppliers' names, under the column name"),
                     .data = CliData::Books,
                     .takesArguments = true,
                     .handler = &runNames});

} // namespace
