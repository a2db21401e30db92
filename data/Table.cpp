#include "data/Table.h"

#include "data/Database.h"
#include "data/FieldValue.h"
#include "data/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

#include <algorithm>
#include <exception>

namespace {

QString settingsKey(const QString &name) { return name.toLower(); }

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

Table::Table(Database &db, const QString &objectName, QObject *parent) : QObject(parent), m_db(db)
{
    setObjectName(objectName);
}

Table::~Table()
{
    if (m_master)
        m_master->m_details.removeAll(QPointer<Table>(this));
    for (const auto &d : std::as_const(m_details))
        if (d)
            d->m_master = nullptr;
}

// ---------------------------------------------------------------------------
// errors

bool Table::fail(TableError::Code code, const QString &field, const QString &detail, const QString &value)
{
    TableError e;
    e.code = code;
    e.table = objectName().isEmpty() ? m_ref.table : objectName();
    e.field = field;
    e.detail = detail;
    const QString t = e.table;
    switch (code) {
    case TableError::None:
        break;
    case TableError::NotBound:
        e.english = QStringLiteral("%1 is not bound to a table").arg(t);
        e.arabic = QStringLiteral("%1 غير مرتبط بجدول").arg(t);
        break;
    case TableError::NoTable:
        e.english = QStringLiteral("The table %1 does not exist").arg(m_ref.table);
        e.arabic = QStringLiteral("الجدول %1 غير موجود").arg(m_ref.table);
        break;
    case TableError::NotActive:
        e.english = QStringLiteral("%1 is not open").arg(t);
        e.arabic = QStringLiteral("الجدول %1 غير مفتوح").arg(t);
        break;
    case TableError::NotEditing:
        e.english = QStringLiteral("%1 is not in edit or insert mode").arg(t);
        e.arabic = QStringLiteral("الجدول %1 ليس في وضع التعديل أو الإضافة").arg(t);
        break;
    case TableError::EmptyTable:
        e.english = QStringLiteral("%1 has no records").arg(t);
        e.arabic = QStringLiteral("لا توجد سجلات في %1").arg(t);
        break;
    case TableError::UnknownField:
        e.english = QStringLiteral("%1 has no field '%2'").arg(t, field);
        e.arabic = QStringLiteral("لا يوجد حقل '%2' في %1").arg(t, field);
        break;
    case TableError::ReadOnlyField:
        e.english = QStringLiteral("Field '%1' cannot be modified").arg(field);
        e.arabic = QStringLiteral("لا يمكن تعديل الحقل '%1'").arg(field);
        break;
    case TableError::InvalidValue:
        e.english = QStringLiteral("'%1' is not a valid value for field '%2'").arg(value, field);
        e.arabic = QStringLiteral("'%1' ليست قيمة صالحة للحقل '%2'").arg(value, field);
        break;
    case TableError::RequiredField:
        e.english = QStringLiteral("Field '%1' must have a value").arg(field);
        e.arabic = QStringLiteral("يجب إدخال قيمة للحقل '%1'").arg(field);
        break;
    case TableError::KeyViolation:
        e.english = QStringLiteral("Key violation: %1 already holds a record with this key").arg(t);
        e.arabic = QStringLiteral("تكرار في المفتاح: يوجد في %1 سجل بالمفتاح نفسه").arg(t);
        break;
    case TableError::RecordMissing:
        e.english = QStringLiteral("The record was deleted by another user");
        e.arabic = QStringLiteral("حُذف السجل من قبل مستخدم آخر");
        break;
    case TableError::Aborted:
        e.english = m_abortEnglish.isEmpty() ? QStringLiteral("Operation cancelled") : m_abortEnglish;
        e.arabic = m_abortArabic.isEmpty() ? (m_abortEnglish.isEmpty() ? QStringLiteral("أُلغيت العملية") : m_abortEnglish)
                                           : m_abortArabic;
        break;
    case TableError::DetailPending:
        e.english = QStringLiteral("The linked records of %1 could not be saved").arg(t);
        e.arabic = QStringLiteral("تعذر حفظ السجلات المرتبطة بـ %1").arg(t);
        break;
    case TableError::BadFilter:
        e.english = QStringLiteral("The filter of %1 is not valid (%2)").arg(t, field);
        e.arabic = QStringLiteral("مرشح %1 غير صالح (%2)").arg(t, field);
        break;
    case TableError::StorageError:
        e.english = QStringLiteral("Could not read or write %1: %2").arg(t, detail);
        e.arabic = QStringLiteral("تعذرت القراءة أو الكتابة في %1: %2").arg(t, detail);
        break;
    }
    m_error = e;
    emit errorOccurred(e.english, e.arabic);
    return false;
}

bool Table::ensureActive()
{
    if (isActive())
        return true;
    return fail(isBound() ? TableError::NotActive : TableError::NotBound);
}

// ---------------------------------------------------------------------------
// binding

void Table::setDefinition(const TableDef &def)
{
    if (isActive())
        close();
    m_def = def;
    m_hasDef = true;
}

bool Table::bind(const TableRef &ref)
{
    const TableScope wanted = ref.isWorking() ? TableScope::Work : TableScope::Shared;
    const bool sameScope = (m_def.scope == TableScope::Work) == (wanted == TableScope::Work);
    if (m_hasDef && sameScope && m_def.name.compare(ref.table, Qt::CaseInsensitive) == 0)
        return bind(ref, TableDef(m_def));

    const TableDef *def = nullptr;
    if (ref.isWorking()) {
        def = Catalogue::find(ref.table, TableScope::Work);
    } else {
        def = Catalogue::find(ref.table, TableScope::Shared);
        if (!def)
            def = Catalogue::find(ref.table, TableScope::Year);
    }
    if (!def)
        def = Catalogue::find(ref.table);
    if (!def) {
        close();
        m_ref = ref;
        return fail(TableError::NoTable, QString(), QStringLiteral("not in the catalogue"));
    }
    return bind(ref, *def);
}

bool Table::bind(const TableRef &ref, const TableDef &def)
{
    if (isActive() && !close())
        return false;
    if (isActive())
        return false;
    m_ref = ref;
    m_def = def;
    m_hasDef = true;
    m_link = Link();
    return true;
}

QString Table::sqlName() const
{
    if (!m_ref.isValid())
        return QString();
    return m_db.sqlName(m_ref);
}

// ---------------------------------------------------------------------------
// reading

QString Table::selectList() const
{
    QStringList cols{QStringLiteral("rowid")};
    for (const auto &c : m_def.columns)
        cols << SqlDialect::quoteIdentifier(c.name);
    return cols.join(QStringLiteral(", "));
}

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

// ---------------------------------------------------------------------------
// open / close

bool Table::open()
{
    if (isActive())
        return true;
    if (!isBound())
        return fail(TableError::NotBound);
    if (!m_db.tableExists(m_ref))
        return fail(TableError::NoTable, QString(), m_db.lastError());
    notifyAboutToReset();
    if (!load()) {
        m_rows.clear();
        notifyReset();
        return false;
    }
    m_cur = m_rows.isEmpty() ? -1 : 0;
    m_bof = true;
    m_eof = m_rows.isEmpty();
    m_modified = false;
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
// order, master, filter

bool Table::reapply(bool toFirst)
{
    const qint64 keep = (!toFirst && m_cur >= 0) ? m_rows[m_cur].rowid : -1;
    const bool ok = requery(keep, toFirst);
    afterCurrentChanged(true);
    return ok;
}

void Table::setPrimaryOrder()
{
    if (isActive() && !prepareMove())
        return;
    m_primaryOrder = true;
    m_orderFields.clear();
    if (isActive())
        reapply(false);
}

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
    return setOrderFields(semicolonList.split(QLatin1Char(';'), Qt::SkipEmptyParts));
}

bool Table::setMaster(Table *master, const QStringList &masterFields, const QStringList &detailFields)
{
    if (!master) {
        clearMaster();
        return true;
    }
    if (master == this)
        return fail(TableError::UnknownField, QStringLiteral("master"));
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
    if (m_master)
        m_master->m_details.removeAll(QPointer<Table>(this));
    m_master = master;
    m_masterFields = masterFields;
    m_detailFields = details;
    master->m_details << QPointer<Table>(this);
    if (isActive())
        return reapply(true);
    return true;
}

void Table::clearMaster()
{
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

bool Table::setFilter(const TableFilter &filter)
{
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
    if (computeLink() == m_link)
        return;
    // A pending row is saved before the rows change under it; if it cannot
    // be saved the table keeps showing it and follows at the next change.
    if (isEditing() && !checkBrowseMode())
        return;
    requery(-1, true);
    afterCurrentChanged(true);
}

void Table::notifyDetails()
{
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
// navigation

bool Table::checkBrowseMode()
{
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
            const QString t = objectName().isEmpty() ? m_ref.table : objectName();
            TableError e;
            e.code = TableError::DetailPending;
            e.table = t;
            e.field = inner.field;
            e.detail = inner.detail;
            e.english = QStringLiteral("The linked records of %1 could not be saved: %2").arg(t, inner.english);
            e.arabic = QStringLiteral("تعذر حفظ السجلات المرتبطة بـ %1: %2").arg(t, inner.arabic);
            m_error = e;
            emit errorOccurred(e.english, e.arabic);
            return false;
        }
    }
    return true;
}

bool Table::prepareMove()
{
    if (!ensureActive())
        return false;
    if (!checkBrowseMode())
        return false;
    return postDetails();
}

void Table::setCursor(int row)
{
    m_cur = row;
    m_bof = m_eof = false;
}

bool Table::first()
{
    if (!prepareMove())
        return false;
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
    if (m_cur > 0) {
        setCursor(m_cur - 1);
        afterCurrentChanged(true);
    } else {
        m_bof = true;
        m_eof = m_eof || m_rows.isEmpty();
    }
    return true;
}

int Table::moveBy(int distance)
{
    if (distance == 0 || !prepareMove())
        return 0;
    if (m_rows.isEmpty()) {
        m_bof = m_eof = true;
        return 0;
    }
    const int last = int(m_rows.size()) - 1;
    const int wanted = m_cur + distance;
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

int Table::recordCount() const
{
    int n = int(m_rows.size());
    if (m_state == State::Insert)
        --n;
    return n;
}

bool Table::setRecNo(int recNo) { return goToRow(recNo - 1); }

qint64 Table::rowIdAt(int row) const
{
    return (row >= 0 && row < m_rows.size()) ? m_rows[row].rowid : -1;
}

bool Table::isPendingRow(int row) const
{
    return row >= 0 && row < m_rows.size() && m_rows[row].pending;
}

bool Table::goToRow(int row)
{
    if (!ensureActive())
        return false;
    if (row == m_cur)
        return true;
    if (row < 0 || row >= m_rows.size())
        return false;
    const qint64 target = m_rows[row].rowid;
    if (!prepareMove())
        return false;
    // Saving the pending row may have moved rows around: find the target
    // again by its identity.
    for (int i = 0; i < m_rows.size(); ++i) {
        if (!m_rows[i].pending && m_rows[i].rowid == target) {
            setCursor(i);
            afterCurrentChanged(true);
            return true;
        }
    }
    return false;
}

bool Table::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(QStringList{field}, QVariantList{value}, options);
}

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
    const Qt::CaseSensitivity cs = options.caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int r = 0; r < m_rows.size(); ++r) {
        bool match = true;
        for (int i = 0; i < cols.size() && match; ++i) {
            const ColumnDef &col = m_def.columns[cols[i]];
            const QVariant &have = m_rows[r].values[cols[i]];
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

bool Table::findKey(const QVariantList &values)
{
    const QStringList order = orderFields();
    if (values.size() > order.size())
        return fail(TableError::UnknownField, QString::number(values.size()));
    return locate(order.mid(0, values.size()), values);
}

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

// ---------------------------------------------------------------------------
// fields

int Table::fieldIndex(const QString &name) const { return m_def.columnIndex(name); }

QVariant Table::value(const QString &name) const { return valueAt(m_cur, name); }

QVariant Table::valueAt(int row, const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0 || row < 0 || row >= m_rows.size())
        return QVariant();
    return m_rows[row].values.value(c);
}

bool Table::isNull(const QString &name) const { return FieldValue::isNull(value(name)); }

QString Table::asString(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return QString();
    switch (v.typeId()) {
    case QMetaType::QDate: return FieldValue::dateText(v.toDate());
    case QMetaType::Double: return QString::number(v.toDouble(), 'g', 15);
    case QMetaType::Bool: return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return v.toString();
    }
}

double Table::asDouble(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return 0.0;
    if (v.typeId() == QMetaType::QString) {
        QString t = v.toString().trimmed();
        t.remove(QLatin1Char(','));
        return t.toDouble();
    }
    return v.toDouble();
}

int Table::asInt(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return 0;
    if (v.typeId() == QMetaType::Double)
        return int(qRound64(v.toDouble()));
    if (v.typeId() == QMetaType::QString)
        return v.toString().trimmed().toInt();
    return v.toInt();
}

QDate Table::asDate(const QString &name) const
{
    const QVariant v = value(name);
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    return FieldValue::parseDate(v.toString());
}

bool Table::asBool(const QString &name) const
{
    const QVariant v = value(name);
    if (FieldValue::isNull(v))
        return false;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("t") || t == QLatin1String("1")
               || t == QLatin1String("-1") || t == QLatin1String("yes");
    }
    return v.toBool();
}

