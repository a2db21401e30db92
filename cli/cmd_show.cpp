// show and delete: one document found by kind and number (and supplier or
// customer), through the same table objects as the screens.

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/Dates.h"

namespace {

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
    if (const int usage = takeCliDocument(ctx, doc))
        return usage;
    if (!books.open(ctx))
        return 1;
    QString why;
    if (!showDocument(books, doc, &why))
        return CliSupport::failure(ctx, why);
    found.kind = doc.kind;
    found.header = books.rules().headerTable(doc.kind);
    found.lines = books.rules().lineTable(doc.kind);
    return std::nullopt;
}

QString shown(const Table &t, int row, const ColumnDef &c, const CliBooks &books)
{
    const QVariant v = row < 0 ? t.value(c.name) : t.valueAt(row, c.name);
    if (!v.isValid() || v.isNull())
        return QString();
    switch (c.type) {
    case ColumnType::Date: return Dates::DateText(v.toDate());
    case ColumnType::Numeric:
        return c.name.compare(QLatin1String("Quantity"), Qt::CaseInsensitive) == 0 ? QString::number(v.toDouble())
                                                                                   : books.amount(v.toDouble());
    case ColumnType::Boolean: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return CliSupport::printable(v.toString());
    }
}

int runShow(CliContext &ctx)
{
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
    ctx.out << titles.join(QLatin1Char('\t')) << "\n";
    const TableDef &def = found.lines->definition();
    for (int r = 0; r < found.lines->rowCount(); ++r) {
        if (found.lines->isPendingRow(r))
            continue;
        QStringList cells;
        for (const QString &c : titles) {
            const ColumnDef *col = def.column(c);
            cells << (col ? shown(*found.lines, r, *col, books).replace(QLatin1Char('\t'), QLatin1Char(' ')) : QString());
        }
        ctx.out << cells.join(QLatin1Char('\t')) << "\n";
    }
    return 0;
}

int runDelete(CliContext &ctx)
{
    CliBooks books;
    Found found;
    if (const auto status = findDocument(ctx, books, found))
        return *status;
    const QString number = found.header->asString(QStringLiteral("InvoiceNo"));
    books.rules().clearFailure();
    if (!found.header->deleteRecord() || !books.rules().lastFailure(false).isEmpty())
        return CliSupport::failure(ctx, books.failureText(found.header));
    ctx.out << "Deleted=" << CliSupport::printable(number) << "\n";
    return 0;
}

CliRegistration show({.name = QStringLiteral("show"),
                      .arguments = QStringLiteral("--kind bill|price|to-us|from-us|purchase NUMBER [--company NAME]"),
                      .summary = QStringLiteral("shows a document: its header, then its lines"),
                      .data = CliData::Books,
                      .year = CliYear::Existing,
                      .takesArguments = true,
                      .handler = &runShow});
CliRegistration del({.name = QStringLiteral("delete"),
                     .arguments = QStringLiteral("--kind bill|price|to-us|from-us|purchase NUMBER [--company NAME]"),
                     .summary = QStringLiteral("deletes a document with its lines"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runDelete});

} // namespace
