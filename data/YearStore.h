#pragma once
#include "data/ContinuationNumbers.h"
#include "data/Database.h"
#include "data/Notice.h"

#include <QString>
#include <array>

class SqlRunner;
class TableCreator;
struct AppState;
struct OptionsValues;

// Which years a data directory holds, and what carries over from one year
// to the next at binding time. Widget-free: the main window and the CLI
// both go through here.
namespace YearStore {

using Notice = ::Notice;

// A year exists when its database holds the sales headers.
bool yearExists(const QString &dataPath, int year);
// What the year's database file is: missing, usable (holding the sales
// headers), locked, not permitted or damaged.
DbFileCheck checkYear(const QString &dataPath, int year);
// The shared tables' file of a data directory: missing, usable, locked, not
// permitted or damaged (a usable one may still lack tables, which the
// creation of the shared data adds).
DbFileCheck checkShared(const QString &dataPath);
Notice sharedTablesNotCreated(const QString &dataPath, const QString &reason);

// What is wrong with a file that exists but cannot be used, naming it.
Notice fileProblem(const DbFileCheck &check);

// The year start-up opens or builds: the year discovery from the current
// calendar year, then the choice of the year to build (N) and of the year
// it carries over from (P) when the year to open does not exist.
struct StartupYear {
    enum Action {
        Open,            // `open` exists: bind it
        BuildFirst,      // no previous year: build `build` as a first year
        NeedsCarryOver,  // build `build` from `previous` (= `open`, opened when the build fails)
        Problem,         // a year's file exists but cannot be used: report, build nothing
    };
    Action action = Open;
    int open = 0;
    int build = 0;
    int previous = 0;
    DbFileCheck problem;
};
StartupYear startupYear(const QString &dataPath, int currentYear);

// The year tables a usable year database lacks, in creation order.
QStringList missingYearTables(Database &db, int year);

struct YearRun {
    int openYear = 0;    // the year to open, moved into the run when outside it
    int first = 0;       // FirstDataYear
    int last = 0;        // LastDataYear
    bool isEmpty() const { return last < first; }
};

// The run of consecutive existing years around `openYear`. When openYear
// itself does not exist, the run is empty (last = openYear-1,
// first = openYear+1) and openYear becomes last.
YearRun findYears(const QString &dataPath, int openYear);


// The numbering carried from earlier years: for each source the highest
// number of the latest year in [first, last] that has one, plus 1; values
// still unknown come from the first-number options. Voucher numbers count
// only the whole numbers among their texts. Each year read is first brought
// up to this program's tables (YearUpgrade), so that every look-up is
// served by an index and costs the same on a small year and a large one.
ContinuationNumbers continuationNumbers(Database &db, SqlRunner &sql, int first, int last,
                                        const OptionsValues &options);

// "Ychanged.txt" of a year folder: YearChanged then the twelve month marks,
// then how many times the file was written (each write counts one more).
struct ChangeMarks {
    bool yearChanged = true;
    std::array<bool, 12> monthChanged{true, true, true, true, true, true, true, true, true, true, true, true};
};
QString changeMarksFile(const QString &yearDir);
ChangeMarks loadChangeMarks(const QString &yearDir);
// How many times the marks were written; 0 for a file without the count.
qint64 changeMarksWrites(const QString &yearDir);
// Replaces the file whole, counting the write; false, with the system's
// reason in `error`, when it could not (the old marks then stay).
bool saveChangeMarks(const QString &yearDir, const ChangeMarks &marks, QString *error = nullptr);

} // namespace YearStore
