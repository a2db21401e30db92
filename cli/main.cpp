#include "cli/CliCommand.h"

#include <QCoreApplication>

std::map<QString, CliCommandInfo> &cliCommands()
{
    static std::map<QString, CliCommandInfo> commands;
    return commands;
}

static void printHelp(QTextStream &out)
{
    out << "morvane-cli [--config DIR] [--data DIR] COMMAND [ARGS...]\n\n"
        << "The books of a Morvane data directory, without windows.\n\n"
        << "Commands:\n";
    for (const auto &[name, info] : cliCommands())
        out << "  " << info.usage << "\n";
}

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Morvane"));
    QTextStream out(stdout);
    QTextStream err(stderr);

    QStringList args = app.arguments().mid(1);
    CliContext ctx{QString(), QString(), {}, out, err};
    QString command;
    while (!args.isEmpty()) {
        const QString a = args.takeFirst();
        if (a == QLatin1String("--config") || a == QLatin1String("--data")) {
            if (args.isEmpty()) {
                err << "morvane-cli: " << a << " needs a directory\n";
                return 2;
            }
            (a == QLatin1String("--config") ? ctx.configDir : ctx.dataDir) = args.takeFirst();
        } else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            printHelp(out);
            return 0;
        } else {
            command = a;
            break;
        }
    }
    if (command.isEmpty()) {
        printHelp(err);
        return 2;
    }
    auto it = cliCommands().find(command);
    if (it == cliCommands().end()) {
        err << "morvane-cli: unknown command '" << command << "' (see --help)\n";
        return 2;
    }
    ctx.args = args;
    const int rc = it->second.handler(ctx);
    out.flush();
    err.flush();
    return rc;
}
