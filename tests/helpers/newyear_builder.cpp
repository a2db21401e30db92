// A workstation building a year from the previous one, that a test stops in
// the middle of its work: at the build's progress step PAUSE it says
// "ready" on standard output and waits for a line on standard input. "go"
// lets it finish; a test may instead kill it there, as a power cut would.
//
//   newyear_builder DATADIR YEAR PAUSE TODAY
//
// TODAY (yyyy-MM-dd) is the day its calendar rules see. It ends by printing
// "built", "already there" or "failed: REASON".
#include "app/Session.h"
#include "data/NewYear.h"

#include <QCoreApplication>
#include <QDate>

#include <cstdio>
#include <iostream>
#include <string>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() != 4) {
        std::fprintf(stderr, "usage: newyear_builder DATADIR YEAR PAUSE TODAY\n");
        return 2;
    }
    AppState state;
    state.DataPath = args[0];
    state.DecimalCount = 2;
    state.clock.setToday(QDate::fromString(args[3], Qt::ISODate));
    Session session(state);
    session.db.setDataPath(state.DataPath);
    const int pause = args[2].toInt();
    int step = 0;
    const NewYear::BuildResult r =
        NewYear::buildFromPrevious(session.db, session.sql, session.creator, state, args[1].toInt(), [&] {
            if (++step != pause)
                return;
            std::printf("ready\n");
            std::fflush(stdout);
            std::string line;
            std::getline(std::cin, line);
        });
    if (!r.ok) {
        std::printf("failed: %s\n", qPrintable(r.error.english));
        return 1;
    }
    std::printf(r.alreadyThere ? "already there\n" : "built\n");
    return 0;
}
