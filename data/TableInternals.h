#pragma once

// Helpers shared by the files that implement Table; not part of its
// interface, so only those files include this.

#include <QString>

namespace TableInternals {

// Field settings and field hooks are kept by lower-case field name.
inline QString settingsKey(const QString &name) { return name.toLower(); }

} // namespace TableInternals
