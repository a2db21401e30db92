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

// Parses --kind, NUMBER and --company, opens the books and moves the header
// table to the document. Returns the exit status on failure.
std::optional<int> findDocument(CliContext &ctx, CliBooks &books, Found &found)
{
    bool bad = false;
    const auto kindWord = CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    const auto company = CliSupport::takeOption(ctx, QStringLiteral("--company"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (!kindWord)
        return CliSupport::usageError(ctx, QStringLiteral("--kind is required"));
    const auto kind = parseDocKind(*kindWord, true);
    if (!kind)
        return CliSupport::usageError(ctx, QStringLiteral("--kind is bill, price, to-us, from-us or purchase"));
    if (ctx.args.size() != 1 || ctx.args[0].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected one document NUMBER"));
    const QString number = ctx.args[0];
    bool isInteger = false;
    const int n = number.toInt(&isInteger);
    if (*kind != DocKind::Purchase && !isInteger)
        return CliSupport::usageError(ctx, QStringLiteral("NUMBER is a whole number"));

    if (!books.open(ctx))
        return 1;
    DocumentRules &rules = books.rules();
    found.kind = *kind;
    if (*kind == DocKind::Purchase) {
        books.state.CurrentTab = AppState::PurchasesTab;
    } else {
        books.state.CurrentTab = AppState::SaleTab;
        rules.selectSaleKind(*kind);
    }
    found.header = rules.headerTable(*kind);
    found.lines = rules.lineTable(*kind);
    if (!found.header->open() || !found.lines->open())
        return CliSupport::failure(ctx, books.failureText(found.header));

    // Several purchase invoices may carry one number (one per supplier).
    const QString where = *kind == DocKind::Purchase ? QStringLiteral("InvoiceNo = ?") : QStringLiteral("InvoiceNo = ?");
    QVariantList values{*kind == DocKind::Purchase ? QVariant(number) : QVariant(n)};
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(found.header->sqlName(), where);
    if (company) {
        sql += QStringLiteral(" AND Company = ?");
        values << *company;
    }
    const int count = books.session.sql.scalar(sql, values).toInt();
    if (count == 0)
        return CliSupport::failure(ctx, books.text(QStringLiteral("no such document: %1").arg(CliSupport::printable(number)),
                                                   QStringLiteral("لا يوجد مستند بالرقم %1").arg(CliSupport::printable(number))));
    if (count > 1)
        return CliSupport::failure(ctx, books.text(QStringLiteral("%1 documents carry number %2; give --company")
                                                       .arg(count).arg(CliSupport::printable(number)),
                                                   QStringLiteral("%1 مستندات تحمل الرقم %2؛ حدد --company")
                                                       .arg(count).arg(CliSupport::printable(number))));
    QStringList fields{QStringLiteral("InvoiceNo")};
    QVariantList keys{values.first()};
    if (company) {
        fields << QStringLiteral("Company");
        keys << *company;
    }
    if (!found.header->locate(fields, keys))
        return CliSupport::failure(ctx, books.failureText(found.header));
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
