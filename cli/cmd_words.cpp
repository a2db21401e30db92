// morvane-cli words: amounts written out in English and Arabic words, as
// they are printed on bills and vouchers.

#include "cli/CliCommand.h"
#include "data/AppState.h"
#include "data/OptionsFile.h"
#include "printing/AmountInWords.h"
#include "printing/MoneyPresets.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

// An amount as a total box shows it: optional "-", digits with optional
// thousands commas, optional "." and decimals.
bool looksLikeAmount(const QString &text)
{
    static const QRegularExpression amount(QStringLiteral(R"(^-?[0-9,]*\.?[0-9]*$)"));
    return amount.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

// The currency kept in the data directory's options; empty when none was
// ever specified.
MoneySpec storedMoneySpec(const QString &dataDir)
{
    if (dataDir.isEmpty())
        return MoneySpec{};
    AppState state;
    loadOptionsFile(state, dataDir);
    return state.Money;
}

int runWords(CliContext &ctx)
{
    std::optional<MoneySpec> preset;
    int digits = 0;
    QStringList amounts;

    QStringList args = ctx.args;
    bool optionsEnded = false;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (optionsEnded) {
            amounts << a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--currency")) {
            if (args.isEmpty()) {
                ctx.err << "morvane-cli words: --currency needs UAE or SYR\n";
                return 2;
            }
            const QString name = args.takeFirst();
            preset = moneyPresetByName(name);
            if (!preset) {
                ctx.err << "morvane-cli words: unknown currency '" << name << "' (use UAE or SYR)\n";
                return 2;
            }
        } else if (a == QLatin1String("--digits")) {
            const QString value = args.isEmpty() ? QString() : args.takeFirst();
            if (value != QLatin1String("2") && value != QLatin1String("3")) {
                ctx.err << "morvane-cli words: --digits needs 2 or 3\n";
                return 2;
            }
            digits = value.toInt();
        } else if (a.startsWith(QLatin1Char('-'))) {
            ctx.err << "morvane-cli words: unknown option '" << a
                    << "' (put -- before a negative amount)\n";
            return 2;
        } else {
            amounts << a;
        }
    }

    if (amounts.isEmpty()) {
        ctx.err << "morvane-cli words: no amount given; usage: words [--currency UAE|SYR] "
                   "[--digits 2|3] [--] AMOUNT...\n";
        return 2;
    }
    for (const QString &a : amounts) {
        if (!looksLikeAmount(a)) {
            ctx.err << "morvane-cli words: '" << a << "' is not an amount (like 1,234.50 or -5)\n";
            return 2;
        }
    }

    MoneySpec money;
    if (preset) {
        money = *preset;
    } else {
        if (!ctx.dataDir.isEmpty() && !QFileInfo(ctx.dataDir).isDir()) {
            ctx.err << "morvane-cli words: no data directory at " << QDir::toNativeSeparators(ctx.dataDir)
                    << "\n";
            return 2;
        }
        money = storedMoneySpec(ctx.dataDir);
    }
    if (digits != 0)
        money.PartDigits = digits;

    for (const QString &a : amounts) {
        const AmountWordsText words = AmountInWords(a, money);
        ctx.out << words.english << "\n" << words.arabic << "\n";
    }
    return 0;
}

CliRegistration reg(QStringLiteral("words"),
                    QStringLiteral("words [--currency UAE|SYR] [--digits 2|3] [--] AMOUNT...   "
                                   "amounts in English and Arabic words"),
                    &runWords);

} // namespace