bool Table::setValue(const QString &name, const QVariant &value)
{
    const int c = fieldIndex(name);
    if (c < 0)
        return fail(TableError::UnknownField, name);
    const ColumnDef &col = m_def.columns[c];
    if (!isEditing() || m_cur < 0)
        return fail(TableError::NotEditing, col.name);
    if (m_settings.value(settingsKey(col.name)).readOnly || col.type == ColumnType::AutoInc)
        return fail(TableError::ReadOnlyField, col.name);
    bool ok = true;
    QVariant v = FieldValue::normalize(col, value, &ok);
    if (!ok)
        return fail(TableError::InvalidValue, col.name, QString(), value.toString());
    const int w = effectiveSize(col.name);
    if (col.isText() && w > 0 && !FieldValue::isNull(v) && v.toString().size() > w)
        v = v.toString().left(w);
    m_rows[m_cur].values[c] = v;
    m_modified = true;
    notifyRowChanged(m_cur);
    notifyDetails();
    fieldChanged(c);
    return true;
}

void Table::fieldChanged(int column)
{
    // A change hook that writes its own field again does not re-enter.
    if (m_changing.contains(column))
        return;
    const auto hooks = m_changeHooks.value(settingsKey(m_def.columns[column].name));
    if (hooks.isEmpty())
        return;
    m_changing.insert(column);
    for (const auto &h : hooks) {
        try {
            h.hook(*this, m_def.columns[column].name);
        } catch (const std::exception &e) {
            fail(TableError::Aborted, m_def.columns[column].name, QString::fromLocal8Bit(e.what()));
        } catch (...) {
            fail(TableError::Aborted, m_def.columns[column].name);
        }
    }
    m_changing.remove(column);
}

