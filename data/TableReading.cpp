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

bool Table::keyedByPrimary() const { return !m_keyIndexes.isEmpty(); }

// The columns that single out one stored row, already quoted by the dialect: the primary-key
// columns in m_keyIndexes order, or the engine's row identity column alone for a table without a
// key. keyCondition and orderNames pair these with key values by position.
QStringList Table::identityColumns() const
{
    QStringList cols;
    if (keyedByPrimary()) {
        for (int i : m_keyIndexes)
            cols << m_db.dialect().identifier(m_def.columns[i].name);
    } else {
        cols << m_db.dialect().rowIdentityColumn();
    }
    return cols;
}

// Keys are compared value by value with sameValue. An empty key never matches anything, not even
// another empty key, so rows without a key are never taken for one another.
bool Table::sameKey(const QVariantList &a, const QVariantList &b)
{
    if (a.isEmpty() || a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i)
        if (!sameValue(a[i], b[i]))
            return false;
    return true;
}

// Linear scan of the in-memory rows. Pending rows are skipped, as rowKeyAt and the stored-row
// helpers also skip them. Returns -1 for an empty key or when nothing matches.
int Table::rowOfKey(const QVariantList &key) const
{
    if (key.isEmpty())
        return -1;
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].pending && sameKey(m_rows[i].key, key))
            return i;
    return -1;
}

// Picks the primary-key values out of a full list of stored column values, in primaryKey order. A
// table without a primary key yields an empty key, because its row identity is not among its
// columns. A value that is missing from the list reads as an invalid variant.
QVariantList Table::keyOfValues(const QVariantList &storedValues) const
{
    QVariantList key;
    if (!keyedByPrimary())
        return key;
    for (const auto &k : m_def.primaryKey)
        key << storedValues.value(m_def.columnIndex(k));
    return key;
}

