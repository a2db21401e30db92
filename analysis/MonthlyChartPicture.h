#pragma once
#include "analysis/MonthlyFigures.h"
#include "data/Result.h"

#include <QImage>
#include <QString>

// The three charts of the monthly panel painted into one picture, one above
// the other, for the command line (which has no window to put Qt Charts in).
// The series are MonthlyCharts'; amounts are labelled with the currency's
// decimals; month numbers run left to right in both languages.
namespace MonthlyChartPicture {

QImage paint(const MonthlyFigures::Table &t, bool arabic, int decimals);
// Writes the picture (PNG); a failure names the file.
Result save(const MonthlyFigures::Table &t, bool arabic, int decimals, const QString &path);

} // namespace MonthlyChartPicture
