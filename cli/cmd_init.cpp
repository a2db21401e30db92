#include "app/Session.h"
#include "cli/CliSupport.h"
#include "data/AmountRounding.h"
#include "data/NewYear.h"
#include "data/OptionsFile.h"
#include "data/YearStore.h"

#include <QDir>

// init: a data directory with its shared tables and a year (by default the
// current calendar year), built as the program's first start builds it: from
// the closing figures of the year before when that year exists (printing
// what was carried), else as a first year. A
// year database that is there is never built over: a usable one is kept
// (lacking tables are created again, and said), an unusable one is reported.
static int runInit(CliContext &ctx)
{
    const QString dataPath = ctx.dataPath;
    const QString shown = CliSupport::shownPath(dataPath);
    QString reason;
    bool full = false;
    if (!NewYear::makeFolder(dataPath, &reason, &full))
        return CliSupport::failure(ctx, NewYear::folderNotCreated(dataPath, reason, full).english);

    AppState state;
    state.ConfigDir = ctx.configDir;
    state.DataPath = dataPath;
    Session session(state);
    CliSupport::reportDiagnostics(ctx, session.diagnostics);
    const DbFileCheck shared = YearStore::checkShared(dataPath);
    if (shared.unusable())
        return CliSupport::failure(ctx, YearStore::fileProblem(shared).english);
    QString notWritten;
    const bool optionsWritten = session.CreateData(&notWritten);
    if (!Session::holdsSharedTables(dataPath))
        return CliSupport::failure(ctx, YearStore::sharedTablesNotCreated(dataPath, session.sql.lastError()).english);
    if (!optionsWritten)
        return CliSupport::failure(ctx, notWritten.isEmpty()
                                            ? QStringLiteral("the data directory %1 could not be completed: %2")
                                                  .arg(shown, session.sql.lastError())
                                            : optionsNotSaved(dataPath, notWritten).english);
    ctx.out << "data directory: " << shown << "\n";

    const DbFileCheck year = YearStore::checkYear(dataPath, ctx.year);
    if (year.unusable())
        return CliSupport::failure(ctx, YearStore::fileProblem(year).english);
    if (year.ok()) {
        state.OpenYear = ctx.year;
        session.db.setDataPath(dataPath);
        session.db.bindYear(ctx.year);
        const QStringList missing = YearStore::missingYearTables(session.db, ctx.year);
        for (const QString &name : missing)
            session.creator.createYearTable(session.db.yearFile(ctx.year), name);
        if (!missing.isEmpty())
            return CliSupport::failure(
                ctx, QStringLiteral("year %1: %2 lacked the table %3; created again, empty (restore it from a backup "
                                    "if it held data)")
                         .arg(ctx.year)
                         .arg(CliSupport::shownPath(session.db.yearFile(ctx.year)), missing.join(QStringLiteral(", "))));
        ctx.out << "year " << ctx.year << ": already there\n";
        return 0;
    }
    // A year after an existing one starts from its closing figures, as the
    // new-year window builds it; a first year from nothing.
    // A previous year that is there but cannot be read is reported: a first
    // year in place of the carry-over would start the books from nothing.
    const DbFileCheck previous = YearStore::checkYear(dataPath, ctx.year - 1);
    if (previous.unusable())
        return CliSupport::failure(ctx, YearStore::fileProblem(previous).english);
    const bool fromPrevious = previous.ok();
    NewYear::BuildResult built;
    if (fromPrevious) {
        state.OpenYear = ctx.year - 1;
        state.clock = ctx.clock;
        session.loadOptions(dataPath);
        if (state.DecimalCount <= 0)
            state.DecimalCount = 2;
        session.db.setDataPath(dataPath);
        built = NewYear::buildFromPrevious(session.db, session.sql, session.creator, state, ctx.year);
    } else {
        built = NewYear::buildFirstYear(session.db, session.sql, session.creator, ctx.year);
    }
    if (!built.ok)
        return CliSupport::failure(ctx, state.MyArabic ? built.error.arabic : built.error.english);
    if (built.alreadyThere) {
        ctx.out << "year " << ctx.year << ": already there\n";
        return 0;
    }
    ctx.out << "year " << ctx.year << ": " << CliSupport::shownPath(session.db.yearDir(ctx.year)) << "\n";
    // What was carried over, amounts in the currency's decimals.
    for (const auto &[name, value] : built.carried)
        ctx.out << name << "="
                << (value.typeId() == QMetaType::Double ? AmountRounding::fixed(value.toDouble(), state.DecimalCount)
                                                        : value.toString())
                << "\n";
    return 0;
}

static CliRegistration reg({.name = QStringLiteral("init"),
                            .summary = QStringLiteral("create the data directory and a year (default: this year), carried over from "
                                                       "the year before when it exists"),
                            .data = CliData::Created,
                            .year = CliYear::New,
                            .handler = &runInit});
