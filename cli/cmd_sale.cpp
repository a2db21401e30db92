// sale: a sales-side document (sale bill, price list, return to us or from
// us) entered as the Sale tab enters it, through the same table objects
// and rules.

#include "app/TabPages.h"
#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"
#include "documents/DocumentOperations.h"

namespace {

int runSale(CliContext &ctx)
{
    bool bad = false;
    const auto kindWord = CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    const auto company = CliSupport::takeOption(ctx, QStringLiteral("--company"), bad);
    const auto dateText = CliSupport::takeOption(ctx, QStringLiteral("--date"), bad);
    const auto numberText = CliSupport::takeOption(ctx, QStringLiteral("--number"), bad);
    const auto input = CliSupport::takeOption(ctx, QStringLiteral("--input"), bad);
    const bool credit = ctx.args.removeAll(QStringLiteral("--credit")) > 0;
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    const auto kind = parseDocKind(kindWord.value_or(QStringLiteral("bill")), false);
    if (!kind)
        return CliSupport::usageError(ctx, QStringLiteral("--kind is bill, price, to-us or from-us"));
    if (input && *input != QLatin1String("keyboard") && *input != QLatin1String("barcode"))
        return CliSupport::usageError(ctx, QStringLiteral("--input is keyboard or barcode"));
    const bool barcode = input && *input == QLatin1String("barcode");
    QDate date;
    if (dateText && !(date = Dates::ReadDateText(*dateText)).isValid())
        return CliSupport::usageError(ctx, QStringLiteral("--date takes a date D/M/YYYY"));
    if (numberText && *kind != DocKind::Bill)
        return CliSupport::usageError(ctx, QStringLiteral("--number is for sale bills"));
    QList<CliLine> lines;
    if (const int status = takeCliLines(ctx, lines))
        return status;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    AppState &state = books.state;
    // As the Sale tab: its page is current, the kind chosen, the input mode
    // given.
    state.CurrentTab = TabPage::Sale;
    state.Options.MainInputSaleRG = barcode ? 1 : 0;
    books.rules().selectSaleKind(*kind);
    Table *header = books.rules().headerTable(*kind);
    if (!books.dm->CodeTable->open() || !header->open() || !books.rules().lineTable(*kind)->open())
        return CliSupport::failure(ctx, books.failureText(header));

    // The whole document is one unit: a command that fails stores nothing
    // of it.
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

    Result r = numberText ? ops.newBill(*numberText) : ops.newDocument(*kind);
    if (!r)
        return fail(r);
    if (company || credit || date.isValid()) {
        r = ops.setHeader(*kind, company, credit ? std::optional<bool>(true) : std::nullopt, date);
        if (!r)
            return fail(r);
    }
    {
        // The totals run once, when the document is finished.
        DocumentRules::TotalsAtEnd totalsAtEnd(books.rules());
        for (const CliLine &l : lines) {
            if (barcode) {
                r = ops.scanLine(*kind, l.code, l.quantity, l.rate);
            } else {
                // The item chooser: the code must be in the catalogue; what was
                // typed beside it goes into the line after.
                r = ops.appendItem(*kind, l.code);
                if (r && (l.quantity || l.rate))
                    r = ops.enterLine(*kind, l.quantity, l.rate);
            }
            if (!r)
                return fail(r);
        }
    }
    r = ops.finishDocument(*kind);
    if (!r)
        return fail(r);
    if (!all.commit())
        return CliSupport::failure(ctx, books.failureText(header));
    ctx.out << "InvoiceNo=" << r.value(QStringLiteral("InvoiceNo")).toInt() << "\n"
            << "TotalAmount=" << books.amount(r.value(QStringLiteral("TotalAmount")).toDouble()) << "\n";
    return 0;
}

CliRegistration reg({.name = QStringLiteral("sale"),
                     .arguments = QStringLiteral("[--kind bill|price|to-us|from-us] [--company NAME] [--credit] "
                                                 "[--date D/M/YYYY] [--number N] [--input keyboard|barcode] LINE..."),
                     .summary = QStringLiteral("enters a sale bill, price list or return (LINE: CODE[:QTY[:RATE]])"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runSale});

}   // namespace
