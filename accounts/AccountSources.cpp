/*
 * Maps each kind of movement to the table, the party, amount and number columns, and the sign that
 * decide how it moves a party's balance, and builds the conditions choosing which rows count. The
 * accounts list, the cash box and the statements take a Source from of() or all(), turn an
 * accountRows() or cash condition into SQL with sqlOf() against that table's definition, and run
 * it through rows(). The caption functions give the panel labels, whose signs match the signs of
 * of().
 */
#include "accounts/AccountSources.h"

#include "accounts/OldDebts.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlDialect.h"
#include "data/SqlRunner.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace AccountSources {

namespace {

const QString Name = QStringLiteral("Name");
const QString Company = QStringLiteral("Company");
const QString Amount = QStringLiteral("Amount");
const QString TotalAmount = QStringLiteral("TotalAmount");
const QString No1 = QStringLiteral("No1");
const QString InvoiceNo = QStringLiteral("InvoiceNo");

}   // namespace

Source of(TDbForm &dm, Movement kind)
{
    switch (kind) {
    // Sign +1 adds the amount to what the business owes the party; -1 subtracts it. Vouchers and
    // old debts name the party in Name, the four document files in Company.
    case Movement::Receipts: return {kind, dm.CreditTable, Name, Amount, No1, +1};
    case Movement::Payments: return {kind, dm.PayTable, Name, Amount, No1, -1};
    case Movement::Purchases: return {kind, dm.InvoiceSTable, Company, TotalAmount, InvoiceNo, +1};
    case Movement::Sales: return {kind, dm.SaleSTable, Company, TotalAmount, InvoiceNo, -1};
    case Movement::ToUs: return {kind, dm.BToUsSTable, Company, TotalAmount, InvoiceNo, +1};
    case Movement::FromUs: return {kind, dm.BFromUsSTable, Company, TotalAmount, InvoiceNo, -1};
    case Movement::Salaries: return {kind, dm.ThETB, Name, Amount, No1, +1};
    case Movement::OldDebts: return {kind, dm.OldTable, Name, Amount, No1, -1};
    }
    // Reached only for a value outside the enum; the returned Source has no table.
    return {};
}

QList<Source> all(TDbForm &dm)
{
    QList<Source> out;
    // Listed in the enum's order, which is the order rebuild() joins its SELECTs and binds their
    // values.
    for (Movement m : {Movement::Receipts, Movement::Payments, Movement::Purchases, Movement::Sales, Movement::ToUs,
                       Movement::FromUs, Movement::Salaries, Movement::OldDebts})
        out << of(dm, m);
    return out;
}

TableFilter unstarred()
{
    // The negation of "Star equals *": every voucher not marked with a star.
    return !TableFilter::equals(QStringLiteral("Star"), QStringLiteral("*"));
}

TableFilter cashDocument()
{
    // The purchase file spells its column "Cash", the others "CASH"; column
    // names are matched without regard to case.
    return TableFilter::equals(QStringLiteral("Cash"), QStringLiteral("0"))
           || TableFilter::equals(QStringLiteral("Cash"), QString());
}

TableFilter accountRows(Movement kind)
{
    switch (kind) {
    case Movement::Receipts:
    // Both voucher files count only their unstarred rows toward a party's account.
    case Movement::Payments: return unstarred();
    case Movement::Purchases:
    case Movement::Sales:
    case Movement::ToUs:
    case Movement::FromUs: return TableFilter::equals(QStringLiteral("Cash"), QStringLiteral("1"));
    // The empty filter: every salary entry moves an account.
    case Movement::Salaries: return TableFilter();
    // Rows 0 to 20 are the business's own (capital, goods, cash): never a
    // party's debt, whatever name they carry.
    case Movement::OldDebts: return TableFilter::greaterOrEqual(No1, OldDebts::FirstPartyRow);
    }
    return TableFilter();
}

TableFilter::Sql sqlOf(const Table *table, const TableFilter &filter, const SqlDialect &dialect)
{
    // The condition is built against the table's own definition, so column names are resolved as
    // that file spells them; the false argument is passed on as toSql expects it.
    return filter.toSql(table->definition(), false, dialect);
}

QList<QVariantList> rows(TDbForm &dm, const QString &sql, const QVariantList &values, bool *ok)
{
    *ok = false;
    QSqlError error;
    // A null query means the statement did not run; the error text goes to the diagnostic log with
    // the statement.
    QSqlQuery *q = dm.database().runKept(sql, values, &error);
    if (!q) {
        dm.sqlRunner().logFailure(sql, error.text());
        return {};
    }
    QList<QVariantList> out;
    // The column count is taken once from the result's record, so every row carries the same
    // number of values.
    const int columns = q->record().count();
    while (q->next()) {
        QVariantList row;
        for (int c = 0; c < columns; ++c)
            row << q->value(c);
        out << row;
    }
    // An error can also arise while stepping through rows; it is checked after the loop so a
    // half-read result is discarded rather than returned.
    const bool failed = q->lastError().isValid();
    if (failed)
        dm.sqlRunner().logFailure(sql, q->lastError().text());
    // Releases the query's result set once every row has been copied out.
    q->finish();
    *ok = !failed;
    return failed ? QList<QVariantList>() : out;
}

Notice accountCaption(Movement kind)
{
    switch (kind) {
    // Each caption carries the sign its movement has in of(), so the panel shows how it enters the
    // balance.
    case Movement::Receipts: return {QStringLiteral("سندات القبض +"), QStringLiteral("Credit Vo. +")};
    case Movement::Payments: return {QStringLiteral("سندات الصرف -"), QStringLiteral("Pay Vo. -")};
    case Movement::Purchases: return {QStringLiteral("فواتير شراء مؤجلة +"), QStringLiteral("Credit Purchases +")};
    case Movement::Sales: return {QStringLiteral("فواتير بيع مؤجلة -"), QStringLiteral("Credit Sales -")};
    case Movement::ToUs: return {QStringLiteral("مرتجع إلينا +"), QStringLiteral("Back To Us +")};
    case Movement::FromUs: return {QStringLiteral("مرتجع منا مؤجل"), QStringLiteral("Credit back From us")};
    case Movement::Salaries: return {QStringLiteral("رواتب الموظفين +"), QStringLiteral("Salaries +")};
    case Movement::OldDebts: return {QStringLiteral("الذمم القديمة -"), QStringLiteral("Old Dept -")};
    }
    return {};
}

Notice debitCaption()
{
    return {QStringLiteral("مدين  "), QStringLiteral("Dept ")};
}

Notice creditCaption()
{
    return {QStringLiteral("دائن   "), QStringLiteral("Credit")};
}

} // namespace AccountSources
