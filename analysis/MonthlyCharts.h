#pragma once
#include "analysis/MonthlyFigures.h"
#include "data/Notice.h"

#include <QColor>
#include <QList>

#include <functional>

// What the three charts of the monthly panel draw: which column of the
// chart table each series takes and how it looks. The panel draws them with
// Qt Charts, the command line into a picture; both read them from here.
namespace MonthlyCharts {

struct Series {
    Notice name;
    QColor color;
    bool bars = true;   // bars with their values shown; else a line without points
    std::function<double(const MonthlyFigures::Month &)> value;
};

struct Chart {
    QString objectName;
    Notice title;
    QList<Series> series;
};

// Purchases and sales; the profit; the month-end goods.
QList<Chart> charts();

} // namespace MonthlyCharts
