// Four workstations on one set of books, each entering 25 sale bills at the
// same moment through the rules the Sale tab runs (a new bill numbered and
// stored by the insert rule, its customer posted, three lines with their
// totals). Each workstation is a process of its own with its own
// connection. Reports the total time, the bills that failed and the numbers
// given twice (both must be 0), for SQLite files and, with --server, for
// the same books on a PostgreSQL server started for the run.
//
//   bench_workstations              books in files
//   bench_workstations --server     also on a PostgreSQL server
//   bench_workstations work DIR N   one workstation (started by the above)
#include "BenchEngine.h"
#include "app/TabPages.h"

#include "app/Session.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/Table.h"
#include "documents/DocumentRules.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>

#include <memory>

namespace {

// Every workstation opens this year with its clock on 1 June of it, and runAll counts the rows of
// this year's Sales and SaleOne tables.
constexpr int Year = 2025;
// With 4 workstations of 25 bills, a run expects 100 bills and, at 3 lines each, 300 lines.
constexpr int Workstations = 4;
constexpr int BillsEach = 25;
constexpr int LinesEach = 3;

// The data path ends in '/' as main builds it, so for .../files0/ the go file is .../files0/go;
// its appearance lets every waiting workstation start at once.
QString goFile(const QString &dataPath) { return dataPath + QStringLiteral("go"); }

// One workstation: waits for the go file, then enters its bills. Exit code
// 0 when every bill was stored; the failures are printed.
int work(const QString &dataPath, int station)
{
    QTextStream err(stderr);
    AppState state;
    state.OpenYear = Year;
    state.DecimalCount = 2;
    state.clock.setToday(QDate(Year, 6, 1));
    Session s(state);
    TDbForm dm(s.db, s.sql, state);
    // Set before changeDataPath, so that binding the data directory also binds the data module's
    // shared and year objects that DocumentRules hands out below.
    s.bindSharedObjects = [&] { dm.bindShared(); };
    s.bindYearObjects = [&] { dm.bindYear(state.OpenYear); };
    // Exit code 2 marks a workstation that never reached its bills, 3 one with failed bills;
    // runAll counts any non-zero exit as a failing workstation.
    if (!s.changeDataPath(dataPath)) {
        err << "workstation " << station << ": cannot bind " << dataPath << "\n";
        return 2;
    }
    // With AutoBillNo on, the bill number is expected from append itself; the InvoiceNo > 0 check
    // below counts a bill left without a number as failed.
    state.CurrentTab = TabPage::Sale;
    state.AutoBillNo = true;
    DocumentRules &rules = DocumentRules::of(dm);
    rules.selectSaleKind(DocKind::Bill);
    Table *header = rules.headerTable(DocKind::Bill);
    Table *lines = rules.lineTable(DocKind::Bill);
    if (!header->open() || !lines->open()) {
        err << "workstation " << station << ": cannot open the Sale tab's tables\n";
        return 2;
    }
    // Polls every millisecond for up to 60 s; if the go file never appears, the workstation starts
    // its bills anyway.
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(goFile(dataPath)) && wait.elapsed() < 60000)
        QThread::msleep(1);
    int failed = 0;
    for (int bill = 0; bill < BillsEach; ++bill) {
        bool ok = false;
        // A throw from append counts as a failed bill instead of ending the process, so the other
        // bills are still tried.
        try {
            ok = header->append();
        } catch (const std::exception &) {
            ok = false;
        }
        // The && chain stops at the first failing step; the customer name differs per workstation
        // and bill, e.g. workstation 2, bill 7 gives "...2-7".
        ok = ok && header->asInt(QStringLiteral("InvoiceNo")) > 0
             && header->setValue(QStringLiteral("Company"), QStringLiteral("زبون %1-%2").arg(station).arg(bill))
             && header->post();
        for (int l = 1; ok && l <= LinesEach; ++l) {
            // A new line row is begun only when the line table is not already editing, so a row
            // already open is filled rather than a second one begun.
            if (!lines->isEditing())
                ok = lines->append();
            // Line l carries quantity 1 + l and rate 2.5 × l: 2 × 2.5, 3 × 5.0 and 4 × 7.5 for the
            // three lines.
            ok = ok && lines->setValue(QStringLiteral("No"), l)
                 && lines->setValue(QStringLiteral("ItemCode"), QStringLiteral("IT%1").arg(l))
                 && lines->setValue(QStringLiteral("Discription"), QStringLiteral("صنف"))
                 && lines->setValue(QStringLiteral("Quantity"), 1 + l) && lines->setValue(QStringLiteral("Rate1"), 2.5 * l)
                 && lines->post();
        }
        if (!ok) {
            ++failed;
            // The rules' own failure text is preferred; without one, the English errors of both
            // tables are printed joined.
            err << "workstation " << station << ", bill " << bill << ": "
                << (rules.lastFailure(false).isEmpty() ? header->lastError().english + lines->lastError().english
                                                       : rules.lastFailure(false))
                << "\n";
            // Edits left open are cancelled so the next bill begins from a table that is not
            // editing.
            if (header->isEditing())
                header->cancel();
            if (lines->isEditing())
                lines->cancel();
        }
    }
    return failed == 0 ? 0 : 3;
}

