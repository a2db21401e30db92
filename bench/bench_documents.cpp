// Times what a shop waits for while it enters a bill: posting one line of a
// 20-line bill (the line rules and the five totals statements) and posting
// the header of a 200-line bill (which posts every line again), on a year of
// 100,000 lines and on an empty year, each against the same statements run
// directly on SQLite in one transaction. Figures in milliseconds, the time
// of the whole user action including its commit.
//
//   bench_documents            the books in files (SQLite)
//   bench_documents --server   the same books also on a PostgreSQL server
//                              started for the run, side by side
#include "BenchEngine.h"
#include "app/TabPages.h"

#include "app/Session.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/Table.h"
#include "documents/DocumentRules.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

constexpr int BigYear = 2025;
constexpr int EmptyYear = 2026;
// Both numbers lie far above the generated bills 1 to 5,000, so the measured bills never share a
// number with the others.
constexpr int SmallBill = 900001;   // 20 lines
constexpr int LargeBill = 900002;   // 200 lines

// The lines are written first and the header last, with the sum of quantity × rate as its total.
// Quantities run from 1 to 10, rates from 1.00 to 100.99, and item codes are IT plus five digits,
// such as IT00042. The day 1 + no % 28 fits every month: bill 900001 is dated the 26th of
// February.
void addBill(Session &s, const QString &sales, const QString &lines, int no, int count, QRandomGenerator &rng, int year)
{
    const QString date = QDate(year, 1 + no % 12, 1 + no % 28).toString(Qt::ISODate);
    double total = 0;
    for (int l = 1; l <= count; ++l) {
        const double q = 1 + rng.bounded(10);
        const double r = 1 + rng.bounded(10000) / 100.0;
        total += q * r;
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, Amount1, Date1) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                        .arg(lines),
                    {no, l, QStringLiteral("IT%1").arg(rng.bounded(5000), 5, 10, QLatin1Char('0')), QStringLiteral("صنف"), q,
                     r, q * r, date});
    }
    s.sql.DoSql(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) VALUES (?, ?, ?, ?, '0', 'F')")
                    .arg(sales),
                {no, QStringLiteral("زبون %1").arg(no % 300), date, total});
}

// The generator is seeded with the year, and every bill of the year, the two measured ones last,
// goes into a single transaction.
void fillYear(Session &s, int year, int bills)
{
    QRandomGenerator rng(year);
    const QString sales = s.db.sqlName(s.db.yearOf(year, QStringLiteral("Sales")));
    const QString lines = s.db.sqlName(s.db.yearOf(year, QStringLiteral("SaleOne")));
    Transaction tx(s.db);
    for (int b = 1; b <= bills; ++b)
        addBill(s, sales, lines, b, 20, rng, year);
    addBill(s, sales, lines, SmallBill, 20, rng, year);
    addBill(s, sales, lines, LargeBill, 200, rng, year);
    tx.commit();
}

struct Figures {
    double min = 0, median = 0, max = 0;
};

// Each call is timed on its own, in fractional milliseconds. After sorting, the median is the
// element at runs / 2: index 25 of 50 runs and index 10 of 20.
Figures measure(int runs, const std::function<void()> &once)
{
    QList<double> ms;
    QElapsedTimer t;
    for (int i = 0; i < runs; ++i) {
        t.start();
        once();
        ms << t.nsecsElapsed() / 1e6;
    }
    std::sort(ms.begin(), ms.end());
    return {ms.first(), ms[ms.size() / 2], ms.last()};
}

QString show(const Figures &f)
{
    // Each figure is padded to seven characters with two decimals, so the columns line up.
    return QStringLiteral("min %1  median %2  max %3 ms")
        .arg(f.min, 7, 'f', 2)
        .arg(f.median, 7, 'f', 2)
        .arg(f.max, 7, 'f', 2);
}

