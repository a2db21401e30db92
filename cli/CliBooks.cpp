/*
 * Opens the books for one command-line command and reads the arguments that name documents and
 * their lines. CliBooks::open binds the session and a data module for the asked year or the
 * clock's year, and must succeed before rules(), dropEdits() or failureText() use the data module.
 * parseCliLine and takeCliLines turn CODE:QTY:RATE arguments into lines, takeCliDocument reads
 * --kind, --company and one number. showDocument then opens the kind's header and line tables and
 * moves the header onto the single matching document.
 */
#include "cli/CliBooks.h"
#include "data/AmountRounding.h"
#include "app/TabPages.h"

#include "cli/CliSupport.h"
#include "data/YearStore.h"

#include <cmath>

bool CliBooks::open(CliContext &ctx)
{
    CliSupport::reportDiagnostics(ctx, session.diagnostics);
    state.ConfigDir = ctx.configDir;
    state.clock = ctx.clock;
    // An explicit --year wins; otherwise the clock's current year is opened.
    state.OpenYear = ctx.year > 0 ? ctx.year : ctx.clock.currentYear();
    session.loadOptions(ctx.dataPath);
    if (state.DecimalCount <= 0)
        state.DecimalCount = 2;
    dm = std::make_unique<TDbForm>(session.db, session.sql, state);
    dm->applyAmountFormat(state.AmountFormat);
    // The hooks capture this, so the data module's objects are bound whenever the session binds
    // the directory and its year.
    session.bindSharedObjects = [this] { dm->bindShared(); };
    session.bindYearObjects = [this] { dm->bindYear(state.OpenYear); };
    if (!session.changeDataPath(ctx.dataPath)) {
        CliSupport::failure(ctx, QStringLiteral("cannot bind %1").arg(CliSupport::shownPath(ctx.dataPath)));
        return false;
    }
    // Binding may settle on another year than the one asked; asking --year 2023 of books without
    // it then fails here instead of showing another year.
    if (ctx.year > 0 && state.OpenYear != ctx.year) {
        CliSupport::failure(ctx, QStringLiteral("year %1 is not in %2").arg(ctx.year).arg(CliSupport::shownPath(ctx.dataPath)));
        return false;
    }
    // A pick-list notice stops the command with that notice, in the language the session chose.
    if (!session.pickListNotice.isEmpty()) {
        CliSupport::failure(ctx, text(session.pickListNotice.english, session.pickListNotice.arabic));
        return false;
    }
    const auto marks = YearStore::loadChangeMarks(session.yearDir());
    state.YearChanged = marks.yearChanged;
    state.MonthChanged = marks.monthChanged;
    return true;
}

void CliBooks::dropEdits()
{
    // Cancels every table of the data module still editing, so a failed command leaves no
    // half-entered row.
    for (Table *t : dm->tables())
        if (t->isEditing())
            t->cancel();
}

QString CliBooks::amount(double v) const
{
    // With no decimal count set, amounts show 2 decimals, as open also assumes.
    return AmountRounding::fixed(v, state.DecimalCount > 0 ? state.DecimalCount : 2);
}

QString CliBooks::failureText(const Table *t) const
{
    // The rules' failure text comes first, then the table's own error, then a general message.
    const QString rules = DocumentRules::of(*dm).lastFailure(state.MyArabic);
    if (!rules.isEmpty())
        return rules;
    if (t && t->lastError().isError())
        return t->lastError().text(state.MyArabic);
    return text(QStringLiteral("the document could not be stored"), QStringLiteral("تعذر حفظ المستند"));
}

namespace {

// CODE:QTY:RATE split at every ':' not escaped; "\:" is a ':' of the code
// and "\\" a backslash.
QStringList splitLine(const QString &text)
{
    // Starts with one empty part, so "" gives one empty part and ":" two. "A\:B:2:3.5" gives A:B,
    // 2 and 3.5; a backslash before any other character is kept, so "A\B" stays as it is.
    QStringList parts{QString()};
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()
            && (text.at(i + 1) == QLatin1Char(':') || text.at(i + 1) == QLatin1Char('\\'))) {
            parts.last() += text.at(++i);
        } else if (c == QLatin1Char(':')) {
            parts << QString();
        } else {
            parts.last() += c;
        }
    }
    return parts;
}

} // namespace

std::optional<CliLine> parseCliLine(const QString &text)
{
    const QStringList parts = splitLine(text);
    // An empty code or more than two ':' rejects the line: ":2" and "A:1:2:3" both give nullopt.
    if (parts.isEmpty() || parts.size() > 3 || parts[0].isEmpty())
        return std::nullopt;
    CliLine line;
    line.code = parts[0];
    // A number is a plain finite number: "nan" and "inf" read as numbers
    // to the library, never to a shop keeper.
    auto number = [](const QString &text) -> std::optional<double> {
        bool ok = false;
        const double d = text.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return std::nullopt;
        return d;
    };
    // "IT1" leaves quantity and rate unset, while "IT1:" fails, since an empty text does not read
    // as a number.
    if (parts.size() > 1 && !(line.quantity = number(parts[1])))
        return std::nullopt;
    if (parts.size() > 2 && !(line.rate = number(parts[2])))
        return std::nullopt;
    return line;
}

