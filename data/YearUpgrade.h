#pragma once
#include "data/Notice.h"

#include <QString>

class Database;
class SqlRunner;

// The tables of a year kept as this program makes them, also in a year an
// earlier version made: each year records the version of its tables
// (SQLite's user_version of the year's file; on a server the comment of
// the year's schema, 0 when none), and every step from the recorded version
// up to the program's runs in a unit of its own that records the version it
// reached. A year this program builds has everything already; it records
// the version the first time it is opened or read for its numbers.
namespace YearUpgrade {

// The version of the year tables this program makes:
//   1  the number-order indexes of the voucher tables (Pay, Credit), which
//      find the highest voucher number without reading the vouchers;
//   2  an index by item code on every line table that moves stock, which
//      answers the stock of one item without reading the year.
constexpr int CurrentVersion = 2;

// The name of the item-code index of the stock's line tables.
inline QString itemCodeIndexName() { return QStringLiteral("ItemCodeI"); }

enum class Outcome {
    UpToDate,   // nothing to do
    Upgraded,   // every step ran
    Failed,     // a step could not run: the year stays at the last version
                // reached, works as before, and the failure is in the log
    Newer,      // made by a newer program: left as it is
    Missing,    // no such year
};

// Brings the tables of `year` up to CurrentVersion. Never inside a unit of
// work: the year's file may have to be attached first.
Outcome bringUpToDate(Database &db, SqlRunner &sql, int year);

// The version a year's tables record; -1 when it cannot be read.
int storedVersion(Database &db, SqlRunner &sql, int year);

// What the user reads when a year was made by a newer program.
Notice newerYearNotice(const QString &file);

} // namespace YearUpgrade
