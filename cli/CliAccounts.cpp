#include "cli/CliAccounts.h"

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
    bool ok = false;
    const double v = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString cliCell(const QString &text)
{
    return CliSupport::printable(text).replace(QLatin1Char('\t'), QLatin1Char(' '));
}
