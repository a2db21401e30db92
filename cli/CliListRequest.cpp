/*
 * Reads a list command's arguments in stages. takeList picks the definition by name, takeLanguage
 * reads the optional --lang, and buildList takes the list's own options, refuses leftovers, opens
 * the books and fills the table. Each stage removes what it reads from ctx.args, so leftovers are
 * judged only after every option has been taken. Usage problems return 2 before any books are
 * opened.
 */
#include "cli/CliListRequest.h"

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "printing/ListRegistry.h"

namespace CliListRequest {

const ListDefinition *takeList(CliContext &ctx, int *status)
{
    const QString names = ListRegistration::names().join(QLatin1Char('|'));
    // A missing name, or an option standing first, is refused with the registered names joined by
    // |.
    if (ctx.args.isEmpty() || ctx.args.first().startsWith(QLatin1String("--"))) {
        *status = CliSupport::usageError(ctx, QStringLiteral("which list: %1").arg(names));
        return nullptr;
    }
    const QString name = ctx.args.takeFirst();
    const ListDefinition *list = ListRegistration::find(name);
    if (!list)
        *status = CliSupport::usageError(
            ctx, QStringLiteral("'%1' is not a list (%2)").arg(CliSupport::printable(name), names));
    return list;
}

int takeOptions(CliContext &ctx, const ListDefinition &list, ListRequest &request)
{
    bool bad = false;
    // Every value option is taken before bad is checked, so one missing value fails the whole
    // request.
    for (const QString &option : list.valueOptions)
        if (const auto value = CliSupport::takeOption(ctx, option, bad))
            request.values.insert(option, *value);
    if (bad)
        return CliSupport::usageError(ctx, QStringLiteral("an option is missing its value"));
    // A repeated flag counts once, and every copy leaves ctx.args.
    for (const QString &flag : list.flagOptions)
        if (ctx.args.removeAll(flag) > 0)
            request.flags.insert(flag);
    return 0;
}

int takeLanguage(CliContext &ctx, std::optional<bool> &arabic)
{
    bool bad = false;
    const auto lang = CliSupport::takeOption(ctx, QStringLiteral("--lang"), bad);
    // Anything but ar or en is a usage error, e.g. --lang=fr returns 2; without --lang, arabic
    // stays empty.
    if (bad || (lang && *lang != QLatin1String("ar") && *lang != QLatin1String("en")))
        return CliSupport::usageError(ctx, QStringLiteral("--lang is ar or en"));
    if (lang)
        arabic = *lang == QLatin1String("ar");
    return 0;
}

int buildList(CliContext &ctx, const ListDefinition &list, const std::optional<bool> &arabic, CliBooks &books,
              ListTable &table)
{
    ListRequest request;
    if (const int status = takeOptions(ctx, list, request))
        return status;
    if (const int status = CliSupport::rejectLeftoverArguments(ctx))
        return status;
    if (!books.open(ctx))
        return 1;
    // The override is applied only once the books are open, and the build's failure text follows
    // it.
    if (arabic)
        books.state.MyArabic = *arabic;
    if (const Result built = list.build(*books.dm, request, table); !built)
        return CliSupport::failure(ctx, built.text(books.state.MyArabic));
    return 0;
}

} // namespace CliListRequest
