/*
 * Runs the print forms that write a statement, a registered list or a voucher to a PDF file. run
 * takes --pdf and --lang off the arguments first, wherever they stand, and the first remaining
 * word then chooses the form; anything else is treated as a voucher. Each form checks its own
 * arguments, opens the books and applies the --lang override. It then prints the page count on
 * ctx.out, or one failure line on ctx.err.
 */
#include "cli/CliPrintLists.h"

#include "accounts/AccountBalances.h"
#include "accounts/StatementList.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliListRequest.h"
#include "cli/CliSupport.h"
#include "printing/GridPrinting.h"
#include "printing/ListRegistry.h"
#include "printing/ListTable.h"
#include "printing/ReportOutput.h"
#include "printing/VoucherPrinting.h"

namespace {

// The separate --kind VALUE form wins over --kind=VALUE, and only the first --kind= argument is
// read.
bool isVoucherKind(const CliContext &ctx)
{
    const qsizetype at = ctx.args.indexOf(QStringLiteral("--kind"));
    if (at >= 0)
        return parseVoucherKind(ctx.args.value(at + 1)).has_value();
    for (const QString &a : ctx.args)
        if (a.startsWith(QLatin1String("--kind=")))
            return parseVoucherKind(a.mid(7)).has_value();
    return false;
}

// The shared ending of the statement and list forms: a failed print becomes one failure line, and
// a success prints Pages=N.
int printed(CliContext &ctx, CliBooks &books, const Result &r)
{
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    ctx.out << "Pages=" << r.value(QStringLiteral("Pages")).toInt() << "\n";
    return 0;
}

int printVoucher(CliContext &ctx, const QString &pdf, const std::optional<bool> &arabic)
{
    bool bad = false;
    const auto kindWord = CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    const auto name = CliSupport::takeOption(ctx, QStringLiteral("--name"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // Once both options have left ctx.args, exactly one word must remain, the voucher number; two
    // words or none are a usage error.
    if (ctx.args.size() != 1)
        return CliSupport::usageError(ctx, QStringLiteral("expected one voucher NUMBER"));
    VoucherPrintRequest request;
    // Relies on the arguments holding a kind word that parseVoucherKind accepts, which is what
    // handles() tests.
    request.kind = *parseVoucherKind(kindWord.value_or(QString()));
    request.number = ctx.args.takeFirst();
    request.name = name.value_or(QString());
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    if (arabic)
        books.state.MyArabic = *arabic;
    // The request carries the language after the --lang override, so the voucher text and the
    // failure text agree.
    request.arabic = books.state.MyArabic;
    PdfOutput output(pdf);
    const Result r = VoucherPrinting(*books.dm).print(request, output);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    ctx.out << "Pages=" << r.value(QStringLiteral("Pages")).toInt() << "\n"
            << "Printed=" << r.value(QStringLiteral("Printed")).toString() << "\n";
    return 0;
}

int printStatement(CliContext &ctx, const QString &pdf, const std::optional<bool> &arabic)
{
    if (ctx.args.size() != 1)
        return CliSupport::usageError(ctx, QStringLiteral("expected: print statement NAME"));
    const QString name = ctx.args.takeFirst();
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    if (arabic)
        books.state.MyArabic = *arabic;
    // The accounts tab is made current and the balances are rebuilt before the statement list is
    // built, the same order the accounts command uses.
    books.state.CurrentTab = TabPage::Accounts;
    if (const Result built = AccountBalances(*books.dm).rebuild(); !built)
        return CliSupport::failure(ctx, built.text(books.state.MyArabic));
    ListTable list;
    if (const Result built = statementList(*books.dm, name, list); !built)
        return CliSupport::failure(ctx, built.text(books.state.MyArabic));
    return printed(ctx, books, PdfOutput(pdf).send(GridPrinting::gridReport(list, books.state.clock.today())));
}

int printList(CliContext &ctx, const QString &pdf, const std::optional<bool> &arabic)
{
    int status = 0;
    const ListDefinition *list = CliListRequest::takeList(ctx, &status);
    if (!list)
        return status;
    CliBooks books;
    ListTable table;
    // buildList takes the list's options and rejects leftovers before the books open.
    if ((status = CliListRequest::buildList(ctx, *list, arabic, books, table)))
        return status;
    const QDate today = books.state.clock.today();
    // The stock list has a layout of its own.
    const Report report = list->name == QLatin1String("stock")
                              ? GridPrinting::stockReport(table, today, true, books.state.MyArabic)
                              : GridPrinting::gridReport(table, today);
    return printed(ctx, books, PdfOutput(pdf).send(report));
}

} // namespace

namespace CliPrintLists {

bool handles(const CliContext &ctx)
{
    const QString first = ctx.args.value(0);
    // Only the first argument is tested for statement or list; a voucher kind may stand anywhere.
    return first == QLatin1String("statement") || first == QLatin1String("list") || isVoucherKind(ctx);
}

int run(CliContext &ctx)
{
    bool bad = false;
    const auto pdf = CliSupport::takeOption(ctx, QStringLiteral("--pdf"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (!pdf || pdf->isEmpty())
        return CliSupport::usageError(ctx, QStringLiteral("--pdf FILE is required"));
    std::optional<bool> arabic;
    if (const int status = CliListRequest::takeLanguage(ctx, arabic))
        return status;
    // For example, print statement X --pdf out.pdf leaves [statement, X]; statement is dropped and
    // printStatement gets [X].
    const QString first = ctx.args.value(0);
    if (first == QLatin1String("statement")) {
        ctx.args.removeFirst();
        return printStatement(ctx, *pdf, arabic);
    }
    if (first == QLatin1String("list")) {
        ctx.args.removeFirst();
        return printList(ctx, *pdf, arabic);
    }
    return printVoucher(ctx, *pdf, arabic);
}

} // namespace CliPrintLists
