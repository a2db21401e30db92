// statement: one account's statement, its sums by kind of movement and the
// printable statement, as the accounts view shows them for the current
// account.

#include "accounts/Salaries.h"
#include "accounts/Statement.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliFigures.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"

namespace {

// Takes exactly one account NAME. It rebuilds the salary entries, shows the statement, then prints
// totals, sums by kind and the printable lines.
int runStatement(CliContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args[0].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected: statement NAME"));
    const QString name = ctx.args[0];

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Accounts;
    // Entering the tab makes the salary entries of the completed months.
    if (const Result entries = Salaries(*books.dm).rebuildEntries(); !entries)
        return CliSupport::failure(ctx, entries.text(books.state.MyArabic));
    // printable is called on the same AccountStatement after show succeeds, and its lines are
    // printed after the totals that show returned.
    AccountStatement statement(*books.dm);
    const Result r = statement.show(name);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    bool ok = false;
    const QList<AccountStatement::Line> lines = statement.printable(&ok);
    // A read failure here stops the command before anything is written to the output.
    if (!ok)
        return CliSupport::failure(ctx, books.text(QStringLiteral("the printable statement could not be read"),
                                                   QStringLiteral("تعذرت قراءة كشف الحساب")));
    // The keys are printed exactly as the result names them, spelling included.
    for (const char *field : {"Dept", "Credit", "Balance"})
        ctx.out << field << "=" << cliFigure(books, r.value(QString::fromLatin1(field)).toDouble()) << "\n";
    ctx.out << "Side=" << r.value(QStringLiteral("Side")).toString() << "\n";
    for (const char *field : {"Receipts", "Payments", "Purchases", "Sales", "ToUs", "FromUs", "Salaries", "OldDebts"})
        ctx.out << field << "=" << cliFigure(books, r.value(QString::fromLatin1(field)).toDouble()) << "\n";
    // A line carries a debit or a credit; the side it lacks prints as an empty cell.
    const auto cell = [&books](const std::optional<double> &v) { return v ? cliFigure(books, *v) : QString(); };
    ctx.out << "TKind\tTNo\tTDate\tTDept\tTCridet\n";
    for (const AccountStatement::Line &l : lines)
        ctx.out << cliCell(l.kind) << "\t" << cliCell(l.number) << "\t" << Dates::DateText(l.date) << "\t"
                << cell(l.debit) << "\t" << cell(l.credit) << "\n";
    return 0;
}

CliRegistration statement({.name = QStringLiteral("statement"),
                           .arguments = QStringLiteral("NAME"),
                           .summary = QStringLiteral("one account's statement: totals, sums by kind, printable lines"),
                           .data = CliData::Books,
                           .year = CliYear::Existing,
                           .takesArguments = true,
                           .handler = &runStatement});

}   // namespace
