/*
 * Works out one account's statement. sums() totals each movement kind over the rows AccountSources
 * selects for the party's name. show() then writes the balance into the accounts list (Th1Tb), or
 * deletes the account's row when nothing is left, and calls buildPrintable(). buildPrintable()
 * empties the working table thima and refills it with the rows of each kind, one old-debts row, a
 * separator and the balance line. printable() reads that table back in row-identity order. Any
 * failing query makes the whole call a failure, and no partial figure is returned.
 */
#include "accounts/Statement.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/FieldValue.h"
#include "data/SqlDialect.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"

#include <cmath>

using AccountSources::Movement;

namespace {

// The order the printable statement lists the kinds in; the old debts
// follow as one row.
const Movement printOrder[] = {Movement::Sales,    Movement::Purchases, Movement::Receipts, Movement::Payments,
                               Movement::Salaries, Movement::ToUs,      Movement::FromUs};

// The kinds whose amounts go into the TDept column; every other kind goes into TCridet. Old debts
// pick their column by sign instead.
bool isDebit(Movement kind)
{
    return kind == Movement::Sales || kind == Movement::Payments || kind == Movement::FromUs;
}

// Scales by 10^decimals and rounds, with decimals of 0 or less taken as 2. Example with 2
// decimals: 0.004 gives llround(0.4) = 0, so zero; 0.005 gives llround(0.5) = 1, so not zero.
bool readsAsZero(double v, int decimals)
{
    return std::llround(v * std::pow(10.0, decimals > 0 ? decimals : 2)) == 0;
}

}   // namespace

double AccountStatement::Sums::of(Movement kind) const
{
    // Reuses the mutable overload's switch; the reference it returns is only read here.
    return const_cast<Sums *>(this)->of(kind);
}

double &AccountStatement::Sums::of(Movement kind)
{
    switch (kind) {
    case Movement::Receipts: return receipts;
    case Movement::Payments: return payments;
    case Movement::Purchases: return purchases;
    case Movement::Sales: return sales;
    case Movement::ToUs: return toUs;
    case Movement::FromUs: return fromUs;
    case Movement::Salaries: return salaries;
    case Movement::OldDebts: break;
    }
    // OldDebts, and any value the switch does not list, maps to oldDebts.
    return oldDebts;
}

double AccountStatement::Sums::debit() const
{
    // A positive old debt adds to the debit side; a negative one adds its magnitude to credit().
    // Example: oldDebts -50 and receipts 100 give credit 150, debit 0 and balance 150.
    return payments + sales + fromUs + (oldDebts > 0 ? oldDebts : 0);
}

double AccountStatement::Sums::credit() const
{
    return receipts + purchases + salaries + toUs + (oldDebts < 0 ? -oldDebts : 0);
}

AccountStatement::AccountStatement(TDbForm &dm) : m_dm(dm) {}

Result AccountStatement::failure() const
{
    return Result::failure(QStringLiteral("The account's statement could not be computed; no figure is shown."),
                           QStringLiteral("تعذر حساب كشف الحساب؛ لا يُعرض أي رقم."));
}

std::optional<AccountStatement::Sums> AccountStatement::sums(const QString &name)
{
    Sums out;
    const SqlDialect &dialect = m_dm.database().dialect();
    for (const AccountSources::Source &s : AccountSources::all(m_dm)) {
        const TableFilter condition =
            TableFilter::equals(s.party, name) && AccountSources::accountRows(s.kind);
        const TableFilter::Sql where = AccountSources::sqlOf(s.table, condition, dialect);
        const QString from = s.table->sqlName();
        // A table without an SQL name ends the whole computation with no value, rather than
        // counting that kind as 0.
        if (from.isEmpty())
            return std::nullopt;
        // A name wider than the column cannot be stored: no row carries it.
        if (!where.ok) {
            // Only here does a kind become 0 without a query; a failed SUM returns no value.
            out.of(s.kind) = 0;
            continue;
        }
        const auto sum = m_dm.sqlRunner().sum(
            QStringLiteral("SELECT SUM(%1) FROM %2 WHERE %3").arg(s.amount, from, where.text), where.values);
        if (!sum)
            return std::nullopt;
        out.of(s.kind) = *sum;
    }
    return out;
}

QString AccountStatement::side(double balance, int decimals)
{
    if (readsAsZero(balance, decimals))
        return QString();
    return balance < 0 ? QStringLiteral("Dept") : QStringLiteral("Credit");
}

