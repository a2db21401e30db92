#pragma once
#include "data/Notice.h"
#include "data/TableFilter.h"

#include <QList>
#include <QVariant>
#include <QString>

class TDbForm;
class SqlDialect;
class Table;

// The files a party's account and the cash box are gathered from, one per
// kind of movement, as the statement panels and the cash box name them.
// The accounts list, the statement of one account and the cash box all read
// them through here, so that a figure and the rows shown beside it never
// disagree about which file, column or rows they mean.
namespace AccountSources {

enum class Movement { Receipts, Payments, Purchases, Sales, ToUs, FromUs, Salaries, OldDebts };

struct Source {
    Movement kind;
    Table *table = nullptr;   // the table object reading the file
    QString party;            // Name or Company
    QString amount;           // Amount or TotalAmount
    QString number;           // No1 or InvoiceNo
    int sign = 1;             // +1: the business owes the party more (credit)
};

// One source per movement, in the order of Movement.
QList<Source> all(TDbForm &dm);
Source of(TDbForm &dm, Movement kind);

// Rows that move a party's account: unstarred vouchers (an empty star is
// no star), documents on account, old debts from row 21 on, every salary
// entry.
TableFilter accountRows(Movement kind);
// Documents paid in cash: "0" or empty.
TableFilter cashDocument();
// Unstarred vouchers; an empty star counts as none.
TableFilter unstarred();

// A condition on a source's table as SQL with bound values.
TableFilter::Sql sqlOf(const Table *table, const TableFilter &filter, const SqlDialect &dialect);

// Every row of a query, each as its columns' values; *ok false (and the
// statement in the diagnostic log) when it failed.
QList<QVariantList> rows(TDbForm &dm, const QString &sql, const QVariantList &values, bool *ok);

// The caption of a movement's panel in the accounts view, with its sign.
Notice accountCaption(Movement kind);
// The captions the balance box takes: the debit side and the credit side.
Notice debitCaption();
Notice creditCaption();

} // namespace AccountSources
