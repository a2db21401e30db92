// print: a trade document to a PDF file, on the bill layout, the layout for
// a customer's stationery or the 80 mm receipt, through the same print
// operation as the Sale and Purchases tabs. Writing the file is a real
// print: the document is marked printed as the screen marks it.

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "printing/BillLayoutChoice.h"
#include "printing/BillPrinting.h"
#include "printing/ReportOutput.h"

namespace {

int runPrint(CliContext &ctx)
{
    bool bad = false;
    const auto layoutWord = CliSupport::takeOption(ctx, QStringLiteral("--layout"), bad);
    const auto lang = CliSupport::takeOption(ctx, QStringLiteral("--lang"), bad);
    const auto pdf = CliSupport::takeOption(ctx, QStringLiteral("--pdf"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (!pdf || pdf->isEmpty())
        return CliSupport::usageError(ctx, QStringLiteral("--pdf FILE is required"));
    std::optional<BillLayoutKind> layout;
    if (layoutWord) {
        if (*layoutWord == QLatin1String("customer"))
            layout = BillLayoutKind::Customer;
        else if (*layoutWord == QLatin1String("receipt"))
            layout = BillLayoutKind::Receipt;
        else if (*layoutWord == QLatin1String("standard"))
            layout = BillLayoutKind::Standard;
        else
            return CliSupport::usageError(ctx, QStringLiteral("--layout takes standard, customer or receipt"));
    }
    if (lang && *lang != QLatin1String("ar") && *lang != QLatin1String("en"))
        return CliSupport::usageError(ctx, QStringLiteral("--lang takes ar or en"));
    CliDocument doc;
    if (const int status = takeCliDocument(ctx, doc))
        return status;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    if (lang)
        books.state.MyArabic = *lang == QLatin1String("ar");
    BillPrintRequest request;
    request.kind = doc.kind;
    request.number = doc.number;
    request.company = doc.company.value_or(QString());
    // Without --layout, the paper the print design chose, as the screens.
    request.layout = layout ? *layout : BillLayoutChoice::chosen(books.state);
    request.arabic = books.state.MyArabic;
    PdfOutput output(*pdf);
    const Result r = BillPrinting(*books.dm).print(request, output);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    ctx.out << "Pages=" << r.value(QStringLiteral("Pages")).toInt() << "\n";
    ctx.out << "Printed=" << r.value(QStringLiteral("Printed")).toString() << "\n";
    return 0;
}

CliRegistration print({.name = QStringLiteral("print"),
                       .arguments = QStringLiteral("--kind bill|price|to-us|from-us|purchase NUMBER [--company NAME] "
                                                   "[--layout standard|customer|receipt] [--lang ar|en] --pdf FILE"),
                       .summary = QStringLiteral("a document to PDF; marks it printed (Pages=, Printed=)"),
                       .data = CliData::Books,
                       .year = CliYear::Existing,
                       .takesArguments = true,
                       .handler = &runPrint,
                       .paints = true});

} // namespace
