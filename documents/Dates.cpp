/*
 * Formats and reads the books' dd/mm/yyyy date texts and works out the From and To dates of the
 * totals view's period controls. The period dates are composed as texts and read back through
 * ReadDateText, the same reader a typed date goes through. An impossible day such as 31/2/2025
 * gives an invalid QDate. dateInOpenYear builds the two-language refusal for a record dated in
 * another year.
 */
#include "documents/Dates.h"

#include <QRegularExpression>

namespace Dates {

// Day and month are padded to two digits and the year to four, so 5 January 2025 becomes
// "05/01/2025".
QString DateText(const QDate &date)
{
    if (!date.isValid())
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

QDate ReadDateText(const QString &text)
{
    // The pattern is anchored and allows blanks around the date only. "5/1/2025" gives QDate(2025,
    // 1, 5); "31/02/2025" matches the pattern but QDate makes it invalid.
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2})/(\\d{1,2})/(\\d{4})\\s*$"));
    const auto m = form.match(text);
    if (!m.hasMatch())
        return {};
    return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
}

// An invalid date gives an empty text, so two invalid dates count as the same day.
bool SameDay(const QDate &a, const QDate &b) { return DateText(a) == DateText(b); }

// For example, "05/01/2025" becomes "05.01.2025".
QString ToSqlDate(const QString &dateText)
{
    QString copy = dateText;
    copy.replace(QLatin1Char('/'), QLatin1Char('.'));
    return copy;
}

QDate LastDateInMonth(const QDate &date)
{
    if (!date.isValid())
        return {};
    const int y = date.year();
    const int m = date.month();
    // For example, February 2024 gives 29 through the year-divisible-by-4 test, and February 2100
    // falls outside the range, where QDate::isLeapYear gives 28.
    int day = 31;
    switch (m) {
    case 4: case 6: case 9: case 11: day = 30; break;
    case 2:
        // Every fourth year inside 1901..2099; the full rule outside it.
        day = (y > 1900 && y < 2100) ? (y % 4 == 0 ? 29 : 28) : (QDate::isLeapYear(y) ? 29 : 28);
        break;
    default: break;
    }
    return QDate(y, m, day);
}

static QDate fromNumbers(int d, int m, int y)
{
    // The texts the period choices compose carry no leading zeros; reading
    // them back goes through the same reader as a typed date.
    return ReadDateText(QStringLiteral("%1/%2/%3").arg(d).arg(m).arg(y));
}

PeriodChoice DateHRGClick(int item, const QDate &today, const QDate &currentFrom, const QDate &currentTo)
{
    // Both dates start as the current ones. Only FromTo returns before runFromChange is set, so
    // choosing it changes no date and triggers no recomputation.
    PeriodChoice c;
    c.showFromTo = item == int(Period::FromTo);
    c.showMonth = item == int(Period::Month);
    c.from = currentFrom;
    c.to = currentTo;
    const int y = today.year(), m = today.month(), d = today.day();
    switch (Period(item)) {
    case Period::All:
        c.to = ReadDateText(QStringLiteral("31/12/2099"));
        c.from = ReadDateText(QStringLiteral("01/01/1900"));
        break;
    case Period::ThisYear:
        c.to = fromNumbers(31, 12, y);
        c.from = fromNumbers(1, 1, y);
        break;
    case Period::Month:
        // The month of today, first to last day. (Taking the last day of
        // the From date held before the choice would give a To earlier
        // than From whenever the previous choice was another month.)
        c.from = fromNumbers(1, m, y);
        c.to = LastDateInMonth(c.from);
        break;
    case Period::Today:
        c.to = fromNumbers(d, m, y);
        c.from = c.to;
        break;
    case Period::FromTo:
        return c;
    }
    c.runFromChange = true;
    return c;
}

PeriodChoice MonthStep(const QDate &from, int step)
{
    PeriodChoice c;
    c.showMonth = true;
    // The month never leaves From's year: From 15/01/2025 stepped down gives 01/01/2025 to
    // 31/01/2025.
    int month = from.month();
    if (step < 0 && month > 1)
        --month;
    else if (step > 0 && month < 12)
        ++month;
    c.from = fromNumbers(1, month, from.year());
    c.to = LastDateInMonth(c.from);
    c.runFromChange = true;
    return c;
}

QString MonthBoxText(const QDate &from)
{
    const QString text = DateText(from);
    // The month is the text between the first and second slash: "05/03/2025" gives "03". An
    // invalid date gives an empty text, no slash is found, and the result is empty.
    const int first = text.indexOf(QLatin1Char('/'));
    const int second = text.indexOf(QLatin1Char('/'), first + 1);
    if (first < 0 || second < 0)
        return {};
    return text.mid(first + 1, second - first - 1);
}

SearchBoxChoice FindHCBClick(bool checked, const QDate &today, const QDate &currentFrom, const QDate &currentTo)
{
    SearchBoxChoice s;
    // The period is reset to All whether the box was checked or not; only the group's visibility
    // and the recomputation follow the box.
    s.period = DateHRGClick(int(Period::All), today, currentFrom, currentTo);
    s.showGroup = checked;
    s.recompute = checked;
    return s;
}

Result dateInOpenYear(const QDate &date, int openYear, const Notice &record)
{
    // An open year of 0 or less, an invalid date, or a date in the open year passes. Otherwise the
    // date is shown as dd/MM/yyyy in both messages.
    if (openYear <= 0 || !date.isValid() || date.year() == openYear)
        return Result::success();
    const QString shown = date.toString(QStringLiteral("dd/MM/yyyy"));
    return Result::failure(QStringLiteral("The date %1 is not in %2, the year open: %3 of another year belongs "
                                          "to that year's books.")
                               .arg(shown)
                               .arg(openYear)
                               .arg(record.english),
                           QStringLiteral("التاريخ %1 ليس في سنة %2 المفتوحة: %3 سنة أخرى مكانه دفاتر تلك السنة.")
                               .arg(shown)
                               .arg(openYear)
                               .arg(record.arabic));
}

} // namespace Dates
