/*
 * Helpers the listing commands share for opening a table and printing one row.
 */
#include "cli/CliLists.h"

#include "cli/CliSupport.h"
#include "data/Table.h"

namespace CliLists {

bool openTable(CliContext &ctx, Table &table)
{
    if (table.open())
        return true;
    CliSupport::failure(ctx, QStringLiteral("cannot open %1: %2").arg(table.objectName(), table.lastError().english));
    return false;
}

void writeRow(CliContext &ctx, const QStringList &values)
{
    // Each value is made printable so that a tab or line break inside it cannot split the row.
    QStringList shown;
    for (const QString &v : values)
        shown << CliSupport::printable(v);
    ctx.out << shown.join(QLatin1Char('\t')) << "\n";
}

} // namespace CliLists
