// Table: new rows, edit, post, cancel, delete, emptying and re-reading the
// table: every operation that writes to storage.

#include "data/Table.h"

#include "data/Database.h"
#include "data/FieldValue.h"
#include "data/SqlDialect.h"
#include "data/TableInternals.h"
#include "data/UnitOfWork.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>

using TableInternals::settingsKey;

namespace {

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

    m_keyBeforeInsert = m_cur >= 0 ? m_rows[m_cur].key : QVariantList();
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
    m_editLevel = m_db.transactionDepth();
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
    // the row since it was read. Inside a batch the rows were read under
    // the write lock, and nobody else has changed them since.
    Row stored = m_rows[m_cur];
    bool found = true;
    if (m_batch == 0 && !fetchRow(m_rows[m_cur].key, false, &stored, &found))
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
    if (stored.values != m_rows[m_cur].values) {
        m_rows[m_cur].values = stored.values;
        notifyRowChanged(m_cur);
        notifyDetails();
    }
    m_oldValues = m_rows[m_cur].values;
    m_modified = false;
    m_editLevel = m_db.transactionDepth();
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

    // The hooks, the write and the after-hooks are one unit: the rules that
    // run in them join it.
    UnitOfWork unit(m_db);
    if (!unit.isActive())
        return fail(TableError::StorageError, QString(), m_db.lastError());
    if (!runBefore(Event::BeforePost))
        return false;
    if (!isEditing())
        return unit.commit() || fail(TableError::StorageError, QString(), m_db.lastError());   // a hook already saved or dropped the row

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
    // What the user typed, given back if the unit fails after the write.
    const Row typed = m_rows[m_cur];
    const State typedState = m_state;
    const QVariantList typedOld = m_oldValues;
    const QVariantList typedBefore = m_keyBeforeInsert;
    Row &row = m_rows[m_cur];
    QVariantList key = inserting ? QVariantList() : row.key;

