#include "data/SqlRunner.h"

#include "data/Database.h"
#include "data/Diagnostics.h"

#include <QSqlError>
#include <QSqlQuery>

SqlRunner::SqlRunner(Database &db, QObject *parent) : QObject(parent), m_db(db) {}

void SqlRunner::fail(const QString &sql, const QString &error)
{
    QString line = sql.simplified();
    m_lastError = error;
    m_log << line;
    if (Diagnostics *d = m_db.diagnostics())
        d->report({Diagnostic::Kind::Statement, QString(), line, line, error});
    emit statementFailed(line);
}

static bool prepareAndRun(QSqlQuery &q, const QString &sql, const QVariantList &values)
{
    if (sql.trimmed().isEmpty())
        return false;
    if (!q.prepare(sql))
        return false;
    for (const auto &v : values)
        q.addBindValue(v);
    return q.exec();
}

bool SqlRunner::DoSql(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db.connection());
    if (prepareAndRun(q, sql, values))
        return true;
    fail(sql, q.lastError().isValid() ? q.lastError().text() : QStringLiteral("empty statement"));
    return false;
}

QVariant SqlRunner::scalar(const QString &sql, const QVariantList &values)
{
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    if (!prepareAndRun(q, sql, values)) {
        fail(sql, q.lastError().text());
        return {};
    }
    return q.next() ? q.value(0) : QVariant();
}

QVariantList SqlRunner::column(const QString &sql, const QVariantList &values, bool *ok)
{
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    const bool ran = prepareAndRun(q, sql, values);
    if (ok)
        *ok = ran;
    if (!ran) {
        fail(sql, q.lastError().text());
        return {};
    }
    QVariantList out;
    while (q.next())
        out << q.value(0);
    return out;
}

double SqlRunner::sum(const QString &sql, const QVariantList &values)
{
    const QVariant v = scalar(sql, values);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}
