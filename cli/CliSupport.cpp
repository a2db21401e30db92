/*
 * Formats every error a command prints and parses the shared option and year arguments. failure
 * and finishWithDiagnostics share ctx.said and ctx.reports. failure records each line it prints,
 * reportDiagnostics collects what the books report, and finishWithDiagnostics then prints only the
 * reports that no earlier line mentioned. A lost connection overrides everything else and is
 * printed once.
 */
#include "cli/CliSupport.h"

#include "data/Diagnostics.h"

#include <QDir>

namespace CliSupport {

static QString commandPrefix(const CliContext &ctx)
{
    // Before a command is chosen, the prefix is the bare program name.
    return ctx.command ? QStringLiteral("morvane-cli ") + ctx.command->name : QStringLiteral("morvane-cli");
}

namespace {

// A server that went away explains every failure after it: the command
// says that alone, once.
const Diagnostic *lostConnection(const CliContext &ctx)
{
    for (const Diagnostic &d : ctx.reports)
        if (d.connectionLost)
            return &d;
    return nullptr;
}

} // namespace

int failure(CliContext &ctx, const QString &message)
{
    // Once the connection is lost, the command's own message is dropped: the lost-connection line
    // is printed only at the first failure, and the status is still 1.
    if (const Diagnostic *lost = lostConnection(ctx)) {
        if (!ctx.said.contains(lost->english)) {
            ctx.said << lost->english;
            ctx.err << commandPrefix(ctx) << ": " << printable(lost->english) << "\n";
        }
        return 1;
    }
    // Recorded so that finishWithDiagnostics can skip reports this line already names.
    ctx.said << message;
    ctx.err << commandPrefix(ctx) << ": " << message << "\n";
    return 1;
}

int usageError(CliContext &ctx, const QString &message)
{
    ctx.err << commandPrefix(ctx) << ": " << message << "\n";
    if (ctx.command)
        ctx.err << "usage: " << ctx.command->usageLine() << "\n";
    else
        ctx.err << "usage: morvane-cli [--config DIR] [--data DIR] [--year YYYY] COMMAND [ARGS...] (see --help)\n";
    return 2;
}

void reportDiagnostics(CliContext &ctx, Diagnostics &diagnostics)
{
    // The receiver is diagnostics itself, so the connection ends with it; ctx must outlive every
    // report it emits.
    QObject::connect(&diagnostics, &Diagnostics::reported, &diagnostics,
                     [&ctx](const Diagnostic &d) { ctx.reports << d; });
}

int finishWithDiagnostics(CliContext &ctx, int status)
{
    // A report counts as said when a printed failure line contains its English or its Arabic text.
    auto alreadySaid = [&ctx](const Diagnostic &d) {
        for (const QString &line : ctx.said)
            if ((!d.english.isEmpty() && line.contains(d.english)) || (!d.arabic.isEmpty() && line.contains(d.arabic)))
                return true;
        return false;
    };
    if (const Diagnostic *lost = lostConnection(ctx)) {
        if (!ctx.said.contains(lost->english))
            ctx.err << commandPrefix(ctx) << ": " << printable(lost->english) << "\n";
        return 1;
    }
    QStringList printed;
    for (const Diagnostic &d : ctx.reports) {
        const QString line = printable(d.logLine());
        if (alreadySaid(d) || printed.contains(line))
            continue;
        printed << line;
        ctx.err << commandPrefix(ctx) << ": " << line << "\n";
    }
    // A command that returned 0 but left reports has failed: status 0 with one report prints that
    // report and returns 1.
    return status == 0 && !ctx.reports.isEmpty() ? 1 : status;
}

QString printable(const QString &value)
{
    QString shown;
    shown.reserve(value.size());
    for (const QChar c : value) {
        const char16_t u = c.unicode();
        if (u == u'\n')
            shown += QStringLiteral("\\n");
        else if (u == u'\t')
            shown += QStringLiteral("\\t");
        else if (u == u'\r')
            shown += QStringLiteral("\\r");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return shown;
}

QString shownPath(const QString &path)
{
    return printable(QDir::toNativeSeparators(path));
}

std::optional<QString> takeOption(CliContext &ctx, const QString &name, bool &bad)
{
    const QString withValue = name + QLatin1Char('=');
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString &a = ctx.args.at(i);
        // Arguments after -- are never read as options.
        if (a == QLatin1String("--"))
            break;
        if (a.startsWith(withValue)) {
            const QString v = a.mid(withValue.size());
            ctx.args.removeAt(i);
            if (v.isEmpty()) {
                bad = true;
                return std::nullopt;
            }
            return v;
        }
        if (a != name)
            continue;
        // A bare --name as the last argument is removed and marked bad.
        if (i + 1 >= ctx.args.size()) {
            bad = true;
            ctx.args.removeAt(i);
            return std::nullopt;
        }
        // The next word is taken as the value even when it starts with --, and only the first
        // occurrence leaves ctx.args.
        const QString v = ctx.args.at(i + 1);
        ctx.args.remove(i, 2);
        return v;
    }
    return std::nullopt;
}

std::optional<int> parseYear(const QString &text)
{
    if (text.size() != 4)
        return std::nullopt;
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    const int y = text.toInt();
    // The year must be four ASCII digits from 1000 up: 1234 passes, while 0999 and 12345 fail.
    if (y < 1000)
        return std::nullopt;
    return y;
}

int rejectLeftoverArguments(CliContext &ctx)
{
    if (ctx.args.isEmpty())
        return 0;
    return usageError(ctx, QStringLiteral("unexpected argument '%1'").arg(printable(ctx.args.first())));
}

} // namespace CliSupport
