/*
 * Computes the cash box for a chosen period. range() turns a Period into two conditions on Date1,
 * one for the voucher files and one for the document files, and conditionOf() picks between them
 * per source. figures() sums each source under its condition and adds the opening cash when the
 * period counts it. refillList() empties the working table behind CashOneTable and copies every
 * matching row into it, withdrawals in Dept and deposits in Credit, tagged with kindLetter().
 * show() runs refillList() then figures(), which build their ranges separately from the same
 * arguments, so list and figures cover the same rows.
 */
#include "accounts/CashBox.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlDialect.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"

using M = AccountSources::Movement;

namespace {

const QString Date1 = QStringLiteral("Date1");

// The list's order of filling, and whether each kind takes money out.
const M listOrder[] = {M::Payments, M::Receipts, M::Purchases, M::Sales, M::FromUs, M::ToUs};

bool isWithdrawal(M kind)
{
    // A withdrawal's amount goes to the Dept column of the list, every other kind's to Credit.
    return kind == M::Payments || kind == M::Purchases || kind == M::ToUs;
}

}   // namespace

CashBox::CashBox(TDbForm &dm) : m_dm(dm) {}

Result CashBox::failure() const
{
    return Result::failure(QStringLiteral("The cash box could not be computed; no figure is shown."),
                           QStringLiteral("تعذر حساب الصندوق؛ لا يُعرض أي رقم."));
}

Result CashBox::invalidDate() const
{
    return Result::failure(QStringLiteral("The date is not valid; enter a day as D/M/YYYY."),
                           QStringLiteral("التاريخ غير صحيح؛ أدخل اليوم بالشكل ي/ش/سنة."));
}

QString CashBox::kindLetter(M kind)
{
    switch (kind) {
    case M::Payments: return QStringLiteral("D");
    case M::Receipts: return QStringLiteral("C");
    case M::Purchases: return QStringLiteral("P");
    case M::Sales: return QStringLiteral("S");
    case M::FromUs: return QStringLiteral("F");
    case M::ToUs: return QStringLiteral("T");
    case M::Salaries:
    // Salaries and old debts never enter the cash list, so they have no letter.
    case M::OldDebts: break;
    }
    return QString();
}

CashBox::Range CashBox::range(Period period, const QDate &day) const
{
    const AppState &s = m_dm.appState();
    const QDate today = s.clock.today();
    Range r;
    switch (period) {
    // All leaves the voucher condition empty, meaning every voucher; documents then only need the
    // cash condition.
    case Period::All: break;
    case Period::ThisMonth: {
        // Today's month, in the year open; December ends before the next
        // year begins.
        const QDate start(s.OpenYear, today.month(), 1);
        r.vouchers = TableFilter::greaterOrEqual(Date1, start) && TableFilter::less(Date1, start.addMonths(1));
        break;
    }
    case Period::Today: r.vouchers = TableFilter::equals(Date1, today); break;
    case Period::Day:
    case Period::UpToDay:
        if (!day.isValid()) {
            r.valid = false;
            // Both conditions are replaced by the negation of the empty filter rather than left
            // empty, since an empty condition would mean every row, as for All.
            r.vouchers = r.documents = !TableFilter();
            return r;
        }
        r.vouchers = period == Period::Day ? TableFilter::equals(Date1, day)
                                           : TableFilter::greaterOrEqual(Date1, QDate(s.OpenYear, 1, 1))
                                                 && TableFilter::lessOrEqual(Date1, day);
        break;
    }
    // Every voucher counts toward the till, starred or not; only documents must also be paid in
    // cash.
    r.documents = r.vouchers.isEmpty() ? AccountSources::cashDocument()
                                       : r.vouchers && AccountSources::cashDocument();
    return r;
}

TableFilter CashBox::conditionOf(M kind, const Range &r) const
{
    // The two voucher files take the voucher condition; the four document files take the documents
    // one with its cash test.
    return kind == M::Payments || kind == M::Receipts ? r.vouchers : r.documents;
}

