// opening-stock: the goods at the start of the year, through the operations
// of the old-debts tab's opening stock grid.

#include "accounts/OpeningStock.h"
#include "app/TabPages.h"
#include "cli/CliAccounts.h"
#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "data/UnitOfWork.h"

#include <QSqlQuery>

namespace {

// Reads the opening stock straight from the FGoodTB table by SQL, ordered by item code. A
// forward-only query is enough because the rows are read once. Quantity is written as a plain
// number, while Rate and Amount go through the books' amount format.
int list(CliContext &ctx, CliBooks &books)
{
    QSqlQuery q(books.session.db.connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT ItemCode, No1, Discription, Quantity, Rate, Amount FROM %1 ORDER BY ItemCode")
                    .arg(books.dm->FGoodTB->sqlName())))
        return CliSupport::failure(ctx, books.text(QStringLiteral("the opening stock could not be read"),
                                                   QStringLiteral("تعذرت قراءة بضاعة أول المدة")));
    ctx.out << "ItemCode\tNo1\tDiscription\tQuantity\tRate\tAmount\n";
    while (q.next())
        ctx.out << cliCell(q.value(0).toString()) << "\t" << q.value(1).toString() << "\t"
                << cliCell(q.value(2).toString()) << "\t" << QString::number(q.value(3).toDouble()) << "\t"
                << books.amount(q.value(4).toDouble()) << "\t" << books.amount(q.value(5).toDouble()) << "\n";
    return 0;
}

int runOpeningStock(CliContext &ctx)
{
    bool bad = false;
    const auto quantityText = CliSupport::takeOption(ctx, QStringLiteral("--quantity"), bad);
    const auto rateText = CliSupport::takeOption(ctx, QStringLiteral("--rate"), bad);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // value(0) gives an empty string when there are no arguments, so the check below never indexes
    // past the end.
    const QString action = ctx.args.value(0);
    const bool setting = action == QLatin1String("set");
    // Four shapes are accepted: no argument (list), set CODE, or exactly one of import, empty or
    // value. For example 'set A1 import' has three arguments and is refused.
    if (!(ctx.args.isEmpty() || (setting && ctx.args.size() == 2)
          || (ctx.args.size() == 1
              && (action == QLatin1String("import") || action == QLatin1String("empty")
                  || action == QLatin1String("value")))))
        return CliSupport::usageError(ctx, QStringLiteral("expected: opening-stock [set CODE --quantity Q --rate R | "
                                                          "import | empty | value]"));
    if ((quantityText || rateText) && !setting)
        return CliSupport::usageError(ctx, QStringLiteral("--quantity and --rate go with set"));
    std::optional<double> quantity, rate;
    // parseAmount is assigned inside the condition. A value that does not parse ends the command,
    // while an absent option leaves the optional empty.
    if (quantityText && !(quantity = parseAmount(*quantityText)))
        return CliSupport::usageError(ctx, QStringLiteral("--quantity takes a number"));
    if (rateText && !(rate = parseAmount(*rateText)))
        return CliSupport::usageError(ctx, QStringLiteral("--rate takes a number"));
    // set needs at least one of the two options. The one not given is passed on empty to
    // OpeningStock::set.
    if (setting && !quantity && !rate)
        return CliSupport::usageError(ctx, QStringLiteral("set takes --quantity, --rate or both"));

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    books.state.CurrentTab = TabPage::OldDebts;
    // With no argument the command only lists, without building an OpeningStock.
    if (ctx.args.isEmpty())
        return list(ctx, books);
    OpeningStock stock(*books.dm);
    Result r;
    if (setting)
        r = stock.set(ctx.args[1], quantity, rate);
    else if (action == QLatin1String("import"))
        r = stock.import();
    else if (action == QLatin1String("empty"))
        r = stock.empty();
    else
        r = stock.value();
    if (!r) {
        // On failure the pending edits are dropped before the error is reported. No transaction
        // wraps these operations.
        books.dropEdits();
        return CliSupport::failure(ctx, r.text(books.state.MyArabic));
    }
    for (const auto &[name, v] : r.values()) {
        // Each named value of the result is written as name=value. Rate, Amount and GoodsAtStart
        // are written as money, other doubles as plain numbers (for example Quantity=2.5), and
        // anything else through cliCell.
        const bool money = name == QLatin1String("Rate") || name == QLatin1String("Amount")
                           || name == QLatin1String("GoodsAtStart");
        ctx.out << name << "="
                << (money ? books.amount(v.toDouble())
                          : v.typeId() == QMetaType::Double ? QString::number(v.toDouble()) : cliCell(v.toString()))
                << "\n";
    }
    return 0;
}

CliRegistration openingStock({.name = QStringLiteral("opening-stock"),
                              .arguments = QStringLiteral("[set CODE --quantity Q --rate R | import | empty | value]"),
                              .summary = QStringLiteral("the opening stock; import the catalogue, empty it, or value "
                                                        "it into old-debt row 1 (GoodsAtStart=)"),
                              .data = CliData::Books,
                              .year = CliYear::Existing,
                              .takesArguments = true,
                              .handler = &runOpeningStock});

} // namespace
