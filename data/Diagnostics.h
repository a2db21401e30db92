#pragma once
#include <QList>
#include <QObject>
#include <QString>

// One report of something that went wrong: a failing SQL statement, a post
// a rule or a check refused, a table that could not be opened, an error
// raised inside a hook, a file of the program's that could not be written. Every text exists in both interface languages; the
// detail holds the statement or the engine's own words for the log.
struct Diagnostic {
    enum class Kind { Statement, Table, Hook, File };
    Kind kind = Kind::Statement;
    QString source;    // table object name; empty for a statement
    QString english;
    QString arabic;
    QString detail;
    // The server went away: what follows from it says nothing more.
    bool connectionLost = false;

    QString text(bool arabicText) const { return arabicText && !arabic.isEmpty() ? arabic : english; }
    // One line for the diagnostic log (SqlErrorMemo, standard error).
    QString logLine() const;
};

// The one diagnostics channel of an open set of books, owned by Session:
// the SQL runner and every table object report here. The program logs
// every report in SqlErrorMemo and shows table errors in the interface
// language; morvane-cli prints them on standard error.
class Diagnostics : public QObject {
    Q_OBJECT
public:
    void report(const Diagnostic &d);
    const QList<Diagnostic> &entries() const { return m_entries; }
    QStringList logLines() const;
    // Reports since `mark` (a count taken earlier with size()).
    QList<Diagnostic> since(int mark) const { return m_entries.mid(mark); }
    int size() const { return int(m_entries.size()); }
    void clear() { m_entries.clear(); }

signals:
    void reported(const Diagnostic &d);

private:
    QList<Diagnostic> m_entries;
};