Result AccountStatement::show(const QString &name, Sums *out)
{
    const auto found = sums(name);
    if (!found)
        return failure();
    const Sums &s = *found;
    if (out)
        *out = s;
    SqlRunner &sql = m_dm.sqlRunner();
    const QString list = m_dm.Th1Tb->sqlName();
    const double balance = s.balance();
    bool noMovement = true;
    for (const AccountSources::Source &src : AccountSources::all(m_dm))
        noMovement = noMovement && s.of(src.kind) == 0;
    // The test is exact, not by decimals. A balance that only reads as zero keeps its row, with
    // that tiny amount.
    const bool removed = noMovement && balance == 0;
    // The list row is changed before the printable is built, so a later failure in buildPrintable
    // leaves the list already updated.
    const bool listed =
        !list.isEmpty()
        && (removed
                ? sql.DoSql(QStringLiteral("DELETE FROM %1 WHERE Name = ?").arg(list), {name})
                : sql.DoSql(QStringLiteral("UPDATE %1 SET Amount = ? WHERE Name = ?").arg(list), {balance, name}));
    if (!listed)
        return failure();
    if (const Result printed = buildPrintable(name, s); !printed)
        return printed;
    return Result::success()
        .set(QStringLiteral("Dept"), s.debit())
        .set(QStringLiteral("Credit"), s.credit())
        .set(QStringLiteral("Balance"), balance)
        .set(QStringLiteral("Side"), side(balance, m_dm.appState().DecimalCount))
        .set(QStringLiteral("Listed"), !removed)
        .set(QStringLiteral("Receipts"), s.receipts)
        .set(QStringLiteral("Payments"), s.payments)
        .set(QStringLiteral("Purchases"), s.purchases)
        .set(QStringLiteral("Sales"), s.sales)
        .set(QStringLiteral("ToUs"), s.toUs)
        .set(QStringLiteral("FromUs"), s.fromUs)
        .set(QStringLiteral("Salaries"), s.salaries)
        .set(QStringLiteral("OldDebts"), s.oldDebts)
        .touch(m_dm.Th1Tb->objectName())
        .touch(m_dm.ThemaOnePrTb->objectName());
}

QString AccountStatement::balanceLine(double balance) const
{
    const AppState &st = m_dm.appState();
    // With DecimalCount of 0 or less, two decimals are used for both the zero test and the debit
    // amount.
    const int decimals = st.DecimalCount > 0 ? st.DecimalCount : 2;
    const QString s = side(balance, decimals);
    if (s.isEmpty())
        return QString::number(0.0, 'f', decimals);
    // The credit side is formatted with AmountFormat; the debit side prints the magnitude in fixed
    // decimals. Example: -12.5 with 2 decimals gives the debit caption followed by "12.50".
    if (balance > 0) {
        const Notice c = AccountSources::creditCaption();
        return (st.MyArabic ? c.arabic : c.english) + QLatin1Char(' ')
               + DisplayFormat::formatNumber(balance, st.AmountFormat);
    }
    const Notice d = AccountSources::debitCaption();
    return (st.MyArabic ? d.arabic : d.english) + QLatin1Char(' ') + QString::number(-balance, 'f', decimals);
}

