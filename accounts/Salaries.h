#pragma once
#include "data/Result.h"

#include <QDate>
#include <QString>

#include <optional>

class TDbForm;

// The employees' salaries of the open year (EmpSTable: a name and the
// salary of each of the twelve months) and the salary entries of the
// completed months (ThETB, the working table the accounts read). The
// table's rules (new rows start at 0, a pending edit is saved on close)
// are attached when the data module is built.
class Salaries {
public:
    explicit Salaries(TDbForm &dm);

    // The months completed on `today` for the open year: m - 1, or m when
    // today is the last day of month m (for February any day after the
    // 27th); a past year has all twelve, a year later than today none.
    static int completedMonths(int openYear, const QDate &today);
    // The last day of month `month` as the entries date it: 31, 30, or 28
    // for February in every year.
    static QDate entryDate(int openYear, int month);

    // The lock on past months: whether the salary of `month` (1 to 12) may
    // no longer be changed. With "Change Prev. Data" every month is open;
    // in the current calendar year the months before today's are closed;
    // in any other year every month.
    static bool monthLocked(int month, bool changePrevData, int openYear, const QDate &today);
    bool monthLocked(int month) const;
    // The warning the grid shows on a closed month (both languages in one).
    static QString lockText();

    // A salary typed into the grid: the employee's month (or, without a
    // month, all twelve), the employee's row made when missing. The name is
    // stored in capitals. Refused on a closed month. Values: Name.
    Result setSalary(const QString &name, std::optional<int> month, double amount);

    // The share of month `month`'s salary due on `today` for the open year:
    // the months before today's in full, today's month by its days so far
    // over its own number of days, later months nothing. A past year is due
    // in full; a year later than today's has nothing due.
    static double dueShare(int month, int openYear, const QDate &today);
    // The salaries due for the months fromMonth..toMonth of the open year
    // (every employee; the Sum tab and the monthly figures count the same).
    // A sum that fails is a failure. Values: Salaries.
    Result dueFor(int fromMonth, int toMonth);

    // Rebuilds the salary entries (ThETB) from scratch: for every employee
    // in name order and every completed month one entry, numbered 1, 2, 3
    // ... across employees. Values: Entries (how many), Months (K).
    Result rebuildEntries();

private:
    TDbForm &m_dm;
};