// The statements the rules run, directly on SQLite in one transaction, each
// prepared once: for a line post, the line's read, update and read-back,
// then the totals (line count, five statements, the subtotal read, the
// header and lines read again); for a header post, the number check, the
// header's update and read-back, every line's read, update and read-back,
// then the same totals.
struct Direct {
    QSqlQuery readLine, updateLine, readBack, count, s1, s2, sub, s3, s4, s5, readHeader, readLines, clash,
        updateHeader, lineIds;
    explicit Direct(QSqlDatabase db, const QString &sales, const QString &lines)
        : readLine(db), updateLine(db), readBack(db), count(db), s1(db), s2(db), sub(db), s3(db), s4(db), s5(db),
          readHeader(db), readLines(db), clash(db), updateHeader(db), lineIds(db)
    {
        const QString cols = QStringLiteral("InvoiceNoOne, No, ItemCode, Discription, Kind, Size, Quantity, Rate1, Amount1, Note, Date1");
        // A line whose item code matches either LIKE pattern is left out of the goods total and
        // priced by s3 or s4 instead. A null code counts as goods, because COALESCE turns it into
        // an empty string that matches neither pattern.
        const QString goods = QStringLiteral("InvoiceNoOne = ? AND NOT (COALESCE(ItemCode, '') LIKE '%-^%^%' ESCAPE '^') "
                                             "AND NOT (COALESCE(ItemCode, '') LIKE '%+^%^%' ESCAPE '^')");
        readLine.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(cols, lines));
        updateLine.prepare(QStringLiteral("UPDATE %1 SET Quantity = ?, Date1 = ?, Amount1 = ? WHERE rowid = ?").arg(lines));
        readBack.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ? AND InvoiceNoOne = ?").arg(cols, lines));
        count.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE InvoiceNoOne = ?").arg(lines));
        s1.prepare(QStringLiteral("UPDATE %1 SET Amount1 = Quantity * Rate1 WHERE %2").arg(lines, goods));
        s2.prepare(QStringLiteral("UPDATE %1 SET TotalAmount = (SELECT sum(Amount1) FROM %2 WHERE %3) WHERE InvoiceNo = ?").arg(sales, lines, goods));
        sub.prepare(QStringLiteral("SELECT TotalAmount FROM %1 WHERE InvoiceNo = ?").arg(sales));
        s3.prepare(QStringLiteral("UPDATE %1 SET Amount1 = -Rate1 * ? / 100 WHERE InvoiceNoOne = ? AND (COALESCE(ItemCode, '') LIKE '%-^%^%' ESCAPE '^')").arg(lines));
        s4.prepare(QStringLiteral("UPDATE %1 SET Amount1 = Rate1 * ? / 100 WHERE InvoiceNoOne = ? AND (COALESCE(ItemCode, '') LIKE '%+^%^%' ESCAPE '^')").arg(lines));
        s5.prepare(QStringLiteral("UPDATE %1 SET TotalAmount = (SELECT sum(Amount1) FROM %2 WHERE InvoiceNoOne = ?) WHERE InvoiceNo = ?").arg(sales, lines));
        readHeader.prepare(QStringLiteral("SELECT * FROM %1 WHERE rowid = ?").arg(sales));
        // lineIds uses the same ordering, so a header post visits the lines in the order they are
        // read.
        readLines.prepare(QStringLiteral("SELECT rowid, %1 FROM %2 WHERE InvoiceNoOne = ? ORDER BY InvoiceNoOne, No, ItemCode").arg(cols, lines));
        clash.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE InvoiceNo = ? AND rowid <> ?").arg(sales));
        updateHeader.prepare(QStringLiteral("UPDATE %1 SET Company = ?, Date1 = ?, Printed = 'F' WHERE rowid = ?").arg(sales));
        lineIds.prepare(QStringLiteral("SELECT rowid FROM %1 WHERE InvoiceNoOne = ? ORDER BY InvoiceNoOne, No, ItemCode").arg(lines));
    }
    // Values are bound by position, and every result row is stepped through so that reading counts
    // in the time; the rows themselves are dropped.
    static void run(QSqlQuery &q, const QVariantList &values)
    {
        for (int i = 0; i < values.size(); ++i)
            q.bindValue(i, values[i]);
        q.exec();
        while (q.next()) {
        }
    }
    void line(qint64 rowid, int no, double qty, const QString &date)
    {
        run(readLine, {rowid});
        // Amount1 is first set to the quantity; s1 in totals sets it again to Quantity * Rate1 on
        // goods lines.
        run(updateLine, {qty, date, qty, rowid});
        run(readBack, {rowid, no});
    }
    // s2 and s5 take the bill number twice, once for the inner sum and once for the header's
    // WHERE. s3 and s4 are given a fixed percentage of 100.
    void totals(int no, qint64 headerRow)
    {
        run(count, {no});
        run(s1, {no});
        run(s2, {no, no});
        run(sub, {no});
        run(s3, {100.0, no});
        run(s4, {100.0, no});
        run(s5, {no, no});
        run(readHeader, {headerRow});
        run(readLines, {no});
    }
};

