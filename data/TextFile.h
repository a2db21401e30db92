#pragma once
#include <QString>
#include <QStringList>

// The program's own text files: Windows Arabic code page, CR LF line ends,
// read tolerantly (a missing file reads as no lines). Writes go to a
// temporary file first and replace the old one only when complete, so a
// crash never leaves half a file behind.
namespace TextFile {

bool readLines(const QString &path, QStringList &lines);
bool writeLines(const QString &path, const QStringList &lines);

// Case-insensitive look-up of a file in a folder: the existing spelling when
// there is one, else folder + preferred spelling.
QString findCaseInsensitive(const QString &folder, const QString &preferredName);

} // namespace TextFile
