#include "data/TextFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>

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

bool writeLines(const QString &path, const QStringList &lines) { return writeBytes(path, encode(lines)); }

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
    // A folder the user may write files in but not create files in (some
    // shared folders) still gets its file written, if less safely.
    f.setDirectWriteFallback(true);
    if (!f.open(QIODevice::WriteOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    if (f.write(bytes) != bytes.size()) {
        if (error)
            *error = f.errorString();
        f.cancelWriting();
        return false;
    }
    if (!f.commit()) {
        if (error)
            *error = f.errorString();
        return false;
    }
    return true;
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
