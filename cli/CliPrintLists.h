#pragma once
#include "cli/CliCommand.h"

// The forms of `print` beyond trade documents, each to a PDF file:
//   print --kind pay|credit NUMBER [--name NAME] [--lang ar|en] --pdf FILE
//   print statement NAME [--lang ar|en] --pdf FILE
//   print list LIST [--lang ar|en] [the list's options] --pdf FILE
namespace CliPrintLists {

// Whether the arguments ask for one of these forms.
bool handles(const CliContext &ctx);
int run(CliContext &ctx);

} // namespace CliPrintLists
