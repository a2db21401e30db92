#pragma once
#include "data/Result.h"

#include <QDate>
#include <QString>

#include <optional>

class TDbForm;

// The old debts (opening balances) of the open year, OldTable: rows 0 to 20
// are the business's own (0 capital, 1 goods, 2 cash at the start of the
// year), rows from 21 up the opening balances of customers and suppliers.
// One operation per user action of the old-debts tab; the rule of the table
// (a pending edit saved on close) is attached by VoucherRules.
class OldDebts {
public:
    explicit OldDebts(TDbForm &dm);

    static constexpr int FirstPartyRow = 21;

    // What showing the tab does to the rows: the reserved rows 0, 1 and 2
    // that are missing are inserted with amount 0, dated 31 December of the
    // year before the open year and named in the interface language. A
    // stored row is never touched. Values: Inserted (how many).
    Result insertReservedRows();

    // An old-debt row as typed into the grid: the row numbered `no1`
    // (and named `name`, when several share the number) is changed, or a
    // new one made. The name is stored in capitals; a new row is dated 31
    // December of the year before unless a date is given. Refused while
    // the previous-data lock closes the tab, and for a party row (21 and
    // up) with an amount and no name. Values: No1, Name, Amount.
    struct Entry {
        std::optional<QString> name;
        std::optional<QString> about;
        std::optional<double> amount;
        QDate date;   // invalid: unchanged (for a new row: 31 December before)
    };
    Result setOldDebt(int no1, const Entry &entry);

    // The date the reserved rows carry: the last day of the previous year.
    QDate openingDate() const;

private:
    TDbForm &m_dm;
};