Result AccountStatement::buildPrintable(const QString &name, const Sums &s)
{
    Database &db = m_dm.database();
    SqlRunner &sql = m_dm.sqlRunner();
    const AppState &st = m_dm.appState();
    TableCreator creator(db, sql, m_dm.appState());
    if (!creator.createWorkingIfMissing(QStringLiteral("thima")))
        return failure();
    const QString thima = m_dm.ThemaOnePrTb->sqlName();
    // Every earlier row is deleted, so printable() sees only the latest build.
    if (thima.isEmpty() || !sql.DoSql(QStringLiteral("DELETE FROM %1").arg(thima)))
        return failure();
    const auto caption = [&st](const Notice &n) { return st.MyArabic ? n.arabic : n.english; };

    // The rows of every kind with a total, each kind in its file's order.
    for (Movement kind : printOrder) {
        // A kind whose total is exactly 0 adds no rows.
        if (s.of(kind) == 0)
            continue;
        const AccountSources::Source src = AccountSources::of(m_dm, kind);
        const TableFilter::Sql where = AccountSources::sqlOf(
            src.table, TableFilter::equals(src.party, name) && AccountSources::accountRows(kind), db.dialect());
        const QString from = src.table->sqlName();
        if (!where.ok || from.isEmpty())
            return failure();
        QStringList order;
        for (const QString &k : src.table->definition().primaryKey)
            order << db.dialect().identifier(k);
        // Copies every matching row in primary-key order. The caption is bound first, then
        // where.values, matching the order of the placeholders.
        const QString text =
            QStringLiteral("INSERT INTO %1 (TKind, TNo, TDate, %2) SELECT CAST(? AS TEXT), %3, Date1, %4 FROM %5 "
                           "WHERE %6 ORDER BY %7")
                .arg(thima, isDebit(kind) ? QStringLiteral("TDept") : QStringLiteral("TCridet"),
                     db.dialect().asText(src.number), src.amount, from, where.text, order.join(QLatin1Char(',')));
        if (!sql.DoSql(text, QVariantList{caption(AccountSources::accountCaption(kind))} + where.values))
            return failure();
    }

    // The old debts as one row: the first row's number and date, the
    // total as a number on the side it falls.
    if (s.oldDebts != 0) {
        const AccountSources::Source src = AccountSources::of(m_dm, Movement::OldDebts);
        const TableFilter::Sql where = AccountSources::sqlOf(
            src.table, TableFilter::equals(src.party, name) && AccountSources::accountRows(Movement::OldDebts),
            db.dialect());
        bool ok = false;
        const auto first = AccountSources::rows(
            m_dm, QStringLiteral("SELECT No1, Date1 FROM %1 WHERE %2 ORDER BY No1").arg(src.table->sqlName(), where.text),
            where.values, &ok);
        // where.ok is checked only after the query runs; a false value still fails the build.
        if (!where.ok || !ok)
            return failure();
        // With no matching row, both the number and the date are stored empty.
        const QVariantList row = first.value(0);
        // A negative total (the business owes) goes to TCridet as its absolute value; a positive
        // one goes to TDept.
        const bool owedByUs = s.oldDebts < 0;
        if (!sql.DoSql(QStringLiteral("INSERT INTO %1 (TKind, TNo, TDate, %2) VALUES (?, ?, ?, ?)")
                           .arg(thima, owedByUs ? QStringLiteral("TCridet") : QStringLiteral("TDept")),
                       {caption(AccountSources::accountCaption(Movement::OldDebts)),
                        row.isEmpty() ? QVariant(QString()) : QVariant(row.value(0).toString()),
                        row.isEmpty() ? QVariant(QString()) : row.value(1), std::fabs(s.oldDebts)}))
            return failure();
    }

    const QString insertKind = QStringLiteral("INSERT INTO %1 (TKind) VALUES (?)").arg(thima);
    // The separator and the balance line fill only TKind, so their amount columns stay null.
    if (!sql.DoSql(insertKind, {QString(22, QLatin1Char('_'))}) || !sql.DoSql(insertKind, {balanceLine(s.balance())}))
        return failure();
    // An open dataset is refreshed so the grid shows the new rows; a closed one is left alone.
    if (m_dm.ThemaOnePrTb->isActive())
        m_dm.ThemaOnePrTb->refresh();
    return Result::success().touch(m_dm.ThemaOnePrTb->objectName());
}

QList<AccountStatement::Line> AccountStatement::printable(bool *ok)
{
    const QString thima = m_dm.ThemaOnePrTb->sqlName();
    *ok = false;
    if (thima.isEmpty())
        return {};
    const auto found = AccountSources::rows(
        m_dm,
        QStringLiteral("SELECT TKind, TNo, TDate, TDept, TCridet FROM %1 ORDER BY %2")
            .arg(thima, m_dm.database().dialect().rowIdentityColumn()),
        {}, ok);
    QList<Line> out;
    for (const QVariantList &r : found) {
        // The date is parsed as ISO text, and anything else becomes an invalid QDate. Null amounts
        // leave debit and credit unset, as on the separator and balance rows.
        Line l{r.value(0).toString(), r.value(1).toString(), QDate::fromString(r.value(2).toString(), Qt::ISODate),
               {}, {}};
        if (!r.value(3).isNull())
            l.debit = r.value(3).toDouble();
        if (!r.value(4).isNull())
            l.credit = r.value(4).toDouble();
        out << l;
    }
    return out;
}
