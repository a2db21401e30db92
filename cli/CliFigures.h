#pragma once
#include <QString>

struct CliBooks;

// An amount of the account figures as the commands print it: DecimalCount
// decimals, no separators, and a figure that rounds to zero printed as 0
// (never "-0.00").
QString cliFigure(const CliBooks &books, double v);
