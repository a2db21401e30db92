// accounts: the accounts list with its balances and totals, as the accounts
// view of the accounts tab builds and filters it.

#include "accounts/AccountBalances.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliFigures.h"
#include "cli/CliSupport.h"

namespace {

int runAccounts(CliContext &ctx)
{
    bool bad = false;
    // Options are taken before the leftover check so that only unknown words remain to be refused;
    // --hide-zero drops every copy.
    const auto prefix = CliSupport::takeOption(ctx, QStringLiteral("--prefix"), bad);
    const bool hideZero = ctx.args.removeAll(QStringLiteral("--hide-zero")) > 0;
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;

    // The books open only after the arguments pass, so a usage error never touches the data.
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    // The accounts tab is made current before the balances are rebuilt.
    books.state.CurrentTab = TabPage::Accounts;
    AccountBalances balances(*books.dm);
    const Result built = balances.rebuild();
    if (!built)
        return CliSupport::failure(ctx, built.text(books.state.MyArabic));
    // The totals and the rows are both read through the same filter.
    const AccountBalances::Filter filter{prefix.value_or(QString()), hideZero};
    const auto totals = balances.totals(filter);
    bool ok = false;
    const QList<AccountBalances::Account> listed = balances.accounts(filter, &ok);
    // If either read fails, the failure is reported as one message in the interface language.
    if (!totals || !ok)
        return CliSupport::failure(ctx, books.text(QStringLiteral("the accounts could not be read"),
                                                   QStringLiteral("تعذرت قراءة الذمم")));
    // The output is the Sum, Positive and Negative lines, then a tab-separated header and one row
    // per account; cliFigure prints a balance that rounds to zero as 0.
    ctx.out << "Sum=" << cliFigure(books, totals->sum()) << "\n"
            << "Positive=" << cliFigure(books, totals->positive) << "\n"
            << "Negative=" << cliFigure(books, totals->negative) << "\n"
            << "Name\tAmount\n";
    for (const AccountBalances::Account &a : listed)
        ctx.out << cliCell(a.name) << "\t" << cliFigure(books, a.balance) << "\n";
    return 0;
}

// takesArguments is true because the options arrive among the arguments.
CliRegistration accounts({.name = QStringLiteral("accounts"),
                          .arguments = QStringLiteral("[--hide-zero] [--prefix P]"),
                          .summary = QStringLiteral("the accounts with their balances (positive: the shop owes)"),
                          .data = CliData::Books,
                          .year = CliYear::Existing,
                          .takesArguments = true,
                          .handler = &runAccounts});

}   // namespace
