#pragma once
#include "cli/CliCommand.h"

#include <QStringList>

class Table;

// Helpers of the listing commands (items, names, address).
namespace CliLists {

// Opens a table object; false with the message on ctx.err.
bool openTable(CliContext &ctx, Table &table);
// Writes one tab-separated line, each value printable.
void writeRow(CliContext &ctx, const QStringList &values);

} // namespace CliLists
