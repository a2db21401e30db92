/*
 * Works out the sums behind the Sum tab: for each of six movement kinds, the SUM of its source's
 * amount column over its table, filtered by date, with payments and receipts optionally limited to
 * starred vouchers. compute does this for one period and adds the payment headings and the
 * salaries due; computeMonths does the same sums for each month of a year with one grouped query
 * per kind. Every query failure returns the same failure notice and no figures.
 */
#include "analysis/Sums.h"

#include "accounts/AccountSources.h"
#include "accounts/Salaries.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlRunner.h"

#include <functional>

using M = AccountSources::Movement;

namespace {
const QString Date1 = QStringLiteral("Date1");
} // namespace

Sums::Sums(TDbForm &dm) : m_dm(dm) {}

Result Sums::failure() const
{
    return Result::failure(QStringLiteral("The sums of the period could not be worked out; no figure is shown."),
                           QStringLiteral("تعذر حساب مجاميع الفترة؛ لا يُعرض أي رقم."));
}

TableFilter Sums::documents(const QDate &from, const QDate &to)
{
    // Purchases, sales, ToUs and FromUs are filtered on Date1 alone.
    return TableFilter::range(Date1, from, to);
}

TableFilter Sums::vouchers(const QDate &from, const QDate &to, bool winOnly)
{
    const TableFilter period = TableFilter::range(Date1, from, to);
    // With winOnly, payments and receipts count only rows whose Star is "*".
    return winOnly ? period && TableFilter::equals(QStringLiteral("Star"), QStringLiteral("*")) : period;
}

Result Sums::compute(const QDate &from, const QDate &to, bool winOnly, Figures *out)
{
    if (!from.isValid() || !to.isValid())
        return Result::failure(QStringLiteral("The period is not valid; enter both dates as D/M/YYYY."),
                               QStringLiteral("الفترة غير صحيحة؛ أدخل التاريخين بالشكل ي/ش/سنة."));
    Figures f;
    SqlRunner &sql = m_dm.sqlRunner();
    const SqlDialect &dialect = m_dm.database().dialect();
    const TableFilter docs = documents(from, to);
    const TableFilter vouch = vouchers(from, to, winOnly);
    // Each entry pairs a movement kind with the field its sum goes into.
    const QPair<M, double *> totals[] = {{M::Purchases, &f.purchases}, {M::Sales, &f.sales},
                                         {M::ToUs, &f.toUs},           {M::FromUs, &f.fromUs},
                                         {M::Payments, &f.payments},   {M::Receipts, &f.receipts}};
    for (const auto &[kind, into] : totals) {
        const AccountSources::Source src = AccountSources::of(m_dm, kind);
        const bool voucher = kind == M::Payments || kind == M::Receipts;
        // sqlOf turns the filter into SQL text with placeholders plus their bind values, for this
        // source's table.
        const TableFilter::Sql where = AccountSources::sqlOf(src.table, voucher ? vouch : docs, dialect);
        const QString from_ = src.table->sqlName();
        if (!where.ok || from_.isEmpty())
            return failure();
        const auto sum = sql.sum(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3").arg(src.amount, from_, where.text),
                                 where.values);
        if (!sum)
            return failure();
        *into = *sum;
    }

    // The headings take the payments under the same condition as their
    // total, or "Other" (P - PO) would count rows P never did.
    const AccountSources::Source pay = AccountSources::of(m_dm, M::Payments);
    const TableFilter::Sql where = AccountSources::sqlOf(pay.table, vouch, dialect);
    const QString headings = m_dm.PayOptTB->sqlName();
    if (headings.isEmpty())
        return failure();
    bool ok = false;
    const QList<QVariantList> rows = AccountSources::rows(
        m_dm,
        QStringLiteral("SELECT Bayan, SUM(Amount) FROM %1 WHERE %2 AND Bayan IN (SELECT Bayan FROM %3) "
                       "GROUP BY Bayan ORDER BY Bayan")
            .arg(pay.table->sqlName(), where.text, headings),
        where.values, &ok);
    if (!ok)
        return failure();
    for (const QVariantList &row : rows) {
        f.headings << Heading{row.value(0).toString(), row.value(1).toDouble()};
        f.headingsTotal += row.value(1).toDouble();
    }

    // Years are not the salaries' business: the months From..To of the year
    // open, as the period group gives them.
    const Result due = Salaries(m_dm).dueFor(from.month(), to.month());
    if (!due)
        return due;
    f.salaries = due.value(QStringLiteral("Salaries")).toDouble();

    if (out)
        *out = f;
    return Result::success()
        .set(QStringLiteral("Purchases"), f.purchases)
        .set(QStringLiteral("Sales"), f.sales)
        .set(QStringLiteral("ToUs"), f.toUs)
        .set(QStringLiteral("FromUs"), f.fromUs)
        .set(QStringLiteral("Payments"), f.payments)
        .set(QStringLiteral("Receipts"), f.receipts)
        .set(QStringLiteral("Salaries"), f.salaries)
        .set(QStringLiteral("Net"), f.net())
        .set(QStringLiteral("Headings"), f.headingsTotal)
        .set(QStringLiteral("Other"), f.other());
}

