/*
 * Entry point of morvane-cli. It builds a console or offscreen GUI application, splits the command
 * line into global options and a command, and runs the handler that command registered. Commands
 * register in the static map of cliCommands, each with a CliCommandInfo declaring its
 * data-directory need, its year handling and whether it takes arguments. main parses, looks the
 * command up and answers help, then runs checkCommonOptions to resolve --data and --year into the
 * CliContext before the handler sees it. The status of the check or the handler passes through
 * finishWithDiagnostics, and both streams are flushed last.
 */
#include "app/Session.h"
#include "cli/CliSupport.h"
#include "data/Paths.h"
#include "data/YearStore.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <memory>

std::map<QString, CliCommandInfo> &cliCommands()
{
    // A function-local static is built on first use, so registrations made by static objects in
    // other files find the map ready whatever order the files are initialized in.
    static std::map<QString, CliCommandInfo> commands;
    return commands;
}

QString CliCommandInfo::synopsis() const
{
    QString s = name;
    // Only commands that accept a year show the year part, as in "numbers [--year YYYY]".
    if (year != CliYear::None)
        s += QStringLiteral(" [--year YYYY]");
    if (!arguments.isEmpty())
        s += QLatin1Char(' ') + arguments;
    return s;
}

QString CliCommandInfo::usageLine() const
{
    QString dataPart;
    switch (data) {
    case CliData::Unused:
        break;
    // Optional shows --data in brackets; Folder, Books and Created show it as required.
    case CliData::Optional:
        dataPart = QStringLiteral("[--data DIR] ");
        break;
    case CliData::Folder:
    case CliData::Books:
    case CliData::Created:
        dataPart = QStringLiteral("--data DIR ");
        break;
    }
    return QStringLiteral("morvane-cli ") + dataPart + synopsis();
}

namespace {

const QString kGeneralUsage =
    QStringLiteral("morvane-cli [--config DIR] [--data DIR] [--year YYYY] COMMAND [ARGS...]");

void printHelp(QTextStream &out)
{
    QStringList withoutData;
    // The map iterates sorted by name, so both this list and the command table come out in
    // alphabetical order.
    for (const auto &[name, info] : cliCommands())
        if (info.data == CliData::Unused || info.data == CliData::Optional)
            withoutData << name;
    out << "usage: " << kGeneralUsage << "\n\n"
        << "The books of a Morvane data directory, without windows.\n"
        << "--data DIR names the data directory; every command needs it but "
        << withoutData.join(QStringLiteral(", ")) << ".\n"
        << "--config, --data and --year may come before or after the command, also as --data=DIR.\n"
        << "Exit status: 0 success, 1 the operation failed, 2 a usage error.\n\n"
        << "Commands:\n";
    // Synopses longer than the column put their summary on the next line,
    // so that one long command does not push every summary to the right.
    constexpr qsizetype widest = 34;
    // column is the longest synopsis capped at 34, plus two. With synopses of 10 and 50
    // characters, column is 36. The short one is padded by 26 spaces, and the long one puts its
    // summary on the next line behind 36 spaces, so both summaries start at the same place.
    qsizetype column = 0;
    for (const auto &[name, info] : cliCommands())
        column = std::max(column, std::min(info.synopsis().size(), widest));
    column += 2;
    for (const auto &[name, info] : cliCommands()) {
        const QString synopsis = info.synopsis();
        out << "  " << synopsis;
        // A synopsis of exactly column - 2 characters still fits and is padded by two spaces.
        if (synopsis.size() + 2 > column)
            out << "\n  " << QString(column, QLatin1Char(' '));
        else
            out << QString(column - synopsis.size(), QLatin1Char(' '));
        out << info.summary << "\n";
    }
}

// The global options, wherever they stand, and the command with the rest of
// its arguments. Nothing after "--" is looked at: that belongs to the command.
struct CommandLine {
    QString configDir, dataDir, yearText;
    bool configGiven = false, dataGiven = false, yearGiven = false;
    bool help = false;
    QString command;
    QStringList rest;
    // Only the first usage error is kept; later ones are not recorded.
    QString error;   // a usage error, empty when the line is well formed
};

CommandLine parseCommandLine(QStringList args)
{
    CommandLine line;
    struct Global {
        QLatin1String name;
        // Member pointers let one loop fill whichever of the three value and given fields matched.
        QString CommandLine::*value;
        bool CommandLine::*given;
        const char *needs;
    };
    const Global globals[] = {
        {QLatin1String("--config"), &CommandLine::configDir, &CommandLine::configGiven, "a directory"},
        {QLatin1String("--data"), &CommandLine::dataDir, &CommandLine::dataGiven, "a directory"},
        {QLatin1String("--year"), &CommandLine::yearText, &CommandLine::yearGiven, "a year (YYYY)"},
    };
    bool optionsEnded = false;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (optionsEnded) {
            line.rest << a;
            continue;
        }
        // A "--" before the command is not an end of options and falls through to be reported as
        // an unknown option. After the command it is also kept in rest, so the command's own
        // parser sees it, as the words command does.
        if (a == QLatin1String("--") && !line.command.isEmpty()) {
            optionsEnded = true;
            line.rest << a;
            continue;
        }
        // --help is taken anywhere before "--", even after the command.
        if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            line.help = true;
            continue;
        }
        const Global *global = nullptr;
        QString value;
        bool hasValue = false;
        for (const Global &g : globals) {
            if (a == g.name) {
                global = &g;
                // "--data" as the last word has no value and "--data=" has an empty one; both give
                // the "needs" error. The spaced form takes the next word whatever it is, so
                // "--data --year" makes "--year" the directory.
                hasValue = !args.isEmpty();
                if (hasValue)
                    value = args.takeFirst();
            } else if (a.startsWith(g.name + QLatin1Char('='))) {
                global = &g;
                value = a.mid(g.name.size() + 1);
                hasValue = true;
            }
            if (global)
                break;
        }
        // Global options are recognized after the command too, so in "words --data X 5" --data is
        // taken here; only after "--" do such words reach the command.
        if (global) {
            if (line.error.isEmpty()) {
                if (!hasValue || value.isEmpty())
                    line.error = QStringLiteral("%1 needs %2").arg(global->name, QLatin1String(global->needs));
                else if (line.*(global->given))
                    line.error = QStringLiteral("%1 is given twice").arg(global->name);
            }
            // The value is stored even when an error was recorded, so a repeated option leaves its
            // last value.
            line.*(global->value) = value;
            line.*(global->given) = true;
        } else if (line.command.isEmpty()) {
            if (a.startsWith(QLatin1Char('-')) && line.error.isEmpty())
                line.error = QStringLiteral("unknown option '%1'").arg(CliSupport::printable(a));
            else
                line.command = a;
        } else {
            line.rest << a;
        }
    }
    return line;
}

