/*
 * Helpers of the account commands: they turn the words pay and credit into voucher kinds, read
 * amounts through AmountRounding, check the --amount and --date options together, and turn a text
 * into one tab-separated cell.
 */
#include "cli/CliAccounts.h"

#include "data/AmountRounding.h"
#include "documents/Dates.h"

#include "cli/CliSupport.h"

#include <cmath>

std::optional<VoucherKind> parseVoucherKind(const QString &word)
{
    if (word == QLatin1String("pay"))
        return VoucherKind::Pay;
    if (word == QLatin1String("credit"))
        return VoucherKind::Credit;
    return std::nullopt;
}

std::optional<double> parseAmount(const QString &text)
{
    return AmountRounding::readAmount(text);
}

int readAmountAndDate(CliContext &ctx, const std::optional<QString> &amountText,
                      const std::optional<QString> &dateText, std::optional<double> *amount, QDate *date)
{
    // The amount is checked before the date, so a missing amount is reported even when the date is
    // bad too.
    if (!amountText)
        return CliSupport::usageError(ctx, QStringLiteral("--amount is required"));
    *amount = parseAmount(*amountText);
    if (!*amount)
        return CliSupport::usageError(ctx, QStringLiteral("--amount takes a number"));
    // Without --date the caller's date is left as it was.
    if (dateText && !(*date = Dates::ReadDateText(*dateText)).isValid())
        return CliSupport::usageError(ctx, QStringLiteral("--date takes a date D/M/YYYY"));
    return 0;
}

QString cliCell(const QString &text)
{
    // Tabs become spaces so the text cannot split its line into extra cells.
    return CliSupport::printable(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
}
