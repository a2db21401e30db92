// sale: a sales-side document (sale bill, price list, return to us or from
// us) entered as the Sale tab enters it, through the same table objects
// and rules.

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"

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
    DocumentRules &rules = books.rules();
    // As the Sale tab: its page is current, the kind chosen, the input mode
    // given.
    state.CurrentTab = AppState::SaleTab;
    state.Options.MainInputSaleRG = barcode ? 1 : 0;
    rules.selectSaleKind(*kind);
    Table *header = rules.headerTable(*kind);
    Table *lineTable = rules.lineTable(*kind);
    if (!books.dm->CodeTable->open() || !header->open() || !lineTable->open())
        return CliSupport::failure(ctx, books.failureText(header));

    // The whole document is one unit: a command that fails stores nothing
    // of it.
    Transaction all(books.session.db);
    if (!all.isActive())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the books are in use on another workstation"),
                                                   QStringLiteral("الدفاتر مستخدمة على جهاز آخر")));
    rules.clearFailure();
    auto fail = [&](const Table *t) {
        const QString why = books.failureText(t);
        all.rollback();
        return CliSupport::failure(ctx, why);
    };

    if (numberText) {
        switch (rules.NewBillNumbered(*numberText)) {
        case DocumentRules::NewBillResult::Created: break;
        case DocumentRules::NewBillResult::NumberUsed: return fail(header);
        case DocumentRules::NewBillResult::NotANumber:
            all.rollback();
            return CliSupport::usageError(ctx, QStringLiteral("--number takes a whole number"));
        case DocumentRules::NewBillResult::Failed: return fail(header);
        }
    } else if (!header->append() || header->currentRow() < 0 || header->isPendingRow(header->currentRow())) {
        return fail(header);
    }
    if (!rules.lastFailure(false).isEmpty())
        return fail(header);

    // The header boxes: name (in capitals, as CompED turns them), cash box,
    // date; then the header is posted as the name choice posts it.
    if (!header->edit())
        return fail(header);
    if (company)
        header->setValue(QStringLiteral("Company"), company->toUpper());
    if (credit)
        header->setValue(QStringLiteral("CASH"), QStringLiteral("1"));
    if (date.isValid())
        header->setValue(QStringLiteral("Date1"), date);
    if (!header->post() || !rules.lastFailure(false).isEmpty())
        return fail(header);

    for (const CliLine &l : lines) {
        if (!barcode) {
            // The item chooser: the code must be in the catalogue.
            if (!rules.addChosenSaleItem(l.code))
                return fail(lineTable);
            if (l.quantity || l.rate) {
                if (!lineTable->edit())
                    return fail(lineTable);
                if (l.quantity)
                    lineTable->setValue(QStringLiteral("Quantity"), *l.quantity);
                if (l.rate)
                    lineTable->setValue(QStringLiteral("Rate1"), *l.rate);
                if (!lineTable->post() || !rules.lastFailure(false).isEmpty())
                    return fail(lineTable);
            }
            continue;
        }
        // Barcode input: the scanned code goes into the open line (or a new
        // one numbered after the current line) and Enter posts it.
        if (!lineTable->isEditing()) {
            const int current = lineTable->currentRow() >= 0 ? lineTable->asInt(QStringLiteral("No")) : 0;
            if (!lineTable->append())
                return fail(lineTable);
            lineTable->setValue(QStringLiteral("No"), current + 1);
        } else if (lineTable->asInt(QStringLiteral("No")) == 0) {
            lineTable->setValue(QStringLiteral("No"), 1);
        }
        lineTable->setValue(QStringLiteral("ItemCode"), l.code);
        if (l.quantity)
            lineTable->setValue(QStringLiteral("Quantity"), *l.quantity);
        if (l.rate)
            lineTable->setValue(QStringLiteral("Rate1"), *l.rate);
        if (!lineTable->post() || !rules.lastFailure(false).isEmpty())
            return fail(lineTable);
    }
    if (lineTable->isEditing() && !lineTable->isModified())
        lineTable->cancel();
    // Leaving the tab posts the header (its lines are posted again).
    if (header->isEditing() && (!header->post() || !rules.lastFailure(false).isEmpty()))
        return fail(header);
    if (!all.commit())
        return CliSupport::failure(ctx, books.failureText(header));

    const QString h = header->sqlName();
    const QVariant no = header->value(QStringLiteral("InvoiceNo"));
    const double total = books.session.sql.sum(QStringLiteral("SELECT TotalAmount FROM %1 WHERE InvoiceNo = ?").arg(h), {no});
    ctx.out << "InvoiceNo=" << no.toInt() << "\n"
            << "TotalAmount=" << books.amount(total) << "\n";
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

} // namespace
