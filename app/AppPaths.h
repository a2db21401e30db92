#pragma once
#include <QString>

// Where the program finds its own files, its configuration and, on a first
// start, its data directory. Every folder ends with a separator.
namespace AppPaths {

QString exeDir();
// The per-user configuration folder ("DPath.yyy", diagnostic files) unless
// one is given.
QString configDir(const QString &given = QString());
// The first data directory: "data/" beside the program when that folder is
// writable (a portable install), otherwise the per-user data folder.
QString defaultDataPath(const QString &exeDir);

} // namespace AppPaths
