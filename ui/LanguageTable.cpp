/*
 * Reads a window's language table from tab-separated text and looks rows up by object and
 * property. fromText walks the lines once, keeping each good row in order and turning each bad
 * line or repeated pair into a "line N: ..." message. fromResource first joins the window's main
 * file and its part files into one text, so line numbers count through the joined text and repeats
 * across parts are caught too. qtDateFormat converts the table's date notation to Qt's.
 */
#include "ui/LanguageTable.h"

#include <QDir>
#include <QFile>
#include <QHash>

LanguageTable LanguageTable::fromText(const QString &text)
{
    LanguageTable table;
    QHash<QString, int> seen;   // "object\tproperty" -> line
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        // A CRLF file would otherwise leave a carriage return at the end of the last column.
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        // Only a '#' in the first column makes a comment; an indented '#' line is parsed as a row.
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const int lineNo = i + 1;
        const QStringList cols = line.split(QLatin1Char('\t'));
        if (cols.size() < 3 || cols.size() > 4) {
            table.m_errors << QStringLiteral("line %1: expected object, property, Arabic and English separated by tabs, found %2 column(s)")
                                  .arg(lineNo).arg(cols.size());
            continue;
        }
        LanguageRow row;
        // Object and property are trimmed; the two texts keep their spaces.
        row.object = cols.at(0).trimmed();
        row.property = cols.at(1).trimmed();
        row.arabic = cols.at(2);
        row.english = cols.size() > 3 ? cols.at(3) : QString();
        row.line = lineNo;
        if (row.object.isEmpty() || row.property.isEmpty()) {
            table.m_errors << QStringLiteral("line %1: object or property is empty").arg(lineNo);
            continue;
        }
        const QString key = row.object + QLatin1Char('\t') + row.property;
        // A repeat is reported but still kept as a row, and seen then points at the newer line, so
        // a third copy names the second.
        if (seen.contains(key))
            table.m_errors << QStringLiteral("line %1: %2 %3 repeats line %4")
                                  .arg(lineNo).arg(row.object, row.property).arg(seen.value(key));
        seen.insert(key, lineNo);
        table.m_rows << row;
    }
    return table;
}

static QString resourcePath(const QString &name)
{
    return QStringLiteral(":/lang/") + name + QStringLiteral(".tsv");
}

LanguageTable LanguageTable::fromResource(const QString &name)
{
    if (name.isEmpty())
        return {};
    // A window's table may come in parts, one per screen built into it:
    // "<Window>.tsv" then every "<Window>-<part>.tsv" in name order.
    QStringList files;
    // The main file is optional: parts alone still make a table.
    if (QFile::exists(resourcePath(name)))
        files << resourcePath(name);
    const QStringList parts = QDir(QStringLiteral(":/lang"))
                                  .entryList({name + QStringLiteral("-*.tsv")}, QDir::Files, QDir::Name);
    for (const QString &part : parts)
        files << QStringLiteral(":/lang/") + part;
    QString text;
    for (const QString &file : files) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(f.readAll()) + QLatin1Char('\n');
    }
    return fromText(text);
}

bool LanguageTable::exists(const QString &name)
{
    // Only the main file counts here, so a table made only of parts reads as absent.
    return !name.isEmpty() && QFile::exists(resourcePath(name));
}

QStringList LanguageTable::available()
{
    QStringList names;
    const QStringList files = QDir(QStringLiteral(":/lang")).entryList({QStringLiteral("*.tsv")}, QDir::Files, QDir::Name);
    // Part files match *.tsv too, so they are listed under their own names, such as "Win-a".
    for (const QString &f : files)
        names << f.chopped(4);
    return names;
}

const LanguageRow *LanguageTable::find(const QString &object, const QString &property) const
{
    for (auto it = m_rows.crbegin(); it != m_rows.crend(); ++it)
        if (it->object == object && it->property == property)
            return &*it;
    return nullptr;
}

QString qtDateFormat(const QString &tableFormat)
{
    // In the table's notation "m" is the month, except right after an hour
    // where it is the minute; "n" is always the minute. Qt spells the month
    // "M" and the minute "m". Text in quotes is copied as it is.
    QString out;
    bool afterHour = false;
    bool quoted = false;
    for (int i = 0; i < tableFormat.size(); ++i) {
        const QChar c = tableFormat.at(i);
        // Both quote characters toggle one shared quoted state and both become Qt's single quote.
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = !quoted;
            out += QLatin1Char('\'');
            continue;
        }
        if (quoted) {
            out += c;
            continue;
        }
        const QChar lc = c.toLower();
        // A run of m's is one unit and is the minute only when an hour came before it with nothing
        // but separators between; e.g. "hh:mm" stays "hh:mm" while "dd/mm" gives "dd/MM".
        if (lc == QLatin1Char('m')) {
            int n = 0;
            while (i + n < tableFormat.size() && tableFormat.at(i + n).toLower() == QLatin1Char('m'))
                ++n;
            out += QString(n, afterHour ? QLatin1Char('m') : QLatin1Char('M'));
            i += n - 1;
            afterHour = false;
        } else if (lc == QLatin1Char('n')) {
            out += QLatin1Char('m');
        } else if (lc == QLatin1Char('h')) {
            out += QLatin1Char('h');
            afterHour = true;
        } else if (lc == QLatin1Char('d') || lc == QLatin1Char('y') || lc == QLatin1Char('s')) {
            out += lc;
            if (lc != QLatin1Char('s'))
                afterHour = false;
        } else {
            out += c;
        }
    }
    return out;
}
