#pragma once
#include <QString>

// The program's own pictures: the logo on the start page and the printed
// headers, and the bill picture. A missing file is replaced by a placeholder
// so that the layouts always have something to show.
namespace Pictures {

// Writes a placeholder bitmap with `text` at `path` when the file is
// missing. False when it is missing and cannot be written.
bool ensurePlaceholder(const QString &path, const QString &text);

// Makes sure the logo "minLogo1.bmp" and "Tolv.bmp" exist in `exeDir` (or,
// when the program's folder is read-only, in `fallbackDir`), and the logo
// file named by the options beside them. Returns the logo's path.
QString ensureProgramPictures(const QString &exeDir, const QString &fallbackDir, const QString &logoFile);

} // namespace Pictures
