#pragma once
#include "data/Result.h"
#include "data/TableFilter.h"

#include <QList>
#include <QString>

#include <optional>

class TDbForm;

// The accounts list: one row per customer, supplier or employee with the
// balance of every movement of the open year (Th1Tb, the working table
// Th1Tmp of this workstation). A balance is positive when the business
// owes the party, negative when the party owes the business.
//
// The list and its totals are computed here and nowhere else: the accounts
// tab, morvane-cli accounts, the zakat window and the new-year build take
// them from these functions.
class AccountBalances {
public:
    explicit AccountBalances(TDbForm &dm);

    // What the accounts view shows of the list: names beginning with a
    // prefix, and (hideZero) only balances that do not read as zero in the
    // currency's decimals.
    struct Filter {
        QString prefix;
        bool hideZero = false;
    };
    // The largest amount that still reads as zero: 0.009 with two decimals,
    // 0.0009 with three.
    static double zeroThreshold(int decimals);
    // The filter as a condition on the list's table (the screen puts it on
    // Th1Tb; reading the list here uses the same).
    TableFilter listFilter(const Filter &filter) const;

    // Builds the list from scratch, in one statement: the salary entries of
    // the completed months are made again first. A name that is empty is
    // never listed. Values: Accounts (how many).
    Result rebuild();

    struct Totals {
        double positive = 0;   // what the business owes
        double negative = 0;   // what others owe the business, as a negative sum
        double sum() const { return positive + negative; }
    };
    // The totals of the accounts the filter lists, over the list as last
    // built; no value when they could not be read.
    std::optional<Totals> totals(const Filter &filter);
    std::optional<Totals> totals() { return totals(Filter()); }

    struct Account {
        QString name;
        double balance = 0;
    };
    // The accounts the filter lists, by name; *ok false when they could not
    // be read.
    QList<Account> accounts(const Filter &filter, bool *ok);

    // What the zakat window and the new-year build take: the list rebuilt
    // and its totals over every account, whatever a screen filters. Values:
    // Sum, Positive, Negative.
    Result totalsOverAllAccounts(Totals *out = nullptr);

private:
    Result failure() const;

    TDbForm &m_dm;
};
