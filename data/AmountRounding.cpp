/*
 * Writes a double with a fixed number of decimals by rounding its 15-significant-digit decimal
 * text, not the binary value. The digits of the scientific form are placed around the decimal
 * point and padded, then rounded half away from zero by hand, and leading zeros are stripped.
 * rounded reads that text back as a double. readAmount parses typed input, optionally dropping
 * commas.
 */
#include "data/AmountRounding.h"

#include <algorithm>
#include <cmath>

namespace AmountRounding {

QString fixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QString();
    // Negative decimals are treated as 0.
    decimals = std::max(0, decimals);
    // d.dddddddddddddde±x: 15 significant digits and where the point goes.
    const QString sci = QString::number(std::fabs(value), 'e', 14);
    const int e = sci.indexOf(QLatin1Char('e'));
    const int exponent = sci.mid(e + 1).toInt();
    QString digits = sci.left(e);
    digits.remove(QLatin1Char('.'));
    // Digits before the point: exponent + 1 (none or leading zeros for a
    // fraction).
    int point = exponent + 1;
    // 0.0375 to 2 decimals: exponent -2, so point is -1. Two zeros are prepended ("00375…") and
    // point becomes 1, so keep is 3, giving "003". The next digit is 7, so it rounds up to "004"
    // and the result is "0.04".
    if (point <= 0) {
        digits.prepend(QString(-point + 1, QLatin1Char('0')));
        point = 1;
    } else if (point > digits.size()) {
        digits.append(QString(point - digits.size(), QLatin1Char('0')));
    }
    const int keep = point + decimals;
    if (digits.size() < keep)
        digits.append(QString(keep - digits.size(), QLatin1Char('0')));
    const bool up = digits.size() > keep && digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9')) {
                digits[i] = QLatin1Char('0');
            } else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        // A carry past the first digit adds one: 9.995 to 2 decimals keeps "999" with a 5 after
        // it, carries to "000", and becomes "1000" with point 2, giving "10.00".
        if (i < 0) {
            digits.prepend(QLatin1Char('1'));
            ++point;
        }
    }
    QString whole = digits.left(point);
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    QString out = whole;
    if (decimals > 0)
        out += QLatin1Char('.') + digits.mid(point, decimals);
    const bool zero = std::all_of(out.cbegin(), out.cend(),
                                  [](QChar c) { return c == QLatin1Char('0') || c == QLatin1Char('.'); });
    // A value that rounds to all zeros loses its sign: -0.001 to 2 decimals gives "0.00".
    if (value < 0 && !zero)
        out.prepend(QLatin1Char('-'));
    return out;
}

double rounded(double value, int decimals)
{
    if (!std::isfinite(value))
        return value;
    return fixed(value, decimals).toDouble();
}

std::optional<double> readAmount(const QString &typed, bool grouped)
{
    QString text = typed.trimmed();
    // Only commas are removed; the finiteness check below refuses any text that reads as an
    // infinity or nan.
    if (grouped)
        text.remove(QLatin1Char(','));
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

} // namespace AmountRounding
