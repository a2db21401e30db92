// Table: construction, binding to a stored table, open / close, order,
// master link, filter and navigation. Reading rows, editing, field access,
// events and error texts live in the other Table*.cpp files.

#include "data/Table.h"
#include "data/TableWords.h"

#include "data/Database.h"
#include "data/FieldValue.h"

#include <QSqlQuery>

#include <algorithm>

// Links of different kinds never match. Unrestricted and NoMasterRow links carry no values, so
// equal kinds are enough. Values links must have the same count and match pairwise under
// sameValue, which lets masterChanged see an unchanged link even when the master's values come
// back as different QVariant types.
bool Table::Link::operator==(const Link &o) const
{
    if (kind != o.kind)
        return false;
    if (kind != LinkKind::Values)
        return true;
    if (values.size() != o.values.size())
        return false;
    for (int i = 0; i < values.size(); ++i)
        if (!Table::sameValue(values[i], o.values[i]))
            return false;
    return true;
}

// Two nulls are equal and a null never equals a non-null. Values of different types are equal only
// when FieldValue::compare reports 0 and their texts agree as well. For example, an int 5 and a
// double 5.0 both print as "5" and pass, while differing texts fail even if compare finds them
// equal.
bool Table::sameValue(const QVariant &a, const QVariant &b)
{
    const bool na = FieldValue::isNull(a);
    const bool nb = FieldValue::isNull(b);
    if (na || nb)
        return na == nb;
    if (a.typeId() != b.typeId())
        return FieldValue::compare(a, b) == 0 && a.toString() == b.toString();
    return a == b;
}

// The table registers with its database here, and the destructor unregisters it, so the database's
// list holds only live tables.
Table::Table(Database &db, const QString &objectName, QObject *parent) : QObject(parent), m_db(db)
{
    setObjectName(objectName);
    m_db.registerTable(this);
}

// Unlinks both ways: the master stops listing this table, and every detail that is still alive
// loses its master pointer, so no link is left pointing at a destroyed table.
Table::~Table()
{
    m_db.unregisterTable(this);
    if (m_master)
        m_master->m_details.removeAll(QPointer<Table>(this));
    for (const auto &d : std::as_const(m_details))
        if (d)
            d->m_master = nullptr;
}

// ---------------------------------------------------------------------------
// binding

void Table::setDefinition(const TableDef &def)
{
    if (isActive())
        close();
    takeDefinition(def);
}

// Takes the primary key as all or nothing. If any key name is not a column, m_keyIndexes is
// emptied. For example, key {No, Year} with no Year column gives an empty list rather than just
// No, so the engine's row identity is used instead of a partial key.
void Table::takeDefinition(const TableDef &def)
{
    m_def = def;
    m_hasDef = true;
    m_keyIndexes.clear();
    for (const auto &k : m_def.primaryKey) {
        const int i = m_def.columnIndex(k);
        if (i < 0) {
            m_keyIndexes.clear();
            break;
        }
        m_keyIndexes << i;
    }
}

// The current layout is reused when the names agree case-insensitively and both sides are working,
// or both are not. A Shared or Year layout counts as the same scope for a non-working ref. It is
// passed as a copy because bind(ref, def) overwrites m_def through takeDefinition.
bool Table::bind(const TableRef &ref)
{
    const TableScope wanted = ref.isWorking() ? TableScope::Work : TableScope::Shared;
    const bool sameScope = (m_def.scope == TableScope::Work) == (wanted == TableScope::Work);
    if (m_hasDef && sameScope && m_def.name.compare(ref.table, Qt::CaseInsensitive) == 0)
        return bind(ref, TableDef(m_def));

    const TableDef *def = nullptr;
    // Working refs are looked up only in the Work scope. Other refs try Shared, then Year. Both
    // fall back to the one-argument lookup by name alone.
    if (ref.isWorking()) {
        def = Catalogue::find(ref.table, TableScope::Work);
    } else {
        def = Catalogue::find(ref.table, TableScope::Shared);
        if (!def)
            def = Catalogue::find(ref.table, TableScope::Year);
    }
    if (!def)
        def = Catalogue::find(ref.table);
    // The requested ref is kept even though no layout was found for it, and the catalogue miss is
    // reported as NoTable.
    if (!def) {
        close();
        m_ref = ref;
        return fail(TableError::NoTable, QString(), QStringLiteral("not in the catalogue"));
    }
    return bind(ref, *def);
}

