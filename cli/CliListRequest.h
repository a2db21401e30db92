#pragma once
#include "cli/CliCommand.h"

#include <optional>

struct ListDefinition;
struct ListRequest;
struct CliBooks;
struct ListTable;

// The list commands (print list, export): the list named by the first
// argument and the options it takes, as its own command takes them.
namespace CliListRequest {

// The definition named by ctx.args[0] (taken out of ctx.args); nullptr with
// the usage error written when there is none.
const ListDefinition *takeList(CliContext &ctx, int *status);
// Takes the list's own options out of ctx.args; the usage error's status, or 0.
int takeOptions(CliContext &ctx, const ListDefinition &list, ListRequest &request);
// "--lang ar|en": the interface language the list follows; the usage
// error's status, or 0. Without it the options' language stays.
int takeLanguage(CliContext &ctx, std::optional<bool> &arabic);
// The rest of a list command once its own options are taken: the list's
// options, nothing left over, the books opened in the language asked and
// the list built. The status to return, or 0 with `table` filled.
int buildList(CliContext &ctx, const ListDefinition &list, const std::optional<bool> &arabic, CliBooks &books,
              ListTable &table);

} // namespace CliListRequest
