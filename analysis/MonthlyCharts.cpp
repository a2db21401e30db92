/*
 * Builds the same three charts on each call, in the order they are stacked in the picture:
 * purchases and sales as red and dark-green bars, the net win as dark-blue bars, and the month-end
 * goods as a lime-green line. Each series reads its value from one field of MonthlyFigures::Month.
 */
#include "analysis/MonthlyCharts.h"

namespace MonthlyCharts {

QList<Chart> charts()
{
    using M = MonthlyFigures::Month;
    return {
        {QStringLiteral("SalesChart"),
         Notice{QStringLiteral("المشتريات والمبيعات"), QStringLiteral("Purchases and Sales")},
         {{Notice{QStringLiteral("المشتريات"), QStringLiteral("Purchases")}, QColor(Qt::red), true,
           [](const M &m) { return m.purchases; }},
          {Notice{QStringLiteral("المبيعات"), QStringLiteral("Sales")}, QColor(Qt::darkGreen), true,
           [](const M &m) { return m.sales; }}}},
        {QStringLiteral("WinChart"),
         Notice{QStringLiteral("الربح الصافي"), QStringLiteral("Net Win")},
         {{Notice{QStringLiteral("الربح الصافي"), QStringLiteral("Net Win")}, QColor(0, 0, 139), true,
           [](const M &m) { return m.win; }}}},
        {QStringLiteral("GoodsChart"),
         Notice{QStringLiteral("البضاعة"), QStringLiteral("Goods")},
         {{Notice{QStringLiteral("البضاعة"), QStringLiteral("Goods")}, QColor(50, 205, 50), false,
           [](const M &m) { return m.goods; }}}},
    };
}

} // namespace MonthlyCharts