// A BeforeClose hook may refuse, and the bind then fails with the old binding untouched.
bool Table::bind(const TableRef &ref, const TableDef &def)
{
    if (isActive() && !close())
        return false;
    // Catches the table being active again after close() succeeded, for example when it was
    // reopened by a handler of the signals close emits.
    if (isActive())
        return false;
    m_ref = ref;
    takeDefinition(def);
    // The old link values and the statements prepared for the old table's SQL do not apply to the
    // new binding.
    m_link = Link();
    forgetStatements();
    return true;
}

QString Table::sqlName() const
{
    if (!m_ref.isValid())
        return QString();
    return m_db.sqlName(m_ref);
}

// ---------------------------------------------------------------------------
// open / close

bool Table::open()
{
    if (isActive())
        return true;
    if (!isBound())
        return fail(TableError::NotBound);
    // Whether the table is there is asked once per binding, and a read that
    // fails asks again. A file is still looked for on every open: an
    // attached file that was deleted would go on being read. On a server
    // the read itself finds a schema that went (a year deleted elsewhere),
    // as it finds a dropped table, so it is not asked first: that question
    // would cost a round trip per table. Inside a unit it is still asked
    // there, because a failing read would spoil the unit's transaction.
    const bool known = m_knownToExist;
    const bool readIsCheck = known && !m_ref.isWorking() && m_db.isServer() && !m_db.inTransaction();
    // A table already known is failed only when it is not working, its read is not itself the
    // check, and its file is gone. Working tables are never file-checked, since an empty file
    // means the TEMP schema. A table not yet known always asks tableExists.
    if (known ? !(m_ref.isWorking() || readIsCheck || m_db.storageExists(m_ref.file)) : !m_db.tableExists(m_ref)) {
        m_knownToExist = false;
        return fail(TableError::NoTable, QString(), m_db.lastError());
    }
    m_knownToExist = true;
    notifyAboutToReset();
    // A read that fails is reported once: as the missing table when that
    // is what it found, else as the failure it was.
    std::optional<QString> readFailure;
    // m_heldFailure points at a local variable, so it is cleared right after load() and never
    // outlives this call. When the table was not known yet, the pointer is null and a failure is
    // reported straight away, which leaves readFailure empty below.
    m_heldFailure = known ? &readFailure : nullptr;
    const bool loaded = load();
    m_heldFailure = nullptr;
    // The state is still Inactive here, because setState was never reached. Views are told the
    // rows are gone.
    if (!loaded) {
        m_rows.clear();
        notifyReset();
        // A server that went away is what the user must hear of, not a
        // table that could not be found over a dead connection.
        if (known && m_db.checkConnection() && !m_db.tableExists(m_ref)) {
            // The statements were prepared for a table that no longer exists.
            forgetStatements();
            return fail(TableError::NoTable, QString(), m_db.lastError());
        }
        if (readFailure)
            fail(TableError::StorageError, QString(), *readFailure);
        return false;
    }
    // The cursor starts on the first row with bof set. eof is set only for an empty table.
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_modified = false;
    // The state is set before notifyReset, so views already see Browse. afterCurrentChanged(false)
    // runs no AfterScroll here, so it runs once, after AfterOpen.
    setState(State::Browse);
    notifyReset();
    afterCurrentChanged(false);
    runAfter(Event::AfterOpen);
    runAfter(Event::AfterScroll);
    return true;
}

bool Table::close()
{
    if (!isActive())
        return true;
    if (!runBefore(Event::BeforeClose))
        return false;
    if (!isActive())
        return true;
    if (isEditing())
        cancel();
    notifyAboutToReset();
    m_rows.clear();
    m_moreBefore = m_moreAfter = false;
    m_cur = -1;
    m_bof = m_eof = true;
    m_modified = false;
    m_liftRequired = false;
    setState(State::Inactive);
    notifyReset();
    notifyDetails();
    return true;
}

// ---------------------------------------------------------------------------
// order

bool Table::reapply(bool toFirst)
{
    // The current row's key is kept unless toFirst is set or there is no row, so requery can put
    // the cursor back on the same record. Views and hooks are told even when requery fails.
    const QVariantList keep = (!toFirst && m_cur >= 0) ? m_rows[m_cur].key : QVariantList();
    const bool ok = requery(keep, toFirst);
    afterCurrentChanged(true);
    return ok;
}

