// monthly: the monthly figures of the year open (the monthly panel's table),
// and with --chart its three charts as one picture.

#include "analysis/MonthlyChartPicture.h"
#include "analysis/MonthlyFigures.h"
#include "app/TabPages.h"
#include "cli/CliBooks.h"
#include "cli/CliFigures.h"
#include "cli/CliSupport.h"

namespace {

// Options are taken out before leftover arguments are checked, so --chart and its file name do not
// count as leftovers. Any other argument ends the command with a usage error before the books are
// opened.
int runMonthly(CliContext &ctx)
{
    bool bad = false;
    const auto chart = CliSupport::takeOption(ctx, QStringLiteral("--chart"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    // The Sum page is made current before the figures are filled, so they are filled as with that
    // tab shown.
    books.state.CurrentTab = TabPage::Sum;
    MonthlyFigures::Table t;
    const Result r = MonthlyFigures(*books.dm).fill(&t);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    // A result that succeeded can still carry a text. It goes to standard error as a warning, and
    // the table is written anyway.
    if (!r.text(books.state.MyArabic).isEmpty())
        ctx.err << r.text(books.state.MyArabic) << "\n";
    auto a = [&](double v) { return cliFigure(books, v); };
    ctx.out << "GoodsAtStart=" << a(t.goodsAtStart) << "\n";
    ctx.out << "Month\tPurchases\tSales\tNet\tGoods\tWin\n";
    for (const MonthlyFigures::Month &m : t.months)
        ctx.out << m.month << "\t" << a(m.purchases) << "\t" << a(m.sales) << "\t" << a(m.net) << "\t" << a(m.goods)
                << "\t" << a(m.win) << "\n";
    // The total row leaves the Goods column empty, with two tabs, so its other figures stay under
    // their headings.
    ctx.out << "Total\t" << a(t.purchases) << "\t" << a(t.sales) << "\t" << a(t.net) << "\t\t" << a(t.win) << "\n";
    // The picture is saved only after the table is written. A chart that fails still leaves the
    // table on standard output, while the exit status reports the failure.
    if (chart) {
        const Result drawn = MonthlyChartPicture::save(t, books.state.MyArabic, books.state.DecimalCount, *chart);
        if (!drawn)
            return CliSupport::failure(ctx, drawn.text(books.state.MyArabic));
    }
    return 0;
}

CliRegistration monthly({.name = QStringLiteral("monthly"),
                         .arguments = QStringLiteral("[--chart FILE.png]"),
                         .summary = QStringLiteral("the monthly figures of the year: purchases, sales, net, "
                                                   "month-end goods and profit of each month, and the total"),
                         .data = CliData::Books,
                         .year = CliYear::Existing,
                         .takesArguments = true,
                         .handler = &runMonthly,
                         // --chart paints a picture.
                         .paints = true});

} // namespace
