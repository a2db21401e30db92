// Table: new rows, edit, post, cancel, delete, emptying and re-reading the
// table: every operation that writes to storage.

#include "data/Table.h"

#include "data/Database.h"
#include "data/FieldValue.h"
#include "data/SqlDialect.h"
#include "data/TableInternals.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using TableInternals::settingsKey;

namespace {

bool isKeyClash(const QSqlError &e)
{
    const QString text = e.databaseText();
    const QString code = e.nativeErrorCode();
    return text.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive)
           || text.contains(QLatin1String("PRIMARY KEY must be unique"), Qt::CaseInsensitive)
           || code == QLatin1String("1555") || code == QLatin1String("2067");
}

bool isEmptyValue(const ColumnDef &c, const QVariant &v)
{
    if (FieldValue::isNull(v))
        return true;
    return c.isText() && v.toString().isEmpty();
}

} // namespace

// ---------------------------------------------------------------------------
// editing

bool Table::insert() { return insertRow(false); }
bool Table::append() { return insertRow(true); }

bool Table::insertRow(bool atEnd)
{
    if (!ensureActive())
        return false;
    if (!checkBrowseMode() || !postDetails())
        return false;
    if (!runBefore(Event::BeforeInsert))
        return false;
    if (!ensureActive())
        return false;
    if (isEditing() && !checkBrowseMode())
        return false;

    m_rowBeforeInsert = m_cur >= 0 ? m_rows[m_cur].rowid : -1;
    const int pos = (atEnd || m_cur < 0) ? int(m_rows.size()) : m_cur;
    Row r;
    r.pending = true;
    const int n = int(m_def.columns.size());
    for (int i = 0; i < n; ++i) {
        const ColumnDef &col = m_def.columns[i];
        QVariant v;
        const FieldSettings s = m_settings.value(settingsKey(col.name));
        if (!FieldValue::isNull(s.defaultValue)) {
            bool ok = true;
            v = FieldValue::normalize(col, s.defaultValue, &ok);
            if (!ok)
                v = QVariant();
            const int w = effectiveSize(col.name);
            if (col.isText() && w > 0 && !FieldValue::isNull(v))
                v = v.toString().left(w);
        }
        r.values << v;
    }
    const Link link = computeLink();
    if (link.kind == LinkKind::Values) {
        for (int i = 0; i < m_detailFields.size() && i < link.values.size(); ++i) {
            const int c = fieldIndex(m_detailFields[i]);
            if (c < 0)
                continue;
            bool ok = true;
            const QVariant v = FieldValue::normalize(m_def.columns[c], link.values[i], &ok);
            r.values[c] = ok ? v : QVariant();
        }
    }
    notifyAboutToInsert(pos);
    m_rows.insert(pos, r);
    notifyInserted(pos);
    setCursor(pos);
    m_modified = false;
    m_oldValues.clear();
    setState(State::Insert);
    afterCurrentChanged(false);
    runAfter(Event::AfterInsert);
    runAfter(Event::AfterScroll);
    return true;
}

bool Table::edit()
{
    if (!ensureActive())
        return false;
    if (isEditing())
        return true;
    if (m_rows.isEmpty() || m_cur < 0)
        return insertRow(false);
    // Start from what is stored now: another workstation may have changed
    // the row since it was read.
    QVariantList stored;
    bool found = false;
    if (!fetchRow(m_rows[m_cur].rowid, false, &stored, &found))
        return false;
    if (!found) {
        const int pos = m_cur;
        notifyAboutToRemove(pos);
        m_rows.removeAt(pos);
        notifyRemoved(pos);
        m_cur = m_rows.isEmpty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
        m_bof = m_eof = m_rows.isEmpty();
        afterCurrentChanged(true);
        return fail(TableError::RecordMissing);
    }
    if (stored != m_rows[m_cur].values) {
        m_rows[m_cur].values = stored;
        notifyRowChanged(m_cur);
        notifyDetails();
    }
    m_oldValues = m_rows[m_cur].values;
    m_modified = false;
    setState(State::Edit);
    return true;
}

