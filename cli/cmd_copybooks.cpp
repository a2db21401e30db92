#include "cli/CliSupport.h"
#include "data/BooksCopy.h"

#include <QDir>

// copy-books DEST: the books of --data moved into an empty data directory,
// whichever engine each uses (a Server.txt placed in DEST beforehand puts
// its tables on that server), then compared table by table.
namespace {

int runCopyBooks(CliContext &ctx)
{
    if (ctx.args.size() != 1 || ctx.args[0].startsWith(QLatin1String("--")))
        return CliSupport::usageError(ctx, QStringLiteral("expected one destination directory DEST"));
    BooksCopy copy(ctx.dataPath, QDir::current().absoluteFilePath(ctx.args[0]));
    const BooksCopy::Result result = copy.run();
    if (!result.copied)
        return CliSupport::failure(ctx, result.error.english);
    for (const QString &line : BooksCopy::comparisonLines(result))
        ctx.out << line << "\n";
    if (!result.allMatch()) {
        int differ = 0;
        for (const auto &t : result.tables)
            differ += t.matches ? 0 : 1;
        return CliSupport::failure(ctx, QStringLiteral("the copy in %1 differs from the books in %2 in %3 table(s)")
                                            .arg(CliSupport::shownPath(ctx.args[0]), CliSupport::shownPath(ctx.dataPath))
                                            .arg(differ));
    }
    return 0;
}

CliRegistration reg({.name = QStringLiteral("copy-books"),
                     .arguments = QStringLiteral("DEST"),
                     .summary = QStringLiteral("copies the books into the empty data directory DEST and compares them"),
                     .data = CliData::Books,
                     .takesArguments = true,
                     .handler = &runCopyBooks});

} // namespace
