#pragma once
#include <QObject>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Database;
class QSqlError;
class QSqlQuery;

// Runs one SQL statement at a time and never throws: a failing statement's
// text is appended, as one line, to the diagnostic log (shown by the main
// window's SqlErrorMemo) and the caller goes on. Values are always bound.
class SqlRunner : public QObject {
    Q_OBJECT
public:
    explicit SqlRunner(Database &db, QObject *parent = nullptr);

    Database &database() { return m_db; }

    // true when the statement ran.
    bool DoSql(const QString &sql, const QVariantList &values = {});
    // The first column of the first row; an invalid QVariant on failure or
    // when there is no row.
    QVariant scalar(const QString &sql, const QVariantList &values = {});
    // The first column of the first row as a number: 0 when the query finds
    // nothing (or NULL), no value at all when it failed. A figure built on
    // a failed sum is never computed from 0.
    std::optional<double> sum(const QString &sql, const QVariantList &values = {});
    // The first column of every row; empty on failure, and *ok (when given)
    // tells a failure from a query that found nothing.
    QVariantList column(const QString &sql, const QVariantList &values = {}, bool *ok = nullptr);

    // Records a statement that could not even be attempted (its database
    // file cannot be reached), exactly as a failing one.
    void logFailure(const QString &sql, const QString &error) { fail(sql, error); }

    const QStringList &log() const { return m_log; }
    QString lastError() const { return m_lastError; }
    void clearLog() { m_log.clear(); }

signals:
    void statementFailed(const QString &line);

private:
    // Runs one statement, hands it to `read` when it ran, and logs it when
    // it did not.
    bool run(const QString &sql, const QVariantList &values, const std::function<void(QSqlQuery &)> &read);
    void fail(const QString &sql, const QString &error, bool connectionLost = false);
    bool lost(const QSqlError &e) const;

    Database &m_db;
    QStringList m_log;
    QString m_lastError;
};
