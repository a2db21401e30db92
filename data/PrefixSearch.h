#pragma once
#include "data/TableFilter.h"

#include <QChar>
#include <QString>

// The prefix search of the catalogue, the name lists and the address book:
// the values v with  text + " " <= v <= text + U+064D, or v = text. U+064D
// (byte 242 of the Windows Arabic code page) sorts after the letters in use,
// so the range holds the values that begin with the text followed by a
// blank, a digit or a letter. The range and the equality are bound values:
// a text holding quotes is searched like any other, and the range lets the
// engine read the key's index instead of every row.
namespace PrefixSearch {

inline constexpr QChar RangeEnd = QChar(0x064D);

// No condition when `text` is empty.
TableFilter filter(const QString &field, const QString &text);

// Whether `value` passes filter(field, text) (same comparison: by code
// point, case-sensitive).
bool matches(const QString &value, const QString &text);

} // namespace PrefixSearch
