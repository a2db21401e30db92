// What opening a year costs, on a year of 10,000 and one of 1,000,000 sale
// lines (with vouchers in proportion): it should cost the same on both.
//
//  * the real morvane-cli as a process, each run's wall time and peak
//    resident memory (from wait4, in a small process of its own): `years` (the year discovery and binding
//    of start-up: continuation numbers, pick list) and `show --kind bill N`
//    (the books opened with their table objects, the Sale tab's tables, one
//    bill found and its lines read); both sizes are run in turns;
//  * the same two inside one process, repeated on a new Session each time:
//    binding the data directory and the year as the command line does, and
//    binding with the data module then reading one bill as `show` does.
//    Every size is measured in a process of its own, so that its peak
//    memory (VmHWM) belongs to that size alone.
//
//   bench_yearopen                  generate both sizes and measure them
//   bench_yearopen --server         the same years also on a PostgreSQL
//                                   server started for the run
//   bench_yearopen --without-index  the same years without the voucher
//                                   tables' number-order indexes, as years
//                                   were before them: what the indexes save
//   bench_yearopen make DIR LINES   generate a year of LINES lines in DIR
//   bench_yearopen measure DIR      measure the data directory DIR here
//
// morvane-cli is looked for beside the bench folder (build/morvane-cli) or
// in $MORVANE_CLI.
#include "BenchEngine.h"
#include "BenchSaleYear.h"

#include "app/Session.h"
#include "app/TabPages.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/OptionsFile.h"
#include "data/Table.h"
#include "data/YearUpgrade.h"
#include "documents/DocumentRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

constexpr int Year = 2025;
constexpr int LinesPerBill = 5;
constexpr int InProcessRuns = 9;
constexpr int ProcessRuns = 21;

struct Figures {
    QList<double> values;
    double median() const
    {
        QList<double> v = values;
        std::sort(v.begin(), v.end());
        return v.isEmpty() ? 0 : v[v.size() / 2];
    }
    QString text(const char *unit, int decimals) const
    {
        QList<double> v = values;
        std::sort(v.begin(), v.end());
        if (v.isEmpty())
            return QStringLiteral("-");
        return QStringLiteral("min %1  median %2  max %3 %4")
            .arg(v.first(), 0, 'f', decimals)
            .arg(v[v.size() / 2], 0, 'f', decimals)
            .arg(v.last(), 0, 'f', decimals)
            .arg(QLatin1String(unit));
    }
};

void generate(const QString &dataPath, int lines)
{
    AppState state;
    state.DataPath = dataPath;
    Session s(state);
    s.CreateData();
    NewYear::buildFirstYear(s.db, s.sql, s.creator, Year);
    s.db.bindYear(Year);
    BenchSaleYear::Shape shape;
    shape.bills = lines / LinesPerBill;
    shape.linesPerBill = LinesPerBill;
    shape.seed = quint32(lines);
    BenchSaleYear::fill(s, Year, shape);
}

// Drops the voucher tables' number-order indexes of the year; the year
// keeps its version, so that opening it does not make them again.
bool dropNumberIndexes(const QString &dataPath)
{
    AppState state;
    state.DataPath = dataPath;
    Session s(state);
    s.db.setDataPath(dataPath);
    const QString schema = s.db.schemaFor(s.db.yearFile(Year), false);
    if (schema.isEmpty())
        return false;
    for (const TableDef *def : Catalogue::tablesOf(TableScope::Year)) {
        if (def->numberColumn.isEmpty())
            continue;
        const QString index = SqlDialect::storedIndexName(def->name, SqlDialect::numberOrderIndexName());
        if (!s.sql.DoSql(QStringLiteral("DROP INDEX IF EXISTS %1").arg(s.db.dialect().qualified(schema, index))))
            return false;
    }
    return s.sql.DoSql(s.db.dialect().recordSchemaVersion(schema, YearUpgrade::CurrentVersion));
}