    // A key with unset columns must be as unique as any other.
    bool clash = false;
    if (!duplicateKeyWithUnset(row.values, key, &clash))
        return false;
    if (clash)
        return fail(TableError::KeyViolation);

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
            cols << m_db.dialect().identifier(col.name);
            marks << QStringLiteral("?");
            binds << stored(i);
        }
        QString sql = cols.isEmpty()
                          ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(name)
                          : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                .arg(name, cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        // The column whose value the engine gives: the row identity of a
        // table without a key, or a serial left empty.
        QString engineGiven;
        if (!keyedByPrimary())
            engineGiven = m_db.dialect().rowIdentityColumn();
        else
            for (int i = 0; i < n; ++i)
                if (m_def.columns[i].type == ColumnType::AutoInc && FieldValue::isNull(row.values[i]))
                    engineGiven = m_db.dialect().identifier(m_def.columns[i].name);
        const bool returning = !engineGiven.isEmpty() && m_db.dialect().insertReturnsIdentity();
        if (returning)
            sql += QStringLiteral(" RETURNING ") + engineGiven;
        if (!q.prepare(sql))
            return fail(TableError::StorageError, QString(), q.lastError().text());
        for (const auto &b : binds)
            q.addBindValue(b);
        if (!q.exec())
            return fail(m_db.dialect().isKeyClash(q.lastError()) ? TableError::KeyViolation : TableError::StorageError, QString(),
                        q.lastError().text());
        m_db.noteWrite();
        // The new row's identity: its key as written, an engine-given
        // serial filled in; the engine's row identity for a table without
        // a key.
        // Asked only when the engine gave a value: a server driver's
        // last-insert query fails (and spoils the transaction) otherwise.
        const QVariant given = returning              ? (q.next() ? q.value(0) : QVariant())
                               : engineGiven.isEmpty() ? QVariant()
                                                       : q.lastInsertId();
        if (keyedByPrimary()) {
            QVariantList written;
            for (int i = 0; i < n; ++i)
                written << ((m_def.columns[i].type == ColumnType::AutoInc && FieldValue::isNull(row.values[i]))
                                ? given
                                : stored(i));
            key = keyOfValues(written);
        } else {
            key = {given};
        }
    } else {
        QStringList sets;
        QVariantList binds;
        for (int i = 0; i < n; ++i) {
            if (sameValue(m_oldValues.value(i), row.values[i]))
                continue;
            sets << m_db.dialect().identifier(m_def.columns[i].name) + QStringLiteral(" = ?");
            binds << stored(i);
        }
        if (!sets.isEmpty()) {
            const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                                    .arg(name, sets.join(QStringLiteral(", ")), keyCondition(key, binds));
            if (!q.prepare(sql))
                return fail(TableError::StorageError, QString(), q.lastError().text());
            for (const auto &b : binds)
                q.addBindValue(b);
            if (!q.exec())
                return fail(m_db.dialect().isKeyClash(q.lastError()) ? TableError::KeyViolation : TableError::StorageError,
                            QString(), q.lastError().text());
            if (q.numRowsAffected() == 0)
                return fail(TableError::RecordMissing);
            m_db.noteWrite();
            // A row whose key was edited is known by its new key from now on.
            if (keyedByPrimary() && keyChanged(m_oldValues, row.values)) {
                QVariantList written;
                for (int i = 0; i < n; ++i)
                    written << stored(i);
                key = keyOfValues(written);
            }
        }
    }
    q.finish();

    // Read the row back as stored (cut texts, engine-filled serials) and put
    // it where the order wants it; a row the filter or the master link no
    // longer shows leaves the list. Inside a batch an updated row keeps the
    // values written (the batch reads every row again when it ends).
    Row updated;
    bool found = false;
    if (m_batch > 0 && !inserting) {
        found = true;
        m_batchUnread = true;
        updated.key = key;
        for (int i = 0; i < n; ++i)
            updated.values << FieldValue::fromStored(m_def.columns[i], stored(i));
    } else if (!fetchRow(key, true, &updated, &found)) {
        found = true;
        updated.key = key;
        updated.values = row.values;
    }
    const int from = m_cur;
    int to = found ? positionFor(updated, from) : -1;
    const int lastIndex = int(m_rows.size()) - 1;
    if (found && ((m_moreAfter && to == lastIndex && lastIndex > 0) || (m_moreBefore && to == 0 && lastIndex > 0))) {
        // Its place may lie among rows not read: read the page around it.
        notifyAboutToReset();
        if (!load(updated.key))
            m_rows.clear();
        notifyReset();
        m_cur = rowOfKey(updated.key);
        m_bof = m_eof = m_rows.isEmpty();
        if (m_cur < 0 && !m_rows.isEmpty())
            m_cur = 0;
    } else if (found) {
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
    m_keyBeforeInsert.clear();
    setState(State::Browse);
    afterCurrentChanged(false);

    const bool hooksOk = runAfter(Event::AfterPost);
    if (hooksOk && unit.commit())
        return true;

    // The unit did not hold: nothing of it is stored, and the row goes back
    // to the state it was typed in.
    const TableError why = hooksOk ? TableError() : m_error;
    m_givingBack = true;
    unit.rollback();
    m_givingBack = false;
    m_oldValues = typedOld;
    m_keyBeforeInsert = typedBefore;
    relist(&typed, typedState);
    m_modified = true;
    if (!hooksOk) {
        m_error = why;
        return false;
    }
    return fail(TableError::StorageError, QString(), m_db.lastError());
}