// Builds a condition that matches one key and appends its binds to `binds` in placeholder order.
// For key columns (a, b) and key (5, null) it gives "(a = ? AND b IS NULL)" and appends only 5. A
// key of the wrong size, an empty one included, gives the dialect's always-false condition, so no
// row matches.
QString Table::keyCondition(const QVariantList &key, QVariantList &binds) const
{
    const QStringList cols = identityColumns();
    if (key.size() != cols.size())
        return m_db.dialect().falseCondition();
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

// readRow depends on this layout. With a key, the key is taken from m_keyIndexes among the table's
// columns. Without one, result column 0 is the identity and the table's columns start at 1.
QString Table::selectList() const
{
    // A table keyed by its own columns finds its key among them; the
    // engine's row identity is read first only for a table without a key.
    QStringList cols;
    if (!keyedByPrimary())
        cols << m_db.dialect().rowIdentityColumn();
    for (const auto &c : m_def.columns)
        cols << m_db.dialect().identifier(c.name);
    return cols.join(QStringLiteral(", "));
}

// For order field name and key id the result is (name, id). A key column that is already an order
// field is not listed twice.
QStringList Table::orderNames() const
{
    // The order fields, then the identity, so that rows equal in the order
    // fields keep one order from one reading to the next, and a page can
    // start right after any row.
    QStringList parts;
    for (int i : orderColumns())
        parts << m_db.dialect().identifier(m_def.columns[i].name);
    for (const auto &c : identityColumns())
        if (!parts.contains(c))
            parts << c;
    return parts;
}

// Produces the ORDER BY text from orderNames. Order and key columns of text type are collected
// first, so the dialect's orderTerm can treat them as text; the row identity column is never
// flagged. `descending` flips every term at once, which readRows uses to read the rows nearest the
// end first.
QString Table::orderClause(bool descending) const
{
    QStringList text;
    for (int i : orderColumns())
        if (m_def.columns[i].isText())
            text << m_db.dialect().identifier(m_def.columns[i].name);
    if (keyedByPrimary())
        for (const auto &k : m_def.primaryKey)
            if (m_def.column(k)->isText())
                text << m_db.dialect().identifier(m_def.column(k)->name);
    QStringList parts;
    for (const auto &name : orderNames())
        parts << m_db.dialect().orderTerm(name, text.contains(name), descending);
    return parts.join(QStringLiteral(", "));
}

// The row's values in the same order as orderNames: the order fields, then key columns not already
// among them, then, for a keyless table, the row identity taken from the row's key. Column values
// are converted to their stored form so they can be bound against stored data.
QVariantList Table::orderValues(const Row &r) const
{
    QVariantList values;
    QList<int> cols = orderColumns();
    if (keyedByPrimary()) {
        for (const auto &k : m_def.primaryKey) {
            const int c = m_def.columnIndex(k);
            if (!cols.contains(c))
                cols << c;
        }
    }
    for (int c : cols)
        values << FieldValue::toStored(m_def.columns[c], r.values.value(c));
    if (!keyedByPrimary())
        values << r.key.value(0);
    return values;
}

// Example: names (a, id) and anchor values (x, 7), reading after, give "((a > ?) OR (a = ? AND id
// > ?))" with binds x, x, 7. The binds are appended in the order their placeholders appear in the
// text.
QString Table::keysetCondition(const Row &anchor, bool after, QVariantList &binds, bool leadRange) const
{
    // (a > x) OR (a = x AND b > y) OR ... written out column by column:
    // unset values sort first, and a comparison with NULL is never true.
    const QStringList names = orderNames();
    const QVariantList values = orderValues(anchor);
    auto unset = [](const QVariant &v) {
        return FieldValue::isNull(v) || (v.typeId() == QMetaType::QString && v.toString().isNull());
    };
    // With leadRange the first order field is also bounded on its own, so
    // that the engine reads a range of its index instead of the whole of it;
    // rows whose first field is unset are then left out (see readBeside).
    const bool range = leadRange && !values.isEmpty() && !unset(values[0]);
    // This condition's binds start here. The caller may already have binds in the list, and the
    // range bound must be inserted in front of this condition's own binds.
    const int start = int(binds.size());
    QStringList alternatives;
    for (int i = 0; i < names.size() && i < values.size(); ++i) {
        QStringList parts;
        QVariantList partBinds;
        for (int j = 0; j < i; ++j) {
            // Earlier fields are held equal to the anchor. An unset anchor value is matched with
            // IS NULL, because "= ?" against NULL is never true.
            if (unset(values[j])) {
                parts << names[j] + QStringLiteral(" IS NULL");
            } else {
                parts << names[j] + QStringLiteral(" = ?");
                partBinds << values[j];
            }
        }
        if (after) {
            if (unset(values[i])) {
                // Unset values sort first, so every set value comes after an unset anchor value.
                parts << names[i] + QStringLiteral(" IS NOT NULL");
            } else {
                parts << names[i] + QStringLiteral(" > ?");
                partBinds << values[i];
            }
        } else {
            if (unset(values[i]))
                continue;   // nothing sorts before an unset value
            // With the lead range, nulls in the first field are left out here and read separately
            // by readBeside. Otherwise they count as coming before any set value.
            if (range && i == 0)
                parts << names[i] + QStringLiteral(" < ?");
            else
                parts << QStringLiteral("(%1 < ? OR %1 IS NULL)").arg(names[i]);
            partBinds << values[i];
        }
        alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
        binds << partBinds;
    }
    // This happens only when reading before an anchor whose values are all unset, or when there
    // are no order names. No row sorts before such an anchor.
    if (alternatives.isEmpty())
        return m_db.dialect().falseCondition();
    const QString any = QLatin1Char('(') + alternatives.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    if (!range)
        return any;
    // For the example above with the range, the text becomes "a >= ? AND (...)" and the binds
    // become x, x, x, 7. The non-strict >= or <= keeps rows equal in the first field, and the
    // alternatives then sort those rows out.
    binds.insert(start, values[0]);
    return QStringLiteral("%1 %2 ? AND ").arg(names[0], after ? QStringLiteral(">=") : QStringLiteral("<=")) + any;
}

// For values (x, y) over names (a, b, ...) the text is "a >= ? AND ((a > ?) OR (a = ? AND b >=
// ?))", and binds gets x, then x, x, y, in placeholder order. The last value uses >= so that rows
// equal on all given values are included. Passing no values, or more values than there are order
// names, gives the always-false condition.
QString Table::fromLeadingValues(const QVariantList &values, QVariantList &binds) const
{
    // a >= x for one field; a >= x AND (a > x OR (a = x AND b >= y)) for
    // two, and so on. The values are set: an unset one would match nothing.
    const QStringList names = orderNames();
    if (values.isEmpty() || values.size() > names.size())
        return m_db.dialect().falseCondition();
    QStringList alternatives;
    QVariantList altBinds;
    for (int i = 0; i < values.size(); ++i) {
        QStringList parts;
        for (int j = 0; j < i; ++j) {
            parts << names[j] + QStringLiteral(" = ?");
            altBinds << values[j];
        }
        parts << names[i] + (i == values.size() - 1 ? QStringLiteral(" >= ?") : QStringLiteral(" > ?"));
        altBinds << values[i];
        alternatives << QLatin1Char('(') + parts.join(QStringLiteral(" AND ")) + QLatin1Char(')');
    }
    // The leading bound's bind goes first because its placeholder comes first in the text.
    binds << values[0];
    if (values.size() == 1)
        return names[0] + QStringLiteral(" >= ?");
    binds << altBinds;
    return QStringLiteral("%1 >= ? AND (%2)").arg(names[0], alternatives.join(QStringLiteral(" OR ")));
}

// Reads up to `limit` rows next to the anchor, in display order either way, using the ranged
// keyset condition. Rows before the anchor are read descending so that the limit takes the nearest
// ones, and readRows turns them back into display order. *more says whether rows remain beyond
// those read.
bool Table::readBeside(const Row &anchor, bool after, int limit, QList<Row> *rows, bool *more)
{
    QVariantList binds;
    const QString near = keysetCondition(anchor, after, binds, true);
    if (!readRows(near, binds, !after, limit, rows, more))
        return false;
    const QVariantList values = orderValues(anchor);
    const bool leadSet = !values.isEmpty() && !FieldValue::isNull(values[0])
                         && !(values[0].typeId() == QMetaType::QString && values[0].toString().isNull());
    // No second read is needed when reading after, or when the first field is unset (the condition
    // then already covered the nulls). It is also skipped when more rows were found or the limit
    // was already reached.
    if (after || !leadSet || *more || (limit >= 0 && rows->size() >= limit))
        return true;
    // Before a set first field come the rows where it is unset.
    QList<Row> unsetRows;
    const QString lead = orderNames().value(0) + QStringLiteral(" IS NULL");
    // The unset rows sort before all others, so they are read after the ranged rows but put in
    // front of them. For limit 50 and 20 rows already read, up to 30 are asked for. *more now
    // reflects this second read.
    if (!readRows(lead, {}, true, limit < 0 ? -1 : limit - int(rows->size()), &unsetRows, more))
        return false;
    unsetRows << *rows;
    *rows = std::move(unsetRows);
    return true;
}

// Turns the query's current result row into a Row. k is the offset of the table's columns in the
// result: 1 when selectList put the row identity first, otherwise 0.
Table::Row Table::readRow(const QSqlQuery &q) const
{
    Row r;
    const bool keyed = keyedByPrimary();
    const int k = keyed ? 0 : 1;
    // Each value is asked of the query once; a null reads as an invalid
    // variant, as the rows hold it.
    auto stored = [&q](int i) {
        QVariant v = q.value(i);
        return v.isNull() ? QVariant() : v;
    };
    if (keyed) {
        // The key as stored, not as shown: it is bound back to find the row.
        for (int i : m_keyIndexes)
            r.key << stored(i);
    } else {
        r.key << stored(0);
    }
    // Unset values stay invalid. Set values go through fromStored into the form the in-memory rows
    // hold.
    const int n = int(m_def.columns.size());
    r.values.reserve(n);
    for (int i = 0; i < n; ++i) {
        const QVariant v = stored(i + k);
        r.values << (v.isValid() ? FieldValue::fromStored(m_def.columns[i], v) : QVariant());
    }
    return r;
}

// Builds the conditions that every read shares: the filter, when filtering is on and the filter is
// not empty, and the master link, joined with AND, with binds appended in text order. Returns an
// empty string when nothing restricts the rows. A filter that cannot be turned into SQL sets *ok
// false and reports BadFilter naming the field, plus the value when there is one.
QString Table::whereClause(QVariantList &binds, bool *ok)
{
    *ok = true;
    QStringList parts;
    if (m_filtered && !m_filter.isEmpty()) {
        const TableFilter::Sql s = m_filter.toSql(m_def, m_filterCI, m_db.dialect());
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
    // With no master row, the always-false condition makes the table read no rows.
    case LinkKind::NoMasterRow:
        parts << m_db.dialect().falseCondition();
        break;
    case LinkKind::Values:
        // Detail fields pair with link values by position. Entries beyond the shorter list are
        // ignored, and a field the table lacks is skipped.
        for (int i = 0; i < m_detailFields.size() && i < m_link.values.size(); ++i) {
            const ColumnDef *col = m_def.column(m_detailFields[i]);
            if (!col)
                continue;
            bool good = true;
            const QVariant v = FieldValue::normalize(*col, m_link.values[i], &good);
            const QString q = m_db.dialect().identifier(col->name);
            // A master value that does not normalize for the detail column adds the always-false
            // condition, so the table reads no rows.
            if (!good) {
                parts << m_db.dialect().falseCondition();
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

// Runs `sql` with `binds` through the statement store on the database's connection. The fourth
// argument is false only when few rows are expected and the dialect's fewRowsAtOnce holds. On
// failure the driver's error text goes to storageFailure and null is returned, so callers only
// need to check the pointer.
QSqlQuery *Table::runStatement(const QString &sql, const QVariantList &binds, bool fewRows)
{
    QSqlError error;
    QSqlQuery *q = m_statements.run(m_db.connection(), sql, binds, !(fewRows && m_db.dialect().fewRowsAtOnce()), &error);
    if (!q)
        storageFailure(error.text());
    return q;
}

// When m_heldFailure is set, the error text is written to it and nothing is reported. Otherwise
// the error is reported at once as a StorageError.
void Table::storageFailure(const QString &error)
{
    if (m_heldFailure)
        *m_heldFailure = error;
    else
        fail(TableError::StorageError, QString(), error);
}

void Table::forgetStatements()
{
    m_statements.clear();
    m_knownToExist = false;
}

// Reads rows under the filter, the link and `extra`, in display order. The binds for `extra`
// follow the WHERE binds because its text follows them. A limit below 0 reads every row. With
// limit 50 the query asks for 51 rows, and a 51st row only sets *more and is not kept. Returns
// false, with `rows` empty, on a bad filter, a missing table or a failed statement.
bool Table::readRows(const QString &extra, const QVariantList &extraBinds, bool descending, int limit,
                     QList<Row> *rows, bool *more)
{
    rows->clear();
    *more = false;
    QVariantList binds;
    bool ok = true;
    QString where = whereClause(binds, &ok);
    if (!ok)
        return false;
    if (!extra.isEmpty()) {
        where = where.isEmpty() ? extra : where + QStringLiteral(" AND ") + extra;
        binds << extraBinds;
    }
    const QString name = sqlName();
    if (name.isEmpty())
        return fail(TableError::NoTable, QString(), m_db.lastError());
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(selectList(), name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    sql += QStringLiteral(" ORDER BY ") + orderClause(descending);
    if (limit >= 0)
        sql += QStringLiteral(" LIMIT %1").arg(limit + 1);

    QSqlQuery *q = runStatement(sql, binds, limit >= 0);
    if (!q)
        return false;
    if (limit >= 0)
        rows->reserve(limit);
    while (q->next()) {
        if (limit >= 0 && rows->size() == limit) {
            *more = true;
            break;
        }
        *rows << readRow(*q);
    }
    // A statement left part read would hold the engine's read lock.
    q->finish();
    // A descending read fetched the rows nearest the end first; reversing puts them back in
    // display order.
    if (descending)
        std::reverse(rows->begin(), rows->end());
    return true;
}

// Replaces the row window without notifying views; requery wraps it in reset notifications. The
// kept count, the more flags and the master link are reset before any read, because every read
// uses them. When the row of `around` is found under the current filter and link, the window is
// built around it. Otherwise the first screenRows rows are read.
bool Table::load(const QVariantList &around)
{
    m_countKept = -1;
    m_link = computeLink();
    m_moreBefore = m_moreAfter = false;
    QList<Row> rows;
    if (!around.isEmpty()) {
        Row anchor;
        bool found = false;
        if (!fetchRow(around, true, &anchor, &found))
            return false;
        if (found)
            return loadAround(std::move(anchor));
    }
    if (!readRows(QString(), {}, false, screenRows(), &rows, &m_moreAfter))
        return false;
    m_rows = std::move(rows);
    return true;
}

// Keeps the largest row count a view has reported, clamped to 1..PageRows. Reports of 20 then 35
// give 35, a later 10 keeps 35, and anything above PageRows gives PageRows.
void Table::noteScreenRows(int rows)
{
    m_screenRows = std::clamp(std::max(rows, m_screenRows), 1, PageRows);
}

// The window becomes up to PageRows / 2 rows before the anchor, the anchor itself, then up to
// PageRows / 2 rows after it. Both more flags are set along the way, and m_rows is replaced only
// when both reads succeed.
bool Table::loadAround(Row anchor)
{
    QList<Row> before, after;
    if (!readBeside(anchor, false, PageRows / 2, &before, &m_moreBefore)
        || !readBeside(anchor, true, PageRows / 2, &after, &m_moreAfter))
        return false;
    QList<Row> rows = std::move(before);
    rows << std::move(anchor);
    rows << after;
    m_rows = std::move(rows);
    return true;
}

// Reads the last screenRows rows with a descending read. Rows beyond them set m_moreBefore, and
// m_moreAfter is cleared because nothing lies after them.
bool Table::loadLastPage()
{
    m_countKept = -1;
    m_link = computeLink();
    QList<Row> rows;
    bool more = false;
    if (!readRows(QString(), {}, true, screenRows(), &rows, &more))
        return false;
    m_rows = std::move(rows);
    m_moreBefore = more;
    m_moreAfter = false;
    return true;
}

// Index of the first row that is not pending, or -1 when there is none; fetchBeforeWindow anchors
// its read on this row.
int Table::firstStoredRow() const
{
    for (int i = 0; i < m_rows.size(); ++i)
        if (!m_rows[i].pending)
            return i;
    return -1;
}

// Index of the last row that is not pending, or -1 when there is none; fetchAfterWindow anchors
// its read on this row.
int Table::lastStoredRow() const
{
    for (int i = int(m_rows.size()) - 1; i >= 0; --i)
        if (!m_rows[i].pending)
            return i;
    return -1;
}

// Inserts fetched rows at `at`, between the views' insert notifications. When the current index
// was at or after `at` it moves by the count, so it keeps pointing at the same row: m_cur 3 with 5
// rows inserted at 2 becomes 8.
void Table::spliceRows(int at, QList<Row> rows)
{
    if (rows.isEmpty())
        return;
    const int n = int(rows.size());
    notifyAboutToInsert(at, n);
    for (int i = 0; i < n; ++i)
        m_rows.insert(at + i, std::move(rows[i]));
    if (m_cur >= at)
        m_cur += n;
    notifyInserted(at, n);
}

// Extends the window after its last stored row by up to `limit` rows, or by all remaining rows
// when `limit` is -1. With no stored row it reads from the start. New rows go right after the last
// stored row, so pending rows behind it stay after them.
bool Table::fetchAfterWindow(int limit)
{
    if (!m_moreAfter)
        return true;
    const int last = lastStoredRow();
    QList<Row> rows;
    bool more = false;
    if (last < 0) {
        if (!readRows(QString(), {}, false, limit, &rows, &more))
            return false;
    } else if (!readBeside(m_rows[last], true, limit, &rows, &more)) {
        return false;
    }
    m_moreAfter = more;
    spliceRows(last + 1, std::move(rows));
    return true;
}

// Mirrors fetchAfterWindow. It reads before the first stored row, or reads the last rows when
// there is no stored row, and inserts them at that row's place (index 0 when there is none).
bool Table::fetchBeforeWindow(int limit)
{
    if (!m_moreBefore)
        return true;
    const int first = firstStoredRow();
    QList<Row> rows;
    bool more = false;
    if (first < 0) {
        if (!readRows(QString(), {}, true, limit, &rows, &more))
            return false;
    } else if (!readBeside(m_rows[first], false, limit, &rows, &more)) {
        return false;
    }
    m_moreBefore = more;
    spliceRows(std::max(first, 0), std::move(rows));
    return true;
}

bool Table::fetchMore()
{
    if (!isActive())
        return false;
    return fetchAfterWindow(PageRows);
}

bool Table::fetchBefore()
{
    if (!isActive())
        return false;
    return fetchBeforeWindow(PageRows);
}

// Reads everything still outside the window on both sides, stopping at the first failure.
bool Table::fetchAll()
{
    if (!isActive())
        return false;
    return fetchBeforeWindow(-1) && fetchAfterWindow(-1);
}

// Counts every row, not just the window. While either side may hold more rows, the whole table is
// read first, which inserts rows with notifications; const_cast lets a const method do this.
int Table::rowCount() const
{
    if (m_moreBefore || m_moreAfter)
        const_cast<Table *>(this)->fetchAll();
    return int(m_rows.size());
}

// Reads the single row of `key` into *row. The key condition comes first in the text, so its binds
// precede the WHERE binds. withWhere limits the match to rows the filter and link admit. A missing
// row sets *found false and still returns true; false means the read itself failed.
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
    QSqlQuery *q = runStatement(sql, binds, true);
    if (!q)
        return false;
    if (q->next()) {
        *found = true;
        *row = readRow(*q);
    }
    q->finish();
    return true;
}

// Reloads between reset notifications and then places the current row; on failure the window is
// emptied. An empty window leaves no current row and sets both ends. With toFirst or no key the
// current row is 0. Otherwise it is the row with keepKey or, when that row is gone, the old index
// clamped: old 40 with 25 rows gives 24. Returns load's result, not whether the key was found.
bool Table::requery(const QVariantList &keepKey, bool toFirst)
{
    const int oldCur = m_cur;
    notifyAboutToReset();
    const bool ok = load(toFirst ? QVariantList() : keepKey);
    if (!ok) {
        m_rows.clear();
        m_moreBefore = m_moreAfter = false;
    }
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

// Compares two in-memory rows on the same fields as orderNames, in the same order: the order
// fields, then key columns not among them. A keyless table falls back to comparing row identities
// as 64-bit integers, so 0 means the same identity there.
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

// Returns the first index whose row sorts after `row`, so a row equal to others goes after them.
// With `exclude` 2 among 5 rows, only 4 positions are searched, and position 2 reads row 3.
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
