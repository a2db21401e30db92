#pragma once
#include "cli/CliCommand.h"

#include <optional>

// Helpers shared by the commands, so that every command reports its errors
// and echoes its values the same way.
namespace CliSupport {

// "morvane-cli COMMAND: message" on ctx.err; returns 1, the status of an
// operation that failed. The message names what failed.
int failure(CliContext &ctx, const QString &message);
// "morvane-cli COMMAND: message" and the command's usage line on ctx.err;
// returns 2, the status of a usage error.
int usageError(CliContext &ctx, const QString &message);

// Keeps every report of `diagnostics` (a failing statement, a refused post,
// a table that could not be opened, an error in a rule) in ctx.reports.
void reportDiagnostics(CliContext &ctx, Diagnostics &diagnostics);
// Prints the reports on ctx.err, each once, leaving out those the command
// already said in its own failure message; returns the exit status: a
// command that went on to the end after work of its own failed has failed.
int finishWithDiagnostics(CliContext &ctx, int status);

// A value as it may be written to a terminal: control characters (escape,
// line breaks, ...) are shown as \n, \t or \xNN instead of being sent raw.
QString printable(const QString &value);
// A path as the user reads it, printable.
QString shownPath(const QString &path);

// Takes "--name VALUE" or "--name=VALUE" out of ctx.args; std::nullopt when
// absent. Sets `bad` when the option is present without a value.
std::optional<QString> takeOption(CliContext &ctx, const QString &name, bool &bad);
// The usage error for the first argument a command did not take; 0 when
// none is left.
int rejectLeftoverArguments(CliContext &ctx);
// A year argument: four digits.
std::optional<int> parseYear(const QString &text);

} // namespace CliSupport