QString Table::displayText(const QString &name) const { return displayTextAt(m_cur, name); }

QString Table::displayTextAt(int row, const QString &name) const
{
    const int c = fieldIndex(name);
    if (c < 0 || row < 0 || row >= m_rows.size())
        return QString();
    const ColumnDef &col = m_def.columns[c];
    const QVariant v = m_rows[row].values.value(c);
    const QString format = m_settings.value(settingsKey(col.name)).displayFormat;
    QString text;
    if (!FieldValue::isNull(v)) {
        switch (col.type) {
        case ColumnType::Numeric:
            text = v.typeId() == QMetaType::QString ? v.toString() : DisplayFormat::formatNumber(v.toDouble(), format);
            break;
        case ColumnType::Integer:
        case ColumnType::SmallInt:
        case ColumnType::AutoInc:
            if (v.typeId() == QMetaType::QString)
                text = v.toString();
            else
                text = format.isEmpty() ? QString::number(v.toLongLong()) : DisplayFormat::formatNumber(v.toDouble(), format);
            break;
        case ColumnType::Date:
            text = v.typeId() == QMetaType::QDate ? DisplayFormat::formatDate(v.toDate(), format) : v.toString();
            break;
        case ColumnType::Boolean:
            text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
            break;
        case ColumnType::Blob:
            text = QStringLiteral("(BLOB)");
            break;
        case ColumnType::Char:
            text = v.toString();
            break;
        }
    }
    const auto hooks = m_textHooks.value(settingsKey(col.name));
    for (const auto &h : hooks) {
        try {
            text = h.hook(*this, row, text);
        } catch (...) {
            // a display hook never stops a grid from painting
        }
    }
    return text;
}

