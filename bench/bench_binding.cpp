// Times what a shop waits for when it opens a year of real trade: building
// the data directory, binding the year (working tables, continuation numbers
// from earlier years, the item-code pick list) and opening the biggest
// tables through the dataset layer.
#include "app/Session.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/Table.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>

namespace {

// With these defaults a year holds 20,000 bills of 5 lines, i.e. 100,000 sale lines, plus 5,000
// payment vouchers, over a catalogue of 5,000 items.
struct Size {
    int items = 5000;
    int bills = 20000;
    int linesPerBill = 5;
    int vouchers = 5000;
};

void fillYear(Session &s, int year, const Size &size)
{
    // Seeded with the year, so the same year always gets the same codes, prices and quantities.
    QRandomGenerator rng(year);
    // Files are attached before the transaction starts: SQLite cannot
    // attach inside one.
    const QString codes = s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")));
    const QString sales = s.db.sqlName(s.db.yearOf(year, QStringLiteral("Sales")));
    const QString lines = s.db.sqlName(s.db.yearOf(year, QStringLiteral("SaleOne")));
    const QString pay = s.db.sqlName(s.db.yearOf(year, QStringLiteral("Pay")));
    Transaction tx(s.db);
    // The error is only printed; the inserts still run.
    if (!tx.isActive())
        QTextStream(stderr) << "no transaction: " << s.db.lastError() << "\n";
    // The catalogue is shared by all years, so it is filled only while still empty.
    if (s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(codes)).toInt() == 0)
        for (int i = 0; i < size.items; ++i)
            s.sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Rate, IsService) VALUES (?, ?, ?, 0)").arg(codes),
                        {QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("صنف رقم %1").arg(i),
                         1 + rng.bounded(50000) / 100.0});
    // Day 1 + b % 28 is always a valid date. Lines are inserted before their bill, so the bill's
    // total can be their sum.
    for (int b = 1; b <= size.bills; ++b) {
        const QString date = QDate(year, 1 + b % 12, 1 + b % 28).toString(Qt::ISODate);
        double total = 0;
        for (int l = 1; l <= size.linesPerBill; ++l) {
            // Quantity 1 to 10 and rate 1.00 to 100.99, since bounded(10000) / 100 runs from 0 to
            // 99.99.
            const double q = 1 + rng.bounded(10);
            const double r = 1 + rng.bounded(10000) / 100.0;
            total += q * r;
            s.sql.DoSql(QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, Amount1, Date1) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(lines),
                        {b, l, QStringLiteral("IT%1").arg(rng.bounded(size.items), 5, 10, QLatin1Char('0')),
                         QStringLiteral("صنف"), q, r, q * r, date});
        }
        // Odd bills have CASH '1' and even bills '0'; customers cycle over 300 names.
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) VALUES (?, ?, ?, ?, ?, 'F')").arg(sales),
                    {b, QStringLiteral("زبون %1").arg(b % 300), date, total, QString::number(b % 2)});
    }
    // Voucher numbers are stored as text; suppliers cycle over 100 names, amounts are 100 + v.
    for (int v = 1; v <= size.vouchers; ++v)
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed) VALUES (?, ?, ?, ?, ?, 'F')").arg(pay),
                    {QString::number(v), QStringLiteral("مورد %1").arg(v % 100), QStringLiteral("دفعة"), 100.0 + v,
                     QDate(year, 1 + v % 12, 1).toString(Qt::ISODate)});
    tx.commit();
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    Size size;
    QTemporaryDir dir;
    QElapsedTimer t;

    AppState state;
    state.DataPath = dir.path() + QStringLiteral("/data/");
    Session s(state);
    t.start();
    s.CreateData();
    // 2026 is left empty, so binding it must take its continuation numbers from the filled 2025.
    NewYear::buildFirstYear(s.db, s.sql, s.creator, 2025);
    NewYear::buildFirstYear(s.db, s.sql, s.creator, 2026);
    out << "build data directory and two years: " << t.elapsed() << " ms\n";

    t.restart();
    fillYear(s, 2025, size);
    out << "generate a year (" << size.bills << " bills, " << size.bills * size.linesPerBill << " lines, "
        << size.vouchers << " vouchers, " << size.items << " items): " << t.elapsed() << " ms\n";

    // A second session opens the same directory at 2026, with dm's binding hooked in through the
    // callbacks.
    AppState st2;
    st2.OpenYear = 2026;
    Session opened(st2);
    TDbForm dm(opened.db, opened.sql, st2);
    opened.bindSharedObjects = [&] { dm.bindShared(); };
    opened.bindYearObjects = [&] { dm.bindYear(st2.OpenYear); };
    t.restart();
    // The timing covers binding 2026 through the callbacks, continuation numbers and pick list
    // included; the next numbers are printed after it.
    opened.changeDataPath(state.DataPath);
    out << "bind 2026 (numbers from 2025, pick list of " << size.items << " codes): " << t.elapsed()
        << " ms; NextBillNo=" << st2.NextBillNo << " NextPayNo=" << st2.NextPayNo << "\n";

    // Switched back to the filled 2025, untimed, so that the timed opens below read its rows.
    st2.OpenYear = 2025;
    opened.ChangeDataDir();
    t.restart();
    dm.SaleOneTable1->open();
    out << "open SaleOneTable1 (" << dm.SaleOneTable1->recordCount() << " lines): " << t.elapsed() << " ms\n";
    t.restart();
    dm.CodeTable->open();
    out << "open CodeTable (" << dm.CodeTable->recordCount() << " items): " << t.elapsed() << " ms\n";
    return 0;
}
