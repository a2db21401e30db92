// What the stock costs, on generated years of 10,000 and 1,000,000 lines
// with a catalogue of 5,000 items (sales, purchases, both returns,
// manufacturing materials and products, and the opening stock):
//
//  * rebuilding the stock list with its valuation (StockList::rebuild), for
//    the whole year and up to the end of June, beside the same figures
//    asked directly of the engine in two statements (the quantities by item
//    and description, the latest purchase price by item);
//  * "In Store" for one item (StockList::inStore), over many items.
//
//   bench_stock                    both sizes on SQLite
//   bench_stock --server           also on a PostgreSQL server started for the run
//   bench_stock --without-index    also without the item-code indexes
//   bench_stock --sizes 10000      other sizes
//   bench_stock --keep             the generated data directories are kept
#include "BenchEngine.h"
#include "BenchStockYear.h"

#include "accounts/StockList.h"
#include "app/Session.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/OptionsFile.h"
#include "data/YearUpgrade.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Year and Items are taken from the generator, so the year tables bound here and the item codes
// drawn for In Store match the generated data. Runs is the number of timed passes per figure, and
// InStoreRuns is the number of random items looked up.
constexpr int Year = BenchStockYear::Year;
constexpr int Items = BenchStockYear::Items;
constexpr int Runs = 5;
constexpr int InStoreRuns = 200;

