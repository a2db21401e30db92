#pragma once
#include "data/Result.h"

#include <QString>

#include <functional>

class TDbForm;

// What a new year takes over from the year before it (the balances, the
// cash, the stock, the employees) is worked out by the figures of the
// accounts, which the year store does not know. The accounts register the
// one step that does it, with one static object in one of their files:
//
//     static const YearCarryRegistration carry([](const YearCarryJob &job) { ... });
//
// and the year store runs it while the new year is still in its scratch
// place: whatever it returns, a failure means nothing is moved into place.
struct YearCarryJob {
    // A data module of its own bound to the previous year (its state a copy
    // of the caller's with OpenYear = the previous year): the figures read
    // that year whole, whatever the screens of the caller filter or show.
    TDbForm &previous;
    int previousYear = 0;
    int year = 0;
    // The database file of the year being built, attached and holding its
    // eighteen empty tables (the employees' table emptied).
    QString target;
    // One progress step; may be empty.
    std::function<void()> step;
};

// Writes what is carried into `target`; the values of the result are what
// was carried (the command line prints them as Name=value).
using YearCarry = std::function<Result(const YearCarryJob &job)>;

struct YearCarryRegistration {
    explicit YearCarryRegistration(YearCarry carry);
};

// The registered step; null when no subsystem registered one.
const YearCarry *registeredYearCarry();
