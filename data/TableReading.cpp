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

bool Table::keyedByPrimary() const
{
    if (m_def.primaryKey.isEmpty())
        return false;
    for (const auto &k : m_def.primaryKey)
        if (m_def.columnIndex(k) < 0)
            return false;
    return true;
}

QStringList Table::identityColumns() const
{
    QStringList cols;
    if (keyedByPrimary()) {
        for (const auto &k : m_def.primaryKey)
            cols << SqlDialect::quoteIdentifier(m_def.columns[m_def.columnIndex(k)].name);
    } else {
        cols << m_db.dialect().rowIdentityColumn();
    }
    return cols;
}

bool Table::sameKey(const QVariantList &a, const QVariantList &b)
{
    if (a.isEmpty() || a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]))
            return false;
    return true;
}

int Table::rowOfKey(const QVariantList &key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].pending && sameKey(m_rows[i].key, key))
            return i;
    return -1;
}

QVariantList Table::keyOfValues(const QVariantList &storedValues) const
{
    QVariantList key;
    if (!keyedByPrimary())
        return key;
    for (const auto &k : m_def.primaryKey)
        key << storedValues.value(m_def.columnIndex(k));
    return key;
}

QString Table::keyCondition(const QVariantList &key, QVariantList &binds) const
{
    const QStringList cols = identityColumns();
    if (key.size() != cols.size())
        return QStringLiteral("0");
    QStringList parts;
    for (int i = 0; i < cols.size(); ++i) {
        // A null text is bound as NULL by the driver, so it is matched as one.
        const bool unset = FieldValue::isNull(key[i])
                           || (key[i].typeId() == QMetaType::QString && key[i].toString().isNull());
        if (unset) {
            parts << cols[i] + QStringLiteral(" IS NULL");
        } else {
            parts << cols[i] + QStringLiteral(" = ?");
            binds << key[i];
        }
    }
    return QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
}

QVariantList Table::rowKeyAt(int row) const
{
    if (row < 0 || row >= m_rows.size() || m_rows[row].pending)
        return {};
    return m_rows[row].key;
}

QString Table::selectList() const
{
    QStringList cols = identityColumns();
    for (const auto &c : m_def.columns)
        cols << SqlDialect::quoteIdentifier(c.name);
    return cols.join(QStringLiteral(", "));
}

QString Table::orderClause() const
{
    // The order fields, then the identity, so that rows equal in the order
    // fields keep one order from one reading to the next.
    QStringList parts;
    for (int i : orderColumns())
        parts << SqlDialect::quoteIdentifier(m_def.columns[i].name);
    for (const auto &c : identityColumns())
        if (!parts.contains(c))
            parts << c;
    return parts.join(QStringLiteral(", "));
}

Table::Row Table::readRow(const QSqlQuery &q) const
{
    Row r;
    const int k = keyedByPrimary() ? int(m_def.primaryKey.size()) : 1;
    for (int i = 0; i < k; ++i)
        r.key << (q.isNull(i) ? QVariant() : q.value(i));
    const int n = int(m_def.columns.size());
    r.values.reserve(n);
    for (int i = 0; i < n; ++i)
        r.values << (q.isNull(i + k) ? QVariant() : FieldValue::fromStored(m_def.columns[i], q.value(i + k)));
    return r;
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
    while (q.next())
        rows << readRow(q);
    m_rows = std::move(rows);
    return true;
}

bool Table::fetchRow(const QVariantList &key, bool withWhere, Row *row, bool *found)
{
    *found = false;
    const QString name = sqlName();
    if (name.isEmpty())
        return fail(TableError::NoTable, QString(), m_db.lastError());
    QVariantList binds;
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3").arg(selectList(), name, keyCondition(key, binds));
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
        *row = readRow(q);
    }
    return true;
}

bool Table::requery(const QVariantList &keepKey, bool toFirst)
{
    const int oldCur = m_cur;
    notifyAboutToReset();
    const bool ok = load();
    if (!ok)
        m_rows.clear();
    if (m_rows.isEmpty()) {
        m_cur = -1;
        m_bof = m_eof = true;
    } else if (toFirst || keepKey.isEmpty()) {
        m_cur = 0;
        m_bof = true;
        m_eof = false;
    } else {
        const int found = rowOfKey(keepKey);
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
    if (keyedByPrimary()) {
        const QList<int> order = orderColumns();
        for (const auto &k : m_def.primaryKey) {
            const int c = m_def.columnIndex(k);
            if (order.contains(c))
                continue;
            const int r = FieldValue::compare(a.values.value(c), b.values.value(c));
            if (r != 0)
                return r;
        }
        return 0;
    }
    const qint64 x = a.key.value(0).toLongLong();
    const qint64 y = b.key.value(0).toLongLong();
    return x < y ? -1 : (x > y ? 1 : 0);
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
