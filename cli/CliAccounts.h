#pragma once
#include "accounts/VoucherRules.h"

#include <QString>

#include <optional>

// Helpers of the account commands (vouchers, old debts, headings,
// salaries).

// "pay" or "credit"; nullopt for another word.
std::optional<VoucherKind> parseVoucherKind(const QString &word);
// A plain finite number ("nan" and "inf" are no amounts).
std::optional<double> parseAmount(const QString &text);
// A text as one cell of a tab-separated line.
QString cliCell(const QString &text);
