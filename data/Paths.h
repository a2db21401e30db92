#pragma once
#include <QString>

// Folder paths are kept with a final separator throughout the program, so
// that a file name is appended to a folder by plain concatenation
// (DataPath + "Options.txt"). Both separators count, for paths typed on or
// copied from Windows.
namespace Paths {

inline bool endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

// The folder path with a final separator; an empty path stays empty.
inline QString withSeparator(const QString &path)
{
    return path.isEmpty() || endsWithSeparator(path) ? path : path + QLatin1Char('/');
}

} // namespace Paths
