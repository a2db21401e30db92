#include "app/Session.h"
#include "cli/CliSupport.h"
#include "data/NewYear.h"
#include "data/YearStore.h"

#include <QDir>

// init: a data directory with its shared tables and a year (by default the
// current calendar year), built as the program's first start builds it.
static int runInit(CliContext &ctx)
{
    const QString dataPath = ctx.dataPath;
    const QString shown = CliSupport::shownPath(dataPath);
    if (!QDir().mkpath(dataPath))
        return CliSupport::failure(ctx, QStringLiteral("cannot create %1").arg(shown));

    AppState state;
    state.ConfigDir = ctx.configDir;
    state.DataPath = dataPath;
    Session session(state);
    session.CreateData();
    if (!Session::holdsSharedTables(dataPath))
        return CliSupport::failure(ctx, QStringLiteral("cannot create the shared tables in %1: %2")
                                            .arg(shown, CliSupport::printable(session.sql.lastError())));
    ctx.out << "data directory: " << shown << "\n";

    if (YearStore::yearExists(dataPath, ctx.year)) {
        ctx.out << "year " << ctx.year << ": already there\n";
        return 0;
    }
    QString error;
    if (!NewYear::buildFirstYear(session.db, session.sql, session.creator, ctx.year, &error))
        return CliSupport::failure(ctx, QStringLiteral("year %1: %2").arg(ctx.year).arg(CliSupport::printable(error)));
    ctx.out << "year " << ctx.year << ": " << CliSupport::shownPath(session.db.yearDir(ctx.year)) << "\n";
    return 0;
}

static CliRegistration reg({.name = QStringLiteral("init"),
                            .summary = QStringLiteral("create the data directory and a year (default: this year)"),
                            .data = CliData::Created,
                            .year = CliYear::New,
                            .handler = &runInit});