bool Table::postWithoutRequiredChecks()
{
    m_liftRequired = true;
    return post();
}

bool Table::post()
{
    if (!ensureActive())
        return false;
    if (!isEditing())
        return true;
    const bool lift = m_liftRequired;
    m_liftRequired = false;
    if (!runBefore(Event::BeforePost))
        return false;
    if (!isEditing())
        return true;   // a hook already saved or dropped the row

    const int n = int(m_def.columns.size());
    if (!lift) {
        for (int i = 0; i < n; ++i) {
            const ColumnDef &col = m_def.columns[i];
            if (m_settings.value(settingsKey(col.name)).required && isEmptyValue(col, m_rows[m_cur].values[i]))
                return fail(TableError::RequiredField, col.name);
        }
    }

    const QString name = sqlName();
    if (name.isEmpty())
        return fail(TableError::NoTable, QString(), m_db.lastError());
    const bool inserting = m_state == State::Insert;
    Row &row = m_rows[m_cur];
    qint64 rowid = row.rowid;

    // The declared width of a text column is enforced on every write.
    auto stored = [&](int i) {
        const ColumnDef &col = m_def.columns[i];
        QVariant v = row.values[i];
        if (col.isText() && col.width > 0 && !FieldValue::isNull(v) && v.toString().size() > col.width)
            v = v.toString().left(col.width);
        return FieldValue::toStored(col, v);
    };

    QSqlQuery q(m_db.connection());
    if (inserting) {
        QStringList cols, marks;
        QVariantList binds;
        for (int i = 0; i < n; ++i) {
            const ColumnDef &col = m_def.columns[i];
            if (col.type == ColumnType::AutoInc && FieldValue::isNull(row.values[i]))
                continue;
            cols << SqlDialect::quoteIdentifier(col.name);
            marks << QStringLiteral("?");
            binds << stored(i);
        }
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name)
                                : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(name, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        if (!q.prepare(sql))
            return fail(TableError::StorageError, QString(), q.lastError().text());
        for (const auto &b : binds)
            q.addBindValue(b);
        if (!q.exec())
            return fail(isKeyClash(q.lastError()) ? TableError::KeyViolation : TableError::StorageError, QString(),
                        q.lastError().text());
        rowid = q.lastInsertId().toLongLong();
    } else {
        QStringList sets;
        QVariantList binds;
        for (int i = 0; i < n; ++i) {
            if (sameValue(m_oldValues.value(i), row.values[i]))
                continue;
            sets << SqlDialect::quoteIdentifier(m_def.columns[i].name) + QStringLiteral(" = ?");
            binds << stored(i);
        }
        if (!sets.isEmpty()) {
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE rowid = ?").arg(name, sets.join(QStringLiteral(", ")));
            if (!q.prepare(sql))
                return fail(TableError::StorageError, QString(), q.lastError().text());
            for (const auto &b : binds)
                q.addBindValue(b);
            q.addBindValue(rowid);
            if (!q.exec())
                return fail(isKeyClash(q.lastError()) ? TableError::KeyViolation : TableError::StorageError,
                            QString(), q.lastError().text());
            if (q.numRowsAffected() == 0)
                return fail(TableError::RecordMissing);
        }
    }
    q.finish();

    // Read the row back as stored (cut texts, engine-filled serials) and put
    // it where the order wants it; a row the filter or the master link no
    // longer shows leaves the list.
    QVariantList back;
    bool found = false;
    if (!fetchRow(rowid, true, &back, &found)) {
        found = true;
        back = row.values;
    }
    const int from = m_cur;
    if (found) {
        Row updated;
        updated.rowid = rowid;
        updated.values = back;
        const int to = positionFor(updated, from);
        if (to != from) {
            notifyAboutToMove(from, to);
            m_rows.move(from, to);
            notifyMoved(from, to);
        }
        m_rows[to] = updated;
        setCursor(to);
        notifyRowChanged(to);
    } else {
        notifyAboutToRemove(from);
        m_rows.removeAt(from);
        notifyRemoved(from);
        m_cur = m_rows.isEmpty() ? -1 : std::min(from, int(m_rows.size()) - 1);
        m_bof = m_eof = m_rows.isEmpty();
    }
    m_modified = false;
    m_oldValues.clear();
    m_rowBeforeInsert = -1;
    setState(State::Browse);
    afterCurrentChanged(false);
    runAfter(Event::AfterPost);
    return true;
}

