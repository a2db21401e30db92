#include "data/TextFile.h"

#include <algorithm>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace TextFile {

namespace {

const char *const CodePage = "windows-1256";

QByteArray encodeLine(QString line)
{
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    {
        QStringEncoder enc(CodePage);
        if (!enc.isValid())
            return line.toLatin1();
        QByteArray whole = enc.encode(line);
        if (!enc.hasError())
            return whole;
    }
    // Some character has no place in the code page: encode one character
    // at a time and put "?" for each that fails, as Windows does.
    QByteArray out;
    for (int i = 0; i < line.size(); ++i) {
        const int len = (line.at(i).isHighSurrogate() && i + 1 < line.size()
                         && line.at(i + 1).isLowSurrogate()) ? 2 : 1;
        QStringEncoder enc(CodePage);
        const QByteArray one = enc.encode(QStringView(line).mid(i, len));
        out += (enc.hasError() || one.size() != 1) ? QByteArray("?") : one;
        i += len - 1;
    }
    return out;
}

} // namespace

QStringList decode(const QByteArray &bytes)
{
    QStringDecoder dec(CodePage);
    const QString text = dec.isValid() ? dec.decode(bytes) : QString::fromLatin1(bytes);
    if (text.isEmpty())
        return {};
    QStringList lines = text.split(QLatin1Char('\n'));
    if (lines.last().isEmpty())
        lines.removeLast();      // the end of the last line, not a line
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    return lines;
}

QByteArray encode(const QStringList &lines)
{
    QByteArray out;
    for (const QString &l : lines) {
        out += encodeLine(l);
        out += "\r\n";
    }
    return out;
}

bool readLines(const QString &path, QStringList &lines)
{
    lines.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    lines = decode(f.readAll());
    return true;
}

bool writeLines(const QString &path, const QStringList &lines, QString *error)
{
    return writeBytes(path, encode(lines), error);
}

namespace {
std::function<QString(const QString &)> g_writeFailure;
}

void setWriteFailureForTests(std::function<QString(const QString &path)> failure)
{
    g_writeFailure = std::move(failure);
}

bool writeBytes(const QString &path, const QByteArray &bytes, QString *error)
{
    if (g_writeFailure) {
        const QString reason = g_writeFailure(path);
        if (!reason.isEmpty()) {
            if (error)
                *error = reason;
            return false;
        }
    }
    QSaveFile f(path);
    // Never written in place: where no temporary file can be made beside it,
    // the old file stays and the write fails, rather than being emptied
    // first and then left half written on a full disk.
    f.setDirectWriteFallback(false);
    // Unbuffered, so that a full disk fails the write here: bytes kept in a
    // buffer are flushed when the file is committed, and a failure there is
    // not reported by the commit, which would put an empty file in place.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    auto fail = [&](const QString &reason) {
        if (error)
            *error = reason;
        f.cancelWriting();   // the temporary file goes, the old file stays
        return false;
    };
    if (f.write(bytes) != bytes.size())
        return fail(f.errorString());
#ifdef Q_OS_UNIX
    // A network folder may only find the disk full when the bytes reach
    // it; the commit's own flush to disk does not say so.
    if (::fsync(f.handle()) != 0)
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
#endif
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
}

Notice notWritten(const QString &path, const QString &reason)
{
    const QString file = QDir::toNativeSeparators(path);
    return {QStringLiteral("تعذر كتابة الملف %1 (%2)، وبقي كما كان.").arg(file, reason),
            QStringLiteral("The file %1 could not be written (%2); it was left as it was.").arg(file, reason)};
}

int removeLeftTemporaries(const QString &path)
{
    const QFileInfo target(path);
    const QDir dir = target.dir();
    const QString prefix = target.fileName() + QLatin1Char('.');
    const QDateTime settled = QDateTime::currentDateTimeUtc().addSecs(-60);
    int removed = 0;
    // Compared by hand rather than through a name filter: the file's own
    // name is taken literally, whatever characters it holds.
    for (const QFileInfo &f : dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks)) {
        const QString name = f.fileName();
        if (name.size() != prefix.size() + 6 || !name.startsWith(prefix))
            continue;
        const QStringView tail = QStringView(name).mid(prefix.size());
        const bool letters = std::all_of(tail.begin(), tail.end(), [](QChar c) {
            return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) || (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
        });
        if (!letters || f.lastModified().toUTC() > settled)
            continue;
        if (QFile::remove(f.absoluteFilePath()))
            ++removed;
    }
    return removed;
}

QString findCaseInsensitive(const QString &folder, const QString &preferredName)
{
    const QDir dir(folder);
    const QString exact = dir.filePath(preferredName);
    if (QFileInfo(exact).isFile())
        return exact;
    const QStringList found = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &f : found)
        if (f.compare(preferredName, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return exact;
}

} // namespace TextFile