// The first column of the first row is read as a row handle.
qint64 rowidOf(Session &s, const QString &sql, const QVariantList &values)
{
    return s.sql.scalar(sql, values).toLongLong();
}

// A post is one transaction, committed inside the timed call. The header's row is looked up again
// on every post. The quantity 1 + turn % 9 stays between 1 and 9, so turn 9 writes 1.
void directPost(Session &s, Direct &d, const QString &sales, const QString &lines, int no, bool header, int turn)
{
    Transaction tx(s.db);
    const qint64 headerRow = rowidOf(s, QStringLiteral("SELECT rowid FROM %1 WHERE InvoiceNo = ?").arg(sales), {no});
    const QString date = QDate(2025, 1 + turn % 12, 1).toString(Qt::ISODate);
    if (header) {
        Direct::run(d.clash, {no, headerRow});
        Direct::run(d.updateHeader, {QStringLiteral("زبون %1").arg(turn), date, headerRow});
        Direct::run(d.readHeader, {headerRow});
        d.lineIds.bindValue(0, no);
        d.lineIds.exec();
        // The rowids are gathered completely before any line is posted.
        QList<qint64> rows;
        while (d.lineIds.next())
            rows << d.lineIds.value(0).toLongLong();
        for (qint64 r : rows)
            d.line(r, no, 1 + turn % 9, date);
    } else {
        // A line post always works on the line numbered 7 of the bill.
        const qint64 r = rowidOf(s, QStringLiteral("SELECT rowid FROM %1 WHERE InvoiceNoOne = ? AND No = 7").arg(lines), {no});
        d.line(r, no, 1 + turn % 9, date);
    }
    d.totals(no, headerRow);
    tx.commit();
}

// direct stays false on the server; lineDirect and headDirect then stay zero and are not printed.
struct YearFigures {
    Figures line, lineDirect, head, headDirect;
    bool direct = false;
};

// The open year is set, the database and the data module are bound to it, and the sale tab and the
// bill kind are chosen, all before the header and line tables are opened.
YearFigures benchYear(QTextStream &out, Session &s, AppState &state, TDbForm &dm, int year)
{
    state.OpenYear = year;
    s.db.bindYear(year);
    dm.bindYear(year);
    state.CurrentTab = TabPage::Sale;
    DocumentRules &rules = DocumentRules::of(dm);
    rules.selectSaleKind(DocKind::Bill);
    Table *h = dm.SaleSTable;
    Table *l = dm.SaleOneTable;
    h->open();
    l->open();
    const QString sales = h->sqlName();
    const QString lines = l->sqlName();
    YearFigures f;
    // The statements run directly are SQLite's (its row handle).
    f.direct = !s.db.isServer();

    h->locate(QStringLiteral("InvoiceNo"), SmallBill);
    // turn keeps counting through all four measurements, so each post writes a different value
    // from the one before it.
    int turn = 0;
    f.line = measure(50, [&] {
        l->setRecNo(7);
        l->edit();
        l->setValue(QStringLiteral("Quantity"), 1 + (++turn % 9));
        l->post();
    });
    std::unique_ptr<Direct> direct;
    if (f.direct) {
        // The direct statements are prepared only on SQLite, and only after the rules' line posts
        // have been timed.
        direct = std::make_unique<Direct>(s.db.connection(), sales, lines);
        f.lineDirect = measure(50, [&] { directPost(s, *direct, sales, lines, SmallBill, false, ++turn); });
    }

    h->locate(QStringLiteral("InvoiceNo"), LargeBill);
    f.head = measure(20, [&] {
        h->edit();
        h->setValue(QStringLiteral("Company"), QStringLiteral("زبون %1").arg(++turn));
        h->setValue(QStringLiteral("Date1"), QDate(year, 1 + turn % 12, 1));
        h->post();
    });
    if (f.direct)
        f.headDirect = measure(20, [&] { directPost(s, *direct, sales, lines, LargeBill, true, ++turn); });
    // The rules' last failure and the session diagnostics are checked once, after all the posts of
    // the year, not after each one.
    if (!rules.lastFailure(false).isEmpty())
        out << "  failure: " << rules.lastFailure(false) << "\n";
    if (s.diagnostics.size() > 0)
        out << "  diagnostics: " << s.diagnostics.logLines().join(QStringLiteral("\n  ")) << "\n";
    h->close();
    l->close();
    return f;
}

