/*
 * Carries out the voucher and payment-heading actions on the table VoucherRules gives for each
 * kind, and reports each as one Result. Most voucher actions clear the rules' last failure before
 * touching the table, so that failed() reports this action's refusal and not an earlier one.
 * failed() takes the rules' message first, then the table's error, then the caller's text, then a
 * general one. Save and delete first ask lockOf(), which gives PrevDataLock the current voucher's
 * date. newVoucherFor runs newVoucher and saveVoucher inside one UnitOfWork and rolls both back
 * when the save is refused.
 */
#include "documents/Dates.h"
#include "accounts/VoucherOperations.h"

#include "app/PrevDataLock.h"
#include "app/TabPages.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlDialect.h"
#include "data/SqlRunner.h"
#include "data/UnitOfWork.h"
#include "accounts/VoucherFields.h"

using namespace VoucherFields;

namespace {


// The previous-data lock decides by tab: Pay goes to the Pay tab, and every other kind goes to the
// Credit tab.
int tabOf(VoucherKind kind)
{
    return kind == VoucherKind::Pay ? TabPage::Pay : TabPage::Credit;
}

// A text wider than its column would be cut on the way in: the user hears
// of it instead.
Result tooLong(const QString &english, const QString &arabic, int width)
{
    // For example, the heading check with width 25 gives "A heading may hold at most 25
    // characters."
    return Result::failure(QStringLiteral("%1 may hold at most %2 characters.").arg(english).arg(width),
                           QStringLiteral("%1 لا يتسع لأكثر من %2 حرفاً.").arg(arabic).arg(width));
}


}   // namespace

VoucherOperations::VoucherOperations(TDbForm &dm) : m_dm(dm), m_rules(VoucherRules::of(dm))
{ }

// The order of precedence means a rule's refusal is shown rather than the table error it may have
// caused; the general text is used only when nothing else explains the failure.
Result VoucherOperations::failed(const Table *t, const QString &english, const QString &arabic) const
{
    if (!m_rules.lastFailure(false).isEmpty())
        return Result::failure(m_rules.lastFailure(false), m_rules.lastFailure(true));
    if (t && t->lastError().isError())
        return Result::failure(t->lastError().english, t->lastError().arabic);
    if (!english.isEmpty())
        return Result::failure(english, arabic);
    return Result::failure(QStringLiteral("The voucher could not be stored; nothing of it was kept."),
                           QStringLiteral("تعذر حفظ السند؛ لم يُحفظ منه شيء."));
}

Result VoucherOperations::lockOf(VoucherKind kind, bool deleting)
{
    const AppState &s = m_dm.appState();
    Table *t = m_rules.table(kind);
    // The date comes from the current row only when the table is open and stands on a row;
    // otherwise an invalid date goes to the lock.
    const QDate date = t->isActive() && t->currentRow() >= 0 ? t->asDate(Date1) : QDate();
    const PrevDataLock::Decision d =
        PrevDataLock::decide(tabOf(kind), s.Options.ChangePrevData, s.OpenYear, s.clock.today(), date, deleting);
    if (d.locked)
        return Result::failure(d.english, d.arabic);
    return Result::success();
}

// ---------------------------------------------------------------------------
// one voucher

Result VoucherOperations::newVoucher(VoucherKind kind)
{
    const AppState &s = m_dm.appState();
    // The navigator offers no insert while another year is open.
    if (s.OpenYear != s.clock.today().year())
        return Result::failure(PrevDataLock::lockedText(false), PrevDataLock::lockedText(true));
    Table *t = m_rules.table(kind);
    m_rules.clearFailure();
    if (!t->isActive() && !t->open())
        return failed(t);
    // An append the table accepted still counts as refused when the row stays pending or a rule
    // logged a failure, because the new voucher must be stored at once.
    if (!t->append() || t->currentRow() < 0 || t->isPendingRow(t->currentRow())
        || !m_rules.lastFailure(false).isEmpty())
        return failed(t);
    return Result::success().set(No1, t->asString(No1)).touch(t->objectName());
}