// The bill `show` reads: one from the middle of the year.
int wantedBill(int lines) { return lines / LinesPerBill / 2; }

qint64 peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &l : f.readAll().split('\n'))
        if (l.startsWith("VmHWM:"))
            return l.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// Binds as morvane-cli's commands do: the options files read, then the data
// directory and the year of the clock (or `year`) bound.
bool bindAsTheCommandLine(Session &session, const QString &dataPath, int year)
{
    session.state.OpenYear = year;
    loadOptionsFiles(session.state, dataPath);
    return session.changeDataPath(dataPath) && session.db.boundYear() == Year;
}

int measure(const QString &dataPath)
{
    QTextStream out(stdout);
    const int lines = [&] {
        AppState state;
        Session s(state);
        if (!bindAsTheCommandLine(s, dataPath, Year))
            return -1;
        return s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.db.sqlName(s.db.year(QStringLiteral("SaleOne")))))
            .toInt();
    }();
    if (lines < 0) {
        out << "cannot bind " << dataPath << "\n";
        return 1;
    }
    Figures bind;
    for (int i = 0; i < InProcessRuns; ++i) {
        QElapsedTimer t;
        t.start();
        AppState state;
        Session s(state);
        bindAsTheCommandLine(s, dataPath, Year);
        bind.values << t.nsecsElapsed() / 1e6;
    }
    out << "  in process, bind the year:          " << bind.text("ms", 2) << "\n";

    const int bill = wantedBill(lines);
    Figures show;
    bool found = true;
    for (int i = 0; i < InProcessRuns; ++i) {
        QElapsedTimer t;
        t.start();
        AppState state;
        Session s(state);
        TDbForm dm(s.db, s.sql, state);
        s.bindSharedObjects = [&] { dm.bindShared(); };
        s.bindYearObjects = [&] { dm.bindYear(state.OpenYear); };
        bindAsTheCommandLine(s, dataPath, Year);
        state.CurrentTab = TabPage::Sale;
        DocumentRules &rules = DocumentRules::of(dm);
        rules.selectSaleKind(DocKind::Bill);
        Table *header = rules.headerTable(DocKind::Bill);
        Table *billLines = rules.lineTable(DocKind::Bill);
        found = header->open() && billLines->open() && header->locate(QStringLiteral("InvoiceNo"), bill)
                && billLines->rowCount() == LinesPerBill && found;
        show.values << t.nsecsElapsed() / 1e6;
    }
    out << "  in process, bind and read bill " << bill << ": " << show.text("ms", 2)
        << (found ? "" : "  (the bill was NOT found whole)") << "\n";
    out << "  in process, peak memory (VmHWM):    " << peakKb() / 1024.0 << " MB\n";
    return 0;
}

struct ProcessRun {
    double ms = 0;
    double peakMb = 0;
    int status = -1;
};

// Runs a program with its output thrown away, from a small process of its
// own (this program started as `spawn`): the peak resident memory the
// kernel reports for a child counts the memory of the process it was
// forked from, and this process is large by now.
ProcessRun runProcess(const QString &program, const QStringList &arguments)
{
    QProcess helper;
    helper.start(QCoreApplication::applicationFilePath(), QStringList{QStringLiteral("spawn"), program} + arguments);
    ProcessRun r;
    if (!helper.waitForFinished(-1))
        return r;
    const QList<QByteArray> fields = helper.readAllStandardOutput().trimmed().split(' ');
    if (fields.size() == 3) {
        r.ms = fields[0].toDouble();
        r.peakMb = fields[1].toDouble() / 1024.0;   // kilobytes on Linux
        r.status = fields[2].toInt();
    }
    return r;
}

