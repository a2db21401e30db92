#pragma once
#include "cli/CliCommand.h"

#include <optional>

// Small helpers shared by the commands.
namespace CliSupport {

// The data directory given with --data, ending with a separator; empty with
// a message on ctx.err when none was given.
QString dataDir(CliContext &ctx);
// Takes "--name VALUE" out of ctx.args; std::nullopt when absent. Sets
// `bad` when the option is present without a value.
std::optional<QString> takeOption(CliContext &ctx, const QString &name, bool &bad);
// A year argument: four digits.
std::optional<int> parseYear(const QString &text);
// Takes "--year YYYY" out of ctx.args into `year` (left as it is when the
// option is absent). False, with a message naming `command`, when the
// option has no value, the value is not a year, or other arguments remain.
bool takeYearOnly(CliContext &ctx, const char *command, int &year);

} // namespace CliSupport
