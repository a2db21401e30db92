#include "app/Session.h"
#include "cli/CliSupport.h"


// years and numbers: the year discovery and binding of the program's
// start-up, without a window.
namespace {

// Binds the data directory and `year` as start-up does; false with a
// message when the directory could not be bound.
bool bindLikeStartup(CliContext &ctx, Session &session, int year)
{
    session.state.ConfigDir = ctx.configDir;
    session.state.OpenYear = year;
    session.loadOptions(ctx.dataPath);
    if (session.changeDataPath(ctx.dataPath))
        return true;
    CliSupport::failure(ctx, QStringLiteral("cannot bind %1").arg(CliSupport::shownPath(ctx.dataPath)));
    return false;
}

int runYears(CliContext &ctx)
{
    AppState state;
    Session session(state);
    if (!bindLikeStartup(ctx, session, ctx.clock.currentYear()))
        return 1;
    QStringList listed;
    for (int y = state.FirstDataYear; y <= state.LastDataYear; ++y)
        listed << QString::number(y);
    ctx.out << "open: " << (state.LastDataYear >= state.FirstDataYear ? QString::number(state.OpenYear) : QString())
            << "\n";
    ctx.out << "listed:" << (listed.isEmpty() ? QString() : QLatin1Char(' ') + listed.join(QLatin1Char(' '))) << "\n";
    return 0;
}

int runNumbers(CliContext &ctx)
{
    AppState state;
    Session session(state);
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