// ---------------------------------------------------------------------------
// field settings

FieldSettings Table::fieldSettings(const QString &name) const { return m_settings.value(settingsKey(name)); }

bool Table::setFieldSettings(const QString &name, const FieldSettings &settings)
{
    if (m_hasDef && !hasField(name))
        return fail(TableError::UnknownField, name);
    m_settings[settingsKey(name)] = settings;
    if (isActive() && viewsLive())
        emit allRowsChanged();
    return true;
}

#define MORVANE_FIELD_SETTER(method, member, type)              \
    bool Table::method(const QString &name, type value)          \
    {                                                            \
        FieldSettings s = fieldSettings(name);                   \
        s.member = value;                                        \
        return setFieldSettings(name, s);                        \
    }

MORVANE_FIELD_SETTER(setDefault, defaultValue, const QVariant &)
MORVANE_FIELD_SETTER(setRequired, required, bool)
MORVANE_FIELD_SETTER(setReadOnly, readOnly, bool)
MORVANE_FIELD_SETTER(setVisible, visible, bool)
MORVANE_FIELD_SETTER(setSize, size, int)
MORVANE_FIELD_SETTER(setDisplayWidth, displayWidth, int)
MORVANE_FIELD_SETTER(setDisplayFormat, displayFormat, const QString &)
MORVANE_FIELD_SETTER(setDisplayLabel, displayLabel, const QString &)

