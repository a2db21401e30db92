// What a shop waits for on the Sale tab, on a year of 10,000 and one of
// 1,000,000 sale lines: opening the tab's table objects, moving to another
// bill (its lines follow), locating a bill by number. Each is set against
// the same question asked of the engine directly with a LIMIT of one screen
// of rows, through statements prepared once, and against a bare SELECT 1
// (on a server: one round trip, the floor of every read). A locate is also
// set against what it must show: the screen of bills from the one found on
// and that bill's lines (the one-row look-up beside it is the floor, not
// the like-for-like figure). Every size is
// measured in a process of its own, so that the peak memory (VmHWM)
// belongs to that size alone.
//
//   bench_tablereads                 generate both sizes and measure them
//   bench_tablereads --server        10,000 and 100,000 lines, each measured in
//                                    files and on a PostgreSQL server started
//                                    for the run, side by side
//   bench_tablereads make DIR LINES  generate a year of LINES lines in DIR
//   bench_tablereads measure DIR     measure the data directory DIR
#include "BenchEngine.h"

#include "app/Session.h"
#include "data/DataModule.h"
#include "BenchSaleYear.h"
#include "data/NewYear.h"
#include "data/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int Year = 2025;
constexpr int LinesPerBill = 5;
constexpr int Screen = 30;   // rows of one screen
constexpr int Runs = 7;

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