bool Table::postNumbered(const QString &field, const std::function<qint64(qint64 highest)> &number)
{
    if (!ensureActive())
        return false;
    if (m_state != State::Insert)
        return fail(TableError::NotEditing);
    const int c = fieldIndex(field);
    if (c < 0)
        return fail(TableError::UnknownField, field);
    const QString name = sqlName();
    if (name.isEmpty())
        return fail(TableError::NoTable, QString(), m_db.lastError());
    // The outermost unit takes the write lock before the highest number is
    // read: a second workstation waits here until this one has stored its
    // row, and then reads it.
    UnitOfWork unit(m_db);
    if (!unit.isActive())
        return fail(TableError::StorageError, QString(), m_db.lastError());
    const ColumnDef &col = m_def.columns[c];
    const QString quoted = m_db.dialect().identifier(col.name);
    const QString expr = col.isText() ? m_db.dialect().textAsInteger(quoted) : quoted;
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT MAX(%1) FROM %2").arg(expr, name)))
        return fail(TableError::StorageError, QString(), q.lastError().text());
    const qint64 highest = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    const qint64 given = number(highest);
    if (!setValue(col.name, col.isText() ? QVariant(QString::number(given)) : QVariant(given)))
        return false;
    if (!post())
        return false;
    return unit.commit() || fail(TableError::StorageError, QString(), m_db.lastError());
}

bool Table::keyChanged(const QVariantList &before, const QVariantList &after) const
{
    for (const auto &k : m_def.primaryKey) {
        const int i = m_def.columnIndex(k);
        if (i >= 0 && !sameValue(before.value(i), after.value(i)))
            return true;
    }
    return false;
}

