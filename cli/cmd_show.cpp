// show and delete: one document found by kind and number (and supplier or
// customer), or one voucher by kind and number (and name), through the same
// table objects and operations as the screens.

#include "accounts/VoucherOperations.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliManufacture.h"
#include "cli/CliSupport.h"
#include "data/UnitOfWork.h"
#include "documents/Dates.h"

namespace {

// What findDocument fills in: the kind read from the command line and the header and line tables
// the rules give for that kind. Both pointers stay null until findDocument succeeds.
struct Found {
    DocKind kind = DocKind::Bill;
    Table *header = nullptr;
    Table *lines = nullptr;
};

// Reads the document named on the command line, opens the books and moves
// the header table to it. Returns the exit status on failure.
std::optional<int> findDocument(CliContext &ctx, CliBooks &books, Found &found)
{
    CliDocument doc;
    // A nonzero status from takeCliDocument is a usage error already reported, and it becomes the
    // exit status unchanged.
    if (const int usage = takeCliDocument(ctx, doc))
        return usage;
    if (!books.open(ctx))
        return 1;
    QString why;
    // On failure showDocument fills why, and that text is printed as the failure.
    if (!showDocument(books, doc, &why))
        return CliSupport::failure(ctx, why);
    found.kind = doc.kind;
    // The tables are taken only after showDocument succeeds, so runShow and runDelete start from
    // the header record it found.
    found.header = books.rules().headerTable(doc.kind);
    found.lines = books.rules().lineTable(doc.kind);
    return std::nullopt;
}

// A row below zero reads the table's current record, as the header is read; otherwise it reads
// that row, as the line table is read. A null or invalid value prints as an empty string.
QString shown(const Table &t, int row, const ColumnDef &c, const CliBooks &books)
{
    const QVariant v = row < 0 ? t.value(c.name) : t.valueAt(row, c.name);
    if (!v.isValid() || v.isNull())
        return QString();
    switch (c.type) {
    case ColumnType::Date: return Dates::DateText(v.toDate());
    case ColumnType::Numeric:
        // Quantity is matched without regard to case and printed as a plain number (2.5 prints as
        // "2.5"); every other numeric column goes through books.amount.
        return c.name.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0 ? QString::number(v.toDouble())
                                                                                   : books.amount(v.toDouble());
    case ColumnType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return CliSupport::printable(v.toString());
    }
}

// --kind pay or credit: a voucher, not a document.
std::optional<VoucherKind> voucherKind(const CliContext &ctx)
{
    // Scans the arguments without removing them, so findVoucher still takes --kind later. Both
    // "--kind pay" and "--kind=pay" are read. The first --kind decides: a kind that is not a
    // voucher kind returns nullopt, and the document path handles it.
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if (a == QLatin1String("--kind") && i + 1 < ctx.args.size())
            return parseVoucherKind(ctx.args[i + 1]);
        if (a.startsWith(QLatin1String("--kind=")))
            return parseVoucherKind(a.mid(7));
    }
    return std::nullopt;
}

