// sums: the figures of the Sum tab for a period, with the payments under
// each standard heading and the goods at the start of the year.

#include "accounts/OpeningStock.h"
#include "analysis/Sums.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliFigures.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"

namespace {

// Reads an optional period and --all-vouchers, rejects stray arguments, computes the Sum tab
// figures and the goods at the start of the year, then prints them.
int runSums(CliContext &ctx)
{
    bool bad = false;
    const auto fromText = CliSupport::takeOption(ctx, QStringLiteral("--from"), bad);
    const auto toText = CliSupport::takeOption(ctx, QStringLiteral("--to"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    const bool allVouchers = ctx.args.removeAll(QStringLiteral("--all-vouchers")) > 0;
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;
    // Exactly one of the two options is refused: a period needs both ends.
    if (fromText.has_value() != toText.has_value())
        return CliSupport::usageError(ctx, QStringLiteral("--from and --to go together"));
    QDate from, to;
    if (fromText) {
        from = Dates::ReadDateText(*fromText);
        to = Dates::ReadDateText(*toText);
        if (!from.isValid() || !to.isValid())
            return CliSupport::usageError(ctx, QStringLiteral("--from and --to take dates D/M/YYYY"));
        // Equal dates pass, giving a one-day period.
        if (from > to)
            return CliSupport::usageError(ctx, QStringLiteral("--from is after --to"));
    }

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Sum;
    // Without dates the period is what the "All" choice gives for today's date.
    if (!fromText) {
        // "All", as the period group gives it.
        const Dates::PeriodChoice all =
            Dates::DateHRGClick(int(Dates::Period::All), books.state.clock.today(), QDate(), QDate());
        from = all.from;
        to = all.to;
    }
    Sums::Figures f;
    // Leaving out --all-vouchers passes true here; giving it passes false.
    const Result r = Sums(*books.dm).compute(from, to, !allVouchers, &f);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    // The goods at the start are worked out apart from the period's sums, so they do not change
    // with --from and --to.
    const Result g0 = OpeningStock(*books.dm).goodsAtStart();
    if (!g0)
        return CliSupport::failure(ctx, g0.text(books.state.MyArabic));
    // Every value in the result is printed in the result's own order, then GoodsAtStart, then one
    // line per heading.
    for (const auto &[name, value] : r.values())
        ctx.out << name << "=" << cliFigure(books, value.toDouble()) << "\n";
    ctx.out << "GoodsAtStart=" << cliFigure(books, g0.value(QStringLiteral("GoodsAtStart")).toDouble()) << "\n";
    ctx.out << "Bayan\tAmount\n";
    for (const Sums::Heading &h : f.headings)
        ctx.out << cliCell(h.bayan) << "\t" << cliFigure(books, h.amount) << "\n";
    return 0;
}

CliRegistration sums({.name = QStringLiteral("sums"),
                      .arguments = QStringLiteral("[--from D/M/YYYY --to D/M/YYYY] [--all-vouchers]"),
                      .summary = QStringLiteral("the totals and net of a period (the whole year without dates), "
                                                "then the payments under each heading"),
                      .data = CliData::Books,
                      .year = CliYear::Existing,
                      .takesArguments = true,
                      .handler = &runSums});

} // namespace
