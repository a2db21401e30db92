// purchase: a purchase invoice entered as the new-invoice dialog and the
// Purchases tab enter it, through the same table objects and rules.

#include "app/TabPages.h"
#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"
#include "documents/DocumentOperations.h"

namespace {

int runPurchase(CliContext &ctx)
{
    bool bad = false;
    const auto company = CliSupport::takeOption(ctx, QStringLiteral("--company"), bad);
    const auto numberText = CliSupport::takeOption(ctx, QStringLiteral("--number"), bad);
    const auto dateText = CliSupport::takeOption(ctx, QStringLiteral("--date"), bad);
    const auto input = CliSupport::takeOption(ctx, QStringLiteral("--input"), bad);
    const bool credit = ctx.args.removeAll(QStringLiteral("--credit")) > 0;
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (!company || !numberText || !dateText)
        return CliSupport::usageError(ctx, QStringLiteral("--company, --number and --date are required"));
    if (input && *input != QLatin1String("keyboard") && *input != QLatin1String("barcode"))
        return CliSupport::usageError(ctx, QStringLiteral("--input is keyboard or barcode"));
    const bool barcode = input && *input == QLatin1String("barcode");
    QList<CliLine> lines;
    if (const int status = takeCliLines(ctx, lines))
        return status;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    AppState &state = books.state;
    // As the Purchases tab with the new-invoice dialog: its page current,
    // the input mode given.
    state.CurrentTab = TabPage::Purchases;
    state.Options.MainInputInvRG = barcode ? 1 : 0;
    Table *header = books.dm->InvoiceSTable;
    if (!books.dm->CodeTable->open() || !header->open() || !books.dm->InvoiceOneTable->open())
        return CliSupport::failure(ctx, books.failureText(header));

    Transaction all(books.session.db);
    if (!all.isActive())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the books are in use on another workstation"),
                                                   QStringLiteral("الدفاتر مستخدمة على جهاز آخر")));
    DocumentOperations ops(*books.dm);
    auto fail = [&](const Result &r) {
        // Dropped before the roll-back, which shows the stored rows again
        // and would otherwise store what is still being edited.
        books.dropEdits();
        all.rollback();
        return CliSupport::failure(ctx, r.text(state.MyArabic));
    };

    Result r = ops.newPurchaseInvoice(*company, Dates::ReadDateText(*dateText), *numberText, credit);
    if (!r)
        return fail(r);
    {
        // The totals run once, when the document is finished.
        DocumentRules::TotalsAtEnd totalsAtEnd(books.rules());
        for (const CliLine &l : lines) {
            if (barcode) {
                r = ops.scanLine(DocKind::Purchase, l.code, l.quantity, l.rate);
            } else {
                // The chooser leaves the line open for the quantity and price.
                r = ops.appendItem(DocKind::Purchase, l.code);
                if (r)
                    r = ops.enterLine(DocKind::Purchase, l.quantity, l.rate);
            }
            if (!r)
                return fail(r);
        }
    }
    r = ops.finishDocument(DocKind::Purchase);
    if (!r)
        return fail(r);
    if (!all.commit())
        return CliSupport::failure(ctx, books.failureText(header));
    ctx.out << "InvoiceNo=" << CliSupport::printable(r.value(QStringLiteral("InvoiceNo")).toString()) << "\n"
            << "TotalAmount=" << books.amount(r.value(QStringLiteral("TotalAmount")).toDouble()) << "\n";
    return 0;
}

CliRegistration reg({.name = QStringLiteral("purchase"),
                     .arguments = QStringLiteral("--company NAME --number TEXT --date D/M/YYYY [--credit] "
                                                 "[--input keyboard|barcode] LINE..."),
                     .summary = QStringLiteral("enters a purchase invoice (LINE: CODE[:QTY[:RATE]])"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runPurchase});

}   // namespace
