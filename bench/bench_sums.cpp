// What the figures of the Sum tab, the monthly panel and zakat cost, on the
// generated stock years of 10,000 and 1,000,000 lines (BenchStockYear, with
// vouchers, a tenth of them starred under a payment heading):
//
//  * the Sum tab's figures for "All" (Sums::compute), beside the same sums
//    asked directly of the engine;
//  * the monthly table with no month-end goods kept, and with them kept and
//    March marked after a sale (MonthlyFigures::fill), beside one stock
//    valuation (StockList::rebuild);
//  * zakat's gathering (Zakat::gather), beside a stock valuation plus the
//    cash box plus the accounts list.
//
//   bench_sums                  both sizes
//   bench_sums --sizes 10000    other sizes
//   bench_sums --data DIR       a year generated before (by --keep) instead
//   bench_sums --keep           the generated data directories are kept
#include "BenchStockYear.h"

#include "accounts/AccountBalances.h"
#include "accounts/CashBox.h"
#include "accounts/StockList.h"
#include "accounts/StockMarks.h"
#include "analysis/MonthEndGoods.h"
#include "analysis/MonthlyFigures.h"
#include "analysis/Sums.h"
#include "analysis/Zakat.h"
#include "app/Session.h"
#include "data/DataModule.h"
#include "data/OptionsFile.h"
#include "data/YearStore.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>

namespace {

constexpr int Year = BenchStockYear::Year;
constexpr int Runs = 5;

double timed(const std::function<void()> &f)
{
    QElapsedTimer t;
    t.start();
    f();
    return t.nsecsElapsed() / 1e6;
}

double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

QString ms(double v) { return QStringLiteral("%1 ms").arg(v, 0, 'f', 1); }

// A tenth of the vouchers starred, under the heading RENT.
void starSomeVouchers(const QString &dataPath)
{
    AppState state;
    Session s(state);
    state.OpenYear = Year;
    loadOptionsFiles(state, dataPath);
    s.changeDataPath(dataPath);
    for (const char *t : {"Pay", "Credit"})
        s.sql.DoSql(QStringLiteral("UPDATE %1 SET Star = '*', Bayan = 'RENT' WHERE Amount < 100")
                        .arg(s.db.sqlName(s.db.yearOf(Year, QString::fromLatin1(t)))));
    s.sql.DoSql(QStringLiteral("INSERT INTO %1 (Bayan, TAmount) VALUES ('RENT', 0)")
                    .arg(s.db.sqlName(s.db.shared(QStringLiteral("PayOpt")))));
}

// The six totals of "All" asked directly: one SUM each.
double direct(Session &s)
{
    return timed([&] {
        for (const char *t : {"Invoices", "Sales", "BToUsS", "BFrUsS"})
            s.sql.sum(QStringLiteral("SELECT sum(TotalAmount) FROM %1 WHERE Date1 BETWEEN ? AND ?")
                          .arg(s.db.sqlName(s.db.yearOf(Year, QString::fromLatin1(t)))),
                      {QStringLiteral("1900-01-01"), QStringLiteral("2099-12-31")});
        for (const char *t : {"Pay", "Credit"})
            s.sql.sum(QStringLiteral("SELECT sum(Amount) FROM %1 WHERE Date1 BETWEEN ? AND ? AND Star = '*'")
                          .arg(s.db.sqlName(s.db.yearOf(Year, QString::fromLatin1(t)))),
                      {QStringLiteral("1900-01-01"), QStringLiteral("2099-12-31")});
    });
}

int measure(const QString &dataPath, QTextStream &out)
{
    AppState state;
    Session s(state);
    TDbForm dm(s.db, s.sql, state);
    s.bindSharedObjects = [&] { dm.bindShared(); };
    s.bindYearObjects = [&] { dm.bindYear(state.OpenYear); };
    state.OpenYear = Year;
    loadOptionsFiles(state, dataPath);
    if (!s.changeDataPath(dataPath)) {
        out << "cannot bind " << dataPath << "\n";
        return 1;
    }
    const QString yearDir = state.DataPath + QString::number(Year);
    StockList stock(dm);
    Sums sums(dm);
    MonthlyFigures monthly(dm);
    Zakat zakat(dm);
    stock.rebuild();   // warm
    QList<double> valuation, sumsAll, asked, cold, warm, gathered, parts;
    for (int i = 0; i < Runs; ++i) {
        valuation << timed([&] { stock.rebuild(); });
        sumsAll << timed([&] { sums.compute(QDate(1900, 1, 1), QDate(2099, 12, 31), true); });
        asked << direct(s);
        QFile::remove(MonthEndGoods::file(yearDir));
        cold << timed([&] { monthly.fill(nullptr); });
        // A sale in March: its line and the marks a post leaves.
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, Amount1, "
                                   "Date1) VALUES (?, 1, 'IT00001', 'X', 1, 5, 5, '2025-03-10')")
                        .arg(dm.SaleOneTable->sqlName()),
                    {900000 + i});
        StockMarks::of(dm).raise(QDate(Year, 3, 10));
        MonthlyFigures::Table t;
        warm << timed([&] { monthly.fill(&t); });
        if (t.recomputed.value(0) != 3)
            out << "  (the warm run worked out months from " << t.recomputed.value(0) << ")\n";
        gathered << timed([&] { zakat.gather(nullptr); });
        parts << timed([&] {
            stock.rebuild();
            CashBox(dm).figures(CashBox::Period::All, QDate());
            AccountBalances(dm).totalsOverAllAccounts();
        });
    }
    const double v = median(valuation);
    out << "  one stock valuation (rebuild):        " << ms(v) << "\n";
    out << "  Sum tab figures, All:                 " << ms(median(sumsAll)) << "  direct sums " << ms(median(asked))
        << "  ratio " << QString::number(median(sumsAll) / median(asked), 'f', 2) << "x (target 2x)\n";
    out << "  monthly table, nothing kept:          " << ms(median(cold)) << "  ratio to a valuation "
        << QString::number(median(cold) / v, 'f', 2) << "x (target 3x)\n";
    out << "  monthly table, kept, March marked:    " << ms(median(warm)) << "  ratio to a valuation "
        << QString::number(median(warm) / v, 'f', 2) << "x (target 1.5x)\n";
    out << "  zakat gathering:                      " << ms(median(gathered)) << "  valuation+cash+accounts "
        << ms(median(parts)) << "  ratio " << QString::number(median(gathered) / median(parts), 'f', 2)
        << "x (target 1.5x)\n";
    out.flush();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--data")); i >= 0 && i + 1 < args.size()) {
        out << "year in " << args[i + 1] << "\n";
        return measure(args[i + 1], out);
    }
    QList<int> sizes{10000, 1000000};
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString &n : args[i + 1].split(QLatin1Char(',')))
            sizes << n.toInt();
    }
    QTemporaryDir dir;
    dir.setAutoRemove(!args.contains(QStringLiteral("--keep")));
    if (!dir.autoRemove())
        out << "data directories in " << dir.path() << "\n";
    for (int lines : sizes) {
        const QString data = dir.filePath(QStringLiteral("y%1/").arg(lines));
        QElapsedTimer t;
        t.start();
        BenchStockYear::generate(data, lines, -1);
        starSomeVouchers(data);
        out << "generated " << lines << " lines in " << t.elapsed() << " ms\n";
        out.flush();
        if (measure(data, out) != 0)
            return 1;
    }
    return 0;
}