int takeCliLines(CliContext &ctx, QList<CliLine> &lines)
{
    for (const QString &a : std::as_const(ctx.args)) {
        // Every argument still left must be a line; one starting with "--" is reported as a bad
        // line, so options must already have been taken out.
        const auto l = a.startsWith(QLatin1String("--")) ? std::nullopt : parseCliLine(a);
        if (!l)
            return CliSupport::usageError(ctx, QStringLiteral("bad line %1 (CODE, CODE:QTY or CODE:QTY:RATE)")
                                                   .arg(CliSupport::printable(a)));
        lines << *l;
    }
    if (lines.isEmpty())
        return CliSupport::usageError(ctx, QStringLiteral("no line given"));
    return 0;
}

std::optional<DocKind> parseDocKind(const QString &word, bool purchaseAllowed)
{
    if (word == QLatin1String("bill"))
        return DocKind::Bill;
    if (word == QLatin1String("price"))
        return DocKind::PriceList;
    if (word == QLatin1String("to-us"))
        return DocKind::ToUs;
    if (word == QLatin1String("from-us"))
        return DocKind::FromUs;
    // Purchase is accepted only when the caller allows it.
    if (purchaseAllowed && word == QLatin1String("purchase"))
        return DocKind::Purchase;
    return std::nullopt;
}

bool isDocumentNumber(DocKind kind, const QString &number)
{
    // Purchase numbers may be any text; other kinds need a whole number, so "12a" is rejected.
    if (kind == DocKind::Purchase)
        return true;
    bool isInteger = false;
    number.toInt(&isInteger);
    return isInteger;
}

int takeCliDocument(CliContext &ctx, CliDocument &doc)
{
    bool bad = false;
    // Options are taken out first so that only the document number is left in ctx.args.
    const auto kindWord = CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    doc.company = CliSupport::takeOption(ctx, QStringLiteral("--company"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (!kindWord)
        return CliSupport::usageError(ctx, QStringLiteral("--kind is required"));
    const auto kind = parseDocKind(*kindWord, true);
    if (!kind)
        return CliSupport::usageError(ctx, QStringLiteral("--kind is bill, price, to-us, from-us or purchase"));
    if (ctx.args.size() != 1 || ctx.args[0].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected one document NUMBER"));
    doc.kind = *kind;
    doc.number = ctx.args[0];
    if (!isDocumentNumber(doc.kind, doc.number))
        return CliSupport::usageError(ctx, QStringLiteral("NUMBER is a whole number"));
    return 0;
}

bool showDocument(CliBooks &books, const CliDocument &doc, QString *why)
{
    return showDocument(books, doc.kind, doc.number, doc.company, why);
}

bool showDocument(CliBooks &books, DocKind kind, const QString &number, const std::optional<QString> &company,
                  QString *why)
{
    DocumentRules &rules = books.rules();
    // Purchases are shown on the Purchases tab; the other kinds on the Sale tab with their kind
    // selected, before the kind's tables are asked for.
    if (kind == DocKind::Purchase) {
        books.state.CurrentTab = TabPage::Purchases;
    } else {
        books.state.CurrentTab = TabPage::Sale;
        rules.selectSaleKind(kind);
    }
    Table *header = rules.headerTable(kind);
    Table *lines = rules.lineTable(kind);
    if (!header->open() || !lines->open()) {
        *why = books.failureText(header);
        return false;
    }
    // Only purchases keep the number as text; other kinds look it up as a whole number.
    const QVariant key = kind == DocKind::Purchase ? QVariant(number) : QVariant(number.toInt());
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE InvoiceNo = ?").arg(header->sqlName());
    QVariantList values{key};
    if (company) {
        sql += QStringLiteral(" AND Company = ?");
        values << *company;
    }
    // Counting first means a number shared by several companies is reported with its count instead
    // of locating whichever one comes first.
    const int count = books.session.sql.scalar(sql, values).toInt();
    const QString shown = CliSupport::printable(number);
    if (count == 0) {
        *why = books.text(QStringLiteral("no such document: %1").arg(shown), QStringLiteral("لا يوجد مستند بالرقم %1").arg(shown));
        return false;
    }
    if (count > 1) {
        *why = books.text(QStringLiteral("%1 documents carry number %2; give --company").arg(count).arg(shown),
                          QStringLiteral("%1 مستندات تحمل الرقم %2؛ حدد --company").arg(count).arg(shown));
        return false;
    }
    QStringList fields{QStringLiteral("InvoiceNo")};
    if (company)
        fields << QStringLiteral("Company");
    // Locates with the same fields and values that were counted, so the header lands on the one
    // document found.
    if (!header->locate(fields, values)) {
        *why = books.failureText(header);
        return false;
    }
    return true;
}
