// manufacture, and show/delete --kind manufacture: manufacturing operations
// through the operations of the Industry tab.

#include "accounts/Manufacturing.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliManufacture.h"
#include "cli/CliSupport.h"
#include "data/UnitOfWork.h"
#include "documents/Dates.h"

#include <QSqlQuery>

namespace {

// The values after --material (or --product), each option taking the ones
// up to the next option; repeated options add up.
int takeLines(CliContext &ctx, const QString &option, QStringList *values)
{
    QStringList rest;
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        // The --option=VALUE form gives exactly one value, so --material=A:2 adds A:2.
        if (a.startsWith(option + QLatin1Char('='))) {
            *values << a.mid(option.size() + 1);
            continue;
        }
        // Arguments that are not this option are kept in order for the later steps.
        if (a != option) {
            rest << a;
            continue;
        }
        const qsizetype first = i + 1;
        // The bare form takes every following word up to the next --word; for example, --material
        // A:2:5 B:1 --product C:3 gives A:2:5 and B:1, and rest keeps --product C:3.
        while (i + 1 < ctx.args.size() && !ctx.args[i + 1].startsWith(QLatin1String("--")))
            *values << ctx.args[++i];
        // i + 1 == first means the loop took nothing, as when --material is followed directly by
        // --date or ends the line.
        if (i + 1 == first)
            return CliSupport::usageError(ctx, QStringLiteral("%1 is missing its value").arg(option));
    }
    // ctx.args is replaced only after every occurrence has been read, so a usage error above
    // leaves the arguments unchanged.
    ctx.args = rest;
    return 0;
}

