// What building a year from the previous one costs, on a previous year of
// 1,000,000 sale lines (BenchSaleYear: 2,000 items, 300 customers, a tenth
// as many payment and receipt vouchers as bills) with its reserved old
// debts, an opening balance per customer, an opening stock of every item
// and twenty employees:
//
//  * NewYear::buildFromPrevious: the eighteen tables in a scratch place,
//    the previous year's closing stock, balances, cash, reserved rows and
//    employees carried, the year moved into place (removed again after
//    each run);
//  * beside the least any such build must do: the previous year's stock
//    list with its valuation (StockList::rebuild), its accounts list
//    (AccountBalances::totalsOverAllAccounts and the accounts read) and a
//    copy of its reserved rows.
//
//   bench_newyear                        1,000,000 lines on SQLite
//   bench_newyear --server               also on a PostgreSQL server started for the run
//   bench_newyear --lines 10000          another size
//   bench_newyear --steps                the time of each step of the build
//   bench_newyear --keep DIR             the generated data directory is kept in DIR and,
//                                        when DIR already holds one, used as it is
#include "BenchEngine.h"
#include "BenchSaleYear.h"

#include "accounts/AccountBalances.h"
#include "accounts/StockList.h"
#include "app/Session.h"
#include "data/DataModule.h"
#include "data/NewYear.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int Previous = 2025;
constexpr int Runs = 3;
const QDate Today(2026, 3, 10);

void fillExtras(Session &s)
{
    auto name = [&](const char *t) { return s.db.sqlName(s.db.yearOf(Previous, QString::fromLatin1(t))); };
    UnitOfWork unit(s.db);
    QSqlQuery debt(s.db.connection());
    debt.prepare(QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, 'x', ?, '2024-12-31')")
                     .arg(name("Olddept")));
    for (int no = 4; no <= 20; ++no) {   // rows 0-3 come with the first year
        debt.addBindValue(no);
        debt.addBindValue(QStringLiteral("بند %1").arg(no));
        debt.addBindValue(100.0 * no);
        debt.exec();
    }
    for (int c = 0; c < 300; ++c) {
        debt.addBindValue(21 + c);
        debt.addBindValue(QStringLiteral("زبون %1").arg(c));
        debt.addBindValue(10.0 + c);
        debt.exec();
    }
    s.sql.DoSql(QStringLiteral("UPDATE %1 SET Amount = 5000 WHERE No1 = 2").arg(name("Olddept")));
    QSqlQuery emp(s.db.connection());
    QStringList cols, marks;
    for (int m = 1; m <= 12; ++m) {
        cols << s.db.dialect().identifier(QString::number(m));
        marks << QStringLiteral("?");
    }
    emp.prepare(QStringLiteral("INSERT INTO %1 (Name, %2) VALUES (?, %3)")
                    .arg(name("EmpS"), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
    for (int e = 0; e < 20; ++e) {
        emp.addBindValue(QStringLiteral("EMPLOYEE %1").arg(e));
        for (int m = 1; m <= 12; ++m)
            emp.addBindValue(1000.0 + e);
        emp.exec();
    }
    // The opening stock: every item, so that the closing stock has a value.
    s.sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, No1, Discription, Quantity, Rate, Amount) "
                               "SELECT ItemCode, 1, Discription, 5000, Rate, 0 FROM %2")
                    .arg(name("FGood"), s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")))));
    unit.commit();
}

void generate(const QString &dataPath, int lines)
{
    AppState state;
    state.DataPath = dataPath;
    Session s(state);
    s.CreateData();
    NewYear::buildFirstYear(s.db, s.sql, s.creator, Previous);
    s.db.bindYear(Previous);
    BenchSaleYear::Shape shape;
    shape.bills = lines / shape.linesPerBill;
    shape.seed = quint32(lines);
    BenchSaleYear::fill(s, Previous, shape);
    fillExtras(s);
}

bool copyToServer(PgServer &server, const QString &from, const QString &to)
{
    if (!BenchEngine::makeServerDataDir(server, to, QStringLiteral("newyear")))
        return false;
    AppState a, b;
    a.DataPath = from;
    b.DataPath = to;
    Session source(a), dest(b);
    source.db.setDataPath(from);
    dest.CreateData();
    NewYear::buildFirstYear(dest.db, dest.sql, dest.creator, Previous);
    dest.db.bindYear(Previous);
    dest.sql.DoSql(QStringLiteral("DELETE FROM %1").arg(dest.db.sqlName(dest.db.yearOf(Previous, QStringLiteral("Olddept")))));
    if (BenchEngine::copyRows(source.db, source.db.shared(QStringLiteral("CodeTb")), dest.db,
                              dest.db.shared(QStringLiteral("CodeTb"))) < 0)
        return false;
    for (const char *table : {"Sales", "SaleOne", "Pay", "Credit", "Olddept", "EmpS", "FGood"}) {
        const QString n = QString::fromLatin1(table);
        if (BenchEngine::copyRows(source.db, source.db.yearOf(Previous, n), dest.db, dest.db.yearOf(Previous, n), 500) < 0)
            return false;
    }
    QSqlQuery(dest.db.connection()).exec(QStringLiteral("ANALYZE"));
    return true;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

double timeIt(const std::function<bool()> &run, bool *failed)
{
    QList<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!run())
            *failed = true;
        ms << t.nsecsElapsed() / 1e6;
    }
    return median(ms);
}

