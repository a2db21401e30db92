/*
 * Edits OldTable, the open year's opening balances. insertReservedRows adds the missing reserved
 * rows 0 to 2 within a single UnitOfWork. setOldDebt checks the previous-data lock and field
 * widths, finds the row by number (and name), then edits or appends it and posts, so VoucherRules
 * can refuse the save. Failures become Result values that prefer the table's own error text, and
 * then VoucherRules' message when its rule refused the post.
 */
#include "accounts/OldDebts.h"

#include "accounts/VoucherRules.h"
#include "app/PrevDataLock.h"
#include "app/TabPages.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/UnitOfWork.h"
#include "accounts/VoucherFields.h"

#include <tuple>

using namespace VoucherFields;

namespace {


// The table's own error, when it has one, is more precise than the generic message.
Result failedOn(const Table *t, const QString &english, const QString &arabic)
{
    if (t && t->lastError().isError())
        return Result::failure(t->lastError().english, t->lastError().arabic);
    return Result::failure(english, arabic);
}

Result notStored(const Table *t)
{
    return failedOn(t, QStringLiteral("The old debts could not be stored; nothing was kept."),
                    QStringLiteral("تعذر حفظ الذمم القديمة؛ لم يُحفظ شيء."));
}

}   // namespace

OldDebts::OldDebts(TDbForm &dm) : m_dm(dm)
{
    // Building the rules here attaches OldTable's rule before any row is edited through this
    // object.
    VoucherRules::of(dm);
}

QDate OldDebts::openingDate() const
{
    // The last day of the year before OpenYear, the day before the open year begins.
    return QDate(m_dm.appState().OpenYear - 1, 12, 31);
}

