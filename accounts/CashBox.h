#pragma once
#include "accounts/AccountSources.h"
#include "data/Result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDbForm;

// The cash box: every movement of money in and out of the till over a
// period (every voucher, starred or not, and every document paid in cash,
// whether or not it names a party), its sums and the cash balance. The
// movement list is CashOneTable (the working table CashOne of this
// workstation); the figures count exactly the rows it lists.
class CashBox {
public:
    explicit CashBox(TDbForm &dm);

    // The five choices of "Date Option".
    enum class Period { All = 0, ThisMonth = 1, Today = 2, Day = 3, UpToDay = 4 };
    // The period a command names: all, month, today, day or upto.
    static std::optional<Period> periodNamed(const QString &word);

    // The period on Date1: nothing for All; this month of the open year;
    // today; the day given; the open year's first day up to the day given.
    // Day and UpToDay need a valid date; without one there is no period
    // (and no figure), never the whole year in its place.
    struct Range {
        bool valid = true;
        TableFilter vouchers;    // the condition on both voucher files
        TableFilter documents;   // the condition on the four document files
    };
    Range range(Period period, const QDate &day) const;
    // Whether the period counts the cash at the start of the year.
    static bool countsOpeningCash(Period period) { return period == Period::All || period == Period::UpToDay; }

    struct Figures {
        double payments = 0;    // withdrawals
        double receipts = 0;    // deposits
        double purchases = 0;   // withdrawals
        double sales = 0;       // deposits
        double toUs = 0;        // withdrawals: refunds paid to customers
        double fromUs = 0;      // deposits: refunds received from suppliers
        std::optional<double> openingCash;   // only for All and Up to day

        double withdrawals() const { return payments + purchases + toUs; }
        double deposits() const { return receipts + sales + fromUs + openingCash.value_or(0); }
        double balance() const { return deposits() - withdrawals(); }
    };

    // The six sums of the period and the opening cash when the period
    // counts it. Values: FirstCash (All and Up to day), Withdrawals,
    // Deposits, Balance, then Payments, Receipts, Purchases, Sales, ToUs,
    // FromUs. A sum that fails, or an invalid date, is a failure: no figure.
    Result figures(Period period, const QDate &day, Figures *out = nullptr);

    // The movement list of the period made again: payments, receipts,
    // purchases, sales, returns from us, returns to us. Values: Rows.
    Result refillList(Period period, const QDate &day);

    // What choosing a period does: the list and the figures (the values of
    // figures()).
    Result show(Period period, const QDate &day, Figures *out = nullptr);

    struct Movement {
        QString name;
        QString kind;
        QString bondNo;
        QDate date;
        double dept = 0;
        double credit = 0;
    };
    // The movement list as last made, in its order (name, date, kind,
    // number); *ok false when unreadable.
    QList<Movement> movements(bool *ok);

    // The kind letter of a movement in the list.
    static QString kindLetter(AccountSources::Movement kind);

private:
    Result failure() const;
    Result invalidDate() const;
    TableFilter conditionOf(AccountSources::Movement kind, const Range &r) const;

    TDbForm &m_dm;
};
