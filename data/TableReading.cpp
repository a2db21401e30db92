// Table: reading rows from storage into the in-memory snapshot (the
// SELECT, the WHERE made of the filter and the master link, the order) and
// keeping that snapshot in display order.

#include "data/Table.h"

#include "data/Database.h"
#include "data/FieldValue.h"
#include "data/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

// ---------------------------------------------------------------------------
// reading

QString Table::selectList() const
{
    QStringList cols{QStringLiteral("rowid")};
    for (const auto &c : m_def.columns)
        cols << SqlDialect::quoteIdentifier(c.name);
    return cols.join(QStringLiteral(", "));
}

QString Table::orderClause() const
{
    QStringList parts;
    for (int i : orderColumns())
        parts << SqlDialect::quoteIdentifier(m_def.columns[i].name);
    parts << QStringLiteral("rowid");
    return parts.join(QStringLiteral(", "));
}

QString Table::whereClause(QVariantList &binds, bool *ok)
{
    *ok = true;
    QStringList parts;
    if (m_filtered && !m_filter.isEmpty()) {
        const TableFilter::Sql s = m_filter.toSql(m_def, m_filterCI);
        if (!s.ok) {
            *ok = false;
            fail(TableError::BadFilter, s.badValue.isEmpty() ? s.badField : s.badField + QStringLiteral(" = ") + s.badValue);
            return QString();
        }
        parts << QLatin1Char('(') + s.text + QLatin1Char(')');
        binds << s.values;
    }
    switch (m_link.kind) {
    case LinkKind::Unrestricted:
        break;
    case LinkKind::NoMasterRow:
        parts << QStringLiteral("0");
        break;
    case LinkKind::Values:
        for (int i = 0; i < m_detailFields.size() && i < m_link.values.size(); ++i) {
            const ColumnDef *col = m_def.column(m_detailFields[i]);
            if (!col)
                continue;
            bool good = true;
            const QVariant v = FieldValue::normalize(*col, m_link.values[i], &good);
            const QString q = SqlDialect::quoteIdentifier(col->name);
            if (!good) {
                parts << QStringLiteral("0");
            } else if (FieldValue::isNull(v)) {
                parts << q + QStringLiteral(" IS NULL");
            } else {
                parts << q + QStringLiteral(" = ?");
                binds << FieldValue::toStored(*col, v);
            }
        }
        break;
    }
    return parts.join(QStringLiteral(" AND "));
}

bool Table::load()
{
    m_link = computeLink();
    QVariantList binds;
    bool ok = true;
    const QString where = whereClause(binds, &ok);
    if (!ok)
        return false;
    const QString name = sqlName();
    if (name.isEmpty())
        return fail(TableError::NoTable, QString(), m_db.lastError());
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderClause();

    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(TableError::StorageError, QString(), q.lastError().text());
    for (const auto &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return fail(TableError::StorageError, QString(), q.lastError().text());
    QList<Row> rows;
    const int n = int(m_def.columns.size());
    while (q.next()) {
        Row r;
        r.rowid = q.value(0).toLongLong();
        r.values.reserve(n);
        for (int i = 0; i < n; ++i)
            r.values << (q.isNull(i + 1) ? QVariant() : FieldValue::fromStored(m_def.columns[i], q.value(i + 1)));
        rows << std::move(r);
    }
    m_rows = std::move(rows);
    return true;
}

bool Table::fetchRow(qint64 rowid, bool withWhere, QVariantList *values, bool *found)
{
    *found = false;
    const QString name = sqlName();
    if (name.isEmpty())
        return fail(TableError::NoTable, QString(), m_db.lastError());
    QVariantList binds{QVariant(rowid)};
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?").arg(selectList(), name);
    if (withWhere) {
        bool ok = true;
        const QString where = whereClause(binds, &ok);
        if (!ok)
            return false;
        if (!where.isEmpty())
            sql += QStringLiteral(" AND ") + where;
    }
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(TableError::StorageError, QString(), q.lastError().text());
    for (const auto &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return fail(TableError::StorageError, QString(), q.lastError().text());
    if (q.next()) {
        *found = true;
        values->clear();
        for (int i = 0; i < m_def.columns.size(); ++i)
            *values << (q.isNull(i + 1) ? QVariant() : FieldValue::fromStored(m_def.columns[i], q.value(i + 1)));
    }
    return true;
}

bool Table::requery(qint64 keepRowId, bool toFirst)
{
    const int oldCur = m_cur;
    notifyAboutToReset();
    const bool ok = load();
    if (!ok)
        m_rows.clear();
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
    } else if (toFirst || keepRowId < 0) {
        m_cur = 0;
        m_bof = true;
        m_eof = false;
    } else {
        int found = -1;
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rowid == keepRowId) {
                found = i;
                break;
            }
        m_cur = found >= 0 ? found : std::clamp(oldCur, 0, int(m_rows.size()) - 1);
        m_bof = m_eof = false;
    }
    notifyReset();
    return ok;
}

int Table::compareRows(const Row &a, const Row &b) const
{
    for (int c : orderColumns()) {
        const int r = FieldValue::compare(a.values.value(c), b.values.value(c));
        if (r != 0)
            return r;
    }
    return a.rowid < b.rowid ? -1 : (a.rowid > b.rowid ? 1 : 0);
}

int Table::positionFor(const Row &row, int exclude) const
{
    // Binary search over the rows without `exclude`; the result is the
    // row's index once it sits in the list again.
    int lo = 0;
    int hi = int(m_rows.size()) - (exclude >= 0 ? 1 : 0);
    while (lo < hi) {
        const int mid = (lo + hi) / 2;
        const int idx = (exclude >= 0 && mid >= exclude) ? mid + 1 : mid;
        if (compareRows(m_rows[idx], row) <= 0)
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo;
}