Result OldDebts::insertReservedRows()
{
    Table *t = m_dm.OldTable;
    // A closed table is opened; if it cannot be opened, nothing is inserted.
    if (!t->isActive() && !t->open())
        return notStored(t);
    const bool arabic = m_dm.appState().MyArabic;
    struct Reserved {
        int no;
        const char *arabic;
        const char *english;
    };
    static const Reserved reserved[] = {
        {0, "الرأسمال", "FM"},
        {1, "البضاعة", "Stock"},
        {2, "الصندوق", "Cash"},
    };
    // All reserved rows are inserted within one unit, so a failure on any of them rolls back those
    // already posted; an inactive unit is reported as the books being in use elsewhere.
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return Result::failure(QStringLiteral("The books are in use on another workstation; try again."),
                               QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى."));
    int inserted = 0;
    for (const Reserved &r : reserved) {
        const QVariant count =
            m_dm.sqlRunner().scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE No1 = ?").arg(t->sqlName()), {r.no});
        if (!count.isValid())
            return failedOn(t, QStringLiteral("The old debts could not be read."),
                            QStringLiteral("تعذرت قراءة الذمم القديمة."));
        // A number already stored is skipped whatever its name or amount, so a stored row is never
        // changed.
        if (count.toInt() > 0)
            continue;
        const QString name = arabic ? QString::fromUtf8(r.arabic) : QString::fromLatin1(r.english);
        if (!t->append() || !t->setValue(No1, r.no) || !t->setValue(Name, name) || !t->setValue(Amount, 0.0)
            || !t->setValue(Date1, openingDate()) || !t->post()) {
            // The reason is taken first, while the table's error still describes the failed step.
            const Result why = notStored(t);
            unit.rollback();
            if (t->isEditing())
                t->cancel();
            return why;
        }
        ++inserted;
    }
    if (!unit.commit())
        return notStored(t);
    Result r = Result::success().set(QStringLiteral("Inserted"), inserted);
    // The table is reported as changed only when at least one row was added.
    if (inserted > 0)
        r.touch(t->objectName());
    return r;
}

Result OldDebts::setOldDebt(int no1, const Entry &entry)
{
    const AppState &s = m_dm.appState();
    // The decision uses no date, so the lock applies to the whole tab rather than to one row.
    const PrevDataLock::Decision lock =
        PrevDataLock::decide(TabPage::OldDebts, s.Options.ChangePrevData, s.OpenYear, s.clock.today(), QDate());
    if (lock.locked)
        return Result::failure(lock.english, lock.arabic);
    if (no1 < 0)
        return Result::failure(QStringLiteral("An old debt's number is 0 or more."),
                               QStringLiteral("رقم الذمة القديمة صفر أو أكثر."));
    Table *t = m_dm.OldTable;
    if (!t->isActive() && !t->open())
        return notStored(t);
    // An absent optional leaves the field unchanged; a given name is trimmed and stored in
    // capitals.
    const QString name = entry.name ? entry.name->trimmed().toUpper() : QString();
    const QString about = entry.about ? entry.about->trimmed() : QString();
    for (const auto &[field, text, given] :
         {std::tuple{Name, name, bool(entry.name)}, std::tuple{About, about, bool(entry.about)}}) {
        const int width = t->effectiveSize(field);
        // Only given fields with a known width are checked. Example: a width of 30 refuses a
        // 31-character name.
        if (given && width > 0 && text.size() > width)
            return Result::failure(QStringLiteral("%1 may hold at most %2 characters.").arg(field).arg(width),
                                   QStringLiteral("%1 لا يتسع لأكثر من %2 حرفاً.")
                                       .arg(field == Name ? QStringLiteral("الاسم") : QStringLiteral("البيان"))
                                       .arg(width));
    }

    // The row of that number; of that number and name when the name is
    // given and such a row exists.
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE No1 = ?").arg(t->sqlName());
    const QVariant byNumber = m_dm.sqlRunner().scalar(sql, {no1});
    const QVariant byName =
        entry.name ? m_dm.sqlRunner().scalar(sql + QStringLiteral(" AND Name = ?"), {no1, name}) : QVariant(0);
    if (!byNumber.isValid() || !byName.isValid())
        return failedOn(t, QStringLiteral("The old debts could not be read."),
                        QStringLiteral("تعذرت قراءة الذمم القديمة."));
    bool found = false;
    // Example: two rows numbered 21, with a name that matches one of them, locate that row by both
    // fields; without a matching name they are refused; no row of that number appends a new one.
    if (byName.toInt() == 1)
        found = t->locate({No1, Name}, {no1, name});
    else if (byNumber.toInt() == 1)
        found = t->locate(No1, no1);
    else if (byNumber.toInt() > 1)
        return Result::failure(
            QStringLiteral("%1 old debts carry number %2; give the name.").arg(byNumber.toInt()).arg(no1),
            QStringLiteral("%1 ذمم تحمل الرقم %2؛ حدد الاسم.").arg(byNumber.toInt()).arg(no1));
    VoucherRules &rules = VoucherRules::of(m_dm);
    // Clearing first means any failure read after the post comes from this post alone.
    rules.clearFailure();
    // A pending modified edit is posted first so that edit() or append() does not drop it.
    if (t->isEditing() && t->isModified() && !t->post())
        return notStored(t);
    if (found ? !t->edit() : !t->append())
        return notStored(t);
    bool set = true;
    // A new row gets number, amount 0 and the opening date (or the given date) first; the entry's
    // values then override them.
    if (!found)
        set = t->setValue(No1, no1) && t->setValue(Amount, 0.0)
              && t->setValue(Date1, entry.date.isValid() ? entry.date : openingDate());
    set = set && (!entry.name || t->setValue(Name, name)) && (!entry.about || t->setValue(About, about))
          && (!entry.amount || t->setValue(Amount, *entry.amount))
          && (!entry.date.isValid() || t->setValue(Date1, entry.date));
    // A refused post (VoucherRules: a party row without a name) keeps the
    // row as typed.
    if (!set || !t->post()) {
        // A refusal by VoucherRules is reported with its own message instead of the generic one.
        if (!rules.lastFailure(false).isEmpty())
            return Result::failure(rules.lastFailure(false), rules.lastFailure(true));
        return notStored(t);
    }
    return Result::success()
        .set(No1, t->asInt(No1))
        .set(Name, t->asString(Name))
        .set(Amount, t->asDouble(Amount))
        .touch(t->objectName());
}