// The checks every command shares, declared by its CliCommandInfo: the
// arguments it takes, --data and --year. Returns the exit status of a
// failed check, or 0 when the handler may run.
int checkCommonOptions(CliContext &ctx, const CommandLine &line)
{
    const CliCommandInfo &info = *ctx.command;
    // The checks run in a fixed order: year text, leftover arguments, data directory, then whether
    // the year exists. The first failure decides the status.
    if (line.yearGiven && info.year == CliYear::None)
        return CliSupport::usageError(ctx, QStringLiteral("takes no --year"));
    if (line.yearGiven) {
        const auto year = CliSupport::parseYear(line.yearText);
        if (!year)
            return CliSupport::usageError(
                ctx, QStringLiteral("'%1' is not a year (four digits)").arg(CliSupport::printable(line.yearText)));
        ctx.year = *year;
        ctx.yearGiven = true;
    }
    // Commands without takesArguments have anything in rest refused here; the others must check
    // their own words.
    if (!info.takesArguments)
        if (const int status = CliSupport::rejectLeftoverArguments(ctx))
            return status;

    const bool required = info.data == CliData::Folder || info.data == CliData::Books || info.data == CliData::Created;
    if (required && ctx.dataDir.isEmpty())
        return CliSupport::usageError(ctx, QStringLiteral("no data directory given (use --data DIR)"));
    if (info.data != CliData::Unused && !ctx.dataDir.isEmpty()) {
        // A relative directory is resolved against the current directory and cleaned of "." and
        // ".." parts: "books/../data" run from /work becomes /work/data before withSeparator is
        // applied.
        ctx.dataPath = Paths::withSeparator(QDir::cleanPath(QDir::current().absoluteFilePath(ctx.dataDir)));
        const QFileInfo dir(ctx.dataPath);
        const QString shown = CliSupport::shownPath(ctx.dataPath);
        // Created refuses only a path that is a file; a missing directory passes.
        if (info.data == CliData::Created) {
            if (dir.exists() && !dir.isDir())
                return CliSupport::failure(ctx, QStringLiteral("%1 is a file, not a directory").arg(shown));
        } else if (!dir.exists() || !dir.isDir()) {
            return CliSupport::failure(ctx, QStringLiteral("no data directory at %1").arg(shown));
        } else if (!dir.isReadable() || !dir.isExecutable()) {
            return CliSupport::failure(ctx, QStringLiteral("the data directory %1 cannot be read").arg(shown));
        } else if (info.data == CliData::Books && !Session::holdsSharedTables(ctx.dataPath)) {
            // A shared file that is there but unusable is named as such.
            const DbFileCheck shared = YearStore::checkShared(ctx.dataPath);
            if (shared.unusable())
                return CliSupport::failure(ctx, YearStore::fileProblem(shared).english);
            return CliSupport::failure(ctx, QStringLiteral("not a Morvane data directory: %1").arg(shown));
        }
    }

    const int thisYear = ctx.clock.currentYear();
    // A New year command with no --year works on this year.
    if (info.year == CliYear::New && !ctx.yearGiven)
        ctx.year = thisYear;
    if (info.year == CliYear::Existing) {
        const QString shown = CliSupport::shownPath(ctx.dataPath);
        if (ctx.yearGiven) {
            const DbFileCheck check = YearStore::checkYear(ctx.dataPath, ctx.year);
            if (check.unusable())
                return CliSupport::failure(ctx, YearStore::fileProblem(check).english);
            if (!YearStore::yearExists(ctx.dataPath, ctx.year))
                return CliSupport::failure(ctx, QStringLiteral("the year %1 does not exist in %2").arg(ctx.year).arg(shown));
        } else {
            // The year the program itself would open: this year, or the
            // year before it when this one is not built yet.
            const DbFileCheck current = YearStore::checkYear(ctx.dataPath, thisYear);
            if (current.unusable())
                return CliSupport::failure(ctx, YearStore::fileProblem(current).english);
            // The year is either thisYear or thisYear - 1. When it is missing, the message names
            // both, as "neither 2024 nor 2025" in 2025.
            ctx.year = YearStore::findYears(ctx.dataPath, thisYear).openYear;
            if (!YearStore::yearExists(ctx.dataPath, ctx.year))
                return CliSupport::failure(ctx, QStringLiteral("neither %1 nor %2 exists in %3 (create a year with init)")
                                                    .arg(thisYear - 1)
                                                    .arg(thisYear)
                                                    .arg(shown));
        }
    }
    return 0;
}

} // namespace