struct Figures {
    QList<double> ms;
    double median() const
    {
        QList<double> v = ms;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    QString text() const
    {
        QList<double> v = ms;
        std::sort(v.begin(), v.end());
        return QStringLiteral("min %1  median %2  max %3 ms")
            .arg(v.first(), 0, 'f', 3)
            .arg(v[v.size() / 2], 0, 'f', 3)
            .arg(v.last(), 0, 'f', 3);
    }
};

Figures time(const std::function<void()> &setup, const std::function<void()> &work)
{
    Figures f;
    for (int i = 0; i < Runs; ++i) {
        if (setup)
            setup();
        QElapsedTimer t;
        t.start();
        work();
        f.ms << t.nsecsElapsed() / 1e6;
    }
    return f;
}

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

int measure(const QString &dataPath)
{
    QTextStream out(stdout);
    AppState state;
    state.OpenYear = Year;
    Session s(state);
    TDbForm dm(s.db, s.sql, state);
    s.bindSharedObjects = [&] { dm.bindShared(); };
    s.bindYearObjects = [&] { dm.bindYear(state.OpenYear); };
    if (!s.changeDataPath(dataPath)) {
        out << "cannot bind " << dataPath << "\n";
        return 1;
    }
    // The table objects entering the Sale tab opens (bench_saletab times the
    // tab itself: these, the bill kind chosen, the newest bill and its lines).
    const QList<Table *> saleTab{dm.AddressTable, dm.CodeTable, dm.SaleSTable, dm.SaleOneTable};
    const int bills = s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.db.sqlName(s.db.year(QStringLiteral("Sales"))))).toInt();
    out << "  bills " << bills << ", lines "
        << s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.db.sqlName(s.db.year(QStringLiteral("SaleOne"))))).toInt()
        << "\n";

    const Figures open = time([&] { dm.closeAll(); }, [&] {
        for (Table *t : saleTab)
            t->open();
    });
    out << "  open the Sale tab's tables:      " << open.text() << "\n";
    out << "  open median: " << open.median() << "\n";
    // Entering the Sale tab shows the newest bill: the headers jump to their end.
    const Figures newest = time([&] { dm.SaleSTable->first(); }, [&] { dm.SaleSTable->last(); });
    out << "  go to the newest bill:           " << newest.text() << "\n";
    // A count is kept until the rows change: each is timed after a re-read.
    dm.SaleOneTable1->open();
    const Figures count = time([&] { dm.SaleOneTable1->refresh(); }, [&] { dm.SaleOneTable1->recordCount(); });
    out << "  count the year's lines:          " << count.text() << "\n";
    int step = 0;
    const Figures move = time(nullptr, [&] { dm.SaleSTable->moveBy(++step % 2 ? 97 : -96); });
    out << "  move to another bill:            " << move.text() << "\n";
    int wanted = bills / 3;
    const Figures locate = time(nullptr, [&] {
        dm.SaleSTable->locate(QStringLiteral("InvoiceNo"), wanted);
        wanted += bills / 10;
        wanted = 1 + wanted % bills;
    });
    out << "  locate a bill by number:         " << locate.text() << "\n";

    // The same questions asked of the engine directly, one screen of rows each.
    const QString engine = s.db.isServer() ? QStringLiteral("PostgreSQL:") : QStringLiteral("SQLite:    ");
    const QString sales = s.db.sqlName(s.db.year(QStringLiteral("Sales")));
    const QString saleOne = s.db.sqlName(s.db.year(QStringLiteral("SaleOne")));
    const QString codes = s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")));
    const QString addresses = s.db.sqlName(s.db.shared(QStringLiteral("Address")));
    // Each statement is prepared once and kept, and its screen read the way
    // a table object reads one: on a server a statement prepared afresh
    // costs two more round trips (prepare, deallocate) than the read itself.
    QHash<QString, QSqlQuery> kept;
    auto screen = [&](const QString &sql, const QVariantList &binds) {
        const QString text = sql + QStringLiteral(" LIMIT %1").arg(Screen);
        auto it = kept.find(text);
        if (it == kept.end()) {
            QSqlQuery q(s.db.connection());
            q.setForwardOnly(!s.db.dialect().fewRowsAtOnce());
            q.prepare(text);
            it = kept.insert(text, q);
        }
        QSqlQuery &q = *it;
        for (int i = 0; i < binds.size(); ++i)
            q.bindValue(i, binds[i]);
        q.exec();
        // Every value of every row is read, as a table object reads them.
        const int columns = q.record().count();
        int n = 0;
        while (q.next())
            for (int c = 0; c < columns; ++c)
                n += q.value(c).isValid();
        q.finish();
        return n;
    };
    // The floor of any read: one statement that reads nothing, a round trip
    // to a server and back (on SQLite a call into the library).
    const Figures roundTrip = time(nullptr, [&] { screen(QStringLiteral("SELECT 1"), {}); });
    out << "  " << engine << " SELECT 1 (round trip):   " << roundTrip.text() << "\n";
    const Figures directOpen = time(nullptr, [&] {
        screen(QStringLiteral("SELECT * FROM %1 ORDER BY InvoiceNo, Company").arg(sales), {});
        screen(QStringLiteral("SELECT * FROM %1 WHERE InvoiceNoOne = ? ORDER BY InvoiceNoOne, No, ItemCode").arg(saleOne), {1});
        screen(QStringLiteral("SELECT * FROM %1 ORDER BY ItemCode").arg(codes), {});
        screen(QStringLiteral("SELECT * FROM %1 ORDER BY Name, Telno1").arg(addresses), {});
    });
    out << "  " << engine << " the same four screens:   " << directOpen.text() << "\n";
    int b = 1;
    const Figures directMove = time(nullptr, [&] {
        b = 1 + (b + 97) % bills;
        screen(QStringLiteral("SELECT * FROM %1 WHERE InvoiceNoOne = ? ORDER BY InvoiceNoOne, No, ItemCode").arg(saleOne), {b});
    });
    out << "  " << engine << " one bill's lines:        " << directMove.text() << "\n";
    const Figures directLocate = time(nullptr, [&] {
        b = 1 + (b + bills / 10) % bills;
        screen(QStringLiteral("SELECT * FROM %1 WHERE InvoiceNo = ? ORDER BY InvoiceNo, Company").arg(sales), {b});
    });
    out << "  " << engine << " a bill by number:        " << directLocate.text() << "\n";
    // What a locate must show: the screen of bills from the bill found on,
    // and that bill's lines (the grid under the header).
    const Figures directLocateScreen = time(nullptr, [&] {
        b = 1 + (b + bills / 10) % bills;
        screen(QStringLiteral("SELECT * FROM %1 WHERE (InvoiceNo, Company) >= (?, '') ORDER BY InvoiceNo, Company").arg(sales), {b});
        screen(QStringLiteral("SELECT * FROM %1 WHERE InvoiceNoOne = ? ORDER BY InvoiceNoOne, No, ItemCode").arg(saleOne), {b});
    });
    out << "  " << engine << " bills from it, its lines: " << directLocateScreen.text() << "\n";
    const Figures directNewest = time(nullptr, [&] {
        screen(QStringLiteral("SELECT * FROM %1 ORDER BY InvoiceNo DESC, Company DESC").arg(sales), {});
        screen(QStringLiteral("SELECT * FROM %1 WHERE InvoiceNoOne = ? ORDER BY InvoiceNoOne, No, ItemCode").arg(saleOne), {bills});
    });
    out << "  " << engine << " the newest bills, lines: " << directNewest.text() << "\n";
    const Figures directCount = time(nullptr, [&] {
        s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(saleOne));
    });
    out << "  " << engine << " COUNT(*) of the lines:   " << directCount.text() << "\n";
    out << "  peak memory (VmHWM):             " << peakKb() / 1024 << " MB\n";
    return 0;
}


