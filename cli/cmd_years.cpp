#include "app/Session.h"
#include "cli/CliSupport.h"
#include "data/YearStore.h"

#include <QDate>
#include <QDir>

// years and numbers: the year discovery and binding of the program's
// start-up, without a window.
namespace {

// Binds the data directory as start-up does; false with a message when it
// is not a data directory.
bool bindLikeStartup(CliContext &ctx, Session &session, const char *command, int year)
{
    const QString dataPath = CliSupport::dataDir(ctx);
    if (dataPath.isEmpty())
        return false;
    if (!QDir(dataPath).exists() || !Session::holdsSharedTables(dataPath)) {
        ctx.err << "morvane-cli " << command << ": not a Morvane data directory: " << dataPath << "\n";
        return false;
    }
    session.state.ConfigDir = ctx.configDir;
    session.state.OpenYear = year;
    session.loadOptions(dataPath);
    session.changeDataPath(dataPath);
    return true;
}

int runYears(CliContext &ctx)
{
    if (!ctx.args.isEmpty()) {
        ctx.err << "morvane-cli years: takes no arguments\n";
        return 2;
    }
    AppState state;
    Session session(state);
    if (!bindLikeStartup(ctx, session, "years", ctx.clock.currentYear()))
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
    int year = ctx.clock.currentYear();
    if (!CliSupport::takeYearOnly(ctx, "numbers", year))
        return 2;
    AppState state;
    Session session(state);
    if (!bindLikeStartup(ctx, session, "numbers", year))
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

CliRegistration years(QStringLiteral("years"), QStringLiteral("years                list the years start-up offers and the one it opens"),
                      &runYears);
CliRegistration numbers(QStringLiteral("numbers"),
                        QStringLiteral("numbers [--year YYYY] the continuation numbers of the bound year"), &runNumbers);

} // namespace
