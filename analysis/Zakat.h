#pragma once
#include "data/Result.h"

#include <QString>

class TDbForm;

// The zakat of the open year: 2.5 % of the zakatable wealth (cash in hand,
// the goods in stock at the year's end, the debts owed to the business,
// less the debts it owes and the debts the user declares dead), a rate for
// a lunar year of 354 days scaled to the days of the Gregorian year.
//
// Gathering reads the cash box of the whole year, the stock valued at
// 31 December and the accounts list over every account, without touching
// what the Store tab or the accounts view show (their end date, search and
// filter stay as the user left them).
class Zakat {
public:
    explicit Zakat(TDbForm &dm);

    struct Inputs {
        int year = 0;
        int days = 0;          // 365, or 366 in a leap year
        double cash = 0;
        double goods = 0;
        double credit = 0;     // owed to the business, as a positive figure
        double debt = 0;       // owed by the business, as a positive figure
    };
    struct Outcome {
        double dead = 0;
        double total = 0;
        double zakat = 0;
    };

    static int daysOfYear(int year);

    // Values: Year, Days, Cash, Goods, Credit, Debt.
    Result gather(Inputs *out);

    // The dead debts as typed: a number from 0 up to the credit, else
    // refused ("Error AMOUNT") with what is allowed. An empty text is 0.
    static Result readDead(const QString &text, const Inputs &in, int decimals, double *dead);
    // The zakatable total and the zakat; a total of zero or less owes none.
    static Outcome compute(const Inputs &in, double dead);

private:
    TDbForm &m_dm;
};
