#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// One row of a window's language table: which object, which of its
// properties, and the value in each language.
//
// Properties understood by the applier (ui/gui/LanguageApplier.h):
//   text, title, tooltip (or hint), items, columns, visible, rtl, color,
//   format, menu, popup, tab0 ... tabN, and any other Qt property the target
//   declares (written through the meta-object).
struct LanguageRow {
    QString object;
    QString property;
    QString arabic;
    QString english;
    int line = 0;   // line in the file, for messages

    const QString &value(bool arabicInterface) const { return arabicInterface ? arabic : english; }
};

// The rows of one window's language table, as read from
// resources/lang/<Window>.tsv (compiled in as ":/lang/<Window>.tsv").
//
// File format: UTF-8, one row per line, TAB separated
//   object<TAB>property<TAB>arabic<TAB>english
// Empty lines and lines starting with '#' are skipped. A missing English
// column reads as empty. A line with fewer than three columns or more than
// four is not a row; it is kept in errors() and skipped.
class LanguageTable {
public:
    LanguageTable() = default;

    static LanguageTable fromText(const QString &text);
    // Reads ":/lang/<name>.tsv"; an unknown name gives an empty table.
    static LanguageTable fromResource(const QString &name);
    static bool exists(const QString &name);
    // Names of every compiled-in table (without ".tsv").
    static QStringList available();

    const QList<LanguageRow> &rows() const { return m_rows; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    int size() const { return int(m_rows.size()); }

    // The row for an object and property, or nullptr. When the file repeats
    // a pair, the last row wins (as applying top to bottom does).
    const LanguageRow *find(const QString &object, const QString &property) const;

    // Lines that are not rows and repeated object/property pairs, as
    // "line N: ..." messages.
    const QStringList &errors() const { return m_errors; }

private:
    QList<LanguageRow> m_rows;
    QStringList m_errors;
};

// A date display format of the table ("yyyy/mm/dd", where mm is the month
// and nn the minutes) in Qt's notation ("yyyy/MM/dd").
QString qtDateFormat(const QString &tableFormat);
