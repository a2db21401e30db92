// cash: the cash box of a period, its figures and its movement list, as the
// cash view of the accounts tab shows them.

#include "accounts/CashBox.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliFigures.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"

namespace {

int runCash(CliContext &ctx)
{
    bool bad = false;
    const auto periodWord = CliSupport::takeOption(ctx, QStringLiteral("--period"), bad);
    // Both options share bad, so a missing value after either one gives the same usage error.
    const auto dateText = CliSupport::takeOption(ctx, QStringLiteral("--date"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;
    // Without --period the word all is used; a word periodNamed does not know gives an empty
    // optional and a usage error before the books are opened.
    const auto period = CashBox::periodNamed(periodWord.value_or(QStringLiteral("all")));
    if (!period)
        return CliSupport::usageError(ctx, QStringLiteral("--period is all, month, today, day or upto"));

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    // Marks the accounts tab as current before the cash box is shown, as when the cash view is
    // open there.
    books.state.CurrentTab = TabPage::Accounts;
    // The date box: today while it is empty; a text that is no date gives
    // no figures, as the box would.
    const QDate day = dateText ? Dates::ReadDateText(*dateText) : books.state.clock.today();
    CashBox cash(*books.dm);
    const Result r = cash.show(*period, day);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    bool ok = false;
    const QList<CashBox::Movement> list = cash.movements(&ok);
    // The movement list is read before anything is printed, so a failed read leaves no partial
    // figures on the output.
    if (!ok)
        return CliSupport::failure(ctx, books.text(QStringLiteral("the movement list could not be read"),
                                                   QStringLiteral("تعذرت قراءة حركة الصندوق")));
    // FirstCash is printed only for the periods countsOpeningCash accepts; Withdrawals, Deposits
    // and Balance follow for every period.
    if (CashBox::countsOpeningCash(*period))
        ctx.out << "FirstCash=" << cliFigure(books, r.value(QStringLiteral("FirstCash")).toDouble()) << "\n";
    for (const char *field : {"Withdrawals", "Deposits", "Balance"})
        ctx.out << field << "=" << cliFigure(books, r.value(QString::fromLatin1(field)).toDouble()) << "\n";
    ctx.out << "Name\tKind\tBondNo\tDate\tDept\tCredit\n";
    // One line per movement in the column order of the header above: text cells go through
    // cliCell, the date through DateText, and Dept and Credit through cliFigure.
    for (const CashBox::Movement &m : list)
        ctx.out << cliCell(m.name) << "\t" << m.kind << "\t" << cliCell(m.bondNo) << "\t" << Dates::DateText(m.date)
                << "\t" << cliFigure(books, m.dept) << "\t" << cliFigure(books, m.credit) << "\n";
    return 0;
}

CliRegistration cash({.name = QStringLiteral("cash"),
                      .arguments = QStringLiteral("[--period all|month|today|day|upto] [--date D/M/YYYY]"),
                      .summary = QStringLiteral("the cash box of a period: figures and movement list"),
                      .data = CliData::Books,
                      .year = CliYear::Existing,
                      .takesArguments = true,
                      .handler = &runCash});

}   // namespace
