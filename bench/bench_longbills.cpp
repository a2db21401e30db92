// Times a whole sale entered from the command line as its lines grow: the
// cost of a bill should grow with its lines, not with their square. For 100
// and 1,000 lines (or the counts given) it runs `morvane-cli sale` on a
// fresh year and reports the wall time, the CPU time of the process, and,
// when strace is installed, the disk syncs it asked for and the messages it
// sent to the server.
//
//   bench_longbills [--lines 100,1000] [--server] [--runs 3] [--cli PATH]
//
// --cli times another build of morvane-cli (an older one, to compare).
//
// The counts come from `strace -f -c`: fsync/fdatasync calls (the change
// marks and SQLite's journal) and sendto calls (one per request to a
// PostgreSQL server).
#include "PgServer.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char **environ;

namespace {

struct Run {
    double wallMs = 0;
    double cpuMs = 0;
    int exitCode = -1;
};

// Runs a program and waits for it, with its own CPU time (user + system).
Run runTimed(const QStringList &command)
{
    std::vector<QByteArray> args;
    for (const QString &a : command)
        args.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    Run run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    run.wallMs = timer.nsecsElapsed() / 1e6;
    run.cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
                + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -2;
    posix_spawn_file_actions_destroy(&actions);
    return run;
}

// The calls strace counted of each name, from its summary table.
QMap<QString, int> syscallCounts(const QString &summaryFile)
{
    QMap<QString, int> counts;
    QFile f(summaryFile);
    if (!f.open(QIODevice::ReadOnly))
        return counts;
    for (const QByteArray &raw : f.readAll().split('\n')) {
        const QStringList cells = QString::fromLatin1(raw).simplified().split(QLatin1Char(' '));
        if (cells.size() >= 5 && !cells.last().startsWith(QLatin1Char('-')))
            counts[cells.last()] = cells.at(3).toInt();
    }
    return counts;
}

QStringList saleLines(int count)
{
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << QStringLiteral("I%1:%2").arg(i % 50, 2, 10, QLatin1Char('0')).arg(1 + i % 7);
    return lines;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QStringList args = app.arguments().mid(1);
    QList<int> counts{100, 1000};
    int runs = 3;
    bool server = false;
    QString cliPath;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lines") && i + 1 < args.size()) {
            counts.clear();
            for (const QString &n : args[++i].split(QLatin1Char(',')))
                counts << n.toInt();
        } else if (args[i] == QLatin1String("--runs") && i + 1 < args.size()) {
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == QLatin1String("--server")) {
            server = true;
        } else if (args[i] == QLatin1String("--cli") && i + 1 < args.size()) {
            cliPath = args[++i];
        }
    }
    const QString cli = !cliPath.isEmpty()
                            ? cliPath
                            : QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../morvane-cli"));
    const QString strace = QStandardPaths::findExecutable(QStringLiteral("strace"));

    std::unique_ptr<PgServer> pg;
    if (server) {
        pg = std::make_unique<PgServer>();
        pg->setDurable(true);
        if (!pg->start()) {
            out << "the server did not start: " << pg->error() << "\n";
            return 1;
        }
    }

    QTemporaryDir dir;
    const QString config = dir.filePath(QStringLiteral("config"));
    const int year = QDate::currentDate().year();
    out << "sale from the command line, " << (server ? "books on a PostgreSQL server" : "books in files (SQLite)")
        << ", median of " << runs << " runs\n";
    out << "lines\twall ms\tCPU ms\tsyncs\tsent\n";
    QMap<int, double> cpuByCount;
    for (const int count : std::as_const(counts)) {
        QList<double> walls, cpus;
        int syncs = -1, sent = -1;
        for (int r = 0; r <= runs; ++r) {
            const QString data = dir.filePath(QStringLiteral("shop-%1-%2").arg(count).arg(r));
            QDir().mkpath(data);
            if (pg) {
                const QString db = pg->createDatabase(QStringLiteral("bills_%1_%2").arg(count).arg(r));
                QFile f(data + QStringLiteral("/Server.txt"));
                if (!f.open(QIODevice::WriteOnly) || f.write(pg->connectionString(db).toUtf8() + "\n") < 0)
                    return 1;
            }
            const QStringList base{cli, QStringLiteral("--config"), config, QStringLiteral("--data"), data};
            if (runTimed(base + QStringList{QStringLiteral("init")}).exitCode != 0)
                return 1;
            for (int i = 0; i < 50; ++i)
                runTimed(base + QStringList{QStringLiteral("item"), QStringLiteral("add"),
                                            QStringLiteral("I%1").arg(i, 2, 10, QLatin1Char('0')),
                                            QStringLiteral("ITEM %1").arg(i), QStringLiteral("--rate"),
                                            QString::number(1 + i)});
            const QStringList sale = base + QStringList{QStringLiteral("--year"), QString::number(year),
                                                        QStringLiteral("sale")}
                                     + saleLines(count);
            if (r == runs) {
                // One more run under strace, for the counts only.
                if (strace.isEmpty())
                    break;
                const QString summary = dir.filePath(QStringLiteral("strace-%1.txt").arg(count));
                runTimed(QStringList{strace, QStringLiteral("-f"), QStringLiteral("-c"), QStringLiteral("-o"), summary,
                                     QStringLiteral("-e"), QStringLiteral("trace=fsync,fdatasync,sendto")}
                         + sale);
                const auto calls = syscallCounts(summary);
                syncs = calls.value(QStringLiteral("fsync")) + calls.value(QStringLiteral("fdatasync"));
                sent = calls.value(QStringLiteral("sendto"));
                break;
            }
            const Run timed = runTimed(sale);
            if (timed.exitCode != 0) {
                out << "the sale of " << count << " lines failed (exit " << timed.exitCode << ")\n";
                return 1;
            }
            walls << timed.wallMs;
            cpus << timed.cpuMs;
        }
        std::sort(walls.begin(), walls.end());
        std::sort(cpus.begin(), cpus.end());
        const double cpu = cpus.value(cpus.size() / 2);
        cpuByCount[count] = cpu;
        out << count << "\t" << QString::number(walls.value(walls.size() / 2), 'f', 0) << "\t"
            << QString::number(cpu, 'f', 0) << "\t" << syncs << "\t" << sent << "\n";
        out.flush();
    }
    if (counts.size() >= 2 && cpuByCount.value(counts.first()) > 0)
        out << "CPU ratio " << counts.last() << "/" << counts.first() << " lines: "
            << QString::number(cpuByCount.value(counts.last()) / cpuByCount.value(counts.first()), 'f', 1) << "x\n";
    return 0;
}
