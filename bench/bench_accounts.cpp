// What the accounts tab's figures cost on a year of 10,000 and one of
// 1,000,000 sale lines, each beside the same aggregate asked directly of the
// engine in plain SQL:
//
//  * the accounts list (AccountBalances::rebuild: the salary entries, then
//    every balance in one statement) against one GROUP BY over the same
//    eight sources;
//  * one account's statement (AccountStatement::sums, and show with the
//    printable statement) against its eight sums asked directly;
//  * the cash box for "All" and for "Today" (CashBox::figures, and the
//    movement list refilled) against its six sums and the opening cash.
//
// Besides the sales and vouchers of BenchSaleYear the year gets purchases
// (one for every four bills, half on account), returns both ways (one for
// every fifty bills), old debts (the cash at the start of the year and an
// opening balance for every customer) and twenty employees' salaries.
//
//   bench_accounts             SQLite
//   bench_accounts --server    SQLite and a PostgreSQL server started for the run
//   bench_accounts --small     10,000 lines only
#include "BenchEngine.h"
#include "BenchSaleYear.h"

#include "accounts/AccountBalances.h"
#include "accounts/CashBox.h"
#include "accounts/Salaries.h"
#include "accounts/Statement.h"
#include "app/Session.h"
#include "data/DataModule.h"
#include "data/NewYear.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

// The one year that every generated table belongs to and that the measuring session opens; Today
// below falls inside it.
constexpr int Year = 2025;
// generate turns a line count into bills with this: 10,000 lines give 2,000 bills and 1,000,000
// give 200,000, and fillExtras scales purchases and returns from that bill count.
constexpr int LinesPerBill = 5;
// timeIt sorts these seven timings and reports the one at index 3, the fourth fastest.
constexpr int Runs = 7;
// A fixed day, set on the session clock in measure, so that the Today cash box and its direct
// counterpart filter the same date on every run.
const QDate Today(Year, 6, 15);
// Filled with i % 300, so purchases, returns and old debts spread over at most 300 customer names.
const QString Customer = QStringLiteral("زبون %1");
// Gets only the twelve sales and twelve vouchers that fillExtras writes under this name, the same
// count at either size, so its statement's cost shows only how the rest of the year grows.
const QString SteadyCustomer = QStringLiteral("O'NEIL & SONS");

