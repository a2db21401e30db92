/*
 * Prints a figure, turning any value that rounds to zero at the shown decimals into 0.
 */
#include "cli/CliFigures.h"

#include "cli/CliBooks.h"

#include <cmath>

QString cliFigure(const CliBooks &books, double v)
{
    const int decimals = books.state.DecimalCount > 0 ? books.state.DecimalCount : 2;
    if (std::llround(v * std::pow(10.0, decimals)) == 0)
        v = 0;
    return books.amount(v);
}
