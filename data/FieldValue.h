#pragma once
#include "data/Catalogue.h"

#include <QString>
#include <QVariant>

// How one column's values travel between the program and the storage.
// In memory a row holds: QString for text, int for integer columns, double
// for numeric ones (never rounded), QDate for dates, bool for booleans and
// QByteArray for pictures; an empty field is an invalid QVariant. On disk
// dates are ISO "yyyy-MM-dd" text and booleans 0/1.
namespace FieldValue {

bool isNull(const QVariant &v);

// Converts what a caller or an editor hands over (numbers, text typed by the
// user, QDate, ...) to the in-memory type of the column. An empty text for a
// non-text column gives an empty field. `ok` is false when the value cannot
// be read as the column's type (letters in a number, a bad date, an integer
// out of range); text is never cut here.
QVariant normalize(const ColumnDef &c, const QVariant &v, bool *ok);

// A value read from the storage, to the in-memory type.
QVariant fromStored(const ColumnDef &c, const QVariant &stored);

// An in-memory value, ready to be bound as an SQL parameter.
QVariant toStored(const ColumnDef &c, const QVariant &value);

// The ordering the storage uses for ORDER BY: empty fields first, then
// numbers, then text (dates as their ISO text) by code point, then pictures.
int compare(const QVariant &a, const QVariant &b);

// The date text shown and typed everywhere, "dd/mm/yyyy".
QString dateText(const QDate &d);
// Reads ISO "yyyy-MM-dd" (optionally followed by a time) or the date text
// "d/m/yyyy" (one- or two-digit day and month). Invalid QDate otherwise.
QDate parseDate(const QString &text);

} // namespace FieldValue

// Display formats of the data module's fields:
// "positive;negative;zero" sections of digit placeholders "0" and "#",
// "," for thousands separators and "." for the decimal point, literal text
// in quotes. A missing or empty negative section shows the positive one
// with a leading "-". The zero section is what a value that rounds to zero
// shows; its digit placeholders print nothing, so ",0.00;;0" leaves a zero
// amount blank. Numbers always use "," for thousands and "." for decimals,
// the form the amount-in-words routine reads back.
namespace DisplayFormat {

QString formatNumber(double value, const QString &format);
// Date formats use the tokens d, dd, m, mm, yy, yyyy (m is the month); an empty
// format gives the date text "dd/mm/yyyy".
QString formatDate(const QDate &date, const QString &format);

} // namespace DisplayFormat
