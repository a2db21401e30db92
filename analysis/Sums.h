#pragma once
#include "data/Result.h"
#include "data/TableFilter.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDbForm;

// How the business did over a period (the Sum tab): the purchases, sales,
// both kinds of returns, payments and receipts of the period, the payments
// under each standard payment heading, the salaries due and the net result.
// The lists the tab shows beside the totals take their rows through the
// same conditions (`documents`, `vouchers`), so a total and its list always
// count the same rows. The monthly figures run this for each month.
class Sums {
public:
    explicit Sums(TDbForm &dm);

    struct Heading {
        QString bayan;
        double amount = 0;
    };

    struct Figures {
        double purchases = 0;   // I: every purchase invoice, cash and on account
        double sales = 0;       // S: every sale bill
        double toUs = 0;        // goods customers returned (refunded to them)
        double fromUs = 0;      // goods returned to suppliers (refunded to us)
        double payments = 0;    // P: starred only while "Effect on Win only"
        double receipts = 0;    // C: the same for receipts
        double salaries = 0;    // W: the salaries due for the period
        QList<Heading> headings;   // payments under a standard heading, by heading
        double headingsTotal = 0;  // PO

        double other() const { return payments - headingsTotal; }
        // A refunded sale is no profit, and goods sent back to a supplier
        // are no purchase: the returns enter the net beside the totals.
        double net() const { return (sales - toUs) + receipts - (purchases - fromUs) - payments - salaries; }
    };

    // The documents dated From..To, both days counted.
    static TableFilter documents(const QDate &from, const QDate &to);
    // The vouchers dated From..To; only the starred ones (an income or
    // expense of the business) when `winOnly`.
    static TableFilter vouchers(const QDate &from, const QDate &to, bool winOnly);

    // Everything above for the period. A sum that fails fails the whole:
    // no figure is shown from a part of them. Values: Purchases, Sales,
    // ToUs, FromUs, Payments, Receipts, Salaries, Net, Headings (PO), Other.
    Result compute(const QDate &from, const QDate &to, bool winOnly, Figures *out = nullptr);

    // The figures of each month of `year` (headings aside), in one reading
    // of each source grouped by month: month k's are what compute() gives
    // for the first to the last day of month k. `out` gets twelve.
    Result computeMonths(int year, bool winOnly, QList<Figures> *out);

private:
    Result failure() const;

    TDbForm &m_dm;
};
