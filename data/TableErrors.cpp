// Table: the bilingual texts of every table error, and the guard most
// operations start with.

#include "data/Table.h"

#include "data/Database.h"
#include "data/Diagnostics.h"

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
        // A server that went away is named, in words the user can act on.
        if (m_db.lostDuringUnit() || !m_db.checkConnection()) {
            const Notice n = m_db.connectionLostNotice();
            e.english = n.english;
            e.arabic = n.arabic;
            break;
        }
        e.english = QStringLiteral("Could not read or write %1: %2").arg(t, detail);
        e.arabic = QStringLiteral("تعذرت القراءة أو الكتابة في %1: %2").arg(t, detail);
        break;
    }
    m_error = e;
    if (Diagnostics *d = m_db.diagnostics())
        d->report({code == TableError::Aborted ? Diagnostic::Kind::Hook : Diagnostic::Kind::Table, e.table, e.english,
                   e.arabic, e.detail});
    emit errorOccurred(e.english, e.arabic);
    return false;
}

bool Table::ensureActive()
{
    if (isActive())
        return true;
    return fail(isBound() ? TableError::NotActive : TableError::NotBound);
}
