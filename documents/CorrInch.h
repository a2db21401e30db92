#pragma once
#include <QString>

// Inch and foot marks in item codes and descriptions: every pair of
// apostrophes becomes " Inch ", every other apostrophe " Foot ", every
// double quote " Inch "; runs of blanks shrink to one blank and one
// trailing blank goes. Leading blanks stay. So 12" is stored as "12 Inch"
// and 3' board as "3 Foot board". Codes and descriptions that went through
// here never hold a quote character.
QString CorrInch(const QString &text);