Result CashBox::figures(Period period, const QDate &day, Figures *out)
{
    const Range r = range(period, day);
    if (!r.valid)
        return invalidDate();
    Figures f;
    SqlRunner &sql = m_dm.sqlRunner();
    const SqlDialect &dialect = m_dm.database().dialect();
    for (M kind : listOrder) {
        const AccountSources::Source src = AccountSources::of(m_dm, kind);
        const TableFilter::Sql where = AccountSources::sqlOf(src.table, conditionOf(kind, r), dialect);
        const QString from = src.table->sqlName();
        // Any source that cannot be read fails the whole computation, so no partial balance is
        // ever reported.
        if (!where.ok || from.isEmpty())
            return failure();
        const auto sum =
            sql.sum(QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3").arg(src.amount, from, where.text), where.values);
        if (!sum)
            return failure();
        switch (kind) {
        case M::Payments: f.payments = *sum; break;
        case M::Receipts: f.receipts = *sum; break;
        case M::Purchases: f.purchases = *sum; break;
        case M::Sales: f.sales = *sum; break;
        case M::FromUs: f.fromUs = *sum; break;
        case M::ToUs: f.toUs = *sum; break;
        default: break;
        }
    }
    if (countsOpeningCash(period)) {
        // Old-debt row 2 is the cash at the start of the year.
        const QString old = m_dm.OldTable->sqlName();
        const auto opening =
            old.isEmpty() ? std::nullopt
                          : sql.sum(QStringLiteral("SELECT SUM(Amount) FROM %1 WHERE No1 = ?").arg(old), {2});
        if (!opening)
            return failure();
        f.openingCash = *opening;
    }
    if (out)
        *out = f;
    Result res = Result::success();
    // FirstCash is set only when the period counted it, so a month or day result carries no
    // opening figure. Example: receipts 300, sales 500, opening 1000 give deposits 1800; payments
    // 200, purchases 400, returns to us 50 give withdrawals 650; the balance is 1150.
    if (f.openingCash)
        res.set(QStringLiteral("FirstCash"), *f.openingCash);
    return res.set(QStringLiteral("Withdrawals"), f.withdrawals())
        .set(QStringLiteral("Deposits"), f.deposits())
        .set(QStringLiteral("Balance"), f.balance())
        .set(QStringLiteral("Payments"), f.payments)
        .set(QStringLiteral("Receipts"), f.receipts)
        .set(QStringLiteral("Purchases"), f.purchases)
        .set(QStringLiteral("Sales"), f.sales)
        .set(QStringLiteral("ToUs"), f.toUs)
        .set(QStringLiteral("FromUs"), f.fromUs);
}

Result CashBox::refillList(Period period, const QDate &day)
{
    Database &db = m_dm.database();
    SqlRunner &sql = m_dm.sqlRunner();
    TableCreator creator(db, sql, m_dm.appState());
    // Created on first use, so the list can be filled on a workstation that has not yet made the
    // working table.
    if (!creator.createWorkingIfMissing(QStringLiteral("CashOne")))
        return failure();
    const QString list = m_dm.CashOneTable->sqlName();
    if (list.isEmpty() || !sql.DoSql(QStringLiteral("DELETE FROM %1").arg(list)))
        return failure();
    const Range r = range(period, day);
    // Starts false for an invalid date, so no INSERT runs and the emptied list stays empty.
    bool filled = r.valid;
    for (M kind : listOrder) {
        if (!filled)
            break;
        const AccountSources::Source src = AccountSources::of(m_dm, kind);
        const TableFilter::Sql where = AccountSources::sqlOf(src.table, conditionOf(kind, r), db.dialect());
        const QString from = src.table->sqlName();
        // The source's amount goes into Dept for a withdrawal and into Credit otherwise, with 0 in
        // the other column.
        const QString out = isWithdrawal(kind) ? QStringLiteral("%1, 0") : QStringLiteral("0, %1");
        filled = where.ok && !from.isEmpty()
                 && sql.DoSql(QStringLiteral("INSERT INTO %1 (Name, Date1, BondNo, Kind, Dept, Credit) "
                                             "SELECT %2, Date1, %3, CAST(? AS TEXT), %4 FROM %5 WHERE %6")
                                  .arg(list, src.party, db.dialect().asText(src.number), out.arg(src.amount), from,
                                       where.text),
                              QVariantList{kindLetter(kind)} + where.values);
    }
    // Refreshed even on failure, since the DELETE has already emptied the table under an open
    // view.
    if (m_dm.CashOneTable->isActive())
        m_dm.CashOneTable->refresh();
    // An invalid date is reported before the generic failure, since that is why nothing was
    // filled.
    if (!r.valid)
        return invalidDate();
    if (!filled)
        return failure();
    const QVariant count = sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(list));
    if (!count.isValid())
        return failure();
    return Result::success().set(QStringLiteral("Rows"), count.toInt()).touch(m_dm.CashOneTable->objectName());
}

Result CashBox::show(Period period, const QDate &day, Figures *out)
{
    const Result list = refillList(period, day);
    // A list that cannot be made stops here, so figures are never shown beside a list that does
    // not match them.
    if (!list)
        return list;
    return figures(period, day, out);
}

QList<CashBox::Movement> CashBox::movements(bool *ok)
{
    *ok = false;
    const QString list = m_dm.CashOneTable->sqlName();
    if (list.isEmpty())
        return {};
    const SqlDialect &d = m_dm.database().dialect();
    QStringList order;
    // Sorted by name, then date, kind and number, which groups each party's movements together.
    for (const char *c : {"Name", "Date1", "Kind", "BondNo"})
        order << d.orderTerm(QString::fromLatin1(c), true);
    const auto found = AccountSources::rows(
        m_dm,
        QStringLiteral("SELECT Name, Kind, BondNo, Date1, Dept, Credit FROM %1 ORDER BY %2")
            .arg(list, order.join(QLatin1Char(','))),
        {}, ok);
    QList<Movement> out;
    for (const QVariantList &r : found)
        out << Movement{r.value(0).toString(), r.value(1).toString(), r.value(2).toString(),
                        QDate::fromString(r.value(3).toString(), Qt::ISODate), r.value(4).toDouble(),
                        r.value(5).toDouble()};
    return out;
}

std::optional<CashBox::Period> CashBox::periodNamed(const QString &word)
{
    static const QPair<const char *, Period> words[] = {
        {"all", Period::All}, {"month", Period::ThisMonth}, {"today", Period::Today},
        {"day", Period::Day}, {"upto", Period::UpToDay},
    };
    for (const auto &[w, p] : words)
        if (word == QLatin1String(w))
            return p;
    return std::nullopt;
}
