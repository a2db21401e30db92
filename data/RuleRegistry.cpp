#include "data/RuleRegistry.h"

#include <map>

namespace {

std::map<QString, RuleAttacher> &registered()
{
    // Built on first use: registrations run during static initialisation,
    // in an order between files that nothing fixes.
    static std::map<QString, RuleAttacher> steps;
    return steps;
}

} // namespace

RuleRegistration::RuleRegistration(const QString &subsystem, RuleAttacher attach)
{
    registered()[subsystem] = std::move(attach);
}

void attachRegisteredRules(TDbForm &dm)
{
    for (const auto &[name, attach] : registered())
        attach(dm);
}