Result VoucherOperations::saveVoucher(VoucherKind kind, const Entry &entry)
{
    Table *t = m_rules.table(kind);
    if (!t->isActive() || t->currentRow() < 0)
        return Result::failure(QStringLiteral("There is no voucher to save."), QStringLiteral("لا يوجد سند للحفظ."));
    if (const Result lock = lockOf(kind); !lock)
        return lock;
    // Unset fields give empty strings here, but those are never written, because every setValue
    // below is guarded by its optional.
    const QString name = entry.name ? entry.name->trimmed().toUpper() : QString();
    const QString about = entry.about ? entry.about->trimmed() : QString();
    // A width of zero or less skips the check. With a width of 30, for example, a 31-character
    // name is refused before the table goes into edit.
    if (entry.name && name.size() > t->effectiveSize(Name) && t->effectiveSize(Name) > 0)
        return tooLong(QStringLiteral("The name"), QStringLiteral("الاسم"), t->effectiveSize(Name));
    if (entry.about && about.size() > t->effectiveSize(Bayan) && t->effectiveSize(Bayan) > 0)
        return tooLong(QStringLiteral("About"), QStringLiteral("البيان"), t->effectiveSize(Bayan));
    // The date is checked against the open year before any value is written, so a refused date
    // leaves the voucher untouched.
    if (const Result inYear = Dates::dateInOpenYear(entry.date, m_dm.appState().OpenYear,
                                                    {QStringLiteral("سند"), QStringLiteral("a voucher")});
        !inYear)
        return inYear;
    m_rules.clearFailure();
    if (!t->isEditing() && !t->edit())
        return failed(t);
    // Values are written in this order: name, about, amount, date. The first refused value stops
    // the save, and the later ones are not set.
    if ((entry.name && !t->setValue(Name, name)) || (entry.about && !t->setValue(Bayan, about))
        || (entry.amount && !t->setValue(Amount, *entry.amount))
        || (entry.date.isValid() && !t->setValue(Date1, entry.date)))
        return failed(t);
    // A refused post keeps the voucher as typed, in edit.
    if (!t->post())
        return failed(t);
    // The values are read back after the post, so they show what the rules stored, such as the
    // Star they set.
    return Result::success()
        .set(No1, t->asString(No1))
        .set(Star, t->asString(Star))
        .set(Amount, t->asDouble(Amount))
        .touch(t->objectName());
}

Result VoucherOperations::goToLast(VoucherKind kind)
{
    Table *t = m_rules.table(kind);
    if (!t->isActive() && !t->open())
        return failed(t);
    if (t->isEmpty())
        return Result::success();
    const SqlDialect &d = m_dm.database().dialect();
    const QString column = d.identifier(No1);
    // Only rows whose number is whole-number text count, and they are compared as integers, so
    // "10" beats "9".
    const QVariant top = m_dm.sqlRunner().scalar(
        QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3").arg(d.textAsInteger(column), t->sqlName(), d.isWholeNumberText(column)));
    // An invalid value means the query itself failed. A NULL value means there is no numeric
    // number, and the code falls back to the table's last row.
    if (!top.isValid())
        return failed(t, QStringLiteral("The vouchers could not be read."), QStringLiteral("تعذرت قراءة السندات."));
    // A list or a search that hides the highest voucher leaves the last
    // one it shows current.
    if (top.isNull() || !t->locate(No1, QString::number(top.toLongLong())))
        t->last();
    return Result::success().set(No1, t->asString(No1));
}

Result VoucherOperations::newVoucherFor(VoucherKind kind, const QString &name, const QString &about)
{
    // Both steps share this unit: the insert that newVoucher stores is undone together with a
    // refused save.
    UnitOfWork unit(m_dm.database());
    Result made = newVoucher(kind);
    if (!made)
        return made;
    Entry entry;
    entry.name = name;
    entry.about = about;
    Result saved = saveVoucher(kind, entry);
    if (!saved) {
        // The new voucher goes with the refusal: one unit.
        unit.rollback();
        // After the rollback the table is re-read, so it no longer shows the row that was undone.
        m_rules.table(kind)->refresh();
        return saved;
    }
    if (!unit.commit())
        return failed(m_rules.table(kind));
    return saved;
}

Result VoucherOperations::findVoucher(VoucherKind kind, const QString &number, const std::optional<QString> &name)
{
    Table *t = m_rules.table(kind);
    if (!t->isActive() && !t->open())
        return failed(t);
    // Counts before locating, so that a missing number and an ambiguous one each get their own
    // message.
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE No1 = ?").arg(t->sqlName());
    QVariantList values{number.trimmed()};
    QStringList fields{No1};
    if (name) {
        sql += QStringLiteral(" AND Name = ?");
        // Names are stored in capitals, so the typed name is upper-cased to match.
        values << name->trimmed().toUpper();
        fields << Name;
    }
    const QVariant count = m_dm.sqlRunner().scalar(sql, values);
    if (!count.isValid())
        return failed(t, QStringLiteral("The vouchers could not be read."), QStringLiteral("تعذرت قراءة السندات."));
    if (count.toInt() == 0)
        return Result::failure(QStringLiteral("There is no voucher %1.").arg(number),
                               QStringLiteral("لا يوجد سند بالرقم %1.").arg(number));
    // Example: two vouchers numbered 7 under different names give "2 vouchers carry number 7";
    // giving the name makes the key unique.
    if (count.toInt() > 1)
        return Result::failure(
            QStringLiteral("%1 vouchers carry number %2; give the name.").arg(count.toInt()).arg(number),
            QStringLiteral("%1 سندات تحمل الرقم %2؛ حدد الاسم.").arg(count.toInt()).arg(number));
    // A voucher the list or the search hides is shown by taking their
    // filter away.
    if (t->isFiltered() && !applyFilter(kind, TableFilter()))
        return failed(t);
    if (!t->locate(fields, values))
        return failed(t);
    return Result::success().set(No1, t->asString(No1));
}

bool VoucherOperations::isLastVoucher(VoucherKind kind)
{
    Table *t = m_rules.table(kind);
    if (!t->isActive() || t->currentRow() < 0 || t->isPendingRow(t->currentRow()))
        return false;
    const SqlDialect &d = m_dm.database().dialect();
    const QString number = d.textAsInteger(d.identifier(No1));
    const qint64 current = t->asString(No1).trimmed().toLongLong();
    // The key is number plus name. For current voucher 12 "A", any higher number or another 12
    // with a name after "A" makes it not the last. A failed query also gives false.
    const QVariant later =
        m_dm.sqlRunner().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 > ? OR (%2 = ? AND Name > ?)")
                                    .arg(t->sqlName(), number),
                                {current, current, t->asString(Name)});
    return later.isValid() && later.toInt() == 0;
}