void Table::cancel()
{
    m_liftRequired = false;
    if (m_state == State::Edit) {
        if (m_cur >= 0 && m_oldValues.size() == m_rows[m_cur].values.size())
            m_rows[m_cur].values = m_oldValues;
        m_oldValues.clear();
        m_modified = false;
        setState(State::Browse);
        notifyRowChanged(m_cur);
        afterCurrentChanged(false);
    } else if (m_state == State::Insert) {
        const int pos = m_cur;
        if (pos >= 0 && pos < m_rows.size() && m_rows[pos].pending) {
            notifyAboutToRemove(pos);
            m_rows.removeAt(pos);
            notifyRemoved(pos);
        }
        int back = -1;
        for (int i = 0; i < m_rows.size(); ++i)
            if (m_rows[i].rowid == m_rowBeforeInsert) {
                back = i;
                break;
            }
        if (back < 0 && !m_rows.isEmpty())
            back = std::clamp(pos, 0, int(m_rows.size()) - 1);
        m_cur = back;
        m_bof = m_eof = m_rows.isEmpty();
        m_modified = false;
        m_rowBeforeInsert = -1;
        setState(State::Browse);
        afterCurrentChanged(true);
    }
}

bool Table::deleteRecord()
{
    if (!ensureActive())
        return false;
    if (m_state == State::Insert) {
        cancel();
        return true;
    }
    if (m_rows.isEmpty() || m_cur < 0)
        return fail(TableError::EmptyTable);
    if (m_state == State::Edit)
        cancel();
    if (!postDetails())
        return false;
    if (!runBefore(Event::BeforeDelete))
        return false;
    if (!ensureActive())
        return false;
    if (isEditing())
        cancel();
    if (m_rows.isEmpty() || m_cur < 0)
        return fail(TableError::EmptyTable);

    const QString name = sqlName();
    if (name.isEmpty())
        return fail(TableError::NoTable, QString(), m_db.lastError());
    QSqlQuery q(m_db.connection());
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE rowid = ?").arg(name)))
        return fail(TableError::StorageError, QString(), q.lastError().text());
    q.addBindValue(m_rows[m_cur].rowid);
    if (!q.exec())
        return fail(TableError::StorageError, QString(), q.lastError().text());
    q.finish();

    const int pos = m_cur;
    notifyAboutToRemove(pos);
    m_rows.removeAt(pos);
    notifyRemoved(pos);
    m_cur = m_rows.isEmpty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
    m_bof = m_eof = m_rows.isEmpty();
    afterCurrentChanged(false);
    runAfter(Event::AfterDelete);
    runAfter(Event::AfterScroll);
    return true;
}

bool Table::emptyTable()
{
    if (!isBound())
        return fail(TableError::NotBound);
    if (isEditing())
        cancel();
    if (!m_db.tableExists(m_ref))
        return fail(TableError::NoTable, QString(), m_db.lastError());
    const QString name = sqlName();
    QSqlQuery q(m_db.connection());
    if (!q.exec(QStringLiteral("DELETE FROM %1").arg(name)))
        return fail(TableError::StorageError, QString(), q.lastError().text());
    q.finish();
    if (isActive())
        return reapply(true);
    return true;
}

bool Table::refresh()
{
    if (!prepareMove())
        return false;
    const qint64 before = m_cur >= 0 ? m_rows[m_cur].rowid : -1;
    const bool ok = requery(before, false);
    const qint64 after = m_cur >= 0 ? m_rows[m_cur].rowid : -1;
    afterCurrentChanged(before != after);
    return ok;
}