// Sorts its own copy and reports the middle value with the extremes. With Runs of 5 the middle is
// sorted index 2, the third of five. With an even count such as 4 it takes index 2, the upper of
// the two middle values.
QString median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return QStringLiteral("%1 ms (min %2, max %3)")
        .arg(v[v.size() / 2], 0, 'f', 2)
        .arg(v.first(), 0, 'f', 2)
        .arg(v.last(), 0, 'f', 2);
}
// Picks the same element as median(), but returns it as a number so that two medians can be
// divided into a ratio.
double medianOf(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Creates the server data directory, then opens the generated SQLite year as the source. It builds
// empty books and the first year on the server before binding that year, because the year tables
// must exist before rows can be copied into them. A negative copyRows result stops the copy and
// returns false.
bool copyToServer(PgServer &server, const QString &from, const QString &to, const QString &database)
{
    if (!BenchEngine::makeServerDataDir(server, to, database))
        return false;
    AppState a, b;
    a.DataPath = from;
    b.DataPath = to;
    Session source(a), dest(b);
    source.db.setDataPath(from);
    source.db.bindYear(Year);
    dest.CreateData();
    NewYear::buildFirstYear(dest.db, dest.sql, dest.creator, Year);
    dest.db.bindYear(Year);
    if (BenchEngine::copyRows(source.db, source.db.shared(QStringLiteral("CodeTb")), dest.db,
                              dest.db.shared(QStringLiteral("CodeTb"))) < 0)
        return false;
    // These year tables are copied in batches of 1000 rows. The catalogue above uses copyRows'
    // default batch size.
    for (const char *t : {"SaleOne", "InvOne", "Invoices", "BToUsOne", "BFrUsOne", "IndInTb", "IndOutTb", "FGood"})
        if (BenchEngine::copyRows(source.db, source.db.yearOf(Year, QString::fromLatin1(t)), dest.db,
                                  dest.db.yearOf(Year, QString::fromLatin1(t)), 1000)
            < 0)
            return false;
    return true;
}

// Drops the item-code index of six line tables in the year's schema, on the SQLite data in place.
// IF EXISTS lets the drop succeed when an index is already gone. Any statement that fails returns
// false.
bool dropItemCodeIndexes(const QString &dataPath)
{
    AppState state;
    state.DataPath = dataPath;
    Session s(state);
    state.OpenYear = Year;
    loadOptionsFiles(state, dataPath);
    if (!s.changeDataPath(dataPath))
        return false;
    const QString schema = s.db.schemaFor(s.db.yearFile(Year), false);
    for (const char *t : {"SaleOne", "BToUsOne", "BFrUsOne", "InvOne", "IndInTb", "IndOutTb"}) {
        const QString index = SqlDialect::storedIndexName(QString::fromLatin1(t), YearUpgrade::itemCodeIndexName());
        if (!s.sql.DoSql(QStringLiteral("DROP INDEX IF EXISTS %1").arg(s.db.dialect().qualified(schema, index))))
            return false;
    }
    return true;
}

// The same figures asked directly of the engine, two statements.
double direct(Session &s)
{
    // Maps a year table's name to the name usable in SQL for this engine.
    auto name = [&](const char *t) { return s.db.sqlName(s.db.yearOf(Year, QString::fromLatin1(t))); };
    // Every catalogue item enters with a quantity of 0, so items that never moved still get a row.
    // Each line table adds its quantity with the sign shown, and the rows are grouped by item and
    // description. For example, an item with an opening stock of 10 and a sale of 3 sums to 10 +
    // (-3) = 7.
    const QString quantities =
        QStringLiteral("SELECT ItemCode, Discription, sum(q) FROM ("
                       "SELECT ItemCode, Discription, 0 AS q FROM %1 UNION ALL "
                       "SELECT ItemCode, Discription, Quantity FROM %2 UNION ALL "
                       "SELECT ItemCode, Discription, -Quantity FROM %3 UNION ALL "
                       "SELECT ItemCode, Discription, Quantity FROM %4 UNION ALL "
                       "SELECT ItemCode, Discription, -Quantity FROM %5 UNION ALL "
                       "SELECT Code, Discription, -Cont FROM %6 UNION ALL "
                       "SELECT Code, Discription, Cont FROM %7 UNION ALL "
                       "SELECT ItemCode, Discription, Quantity FROM %8) m GROUP BY ItemCode, Discription")
            .arg(s.db.sqlName(s.db.shared(QStringLiteral("CodeTb"))), name("FGood"), name("SaleOne"), name("BToUsOne"),
                 name("BFrUsOne"), name("IndInTb"), name("IndOutTb"), name("InvOne"));
    // The inner query finds each item's latest purchase date. The outer max(Rate1) keeps one rate
    // when several purchase lines of an item share that date.
    const QString prices =
        QStringLiteral("SELECT a.ItemCode, max(a.Rate1) FROM %1 a JOIN (SELECT ItemCode, max(Date1) AS dt FROM %1 "
                       "GROUP BY ItemCode) b ON a.ItemCode = b.ItemCode AND a.Date1 = b.dt GROUP BY a.ItemCode")
            .arg(name("InvOne"));
    QElapsedTimer t;
    t.start();
    int rows = 0;
    // Rows are only counted, so that every result row is really fetched. Forward-only reading
    // avoids keeping the rows that were already read.
    for (const QString &sql : {quantities, prices}) {
        QSqlQuery q(s.db.connection());
        q.setForwardOnly(true);
        q.exec(sql);
        while (q.next())
            ++rows;
    }
    // Returns -1 when neither statement gave a row. That -1 then goes into the list of timings
    // like any other value.
    return rows > 0 ? t.nsecsElapsed() / 1e6 : -1;
}

int measure(const QString &label, const QString &dataPath, QTextStream &out)
{
    AppState state;
    Session s(state);
    TDbForm dm(s.db, s.sql, state);
    // The callbacks capture dm and state by reference. They must be set before changeDataPath so
    // that its binding reaches the table objects.
    s.bindSharedObjects = [&] { dm.bindShared(); };
    s.bindYearObjects = [&] { dm.bindYear(state.OpenYear); };
    state.OpenYear = Year;
    loadOptionsFiles(state, dataPath);
    if (!s.changeDataPath(dataPath)) {
        out << "cannot bind " << dataPath << "\n";
        return 1;
    }
    // Sums the row counts of six line tables, for the size shown in the heading. The opening-stock
    // table FGood is not counted.
    const int lines = s.sql.scalar(QStringLiteral("SELECT (SELECT count(*) FROM %1) + (SELECT count(*) FROM %2) + "
                                                  "(SELECT count(*) FROM %3) + (SELECT count(*) FROM %4) + "
                                                  "(SELECT count(*) FROM %5) + (SELECT count(*) FROM %6)")
                                       .arg(dm.SaleOneTable->sqlName(), dm.InvoiceOneTable->sqlName(),
                                            dm.BToUsOneTable->sqlName(), dm.BFromUsOneTable->sqlName(),
                                            dm.IndInTb->sqlName(), dm.IndOutTb->sqlName()))
                          .toInt();
    out << label << ": " << lines << " lines\n";
    StockList stock(dm);
    // This untimed rebuild runs first, so the timed runs do not carry the cost of a first read.
    stock.rebuild();   // warm
    QList<double> whole, upTo, asked;
    int items = 0;
    // Each pass times a whole-year rebuild, a rebuild up to 30 June and the direct statements, in
    // that order. Items keeps the row count of the last whole-year rebuild.
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer t;
        t.start();
        const Result r = stock.rebuild();
        whole << t.nsecsElapsed() / 1e6;
        items = r.value(QStringLiteral("Items")).toInt();
        t.restart();
        stock.rebuild(QDate(Year, 6, 30));
        upTo << t.nsecsElapsed() / 1e6;
        asked << direct(s);
    }
    out << "  rebuild with valuation, whole year: " << median(whole) << ", " << items << " rows\n";
    out << "  rebuild with valuation, up to 30/6: " << median(upTo) << "\n";
    out << "  asked directly (two statements):    " << median(asked) << "  rebuild/direct "
        << QString::number(medianOf(whole) / medianOf(asked), 'f', 2) << "x\n";
    QList<double> one;
    // The fixed seed draws the same item codes for every engine and size. bounded(Items) yields 0
    // to Items - 1.
    QRandomGenerator rng(3);
    for (int i = 0; i < InStoreRuns; ++i) {
        const QString code = BenchSaleYear::itemCode(rng.bounded(Items));
        QElapsedTimer t;
        t.start();
        stock.inStore(code);
        one << t.nsecsElapsed() / 1e6;
    }
    out << "  In Store, one item:                 " << median(one) << "\n";
    out.flush();
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    // --sizes replaces the defaults with a comma-separated list. A piece that is not a number
    // becomes 0 through toInt.
    QList<int> sizes{10000, 1000000};
    if (const qsizetype i = args.indexOf(QStringLiteral("--sizes")); i >= 0 && i + 1 < args.size()) {
        sizes.clear();
        for (const QString &n : args[i + 1].split(QLatin1Char(',')))
            sizes << n.toInt();
    }
    PgServer server;
    // The server runs only when it was asked for and it started; otherwise only SQLite is
    // measured.
    const bool onServer = BenchEngine::wantsServer(args) && BenchEngine::startServer(server, out);
    QTemporaryDir dir;
    // --keep: the generated data directories stay, for a look at them.
    dir.setAutoRemove(!args.contains(QStringLiteral("--keep")));
    if (!dir.autoRemove())
        out << "data directories in " << dir.path() << "\n";
    // The indexes are dropped last for each size, because the drop changes the SQLite data for
    // good. The measurements before it still see the indexes.
    for (int lines : sizes) {
        const QString data = dir.filePath(QStringLiteral("y%1/").arg(lines));
        QElapsedTimer t;
        t.start();
        BenchStockYear::generate(data, lines);
        out << "generated " << lines << " lines in " << t.elapsed() << " ms\n";
        out.flush();
        measure(QStringLiteral("SQLite"), data, out);
        if (onServer) {
            const QString pg = dir.filePath(QStringLiteral("pg%1/").arg(lines));
            if (copyToServer(server, data, pg, QStringLiteral("stock%1").arg(lines)))
                measure(QStringLiteral("PostgreSQL"), pg, out);
            else
                out << "could not copy the year to the server\n";
        }
        if (args.contains(QStringLiteral("--without-index")) && dropItemCodeIndexes(data))
            measure(QStringLiteral("SQLite without the item-code indexes"), data, out);
    }
    // Stops the server only when this run started it.
    if (onServer)
        server.stop();
    return 0;
}