// Names missing from the definition are skipped silently. They can get here when the order was set
// before any definition was known.
QList<int> Table::orderColumns() const
{
    QList<int> cols;
    const QStringList names = m_primaryOrder ? m_def.primaryKey : m_orderFields;
    for (const auto &n : names) {
        const int i = m_def.columnIndex(n);
        if (i >= 0)
            cols << i;
    }
    return cols;
}

QStringList Table::orderFields() const
{
    QStringList names;
    for (int i : orderColumns())
        names << m_def.columns[i].name;
    return names;
}

// The function returns nothing. When the pending row cannot be saved, the order stays as it was.
void Table::setPrimaryOrder()
{
    if (isActive() && !prepareMove())
        return;
    m_primaryOrder = true;
    m_orderFields.clear();
    if (isActive())
        reapply(false);
}

// Names are trimmed and blanks are dropped, so {" No ", ""} becomes {"No"}. An empty result means
// primary-key order. Every name is validated before prepareMove, so a bad name never posts the
// pending row.
bool Table::setOrderFields(const QStringList &fields)
{
    QStringList names;
    for (const auto &f : fields) {
        const QString n = f.trimmed();
        if (n.isEmpty())
            continue;
        if (m_hasDef && !m_def.column(n))
            return fail(TableError::UnknownField, n);
        names << n;
    }
    if (isActive() && !prepareMove())
        return false;
    m_primaryOrder = names.isEmpty();
    m_orderFields = names;
    if (isActive())
        return reapply(false);
    return true;
}