// Writes every extra table of the year through one UnitOfWork, committed at the end. Purchases and
// returns grow with bills; old debts (300 rows), salaries (20 employees) and the steady customer's
// rows do not.
void fillExtras(Session &s, int bills)
{
    // Maps a table name to the SQL name of its copy for Year.
    const auto name = [&s](const char *t) { return s.db.sqlName(s.db.yearOf(Year, QString::fromLatin1(t))); };
    UnitOfWork unit(s.db);
    QSqlQuery q(s.db.connection());
    q.prepare(QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) VALUES (?, ?, ?, ?, ?)")
                  .arg(name("Invoices")));
    // bills / 4 purchases, e.g. 500 for 2,000 bills. Month 1 + i % 12 and day 1 + i % 28 always
    // form a valid date, since no month has fewer than 28 days.
    for (int i = 1; i <= bills / 4; ++i) {
        q.addBindValue(QDate(Year, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate));
        q.addBindValue(Customer.arg(i % 300));
        q.addBindValue(QString::number(i));
        q.addBindValue(100.0 + i % 900);
        // Odd i gives Cash '1' (on account) and even i gives '0'. The accounts queries count only
        // '1', and the cash box counts '0'.
        q.addBindValue(QString::number(i % 2));
        q.exec();
    }
    // bills / 50 rows in each direction, e.g. 40 each for 2,000 bills.
    for (const char *table : {"BToUsS", "BFromUsS"}) {
        QSqlQuery r(s.db.connection());
        r.prepare(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                 "VALUES (?, ?, ?, ?, ?, 'F')")
                      .arg(name(table)));
        for (int i = 1; i <= bills / 50; ++i) {
            r.addBindValue(i);
            r.addBindValue(Customer.arg(i % 300));
            r.addBindValue(QDate(Year, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate));
            r.addBindValue(10.0 + i % 90);
            r.addBindValue(QString::number(i % 2));
            r.exec();
        }
    }
    QSqlQuery old(s.db.connection());
    old.prepare(QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, '', ?, ?)").arg(name("Olddept")));
    // Row 0 is the cash at the start of the year: No1 2, 50,000. Rows 1 to 299 get No1 21 to 319
    // and 10 × i. The accounts query keeps only No1 >= 21, so the cash row stays out of the
    // balances. All rows are dated the last day of the previous year.
    for (int i = 0; i < 300; ++i) {
        old.addBindValue(i == 0 ? 2 : 20 + i);
        old.addBindValue(i == 0 ? QStringLiteral("الصندوق") : Customer.arg(i));
        old.addBindValue(i == 0 ? 50000.0 : 10.0 * i);
        old.addBindValue(QDate(Year - 1, 12, 31).toString(Qt::ISODate));
        old.exec();
    }
    // The month columns are named 1 to 12, so the dialect quotes each one. With Name that makes
    // thirteen columns, matching the thirteen placeholders below.
    QStringList cols{QStringLiteral("Name")};
    for (int m = 1; m <= 12; ++m)
        cols << s.db.dialect().identifier(QString::number(m));
    QSqlQuery emp(s.db.connection());
    emp.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                    .arg(name("EmpS"), cols.join(QLatin1Char(',')), QStringList(13, QStringLiteral("?")).join(QLatin1Char(','))));
    // Each employee earns 1000 + e in every month, e.g. 1019 a month for the last of the twenty.
    for (int e = 0; e < 20; ++e) {
        emp.addBindValue(QStringLiteral("موظف %1").arg(e));
        for (int m = 1; m <= 12; ++m)
            emp.addBindValue(1000.0 + e);
        emp.exec();
    }
    // One customer whose movements are as many in a big year as in a small
    // one: what a statement costs as the year around it grows.
    QSqlQuery sale(s.db.connection());
    sale.prepare(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                "VALUES (?, ?, ?, ?, ?, 'F')")
                     .arg(name("Sales")));
    // Numbered from bills + 1 onward. Months 3, 6, 9 and 12 are cash ('0') and the other eight are
    // on account, so only those eight enter the statement's sales sum.
    for (int i = 1; i <= 12; ++i) {
        sale.addBindValue(bills + i);
        sale.addBindValue(SteadyCustomer);
        sale.addBindValue(QDate(Year, i, 10).toString(Qt::ISODate));
        sale.addBindValue(250.0 + i);
        sale.addBindValue(QString::number(i % 3 == 0 ? 0 : 1));
        sale.exec();
    }
    // Six Pay and six Credit vouchers in the even months, 100 to 600. Star is a blank, so the
    // unstarred condition in measure keeps them.
    for (const char *table : {"Pay", "Credit"}) {
        QSqlQuery v(s.db.connection());
        v.prepare(QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) VALUES (?, ?, '', ?, ?, 'F', ' ')")
                      .arg(name(table)));
        for (int i = 1; i <= 6; ++i) {
            v.addBindValue(QStringLiteral("S%1").arg(i));
            v.addBindValue(SteadyCustomer);
            v.addBindValue(100.0 * i);
            v.addBindValue(QDate(Year, 2 * i, 12).toString(Qt::ISODate));
            v.exec();
        }
    }
    // Nothing written above is committed before this line.
    unit.commit();
}

// Builds a fresh data directory with one year in it. The sales year is seeded with the line count,
// so each size regenerates the same rows, and the extras are added after it.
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
    shape.customer = Customer;
    BenchSaleYear::fill(s, Year, shape);
    fillExtras(s, shape.bills);
}

