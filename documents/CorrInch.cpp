/*
 * Rewrites inch and foot marks as words, then shrinks runs of blanks. The order matters: doubled
 * apostrophes become inches before single ones become feet, so 12'' x 3' gives "12 Inch x 3 Foot".
 */
#include "documents/CorrInch.h"

QString CorrInch(const QString &text)
{
    QString s = text;
    s.replace(QStringLiteral("''"), QStringLiteral(" Inch "));
    s.replace(QLatin1Char('\''), QStringLiteral(" Foot "));
    s.replace(QLatin1Char('"'), QStringLiteral(" Inch "));
    QString out;
    out.reserve(s.size());
    for (const QChar c : s) {
        if (c == QLatin1Char(' ') && out.endsWith(QLatin1Char(' ')))
            continue;
        out += c;
    }
    if (out.endsWith(QLatin1Char(' ')))
        out.chop(1);
    return out;
}
