#pragma once
#include "data/Clock.h"
#include "data/Diagnostics.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <map>

struct CliCommandInfo;

// What a command needs from --data. The checks run once, before the
// command's handler, so every command reports a bad directory the same way.
enum class CliData {
    Unused,     // the command ignores --data
    Optional,   // used when given; it must then be an existing folder
    Folder,     // required: an existing, readable folder (the options files)
    Books,      // required: a data directory holding the shared tables
    Created,    // required: created when missing (init)
};

// What a command does with --year. A command declared None refuses the
// option with its usage line.
enum class CliYear {
    None,
    Existing,   // a year of the data directory; by default the one start-up opens
    New,        // any year (init); by default the current calendar year
};

// The context every command gets: the global options already taken off the
// argument list and checked, the rest of the arguments, the two streams.
struct CliContext {
    QString configDir;    // --config DIR (empty: the standard per-user folder)
    QString dataDir;      // --data DIR as typed (empty: not given)
    QStringList args;     // what follows the command name, global options taken out
    QTextStream &out;
    QTextStream &err;
    Clock clock = {};     // today, for the default years
    // Set before the handler runs:
    const CliCommandInfo *command = nullptr;
    QString dataPath = {}; // absolute, ending with "/"; empty when --data was not given
    int year = 0;         // the checked year of commands that take --year, else 0
    bool yearGiven = false;
    // What the books' diagnostics channel reported while the command ran,
    // and the failure messages the command printed itself.
    QList<Diagnostic> reports = {};
    QStringList said = {};
};

// A command returns the process exit status: 0 success, 1 the operation
// failed (one line on ctx.err, see CliSupport::failure), 2 a usage error
// (CliSupport::usageError prints the command's usage line).
using CliHandler = std::function<int(CliContext &ctx)>;

struct CliCommandInfo {
    QString name;
    QString arguments = {};       // after the name and [--year YYYY], e.g. "[--currency UAE|SYR] AMOUNT..."
    QString summary;              // one line for --help
    CliData data = CliData::Books;
    CliYear year = CliYear::None;
    bool takesArguments = false;  // false: anything left after the global options is a usage error
    CliHandler handler;
    // The command draws text (a print to PDF): the program then runs as a
    // windowless GUI application, which fonts need.
    bool paints = false;

    // "tables [--year YYYY]": the command as --help lists it.
    QString synopsis() const;
    // "morvane-cli --data DIR tables [--year YYYY]": the usage line of a usage error.
    QString usageLine() const;
};

std::map<QString, CliCommandInfo> &cliCommands();

// Each command file registers itself with one static object:
//   static CliRegistration reg({.name = QStringLiteral("tables"), .summary = ...,
//                               .data = CliData::Books, .year = CliYear::Existing,
//                               .handler = &runTables});
struct CliRegistration {
    explicit CliRegistration(CliCommandInfo info)
    {
        const QString name = info.name;
        cliCommands()[name] = std::move(info);
    }
};