// Opens the SQLite directory as the source and builds an empty year at the server path, then
// copies the eight tables the measurements read, 500 rows per batch. Returns false as soon as one
// copy reports a negative count.
bool copyToServer(const QString &from, const QString &to)
{
    AppState a, b;
    a.DataPath = from;
    b.DataPath = to;
    Session source(a), dest(b);
    source.db.setDataPath(from);
    dest.CreateData();
    NewYear::buildFirstYear(dest.db, dest.sql, dest.creator, Year);
    // The new year made its own reserved old debts; the copy brings them.
    dest.db.bindYear(Year);
    // Emptied first, so that Olddept on the server holds only the copied rows, not those rows plus
    // the reserved ones.
    dest.sql.DoSql(QStringLiteral("DELETE FROM %1").arg(dest.db.sqlName(dest.db.yearOf(Year, QStringLiteral("Olddept")))));
    for (const char *table : {"Sales", "Pay", "Credit", "Invoices", "BToUsS", "BFromUsS", "Olddept", "EmpS"}) {
        const QString n = QString::fromLatin1(table);
        if (BenchEngine::copyRows(source.db, source.db.yearOf(Year, n), dest.db, dest.db.yearOf(Year, n), 500) < 0)
            return false;
    }
    // Gathers planner statistics on the freshly loaded tables before anything is timed against
    // them.
    QSqlQuery(dest.db.connection()).exec(QStringLiteral("ANALYZE"));
    return true;
}

// Takes the list by value, so sorting leaves the caller's list alone. For an even count it gives
// the upper middle, and an empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// The median of Runs timed runs in ms, after one run that warms the caches.
double timeIt(const std::function<bool()> &run, bool *failed)
{
    // The warm-up run is neither timed nor checked.
    run();
    QList<double> ms;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        // A failing run is still timed and kept in the median. The flag only makes measure append
        // a warning row.
        if (!run())
            *failed = true;
        // nsecsElapsed divided by 1e6 gives milliseconds with fractions, where elapsed() would
        // round to whole ms.
        ms << t.nsecsElapsed() / 1e6;
    }
    return median(ms);
}

// A plain statement run and read to its end.
bool direct(Database &db, const QString &sql, const QVariantList &values = {})
{
    // Forward-only, and every row is stepped through with column 0 read, so the time covers
    // producing the whole result and not just preparing it.
    QSqlQuery q(db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return false;
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values[i]);
    if (!q.exec())
        return false;
    while (q.next())
        q.value(0);
    return true;
}

// plain stays -1 when a figure has no direct counterpart, and print then leaves out the direct
// column and the ratio.
struct Row {
    QString what;
    double ours = 0;
    double plain = -1;
};

