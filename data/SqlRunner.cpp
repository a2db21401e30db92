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
            d->report({Diagnostic::Kind::Statement, QString(), n.english, n.arabic, line + QStringLiteral(" | ") + error,
                       true});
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

namespace {

// One statement run for the runner: with values it runs on the
// connection's kept statement for its text; without, as it is (a server
// engine cannot prepare DDL). The statement is finished when the runner
// is done with it, so that no read lock outlives the call.
class Statement {
public:
    Statement(Database &db, const QString &sql, const QVariantList &values) : m_own(db.connection())
    {
        if (sql.trimmed().isEmpty()) {
            m_error = QStringLiteral("empty statement");
            return;
        }
        if (values.isEmpty()) {
            m_own.setForwardOnly(true);
            if (m_own.exec(sql))
                m_q = &m_own;
            else
                m_sqlError = m_own.lastError();
        } else {
            m_q = db.runKept(sql, values, &m_sqlError);
        }
        if (!m_q && m_error.isEmpty())
            m_error = m_sqlError.text();
    }
    ~Statement()
    {
        if (m_q)
            m_q->finish();
    }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    bool ran() const { return m_q; }
    QSqlQuery &query() { return *m_q; }
    const QSqlError &sqlError() const { return m_sqlError; }
    const QString &error() const { return m_error; }

private:
    QSqlQuery m_own;
    QSqlQuery *m_q = nullptr;
    QSqlError m_sqlError;
    QString m_error;
};

} // namespace

bool SqlRunner::run(const QString &sql, const QVariantList &values, const std::function<void(QSqlQuery &)> &read)
{
    StatementFence fence(m_db);
    bool ran = false;
    QString error;
    QSqlError sqlError;
    {
        Statement st(m_db, sql, values);
        ran = st.ran();
        if (ran && read)
            read(st.query());
        error = st.error();
        sqlError = st.sqlError();
    }
    fence.done(ran);
    if (!ran)
        fail(sql, error, lost(sqlError));
    return ran;
}

bool SqlRunner::DoSql(const QString &sql, const QVariantList &values) { return run(sql, values, {}); }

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
    QVariant v;
    run(sql, values, [&v](QSqlQuery &q) {
        if (q.next())
            v = q.value(0);
    });
    return v;
}

QVariantList SqlRunner::column(const QString &sql, const QVariantList &values, bool *ok)
{
    QVariantList out;
    const bool ran = run(sql, values, [&out](QSqlQuery &q) {
        while (q.next())
            out << q.value(0);
    });
    if (ok)
        *ok = ran;
    return ran ? out : QVariantList();
}

std::optional<double> SqlRunner::sum(const QString &sql, const QVariantList &values)
{
    QVariant v;
    const bool ran = run(sql, values, [&v](QSqlQuery &q) {
        if (q.next())
            v = q.value(0);
    });
    if (!ran)
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}
