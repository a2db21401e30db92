/*
 * Works out the folders the program uses. Every result passes through Paths::withSeparator, so
 * callers can append file names directly.
 */
#include "app/AppPaths.h"

#include "data/Paths.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

QString exeDir() { return Paths::withSeparator(QCoreApplication::applicationDirPath()); }

QString configDir(const QString &given)
{
    if (!given.isEmpty())
        return Paths::withSeparator(QDir(given).absolutePath());
    return Paths::withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString defaultDataPath(const QString &exe)
{
    // Given the program folder from exeDir, which ends in a separator, this yields the "data"
    // folder inside it. The per-user fallback needs its own slash.
    if (QFileInfo(exe).isWritable())
        return Paths::withSeparator(exe + QStringLiteral("data"));
    return Paths::withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/data"));
}

} // namespace AppPaths
