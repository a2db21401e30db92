#include "data/TextFile.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

namespace TextFile {

bool readLines(const QString &path, QStringList &lines)
{
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QStringDecoder decode("windows-1256");
    QString text = decode(f.readAll());
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();   // the line end of the last line
    return true;
}

bool writeLines(const QString &path, const QStringList &lines)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QStringEncoder encode("windows-1256");
    QByteArray bytes;
    for (const auto &l : lines) {
        bytes += encode(l);
        bytes += "\r\n";
    }
    f.write(bytes);
    return f.commit();
}

QString findCaseInsensitive(const QString &folder, const QString &preferredName)
{
    QDir dir(folder);
    const auto entries = dir.entryList(QDir::Files);
    for (const auto &e : entries)
        if (e.compare(preferredName, Qt::CaseInsensitive) == 0)
            return dir.filePath(e);
    return dir.filePath(preferredName);
}

} // namespace TextFile