QList<Row> measure(const QString &dataPath)
{
    AppState state;
    state.DataPath = dataPath;
    state.DecimalCount = 2;
    state.OpenYear = Year;
    state.clock.setToday(Today);
    // Two decimals, the open year and the fixed Today are set on the state before the Session is
    // built from it.
    Session s(state);
    s.db.setDataPath(dataPath);
    TDbForm dm(s.db, s.sql, state);
    // Both callbacks are set before changeDataPath, so that opening the path binds dm's shared and
    // year objects.
    s.bindSharedObjects = [&dm] { dm.bindShared(); };
    s.bindYearObjects = [&dm] { dm.bindYear(Year); };
    s.changeDataPath(dataPath);
    const auto t = [&s](const char *n) { return s.db.sqlName(s.db.yearOf(Year, QString::fromLatin1(n))); };
    // The salary entries table, read through dm; the direct queries sum its amount column by Name.
    const QString emp = dm.ThETB->sqlName();
    bool failed = false;
    QList<Row> rows;

    AccountBalances balances(dm);
    // A NULL Star does not satisfy Star <> '*', so it is listed apart; only vouchers starred '*'
    // are left out.
    const QString unstarred = QStringLiteral("(Star IS NULL OR Star <> '*')");
    const QString onAccount = QStringLiteral("Cash = '1'");
    Row list{QStringLiteral("accounts list")};
    list.ours = timeIt([&] { return balances.rebuild().ok(); }, &failed);
    // Signs per source: old debts and Pay count negative, Credit positive, purchases positive,
    // sales negative, returns to us positive, returns from us negative, salaries positive. The
    // nine-argument arg fills %1 to %9, and the next arg fills the lowest marker left, %10.
    const QString all = QStringLiteral(
                            "SELECT name, SUM(a) FROM ("
                            "SELECT Name AS name, -Amount AS a FROM %1 WHERE No1 >= 21 UNION ALL "
                            "SELECT Name, -Amount FROM %2 WHERE %9 UNION ALL SELECT Name, Amount FROM %3 WHERE %9 UNION ALL "
                            "SELECT Company, TotalAmount FROM %4 WHERE %10 UNION ALL SELECT Company, -TotalAmount FROM %5 WHERE %10 "
                            "UNION ALL SELECT Company, TotalAmount FROM %6 WHERE %10 UNION ALL "
                            "SELECT Company, -TotalAmount FROM %7 WHERE %10 UNION ALL SELECT Name, amount FROM %8"
                            ") m WHERE name <> '' GROUP BY name")
                            .arg(t("Olddept"), t("Pay"), t("Credit"), t("Invoices"), t("Sales"), t("BToUsS"),
                                 t("BFromUsS"), emp, unstarred)
                            .arg(onAccount);
    list.plain = timeIt([&] { return direct(s.db, all); }, &failed);
    rows << list;
    Row entries{QStringLiteral("  of which the salary entries")};
    // Timed on its own, with no direct figure. The label marks it as a part of the accounts list
    // above.
    entries.ours = timeIt([&] { return Salaries(dm).rebuildEntries().ok(); }, &failed);
    rows << entries;

    AccountStatement statement(dm);
    const QString name = SteadyCustomer;
    Row sums{QStringLiteral("one statement (sums)")};
    // Counts as a success when the returned value tests true.
    sums.ours = timeIt([&] { return bool(statement.sums(name)); }, &failed);
    sums.plain = timeIt(
        [&] {
            bool ok = true;
            // Seven per-table sums plus the salary sum below make eight queries, each bound to the
            // one name.
            for (const auto &[table, col, cond] :
                 {std::tuple{"Pay", "Name", unstarred}, std::tuple{"Credit", "Name", unstarred},
                  std::tuple{"Olddept", "Name", QStringLiteral("No1 >= 21")}, std::tuple{"Sales", "Company", onAccount},
                  std::tuple{"Invoices", "Company", onAccount}, std::tuple{"BToUsS", "Company", onAccount},
                  std::tuple{"BFromUsS", "Company", onAccount}}) {
                // Tables keyed by Name carry Amount and tables keyed by Company carry TotalAmount.
                const QString amount = QString::fromLatin1(col) == QLatin1String("Name") ? QStringLiteral("Amount")
                                                                                          : QStringLiteral("TotalAmount");
                // direct is written before && ok, so that each query still runs after an earlier
                // one failed; ok && direct would skip the rest.
                ok = direct(s.db, QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3 = ? AND %4").arg(amount, t(table), QString::fromLatin1(col), cond),
                            {name})
                     && ok;
            }
            return direct(s.db, QStringLiteral("SELECT SUM(amount) FROM %1 WHERE Name = ?").arg(emp), {name}) && ok;
        },
        &failed);
    rows << sums;
    Row show{QStringLiteral("one statement (with printable)")};
    show.ours = timeIt([&] { return statement.show(name).ok(); }, &failed);
    rows << show;

    CashBox cash(dm);
    // The documents counted as cash: Cash '0', empty or NULL. These are the rows the on-account
    // condition leaves out.
    const QString cashDoc = QStringLiteral("(Cash = '0' OR Cash = '' OR Cash IS NULL)");
    // All has no date filter; Today filters on Date1 equal to Today.
    for (const auto &[label, period, where] :
         {std::tuple{"cash box All", CashBox::Period::All, QString()},
          std::tuple{"cash box Today", CashBox::Period::Today, QStringLiteral("Date1 = ?")}}) {
        Row r{QString::fromLatin1(label) + QStringLiteral(" (figures)")};
        // The init-capture copies the loop's binding into the lambda. QDate() is passed as the
        // date in both the figures and show timings.
        r.ours = timeIt([&, p = period] { return cash.figures(p, QDate()).ok(); }, &failed);
        r.plain = timeIt(
            [&, w = where] {
                // No value is bound for All; Today binds one ISO date for the single placeholder.
                const QVariantList v = w.isEmpty() ? QVariantList() : QVariantList{Today.toString(Qt::ISODate)};
                bool ok = true;
                // "1 = 1" keeps the WHERE clause valid when there is no date filter.
                for (const char *voucher : {"Pay", "Credit"})
                    ok = direct(s.db, QStringLiteral("SELECT SUM(Amount) FROM %1 WHERE %2").arg(t(voucher), w.isEmpty() ? QStringLiteral("1 = 1") : w), v) && ok;
                for (const char *doc : {"Invoices", "Sales", "BToUsS", "BFromUsS"})
                    ok = direct(s.db, QStringLiteral("SELECT SUM(TotalAmount) FROM %1 WHERE %2 %3").arg(t(doc), cashDoc, w.isEmpty() ? QString() : QStringLiteral("AND ") + w), v) && ok;
                return ok;
            },
            &failed);
        rows << r;
        Row l{QString::fromLatin1(label) + QStringLiteral(" (movement list + figures)")};
        l.ours = timeIt([&, p = period] { return cash.show(p, QDate()).ok(); }, &failed);
        rows << l;
    }
    // A row with plain -1, so print shows it without a direct column.
    if (failed)
        rows << Row{QStringLiteral("A RUN FAILED"), 0, -1};
    return rows;
}

