#pragma once
#include <QDate>

// The date the program takes as today. Every rule that depends on the
// calendar (the year start-up opens, the year a new build creates, the
// status-bar date) asks the clock carried by the application state, never
// the system clock itself, so that a test can set the day it runs on.
class Clock {
public:
    QDate today() const { return m_fixed.isValid() ? m_fixed : QDate::currentDate(); }
    int currentYear() const { return today().year(); }

    // From now on `today()` is `date`; an invalid date returns to the system
    // clock.
    void setToday(const QDate &date) { m_fixed = date; }
    bool isFixed() const { return m_fixed.isValid(); }

    bool operator==(const Clock &) const = default;

private:
    QDate m_fixed;
};
