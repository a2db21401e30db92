#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace AppPaths {

static QString withSeparator(QString path)
{
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    return path;
}

QString exeDir() { return withSeparator(QCoreApplication::applicationDirPath()); }

QString configDir(const QString &given)
{
    if (!given.isEmpty())
        return withSeparator(QDir(given).absolutePath());
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}

QString defaultDataPath(const QString &exe)
{
    if (QFileInfo(exe).isWritable())
        return withSeparator(exe + QStringLiteral("data"));
    return withSeparator(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/data"));
}

} // namespace AppPaths
