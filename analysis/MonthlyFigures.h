#pragma once
#include "data/Result.h"

#include <QDate>
#include <QList>

class TDbForm;

// The monthly panel: for each month of the open year up to the current one,
// the purchases, the sales, the net of the month (the Sum tab's net with
// only starred vouchers), the value of the goods at the month's end and the
// profit (the net plus the change in the goods over the month); the later
// months are 0. The profit of January is measured from the goods at the
// start of the year.
//
// Month-end goods are kept in MonthEndGoods and reused while the month marks
// say nothing changed: a change in month k changes every month-end from k
// on, so months k..current are worked out again, in one reading of the books
// (StockList::valuesAt). The marks are read from disk, where every
// workstation writes them; only the months worked out again lose theirs, and
// only when nobody wrote marks meanwhile and the values were kept.
class MonthlyFigures {
public:
    explicit MonthlyFigures(TDbForm &dm);

    struct Month {
        int month = 0;
        bool counted = false;   // up to the current month
        double purchases = 0;
        double sales = 0;
        double net = 0;
        double goods = 0;
        double win = 0;
    };
    struct Table {
        int currentMonth = 0;
        double goodsAtStart = 0;   // G0
        QList<Month> months;       // 1..12
        double purchases = 0;
        double sales = 0;
        double net = 0;
        double win = 0;
        QList<int> recomputed;     // the months whose goods were worked out now
    };

    // The last month counted: today's month in the current calendar year,
    // 12 for a past year, none (0) for a year built ahead of today.
    static int currentMonth(int openYear, const QDate &today);

    // Fills the table and the chart table (MnthsChartTB). Values:
    // GoodsAtStart, Purchases, Sales, Net, Win, Recomputed (how many months).
    Result fill(Table *out);

private:
    Result fillChart(const Table &t);
    QString yearDir() const;

    TDbForm &m_dm;
};
