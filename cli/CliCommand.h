#pragma once
#include "data/Clock.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

// The context every command gets: the global options already taken off the
// argument list, the rest of the arguments, and the two output streams.
struct CliContext {
    QString configDir;    // --config DIR (empty: the standard per-user folder)
    QString dataDir;      // --data DIR (empty: not given)
    QStringList args;     // what follows the command name
    QTextStream &out;
    QTextStream &err;
    Clock clock = {};     // today, for commands whose default is the current year
};

// A command returns the process exit status. On failure it writes one line
// to ctx.err.
using CliHandler = std::function<int(CliContext &ctx)>;

struct CliCommandInfo {
    QString usage;        // one line for --help
    CliHandler handler;
};

std::map<QString, CliCommandInfo> &cliCommands();

// Each command file registers itself with one static object:
//   static CliRegistration reg("words", "words [--currency UAE|SYR] AMOUNT...", &runWords);
struct CliRegistration {
    CliRegistration(const QString &name, const QString &usage, CliHandler handler)
    {
        cliCommands()[name] = {usage, std::move(handler)};
    }
};
