/*
 * Computes the accounts list and reads it back. rebuild() empties the working table behind Th1Tb
 * and fills it with one INSERT that sums, per party name, the signed amounts of every source
 * AccountSources lists, after the salary entries have been made again. totals() and accounts()
 * then read that table through the same listFilter() condition the screen applies, so the figures
 * match the grid. totalsOverAllAccounts() chains a rebuild with unfiltered totals. Every step that
 * cannot read or write returns the one failure() result, and no partial figure is reported.
 */
#include "accounts/AccountBalances.h"

#include "accounts/AccountSources.h"
#include "accounts/Salaries.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/PrefixSearch.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"

using AccountSources::Movement;

namespace {

const QString Name = QStringLiteral("Name");
const QString Amount = QStringLiteral("Amount");

}   // namespace

AccountBalances::AccountBalances(TDbForm &dm) : m_dm(dm) {}

Result AccountBalances::failure() const
{
    return Result::failure(QStringLiteral("The accounts could not be computed; no balance is shown."),
                           QStringLiteral("تعذر حساب الذمم؛ لا يُعرض أي رصيد."));
}

// Example: with 2 decimals the threshold is 0.009, so a balance of 0.005 reads as 0.00 and is
// hidden, while 0.01 is kept.
double AccountBalances::zeroThreshold(int decimals)
{
    return decimals >= 3 ? 0.0009 : 0.009;
}

TableFilter AccountBalances::listFilter(const Filter &filter) const
{
    QList<TableFilter> parts;
    if (filter.hideZero) {
        const double e = zeroThreshold(m_dm.appState().DecimalCount);
        // Both sides are tested so that small debts and small credits alike are hidden.
        parts << (TableFilter::greater(Amount, e) || TableFilter::less(Amount, -e));
    }
    if (!filter.prefix.isEmpty())
        parts << PrefixSearch::filter(Name, filter.prefix);
    // With neither option set this is the empty filter, meaning no condition on the list.
    return parts.isEmpty() ? TableFilter() : TableFilter::allOf(parts);
}

Result AccountBalances::rebuild()
{
    Database &db = m_dm.database();
    SqlRunner &sql = m_dm.sqlRunner();
    TableCreator creator(db, sql, m_dm.appState());
    // The working table is created on first use, so rebuild() also works on a workstation that has
    // not yet made it.
    if (!creator.createWorkingIfMissing(QStringLiteral("Th1Tmp")))
        return failure();
    // The salary entries feed the Salaries source below, so they are made again before any sum
    // reads them.
    if (const Result entries = Salaries(m_dm).rebuildEntries(); !entries)
        return entries;

    // Every signed amount of every party, summed per name in one statement.
    QStringList parts;
    // The leading value binds the CAST(? AS TEXT) placeholder for Kind, which comes before every
    // placeholder of the subqueries in the statement text; the sources' values follow in the same
    // order as their SELECTs are joined.
    QVariantList values{QStringLiteral(" ")};
    for (const AccountSources::Source &s : AccountSources::all(m_dm)) {
        const QString from = s.table->sqlName();
        const TableFilter::Sql where = AccountSources::sqlOf(s.table, AccountSources::accountRows(s.kind), db.dialect());
        // One unreadable source fails the whole list, rather than listing balances that leave part
        // of the movements out.
        if (from.isEmpty() || !where.ok)
            return failure();
        // A source with sign -1 contributes its amount negated, so the plain SUM below gives the
        // balance. Example: a receipt of 100 (+) and a credit sale of 250 (-) for one name give
        // -150.
        parts << QStringLiteral("SELECT %1 AS name, %2%3 AS amount FROM %4 WHERE %5")
                     .arg(s.party, s.sign < 0 ? QStringLiteral("-") : QString(), s.amount, from, where.text);
        values << where.values;
    }
    const QString list = m_dm.Th1Tb->sqlName();
    if (list.isEmpty() || !sql.DoSql(QStringLiteral("DELETE FROM %1").arg(list)))
        return failure();
    const bool built = sql.DoSql(QStringLiteral("INSERT INTO %1 (Name, Kind, Amount) SELECT m.name, CAST(? AS TEXT), "
                                                "SUM(m.amount) FROM (%2) m WHERE m.name <> '' GROUP BY m.name")
                                     .arg(list, parts.join(QStringLiteral(" UNION ALL "))),
                                 values);
    // Refreshed before the result is checked: the DELETE has already emptied the table, so an open
    // view must not keep showing rows that are gone.
    if (m_dm.Th1Tb->isActive())
        m_dm.Th1Tb->refresh();
    if (!built)
        return failure();
    const QVariant count = sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(list));
    if (!count.isValid())
        return failure();
    // The row count is read back from the table rather than counted in the loop, since one row is
    // written per distinct name, not per source.
    return Result::success().set(QStringLiteral("Accounts"), count.toInt()).touch(m_dm.Th1Tb->objectName());
}

std::optional<AccountBalances::Totals> AccountBalances::totals(const Filter &filter)
{
    const TableFilter::Sql where = AccountSources::sqlOf(m_dm.Th1Tb, listFilter(filter), m_dm.database().dialect());
    const QString list = m_dm.Th1Tb->sqlName();
    if (!where.ok || list.isEmpty())
        return std::nullopt;
    SqlRunner &sql = m_dm.sqlRunner();
    // Positive and negative balances are summed by two separate queries with the same filter
    // values, so both halves keep the screen's prefix and zero filter.
    const auto positive = sql.sum(
        QStringLiteral("SELECT SUM(Amount) FROM %1 WHERE Amount > 0 AND %2").arg(list, where.text), where.values);
    const auto negative = sql.sum(
        QStringLiteral("SELECT SUM(Amount) FROM %1 WHERE Amount < 0 AND %2").arg(list, where.text), where.values);
    if (!positive || !negative)
        return std::nullopt;
    return Totals{*positive, *negative};
}

QList<AccountBalances::Account> AccountBalances::accounts(const Filter &filter, bool *ok)
{
    *ok = false;
    Database &db = m_dm.database();
    const TableFilter::Sql where = AccountSources::sqlOf(m_dm.Th1Tb, listFilter(filter), db.dialect());
    const QString list = m_dm.Th1Tb->sqlName();
    if (!where.ok || list.isEmpty())
        return {};
    const auto found = AccountSources::rows(m_dm,
                                            QStringLiteral("SELECT Name, Amount FROM %1 WHERE %2 ORDER BY %3")
                                                .arg(list, where.text, db.dialect().orderTerm(Name, true)),
                                            where.values, ok);
    QList<Account> out;
    for (const QVariantList &r : found)
        out << Account{r.value(0).toString(), r.value(1).toDouble()};
    return out;
}

Result AccountBalances::totalsOverAllAccounts(Totals *out)
{
    const Result built = rebuild();
    if (!built)
        return built;
    // A default Filter has no prefix and hides nothing, so every account of the fresh list is
    // counted whatever a screen has set.
    const auto all = totals(Filter());
    if (!all)
        return failure();
    if (out)
        *out = *all;
    return Result::success()
        .set(QStringLiteral("Sum"), all->sum())
        .set(QStringLiteral("Positive"), all->positive)
        .set(QStringLiteral("Negative"), all->negative)
        .touch(m_dm.Th1Tb->objectName());
}
