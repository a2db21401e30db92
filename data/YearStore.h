#pragma once
#include "data/ContinuationNumbers.h"

#include <QString>
#include <array>

class Database;
class SqlRunner;
struct AppState;
struct OptionsValues;

// Which years a data directory holds, and what carries over from one year
// to the next at binding time. Widget-free: the main window and the CLI
// both go through here.
namespace YearStore {

// A year exists when its database holds the sales headers.
bool yearExists(const QString &dataPath, int year);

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
// still unknown come from the first-number options.
ContinuationNumbers continuationNumbers(Database &db, SqlRunner &sql, int first, int last,
                                        const OptionsValues &options);

// "Ychanged.txt" of a year folder: YearChanged then the twelve month marks.
struct ChangeMarks {
    bool yearChanged = true;
    std::array<bool, 12> monthChanged{true, true, true, true, true, true, true, true, true, true, true, true};
};
ChangeMarks loadChangeMarks(const QString &yearDir);
bool saveChangeMarks(const QString &yearDir, const ChangeMarks &marks);

} // namespace YearStore
