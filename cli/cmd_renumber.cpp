// renumber: the lines of one document numbered 1, 2, ... in their order, as
// the renumber buttons of the Sale and Purchases tabs do it.

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/BillUtilities.h"

namespace {

int runRenumber(CliContext &ctx)
{
    bool bad = false;
    const auto kindWord = CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    const auto company = CliSupport::takeOption(ctx, QStringLiteral("--company"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (!kindWord)
        return CliSupport::usageError(ctx, QStringLiteral("--kind is required"));
    const auto kind = parseDocKind(*kindWord, true);
    if (!kind)
        return CliSupport::usageError(ctx, QStringLiteral("--kind is bill, price, to-us, from-us or purchase"));
    if (ctx.args.size() != 1 || ctx.args[0].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected one document NUMBER"));
    const QString number = ctx.args[0];
    bool isInteger = false;
    number.toInt(&isInteger);
    if (*kind != DocKind::Purchase && !isInteger)
        return CliSupport::usageError(ctx, QStringLiteral("NUMBER is a whole number"));

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    QString why;
    if (!showDocument(books, *kind, number, company, &why))
        return CliSupport::failure(ctx, why);
    BillUtilities &bills = BillUtilities::of(*books.dm);
    const bool ok = *kind == DocKind::Purchase ? bills.ReNumIClick() : bills.ReNumSClick();
    if (!ok)
        return CliSupport::failure(ctx, bills.lastFailure(books.state.MyArabic));
    ctx.out << "Lines=" << books.dm->documents()->lineTable(*kind)->recordCount() << "\n";
    return 0;
}

CliRegistration reg({.name = QStringLiteral("renumber"),
                     .arguments = QStringLiteral("--kind bill|price|to-us|from-us|purchase NUMBER [--company NAME]"),
                     .summary = QStringLiteral("numbers the lines of a document 1, 2, ... in their order"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runRenumber});

} // namespace
