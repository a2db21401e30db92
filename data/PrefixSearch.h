#pragma once
#include "data/TableFilter.h"

#include <QChar>
#include <QString>

// The prefix search of the catalogue, the name lists and the address book:
// the values v with  text + " " <= v <= text + U+064D, or v = text. U+064D
// (byte 242 of the Windows Arabic code page) sorts after the letters in use,
// so the range holds the values that begin with the text followed by a
// blank, a digit or a letter. The range and the equality are bound values:
// a text holding quotes is searched like any other.
//
// The condition is written as one range, text <= v <= text + U+064D, with
// the values below text + " " other than the text itself (the text followed
// by a control character) left out inside it. The same values pass as with
// "range or equal", but an engine reads one stretch of the key's index, in
// the key's order, and stops after a screen of rows; an OR of two index
// look-ups makes it gather and sort every match first.
namespace PrefixSearch {

inline constexpr QChar RangeEnd = QChar(0x064D);

// No condition when `text` is empty.
TableFilter filter(const QString &field, const QString &text);

// Whether `value` passes filter(field, text) (same comparison: by code
// point, case-sensitive).
bool matches(const QString &value, const QString &text);

} // namespace PrefixSearch