namespace {

// Commands that draw text need fonts, which only a GUI application has; it
// runs on the offscreen platform, as no command opens a window.
std::unique_ptr<QCoreApplication> makeApplication(int &argc, char **argv)
{
    // argv is scanned before Qt sees it, and any word equal to the name of a painting command
    // counts, wherever it stands.
    bool paints = false;
    for (int i = 1; i < argc && !paints; ++i) {
        auto it = cliCommands().find(QString::fromLocal8Bit(argv[i]));
        paints = it != cliCommands().end() && it->second.paints;
    }
    if (!paints)
        return std::make_unique<QCoreApplication>(argc, argv);
    // A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace

int main(int argc, char **argv)
{
    std::unique_ptr<QCoreApplication> application = makeApplication(argc, argv);
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("Morvane"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    const QStringList args = app.arguments().mid(1);
    const CommandLine line = parseCommandLine(args);
    // ctx is built before the lookup so that usage errors can be reported through it; ctx.command
    // stays null for an unknown command.
    CliContext ctx{line.configDir, line.dataDir, line.rest, out, err};

    auto it = cliCommands().find(line.command);
    if (it != cliCommands().end())
        ctx.command = &it->second;
    // A parse error is reported first, before an unknown command or --help is looked at.
    if (!line.error.isEmpty())
        return CliSupport::usageError(ctx, line.error);
    if (line.command.isEmpty()) {
        // With no arguments at all, help is printed with status 0; with only global options or
        // --help and no command, the empty-args test fails unless help was asked.
        if (args.isEmpty() || line.help) {
            printHelp(out);
            return 0;
        }
        return CliSupport::usageError(ctx, QStringLiteral("no command given"));
    }
    if (!ctx.command)
        return CliSupport::usageError(
            ctx, QStringLiteral("unknown command '%1'").arg(CliSupport::printable(line.command)));
    // Help for a known command prints only its usage line and summary; the common option checks
    // are skipped.
    if (line.help) {
        out << "usage: " << ctx.command->usageLine() << "\n  " << ctx.command->summary << "\n";
        return 0;
    }

    int rc = checkCommonOptions(ctx, line);
    if (rc == 0)
        rc = ctx.command->handler(ctx);
    rc = CliSupport::finishWithDiagnostics(ctx, rc);
    out.flush();
    err.flush();
    return rc;
}