#undef MORVANE_FIELD_SETTER

int Table::effectiveSize(const QString &name) const
{
    const ColumnDef *col = m_def.column(name);
    if (!col || !col->isText())
        return 0;
    const int narrower = fieldSettings(name).size;
    if (narrower > 0 && (col->width <= 0 || narrower < col->width))
        return narrower;
    return col->width;
}

// ---------------------------------------------------------------------------
// events

int Table::addHook(Event event, Hook hook)
{
    const int id = m_nextHookId++;
    m_hooks[int(event)].append({id, std::move(hook)});
    return id;
}

int Table::onFieldChange(const QString &field, FieldHook hook)
{
    const int id = m_nextHookId++;
    m_changeHooks[settingsKey(field)].append({id, std::move(hook)});
    return id;
}

int Table::onFieldText(const QString &field, TextHook hook)
{
    const int id = m_nextHookId++;
    m_textHooks[settingsKey(field)].append({id, std::move(hook)});
    return id;
}

void Table::removeHook(int id)
{
    for (auto &list : m_hooks)
        list.removeIf([id](const HookEntry &e) { return e.id == id; });
    for (auto &list : m_changeHooks)
        list.removeIf([id](const FieldHookEntry &e) { return e.id == id; });
    for (auto &list : m_textHooks)
        list.removeIf([id](const TextHookEntry &e) { return e.id == id; });
}

void Table::abort(const QString &english, const QString &arabic)
{
    m_abort = true;
    m_abortEnglish = english;
    m_abortArabic = arabic;
}

bool Table::runBefore(Event e)
{
    m_abort = false;
    m_abortEnglish.clear();
    m_abortArabic.clear();
    const auto hooks = m_hooks.value(int(e));
    for (const auto &h : hooks) {
        try {
            h.hook(*this);
        } catch (const std::exception &ex) {
            abort(QString::fromLocal8Bit(ex.what()));
        } catch (...) {
            abort();
        }
        if (m_abort)
            break;
    }
    if (!m_abort)
        return true;
    m_abort = false;
    fail(TableError::Aborted);
    m_abortEnglish.clear();
    m_abortArabic.clear();
    return false;
}

void Table::runAfter(Event e)
{
    const auto hooks = m_hooks.value(int(e));
    for (const auto &h : hooks) {
        try {
            h.hook(*this);
        } catch (const std::exception &ex) {
            fail(TableError::StorageError, QString(), QString::fromLocal8Bit(ex.what()));
        } catch (...) {
            fail(TableError::StorageError);
        }
    }
}

// ---------------------------------------------------------------------------
// views

void Table::disableControls() { ++m_disableCount; }

void Table::enableControls()
{
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    if (m_silentReset) {
        m_silentReset = false;
        m_changedWhileDisabled = false;
        emit rowsReset();
    } else if (m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        emit allRowsChanged();
    }
    emit currentRowChanged(m_cur);
}

void Table::beginSilentReset()
{
    if (m_silentReset)
        return;
    m_silentReset = true;
    emit rowsAboutToReset();
}

void Table::notifyAboutToReset()
{
    if (!viewsLive())
        return beginSilentReset();
    emit rowsAboutToReset();
}

void Table::notifyReset()
{
    if (viewsLive())
        emit rowsReset();
}

void Table::notifyAboutToInsert(int row)
{
    if (!viewsLive())
        return beginSilentReset();
    emit rowsAboutToBeInserted(row, row);
}

void Table::notifyInserted(int row)
{
    if (viewsLive())
        emit rowsInserted(row, row);
}

void Table::notifyAboutToRemove(int row)
{
    if (!viewsLive())
        return beginSilentReset();
    emit rowsAboutToBeRemoved(row, row);
}

void Table::notifyRemoved(int row)
{
    if (viewsLive())
        emit rowsRemoved(row, row);
}

void Table::notifyAboutToMove(int from, int to)
{
    if (!viewsLive())
        return beginSilentReset();
    emit rowAboutToBeMoved(from, to);
}

void Table::notifyMoved(int from, int to)
{
    if (viewsLive())
        emit rowMoved(from, to);
}

void Table::notifyRowChanged(int row)
{
    if (!viewsLive()) {
        m_changedWhileDisabled = true;
        return;
    }
    if (row >= 0)
        emit rowChanged(row);
}

void Table::notifyCurrent()
{
    if (!viewsLive()) {
        m_changedWhileDisabled = true;
        return;
    }
    emit currentRowChanged(m_cur);
}

void Table::setState(State s)
{
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}
