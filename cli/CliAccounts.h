#pragma once
#include "accounts/VoucherRules.h"
#include "cli/CliCommand.h"

#include <QDate>
#include <QString>

#include <optional>

// Helpers of the account commands (vouchers, old debts, headings,
// salaries).

// "pay" or "credit"; nullopt for another word.
std::optional<VoucherKind> parseVoucherKind(const QString &word);
// A plain finite number ("nan" and "inf" are no amounts).
std::optional<double> parseAmount(const QString &text);
// --amount X, required, and --date D/M/YYYY, optional, as the voucher and
// old-debt commands take them: 0, or the usage error already said.
int readAmountAndDate(CliContext &ctx, const std::optional<QString> &amountText,
                      const std::optional<QString> &dateText, std::optional<double> *amount, QDate *date);
// A text as one cell of a tab-separated line.
QString cliCell(const QString &text);
