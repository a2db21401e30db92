#include "data/SqlRunner.h"

#include "data/Database.h"
#include "data/Diagnostics.h"

#include <QSqlError>
#include <QSqlQuery>

#include "data/Notice.h"

SqlRunner::SqlRunner(Database &db, QObject *parent) : QObject(parent), m_db(db) {}

void SqlRunner::fail(const QString &sql, const QString &error, bool connectionLost)
{
    QString line = sql.simplified();
    m_lastError = error;
    m_log << line;
    if (Diagnostics *d = m_db.diagnostics()) {
        if (connectionLost) {
            const Notice n = m_db.connectionLostNotice();
            d->report({Diagnostic::Kind::Statement, QString(), n.english, n.arabic, line + QStringLiteral(" | ") + error});
        } else {
            d->report({Diagnostic::Kind::Statement, QString(), line, line, error});
        }
    }
    emit statementFailed(line);
}

namespace {

// On an engine where one failing statement spoils the open transaction, a
// statement that is allowed to fail runs inside a savepoint of its own, so
// that the unit of work around it goes on as it does on SQLite.
struct StatementFence {
    Database &db;
    bool active = false;
    explicit StatementFence(Database &d) : db(d)
    {
        if (db.inTransaction() && db.dialect().failureSpoilsTransaction())
            active = QSqlQuery(db.connection()).exec(QStringLiteral("SAVEPOINT sqlrunner"));
    }
    void done(bool ok)
    {
        if (!active)
            return;
        QSqlQuery q(db.connection());
        if (!ok)
            q.exec(QStringLiteral("ROLLBACK TO SAVEPOINT sqlrunner"));
        q.exec(QStringLiteral("RELEASE SAVEPOINT sqlrunner"));
        active = false;
    }
};

} // namespace

static bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (sql.trimmed().isEmpty())
        return false;
    // A statement without values runs as it is: a server engine cannot
    // prepare DDL.
    if (values.isEmpty())
        return q.exec(sql);
    if (!q.prepare(sql))
        return false;
    for (const auto &v : values)
        q.addBindValue(v);
    return q.exec();
}

bool SqlRunner::DoSql(const QString &sql, const QVariantList &values)
{
    StatementFence fence(m_db);
    QSqlQuery q(m_db.connection());
    const bool ok = prepareAndRun(q, sql, values);
    fence.done(ok);
    if (ok)
        return true;
    fail(sql, q.lastError().isValid() ? q.lastError().text() : QStringLiteral("empty statement"), lost(q.lastError()));
    return false;
}

bool SqlRunner::lost(const QSqlError &e) const
{
    m_db.noteFailure(e);
    // A server that went away does not always say so in the failing
    // statement's own error: a connection that cannot answer a bare query
    // is lost.
    return !m_db.checkConnection();
}

QVariant SqlRunner::scalar(const QString &sql, const QVariantList &values)
{
    StatementFence fence(m_db);
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    const bool ran = prepareAndRun(q, sql, values);
    const QVariant v = ran && q.next() ? q.value(0) : QVariant();
    fence.done(ran);
    if (!ran) {
        fail(sql, q.lastError().text(), lost(q.lastError()));
        return {};
    }
    return v;
}

QVariantList SqlRunner::column(const QString &sql, const QVariantList &values, bool *ok)
{
    StatementFence fence(m_db);
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    const bool ran = prepareAndRun(q, sql, values);
    if (ok)
        *ok = ran;
    QVariantList out;
    if (ran)
        while (q.next())
            out << q.value(0);
    fence.done(ran);
    if (!ran) {
        fail(sql, q.lastError().text(), lost(q.lastError()));
        return {};
    }
    return out;
}

double SqlRunner::sum(const QString &sql, const QVariantList &values)
{
    const QVariant v = scalar(sql, values);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}