// One header line per engine and size, then each row: label padded to 44, our time, and when plain
// >= 0 the direct time and BenchEngine's ratio of the two.
void print(const QString &engine, int lines, const QList<Row> &rows, QTextStream &out)
{
    out << engine << ", " << lines << " lines (median of " << Runs << " runs, ms)\n";
    for (const Row &r : rows) {
        out << "  " << r.what.leftJustified(44) << QString::number(r.ours, 'f', 2).rightJustified(10);
        if (r.plain >= 0)
            out << "   direct " << QString::number(r.plain, 'f', 2).rightJustified(9) << "   "
                << BenchEngine::ratio(r.ours, r.plain);
        out << "\n";
    }
    out.flush();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream out(stdout);
    // Every data directory, SQLite and server alike, lives under this temporary directory, removed
    // when main returns.
    QTemporaryDir dir;
    const bool withServer = BenchEngine::wantsServer(args);
    PgServer server;
    // The server is started only when the arguments ask for it, and the program exits with 1 if it
    // cannot start.
    if (withServer && !BenchEngine::startServer(server, out))
        return 1;
    // 10,000 lines always run; 1,000,000 is added unless --small is given.
    QList<int> sizes{10000};
    if (!args.contains(QStringLiteral("--small")))
        sizes << 1000000;
    // Per engine, one row list per size in run order, so index 0 is 10,000 lines and index 1 is
    // 1,000,000.
    QMap<QString, QList<QList<Row>>> byEngine;
    for (int lines : sizes) {
        // Each size gets its own directory, d10000/ or d1000000/.
        const QString dataPath = dir.path() + QStringLiteral("/d%1/").arg(lines);
        QElapsedTimer t;
        t.start();
        generate(dataPath, lines);
        out << "year of " << lines << " lines generated in " << t.elapsed() << " ms\n";
        byEngine[QStringLiteral("SQLite")] << measure(dataPath);
        print(QStringLiteral("SQLite"), lines, byEngine[QStringLiteral("SQLite")].last(), out);
        if (!withServer)
            continue;
        const QString serverPath = dir.path() + QStringLiteral("/s%1/").arg(lines);
        // A server data directory named after the size gets a copy of the SQLite year just
        // generated. If either step fails, the program prints the server's error and exits with 1.
        if (!BenchEngine::makeServerDataDir(server, serverPath, QStringLiteral("accounts%1").arg(lines))
            || !copyToServer(dataPath, serverPath)) {
            out << "cannot copy the year to the server: " << server.error() << "\n";
            return 1;
        }
        byEngine[QStringLiteral("PostgreSQL")] << measure(serverPath);
        print(QStringLiteral("PostgreSQL"), lines, byEngine[QStringLiteral("PostgreSQL")].last(), out);
    }
    // Growth ratios are printed only when both sizes ran. The index stops at the shorter list,
    // since only a run with a failure gets the extra warning row.
    if (sizes.size() == 2)
        for (auto it = byEngine.cbegin(); it != byEngine.cend(); ++it)
            for (int i = 0; i < it.value()[0].size() && i < it.value()[1].size(); ++i)
                out << it.key() << ": " << it.value()[0][i].what << " from 10,000 to 1,000,000 lines: "
                    << BenchEngine::ratio(it.value()[1][i].ours, it.value()[0][i].ours) << "\n";
    return 0;
}
