#pragma once
#include <QString>

#include <functional>

class TDbForm;

// The rules of every subsystem are attached to the table objects when a data
// module is built. A subsystem registers the step that attaches its rules
// from its own folder, with one static object in one of its files:
//
//     static const RuleRegistration rules(QStringLiteral("documents"),
//                                         [](TDbForm &dm) { new DocumentRules(dm); });
//
// The data module runs every registered step, in the order of their names,
// and knows none of them.
using RuleAttacher = std::function<void(TDbForm &dm)>;

struct RuleRegistration {
    RuleRegistration(const QString &subsystem, RuleAttacher attach);
};

// Runs every registered step on `dm`.
void attachRegisteredRules(TDbForm &dm);
