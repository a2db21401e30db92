/*
 * Keeps one PgServer for the whole executable in a function-local static, created on the first
 * server() call and only when MORVANE_TEST_ENGINE names PostgreSQL. freshDatabase numbers
 * databases books1, books2 and so on, on that server. prepareDataDir writes the connection string
 * into a data folder so the program opens that database. On SQLite every function returns empty or
 * does nothing.
 */
#include "TestEngine.h"

#include "PgServer.h"

#include "data/Database.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <memory>

namespace {

std::unique_ptr<PgServer> &runServer()
{
    static std::unique_ptr<PgServer> s;
    return s;
}

void stopRunServer()
{
    if (auto &s = runServer())
        s->stop();
}

} // namespace

namespace TestEngine {

bool onServer()
{
    static const bool server = [] {
        // Read once per process and compared without case or surrounding spaces, so " PostgreSQL "
        // also selects the server.
        const QString engine = qEnvironmentVariable("MORVANE_TEST_ENGINE").trimmed().toLower();
        return engine == QLatin1String("postgres") || engine == QLatin1String("postgresql");
    }();
    return server;
}

QString unavailable()
{
    if (!onServer() || PgServer::binariesPresent())
        return {};
    return QStringLiteral("PostgreSQL server programs (initdb, pg_ctl) are not installed: the server run is skipped");
}

PgServer *server()
{
    if (!onServer())
        return nullptr;
    auto &s = runServer();
    if (!s) {
        // Here a missing server cannot skip the test, so the run stops instead.
        if (!unavailable().isEmpty())
            qFatal("%s", qPrintable(unavailable()));
        s = std::make_unique<PgServer>();
        // A failed start ends the run, so the pointer returned is always a started server.
        if (!s->start())
            qFatal("the test server does not start: %s", qPrintable(s->error()));
        // Stopped while the application object still exists; the object
        // itself goes with the program's statics.
        if (QCoreApplication::instance())
            qAddPostRoutine(stopRunServer);
    }
    return s.get();
}

QString freshDatabase()
{
    PgServer *s = server();
    if (!s)
        return {};
    // The count is per process; createDatabase drops any leftover database of the same name first.
    static int count = 0;
    const QString conn = s->createDatabase(QStringLiteral("books%1").arg(++count));
    if (conn.isEmpty())
        qFatal("no database on the test server: %s", qPrintable(s->error()));
    return conn;
}

void prepareDataDir(const QString &dataPath)
{
    if (!onServer())
        return;
    const QString conn = freshDatabase();
    QDir().mkpath(dataPath);
    QFile f(QDir(dataPath).filePath(Database::serverFileName()));
    if (!f.open(QIODevice::WriteOnly) || f.write(conn.toUtf8() + "\n") < 0)
        qFatal("cannot write %s", qPrintable(f.fileName()));
}

} // namespace TestEngine
