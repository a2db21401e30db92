#pragma once
#include <QString>

// The currency names used when an amount is written in words, with the
// Arabic grammatical forms. Kept in memory for the whole run and stored in
// lines 41 to 51 of "Options.txt". Every name is at most nine characters.
struct MoneySpec {
    static constexpr int MaxNameLength = 9;

    QString AMoneyName;   // Arabic singular of the currency
    QString EMoneyName;   // English name of the currency
    QString APartName;    // Arabic singular of the sub-unit
    QString EPartName;    // English name of the sub-unit
    QString Money2Name;   // Arabic dual of the currency
    QString Part2Name;    // Arabic dual of the sub-unit
    QString Money3Name;   // Arabic plural of the currency
    QString Part3Name;    // Arabic plural of the sub-unit
    int PartDigits = 0;   // 2: divided into 100; 3: divided into 1000
    bool MoneyMale = false;
    bool PartMale = false;

    bool operator==(const MoneySpec &) const = default;
};