// `spawn PROGRAM ARGS...`: runs the program with its output thrown away and
// prints its wall time in ms, its peak resident memory in kB and its exit
// status. Called before anything of Qt is set up, so that the process the
// program is forked from stays small.
int spawnAndReport(char **argv)
{
    timespec start{}, end{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    const pid_t pid = fork();
    if (pid == 0) {
        const int devNull = open("/dev/null", O_WRONLY);
        dup2(devNull, 1);
        dup2(devNull, 2);
        execv(argv[0], argv);
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || wait4(pid, &status, 0, &usage) != pid)
        return 1;
    clock_gettime(CLOCK_MONOTONIC, &end);
    const double ms = (end.tv_sec - start.tv_sec) * 1e3 + (end.tv_nsec - start.tv_nsec) / 1e6;
    printf("%.3f %ld %d\n", ms, long(usage.ru_maxrss), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

struct ProcessFigures {
    Figures ms, peakMb;
    bool allSucceeded = true;
    void add(const ProcessRun &r)
    {
        ms.values << r.ms;
        peakMb.values << r.peakMb;
        allSucceeded = allSucceeded && r.status == 0;
    }
};

QString cliProgram(const QString &benchDir)
{
    const QString given = qEnvironmentVariable("MORVANE_CLI");
    if (!given.isEmpty())
        return given;
    return QDir(benchDir).absoluteFilePath(QStringLiteral("../morvane-cli"));
}

// One set of books of one size on one engine, and its two commands.
struct Books {
    int lines = 0;
    QString dataPath;
    QStringList years, show;   // the commands' arguments
    ProcessFigures yearsFigures, showFigures;
};

Books books(int lines, const QString &dataPath, const QString &configDir)
{
    Books b;
    b.lines = lines;
    b.dataPath = dataPath;
    const QStringList common{QStringLiteral("--config"), configDir, QStringLiteral("--data"), dataPath};
    b.years = common + QStringList{QStringLiteral("years")};
    b.show = common + QStringList{QStringLiteral("--year"), QString::number(Year), QStringLiteral("show"),
                                  QStringLiteral("--kind"), QStringLiteral("bill"), QString::number(wantedBill(lines))};
    return b;
}

// Every set of books timed in turns, run after run, so that a busy moment
// of the machine (other builds share it) does not fall on one size only.
// One run of each first puts the files into the page cache, as for every
// later run.
void timeInTurns(const QString &cli, QList<Books> &all)
{
    for (Books &b : all) {
        runProcess(cli, b.years);
        runProcess(cli, b.show);
    }
    for (int i = 0; i < ProcessRuns; ++i)
        for (Books &b : all) {
            b.yearsFigures.add(runProcess(cli, b.years));
            b.showFigures.add(runProcess(cli, b.show));
        }
}

void printProcesses(const Books &b, QTextStream &out)
{
    out << "  morvane-cli years:                  " << b.yearsFigures.ms.text("ms", 1) << ";  peak "
        << b.yearsFigures.peakMb.text("MB", 1) << (b.yearsFigures.allSucceeded ? "" : "  (FAILED)") << "\n";
    out << "  morvane-cli show --kind bill " << wantedBill(b.lines) << ": " << b.showFigures.ms.text("ms", 1)
        << ";  peak " << b.showFigures.peakMb.text("MB", 1) << (b.showFigures.allSucceeded ? "" : "  (FAILED)") << "\n";
}

QString measureApart(const QString &program, const QString &dataPath)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {QStringLiteral("measure"), dataPath});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAll());
}

// The year generated in files, copied into books on the server.
bool copyToServer(const QString &from, const QString &to)
{
    AppState a, b;
    a.DataPath = from;
    b.DataPath = to;
    Session source(a), dest(b);
    source.db.setDataPath(from);
    dest.CreateData();
    NewYear::buildFirstYear(dest.db, dest.sql, dest.creator, Year);
    if (dest.diagnostics.size() > 0)
        return false;
    if (BenchEngine::copyRows(source.db, source.db.shared(QStringLiteral("CodeTb")), dest.db,
                              dest.db.shared(QStringLiteral("CodeTb")), 500) < 0)
        return false;
    for (const char *table : {"Sales", "SaleOne", "Pay", "Credit"}) {
        const QString name = QString::fromLatin1(table);
        if (BenchEngine::copyRows(source.db, source.db.yearOf(Year, name), dest.db, dest.db.yearOf(Year, name), 500) < 0)
            return false;
    }
    // Fresh statistics, as a server has once autovacuum has seen the rows.
    QSqlQuery(dest.db.connection()).exec(QStringLiteral("ANALYZE"));
    return true;
}