// Measures a data directory in a process of its own; returns its output.
QString measureApart(const QString &program, const QString &dataPath)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, {QStringLiteral("measure"), dataPath});
    p.waitForFinished(-1);
    return QString::fromUtf8(p.readAll());
}

double openMedian(const QString &output)
{
    for (const QString &line : output.split(QLatin1Char('\n')))
        if (line.trimmed().startsWith(QLatin1String("open median:")))
            return line.section(QLatin1Char(':'), 1).trimmed().toDouble();
    return 0;
}

// The year generated on SQLite, copied into books on the server.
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
    const TableRef tables[][2] = {
        {source.db.shared(QStringLiteral("CodeTb")), dest.db.shared(QStringLiteral("CodeTb"))},
        {source.db.yearOf(Year, QStringLiteral("Sales")), dest.db.yearOf(Year, QStringLiteral("Sales"))},
        {source.db.yearOf(Year, QStringLiteral("SaleOne")), dest.db.yearOf(Year, QStringLiteral("SaleOne"))}};
    for (const auto &t : tables)
        if (BenchEngine::copyRows(source.db, t[0], dest.db, t[1], 500) < 0)
            return false;
    // Fresh statistics, as a server has once autovacuum has seen the rows.
    QSqlQuery(dest.db.connection()).exec(QStringLiteral("ANALYZE"));
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() >= 3 && args[1] == QLatin1String("measure"))
        return measure(args[2]);
    if (args.size() >= 4 && args[1] == QLatin1String("make")) {
        generate(args[2] + QLatin1Char('/'), args[3].toInt());
        return 0;
    }
    QTextStream out(stdout);
    QTemporaryDir dir;
    const bool withServer = BenchEngine::wantsServer(args);
    PgServer server;
    if (withServer) {
        if (!BenchEngine::startServer(server, out))
            return 1;
    }
    const QList<int> sizes = withServer ? QList<int>{10000, 100000} : QList<int>{10000, 1000000};
    for (int lines : sizes) {
        const QString dataPath = dir.path() + QStringLiteral("/d%1/").arg(lines);
        QElapsedTimer t;
        t.start();
        generate(dataPath, lines);
        out << "year of " << lines << " lines generated in " << t.elapsed() << " ms\n";
        out.flush();
        const QString local = measureApart(app.applicationFilePath(), dataPath);
        if (!withServer) {
            out << local;
            continue;
        }
        const QString serverPath = dir.path() + QStringLiteral("/s%1/").arg(lines);
        t.start();
        if (!BenchEngine::makeServerDataDir(server, serverPath, QStringLiteral("reads%1").arg(lines))
            || !copyToServer(dataPath, serverPath)) {
            out << "cannot copy the year to the server: " << server.error() << "\n";
            return 1;
        }
        out << "  copied to the server in " << t.elapsed() << " ms\n";
        // Three processes on each engine, taken in turns, so that a busy
        // moment of the machine does not fall on one engine only.
        QList<double> localOpen{openMedian(local)}, remoteOpen;
        out << " SQLite\n" << local;
        for (int run = 0; run < 3; ++run) {
            const QString remote = measureApart(app.applicationFilePath(), serverPath);
            remoteOpen << openMedian(remote);
            if (run == 0)
                out << " PostgreSQL\n" << remote;
            if (run < 2)
                localOpen << openMedian(measureApart(app.applicationFilePath(), dataPath));
        }
        std::sort(localOpen.begin(), localOpen.end());
        std::sort(remoteOpen.begin(), remoteOpen.end());
        auto three = [](const QList<double> &v) {
            return QStringLiteral("%1 / %2 / %3 ms").arg(v[0], 0, 'f', 3).arg(v[1], 0, 'f', 3).arg(v[2], 0, 'f', 3);
        };
        out << "  opening the Sale tab's tables, median of each of 3 processes (min / median / max):\n"
            << "    SQLite      " << three(localOpen) << "\n"
            << "    PostgreSQL  " << three(remoteOpen) << "\n"
            << "    PostgreSQL / SQLite (median): " << BenchEngine::ratio(remoteOpen[1], localOpen[1]) << "\n";
        out.flush();
    }
    return 0;
}
