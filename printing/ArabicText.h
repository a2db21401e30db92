#pragma once
#include <QString>

// Whether a name or a statement printed on a voucher reads as Arabic, so
// that it stands at the right of its box: one of its first three
// characters (the text padded with three spaces) is, in the Arabic
// Windows code page, an Arabic letter (0xC3, 0xC5, or 0xC7 to 0xF2). A name
// beginning with a number or a Latin word still counts when its third
// character is Arabic.
bool isArabicText(const QString &text);
