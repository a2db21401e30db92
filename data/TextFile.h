#pragma once
#include "data/Notice.h"

#include <QString>
#include <QStringList>

#include <functional>

// The program's own text files: Windows Arabic code page, CR LF line ends,
// read tolerantly (a missing file reads as no lines). Writes go to a
// temporary file first and replace the old one only when complete, so a
// crash never leaves half a file behind.
namespace TextFile {

bool readLines(const QString &path, QStringList &lines);
// Writes every line ended by CR LF. A line break inside a line becomes a
// blank and a character the code page lacks becomes "?", so one odd value
// never moves the lines after it. As writeBytes.
bool writeLines(const QString &path, const QStringList &lines, QString *error = nullptr);

// Replaces the file whole, or not at all: the old content stays if writing
// fails (a full disk, a folder that takes no new file), and `error` gets
// the system's reason.
bool writeBytes(const QString &path, const QByteArray &bytes, QString *error = nullptr);

// What the user reads when a file could not be written, naming it.
Notice notWritten(const QString &path, const QString &reason);

// A whole-file write killed before it was done leaves its temporary file
// beside the file, named "<name>." and six letters, where temporaries must
// have a name (network folders). Removes those of `path`, and nothing else;
// one younger than a minute may be another workstation's write in progress
// and stays. Returns how many were removed.
int removeLeftTemporaries(const QString &path);

// Tests: every write whose path the function answers with a reason fails
// with that reason, as on a full disk (an empty function: none).
void setWriteFailureForTests(std::function<QString(const QString &path)> failure);

// The code page and line ends alone. Decoding splits at LF and drops a CR
// before it; a last line without an end is kept.
QStringList decode(const QByteArray &bytes);
QByteArray encode(const QStringList &lines);

// Case-insensitive look-up of a file in a folder (older data directories
// spell some names in two ways): the exact name when it exists, else an
// existing file of another spelling, else folder + preferred spelling.
QString findCaseInsensitive(const QString &folder, const QString &preferredName);

} // namespace TextFile
