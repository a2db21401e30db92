// zakat: the zakat of the year open, with the inputs it is worked out from.

#include "analysis/Zakat.h"
#include "app/TabPages.h"
#include "cli/CliBooks.h"
#include "cli/CliFigures.h"
#include "cli/CliSupport.h"

namespace {

int runZakat(CliContext &ctx)
{
    bool bad = false;
    // bad marks an option given without a value; an absent --dead reaches readDead as an empty
    // text.
    const auto deadText = CliSupport::takeOption(ctx, QStringLiteral("--dead"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // Any argument left after --dead is taken out is a usage error.
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    // The Sum page is made current before gathering, setting screen state as the screen itself
    // would.
    books.state.CurrentTab = TabPage::Sum;
    Zakat zakat(*books.dm);
    Zakat::Inputs in;
    const Result r = zakat.gather(&in);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    double dead = 0;
    // The typed figure is read with the books' decimal count against the gathered inputs. What is
    // printed as Dead is the outcome's o.dead, not the typed text.
    const Result typed = Zakat::readDead(deadText.value_or(QString()), in, books.state.DecimalCount, &dead);
    if (!typed)
        return CliSupport::failure(ctx, typed.text(books.state.MyArabic));
    const Zakat::Outcome o = Zakat::compute(in, dead);
    ctx.out << "Year=" << in.year << "\nDays=" << in.days << "\n";
    const QPair<const char *, double> figures[] = {{"Cash", in.cash},   {"Goods", in.goods}, {"Credit", in.credit},
                                                   {"Debt", in.debt},   {"Dead", o.dead},    {"Total", o.total},
                                                   {"Zakat", o.zakat}};
    // Every figure goes through cliFigure, so all seven are formatted alike by the books'
    // settings.
    for (const auto &[name, value] : figures)
        ctx.out << name << "=" << cliFigure(books, value) << "\n";
    return 0;
}

CliRegistration zakat({.name = QStringLiteral("zakat"),
                       .arguments = QStringLiteral("[--dead X]"),
                       .summary = QStringLiteral("the zakat of the year: cash, goods, credit, debt, dead debts, total"),
                       .data = CliData::Books,
                       .year = CliYear::Existing,
                       .takesArguments = true,
                       .handler = &runZakat});

} // namespace
