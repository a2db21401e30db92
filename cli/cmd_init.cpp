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
    bool bad = false;
    const auto yearText = CliSupport::takeOption(ctx, QStringLiteral("--year"), bad);
    if (bad || !ctx.args.isEmpty()) {
        ctx.err << "morvane-cli init: usage: init [--year YYYY]\n";
        return 2;
    }
    int year = QDate::currentDate().year();
    if (yearText) {
        const auto y = CliSupport::parseYear(*yearText);
        if (!y) {
            ctx.err << "morvane-cli init: not a year: " << *yearText << "\n";
            return 2;
        }
        year = *y;
    }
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