bool Table::setIndexFieldNames(const QString &semicolonList)
{
    // "No;;Year" gives {"No", "Year"}. Spaces around the names are trimmed in setOrderFields.
    return setOrderFields(semicolonList.split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

// ---------------------------------------------------------------------------
// master link

bool Table::setMaster(Table *master, const QStringList &masterFields, const QStringList &detailFields)
{
    // A null master means unlinking.
    if (!master) {
        clearMaster();
        return true;
    }
    if (master == this)
        return fail(TableError::UnknownField, QStringLiteral("master"));
    // Detail names default to the master names. There must be at least one name, and both lists
    // must have the same count. For example, master {Id} with details {InvoiceId, Line} is
    // refused.
    const QStringList details = detailFields.isEmpty() ? masterFields : detailFields;
    if (masterFields.isEmpty() || details.size() != masterFields.size())
        return fail(TableError::UnknownField, masterFields.join(QLatin1Char(';')));
    for (const auto &f : details)
        if (m_hasDef && !m_def.column(f))
            return fail(TableError::UnknownField, f);
    for (const auto &f : masterFields)
        if (master->m_hasDef && !master->m_def.column(f))
            return fail(TableError::UnknownField, f);
    if (isActive() && !prepareMove())
        return false;
    // Leaving the old master's list first keeps this table from being listed twice when the same
    // master is set again.
    if (m_master)
        m_master->m_details.removeAll(QPointer<Table>(this));
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = details;
    master->m_details << QPointer<Table>(this);
    // The link's rows replace the old ones, so the cursor goes to the first row.
    if (isActive())
        return reapply(true);
    return true;
}

void Table::clearMaster()
{
    // Nothing is linked, so there is nothing to undo and nothing to re-read.
    if (!m_master && m_masterFields.isEmpty())
        return;
    if (isActive() && !prepareMove())
        return;
    if (m_master)
        m_master->m_details.removeAll(QPointer<Table>(this));
    m_master = nullptr;
    m_masterFields.clear();
    m_detailFields.clear();
    if (isActive())
        reapply(true);
}

// The result is Unrestricted when there is no master, no link fields, or the master is closed. It
// is NoMasterRow when the master is open but has no current row. Otherwise it holds the master's
// current values, in masterFields order.
Table::Link Table::computeLink() const
{
    Link l;
    if (!m_master || m_masterFields.isEmpty() || !m_master->isActive())
        return l;
    if (m_master->m_cur < 0) {
        l.kind = LinkKind::NoMasterRow;
        return l;
    }
    l.kind = LinkKind::Values;
    for (const auto &f : m_masterFields)
        l.values << m_master->value(f);
    return l;
}

void Table::masterChanged()
{
    if (!isActive())
        return;
    // When the master moves to a row with the same link values, for example a second invoice of
    // the same customer, the rows already shown still apply and nothing is read.
    if (computeLink() == m_link)
        return;
    // A pending row is saved before the rows change under it; if it cannot
    // be saved the table keeps showing it and follows at the next change.
    if (isEditing() && !checkBrowseMode())
        return;
    requery({}, true);
    afterCurrentChanged(true);
}

void Table::notifyDetails()
{
    // The list is copied because a detail's requery can change m_details while the loop runs.
    // Destroyed details show up as null QPointers and are skipped.
    const auto details = m_details;
    for (const auto &d : details)
        if (d)
            d->masterChanged();
}

void Table::afterCurrentChanged(bool scroll)
{
    notifyCurrent();
    notifyDetails();
    if (scroll)
        runAfter(Event::AfterScroll);
}

// ---------------------------------------------------------------------------
// filter

bool Table::setFilter(const TableFilter &filter)
{
    // While the filter is not in force, the new one is only stored: nothing is posted and nothing
    // is read.
    const bool live = isActive() && m_filtered;
    if (live && !prepareMove())
        return false;
    m_filter = filter;
    return live ? reapply(true) : true;
}

bool Table::setFiltered(bool on)
{
    if (on == m_filtered)
        return true;
    // Switching an empty filter on or off changes no rows, so nothing is re-read.
    const bool live = isActive() && !m_filter.isEmpty();
    if (live && !prepareMove())
        return false;
    m_filtered = on;
    return live ? reapply(true) : true;
}

bool Table::setFilterCaseInsensitive(bool on)
{
    if (on == m_filterCI)
        return true;
    const bool live = isActive() && m_filtered && !m_filter.isEmpty();
    if (live && !prepareMove())
        return false;
    m_filterCI = on;
    return live ? reapply(true) : true;
}

// ---------------------------------------------------------------------------
// navigation

bool Table::checkBrowseMode()
{
    // A modified row is posted. An untouched edit, or an untouched new row, is cancelled instead,
    // so it is never written.
    if (!isEditing())
        return true;
    if (m_modified)
        return post();
    cancel();
    return true;
}

bool Table::postDetails()
{
    const auto details = m_details;
    for (const auto &d : details) {
        if (!d || !d->isEditing())
            continue;
        if (!d->checkBrowseMode()) {
            // Say why, in both languages: the detail's own error follows.
            const TableError inner = d->lastError();
            // The object name identifies the table in the error. When the object has no name, the
            // stored table's name is used.
            const QString t = objectName().isEmpty() ? m_ref.table : objectName();
            TableError e;
            e.code = TableError::DetailPending;
            e.table = t;
            e.field = inner.field;
            e.detail = inner.detail;
            const Notice words = TableWords::of(m_ref.table);
            e.english = QStringLiteral("The linked records of %1 could not be saved: %2").arg(words.english, inner.english);
            e.arabic = QStringLiteral("تعذر حفظ السجلات المرتبطة بـ %1: %2").arg(words.arabic, inner.arabic);
            m_error = e;
            emit errorOccurred(e.english, e.arabic);
            return false;
        }
    }
    return true;
}

// The table's own pending row is saved before any detail's. The first failure stops the move.
bool Table::prepareMove()
{
    if (!ensureActive())
        return false;
    if (!checkBrowseMode())
        return false;
    return postDetails();
}

// Both ends are cleared. A caller that stops at an end sets bof or eof afterwards.
void Table::setCursor(int row)
{
    m_cur = row;
    m_bof = m_eof = false;
}

bool Table::first()
{
    if (!prepareMove())
        return false;
    // Rows exist above the window, so the first page is read again. A failed read leaves the table
    // empty, yet the call still returns true.
    if (m_moreBefore) {
        notifyAboutToReset();
        if (!load())
            m_rows.clear();
        notifyReset();
    }
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    afterCurrentChanged(true);
    return true;
}

bool Table::last()
{
    if (!prepareMove())
        return false;
    if (m_moreAfter) {
        notifyAboutToReset();
        if (!loadLastPage()) {
            // Nothing is left to stand on: no current row, as after a
            // failed refresh.
            m_rows.clear();
            m_moreBefore = m_moreAfter = false;
            m_cur = -1;
            m_bof = m_eof = true;
        }
        notifyReset();
    }
    // m_cur becomes -1 when the table is empty, and bof is then set too.
    m_cur = int(m_rows.size()) - 1;
    m_eof = true;
    m_bof = m_rows.isEmpty();
    afterCurrentChanged(true);
    return true;
}

bool Table::next()
{
    if (!prepareMove())
        return false;
    // When the cursor sits on the window's last row and more rows exist, one page is fetched
    // first. If it is still on the last row afterwards, only eof is set and the cursor stays.
    if (m_cur >= 0 && m_cur == m_rows.size() - 1 && m_moreAfter)
        fetchAfterWindow(PageRows);
    if (m_cur >= 0 && m_cur < m_rows.size() - 1) {
        setCursor(m_cur + 1);
        afterCurrentChanged(true);
    } else {
        m_eof = true;
        m_bof = m_bof || m_rows.isEmpty();
    }
    return true;
}

bool Table::prior()
{
    if (!prepareMove())
        return false;
    if (m_cur == 0 && m_moreBefore)
        fetchBeforeWindow(PageRows);
    if (m_cur > 0) {
        setCursor(m_cur - 1);
        afterCurrentChanged(true);
    } else {
        m_bof = true;
        m_eof = m_eof || m_rows.isEmpty();
    }
    return true;
}

// The fetch size covers the whole move. For example, with cur 5, a 20-row window and a distance of
// 30, it fetches max(100, 5+30-20+1) = 100 rows. wanted is computed after the fetch, because rows
// fetched above the window move m_cur down with its row. A move that lands in range clears both
// bof and eof.
int Table::moveBy(int distance)
{
    if (distance == 0 || !prepareMove())
        return 0;
    if (m_rows.isEmpty()) {
        m_bof = m_eof = true;
        return 0;
    }
    // Read as far as the move reaches.
    if (distance > 0 && m_cur + distance >= m_rows.size() && m_moreAfter)
        fetchAfterWindow(std::max(PageRows, int(m_cur + distance - m_rows.size() + 1)));
    if (distance < 0 && m_cur + distance < 0 && m_moreBefore)
        fetchBeforeWindow(std::max(PageRows, -(m_cur + distance)));
    const int last = int(m_rows.size()) - 1;
    const int wanted = m_cur + distance;
    // The move stops at the window's ends. For example, with 10 rows, cur 8 and distance 5, target
    // is 9, moved is 1 and eof is set.
    const int target = std::clamp(wanted, 0, last);
    const int moved = target - m_cur;
    m_eof = distance > 0 && wanted > last;
    m_bof = distance < 0 && wanted < 0;
    if (moved != 0) {
        m_cur = target;
        afterCurrentChanged(true);
    }
    return moved;
}

// When every row is in the window, the window's stored rows are counted. Otherwise the kept count
// is used, or a COUNT(*) under the same filter and link. Any failure falls back to the window's
// count, which is not kept. const_cast is used because whereClause and runStatement are not const.
int Table::recordCount() const
{
    int pending = 0;
    for (const auto &r : m_rows)
        if (r.pending)
            ++pending;
    if (!m_moreBefore && !m_moreAfter)
        return int(m_rows.size()) - pending;
    // Not every row is read: the storage counts them.
    if (m_countKept >= 0)
        return m_countKept;
    Table &self = const_cast<Table &>(*this);
    QVariantList binds;
    bool ok = true;
    const QString where = self.whereClause(binds, &ok);
    const QString name = sqlName();
    if (!ok || name.isEmpty())
        return int(m_rows.size()) - pending;
    QString sql = QStringLiteral("SELECT COUNT(*) FROM %1").arg(name);
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    QSqlQuery *q = self.runStatement(sql, binds, true);
    if (!q)
        return int(m_rows.size()) - pending;
    const bool counted = q->next();
    const int n = counted ? q->value(0).toInt() : int(m_rows.size()) - pending;
    q->finish();
    if (counted)
        m_countKept = n;
    return n;
}

// The storage counts the rows that sort before the window's first stored row and adds the cursor's
// index. For example, 250 rows above and cursor index 3 give 254. New rows in the window before
// the cursor are counted through m_cur.
int Table::recNo() const
{
    if (m_cur < 0 || !m_moreBefore)
        return m_cur + 1;
    // The rows before the window are counted by the storage.
    const int first = firstStoredRow();
    if (first < 0)
        return m_cur + 1;
    Table &self = const_cast<Table &>(*this);
    QVariantList binds;
    bool ok = true;
    QString where = self.whereClause(binds, &ok);
    const QString before = keysetCondition(m_rows[first], false, binds);
    where = where.isEmpty() ? before : where + QStringLiteral(" AND ") + before;
    QSqlQuery *q = ok ? self.runStatement(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2").arg(sqlName(), where), binds, true)
                      : nullptr;
    if (!q)
        return m_cur + 1;
    const int n = q->next() ? q->value(0).toInt() + m_cur + 1 : m_cur + 1;
    q->finish();
    return n;
}

bool Table::setRecNo(int recNo)
{
    if (!ensureActive())
        return false;
    // A position counts from the first row of the table.
    if (m_moreBefore && !fetchBeforeWindow(-1))
        return false;
    // Only the missing rows are read. For example, recNo 150 with a 100-row window fetches 50.
    // goToRow then refuses a position beyond the table.
    if (recNo > m_rows.size() && m_moreAfter && !fetchAfterWindow(int(recNo - m_rows.size())))
        return false;
    return goToRow(recNo - 1);
}

bool Table::isPendingRow(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows[row].pending;
}

bool Table::goToRow(int row)
{
    if (!ensureActive())
        return false;
    // Returns before prepareMove, so staying on the current row saves nothing.
    if (row == m_cur)
        return true;
    if (row < 0 || row >= m_rows.size())
        return false;
    // The key is taken before saving, because saving may change the window.
    const QVariantList target = m_rows[row].key;
    if (!prepareMove())
        return false;
    // Saving the pending row may have moved rows around: find the target
    // again by its identity.
    const int i = rowOfKey(target);
    if (i < 0)
        return false;
    setCursor(i);
    afterCurrentChanged(true);
    return true;
}

bool Table::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

// Each value is brought to its field's type first. A missing value is read as an invalid QVariant.
// When the window does not hold every row, the search goes to the storage.
bool Table::locate(const QStringList &fields, const QVariantList &values, LocateOptions options)
{
    if (!prepareMove())
        return false;
    QList<int> cols;
    QVariantList wanted;
    for (int i = 0; i < fields.size(); ++i) {
        const int c = fieldIndex(fields[i]);
        if (c < 0)
            return fail(TableError::UnknownField, fields[i]);
        bool ok = true;
        const QVariant v = FieldValue::normalize(m_def.columns[c], values.value(i), &ok);
        if (!ok)
            return fail(TableError::InvalidValue, m_def.columns[c].name, QString(), values.value(i).toString());
        cols << c;
        wanted << v;
    }
    if (m_moreBefore || m_moreAfter) {
        bool found = false;
        if (!locateInStorage(cols, wanted, options, &found))
            return false;
        return found;
    }
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (int i = 0; i < cols.size() && match; ++i) {
            const ColumnDef &col = m_def.columns[cols[i]];
            const QVariant &have = m_rows[r].values[cols[i]];
            // Text compares by its string form, so a null and an empty text match each other.
            // partial compares by prefix. Other types use FieldValue::compare. The first match in
            // window order wins. With no match the cursor stays and false is returned, with no
            // error set.
            if (col.isText()) {
                const QString h = have.toString();
                const QString w = wanted[i].toString();
                match = options.partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
                if (match && FieldValue::isNull(wanted[i]) && !options.partial)
                    match = h.isEmpty();
            } else {
                match = FieldValue::compare(have, wanted[i]) == 0;
            }
        }
        if (match) {
            setCursor(r);
            afterCurrentChanged(true);
            return true;
        }
    }
    return false;
}

// Values match the leading order fields. For example, order {No, Year} with {5} locates No = 5.
// More values than order fields is refused.
bool Table::findKey(const QVariantList &values)
{
    const QStringList order = orderFields();
    if (values.size() > order.size())
        return fail(TableError::UnknownField, QString::number(values.size()));
    return locate(order.mid(0, values.size()), values);
}

bool Table::locateInStorage(const QList<int> &cols, const QVariantList &wanted, LocateOptions options, bool *found)
{
    // The same test as in memory, put to the storage: the first row in
    // display order that matches, and the rows after it to fill the window.
    *found = false;
    // Whether the window was read under the master's current values. When it was not, a row found
    // now cannot be placed among the rows shown.
    const bool linkCurrent = computeLink() == m_link;
    // Numbers and dates asked of the leading order fields: the rows from the
    // first match on are one range of the order, read in one go.
    const QList<int> order = orderColumns();
    bool leading = linkCurrent && !options.partial && cols.size() <= order.size();
    for (int i = 0; leading && i < cols.size(); ++i)
        leading = cols[i] == order[i] && !m_def.columns[cols[i]].isText() && !FieldValue::isNull(wanted[i]);
    QList<Row> rows;
    bool more = false;
    // The range starts at the first row not below the values. If its leading fields differ, no row
    // equals them. For example, wanting 42 when the range starts at 45 means not found.
    if (leading) {
        QVariantList binds;
        QVariantList stored;
        for (int i = 0; i < cols.size(); ++i)
            stored << FieldValue::toStored(m_def.columns[cols[i]], wanted[i]);
        const QString from = fromLeadingValues(stored, binds);
        if (!readRows(from, binds, false, screenRows(), &rows, &more))
            return false;
        for (int i = 0; i < cols.size() && !rows.isEmpty(); ++i)
            if (FieldValue::compare(rows.first().values.value(cols[i]), wanted[i]) != 0)
                rows.clear();
    } else {
        // A null non-text value is sought with isEmptyField, and a null text value as an empty
        // string. Only the first match in display order is read.
        QList<TableFilter> parts;
        for (int i = 0; i < cols.size(); ++i) {
            const ColumnDef &col = m_def.columns[cols[i]];
            if (col.isText() && options.partial)
                parts << TableFilter::prefix(col.name, wanted[i].toString());
            else if (col.isText() && FieldValue::isNull(wanted[i]))
                parts << TableFilter::equals(col.name, QString());
            else if (FieldValue::isNull(wanted[i]))
                parts << TableFilter::isEmptyField(col.name);
            else
                parts << TableFilter::equals(col.name, wanted[i]);
        }
        const TableFilter::Sql match = TableFilter::allOf(parts).toSql(m_def, options.caseInsensitive, m_db.dialect());
        if (!match.ok)
            return fail(TableError::BadFilter, match.badField);
        if (!readRows(QLatin1Char('(') + match.text + QLatin1Char(')'), match.values, false, 1, &rows, &more))
            return false;
    }
    if (rows.isEmpty())
        return true;
    *found = true;
    const QVariantList key = rows.first().key;
    // A row already in the window is simply made current. Otherwise a new window is read around
    // it.
    int at = rowOfKey(key);
    if (at < 0) {
        notifyAboutToReset();
        bool ok = true;
        // The window was read under an outdated link, so the page around the key is read from
        // scratch with the current link.
        if (!linkCurrent) {
            m_moreBefore = m_moreAfter = false;
            ok = load(key);
        } else if (leading) {
            startWindowAt(std::move(rows), more);
        } else {
            // The row was read under the filter and link as they stand, so
            // it starts the new window as it is: no second read of it.
            QList<Row> after;
            ok = readBeside(rows.first(), true, screenRows() - 1, &after, &more);
            if (ok) {
                rows << std::move(after);
                startWindowAt(std::move(rows), more);
            }
        }
        if (!ok) {
            // Nothing is left to stand on: no current row, as after a
            // failed refresh.
            m_rows.clear();
            m_moreBefore = m_moreAfter = false;
            m_cur = -1;
            m_bof = m_eof = true;
        }
        notifyReset();
        at = rowOfKey(key);
        if (at < 0) {
            // Gone between the two reads: the cursor stands on the first
            // row read, not on an index into the rows that were there.
            m_cur = m_rows.isEmpty() ? -1 : 0;
            m_bof = true;
            m_eof = m_rows.isEmpty();
            afterCurrentChanged(true);
            // Sets *found to false and returns false.
            return *found = false;
        }
    }
    setCursor(at);
    afterCurrentChanged(true);
    return true;
}

// The rows replace the window, and the cursor is left to the caller.
void Table::startWindowAt(QList<Row> rows, bool more)
{
    m_rows = std::move(rows);
    m_moreAfter = more;
    // Whether rows come before the first one is left to the read that
    // fetches them (a move up, a grid scrolled to its top): it finds none
    // when there are none.
    m_moreBefore = !m_rows.isEmpty();
}