// Server medians are compared with the SQLite ones through BenchEngine::ratio. The last line
// divides the header median by the line median: 40 ms against 2 ms prints 20.0x.
void print(QTextStream &out, const QString &label, const YearFigures &f, const YearFigures *server)
{
    out << label << "\n";
    out << "  line post, 20-line bill       rules  " << show(f.line) << "\n";
    if (f.direct)
        out << "                                direct " << show(f.lineDirect) << "\n";
    if (server)
        out << "                      PostgreSQL rules  " << show(server->line) << "  ("
            << BenchEngine::ratio(server->line.median, f.line.median) << " SQLite)\n";
    out << "  header post, 200-line bill    rules  " << show(f.head) << "\n";
    if (f.direct)
        out << "                                direct " << show(f.headDirect) << "\n";
    if (server)
        out << "                      PostgreSQL rules  " << show(server->head) << "  ("
            << BenchEngine::ratio(server->head.median, f.head.median) << " SQLite)\n";
    out << "  header post / line post (median): " << QString::number(f.head.median / f.line.median, 'f', 1) << "x\n";
    out.flush();
}

// The books of a run: generated on SQLite, copied to the server with
// --server.
struct Books {
    AppState state;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDbForm> dm;
    // Both years are built empty here. Their rows come later, generated on the local books or
    // copied onto the server.
    explicit Books(const QString &dataPath)
    {
        state.DataPath = dataPath;
        state.DecimalCount = 2;
        session = std::make_unique<Session>(state);
        session->CreateData();
        NewYear::buildFirstYear(session->db, session->sql, session->creator, BigYear);
        NewYear::buildFirstYear(session->db, session->sql, session->creator, EmptyYear);
    }
    // The data module is made only when bind() is called, which main does after the books hold
    // their rows.
    void bind()
    {
        dm = std::make_unique<TDbForm>(session->db, session->sql, state);
        dm->bindShared();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir dir;
    Books local(dir.path() + QStringLiteral("/data/"));
    Session &s = *local.session;
    QElapsedTimer t;
    t.start();
    fillYear(s, BigYear, 5000);   // 5,000 bills of 20 lines: 100,000 lines
    {
        // The empty year holds only the two measured bills.
        QRandomGenerator rng(EmptyYear);
        const QString sales = s.db.sqlName(s.db.yearOf(EmptyYear, QStringLiteral("Sales")));
        const QString lines = s.db.sqlName(s.db.yearOf(EmptyYear, QStringLiteral("SaleOne")));
        Transaction tx(s.db);
        addBill(s, sales, lines, SmallBill, 20, rng, EmptyYear);
        addBill(s, sales, lines, LargeBill, 200, rng, EmptyYear);
        tx.commit();
    }
    out << "generated years in " << t.elapsed() << " ms\n";

    PgServer server;
    std::unique_ptr<Books> remote;
    // With --server, the remote books build both years empty. Only the Sales and SaleOne rows of
    // each year are then copied, and a negative count from copyRows ends the run with 1.
    if (BenchEngine::wantsServer(app.arguments())) {
        const QString path = dir.path() + QStringLiteral("/server/");
        if (!BenchEngine::startServer(server, out))
            return 1;
        if (!BenchEngine::makeServerDataDir(server, path, QStringLiteral("bench_documents"))) {
            out << "no PostgreSQL server: " << server.error() << "\n";
            return 1;
        }
        t.start();
        remote = std::make_unique<Books>(path);
        for (int year : {BigYear, EmptyYear})
            for (const char *table : {"Sales", "SaleOne"})
                if (BenchEngine::copyRows(s.db, s.db.yearOf(year, QString::fromLatin1(table)), remote->session->db,
                                          remote->session->db.yearOf(year, QString::fromLatin1(table)))
                    < 0)
                    return 1;
        out << "copied both years to the server in " << t.elapsed() << " ms\n";
        remote->bind();
    }
    out.flush();

    local.bind();
    struct Year {
        int year;
        QString label;
    };
    // For each year the local books are measured first, then the server's if present, and both are
    // printed together.
    for (const Year &y : {Year{BigYear, QStringLiteral("year of 100,000 lines")},
                          Year{EmptyYear, QStringLiteral("year without other documents")}}) {
        const YearFigures mine = benchYear(out, s, local.state, *local.dm, y.year);
        if (remote) {
            const YearFigures theirs = benchYear(out, *remote->session, remote->state, *remote->dm, y.year);
            print(out, y.label, mine, &theirs);
        } else {
            print(out, y.label, mine, nullptr);
        }
    }
    return 0;
}
