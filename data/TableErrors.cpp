// Table: the bilingual texts of every table error, and the guard most
// operations start with.

#include "data/Table.h"

#include "data/Database.h"
#include "data/Diagnostics.h"
#include "data/TableWords.h"

// ---------------------------------------------------------------------------
// errors

namespace {

// "the item catalogue" at the start of a sentence.
QString capitalized(QString text)
{
    // An empty text comes back unchanged; otherwise only the first character is upper-cased and
    // the rest keeps its case.
    if (!text.isEmpty())
        text[0] = text.at(0).toUpper();
    return text;
}

} // namespace

// Builds the error, keeps it as m_error, reports it to the diagnostics when there are any, and
// emits errorOccurred. It always returns false, so a caller can end with `return fail(...)`. The
// table is named by objectName when one is set, else by m_ref.table.
bool Table::fail(TableError::Code code, const QString &field, const QString &detail, const QString &value)
{
    TableError e;
    // Set only in the StorageError branch, and passed on to the diagnostics report.
    bool lost = false;   // the server went away
    e.code = code;
    e.table = objectName().isEmpty() ? m_ref.table : objectName();
    e.field = field;
    e.detail = detail;
    // The user reads what the table holds, never the program's name of it.
    const Notice words = TableWords::of(m_ref.table);
    const QString t = words.english;
    const QString ta = words.arabic;
    const Notice fieldWords = TableWords::field(field);
    switch (code) {
    case TableError::None:
        break;
    case TableError::NotBound:
        e.english = QStringLiteral("The program did not say where %1 is kept").arg(t);
        e.arabic = QStringLiteral("لم يحدد البرنامج مكان %1").arg(ta);
        break;
    case TableError::NoTable:
        e.english = QStringLiteral("The table %1 does not exist").arg(m_ref.table);
        e.arabic = QStringLiteral("الجدول %1 غير موجود").arg(m_ref.table);
        break;
    case TableError::NotActive:
        e.english = QStringLiteral("%1 is not open").arg(capitalized(t));
        e.arabic = QStringLiteral("%1 غير مفتوح").arg(ta);
        break;
    case TableError::NotEditing:
        e.english = QStringLiteral("%1 is not being edited").arg(capitalized(t));
        e.arabic = QStringLiteral("%1 ليس في وضع التعديل أو الإضافة").arg(ta);
        break;
    case TableError::EmptyTable:
        e.english = QStringLiteral("%1 holds no entries").arg(capitalized(t));
        e.arabic = QStringLiteral("لا توجد سجلات في %1").arg(ta);
        break;
    case TableError::UnknownField:
        e.english = QStringLiteral("%1 has no field '%2'").arg(capitalized(t), field);
        // QString::arg fills the lowest-numbered marker first, whatever its place in the text. So
        // here ta goes into %1 and field into %2, even though %2 comes first in the Arabic
        // sentence.
        e.arabic = QStringLiteral("لا يوجد حقل '%2' في %1").arg(ta, field);
        break;
    case TableError::ReadOnlyField:
        e.english = QStringLiteral("Field '%1' cannot be modified").arg(fieldWords.english);
        e.arabic = QStringLiteral("لا يمكن تعديل الحقل '%1'").arg(fieldWords.arabic);
        break;
    case TableError::InvalidValue:
        e.english = QStringLiteral("'%1' is not a valid value for field '%2'").arg(value, fieldWords.english);
        e.arabic = QStringLiteral("'%1' ليست قيمة صالحة للحقل '%2'").arg(value, fieldWords.arabic);
        break;
    case TableError::RequiredField:
        e.english = QStringLiteral("Field '%1' must have a value").arg(fieldWords.english);
        e.arabic = QStringLiteral("يجب إدخال قيمة للحقل '%1'").arg(fieldWords.arabic);
        break;
    case TableError::KeyViolation: {
        // The words name every primary-key column together, so a two-column key reads as both
        // fields in one phrase.
        const Notice key = TableWords::fields(m_def.primaryKey);
        e.english = QStringLiteral("There is already an entry with the same %1 in %2").arg(key.english, t);
        e.arabic = QStringLiteral("يوجد في %1 سجل بنفس %2").arg(ta, key.arabic);
        break;
    }
    case TableError::RecordMissing:
        e.english = QStringLiteral("The record was deleted by another user");
        e.arabic = QStringLiteral("حُذف السجل من قبل مستخدم آخر");
        break;
    case TableError::Aborted:
        // The abort texts come from m_abortEnglish and m_abortArabic. When only the English one is
        // set, the Arabic text falls back to that English text, not to the Arabic default. For
        // example, English "Stock too low" with no Arabic text shows "Stock too low" in both
        // languages.
        e.english = m_abortEnglish.isEmpty() ? QStringLiteral("Operation cancelled") : m_abortEnglish;
        e.arabic = m_abortArabic.isEmpty() ? (m_abortEnglish.isEmpty() ? QStringLiteral("أُلغيت العملية") : m_abortEnglish)
                                           : m_abortArabic;
        break;
    case TableError::DetailPending:
        e.english = QStringLiteral("The linked records of %1 could not be saved").arg(t);
        e.arabic = QStringLiteral("تعذر حفظ السجلات المرتبطة بـ %1").arg(ta);
        break;
    case TableError::BadFilter:
        // Here the field argument carries the text shown in parentheses.
        e.english = QStringLiteral("The search in %1 is not valid (%2)").arg(t, field);
        e.arabic = QStringLiteral("البحث في %1 غير صالح (%2)").arg(ta, field);
        break;
    case TableError::StorageError:
        // A server that went away is named, in words the user can act on.
        if (m_db.lostDuringUnit() || !m_db.checkConnection()) {
            const Notice n = m_db.connectionLostNotice();
            e.english = n.english;
            e.arabic = n.arabic;
            lost = true;
            break;
        }
        e.english = QStringLiteral("Could not read or write %1: %2").arg(t, detail);
        e.arabic = QStringLiteral("تعذرت القراءة أو الكتابة في %1: %2").arg(ta, detail);
        break;
    }
    // Stored before the report and the signal, so anything they reach that reads the table's error
    // sees this one.
    m_error = e;
    if (Diagnostics *d = m_db.diagnostics())
        d->report({code == TableError::Aborted ? Diagnostic::Kind::Hook : Diagnostic::Kind::Table, e.table, e.english,
                   e.arabic, e.detail, lost});
    emit errorOccurred(e.english, e.arabic);
    return false;
}

bool Table::ensureActive()
{
    if (isActive())
        return true;
    // A table that was never bound reports NotBound; a bound but closed one reports NotActive.
    return fail(isBound() ? TableError::NotActive : TableError::NotBound);
}
