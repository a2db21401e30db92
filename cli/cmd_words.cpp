// morvane-cli words: amounts written out in English and Arabic words, as
// they are printed on bills and vouchers.

#include "cli/CliSupport.h"
#include "data/AppState.h"
#include "data/OptionsFile.h"
#include "printing/AmountInWords.h"
#include "printing/MoneyPresets.h"

#include <QRegularExpression>

namespace {

// An amount as a total box shows it: optional "-", digits with optional
// thousands commas, optional "." and decimals.
bool looksLikeAmount(const QString &text)
{
    // Every part of the pattern is optional, so "", "-", "," and "." match it alone; the second
    // test is what demands at least one digit. Commas are not checked for position: "12,34"
    // matches as well as "1,234".
    static const QRegularExpression amount(QStringLiteral(R"(^-?[0-9,]*\.?[0-9]*$)"));
    return amount.match(text).hasMatch() && text.contains(QRegularExpression(QStringLiteral("[0-9]")));
}

// The currency kept in the data directory's options; empty when none was
// ever specified.
MoneySpec storedMoneySpec(const QString &dataDir)
{
    // Without --data the command still runs: an empty MoneySpec comes back and no options file is
    // read.
    if (dataDir.isEmpty())
        return MoneySpec{};
    AppState state;
    loadOptionsFile(state, dataDir);
    return state.Money;
}

int runWords(CliContext &ctx)
{
    // preset stays empty unless --currency named a known currency; digits 0 means the chosen
    // currency's own PartDigits are kept.
    std::optional<MoneySpec> preset;
    int digits = 0;
    QStringList amounts;

    QStringList args = ctx.args;
    bool optionsEnded = false;
    // Options and amounts may be mixed in any order, and a later --currency or --digits replaces
    // an earlier one. After "--" every word is an amount, so "-- -5" passes -5, which would
    // otherwise be refused as an unknown option.
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (optionsEnded) {
            amounts << a;
        } else if (a == QLatin1String("--")) {
            optionsEnded = true;
        } else if (a == QLatin1String("--currency")) {
            if (args.isEmpty())
                return CliSupport::usageError(ctx, QStringLiteral("--currency needs UAE or SYR"));
            const QString name = args.takeFirst();
            preset = moneyPresetByName(name);
            if (!preset)
                return CliSupport::usageError(
                    ctx, QStringLiteral("unknown currency '%1' (use UAE or SYR)").arg(CliSupport::printable(name)));
        } else if (a == QLatin1String("--digits")) {
            // "--digits" as the last word gets an empty value, which fails the 2-or-3 check like
            // any other wrong value.
            const QString value = args.isEmpty() ? QString() : args.takeFirst();
            if (value != QLatin1String("2") && value != QLatin1String("3"))
                return CliSupport::usageError(ctx, QStringLiteral("--digits needs 2 or 3"));
            digits = value.toInt();
        } else if (a.startsWith(QLatin1Char('-'))) {
            return CliSupport::usageError(ctx, QStringLiteral("unknown option '%1' (put -- before a negative amount)")
                                                   .arg(CliSupport::printable(a)));
        } else {
            amounts << a;
        }
    }

    if (amounts.isEmpty())
        return CliSupport::usageError(ctx, QStringLiteral("no amount given"));
    for (const QString &a : amounts)
        if (!looksLikeAmount(a))
            return CliSupport::usageError(
                ctx, QStringLiteral("'%1' is not an amount (like 1,234.50 or -5)").arg(CliSupport::printable(a)));

    // --currency wins over the stored options, and --digits is laid over whichever was chosen:
    // "--currency SYR --digits 3" keeps the SYR names with 3 part digits.
    MoneySpec money;
    if (preset) {
        money = *preset;
    } else {
        money = storedMoneySpec(ctx.dataPath);
    }
    if (digits != 0)
        money.PartDigits = digits;

    // Every amount is checked before any is written, so that a script gets
    // all the sentences or none.
    QList<AmountWordsText> sentences;
    for (const QString &a : amounts) {
        sentences << AmountInWords(a, money);
        if (sentences.back().tooLarge)
            return CliSupport::failure(ctx, a + QStringLiteral(": ") + amountTooLargeText(false));
    }
    // Each amount gives two lines, English then Arabic, in the order the amounts were given.
    for (const AmountWordsText &words : sentences)
        ctx.out << words.english << "\n" << words.arabic << "\n";
    return 0;
}

CliRegistration reg({.name = QStringLiteral("words"),
                     .arguments = QStringLiteral("[--currency UAE|SYR] [--digits 2|3] [--] AMOUNT..."),
                     .summary = QStringLiteral("amounts in English and Arabic words"),
                     .data = CliData::Optional,
                     .takesArguments = true,
                     .handler = &runWords});

} // namespace
