/*
 * Converts field values between what people type, what the program holds and what the storage
 * keeps, orders values the way the storage compares them, and renders numbers and dates for
 * display. normalize checks a value against its column type and returns the held form, setting *ok
 * false when it cannot read it. fromStored brings a stored value back to that held form, and
 * toStored turns a held value into the stored form, with dates as ISO text and booleans as 1 or 0.
 * formatNumber reads a format of up to three semicolon-separated sections (positive, negative,
 * zero), each parsed into a prefix, digit rules and a suffix, and renders the rounded magnitude
 * through the chosen one.
 */
#include "data/FieldValue.h"

#include "data/AmountRounding.h"

#include <QDate>
#include <QDateTime>
#include <QRegularExpression>
#include <QStringList>

#include <cmath>
#include <cstring>
#include <limits>

namespace FieldValue {

bool isNull(const QVariant &v)
{
    // An invalid variant and a null of any type both count as no value, so the conversions below
    // return an empty QVariant for either.
    return !v.isValid() || v.isNull();
}

QString dateText(const QDate &d)
{
    // An invalid date gives empty text rather than a formatted placeholder.
    return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : QString();
}

QDate parseDate(const QString &text)
{
    // Stored dates are ISO text: read those without the patterns below, as
    // every date of every row read passes here.
    if (text.size() == 10 && text[4] == QLatin1Char('-') && text[7] == QLatin1Char('-')) {
        int parts[3] = {0, 0, 0};
        bool digits = true;
        // Positions 4 and 7 hold the dashes and only advance the part; the other eight characters
        // are added as decimal digits, so "1234-56-78" would give the parts 1234, 56 and 78.
        for (int i = 0, part = 0; i < 10 && digits; ++i) {
            if (i == 4 || i == 7) {
                ++part;
                continue;
            }
            const char16_t c = text[i].unicode();
            digits = c >= u'0' && c <= u'9';
            parts[part] = parts[part] * 10 + (c - u'0');
        }
        // QDate turns out-of-range parts such as month 13 into an invalid date, which is returned
        // here without trying the patterns.
        if (digits)
            return QDate(parts[0], parts[1], parts[2]);
    }
    // The ISO pattern allows one-digit month and day, and anything after a T or a space, so a
    // date-time text yields its date; the second pattern is day, month and year separated by
    // slashes or dots.
    static const QRegularExpression iso(QStringLiteral("^\\s*(\\d{4})-(\\d{1,2})-(\\d{1,2})(?:[T ].*)?\\s*$"));
    static const QRegularExpression dayFirst(QStringLiteral("^\\s*(\\d{1,2})[/.](\\d{1,2})[/.](\\d{4})\\s*$"));
    if (auto m = iso.match(text); m.hasMatch())
        return QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    if (auto m = dayFirst.match(text); m.hasMatch())
        return QDate(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    // Text that matches neither pattern gives an invalid date, which callers treat as not a date.
    return {};
}

namespace {

bool isNumberType(const QVariant &v)
{
    // Bool is not among these types; callers that accept booleans check for it on their own.
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

// Text typed by a person: blanks around it and thousands separators are
// allowed ("1,234.50" is what the amount boxes show).
bool readDouble(const QString &text, double *out)
{
    QString t = text.trimmed();
    // Every comma is removed wherever it stands, so "1,2,3" also reads as 123.
    t.remove(QLatin1Char(','));
    bool ok = false;
    const double d = t.toDouble(&ok);
    // Infinite or NaN results are refused, just like text that does not parse.
    if (!ok || !std::isfinite(d))
        return false;
    *out = d;
    return true;
}

// Reduces any value to a whole number, then checks that it fits the column: 16 bits for SmallInt
// and 32 bits for the other integer types. For example, 2.5 sets *ok false, while 3.0 gives 3.
QVariant normalizeInteger(const ColumnDef &c, const QVariant &v, bool *ok)
{
    qlonglong n = 0;
    if (v.typeId() == QMetaType::Bool) {
        n = v.toBool() ? 1 : 0;
    } else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) {
        const double d = v.toDouble();
        // Keeping the value within 9.0e15 stays inside the range where a double holds every whole
        // number exactly, so the cast to a 64-bit integer loses nothing.
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9.0e15) {
            *ok = false;
            return {};
        }
        n = static_cast<qlonglong>(d);
    } else if (isNumberType(v)) {
        n = v.toLongLong();
    } else {
        const QString t = v.toString().trimmed();
        // Blank text means no value, not a failure, so *ok stays true.
        if (t.isEmpty())
            return {};
        bool good = false;
        // Plain integer text is tried first; text such as "1,200" or "12.0" falls back to
        // readDouble and is accepted only when the result is whole.
        n = t.toLongLong(&good);
        if (!good) {
            double d = 0;
            if (!readDouble(t, &d) || d != std::floor(d) || std::fabs(d) > 9.0e15) {
                *ok = false;
                return {};
            }
            n = static_cast<qlonglong>(d);
        }
    }
    const qlonglong lo = c.type == ColumnType::SmallInt ? std::numeric_limits<qint16>::min()
                                                        : std::numeric_limits<qint32>::min();
    const qlonglong hi = c.type == ColumnType::SmallInt ? std::numeric_limits<qint16>::max()
                                                        : std::numeric_limits<qint32>::max();
    // For example, 40000 exceeds 32767 and fails in a SmallInt column, but fits an Integer column.
    if (n < lo || n > hi) {
        *ok = false;
        return {};
    }
    // The held value is an int whatever the input type was.
    return QVariant(static_cast<int>(n));
}

} // namespace

// Returns the form held for column c. ok may be null; a null or blank input returns no value with
// ok still true.
QVariant normalize(const ColumnDef &c, const QVariant &v, bool *ok)
{
    bool dummy = true;
    if (!ok)
        ok = &dummy;
    *ok = true;
    if (isNull(v))
        return {};
    switch (c.type) {
    case ColumnType::Char:
        // A Char column takes dates as day-first text and doubles with at most 15 significant
        // digits, so 0.1 + 0.2 is kept as "0.3" rather than its full binary expansion.
        if (v.typeId() == QMetaType::QDate)
            return dateText(v.toDate());
        if (v.typeId() == QMetaType::Double)
            return QString::number(v.toDouble(), 'g', 15);
        return v.toString();
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        return normalizeInteger(c, v, ok);
    case ColumnType::Numeric: {
        // Booleans become 1.0 or 0.0, and text goes through readDouble, so "1,234.50" becomes
        // 1234.5.
        if (v.typeId() == QMetaType::Bool)
            return QVariant(v.toBool() ? 1.0 : 0.0);
        if (isNumberType(v)) {
            const double d = v.toDouble();
            if (!std::isfinite(d)) {
                *ok = false;
                return {};
            }
            return QVariant(d);
        }
        const QString t = v.toString();
        if (t.trimmed().isEmpty())
            return {};
        double d = 0;
        if (!readDouble(t, &d)) {
            *ok = false;
            return {};
        }
        return QVariant(d);
    }
    case ColumnType::Date: {
        // An invalid QDate fails; a QDateTime keeps only its date part.
        if (v.typeId() == QMetaType::QDate) {
            if (!v.toDate().isValid()) {
                *ok = false;
                return {};
            }
            return v;
        }
        if (v.typeId() == QMetaType::QDateTime)
            return QVariant(v.toDateTime().date());
        const QString t = v.toString();
        if (t.trimmed().isEmpty())
            return {};
        const QDate d = parseDate(t);
        if (!d.isValid()) {
            *ok = false;
            return {};
        }
        return QVariant(d);
    }
    case ColumnType::Boolean: {
        if (v.typeId() == QMetaType::Bool)
            return v;
        // Any non-zero number, 0.5 included, reads as true.
        if (isNumberType(v))
            return QVariant(v.toDouble() != 0.0);
        const QString t = v.toString().trimmed().toLower();
        if (t.isEmpty())
            return {};
        // These words are compared after trimming and lower-casing; -1 counts as true, and any
        // other text, such as "maybe", fails.
        static const QStringList yes{QStringLiteral("true"), QStringLiteral("t"), QStringLiteral("1"),
                                     QStringLiteral("-1"), QStringLiteral("yes"), QStringLiteral("y")};
        static const QStringList no{QStringLiteral("false"), QStringLiteral("f"), QStringLiteral("0"),
                                    QStringLiteral("no"), QStringLiteral("n")};
        if (yes.contains(t))
            return QVariant(true);
        if (no.contains(t))
            return QVariant(false);
        *ok = false;
        return {};
    }
    case ColumnType::Blob:
        return QVariant(v.toByteArray());
    }
    return v;
}

// Brings a value as the storage returns it back to the held form; whenever normalize cannot read
// it, the stored value is returned unchanged so nothing is lost.
QVariant fromStored(const ColumnDef &c, const QVariant &stored)
{
    if (isNull(stored))
        return {};
    switch (c.type) {
    case ColumnType::Char:
        return stored.toString();
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        // Stored numbers are narrowed straight to int; other stored forms, such as text, go
        // through normalize.
        if (isNumberType(stored))
            return QVariant(static_cast<int>(stored.toLongLong()));
        {
            bool ok = true;
            const QVariant n = normalize(c, stored, &ok);
            return ok ? n : stored;
        }
    case ColumnType::Numeric:
        if (isNumberType(stored))
            return QVariant(stored.toDouble());
        {
            bool ok = true;
            const QVariant n = normalize(c, stored, &ok);
            return ok ? n : stored;
        }
    case ColumnType::Date: {
        // Kept as the stored text when it is not a date, so nothing is lost.
        const QDate d = parseDate(stored.toString());
        return d.isValid() ? QVariant(d) : QVariant(stored.toString());
    }
    case ColumnType::Boolean: {
        bool ok = true;
        const QVariant b = normalize(c, stored, &ok);
        return ok ? b : stored;
    }
    case ColumnType::Blob:
        return QVariant(stored.toByteArray());
    }
    return stored;
}

// Gives the value bound for storage: integers as 64-bit numbers, numerics as doubles, dates as ISO
// text, booleans as 1 or 0. A value of another type, such as text in an Integer column, passes
// through as it is.
QVariant toStored(const ColumnDef &c, const QVariant &value)
{
    if (isNull(value))
        return {};
    switch (c.type) {
    case ColumnType::Char:
        return value.toString();
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::AutoInc:
        return isNumberType(value) ? QVariant(value.toLongLong()) : value;
    case ColumnType::Numeric:
        return isNumberType(value) ? QVariant(value.toDouble()) : value;
    case ColumnType::Date:
        if (value.typeId() == QMetaType::QDate)
            return value.toDate().toString(Qt::ISODate);
        return value.toString();
    case ColumnType::Boolean:
        return value.typeId() == QMetaType::Bool ? QVariant(value.toBool() ? 1 : 0) : value;
    case ColumnType::Blob:
        return value.toByteArray();
    }
    return value;
}

namespace {

// Ranks a value for compare: 0 for null, 1 for a number or boolean, 3 for bytes, and 2 for
// everything else, dates included.
int storageClass(const QVariant &v)
{
    if (isNull(v))
        return 0;
    if (isNumberType(v) || v.typeId() == QMetaType::Bool)
        return 1;
    if (v.typeId() == QMetaType::QByteArray)
        return 3;
    return 2;
}

QString asText(const QVariant &v)
{
    if (v.typeId() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    return v.toString();
}

// Code point order, as the storage compares UTF-8 bytes.
int compareText(const QString &a, const QString &b)
{
    // Comparing UTF-8 bytes gives code point order, which differs from QString's own UTF-16 order
    // for characters above U+FFFF.
    const QByteArray x = a.toUtf8();
    const QByteArray y = b.toUtf8();
    const int n = std::min(x.size(), y.size());
    const int c = n > 0 ? std::memcmp(x.constData(), y.constData(), size_t(n)) : 0;
    if (c != 0)
        return c < 0 ? -1 : 1;
    // When one text is a prefix of the other, the shorter sorts first, so "ab" comes before "abc".
    return x.size() == y.size() ? 0 : (x.size() < y.size() ? -1 : 1);
}

} // namespace

// Returns -1, 0 or 1. Values of different classes are ordered by class alone, so any number comes
// before any text, even "1". Within a class, numbers compare as doubles, text by code point with
// dates as ISO text, and byte arrays byte by byte.
int compare(const QVariant &a, const QVariant &b)
{
    const int ca = storageClass(a);
    const int cb = storageClass(b);
    if (ca != cb)
        return ca < cb ? -1 : 1;
    switch (ca) {
    case 0:
        return 0;
    case 1: {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case 2:
        return compareText(asText(a), asText(b));
    default: {
        const QByteArray x = a.toByteArray();
        const QByteArray y = b.toByteArray();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    }
}

} // namespace FieldValue

namespace DisplayFormat {

namespace {

// One section of a number format: the literal text before and after the digits, the integer digits
// to force, the fewest and most decimals, and whether thousands are grouped.
struct Section {
    QString prefix;
    QString suffix;
    int minIntDigits = 0;
    int minDecimals = 0;
    int maxDecimals = 0;
    bool grouping = false;
    // False when the section has no 0 or # and so shows only its literal text.
    bool hasDigits = false;
    QString literals;   // every literal character, for a zero section
};

// Splits on semicolons outside quotes and keeps the quotes for parseSection. A format with no
// semicolon gives one section, and a trailing semicolon gives an empty last one.
QStringList splitSections(const QString &format)
{
    QStringList sections;
    QString cur;
    QChar quote;
    for (const QChar ch : format) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
            cur += ch;
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            cur += ch;
        } else if (ch == QLatin1Char(';')) {
            sections << cur;
            cur.clear();
        } else {
            cur += ch;
        }
    }
    sections << cur;
    return sections;
}

bool isPlaceholder(QChar ch)
{
    // A comma or point also counts as a placeholder, so it starts the number just as a digit does.
    return ch == QLatin1Char('0') || ch == QLatin1Char('#') || ch == QLatin1Char(',') || ch == QLatin1Char('.');
}

// Literal text before the first placeholder becomes the prefix and text after the last one the
// suffix; literals between placeholders are dropped. For example, "$#,##0.00 CR" gives prefix "$",
// grouping, one forced integer digit, exactly two decimals and suffix " CR".
Section parseSection(const QString &s)
{
    Section sec;
    bool afterPoint = false;
    bool seenDigit = false;
    QString pendingLiteral;   // literal text met after the first placeholder
    QChar quote;
    for (const QChar ch : s) {
        if (!quote.isNull()) {
            if (ch == quote) {
                quote = QChar();
                continue;
            }
            (seenDigit ? pendingLiteral : sec.prefix) += ch;
            sec.literals += ch;
            continue;
        }
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
            continue;
        }
        if (isPlaceholder(ch)) {
            seenDigit = true;
            pendingLiteral.clear();   // literals inside the number are dropped
            if (ch == QLatin1Char('.')) {
                afterPoint = true;
            } else if (ch == QLatin1Char(',')) {
                // A comma after the point is ignored.
                if (!afterPoint)
                    sec.grouping = true;
            } else {
                sec.hasDigits = true;
                if (afterPoint) {
                    ++sec.maxDecimals;
                    if (ch == QLatin1Char('0'))
                        sec.minDecimals = sec.maxDecimals;
                } else if (ch == QLatin1Char('0')) {
                    ++sec.minIntDigits;
                }
            }
            continue;
        }
        (seenDigit ? pendingLiteral : sec.prefix) += ch;
        sec.literals += ch;
    }
    sec.suffix = pendingLiteral;
    return sec;
}

// Rounds the magnitude with AmountRounding::fixed to maxDecimals, trims trailing zeros down to
// minDecimals, drops a lone 0 when no integer digit is forced, pads and groups. For example,
// 1234.5 with "#,##0.00" gives "1,234.50", and 0.5 with "#.##" gives ".5".
QString render(double magnitude, const Section &sec)
{
    // A section without a digit placeholder shows only its literals, whatever the value.
    if (!sec.hasDigits)
        return sec.prefix + sec.suffix;
    const QString digits = AmountRounding::fixed(magnitude, sec.maxDecimals);
    QString intPart = digits.section(QLatin1Char('.'), 0, 0);
    QString frac = sec.maxDecimals > 0 ? digits.section(QLatin1Char('.'), 1, 1) : QString();
    while (frac.size() > sec.minDecimals && frac.endsWith(QLatin1Char('0')))
        frac.chop(1);
    if (intPart == QLatin1String("0") && sec.minIntDigits == 0)
        intPart.clear();
    while (intPart.size() < sec.minIntDigits)
        intPart.prepend(QLatin1Char('0'));
    if (sec.grouping) {
        // Commas go in every three digits from the right, after the zero padding; stopping before
        // position 0 keeps a comma from leading.
        for (int i = intPart.size() - 3; i > 0; i -= 3)
            intPart.insert(i, QLatin1Char(','));
    }
    QString out = sec.prefix + intPart;
    if (!frac.isEmpty())
        out += QLatin1Char('.') + frac;
    return out + sec.suffix;
}

// True when no non-zero digit shows at that many decimals; for example, 0.004 at two decimals
// counts as zero.
bool roundsToZero(double magnitude, int decimals)
{
    const QString digits = AmountRounding::fixed(magnitude, decimals);
    for (const QChar ch : digits)
        if (ch.isDigit() && ch != QLatin1Char('0'))
            return false;
    return true;
}

} // namespace

// Non-finite values give empty text, and an empty format gives plain 15-digit text. The zero test
// uses the positive section's decimals, so -0.004 with "0.00;(0.00);nil" shows "nil".
QString formatNumber(double value, const QString &format)
{
    if (!std::isfinite(value))
        return QString();
    if (format.isEmpty())
        return QString::number(value, 'g', 15);
    const QStringList sections = splitSections(format);
    const Section positive = parseSection(sections.value(0));
    const double magnitude = std::fabs(value);
    if (roundsToZero(magnitude, positive.maxDecimals)) {
        // A zero section shows only its literal characters with the quotes removed; without one,
        // the positive section renders zero.
        if (sections.size() >= 3 && !sections.at(2).isEmpty())
            return parseSection(sections.at(2)).literals;
        return render(0.0, positive);
    }
    if (value < 0) {
        // The negative section receives the magnitude, so its own literals, such as brackets,
        // stand for the sign; without that section a minus sign is put in front.
        if (sections.size() >= 2 && !sections.at(1).isEmpty())
            return render(magnitude, parseSection(sections.at(1)));
        return QLatin1Char('-') + render(magnitude, positive);
    }
    return render(magnitude, positive);
}

QString formatDate(const QDate &date, const QString &format)
{
    if (!date.isValid())
        return QString();
    // An empty format falls back to the day-first dd/MM/yyyy text.
    if (format.isEmpty())
        return FieldValue::dateText(date);
    // Our format tokens write the month as "m"; Qt reads "m" as minutes.
    QString qt = format;
    qt.replace(QLatin1Char('m'), QLatin1Char('M'));
    // The other tokens, such as d and yyyy, go to QDate::toString as they are.
    return date.toString(qt);
}

} // namespace DisplayFormat