Result Sums::computeMonths(int year, bool winOnly, QList<Figures> *out)
{
    QList<Figures> months(12);
    const QDate first(year, 1, 1), last(year, 12, 31);
    // A year that makes no valid date (such as 0) fails before any query.
    if (!first.isValid())
        return failure();
    // The month of a row by halving the month ends: a few comparisons a row.
    QVariantList monthBinds;
    // Builds a nested CASE over the month ends by halving: monthOf(1, 12) asks "Date1 <= end of
    // June?", then splits 1..6 at March and 7..12 at September, down to single months, about four
    // comparisons a row. A date on a month's last day falls in that month.
    std::function<QString(int, int)> monthOf = [&](int lo, int hi) -> QString {
        if (lo == hi)
            return QString::number(lo);
        const int mid = (lo + hi) / 2;
        // This level's bind is appended before either half's, matching its "?" coming first in the
        // text, then the low half's, then the high half's.
        monthBinds << QDate(year, mid, 1).addMonths(1).addDays(-1);
        // The low half is built first, on its own line, because the order in which the arguments
        // of a single arg() call are evaluated is not fixed, and the binds must follow the text.
        const QString low = monthOf(lo, mid);
        return QStringLiteral("CASE WHEN Date1 <= ? THEN %1 ELSE %2 END").arg(low, monthOf(mid + 1, hi));
    };
    const QString month = monthOf(1, 12);
    const SqlDialect &dialect = m_dm.database().dialect();
    const TableFilter docs = documents(first, last);
    const TableFilter vouch = vouchers(first, last, winOnly);
    const QPair<M, double Figures::*> totals[] = {{M::Purchases, &Figures::purchases}, {M::Sales, &Figures::sales},
                                                 {M::ToUs, &Figures::toUs},           {M::FromUs, &Figures::fromUs},
                                                 {M::Payments, &Figures::payments},   {M::Receipts, &Figures::receipts}};
    for (const auto &[kind, field] : totals) {
        const AccountSources::Source src = AccountSources::of(m_dm, kind);
        const bool voucher = kind == M::Payments || kind == M::Receipts;
        const TableFilter::Sql where = AccountSources::sqlOf(src.table, voucher ? vouch : docs, dialect);
        const QString table = src.table->sqlName();
        if (!where.ok || table.isEmpty())
            return failure();
        bool ok = false;
        const QList<QVariantList> rows = AccountSources::rows(
            m_dm,
            QStringLiteral("SELECT m, SUM(a) FROM (SELECT %1 AS m, %2 AS a FROM %3 WHERE %4) x GROUP BY m")
                .arg(month, src.amount, table, where.text),
            monthBinds + where.values, &ok);
        if (!ok)
            return failure();
        for (const QVariantList &row : rows) {
            const int k = row.value(0).toInt();
            // Rows outside months 1 to 12 are ignored; a month with no rows keeps 0.
            if (k >= 1 && k <= 12)
                months[k - 1].*field = row.value(1).toDouble();
        }
    }
    Salaries salaries(m_dm);
    // Salaries are asked month by month, twelve calls, one month each.
    for (int k = 1; k <= 12; ++k) {
        const Result due = salaries.dueFor(k, k);
        if (!due)
            return due;
        months[k - 1].salaries = due.value(QStringLiteral("Salaries")).toDouble();
    }
    *out = months;
    return Result::success();
}
