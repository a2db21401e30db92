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

    // Rebuilds the salary entries (ThETB) from scratch: for every employee
    // in name order and every completed month one entry, numbered 1, 2, 3
    // ... across employees. Values: Entries (how many), Months (K).
    Result rebuildEntries();

private:
    TDbForm &m_dm;
};
