#pragma once
#include "data/Database.h"

#include <QString>

// Looks into a SQLite file of the books on a connection of its own, read
// only, so that looking never changes what is stored. One thing is undone
// first: a write that was cut off (the program killed, the power gone) left
// its journal beside the file, and the engine will not read such a file on a
// read-only connection. Rolling that write back is the engine's own work on
// the next connection that may write; the probe opens one for it, then
// looks again.
namespace SqliteFileProbe {

// What `file` (which exists and is a readable file) holds: Ok when it opens
// and holds `table` (any table when empty); Damaged when it lacks it;
// Locked, NotPermitted or Damaged when it cannot be read, with the engine's
// words in `detail`.
DbFileCheck look(const QString &file, const QString &table);

} // namespace SqliteFileProbe
