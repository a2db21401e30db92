// voucher, vouchers and headings: payment and receipt vouchers and the
// payment headings, through the operations of the voucher tabs.

#include "accounts/VoucherOperations.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "data/UnitOfWork.h"
#include "documents/Dates.h"

namespace {

// Pay maps to the Pay tab, and every other kind to the Credit tab.
int tabOf(VoucherKind kind)
{
    return kind == VoucherKind::Pay ? TabPage::Pay : TabPage::Credit;
}

// Takes pay or credit as the one argument plus the options. It checks amount and date before the
// books open, then stores one numbered voucher in a single transaction.
int runVoucher(CliContext &ctx)
{
    bool bad = false;
    const auto amountText = CliSupport::takeOption(ctx, QStringLiteral("--amount"), bad);
    const auto name = CliSupport::takeOption(ctx, QStringLiteral("--name"), bad);
    const auto about = CliSupport::takeOption(ctx, QStringLiteral("--about"), bad);
    const auto dateText = CliSupport::takeOption(ctx, QStringLiteral("--date"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (ctx.args.size() != 1)
        return CliSupport::usageError(ctx, QStringLiteral("expected: voucher pay|credit --amount X"));
    const auto kind = parseVoucherKind(ctx.args[0]);
    if (!kind)
        return CliSupport::usageError(ctx, QStringLiteral("the voucher is pay or credit"));
    std::optional<double> amount;
    QDate date;
    // A nonzero status is a usage error already reported by readAmountAndDate.
    if (const int status = readAmountAndDate(ctx, amountText, dateText, &amount, &date))
        return status;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = tabOf(*kind);
    // The numbered voucher and what is typed into it are one unit: a
    // refused save leaves no empty voucher behind.
    Transaction all(books.session.db);
    if (!all.isActive())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the books are in use on another workstation"),
                                                   QStringLiteral("الدفاتر مستخدمة على جهاز آخر")));
    VoucherOperations ops(*books.dm);
    // The voucher is saved only if it was numbered. If either step fails, the rollback removes the
    // numbered voucher too.
    Result r = ops.newVoucher(*kind);
    if (r)
        r = ops.saveVoucher(*kind, {.name = name, .about = about, .amount = amount, .date = date});
    if (!r) {
        all.rollback();
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    }
    if (!all.commit())
        return CliSupport::failure(ctx, books.text(QStringLiteral("the voucher could not be stored"),
                                                   QStringLiteral("تعذر حفظ السند")));
    // The printed values come from the save's result; Star is trimmed.
    ctx.out << "No1=" << r.value(QStringLiteral("No1")).toString() << "\n"
            << "Star=" << r.value(QStringLiteral("Star")).toString().trimmed() << "\n"
            << "Amount=" << books.amount(r.value(QStringLiteral("Amount")).toDouble()) << "\n";
    return 0;
}

// Lists the vouchers of one kind, filtered by effect, name and about. The filtering is done by
// showList, and the rows are then read from the voucher table.
int runVouchers(CliContext &ctx)
{
    bool bad = false;
    const auto effectWord = CliSupport::takeOption(ctx, QStringLiteral("--effect"), bad);
    const auto name = CliSupport::takeOption(ctx, QStringLiteral("--name"), bad);
    const auto about = CliSupport::takeOption(ctx, QStringLiteral("--about"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (ctx.args.size() != 1)
        return CliSupport::usageError(ctx, QStringLiteral("expected: vouchers pay|credit"));
    const auto kind = parseVoucherKind(ctx.args[0]);
    if (!kind)
        return CliSupport::usageError(ctx, QStringLiteral("the vouchers are pay or credit"));
    // With no --effect all vouchers are listed, and "all" may also be given outright.
    auto effect = VoucherOperations::Effect::All;
    if (effectWord) {
        if (*effectWord == QLatin1String("debts"))
            effect = VoucherOperations::Effect::Debts;
        else if (*effectWord == QLatin1String("no-debts"))
            effect = VoucherOperations::Effect::NoDebts;
        else if (*effectWord != QLatin1String("all"))
            return CliSupport::usageError(ctx, QStringLiteral("--effect is all, debts or no-debts"));
    }

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = tabOf(*kind);
    VoucherOperations ops(*books.dm);
    // An absent name or about is passed as an empty string.
    const Result r = ops.showList(*kind, effect, name.value_or(QString()), about.value_or(QString()));
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    Table *t = VoucherRules::of(*books.dm).table(*kind);
    ctx.out << "No1\tName\tDate1\tBayan\tAmount\n";
    // Reads the rows showList left in the voucher table, skipping pending ones.
    for (int row = 0; row < t->rowCount(); ++row) {
        if (t->isPendingRow(row))
            continue;
        ctx.out << cliCell(t->valueAt(row, QStringLiteral("No1")).toString()) << "\t"
                << cliCell(t->valueAt(row, QStringLiteral("Name")).toString()) << "\t"
                << Dates::DateText(t->valueAt(row, QStringLiteral("Date1")).toDate()) << "\t"
                << cliCell(t->valueAt(row, QStringLiteral("Bayan")).toString()) << "\t"
                << books.amount(t->valueAt(row, QStringLiteral("Amount")).toDouble()) << "\n";
    }
    return 0;
}

int runHeadings(CliContext &ctx)
{
    // Accepts no arguments, or exactly "add TEXT" or "delete TEXT".
    if (!(ctx.args.isEmpty()
          || (ctx.args.size() == 2 && (ctx.args[0] == QLatin1String("add") || ctx.args[0] == QLatin1String("delete")))))
        return CliSupport::usageError(ctx, QStringLiteral("expected: headings [add TEXT | delete TEXT]"));
    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Options;
    VoucherOperations ops(*books.dm);
    if (!ctx.args.isEmpty()) {
        // The change runs before the list is read, so the printed list already shows the change; a
        // failed change prints nothing but the failure.
        const Result r =
            ctx.args[0] == QLatin1String("add") ? ops.addHeading(ctx.args[1]) : ops.deleteHeading(ctx.args[1]);
        if (!r)
            return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    }
    bool ok = false;
    const QStringList all = ops.headings(&ok);
    if (!ok)
        return CliSupport::failure(ctx, books.text(QStringLiteral("the payment headings could not be read"),
                                                   QStringLiteral("تعذرت قراءة بنود الصرف")));
    for (const QString &h : all)
        ctx.out << CliSupport::printable(h) << "\n";
    return 0;
}

// Registers "voucher": one positional kind, with --amount validated by readAmountAndDate.
CliRegistration
    voucher({.name = QStringLiteral("voucher"),
             .arguments = QStringLiteral("pay|credit --amount X [--name NAME] [--about TEXT] [--date D/M/YYYY]"),
             .summary = QStringLiteral("enters a payment or receipt voucher under the next number"),
             .data = CliData::Books,
             .year = CliYear::Existing,
             .takesArguments = true,
             .handler = &runVoucher});
// Registers "vouchers"; --name and --about are passed to showList as given.
CliRegistration vouchers({.name = QStringLiteral("vouchers"),
                          .arguments = QStringLiteral("pay|credit [--effect all|debts|no-debts] [--name PREFIX] "
                                                      "[--about PREFIX]"),
                          .summary = QStringLiteral("the list of all payment or receipt vouchers, filtered"),
                          .data = CliData::Books,
                          .year = CliYear::Existing,
                          .takesArguments = true,
                          .handler = &runVouchers});
// Registers "headings"; its only arguments are add or delete and the TEXT.
CliRegistration headings({.name = QStringLiteral("headings"),
                          .arguments = QStringLiteral("[add TEXT | delete TEXT]"),
                          .summary = QStringLiteral("the payment headings, after adding or deleting one"),
                          .data = CliData::Books,
                          .year = CliYear::Existing,
                          .takesArguments = true,
                          .handler = &runHeadings});

}   // namespace