// ms runs from the go file's creation to the last workstation's exit; bills − distinct is the
// count of numbers given twice.
struct Result {
    qint64 ms = 0;
    int bills = 0, distinct = 0, failedStations = 0, lines = 0;
};

Result runAll(const QString &program, const QString &dataPath)
{
    Result r;
    // A go file left from an earlier run would let the workstations start before the clock.
    QFile::remove(goFile(dataPath));
    QList<QProcess *> stations;
    for (int i = 0; i < Workstations; ++i) {
        auto *p = new QProcess;
        // Workstation failure messages appear on this program's stderr.
        p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        p->start(program, {QStringLiteral("work"), dataPath, QString::number(i + 1)});
        p->waitForStarted();
        stations << p;
    }
    // Every workstation has opened its books before the clock starts.
    QThread::msleep(3000);
    QElapsedTimer t;
    t.start();
    QFile go(goFile(dataPath));
    go.open(QIODevice::WriteOnly);
    go.close();
    for (QProcess *p : stations) {
        // Waits with no time limit; a crash or non-zero exit counts the workstation as failing.
        p->waitForFinished(-1);
        if (p->exitStatus() != QProcess::NormalExit || p->exitCode() != 0)
            ++r.failedStations;
        delete p;
    }
    r.ms = t.elapsed();
    QFile::remove(goFile(dataPath));

    // A new session, opened only after every workstation has exited, reads what was stored.
    AppState state;
    state.DataPath = dataPath;
    Session s(state);
    s.db.setDataPath(dataPath);
    const QString sales = s.db.sqlName(s.db.yearOf(Year, QStringLiteral("Sales")));
    const QString saleOne = s.db.sqlName(s.db.yearOf(Year, QStringLiteral("SaleOne")));
    r.bills = s.sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sales)).toInt();
    // If two bills both got number 17, bills is 100 and distinct 99, so one number was given
    // twice.
    r.distinct = s.sql.scalar(QStringLiteral("SELECT count(DISTINCT InvoiceNo) FROM %1").arg(sales)).toInt();
    r.lines = s.sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(saleOne)).toInt();
    return r;
}

// Builds fresh books with their first year; true only when the year was built and no diagnostic
// was reported.
bool makeBooks(const QString &dataPath)
{
    AppState state;
    state.DataPath = dataPath;
    state.DecimalCount = 2;
    Session s(state);
    s.CreateData();
    return NewYear::buildFirstYear(s.db, s.sql, s.creator, Year).ok && s.diagnostics.size() == 0;
}

void print(QTextStream &out, const QString &engine, const QList<Result> &runs)
{
    QList<double> ms;
    for (const Result &r : runs)
        ms << double(r.ms);
    // With the 3 runs main makes, index size / 2 = 1 is the middle of the sorted times.
    std::sort(ms.begin(), ms.end());
    out << engine << ": " << Workstations << " workstations x " << BillsEach << " bills, "
        << QStringLiteral("min %1  median %2  max %3 ms").arg(ms.first()).arg(ms[ms.size() / 2]).arg(ms.last()) << "\n";
    for (const Result &r : runs)
        out << "  " << r.ms << " ms: bills stored " << r.bills << " of " << Workstations * BillsEach << ", lines "
            << r.lines << ", numbers given twice " << r.bills - r.distinct << ", workstations with a failure "
            << r.failedStations << "\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child mode started by runAll: `work DIR N` runs one workstation and returns its exit
    // code.
    if (args.size() >= 4 && args[1] == QLatin1String("work"))
        return work(args[2], args[3].toInt());
    QTextStream out(stdout);
    // The temporary directory and everything made in it are removed when main returns.
    QTemporaryDir dir;
    constexpr int Runs = 3;

    QList<Result> local;
    for (int run = 0; run < Runs; ++run) {
        // Each run has books of its own, so every run starts from an empty year.
        const QString path = dir.path() + QStringLiteral("/files%1/").arg(run);
        if (!makeBooks(path)) {
            out << "cannot make the books in " << path << "\n";
            return 1;
        }
        local << runAll(app.applicationFilePath(), path);
    }
    print(out, QStringLiteral("SQLite"), local);

    if (BenchEngine::wantsServer(args)) {
        PgServer server;
        if (!BenchEngine::startServer(server, out))
            return 1;
        QList<Result> remote;
        for (int run = 0; run < Runs; ++run) {
            const QString path = dir.path() + QStringLiteral("/server%1/").arg(run);
            // The server data directory is prepared before makeBooks builds the books in it.
            if (!BenchEngine::makeServerDataDir(server, path, QStringLiteral("stations%1").arg(run)) || !makeBooks(path)) {
                out << "cannot make the books on the server\n";
                return 1;
            }
            remote << runAll(app.applicationFilePath(), path);
        }
        print(out, QStringLiteral("PostgreSQL"), remote);
    }
    return 0;
}