bool Table::duplicateKeyWithUnset(const QVariantList &values, const QVariantList &self, bool *clash)
{
    *clash = false;
    if (m_def.primaryKey.isEmpty())
        return true;
    // With every key column set the engine's own key refuses a duplicate.
    QStringList where;
    QVariantList binds;
    bool anyUnset = false;
    for (const auto &k : m_def.primaryKey) {
        const int i = m_def.columnIndex(k);
        if (i < 0)
            return true;
        const ColumnDef &col = m_def.columns[i];
        const QString quoted = m_db.dialect().identifier(col.name);
        const QVariant v = values.value(i);
        if (isEmptyValue(col, v)) {
            anyUnset = true;
            // An empty text and an unset one are the same blank key.
            where << (col.isText() ? QStringLiteral("(%1 IS NULL OR %1 = '')").arg(quoted)
                                   : quoted + QStringLiteral(" IS NULL"));
        } else {
            QVariant s = v;
            if (col.isText() && col.width > 0 && s.toString().size() > col.width)
                s = s.toString().left(col.width);
            where << quoted + QStringLiteral(" = ?");
            binds << FieldValue::toStored(col, s);
        }
    }
    if (!anyUnset)
        return true;
    QString sql = QStringLiteral("SELECT 1 FROM %1 WHERE %2").arg(sqlName(), where.join(QStringLiteral(" AND ")));
    if (!self.isEmpty())
        sql += QStringLiteral(" AND NOT ") + keyCondition(self, binds);
    QSqlQuery q(m_db.connection());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return fail(TableError::StorageError, QString(), q.lastError().text());
    for (const auto &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return fail(TableError::StorageError, QString(), q.lastError().text());
    *clash = q.next();
    return true;
}

void Table::storageRolledBack(int depth)
{
    if (!isActive() || m_givingBack)
        return;
    if (isEditing() && m_editLevel > depth)
        cancel();
    if (isEditing() && m_cur >= 0) {
        const Row pending = m_rows[m_cur];
        relist(&pending, m_state);
    } else {
        relist(nullptr, State::Browse);
    }
}

void Table::relist(const Row *pending, State pendingState)
{
    const QVariantList keep = pending ? pending->key : (m_cur >= 0 ? m_rows[m_cur].key : QVariantList());
    const int oldCur = m_cur;
    bool asNew = pending && (pendingState == State::Insert || pending->pending);
    notifyAboutToReset();
    if (!load(asNew ? m_keyBeforeInsert : keep)) {
        m_rows.clear();
        m_moreBefore = m_moreAfter = false;
    }
    int cur = -1;
    State state = State::Browse;
    if (pending && !asNew) {
        cur = rowOfKey(keep);
        if (cur >= 0) {
            m_rows[cur].values = pending->values;
            state = State::Edit;
        } else {
            // The row it edited is not stored any more (it was written by
            // the unit that failed): what was typed becomes a new row.
            asNew = true;
        }
    }
    if (asNew) {
        const int before = rowOfKey(m_keyBeforeInsert);
        const int pos = before >= 0 ? before : int(m_rows.size());
        Row r = *pending;
        r.pending = true;
        r.key.clear();
        m_rows.insert(pos, r);
        cur = pos;
        state = State::Insert;
        if (pendingState == State::Edit)
            m_oldValues.clear();
    }
    if (!pending) {
        cur = rowOfKey(keep);
        if (cur < 0 && !m_rows.isEmpty())
            cur = std::clamp(oldCur, 0, int(m_rows.size()) - 1);
    }
    m_cur = cur;
    m_bof = m_eof = m_rows.isEmpty();
    if (!pending) {
        m_modified = false;
        m_oldValues.clear();
    }
    setState(state);
    notifyReset();
    afterCurrentChanged(false);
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
        int back = rowOfKey(m_keyBeforeInsert);
        if (back < 0 && !m_rows.isEmpty())
            back = std::clamp(pos, 0, int(m_rows.size()) - 1);
        m_cur = back;
        m_bof = m_eof = m_rows.isEmpty();
        m_modified = false;
        m_keyBeforeInsert.clear();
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
    // The hooks (a header's delete takes its lines with it) and the delete
    // are one unit.
    UnitOfWork unit(m_db);
    if (!unit.isActive())
        return fail(TableError::StorageError, QString(), m_db.lastError());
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
    QVariantList binds;
    if (!q.prepare(QStringLiteral("DELETE FROM %1 WHERE %2").arg(name, keyCondition(m_rows[m_cur].key, binds))))
        return fail(TableError::StorageError, QString(), q.lastError().text());
    for (const auto &b : binds)
        q.addBindValue(b);
    if (!q.exec())
        return fail(TableError::StorageError, QString(), q.lastError().text());
    q.finish();
    m_db.noteWrite();

    const int pos = m_cur;
    notifyAboutToRemove(pos);
    m_rows.removeAt(pos);
    notifyRemoved(pos);
    m_cur = -1;
    // The row that takes its place may not be read yet.
    if (pos >= m_rows.size() && m_moreAfter)
        fetchAfterWindow(PageRows);
    if (m_rows.isEmpty() && m_moreBefore)
        fetchBeforeWindow(PageRows);
    m_cur = m_rows.isEmpty() ? -1 : std::min(pos, int(m_rows.size()) - 1);
    m_bof = m_eof = m_rows.isEmpty();
    afterCurrentChanged(false);
    if (!runAfter(Event::AfterDelete)) {
        // Rolling back brings the row (and whatever the hooks removed)
        // back into every open table.
        const TableError why = m_error;
        unit.rollback();
        m_error = why;
        return false;
    }
    if (!unit.commit())
        return fail(TableError::StorageError, QString(), m_db.lastError());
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
    m_db.noteWrite();
    if (isActive())
        return reapply(true);
    return true;
}

Table::Batch::Batch(Table &table) : m_table(table)
{
    if (!m_table.m_db.inTransaction())
        return;
    // Read under the write lock of the unit: from here on the rows are
    // what is stored.
    if (!m_table.refresh())
        return;
    ++m_table.m_batch;
    m_active = true;
}

Table::Batch::~Batch()
{
    if (!m_active)
        return;
    --m_table.m_batch;
    if (m_table.m_batch == 0 && m_table.m_batchUnread && m_table.isActive() && !m_table.isEditing())
        m_table.refresh();
}

bool Table::refresh()
{
    if (!prepareMove())
        return false;
    const QVariantList before = m_cur >= 0 ? m_rows[m_cur].key : QVariantList();
    const bool ok = requery(before, false);
    if (ok)
        m_batchUnread = false;
    const QVariantList after = m_cur >= 0 ? m_rows[m_cur].key : QVariantList();
    afterCurrentChanged(!(before.isEmpty() && after.isEmpty()) && !sameKey(before, after));
    return ok;
}
