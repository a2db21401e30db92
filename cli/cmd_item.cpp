// item add: a catalogue item stored through CodeTable and its rules.

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"

#include <cmath>

namespace {

int runItem(CliContext &ctx)
{
    bool bad = false;
    const auto rate = CliSupport::takeOption(ctx, QStringLiteral("--rate"), bad);
    const auto kind = CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    const auto size = CliSupport::takeOption(ctx, QStringLiteral("--size"), bad);
    const auto location = CliSupport::takeOption(ctx, QStringLiteral("--location"), bad);
    const auto minimum = CliSupport::takeOption(ctx, QStringLiteral("--min"), bad);
    // --service is a flag without a value. removeAll drops every copy of it, so giving it twice
    // still means true, and it never reaches the argument count below.
    const bool service = ctx.args.removeAll(QStringLiteral("--service")) > 0;
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // After the options are taken, exactly three words must remain, e.g. item add A1 "Steel bar"
    // --rate 2.5 leaves add, A1 and Steel bar.
    if (ctx.args.size() != 3 || ctx.args[0] != QLatin1String("add"))
        return CliSupport::usageError(ctx, QStringLiteral("expected: item add CODE DESCRIPTION"));
    // This check runs after the count: item add A1 --x has three words and passes the count, then
    // is refused here as an unknown option.
    for (const QString &a : ctx.args)
        if (a.startsWith(QLatin1String("--")))
            return CliSupport::usageError(ctx, QStringLiteral("unknown option %1").arg(CliSupport::printable(a)));
    const QString code = ctx.args[1];
    const QString description = ctx.args[2];
    bool ok = true;
    double rateValue = 0;
    // The comma operator parses into rateValue and then tests it; text that is no number is
    // refused, and so is a value that is not finite.
    if (rate && (rateValue = rate->toDouble(&ok), !ok || !std::isfinite(rateValue)))
        return CliSupport::usageError(ctx, QStringLiteral("--rate takes a number"));
    int minValue = 0;
    // ok is reused here; it is only tested where the matching option was given.
    if (minimum && (minValue = minimum->toInt(&ok), !ok))
        return CliSupport::usageError(ctx, QStringLiteral("--min takes a whole number"));

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    Table *t = books.dm->CodeTable;
    // A text longer than its column would be cut: refuse instead.
    if (code.trimmed().isEmpty() || code.size() > t->definition().column(QStringLiteral("ItemCode"))->width)
        return CliSupport::failure(ctx, books.text(QStringLiteral("the item code must be 1 to 20 characters"),
                                                   QStringLiteral("رمز المادة من 1 إلى 20 حرفاً")));
    if (description.size() > t->definition().column(QStringLiteral("Discription"))->width)
        return CliSupport::failure(ctx, books.text(QStringLiteral("the description is longer than 100 characters"),
                                                   QStringLiteral("الوصف أطول من 100 حرف")));
    // Text holds a reference to each optional, so the loop reads the options taken above without
    // copying them.
    struct Text {
        const char *field;
        const std::optional<QString> &value;
        const char *english;
        const char *arabic;
    };
    for (const Text &x : {Text{"Kind", kind, "the kind", "النوع"}, Text{"Size", size, "the size", "القياس"},
                          Text{"Location", location, "the location", "المكان"}}) {
        const int width = t->definition().column(QString::fromLatin1(x.field))->width;
        // An absent option is not checked. One longer than its column fails, and the column's
        // width is named in the message; for example, 31 characters against a width of 30 gives
        // "the kind is longer than 30 characters".
        if (x.value && x.value->size() > width)
            return CliSupport::failure(
                ctx, books.text(QStringLiteral("%1 is longer than %2 characters").arg(QLatin1String(x.english)).arg(width),
                                QStringLiteral("%1 أطول من %2 حرفاً").arg(QString::fromUtf8(x.arabic)).arg(width)));
    }
    if (!t->open() || !t->append())
        return CliSupport::failure(ctx, books.failureText(t));
    // Every value must be taken as given, or nothing is stored.
    bool set = t->setValue(QStringLiteral("ItemCode"), code) && t->setValue(QStringLiteral("Discription"), description);
    if (set && rate)
        set = t->setValue(QStringLiteral("Rate"), rateValue);
    if (set && kind)
        set = t->setValue(QStringLiteral("Kind"), *kind);
    if (set && size)
        set = t->setValue(QStringLiteral("Size"), *size);
    if (set && location)
        set = t->setValue(QStringLiteral("Location"), *location);
    if (set && minimum)
        set = t->setValue(QStringLiteral("NotLes"), minValue);
    if (set)
        set = t->setValue(QStringLiteral("IsService"), service);
    if (!set || !t->post()) {
        // The error text is read before cancel, so the reason the value or post was refused is
        // what gets reported.
        const QString why = t->lastError().text(books.state.MyArabic);
        t->cancel();
        return CliSupport::failure(ctx, why);
    }
    // The values are read back from the stored record, so the output shows what post kept.
    ctx.out << "ItemCode=" << CliSupport::printable(t->asString(QStringLiteral("ItemCode"))) << "\n"
            << "Discription=" << CliSupport::printable(t->asString(QStringLiteral("Discription"))) << "\n";
    t->close();
    return 0;
}

CliRegistration reg({.name = QStringLiteral("item"),
                     .arguments = QStringLiteral("add CODE DESCRIPTION [--rate R] [--kind K] [--size S] [--location L] "
                                                 "[--min N] [--service]"),
                     .summary = QStringLiteral("adds an item to the catalogue"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runItem});

} // namespace
