#pragma once
#include "data/Result.h"
#include <QDate>
#include <QString>

// Calendar days as the books write them. A day is shown and typed as the
// date text "dd/mm/yyyy" (reading accepts a day and a month of one or two
// digits), and written into SQL texts in the SQL date form, the date text
// with "." for "/". Widget-free: the Sum tab's period controls and every
// screen that shows a date call these.
namespace Dates {

// "dd/mm/yyyy"; empty for an invalid date.
QString DateText(const QDate &date);
// A date text of one- or two-digit day and month and a four-digit year
// ("5/1/2025", "05/01/2025"); an invalid QDate otherwise.
QDate ReadDateText(const QString &text);
// Two dates are the same day when their date texts are equal.
bool SameDay(const QDate &a, const QDate &b);

// The SQL date form: every "/" replaced by "."; a text without "/" comes
// back unchanged.
QString ToSqlDate(const QString &dateText);
// The last day of the date's month and year. February has 29 days in every
// year divisible by 4 (true for every year from 1901 to 2099; years outside
// that range follow the full calendar rule).
QDate LastDateInMonth(const QDate &date);

// The period choices of the totals view ("Date Option": "All", "This Year",
// "Month", "Today", "From-To").
enum class Period { All = 0, ThisYear = 1, Month = 2, Today = 3, FromTo = 4 };

// What a choice of the period group does to the From and To dates and to
// the period controls.
struct PeriodChoice {
    QDate from;
    QDate to;
    bool showFromTo = false;      // FromHLabel, ToHLabel, FromHFind1, ToHFind1
    bool showMonth = false;       // MonthSB and MonthEdit
    bool runFromChange = false;   // From was set: the From change follows
};

// DateHRGClick: item 0 to 4 chosen on `today`; "From-To" keeps the current
// dates and only shows the pickers.
PeriodChoice DateHRGClick(int item, const QDate &today, const QDate &currentFrom, const QDate &currentTo);

// The month stepping of MonthSB: From moves to the first and To to the last
// day of the previous (step -1) or next (step +1) month of From's year;
// January stays January going down and December stays December going up.
PeriodChoice MonthStep(const QDate &from, int step);
inline PeriodChoice MonthSBDownClick(const QDate &from) { return MonthStep(from, -1); }
inline PeriodChoice MonthSBUpClick(const QDate &from) { return MonthStep(from, +1); }

// The month box MonthEdit after a change of From: the two-digit month of
// From's date text ("03").
QString MonthBoxText(const QDate &from);

// FindHCBClick: the period group goes back to "All" whether the box was
// checked or unchecked; it is shown exactly when checked.
struct SearchBoxChoice {
    PeriodChoice period;
    bool showGroup = false;
    bool recompute = false;       // the totals run only while the group is shown
};
SearchBoxChoice FindHCBClick(bool checked, const QDate &today, const QDate &currentFrom, const QDate &currentTo);

// A date for the books of the open year: a record of another year belongs
// to that year's books (its cash, its account and its stock would count in
// the wrong year). `record` names it in both languages ("a voucher",
// "سند"). No year open, or no date, is no refusal.
Result dateInOpenYear(const QDate &date, int openYear, const Notice &record);

} // namespace Dates
