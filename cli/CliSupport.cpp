#include "cli/CliSupport.h"

#include <QDir>

namespace CliSupport {

QString dataDir(CliContext &ctx)
{
    if (ctx.dataDir.isEmpty()) {
        ctx.err << "morvane-cli: no data directory given (use --data DIR)\n";
        return {};
    }
    QString d = QDir::cleanPath(QDir::current().absoluteFilePath(ctx.dataDir));
    if (!d.endsWith(QLatin1Char('/')))
        d += QLatin1Char('/');
    return d;
}

std::optional<QString> takeOption(CliContext &ctx, const QString &name, bool &bad)
{
    const int i = ctx.args.indexOf(name);
    if (i < 0)
        return std::nullopt;
    if (i + 1 >= ctx.args.size()) {
        bad = true;
        ctx.args.removeAt(i);
        return std::nullopt;
    }
    const QString v = ctx.args.at(i + 1);
    ctx.args.remove(i, 2);
    return v;
}

std::optional<int> parseYear(const QString &text)
{
    bool ok = false;
    const int y = text.toInt(&ok);
    if (!ok || text.size() != 4 || y < 1000)
        return std::nullopt;
    return y;
}

bool takeYearOnly(CliContext &ctx, const char *command, int &year)
{
    bool bad = false;
    const auto text = takeOption(ctx, QStringLiteral("--year"), bad);
    if (bad || !ctx.args.isEmpty()) {
        ctx.err << "morvane-cli " << command << ": usage: [--year YYYY] " << command << "\n";
        return false;
    }
    if (text) {
        const auto y = parseYear(*text);
        if (!y) {
            ctx.err << "morvane-cli " << command << ": not a year: " << *text << "\n";
            return false;
        }
        year = *y;
    }
    return true;
}

} // namespace CliSupport
