#include "data/PrefixSearch.h"

namespace PrefixSearch {

TableFilter filter(const QString &field, const QString &text)
{
    if (text.isEmpty())
        return {};
    return TableFilter::range(field, text, text + RangeEnd)
           && (TableFilter::equals(field, text) || TableFilter::greaterOrEqual(field, text + QLatin1Char(' ')));
}

bool matches(const QString &value, const QString &text)
{
    if (text.isEmpty())
        return true;
    if (value == text)
        return true;
    // QString compares by UTF-16 code unit; every character of the range
    // lies in the Basic Multilingual Plane, where that is code-point order.
    return QString::compare(text + QLatin1Char(' '), value) <= 0 && QString::compare(value, text + RangeEnd) <= 0;
}

} // namespace PrefixSearch
