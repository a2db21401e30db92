// stock and in-store: the stock list with its value, and the quantity in
// store of one item, through the operations of the Store tab and the sale
// screen's item chooser.

#include "accounts/StockList.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "data/PrefixSearch.h"
#include "data/SqlRunner.h"
#include "documents/Dates.h"

#include <QSqlQuery>

namespace {

// Options are taken first, then --low, and any other argument is rejected before the books open.
int runStock(CliContext &ctx)
{
    bool bad = false;
    const auto upToText = CliSupport::takeOption(ctx, QStringLiteral("--upto"), bad);
    const auto prefix = CliSupport::takeOption(ctx, QStringLiteral("--prefix"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    const bool low = ctx.args.removeAll(QStringLiteral("--low")) > 0;
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;
    std::optional<QDate> upTo;
    // Without --upto, upTo stays empty and rebuild gets no limit; a date that does not read is a
    // usage error.
    if (upToText) {
        upTo = Dates::ReadDateText(*upToText);
        if (!upTo->isValid())
            return CliSupport::usageError(ctx, QStringLiteral("--upto takes a date D/M/YYYY"));
    }

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Store;
    StockList stock(*books.dm);
    // The rows are read only after the rebuild succeeds, from Code2Table in CNO order.
    const Result r = stock.rebuild(upTo);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    // The search of the Store tab: codes in capitals, as its box turns them.
    const QString search = prefix ? prefix->toUpper() : QString();
    // A forward-only query on the session's connection, read once from start to end.
    QSqlQuery q(books.session.db.connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ItemCode, Discription, Quantity, RateStr, DownStr FROM %1 ORDER BY CNO")
                    .arg(books.dm->Code2Table->sqlName())))
        return CliSupport::failure(ctx, books.text(QStringLiteral("the stock list could not be read"),
                                                   QStringLiteral("تعذرت قراءة قائمة المخزون")));
    // The total value comes from the rebuild's result and is printed before the item rows.
    ctx.out << "Value=" << books.amount(r.value(QStringLiteral("Value")).toDouble()) << "\n";
    ctx.out << "ItemCode\tDiscription\tQuantity\tPrice\tValue\tDown\n";
    while (q.next()) {
        const QString code = q.value(0).toString();
        const QString down = q.value(4).toString().trimmed();
        // An item is skipped when a prefix was given and its code does not match it, or when --low
        // was given and its DownStr is blank.
        if ((!search.isEmpty() && !PrefixSearch::matches(code, search)) || (low && down.isEmpty()))
            continue;
        // The value column is worked out here as quantity times price: 4 at 2.5 gives 10.
        const double quantity = q.value(2).toDouble();
        const double price = q.value(3).toDouble();
        ctx.out << cliCell(code) << "\t" << cliCell(q.value(1).toString()) << "\t" << QString::number(quantity) << "\t"
                << books.amount(price) << "\t" << books.amount(quantity * price) << "\t" << down << "\n";
    }
    return 0;
}

// Takes one item CODE. It makes the Sale tab current, as the item chooser sees it, and prints the
// quantity inStore returns.
int runInStore(CliContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args[0].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected one item CODE"));
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Sale;
    const Result r = StockList(*books.dm).inStore(ctx.args[0]);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    ctx.out << "Quantity=" << QString::number(r.value(QStringLiteral("Quantity")).toDouble()) << "\n";
    return 0;
}

CliRegistration stock({.name = QStringLiteral("stock"),
                       .arguments = QStringLiteral("[--upto D/M/YYYY] [--low] [--prefix P]"),
                       .summary = QStringLiteral("the stock list with its value (Value=, then one item a line)"),
                       .data = CliData::Books,
                       .year = CliYear::Existing,
                       .takesArguments = true,
                       .handler = &runStock});
CliRegistration inStore({.name = QStringLiteral("in-store"),
                         .arguments = QStringLiteral("CODE"),
                         .summary = QStringLiteral("the quantity of one item in store over the whole year"),
                         .data = CliData::Books,
                         .year = CliYear::Existing,
                         .takesArguments = true,
                         .handler = &runInStore});

} // namespace
