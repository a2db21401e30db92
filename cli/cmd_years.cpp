/*
 * Reports, without a window, the years start-up would offer and open, and the continuation numbers
 * of one year. Both commands build a fresh AppState and Session and run the same binding helper.
 * The helper reads the options files, checks the shared file and the asked year, changes the
 * session's data path, and then demands a positive bound year. years asks for the clock's current
 * year and lists FirstDataYear through LastDataYear. numbers asks for the year the common option
 * checks settled, which must already exist.
 */
#include "app/Session.h"
#include "cli/CliSupport.h"
#include "data/OptionsFile.h"
#include "data/YearStore.h"


// years and numbers: the year discovery and binding of the program's
// start-up, without a window.
namespace {

// Binds the data directory and `year` as start-up does; false with a
// message when the directory could not be bound.
bool bindLikeStartup(CliContext &ctx, Session &session, int year)
{
    // ConfigDir and OpenYear go into the state before anything is loaded; the year actually bound
    // is read back from session.db at the end.
    session.state.ConfigDir = ctx.configDir;
    session.state.OpenYear = year;
    // Notices from the options files are only warnings: they go to stderr and binding goes on.
    for (const Notice &n : loadOptionsFiles(session.state, ctx.dataPath).notices)
        ctx.err << "morvane-cli " << ctx.command->name << ": " << CliSupport::printable(n.english) << "\n";
    const DbFileCheck shared = YearStore::checkShared(ctx.dataPath);
    if (shared.unusable()) {
        CliSupport::failure(ctx, YearStore::fileProblem(shared).english);
        return false;
    }
    // A year that is there but cannot be read is reported, not passed over.
    const DbFileCheck asked = YearStore::checkYear(ctx.dataPath, year);
    if (asked.unusable()) {
        CliSupport::failure(ctx, YearStore::fileProblem(asked).english);
        return false;
    }
    if (!session.changeDataPath(ctx.dataPath)) {
        CliSupport::failure(ctx, QStringLiteral("cannot bind %1").arg(CliSupport::shownPath(ctx.dataPath)));
        return false;
    }
    // A binding notice is likewise only printed, whereas a pick-list notice ends the command as a
    // failure.
    if (!session.bindingNotice.isEmpty())
        ctx.err << "morvane-cli " << ctx.command->name << ": " << session.bindingNotice.english << "\n";
    if (!session.pickListNotice.isEmpty()) {
        CliSupport::failure(ctx, session.pickListNotice.english);
        return false;
    }
    // Changing the data path can succeed without binding a year; only a positive bound year counts
    // as success.
    if (session.db.boundYear() > 0)
        return true;
    CliSupport::failure(ctx, QStringLiteral("no usable year in %1").arg(CliSupport::shownPath(ctx.dataPath)));
    return false;
}

int runYears(CliContext &ctx)
{
    AppState state;
    Session session(state);
    CliSupport::reportDiagnostics(ctx, session.diagnostics);
    if (!bindLikeStartup(ctx, session, ctx.clock.currentYear()))
        return 1;
    QStringList listed;
    // When FirstDataYear is above LastDataYear the loop adds nothing, and the line reads "listed:"
    // with no trailing space.
    for (int y = state.FirstDataYear; y <= state.LastDataYear; ++y)
        listed << QString::number(y);
    ctx.out << "open: " << session.db.boundYear() << "\n";
    ctx.out << "listed:" << (listed.isEmpty() ? QString() : QLatin1Char(' ') + listed.join(QLatin1Char(' '))) << "\n";
    return 0;
}

int runNumbers(CliContext &ctx)
{
    AppState state;
    Session session(state);
    CliSupport::reportDiagnostics(ctx, session.diagnostics);
    // The command is registered with CliYear::Existing, so checkCommonOptions has already set
    // ctx.year to a year that exists.
    if (!bindLikeStartup(ctx, session, ctx.year))
        return 1;
    ctx.out << "NextBillNo=" << state.NextBillNo << "\n"
            << "NextPriceListNo=" << state.NextPriceListNo << "\n"
            << "NextToUsNo=" << state.NextToUsNo << "\n"
            << "NextFromUsNo=" << state.NextFromUsNo << "\n"
            << "NextPayNo=" << state.NextPayNo << "\n"
            << "NextCreditNo=" << state.NextCreditNo << "\n"
            << "NextIndNo=" << state.NextIndNo << "\n";
    return 0;
}

CliRegistration years({.name = QStringLiteral("years"),
                       .summary = QStringLiteral("the years start-up offers and the one it opens"),
                       .data = CliData::Books,
                       .handler = &runYears});
CliRegistration numbers({.name = QStringLiteral("numbers"),
                         .summary = QStringLiteral("the continuation numbers of the year"),
                         .data = CliData::Books,
                         .year = CliYear::Existing,
                         .handler = &runNumbers});

} // namespace