// Reads --kind, [--name] and the one NUMBER, opens the books and makes the
// voucher current. Returns the exit status on failure.
std::optional<int> findVoucher(CliContext &ctx, CliBooks &books, VoucherKind kind)
{
    bool bad = false;
    // The value is dropped because voucherKind already parsed it; taking it only removes it so
    // that NUMBER is left alone.
    CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    const auto name = CliSupport::takeOption(ctx, QStringLiteral("--name"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // Exactly one argument must remain, and it must not look like an option.
    if (ctx.args.size() != 1 || ctx.args[0].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected one voucher NUMBER"));
    bool isNumber = false;
    // The parse only checks that the text is a whole number. The text itself, not the parsed
    // value, goes to findVoucher, so "007" is passed as "007".
    ctx.args[0].toLongLong(&isNumber);
    if (!isNumber)
        return CliSupport::usageError(ctx, QStringLiteral("NUMBER is a whole number"));
    if (!books.open(ctx))
        return 1;
    // The voucher's tab is made current before the search, as on the screen.
    books.state.CurrentTab = kind == VoucherKind::Pay ? TabPage::Pay : TabPage::Credit;
    const Result r = VoucherOperations(*books.dm).findVoucher(kind, ctx.args[0], name);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    return std::nullopt;
}

// Prints the voucher table's current record, which findVoucher moved to the voucher found. Star is
// trimmed but not passed through printable.
int showVoucher(CliContext &ctx, VoucherKind kind)
{
    CliBooks books;
    if (const auto status = findVoucher(ctx, books, kind))
        return *status;
    const Table &t = *VoucherRules::of(*books.dm).table(kind);
    ctx.out << "No1=" << CliSupport::printable(t.asString(QStringLiteral("No1"))) << "\n"
            << "Name=" << CliSupport::printable(t.asString(QStringLiteral("Name"))) << "\n"
            << "Date1=" << Dates::DateText(t.asDate(QStringLiteral("Date1"))) << "\n"
            << "Bayan=" << CliSupport::printable(t.asString(QStringLiteral("Bayan"))) << "\n"
            << "Amount=" << books.amount(t.asDouble(QStringLiteral("Amount"))) << "\n"
            << "Printed=" << CliSupport::printable(t.asString(QStringLiteral("Printed"))) << "\n"
            << "Star=" << t.asString(QStringLiteral("Star")).trimmed() << "\n";
    return 0;
}

int deleteVoucher(CliContext &ctx, VoucherKind kind)
{
    CliBooks books;
    if (const auto status = findVoucher(ctx, books, kind))
        return *status;
    // The delete and its commit are one unit. If another workstation holds the books, the
    // transaction is inactive and the delete is never tried.
    Transaction unit(books.session.db);
    const Result r = unit.isActive() ? VoucherOperations(*books.dm).deleteVoucher(kind)
                                     : Result::failure(QStringLiteral("the books are in use on another workstation"),
                                                       QStringLiteral("الدفاتر مستخدمة على جهاز آخر"));
    // When the delete succeeded but the commit failed, a general message is printed; otherwise the
    // operation's own failure text is printed.
    if (!r || !unit.commit())
        return CliSupport::failure(ctx, r ? books.text(QStringLiteral("the voucher could not be deleted"),
                                                       QStringLiteral("تعذر حذف السند"))
                                          : r.text(books.state.MyArabic));
    // The number printed is the one the delete operation returns.
    ctx.out << "Deleted=" << CliSupport::printable(r.value(QStringLiteral("No1")).toString()) << "\n";
    return 0;
}

// Dispatch order matters: manufacturing kinds first, then pay and credit, and only then the
// document kinds. Without that order findDocument would reject a voucher's --kind.
int runShow(CliContext &ctx)
{
    if (isManufactureKind(ctx))
        return showManufacture(ctx);
    if (const auto kind = voucherKind(ctx))
        return showVoucher(ctx, *kind);
    CliBooks books;
    Found found;
    if (const auto status = findDocument(ctx, books, found))
        return *status;
    for (const ColumnDef &c : found.header->definition().columns)
        ctx.out << c.name << "=" << shown(*found.header, -1, c, books) << "\n";
    static const char *const columns[] = {"No", "ItemCode", "Discription", "Kind", "Size",
                                          "Quantity", "Rate1", "Amount1", "Note", "Date1"};
    QStringList titles;
    for (const char *c : columns)
        titles << QString::fromLatin1(c);
    // The line columns are a fixed list. A column the line table lacks gives an empty cell, so
    // every row keeps the same number of cells.
    ctx.out << titles.join(QLatin1Char('\t')) << "\n";
    const TableDef &def = found.lines->definition();
    for (int r = 0; r < found.lines->rowCount(); ++r) {
        // Pending rows are skipped, so only stored lines are printed.
        if (found.lines->isPendingRow(r))
            continue;
        QStringList cells;
        for (const QString &c : titles) {
            const ColumnDef *col = def.column(c);
            // Tabs inside a value become spaces so they cannot split a cell.
            cells << (col ? shown(*found.lines, r, *col, books).replace(QLatin1Char('\t'), QLatin1Char(' ')) : QString());
        }
        ctx.out << cells.join(QLatin1Char('\t')) << "\n";
    }
    return 0;
}

// Uses the same dispatch order as runShow.
int runDelete(CliContext &ctx)
{
    if (isManufactureKind(ctx))
        return deleteManufacture(ctx);
    if (const auto kind = voucherKind(ctx))
        return deleteVoucher(ctx, *kind);
    CliBooks books;
    Found found;
    if (const auto status = findDocument(ctx, books, found))
        return *status;
    // The number is read before the delete, while the header still stands on the record.
    const QString number = found.header->asString(QStringLiteral("InvoiceNo"));
    // The failure is cleared first, so lastFailure reports only this delete. The delete counts as
    // failed if deleteRecord returns false or the rules recorded a failure.
    books.rules().clearFailure();
    if (!found.header->deleteRecord() || !books.rules().lastFailure(false).isEmpty())
        return CliSupport::failure(ctx, books.failureText(found.header));
    ctx.out << "Deleted=" << CliSupport::printable(number) << "\n";
    return 0;
}

// show and delete take the same argument grammar, which is why both share findDocument and
// findVoucher.
CliRegistration show({.name = QStringLiteral("show"),
                      .arguments = QStringLiteral("--kind bill|price|to-us|from-us|purchase NUMBER [--company NAME] | "
                                                  "--kind pay|credit NUMBER [--name NAME] | --kind manufacture ID"),
                      .summary = QStringLiteral("shows a document (its header, then its lines), a voucher or a "
                                                "manufacturing operation"),
                      .data = CliData::Books,
                      .year = CliYear::Existing,
                      .takesArguments = true,
                      .handler = &runShow});
CliRegistration del({.name = QStringLiteral("delete"),
                     .arguments = QStringLiteral("--kind bill|price|to-us|from-us|purchase NUMBER [--company NAME] | "
                                                 "--kind pay|credit NUMBER [--name NAME] | --kind manufacture ID"),
                     .summary = QStringLiteral("deletes a document with its lines, the last voucher, or a "
                                               "manufacturing operation with its lines"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runDelete});

} // namespace
