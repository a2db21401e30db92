#pragma once
#include <QString>

#include <array>
#include <optional>

// The month-end goods values of a year kept between runs ("MGoods.txt" in
// the year's folder, line k the value at the end of month k). A month-end
// value costs a stock valuation, so it is kept; a month never worked out is
// an empty line, never a 0 that would read back as a value.
namespace MonthEndGoods {

using Values = std::array<std::optional<double>, 12>;

QString file(const QString &yearDir);
// What the file holds; every month unknown when it is missing or unreadable.
Values load(const QString &yearDir);
// Replaces the file whole; false, with the reason, when it could not.
bool save(const QString &yearDir, const Values &values, QString *error);

} // namespace MonthEndGoods
