// purchase: a purchase invoice entered as the new-invoice dialog and the
// Purchases tab enter it, through the same table objects and rules.

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"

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
    DocumentRules &rules = books.rules();

    // The new-invoice dialog's checks: the number reads as an integer (it is
    // stored as typed), the date is a date, the supplier's number is new.
    const QString supplier = company->toUpper();
    bool isInteger = false;
    numberText->toInt(&isInteger);
    const QDate date = Dates::ReadDateText(*dateText);
    if (!isInteger || !date.isValid())
        return CliSupport::failure(ctx, books.text(QStringLiteral("Erro No  or date "), QStringLiteral("خطأ في الرقم أو التاريخ")));

    state.CurrentTab = AppState::PurchasesTab;
    state.Options.MainInputInvRG = barcode ? 1 : 0;
    Table *header = books.dm->InvoiceSTable;
    Table *lineTable = books.dm->InvoiceOneTable;
    if (!books.dm->CodeTable->open() || !header->open() || !lineTable->open())
        return CliSupport::failure(ctx, books.failureText(header));
    const int same = books.session.sql
                         .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE Company = ? AND InvoiceNo = ?")
                                     .arg(header->sqlName()),
                                 {supplier, *numberText})
                         .toInt();
    if (same > 0)
        return CliSupport::failure(ctx, books.text(QStringLiteral("There is same Invoice "), QStringLiteral("هناك فاتورة مشابهة")));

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

    // The tab shows the newest invoice; inserting removes it when it was
    // left unfinished.
    header->last();
    if (!header->append())
        return fail(header);
    header->setValue(QStringLiteral("Company"), supplier);
    header->setValue(QStringLiteral("Date1"), date);
    header->setValue(QStringLiteral("InvoiceNo"), *numberText);
    header->setValue(QStringLiteral("Cash"), credit ? QStringLiteral("1") : QStringLiteral("0"));
    if (!header->post() || !rules.lastFailure(false).isEmpty())
        return fail(header);
    // With keyboard input lines come through the item chooser only.
    if (!barcode && lineTable->isEditing() && !lineTable->isModified())
        lineTable->cancel();

    for (const CliLine &l : lines) {
        if (!barcode) {
            if (!rules.addChosenPurchaseItem(l.code))
                return fail(lineTable);
        } else {
            if (!lineTable->isEditing() || lineTable->isModified()) {
                const int current = lineTable->currentRow() >= 0 && !lineTable->isEditing()
                                        ? lineTable->asInt(QStringLiteral("No"))
                                        : 0;
                if (!lineTable->append())
                    return fail(lineTable);
                lineTable->setValue(QStringLiteral("No"), current + 1);
            } else if (lineTable->asInt(QStringLiteral("No")) == 0) {
                lineTable->setValue(QStringLiteral("No"), 1);
            }
            lineTable->setValue(QStringLiteral("ItemCode"), l.code);
        }
        if (l.quantity)
            lineTable->setValue(QStringLiteral("Quantity"), *l.quantity);
        // The purchase price is typed; a discount or addition line takes
        // the item's rate as its percentage.
        double rate = 0;
        if (l.rate)
            rate = *l.rate;
        else if (DocumentRules::isDiscountCode(l.code) || DocumentRules::isAdditionCode(l.code))
            rate = books.session.sql
                       .sum(QStringLiteral("SELECT Rate FROM %1 WHERE ItemCode = ?").arg(books.dm->CodeTable->sqlName()),
                            {l.code});
        lineTable->setValue(QStringLiteral("Rate1"), rate);
        if (!lineTable->post() || !rules.lastFailure(false).isEmpty())
            return fail(lineTable);
    }
    if (header->isEditing() && (!header->post() || !rules.lastFailure(false).isEmpty()))
        return fail(header);
    if (!all.commit())
        return CliSupport::failure(ctx, books.failureText(header));

    const double total = books.session.sql.sum(
        QStringLiteral("SELECT TotalAmount FROM %1 WHERE Company = ? AND InvoiceNo = ?").arg(header->sqlName()),
        {supplier, *numberText});
    ctx.out << "InvoiceNo=" << CliSupport::printable(*numberText) << "\n"
            << "TotalAmount=" << books.amount(total) << "\n";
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

} // namespace
