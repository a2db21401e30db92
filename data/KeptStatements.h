#pragma once
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>

class QSqlError;

// Statements of one connection prepared once and kept by their SQL text:
// a server prepares in a round trip of its own, and SQLite compiles the
// text each time it is prepared. When full, the kept ones are dropped
// together. They belong to the connection they were prepared on: clear()
// when it closes or is replaced.
class KeptStatements {
public:
    explicit KeptStatements(int capacity) : m_capacity(capacity) {}

    // Binds `values` and runs the statement kept for `sql`, preparing it
    // first when none is. A kept statement that fails is prepared afresh
    // once (a file was detached, the table made again) before the failure
    // counts. Returns the statement for reading (the caller finishes it),
    // or nullptr with the engine's error in *error.
    QSqlQuery *run(const QSqlDatabase &db, const QString &sql, const QVariantList &values, bool forwardOnly,
                   QSqlError *error);
    void clear() { m_kept.clear(); }

private:
    int m_capacity;
    QHash<QString, QSqlQuery> m_kept;
};
