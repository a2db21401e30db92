#pragma once
#include <QString>
#include <QtTest>

class PgServer;

// The engine the books of a test run live on. Unset, every data directory a
// fixture makes keeps its tables in SQLite files. With
// MORVANE_TEST_ENGINE=postgres one throwaway PostgreSQL server runs for the
// whole test executable (started on first use, stopped at exit) and every
// fresh data directory gets a database of its own on it through Server.txt.
namespace TestEngine {

// Whether this run keeps the books on the server.
bool onServer();
// Why the server run of this executable cannot happen (the server programs
// are not installed); empty when it can, or when the run is on SQLite.
QString unavailable();
// The run's server, started on first use; null on SQLite. A server whose
// programs are installed but that does not start stops the test run.
PgServer *server();
// Makes a fresh data directory (created when missing) keep its books on the
// run's engine: on the server, a new empty database and the Server.txt that
// names it. Does nothing on SQLite.
void prepareDataDir(const QString &dataPath);
// A fresh database on the run's server (starting it when needed) and its
// connection string; empty when there is no server.
QString freshDatabase();

} // namespace TestEngine

// In initTestCase: the whole executable skips, with the reason, when it is
// to run on the server and the server programs are absent.
#define SKIP_WITHOUT_TEST_ENGINE()                                                                                   \
    do {                                                                                                             \
        const QString why_ = TestEngine::unavailable();                                                              \
        if (!why_.isEmpty())                                                                                         \
            QSKIP(qPrintable(why_));                                                                                 \
    } while (false)

// A case about SQLite's own files (a damaged or locked file, permissions)
// that has no counterpart on a server.
#define SKIP_ON_SERVER(reason)                                                                                       \
    do {                                                                                                             \
        if (TestEngine::onServer())                                                                                  \
            QSKIP(reason);                                                                                           \
    } while (false)
