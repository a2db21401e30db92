// copy-lines: the lines of one document appended to another, as the copy
// and paste menu items of the Sale and Purchases tabs do it (up to 50
// lines, each through the line rules, then the totals).

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/BillUtilities.h"

namespace {

int runCopyLines(CliContext &ctx)
{
    bool bad = false;
    const auto fromWord = CliSupport::takeOption(ctx, QStringLiteral("--from-kind"), bad);
    const auto fromCompany = CliSupport::takeOption(ctx, QStringLiteral("--from-company"), bad);
    const auto toWord = CliSupport::takeOption(ctx, QStringLiteral("--to-kind"), bad);
    const auto toCompany = CliSupport::takeOption(ctx, QStringLiteral("--to-company"), bad);
    // All four options share bad, so a missing value after any of them gives one usage error.
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (!fromWord || !toWord)
        return CliSupport::usageError(ctx, QStringLiteral("--from-kind and --to-kind are required"));
    const auto from = parseDocKind(*fromWord, true);
    const auto to = parseDocKind(*toWord, true);
    if (!from || !to)
        return CliSupport::usageError(ctx, QStringLiteral("a kind is bill, price, to-us, from-us or purchase"));
    // The two numbers, in the order of their kinds on the line.
    QStringList numbers;
    // What remains after the options are taken must be plain numbers; any leftover --word is
    // reported as unknown instead of being read as a number.
    for (const QString &a : std::as_const(ctx.args)) {
        if (a.startsWith(QLatin1String("--")))
            return CliSupport::usageError(ctx, QStringLiteral("unknown option %1").arg(CliSupport::printable(a)));
        numbers << a;
    }
    // For example, --from-kind bill 12 --to-kind bill 15 leaves 12 and 15, so numbers[0] is FROM
    // and numbers[1] is TO; one or three numbers are refused.
    if (numbers.size() != 2)
        return CliSupport::usageError(ctx, QStringLiteral("expected the numbers FROM and TO"));
    if (!isDocumentNumber(*from, numbers[0]) || !isDocumentNumber(*to, numbers[1]))
        return CliSupport::usageError(ctx, QStringLiteral("NUMBER is a whole number"));

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    QString why;
    BillUtilities &bills = BillUtilities::of(*books.dm);
    // The steps follow the menus in order: show the source, copy, show the target, paste. Each
    // show gives its reason in why, and a negative return from either click is a failure whose
    // text lastFailure gives in the session's language.
    if (!showDocument(books, *from, numbers[0], fromCompany, &why))
        return CliSupport::failure(ctx, why);
    if (bills.CopyMenuClick() < 0)
        return CliSupport::failure(ctx, bills.lastFailure(books.state.MyArabic));
    if (!showDocument(books, *to, numbers[1], toCompany, &why))
        return CliSupport::failure(ctx, why);
    // pasted is the number of lines appended to the target, printed as Lines=.
    const int pasted = bills.PasteMenuClick();
    if (pasted < 0)
        return CliSupport::failure(ctx, bills.lastFailure(books.state.MyArabic));
    // The target kind's header table is read after the paste, so TotalAmount is the total that
    // includes the new lines, formatted by books.amount.
    Table *header = books.rules().headerTable(*to);
    ctx.out << "Lines=" << pasted << "\n"
            << "TotalAmount=" << books.amount(header->asDouble(QStringLiteral("TotalAmount"))) << "\n";
    return 0;
}

CliRegistration reg({.name = QStringLiteral("copy-lines"),
                     .arguments = QStringLiteral("--from-kind K FROM [--from-company C] --to-kind K TO [--to-company C]"),
                     .summary = QStringLiteral("appends the first 50 lines of one document to another"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runCopyLines});

} // namespace