void ratios(const QString &engine, const Books &small, const Books &big, QTextStream &out)
{
    auto ratio = [](double a, double b) { return b > 0 ? QString::number(a / b, 'f', 2) + QStringLiteral("x") : QStringLiteral("-"); };
    out << engine << ": " << big.lines << " lines against " << small.lines << " (medians of morvane-cli)\n"
        << "  years:  time " << ratio(big.yearsFigures.ms.median(), small.yearsFigures.ms.median()) << ", peak memory "
        << ratio(big.yearsFigures.peakMb.median(), small.yearsFigures.peakMb.median()) << "\n"
        << "  show:   time " << ratio(big.showFigures.ms.median(), small.showFigures.ms.median()) << ", peak memory "
        << ratio(big.showFigures.peakMb.median(), small.showFigures.peakMb.median()) << "\n";
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "spawn") == 0)
        return spawnAndReport(argv + 2);
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("measure"))
        return measure(args[2]);
    if (args.size() >= 4 && args[1] == QLatin1String("make")) {
        generate(args[2] + QLatin1Char('/'), args[3].toInt());
        return 0;
    }
    QTextStream out(stdout);
    const QString cli = cliProgram(app.applicationDirPath());
    if (!QFileInfo(cli).isExecutable()) {
        out << "no morvane-cli at " << cli << " (set MORVANE_CLI)\n";
        return 1;
    }
    QTemporaryDir dir;
    const QString configDir = dir.path() + QStringLiteral("/config");
    const bool withServer = BenchEngine::wantsServer(args);
    const bool withoutIndex = args.contains(QStringLiteral("--without-index"));
    if (withoutIndex)
        out << "the voucher tables WITHOUT their number-order indexes\n";
    PgServer server;
    if (withServer && !BenchEngine::startServer(server, out))
        return 1;
    QList<Books> files, onServer;
    for (int lines : {10000, 1000000}) {
        const QString dataPath = dir.path() + QStringLiteral("/d%1/").arg(lines);
        QElapsedTimer t;
        t.start();
        generate(dataPath, lines);
        if (withoutIndex && !dropNumberIndexes(dataPath)) {
            out << "cannot drop the number-order indexes\n";
            return 1;
        }
        out << "year of " << lines << " lines generated in " << t.elapsed() << " ms\n";
        files << books(lines, dataPath, configDir);
        if (!withServer)
            continue;
        const QString serverPath = dir.path() + QStringLiteral("/s%1/").arg(lines);
        t.start();
        if (!BenchEngine::makeServerDataDir(server, serverPath, QStringLiteral("yearopen%1").arg(lines))
            || !copyToServer(dataPath, serverPath) || (withoutIndex && !dropNumberIndexes(serverPath))) {
            out << "cannot copy the year to the server: " << server.error() << "\n";
            return 1;
        }
        out << "  copied to the server in " << t.elapsed() << " ms\n";
        onServer << books(lines, serverPath, configDir);
        out.flush();
    }
    timeInTurns(cli, files);
    if (withServer)
        timeInTurns(cli, onServer);
    for (const auto &[engine, all] : {std::pair{QStringLiteral("SQLite"), &files}, std::pair{QStringLiteral("PostgreSQL"), &onServer}})
        for (const Books &b : *all) {
            out << engine << ", " << b.lines << " lines\n";
            out << measureApart(app.applicationFilePath(), b.dataPath);
            printProcesses(b, out);
            out.flush();
        }
    ratios(QStringLiteral("SQLite"), files[0], files[1], out);
    if (withServer)
        ratios(QStringLiteral("PostgreSQL"), onServer[0], onServer[1], out);
    return 0;
}
