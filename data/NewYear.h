#pragma once
#include "data/YearStore.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include <functional>

class Database;
class SqlRunner;
class TableCreator;
struct AppState;

namespace NewYear {

// The year a new build creates, starting from `openYear`: the first year
// upward without a database; when the year before that has none either, the
// current calendar year.
int yearToBuild(const QString &dataPath, int openYear, int currentYear);

struct BuildResult {
    bool ok = false;
    bool alreadyThere = false;   // another workstation built it first: it is used as it is
    bool diskFull = false;
    YearStore::Notice error;     // what went wrong, in both languages, naming the place
    // A year built from the previous one: what was carried over, in order
    // (Accounts, Cash, Goods, Items, Employees).
    QList<QPair<QString, QVariant>> carried;
    QVariant carriedValue(const QString &name) const
    {
        for (const auto &v : carried)
            if (v.first == name)
                return v.second;
        return {};
    }
};

// Builds the very first year of a data directory: the eighteen tables and
// the four reserved old-debt rows dated 1 January. Only a year whose
// database does not exist is built; an existing one is never moved,
// renamed or written over (a usable one is reported as already there, an
// unusable one as the problem it has). Each build works in a scratch folder
// of its own and moves the finished year into place in one step, so two
// workstations building the same year at once end with one whole year and
// a failure never leaves a half-built year behind.
BuildResult buildFirstYear(Database &db, SqlRunner &sql, TableCreator &creator, int year);
// The same, with the English error text only (fixtures and scripts).
bool buildFirstYear(Database &db, SqlRunner &sql, TableCreator &creator, int year, QString *error);

// Builds `year` from the year before it, which must exist: the eighteen
// tables as above, then what the registered carry (YearCarry.h) takes over
// from the previous year's closing figures, read whole through a data
// module of its own bound to that year, whatever year `state` has open. As
// with the first year, only a missing year is built, in a scratch place of
// its own, and moved into place only once everything was carried: a figure
// of the previous year that could not be worked out stops the build with
// its reason, and the previous year is only read. `step` is called as the
// build goes on (progress).
BuildResult buildFromPrevious(Database &db, SqlRunner &sql, TableCreator &creator, AppState &state, int year,
                              const std::function<void()> &step = {});

// Creates a folder and its parents; false with the system's reason.
bool makeFolder(const QString &path, QString *reason, bool *diskFull = nullptr);

// The message of a folder that could not be created.
YearStore::Notice folderNotCreated(const QString &folder, const QString &reason, bool diskFull);

// Tests: limits the size of the scratch year database to `pages` pages, as
// a full disk does (0: no limit).
void setScratchPageLimitForTests(int pages);

} // namespace NewYear