void measure(const QString &engine, const QString &dataPath, QTextStream &out, const QStringList &args)
{
    AppState state;
    state.DataPath = dataPath;
    state.DecimalCount = 2;
    state.OpenYear = Previous;
    state.clock.setToday(Today);
    Session s(state);
    TDbForm dm(s.db, s.sql, state);
    s.bindSharedObjects = [&dm] { dm.bindShared(); };
    s.bindYearObjects = [&dm] { dm.bindYear(Previous); };
    s.changeDataPath(dataPath);
    const int lines = s.sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(dm.SaleOneTable->sqlName())).toInt();
    bool failed = false;

    // The least a build must do: the stock list with its valuation, the
    // accounts list, the reserved rows copied.
    const QString copy = s.db.sqlName(Database::working(QStringLiteral("CopiedRows")));
    s.sql.DoSql(QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS CopiedRows (No1 integer, Name varchar(50), "
                               "About varchar(50), Amount real, Date1 varchar(10))"));
    StockList stock(dm);
    AccountBalances balances(dm);
    auto least = [&] {
        bool ok = stock.rebuild(std::nullopt, true).ok() && balances.totalsOverAllAccounts().ok();
        bool read = false;
        ok = ok && !balances.accounts({QString(), true}, &read).isEmpty() && read;
        if (!ok)
            out << "  the stock list or the accounts list failed\n";
        UnitOfWork unit(s.db);
        ok = ok && s.sql.DoSql(QStringLiteral("DELETE FROM CopiedRows"))
             && s.sql.DoSql(QStringLiteral("INSERT INTO CopiedRows SELECT No1, Name, About, Amount, Date1 FROM %1 "
                                           "WHERE No1 < 21").arg(dm.OldTable->sqlName()))
             && unit.commit();
        if (!ok)
            out << "  the copy failed: " << s.sql.lastError() << "\n";
        return ok;
    };
    least();   // warm
    const double leastMs = timeIt(least, &failed);
    Q_UNUSED(copy);

    // The build, the year removed again after each run.
    const int year = Previous + 1;
    QList<QPair<QString, QVariant>> carried;
    auto build = [&] {
        QElapsedTimer steps;
        steps.start();
        QStringList at;
        const NewYear::BuildResult r = NewYear::buildFromPrevious(s.db, s.sql, s.creator, state, year, [&] {
            at << QString::number(steps.nsecsElapsed() / 1e6, 'f', 1);
        });
        at << QString::number(steps.nsecsElapsed() / 1e6, 'f', 1);
        if (args.contains(QStringLiteral("--steps")))
            out << "  steps at (ms): " << at.join(QLatin1Char(' ')) << "\n";
        carried = r.carried;
        if (!r.ok || r.alreadyThere)
            out << "  the build failed: " << (r.ok ? QStringLiteral("already there") : r.error.english) << "\n";
        return r.ok && !r.alreadyThere;
    };
    auto remove = [&] {
        const QString file = s.db.yearFile(year);
        if (s.db.isServer())
            s.db.dropStorage(file);
        else
            s.db.detachFile(file);
        QDir(s.db.yearDir(year)).removeRecursively();
    };
    QList<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        if (!build())
            failed = true;
        ms << t.nsecsElapsed() / 1e6;
        remove();
    }
    const double buildMs = median(ms);

    out << engine << ", previous year of " << lines << " sale lines (median of " << Runs << " runs)\n";
    out << "  stock list + accounts list + reserved rows copied: " << QString::number(leastMs, 'f', 1) << " ms\n";
    out << "  new year built from the previous one:              " << QString::number(buildMs, 'f', 1) << " ms  ("
        << QString::number(buildMs / leastMs, 'f', 2) << "x)\n";
    out << "  carried:";
    for (const auto &[name, value] : carried)
        out << " " << name << "=" << value.toString();
    out << "\n";
    if (failed)
        out << "  A RUN FAILED\n";
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    int lines = 1000000;
    if (const qsizetype i = args.indexOf(QStringLiteral("--lines")); i >= 0 && i + 1 < args.size())
        lines = args[i + 1].toInt();
    QTemporaryDir tmp;
    QString root = tmp.path();
    if (const qsizetype i = args.indexOf(QStringLiteral("--keep")); i >= 0 && i + 1 < args.size())
        root = args[i + 1];
    const QString data = root + QStringLiteral("/y%1/").arg(lines);
    if (!YearStore::yearExists(data, Previous)) {
        QElapsedTimer t;
        t.start();
        generate(data, lines);
        out << "generated " << lines << " lines in " << t.elapsed() << " ms\n";
        out.flush();
    }
    measure(QStringLiteral("SQLite"), data, out, args);
    if (BenchEngine::wantsServer(args)) {
        PgServer server;
        if (!BenchEngine::startServer(server, out))
            return 1;
        const QString pg = tmp.filePath(QStringLiteral("pg%1/").arg(lines));
        if (copyToServer(server, data, pg))
            measure(QStringLiteral("PostgreSQL"), pg, out, args);
        else
            out << "could not copy the year to the server\n";
        server.stop();
    }
    return 0;
}