Result VoucherOperations::deleteVoucher(VoucherKind kind)
{
    Table *t = m_rules.table(kind);
    if (!t->isActive() || t->currentRow() < 0 || t->isPendingRow(t->currentRow()))
        return Result::failure(QStringLiteral("There is no voucher to delete."), QStringLiteral("لا يوجد سند للحذف."));
    if (const Result lock = lockOf(kind, true); !lock)
        return lock;
    if (!isLastVoucher(kind))
        return Result::failure(QStringLiteral("Only the last voucher can be deleted."),
                               QStringLiteral("لا يمكن حذف إلا السند الأخير."));
    // The number is taken before the delete, since the row is gone afterwards.
    const QString number = t->asString(No1);
    m_rules.clearFailure();
    // An edit in progress is dropped, so a delete never posts unsaved typing.
    if (t->isEditing())
        t->cancel();
    if (!t->deleteRecord())
        return failed(t, QStringLiteral("The voucher could not be deleted."), QStringLiteral("تعذر حذف السند."));
    return Result::success().set(No1, number).touch(t->objectName());
}

// ---------------------------------------------------------------------------
// filters

Result VoucherOperations::applyFilter(VoucherKind kind, const TableFilter &filter)
{
    Table *t = m_rules.table(kind);
    if (!t->isActive() && !t->open())
        return failed(t);
    // A modified voucher is posted before the filter changes. A refused post leaves the filter as
    // it was.
    if (t->isEditing() && t->isModified() && !t->post())
        return failed(t);
    // An empty filter also switches filtering off, so every row shows.
    if (!t->setFilter(filter) || !t->setFiltered(!filter.isEmpty()))
        return failed(t);
    return Result::success().set(QStringLiteral("Count"), t->recordCount());
}

Result VoucherOperations::search(VoucherKind kind, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return applyFilter(kind, TableFilter());
    bool isNumber = false;
    const qint64 n = text.toLongLong(&isNumber);
    // A whole non-negative number is matched as its normalised text: "007" looks for No1 = "7".
    // Text such as "-3" falls through to the name prefix.
    if (isNumber && n >= 0)
        return applyFilter(kind, TableFilter::equals(No1, QString::number(n)));
    // Names are stored in capitals, as the name box turns them.
    return applyFilter(kind, TableFilter::prefix(Name, text.toUpper()));
}

