#pragma once
#include "printing/Currency.h"

#include <QString>
#include <optional>

// The two ready-made currencies offered by the currency dialog. Both are
// divided into 100 parts.
MoneySpec syrMoneyPreset();   // Syrian pound: feminine currency, masculine sub-unit
MoneySpec uaeMoneyPreset();   // UAE dirham: masculine currency and sub-unit

// A preset by its name, "SYR" or "UAE" (case and surrounding blanks ignored,
// so the dialog's item "UAE " is found too). Empty when the name is unknown.
std::optional<MoneySpec> moneyPresetByName(const QString &name);

// A currency name as it is stored: at most MoneySpec::MaxNameLength
// characters. A surrogate pair is never split.
QString cutMoneyName(const QString &name);

// The record with every name cut as above; numbers and flags unchanged.
MoneySpec withCutMoneyNames(MoneySpec money);
