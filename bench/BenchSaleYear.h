#pragma once
// A year of sale trade for the benchmarks: a catalogue of items IT00000…,
// bills of a few lines each with their totals, and payment and receipt
// vouchers in proportion to the bills, written with prepared statements
// inside one unit so that a million lines take seconds. The benches differ
// only in size, customer names and dates.
#include "app/Session.h"
#include "data/UnitOfWork.h"

#include <QDate>
#include <QRandomGenerator>
#include <QSqlQuery>

#include <functional>

namespace BenchSaleYear {

struct Shape {
    int items = 2000;           // made only while the catalogue is empty
    int bills = 0;
    int linesPerBill = 5;
    quint32 seed = 7;
    QString customer = QStringLiteral("زبون %1");   // %1: the bill's number modulo 300
    std::function<QDate(int bill)> date;            // unset: spread over the year's months
    // Vouchers of each kind (Pay and Credit); -1: one for every ten bills,
    // as a shop pays and receives on account beside its sales.
    int vouchers = -1;
};

// Voucher numbers are text typed by the user: nearly all whole numbers,
// now and then a reference that is not one (such as "R-150"), which the
// numbering passes over.
inline QString voucherNumber(int v) { return v % 50 == 0 ? QStringLiteral("R-%1").arg(v) : QString::number(v); }

inline QString itemCode(int i) { return QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0')); }

inline void fill(Session &s, int year, const Shape &shape)
{
    QRandomGenerator rng(shape.seed);
    const QString codes = s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")));
    const QString sales = s.db.sqlName(s.db.yearOf(year, QStringLiteral("Sales")));
    const QString saleOne = s.db.sqlName(s.db.yearOf(year, QStringLiteral("SaleOne")));
    const QString voucherTables[] = {s.db.sqlName(s.db.yearOf(year, QStringLiteral("Pay"))),
                                     s.db.sqlName(s.db.yearOf(year, QStringLiteral("Credit")))};
    UnitOfWork unit(s.db);
    if (s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(codes)).toInt() == 0) {
        QSqlQuery item(s.db.connection());
        item.prepare(QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Rate, Location, IsService) "
                                    "VALUES (?, ?, ?, ?, 0)").arg(codes));
        for (int i = 0; i < shape.items; ++i) {
            item.addBindValue(itemCode(i));
            item.addBindValue(QStringLiteral("صنف رقم %1").arg(i));
            item.addBindValue(1 + rng.bounded(50000) / 100.0);
            item.addBindValue(QStringLiteral("رف %1").arg(i % 40));
            item.exec();
        }
    }
    QSqlQuery head(s.db.connection());
    head.prepare(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                "VALUES (?, ?, ?, ?, ?, 'F')").arg(sales));
    QSqlQuery line(s.db.connection());
    line.prepare(QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, Amount1, Date1) "
                                "VALUES (?, ?, ?, ?, ?, ?, ?, ?)").arg(saleOne));
    for (int b = 1; b <= shape.bills; ++b) {
        const QString date =
            (shape.date ? shape.date(b) : QDate(year, 1 + b % 12, 1 + b % 28)).toString(Qt::ISODate);
        double total = 0;
        for (int l = 1; l <= shape.linesPerBill; ++l) {
            const double q = 1 + rng.bounded(10);
            const double r = 1 + rng.bounded(10000) / 100.0;
            total += q * r;
            line.addBindValue(b);
            line.addBindValue(l);
            line.addBindValue(itemCode(rng.bounded(shape.items)));
            line.addBindValue(QStringLiteral("صنف"));
            line.addBindValue(q);
            line.addBindValue(r);
            line.addBindValue(q * r);
            line.addBindValue(date);
            line.exec();
        }
        head.addBindValue(b);
        head.addBindValue(shape.customer.arg(b % 300));
        head.addBindValue(date);
        head.addBindValue(total);
        head.addBindValue(QString::number(b % 2));
        head.exec();
    }
    const int vouchers = shape.vouchers >= 0 ? shape.vouchers : shape.bills / 10;
    for (const QString &table : voucherTables) {
        QSqlQuery voucher(s.db.connection());
        voucher.prepare(QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed) VALUES (?, ?, ?, ?, ?, 'F')")
                            .arg(table));
        for (int v = 1; v <= vouchers; ++v) {
            voucher.addBindValue(voucherNumber(v));
            voucher.addBindValue(shape.customer.arg(v % 300));
            voucher.addBindValue(QStringLiteral("دفعة على الحساب"));
            voucher.addBindValue(10 + rng.bounded(100000) / 100.0);
            voucher.addBindValue(QDate(year, 1 + v % 12, 1 + v % 28).toString(Qt::ISODate));
            voucher.exec();
        }
    }
    unit.commit();
}

} // namespace BenchSaleYear
