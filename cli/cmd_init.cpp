#include "app/Session.h"
#include "cli/CliSupport.h"
#include "data/NewYear.h"
#include "data/YearStore.h"

#include <QDate>
#include <QDir>

// init: a data directory with its shared tables and a year (by default the
// current calendar year), built as the program's first start builds it.
static int runInit(CliContext &ctx)
{
    int year = ctx.clock.currentYear();
    if (!CliSupport::takeYearOnly(ctx, "init", year))
        return 2;
    const QString dataPath = CliSupport::dataDir(ctx);
    if (dataPath.isEmpty())
        return 2;
    if (!QDir().mkpath(dataPath)) {
        ctx.err << "morvane-cli init: cannot create " << dataPath << "\n";
        return 1;
    }

    AppState state;
    state.ConfigDir = ctx.configDir;
    state.DataPath = dataPath;
    Session session(state);
    session.CreateData();
    if (!Session::holdsSharedTables(dataPath)) {
        ctx.err << "morvane-cli init: cannot create the shared tables in " << dataPath << ": "
                << session.sql.lastError() << "\n";
        return 1;
    }
    ctx.out << "data directory: " << dataPath << "\n";

    if (YearStore::yearExists(dataPath, year)) {
        ctx.out << "year " << year << ": already there\n";
        return 0;
    }
    QString error;
    if (!NewYear::buildFirstYear(session.db, session.sql, session.creator, year, &error)) {
        ctx.err << "morvane-cli init: " << error << "\n";
        return 1;
    }
    ctx.out << "year " << year << ": " << session.db.yearDir(year) << "\n";
    return 0;
}

static CliRegistration reg(QStringLiteral("init"), QStringLiteral("init [--year YYYY]   create the data directory and a year"),
                           &runInit);