int runManufacture(CliContext &ctx)
{
    QStringList materialTexts, productTexts;
    // Materials are taken before products, and each call removes its own words, so the later
    // takeOption calls see neither.
    if (const int status = takeLines(ctx, QStringLiteral("--material"), &materialTexts))
        return status;
    if (const int status = takeLines(ctx, QStringLiteral("--product"), &productTexts))
        return status;
    bool bad = false;
    const auto dateText = CliSupport::takeOption(ctx, QStringLiteral("--date"), bad);
    const auto note = CliSupport::takeOption(ctx, QStringLiteral("--note"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;
    if (materialTexts.isEmpty() && productTexts.isEmpty())
        return CliSupport::usageError(ctx, QStringLiteral("expected --material CODE:QTY:RATE or --product CODE:QTY"));
    QDate date;
    // A --date that ReadDateText cannot read gives an invalid date and a usage error; without
    // --date, date stays a null QDate and is passed that way to create.
    if (dateText && !(date = Dates::ReadDateText(*dateText)).isValid())
        return CliSupport::usageError(ctx, QStringLiteral("--date takes a date D/M/YYYY"));
    QList<Manufacturing::Material> materials;
    for (const QString &text : materialTexts) {
        const auto line = parseCliLine(text);
        if (!line || line->code.isEmpty())
            return CliSupport::usageError(ctx, QStringLiteral("a material is CODE, CODE:QTY or CODE:QTY:RATE: %1")
                                                   .arg(CliSupport::printable(text)));
        // Missing parts take defaults: A gives quantity 1 and rate 0, A:2 gives quantity 2 and
        // rate 0.
        materials << Manufacturing::Material{line->code, line->quantity.value_or(1), line->rate.value_or(0)};
    }
    QList<Manufacturing::Product> products;
    for (const QString &text : productTexts) {
        const auto line = parseCliLine(text);
        // A product given a third part (a rate) is refused, since a product holds only a code and
        // a quantity.
        if (!line || line->code.isEmpty() || line->rate)
            return CliSupport::usageError(
                ctx, QStringLiteral("a product is CODE or CODE:QTY: %1").arg(CliSupport::printable(text)));
        products << Manufacturing::Product{line->code, line->quantity.value_or(1)};
    }

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    // Marks the Industry tab as current before the operation is created, as when it is entered
    // there.
    books.state.CurrentTab = TabPage::Industry;
    const Result r = Manufacturing(*books.dm).create(date, note.value_or(QString()), materials, products);
    // On failure, dropEdits is called on the books before the message is written; the success path
    // does not call it.
    if (!r) {
        books.dropEdits();
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    }
    // create returns the new operation's ID and its Cost in its Result.
    ctx.out << "ID=" << r.value(QStringLiteral("ID")).toString() << "\n"
            << "Cost=" << books.amount(r.value(QStringLiteral("Cost")).toDouble()) << "\n";
    return 0;
}

// Reads --kind manufacture and the one ID, opens the books and makes the
// operation current. Returns the exit status on failure.
std::optional<int> findOperation(CliContext &ctx, CliBooks &books, int *id)
{
    bool bad = false;
    // The --kind option and its value are only removed from args here; the value itself is not
    // read again.
    CliSupport::takeOption(ctx, QStringLiteral("--kind"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    bool isNumber = false;
    *id = ctx.args.value(0).toInt(&isNumber);
    if (ctx.args.size() != 1 || !isNumber)
        return CliSupport::usageError(ctx, QStringLiteral("expected one operation ID, a whole number"));
    // The books are opened only after the arguments pass, so a usage error never opens the data.
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::Industry;
    const Result r = Manufacturing(*books.dm).find(*id);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    // nullopt means carry on: the caller has open books and a current operation. Any value is the
    // exit status to return.
    return std::nullopt;
}

} // namespace

bool isManufactureKind(const CliContext &ctx)
{
    // Both --kind manufacture and --kind=manufacture are found anywhere in args; value(i + 1)
    // gives an empty text past the end, so a trailing --kind gives false.
    for (qsizetype i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args[i];
        if ((a == QLatin1String("--kind") && ctx.args.value(i + 1) == QLatin1String("manufacture"))
            || a == QLatin1String("--kind=manufacture"))
            return true;
    }
    return false;
}

int showManufacture(CliContext &ctx)
{
    CliBooks books;
    int id = 0;
    if (const auto status = findOperation(ctx, books, &id))
        return *status;
    // The header comes straight from IndTb, which findOperation's find has just made current for
    // this ID.
    const Table &op = *books.dm->IndTb;
    ctx.out << "ID=" << op.asInt(QStringLiteral("ID")) << "\n"
            << "IDate=" << Dates::DateText(op.asDate(QStringLiteral("IDate"))) << "\n"
            << "Cost=" << books.amount(op.asDouble(QStringLiteral("Cost"))) << "\n"
            << "Note=" << CliSupport::printable(op.asString(QStringLiteral("Note"))) << "\n";
    struct Part {
        const char *title;
        const Table *table;
        bool costed;
    };
    // Materials show Rate and Tot while products show only the quantity; costed chooses both the
    // extra SELECT columns and the header line to match.
    for (const Part &part : {Part{"Materials", books.dm->IndInTb, true}, Part{"Products", books.dm->IndOutTb, false}}) {
        QSqlQuery q(books.session.db.connection());
        q.setForwardOnly(true);
        // The table name comes from sqlName and the ID is bound as a parameter; lines come back
        // ordered by ID1.
        q.prepare(QStringLiteral("SELECT ID1, Code, Discription, Cont%1 FROM %2 WHERE ID = ? ORDER BY ID1")
                      .arg(part.costed ? QStringLiteral(", Rate, Tot") : QString(), part.table->sqlName()));
        q.addBindValue(id);
        // A failed query stops the command, and any part already printed, such as Materials, stays
        // on the output.
        if (!q.exec())
            return CliSupport::failure(ctx, books.text(QStringLiteral("the lines of the operation could not be read"),
                                                       QStringLiteral("تعذرت قراءة أسطر العملية")));
        ctx.out << part.title << "\n"
                << (part.costed ? "ID1\tCode\tDiscription\tCont\tRate\tTot\n" : "ID1\tCode\tDiscription\tCont\n");
        while (q.next()) {
            ctx.out << q.value(0).toString() << "\t" << cliCell(q.value(1).toString()) << "\t"
                    << cliCell(q.value(2).toString()) << "\t" << QString::number(q.value(3).toDouble());
            if (part.costed)
                ctx.out << "\t" << books.amount(q.value(4).toDouble()) << "\t" << books.amount(q.value(5).toDouble());
            ctx.out << "\n";
        }
    }
    return 0;
}

int deleteManufacture(CliContext &ctx)
{
    CliBooks books;
    int id = 0;
    if (const auto status = findOperation(ctx, books, &id))
        return *status;
    // find has already succeeded for this id, so an unknown ID fails with find's message before
    // remove is reached.
    const Result r = Manufacturing(*books.dm).remove(id);
    if (!r)
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    ctx.out << "Deleted=" << id << "\n";
    return 0;
}

namespace {
CliRegistration manufacture({.name = QStringLiteral("manufacture"),
                             .arguments = QStringLiteral("[--date D/M/YYYY] [--note TEXT] --material CODE:QTY:RATE... "
                                                         "--product CODE:QTY..."),
                             .summary = QStringLiteral("enters a manufacturing operation; prints ID= and Cost="),
                             .data = CliData::Books,
                             .year = CliYear::Existing,
                             .takesArguments = true,
                             .handler = &runManufacture});
} // namespace
