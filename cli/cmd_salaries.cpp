// employee set, employees and salaries: the employees' salaries and the
// salary entries of completed months, through the operations of the
// employees tab and the accounts.

#include "accounts/Salaries.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "data/UnitOfWork.h"
#include "documents/Dates.h"

#include <QSqlQuery>

namespace {

int runEmployee(CliContext &ctx)
{
    bool bad = false;
    const auto all = CliSupport::takeOption(ctx, QStringLiteral("--all"), bad);
    const auto monthText = CliSupport::takeOption(ctx, QStringLiteral("--month"), bad);
    const auto amountText = CliSupport::takeOption(ctx, QStringLiteral("--amount"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // A name that starts with -- is refused, so an unknown option such as 'employee set --x' is
    // not taken for an employee's name.
    if (ctx.args.size() != 2 || ctx.args[0] != QLatin1String("set") || ctx.args[1].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected: employee set NAME"));
    // Exactly one form is allowed: --all alone, or --month together with --amount. Every other mix
    // fails here, for example --all with --month, or --amount alone, where neither --all nor
    // --month is given.
    if (bool(all) == bool(monthText) || bool(monthText) != bool(amountText))
        return CliSupport::usageError(ctx, QStringLiteral("give --all X, or --month M with --amount X"));
    std::optional<int> month;
    if (monthText) {
        bool ok = false;
        // month stays empty with --all. With --month it must parse as 1 to 12, so 0, 13 or 'jan'
        // is refused.
        month = monthText->toInt(&ok);
        if (!ok || *month < 1 || *month > 12)
            return CliSupport::usageError(ctx, QStringLiteral("--month is 1 to 12"));
    }
    // The salary is parsed from whichever option carries it.
    const auto amount = parseAmount(all ? *all : *amountText);
    if (!amount)
        return CliSupport::usageError(ctx, QStringLiteral("the salary is a number"));

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Employees;
    // The change is stored inside one transaction. A transaction that does not start is reported
    // as the books being in use on another workstation, and a failed setSalary is rolled back.
    Transaction unit(books.session.db);
    if (!unit.isActive())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the books are in use on another workstation"),
                                                   QStringLiteral("الدفاتر مستخدمة على جهاز آخر")));
    Salaries salaries(*books.dm);
    const Result r = salaries.setSalary(ctx.args[1], month, *amount);
    if (!r) {
        unit.rollback();
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    }
    if (!unit.commit())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the salary could not be stored"),
                                                   QStringLiteral("تعذر حفظ الراتب")));
    // Name= is read from the result rather than echoed from the argument.
    ctx.out << "Name=" << CliSupport::printable(r.value(QStringLiteral("Name")).toString()) << "\n";
    return 0;
}

// Lists EmpSTable directly after opening it. The monthly salaries are read from columns named 1 to
// 12, and rows still pending are skipped.
int runEmployees(CliContext &ctx)
{
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Employees;
    Table *t = books.dm->EmpSTable;
    if (!t->open())
        return CliSupport::failure(ctx, books.failureText(t));
    ctx.out << "Name";
    for (int m = 1; m <= 12; ++m)
        ctx.out << "\t" << m;
    ctx.out << "\n";
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->isPendingRow(row))
            continue;
        ctx.out << cliCell(t->valueAt(row, QStringLiteral("Name")).toString());
        for (int m = 1; m <= 12; ++m)
            ctx.out << "\t" << books.amount(t->valueAt(row, QString::number(m)).toDouble());
        ctx.out << "\n";
    }
    return 0;
}

// The salary entries are rebuilt before they are read, so the listing shows freshly built entries.
// A failed rebuild ends the command before anything is written.
int runSalaries(CliContext &ctx)
{
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    // The Accounts page is made current for the rebuild, while the employee commands use the
    // Employees page.
    books.state.CurrentTab = TabPage::Accounts;
    Salaries salaries(*books.dm);
    const Result r = salaries.rebuildEntries();
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    Table *t = books.dm->ThETB;
    // Every employee's entries in their numbers' order, not only those of
    // the account the accounts tab shows.
    QSqlQuery q(books.session.db.connection());
    q.setForwardOnly(true);
    // The rebuilt ThETB rows are read by SQL. A table with no SQL name is reported as unreadable,
    // the same as a query that fails.
    if (t->sqlName().isEmpty()
        || !q.exec(QStringLiteral("SELECT Name, No1, Date1, amount FROM %1 ORDER BY No1").arg(t->sqlName())))
        return CliSupport::failure(ctx, books.text(QStringLiteral("the salary entries could not be read"),
                                                   QStringLiteral("تعذرت قراءة قيود الرواتب")));
    ctx.out << "Name\tNo1\tDate1\tAmount\n";
    while (q.next())
        ctx.out << cliCell(q.value(0).toString()) << "\t" << q.value(1).toLongLong() << "\t"
                << Dates::DateText(q.value(2).toDate()) << "\t" << books.amount(q.value(3).toDouble()) << "\n";
    return 0;
}

// employee takes arguments, while employees and salaries take none.
CliRegistration employee({.name = QStringLiteral("employee"),
                          .arguments = QStringLiteral("set NAME (--all X | --month M --amount X)"),
                          .summary = QStringLiteral("sets an employee's salary of one month or of all twelve"),
                          .data = CliData::Books,
                          .year = CliYear::Existing,
                          .takesArguments = true,
                          .handler = &runEmployee});
CliRegistration employees({.name = QStringLiteral("employees"),
                           .summary = QStringLiteral("the employees with the salary of each month"),
                           .data = CliData::Books,
                           .year = CliYear::Existing,
                           .takesArguments = false,
                           .handler = &runEmployees});
CliRegistration salaries({.name = QStringLiteral("salaries"),
                          .summary = QStringLiteral("the salary entries of the completed months"),
                          .data = CliData::Books,
                          .year = CliYear::Existing,
                          .takesArguments = false,
                          .handler = &runSalaries});

}   // namespace
