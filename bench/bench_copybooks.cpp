// Times moving a generated year of trade (20,000 bills of 5 lines: 100,000
// lines, with vouchers and items) between engines with BooksCopy: files to
// a local PostgreSQL server started for the run, and back to files; each
// three times, reported as min / median / max.
#include "BenchSaleYear.h"
#include "PgServer.h"

#include "app/Session.h"
#include "data/BooksCopy.h"
#include "data/NewYear.h"

#include <QCoreApplication>
#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Twenty thousand bills of five lines make the 100,000 sale lines; Vouchers rows go to the year's
// Pay table, and Year also seeds the generated sales.
constexpr int Items = 5000;
constexpr int Bills = 20000;
constexpr int LinesPerBill = 5;
constexpr int Vouchers = 5000;
constexpr int Year = 2025;
constexpr int Runs = 3;

void fillYear(Session &s)
{
    BenchSaleYear::Shape shape;
    shape.items = Items;
    shape.bills = Bills;
    shape.linesPerBill = LinesPerBill;
    shape.seed = Year;
    // The customer name holds an apostrophe and Arabic script, so the copied rows carry both.
    shape.customer = QStringLiteral("O'NEIL زبون %1");
    BenchSaleYear::fill(s, Year, shape);
    const QString pay = s.db.sqlName(s.db.yearOf(Year, QStringLiteral("Pay")));
    UnitOfWork unit(s.db);
    // Voucher v gets amount 100 + v, supplier v % 100 and a date on the first of month 1 + v % 12:
    // v = 12 falls in January and v = 1 in February.
    for (int v = 1; v <= Vouchers; ++v)
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed) VALUES (?, ?, ?, ?, ?, 'F')").arg(pay),
                    {QString::number(v), QStringLiteral("مورد %1").arg(v % 100), QStringLiteral("دفعة"), 100.0 + v,
                     QDate(Year, 1 + v % 12, 1).toString(Qt::ISODate)});
    // Every voucher insert of the loop is committed once, at the end.
    unit.commit();
}

// The list is taken by value, so sorting leaves the caller's list as it was; with three runs the
// median is the element at index 1.
QString figures(QList<qint64> ms)
{
    std::sort(ms.begin(), ms.end());
    return QStringLiteral("min %1 / median %2 / max %3 ms").arg(ms.first()).arg(ms[ms.size() / 2]).arg(ms.last());
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    const QString source = dir.path() + QStringLiteral("/shop/");
    {
        // The block ends the session that generated the books before any copy reads them.
        AppState state;
        state.DataPath = source;
        Session s(state);
        s.CreateData();
        NewYear::buildFirstYear(s.db, s.sql, s.creator, Year);
        QElapsedTimer t;
        // Only the sales and vouchers are timed, not creating the data or building the first year.
        t.start();
        fillYear(s);
        out << "generate a year (" << Bills << " bills, " << Bills * LinesPerBill << " lines, " << Vouchers
            << " vouchers, " << Items << " items): " << t.elapsed() << " ms\n";
    }
    // made numbers each destination directory and each database, so every copy writes to a new
    // place.
    int made = 0;
    // Only run() is timed, and its time is kept even when the copy fails; the result reports
    // whether every copied table matched.
    auto copyTimed = [&](const QString &from, const QString &to, QList<qint64> &times) {
        BooksCopy copy(from, to);
        QElapsedTimer t;
        t.start();
        const BooksCopy::Result r = copy.run();
        times << t.elapsed();
        if (!r.allMatch())
            out << "copy " << from << " -> " << to << " FAILED: " << r.error.english << "\n";
        return r.allMatch();
    };

    QList<qint64> toFiles;
    for (int i = 0; i < Runs; ++i)
        copyTimed(source, dir.path() + QStringLiteral("/files%1").arg(++made), toFiles);
    out << "copy-books files -> files: " << figures(toFiles) << "\n";

    // Without the server programs, only the file figures are reported and the run still succeeds.
    if (!PgServer::binariesPresent()) {
        out << "PostgreSQL server programs are not installed: the server copies are not timed\n";
        return 0;
    }
    PgServer server;
    if (!server.start()) {
        out << "the server did not start: " << server.error() << "\n";
        return 1;
    }
    QList<qint64> toServer, fromServer;
    for (int i = 0; i < Runs; ++i) {
        const QString onServer = dir.path() + QStringLiteral("/server%1/").arg(++made);
        QDir().mkpath(onServer);
        // The destination directory gets a server file naming a new database, bench<made>, so the
        // copy into it goes to the server.
        QFile f(onServer + Database::serverFileName());
        if (!f.open(QIODevice::WriteOnly))
            return 1;
        f.write(server.createDatabase(QStringLiteral("bench%1").arg(made)).toUtf8() + "\n");
        f.close();
        if (!copyTimed(source, onServer, toServer))
            return 1;
        // The books just copied to the server are copied back into a new file directory, timing
        // the return trip.
        if (!copyTimed(onServer, dir.path() + QStringLiteral("/home%1").arg(++made), fromServer))
            return 1;
    }
    out << "copy-books files -> server: " << figures(toServer) << "\n";
    out << "copy-books server -> files: " << figures(fromServer) << "\n";
    return 0;
}
