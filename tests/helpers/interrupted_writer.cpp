// A writer that a test kills in the middle of its work, as a power cut
// would: it opens a SQLite file of the books on its own, begins a write,
// runs the statements it is given, says "ready" on standard output and
// waits, its transaction open, for the SIGKILL that ends it.
//
//   interrupted_writer FILE COUNT SQL [COUNT SQL]...
//
// Each SQL runs COUNT times with the run's number bound to every "?". The
// page cache is kept tiny, so that the pages written spill into the file
// itself before the end and only the journal beside it can undo them.

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>

#include <cstdio>

namespace {

int failed(const char *what, const QSqlError &error)
{
    std::fprintf(stderr, "interrupted_writer: %s: %s\n", what, qPrintable(error.text()));
    return 1;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() < 3 || args.size() % 2 != 1) {
        std::fprintf(stderr, "usage: interrupted_writer FILE COUNT SQL [COUNT SQL]...\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(args.first());
    if (!db.open())
        return failed("open", db.lastError());
    QSqlQuery q(db);
    for (const char *setting : {"PRAGMA journal_mode=DELETE", "PRAGMA synchronous=FULL", "PRAGMA cache_size=5"})
        if (!q.exec(QString::fromLatin1(setting)))
            return failed(setting, q.lastError());
    if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
        return failed("begin", q.lastError());
    for (int i = 1; i < args.size(); i += 2) {
        const int count = args.at(i).toInt();
        const QString &sql = args.at(i + 1);
        if (!q.prepare(sql))
            return failed("prepare", q.lastError());
        for (int n = 0; n < count; ++n) {
            for (int p = 0; p < sql.count(QLatin1Char('?')); ++p)
                q.bindValue(p, n);
            if (!q.exec())
                return failed("write", q.lastError());
        }
    }
    std::printf("ready\n");
    std::fflush(stdout);
    // The transaction stays open until the test kills this process.
    QThread::sleep(600);
    return 3;
}
