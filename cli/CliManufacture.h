#pragma once
#include "cli/CliCommand.h"

// show and delete of a manufacturing operation (--kind manufacture ID);
// the general show and delete commands hand it over here.
bool isManufactureKind(const CliContext &ctx);
int showManufacture(CliContext &ctx);
int deleteManufacture(CliContext &ctx);
