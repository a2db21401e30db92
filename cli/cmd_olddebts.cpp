// old-debts and old-debt set: the opening balances of the year through the
// operations of the old-debts tab.

#include "accounts/OldDebts.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "data/UnitOfWork.h"
#include "documents/Dates.h"

namespace {

// Arguments are refused before the books are opened. Listing also changes the books: as showing
// the tab does, the missing reserved rows are inserted first. A failure there ends the command
// before anything is written to standard output.
int runOldDebts(CliContext &ctx)
{
    if (!ctx.args.isEmpty())
        return CliSupport::rejectLeftoverArguments(ctx);
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::OldDebts;
    // What showing the tab does: the missing reserved rows come first.
    OldDebts old(*books.dm);
    const Result r = old.insertReservedRows();
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    Table *t = books.dm->OldTable;
    ctx.out << "No1\tName\tAbout\tAmount\tDate1\n";
    for (int row = 0; row < t->rowCount(); ++row) {
        // Pending rows are not stored yet, so they are left out of the listing.
        if (t->isPendingRow(row))
            continue;
        // The amount goes through the books' amount format and the date through Dates::DateText.
        ctx.out << t->valueAt(row, QStringLiteral("No1")).toInt() << "\t"
                << cliCell(t->valueAt(row, QStringLiteral("Name")).toString()) << "\t"
                << cliCell(t->valueAt(row, QStringLiteral("About")).toString()) << "\t"
                << books.amount(t->valueAt(row, QStringLiteral("Amount")).toDouble()) << "\t"
                << Dates::DateText(t->valueAt(row, QStringLiteral("Date1")).toDate()) << "\n";
    }
    return 0;
}

int runOldDebt(CliContext &ctx)
{
    // All four options are taken before bad is checked, so one usage error covers any of them that
    // lacks its value.
    bool bad = false;
    const auto amountText = CliSupport::takeOption(ctx, QStringLiteral("--amount"), bad);
    const auto name = CliSupport::takeOption(ctx, QStringLiteral("--name"), bad);
    const auto about = CliSupport::takeOption(ctx, QStringLiteral("--about"), bad);
    const auto dateText = CliSupport::takeOption(ctx, QStringLiteral("--date"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (ctx.args.size() != 2 || ctx.args[0] != QLatin1String("set"))
        return CliSupport::usageError(ctx, QStringLiteral("expected: old-debt set NO1 --amount X"));
    bool isNumber = false;
    const int no1 = ctx.args[1].toInt(&isNumber);
    // NO1 must parse as an integer of 0 or more. 'set 0' is accepted, while 'set -1' or 'set x' is
    // a usage error.
    if (!isNumber || no1 < 0)
        return CliSupport::usageError(ctx, QStringLiteral("NO1 is a whole number, 0 or more"));
    std::optional<double> amount;
    QDate date;
    // readAmountAndDate parses --amount and --date. Any nonzero status it returns ends the command
    // with that status, before the books are opened.
    if (const int status = readAmountAndDate(ctx, amountText, dateText, &amount, &date))
        return status;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::OldDebts;
    // One transaction holds both the reserved-row insertion and the new debt, so a failure in
    // either rolls back both. A transaction that does not start is reported as the books being in
    // use on another workstation.
    Transaction all(books.session.db);
    if (!all.isActive())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the books are in use on another workstation"),
                                                   QStringLiteral("الدفاتر مستخدمة على جهاز آخر")));
    OldDebts old(*books.dm);
    Result r = old.insertReservedRows();
    // setOldDebt runs only when the reserved rows are in place, and r then carries its result.
    if (r)
        r = old.setOldDebt(no1, {.name = name, .about = about, .amount = amount, .date = date});
    if (!r) {
        all.rollback();
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    }
    if (!all.commit())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the old debt could not be stored"),
                                                   QStringLiteral("تعذر حفظ الذمة القديمة")));
    // The printed values are read from the operation's result, not from the typed options.
    ctx.out << "No1=" << r.value(QStringLiteral("No1")).toInt() << "\n"
            << "Name=" << CliSupport::printable(r.value(QStringLiteral("Name")).toString()) << "\n"
            << "Amount=" << books.amount(r.value(QStringLiteral("Amount")).toDouble()) << "\n";
    return 0;
}

// old-debts takes no arguments, while old-debt needs the set form that runOldDebt checks.
CliRegistration
    list({.name = QStringLiteral("old-debts"),
          .summary = QStringLiteral("the old debts of the year (the reserved rows 0, 1, 2 added when missing)"),
          .data = CliData::Books,
          .year = CliYear::Existing,
          .takesArguments = false,
          .handler = &runOldDebts});
CliRegistration set({.name = QStringLiteral("old-debt"),
                     .arguments = QStringLiteral("set NO1 --amount X [--name NAME] [--about TEXT] [--date D/M/YYYY]"),
                     .summary = QStringLiteral("sets an old debt (opening balance) of the year"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runOldDebt});

}   // namespace
