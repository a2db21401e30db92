#pragma once
// A year of stock movements for the benchmarks that value the stock: the
// sale year of BenchSaleYear (5,000 items, bills of five lines) with, beside
// the sales, purchases (a quarter of the lines, ten an invoice), both kinds
// of returns, manufacturing materials and products, and an opening stock of
// every item. `vouchers`: payment and receipt vouchers of each kind (0 none,
// -1 one for every ten bills).
#include "BenchSaleYear.h"

#include "data/NewYear.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlQuery>

namespace BenchStockYear {

constexpr int Year = 2025;
constexpr int Items = 5000;

// The lines other than sales, each table's share of the year.
inline void fillOtherLines(Session &s, int lines)
{
    QRandomGenerator rng(quint32(lines) + 11);
    auto name = [&](const char *t) { return s.db.sqlName(s.db.yearOf(Year, QString::fromLatin1(t))); };
    UnitOfWork unit(s.db);
    QSqlQuery q(s.db.connection());
    // Purchases: a quarter of the lines, ten lines an invoice.
    q.prepare(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, Rate1, Amount1, "
                             "Date1) VALUES (?, 'SUPPLIER', ?, ?, 'صنف', ?, ?, ?, ?)")
                  .arg(name("InvOne")));
    QSqlQuery h(s.db.connection());
    h.prepare(QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) VALUES (?, 'SUPPLIER', ?, 0, '0')")
                  .arg(name("Invoices")));
    const int purchases = lines / 4;
    for (int i = 0; i < purchases; ++i) {
        const QString date = QDate(Year, 1 + (i / 10) % 12, 1 + (i / 10) % 28).toString(Qt::ISODate);
        const double quantity = 1 + rng.bounded(20);
        const double rate = 1 + rng.bounded(10000) / 100.0;
        q.addBindValue(QString::number(i / 10));
        q.addBindValue(i % 10 + 1);
        q.addBindValue(BenchSaleYear::itemCode(rng.bounded(Items)));
        q.addBindValue(quantity);
        q.addBindValue(rate);
        q.addBindValue(quantity * rate);
        q.addBindValue(date);
        q.exec();
        if (i % 10 == 0) {
            h.addBindValue(date);
            h.addBindValue(QString::number(i / 10));
            h.exec();
        }
    }
    // Returns both ways, a twentieth each.
    for (const char *table : {"BToUsOne", "BFrUsOne"}) {
        QSqlQuery r(s.db.connection());
        r.prepare(QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, Amount1, "
                                 "Date1) VALUES (?, ?, ?, 'صنف', ?, 1, 1, ?)")
                      .arg(name(table)));
        for (int i = 0; i < lines / 20; ++i) {
            r.addBindValue(i / 5 + 1);
            r.addBindValue(i % 5 + 1);
            r.addBindValue(BenchSaleYear::itemCode(rng.bounded(Items)));
            r.addBindValue(1 + rng.bounded(3));
            r.addBindValue(QDate(Year, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate));
            r.exec();
        }
    }
    // Manufacturing, a fortieth each way.
    QSqlQuery in(s.db.connection()), out(s.db.connection());
    in.prepare(QStringLiteral("INSERT INTO %1 (ID, ID1, Code, Discription, Cont, Rate, Tot, Date1) "
                              "VALUES (?, ?, ?, 'صنف', ?, 2, 2, ?)")
                   .arg(name("IndInTb")));
    out.prepare(QStringLiteral("INSERT INTO %1 (ID, ID1, Code, Discription, Cont, Date1) VALUES (?, ?, ?, 'صنف', ?, ?)")
                    .arg(name("IndOutTb")));
    for (int i = 0; i < lines / 40; ++i)
        for (QSqlQuery *t : {&in, &out}) {
            t->addBindValue(i / 4 + 1);
            t->addBindValue(i % 4 + 1);
            t->addBindValue(BenchSaleYear::itemCode(rng.bounded(Items)));
            t->addBindValue(1 + rng.bounded(5));
            t->addBindValue(QDate(Year, 1 + i % 12, 1 + i % 28).toString(Qt::ISODate));
            t->exec();
        }
    // The opening stock: every item.
    s.sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, No1, Discription, Quantity, Rate, Amount) "
                               "SELECT ItemCode, 1, Discription, 50, Rate, 0 FROM %2")
                    .arg(name("FGood"), s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")))));
    unit.commit();
}

inline void generate(const QString &dataPath, int lines, int vouchers = 0)
{
    AppState state;
    state.DataPath = dataPath;
    Session s(state);
    s.CreateData();
    NewYear::buildFirstYear(s.db, s.sql, s.creator, Year);
    s.db.bindYear(Year);
    BenchSaleYear::Shape shape;
    shape.items = Items;
    shape.linesPerBill = 5;
    shape.bills = int(lines * 0.575) / 5;   // the rest: purchases, returns, manufacturing
    shape.seed = quint32(lines);
    shape.vouchers = vouchers;
    BenchSaleYear::fill(s, Year, shape);
    fillOtherLines(s, lines);
}

} // namespace BenchStockYear