TableFilter VoucherOperations::listFilter(Effect effect, const QString &namePrefix, const QString &aboutPrefix)
{
    QList<TableFilter> parts;
    switch (effect) {
    // "All" still leaves out the voucher numbered "0".
    case Effect::All: parts << !TableFilter::equals(No1, QStringLiteral("0")); break;
    // Blank and empty stars count alike: both move the party's account.
    case Effect::Debts: parts << !TableFilter::equals(Star, QStringLiteral("*")); break;
    // Only vouchers starred exactly "*" are listed as not moving the account.
    case Effect::NoDebts: parts << TableFilter::equals(Star, QStringLiteral("*")); break;
    }
    if (!namePrefix.isEmpty())
        parts << TableFilter::prefix(Name, namePrefix.toUpper());
    if (!aboutPrefix.isEmpty())
        parts << TableFilter::prefix(Bayan, aboutPrefix);
    return TableFilter::allOf(parts);
}

Result VoucherOperations::showList(VoucherKind kind, Effect effect, const QString &namePrefix,
                                   const QString &aboutPrefix)
{
    return applyFilter(kind, listFilter(effect, namePrefix, aboutPrefix));
}

Result VoucherOperations::closeList(VoucherKind kind)
{
    return applyFilter(kind, TableFilter());
}

QStringList VoucherOperations::notPrinted(VoucherKind kind, bool *ok)
{
    Table *t = m_rules.table(kind);
    bool read = false;
    QStringList numbers;
    // A table with no SQL name gives an empty list, and *ok stays false.
    if (!t->sqlName().isEmpty()) {
        const QVariantList rows =
            m_dm.sqlRunner()
                .column(QStringLiteral("SELECT No1 FROM %1 WHERE Printed = ? ORDER BY No1, Name").arg(t->sqlName()),
                        {QStringLiteral("F")}, &read);
        for (const QVariant &v : rows)
            numbers << v.toString();
    }
    if (ok)
        *ok = read;
    return numbers;
}

// ---------------------------------------------------------------------------
// payment headings

QStringList VoucherOperations::headings(bool *ok)
{
    Table *t = m_dm.PayOptTB;
    bool read = false;
    QStringList out;
    if (!t->sqlName().isEmpty()) {
        const QVariantList rows =
            m_dm.sqlRunner().column(QStringLiteral("SELECT Bayan FROM %1 ORDER BY Bayan").arg(t->sqlName()), {}, &read);
        for (const QVariant &v : rows)
            out << v.toString();
    }
    if (ok)
        *ok = read;
    return out;
}

Result VoucherOperations::addHeading(const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty())
        return Result::failure(QStringLiteral("Enter the heading's text."), QStringLiteral("أدخل نص البند."));
    // With HeadingWidth 25, a 26-character heading is refused before the table is opened.
    if (text.size() > HeadingWidth)
        return tooLong(QStringLiteral("A heading"), QStringLiteral("البند"), HeadingWidth);
    Table *t = m_dm.PayOptTB;
    if (!t->isActive() && !t->open())
        return failed(t);
    bool ok = false;
    // A failed read returns an empty list, so the duplicate check passes and the !ok check below
    // reports the failure instead.
    if (headings(&ok).contains(text))
        return Result::failure(QStringLiteral("The heading %1 is in the list already.").arg(text),
                               QStringLiteral("البند %1 موجود في القائمة.").arg(text));
    if (!ok)
        return failed(t, QStringLiteral("The payment headings could not be read."),
                      QStringLiteral("تعذرت قراءة بنود الصرف."));
    if (!t->append() || !t->setValue(Bayan, text) || !t->post()) {
        // The reason is taken before the cancel, so the error the append or post left is the one
        // reported.
        const Result why = failed(t);
        if (t->isEditing())
            t->cancel();
        return why;
    }
    return Result::success().set(Bayan, text).touch(t->objectName());
}

Result VoucherOperations::deleteHeading(const QString &typed)
{
    const QString text = typed.trimmed();
    Table *t = m_dm.PayOptTB;
    if (!t->isActive() && !t->open())
        return failed(t);
    // The match is on the trimmed text exactly as typed; no case is changed.
    if (!t->locate(Bayan, text))
        return Result::failure(QStringLiteral("There is no heading %1.").arg(text),
                               QStringLiteral("لا يوجد بند %1.").arg(text));
    if (!t->deleteRecord())
        return failed(t);
    return Result::success().set(Bayan, text).touch(t->objectName());
}
