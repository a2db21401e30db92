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

} // namespace CliSupport
