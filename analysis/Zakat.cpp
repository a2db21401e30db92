/*
 * Works out the zakat of the open year in three steps that the caller runs in order. gather reads
 * three sources: the cash box over Period::All, the stock valued on 31 December and the totals
 * over every account. Its first failure is returned at once, so no partial Inputs reach the
 * caller. readDead then checks the user's dead-debt text against the credit that gather found.
 * compute combines the Inputs and the dead debts into the zakatable total and the amount due.
 */
#include "analysis/Zakat.h"

#include "accounts/AccountBalances.h"
#include "accounts/CashBox.h"
#include "accounts/StockList.h"
#include "data/AmountRounding.h"
#include "data/AppState.h"
#include "data/DataModule.h"

#include <QDate>

#include <algorithm>
#include <cmath>

Zakat::Zakat(TDbForm &dm) : m_dm(dm) {}

int Zakat::daysOfYear(int year)
{
    return QDate::isLeapYear(year) ? 366 : 365;
}

Result Zakat::gather(Inputs *out)
{
    const AppState &s = m_dm.appState();
    Inputs in;
    in.year = s.OpenYear;
    in.days = daysOfYear(in.year);

    CashBox::Figures cash;
    if (const Result r = CashBox(m_dm).figures(CashBox::Period::All, QDate(), &cash); !r)
        return r;
    in.cash = cash.balance();

    QList<double> goods;
    // valuesAt gives one value per date asked; value(0) yields 0 if the list comes back empty.
    if (const Result r = StockList(m_dm).valuesAt({QDate(in.year, 12, 31)}, &goods); !r)
        return r;
    in.goods = goods.value(0);

    AccountBalances::Totals totals;
    if (const Result r = AccountBalances(m_dm).totalsOverAllAccounts(&totals); !r)
        return r;
    // The negative total holds the balances owed to the business as a negative sum, so it is
    // negated: a negative total of -500 gives a credit of 500.
    in.credit = -totals.negative;
    in.debt = totals.positive;

    // out may be null; the same six figures also travel in the Result's values.
    if (out)
        *out = in;
    return Result::success()
        .set(QStringLiteral("Year"), in.year)
        .set(QStringLiteral("Days"), in.days)
        .set(QStringLiteral("Cash"), in.cash)
        .set(QStringLiteral("Goods"), in.goods)
        .set(QStringLiteral("Credit"), in.credit)
        .set(QStringLiteral("Debt"), in.debt);
}

Result Zakat::readDead(const QString &text, const Inputs &in, int decimals, double *dead)
{
    // Commas are taken as thousands separators, so "1,250.5" reads as 1250.5.
    const QString typed = QString(text).remove(QLatin1Char(',')).trimmed();
    if (typed.isEmpty()) {
        *dead = 0;
        return Result::success();
    }
    bool ok = false;
    const double v = typed.toDouble(&ok);
    // Dead debts are part of what others owe the business: never below 0,
    // never above the whole of it.
    const double cap = AmountRounding::rounded(in.credit, decimals);
    // Both sides are compared after rounding to the shown decimals. With a credit of 100.004 at 2
    // decimals the cap is 100.00, and a typed 100 passes. The unrounded typed value is what gets
    // stored.
    if (!ok || !std::isfinite(v) || v < 0 || AmountRounding::rounded(v, decimals) > cap) {
        const QString most = AmountRounding::fixed(std::max(0.0, cap), decimals);
        return Result::failure(
            QStringLiteral("Error AMOUNT: the dead debts must be a number from 0 up to the credit, %1.").arg(most),
            QStringLiteral("Error AMOUNT: الديون الميتة رقم من 0 حتى مجموع ديونك، %1.").arg(most));
    }
    *dead = v;
    return Result::success();
}

Zakat::Outcome Zakat::compute(const Inputs &in, double dead)
{
    Outcome o;
    o.dead = dead;
    o.total = in.cash + in.goods + in.credit - in.debt - dead;
    // 2.5 % for a lunar year, scaled to the days of the Gregorian one;
    // nothing is due on wealth of zero or less.
    o.zakat = o.total > 0 ? double(in.days) * (o.total / 100.0 * 2.5) / 354.0 : 0.0;
    return o;
}
