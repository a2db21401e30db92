/*
 * Creates, finds, removes, redates and recosts manufacturing operations, each an IndTb header row
 * with material lines in IndInTb and product lines in IndOutTb, joined by ID and numbered by ID1.
 * Writes first pass locked(), which combines the open-year check with the previous-data lock, then
 * run inside a UnitOfWork; a fail lambda cancels pending edits, rolls back and refreshes the
 * views. Cost is computed by ManufacturingRules::storeCost() after the lines are written and read
 * back from the header. find() leaves IndTb positioned on the operation, and findOpen(), remove()
 * and redate() rely on that current row.
 */
#include "documents/Dates.h"
#include "accounts/Manufacturing.h"

#include "accounts/ManufacturingRules.h"
#include "app/PrevDataLock.h"
#include "app/TabPages.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/UnitOfWork.h"

namespace {

const QString ID = QStringLiteral("ID");
const QString ID1 = QStringLiteral("ID1");
const QString IDate = QStringLiteral("IDate");
const QString Cost = QStringLiteral("Cost");
const QString Note = QStringLiteral("Note");
const QString Code = QStringLiteral("Code");
const QString Discription = QStringLiteral("Discription");
const QString Cont = QStringLiteral("Cont");
const QString Rate = QStringLiteral("Rate");

Result busy()
{
    return Result::failure(QStringLiteral("The books are in use on another workstation; try again."),
                           QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى."));
}

// Picks the most specific message: the rules' own failure, then the table's last error, then a
// general one.
Result failedOn(const Table *t, const ManufacturingRules &rules)
{
    if (!rules.lastFailure(false).isEmpty())
        return Result::failure(rules.lastFailure(false), rules.lastFailure(true));
    if (t && t->lastError().isError())
        return Result::failure(t->lastError().english, t->lastError().arabic);
    return Result::failure(QStringLiteral("The operation could not be stored; nothing of it was kept."),
                           QStringLiteral("تعذر حفظ العملية؛ لم يُحفظ منها شيء."));
}

Result notFound(int id)
{
    return Result::failure(QStringLiteral("There is no manufacturing operation %1.").arg(id),
                           QStringLiteral("لا توجد عملية تصنيع رقم %1.").arg(id));
}

} // namespace

// ManufacturingRules::of is called at construction, before any operation touches the tables.
Manufacturing::Manufacturing(TDbForm &dm) : m_dm(dm) { ManufacturingRules::of(dm); }

Result Manufacturing::locked(const QDate &date) const
{
    const AppState &s = m_dm.appState();
    // Both checks must pass: a date outside the open year fails first, then a date the
    // previous-data option no longer allows changing.
    if (const Result inYear =
            Dates::dateInOpenYear(date, s.OpenYear, {QStringLiteral("عملية تصنيع"), QStringLiteral("an operation")});
        !inYear)
        return inYear;
    const PrevDataLock::Decision lock =
        PrevDataLock::decide(TabPage::Industry, s.Options.ChangePrevData, s.OpenYear, s.clock.today(), date);
    if (lock.locked)
        return Result::failure(lock.english, lock.arabic);
    return Result::success();
}

Result Manufacturing::describe(const QString &code, QString *text) const
{
    bool read = false;
    const QVariantList found = m_dm.sqlRunner().column(
        QStringLiteral("SELECT Discription FROM %1 WHERE ItemCode = ?").arg(m_dm.CodeTable->sqlName()), {code}, &read);
    if (!read)
        return Result::failure(QStringLiteral("The item catalogue could not be read."),
                               QStringLiteral("تعذرت قراءة دليل المواد."));
    // An item code with no catalogue row is refused; when several rows match, the first
    // Discription is used.
    if (found.isEmpty())
        return Result::failure(QStringLiteral("The item %1 is not in the catalogue.").arg(code),
                               QStringLiteral("المادة %1 غير موجودة في دليل المواد.").arg(code));
    *text = found.first().toString();
    return Result::success();
}

Result Manufacturing::create(const QDate &date, const QString &note, const QList<Material> &materials,
                             const QList<Product> &products)
{
    // An invalid date stands for today.
    const QDate day = date.isValid() ? date : m_dm.appState().clock.today();
    if (Result r = locked(day); !r)
        return r;
    ManufacturingRules &rules = ManufacturingRules::of(m_dm);
    rules.clearFailure();
    Table *op = m_dm.IndTb;
    Table *in = m_dm.IndInTb;
    Table *out = m_dm.IndOutTb;
    for (Table *t : {op, in, out})
        if (!t->isActive() && !t->open())
            return failedOn(t, rules);
    SqlRunner &sql = m_dm.sqlRunner();
    // Every code is checked before anything is written: a refused operation
    // leaves no mark behind either.
    QStringList materialTexts, productTexts;
    // Descriptions are looked up here, outside the transaction, so an unknown code is refused
    // before any row is written.
    for (const Material &m : materials) {
        QString text;
        if (Result r = describe(m.code, &text); !r)
            return r;
        materialTexts << text;
    }
    for (const Product &p : products) {
        QString text;
        if (Result r = describe(p.code, &text); !r)
            return r;
        productTexts << text;
    }

    UnitOfWork unit(m_dm.database());
    // An inactive unit means the database could not be taken for this workstation's transaction.
    if (!unit.isActive())
        return busy();
    // Lines are cancelled before the header and the rollback comes before the refresh, so the
    // views reread the tables without the rows just undone.
    auto fail = [&](const Result &why) {
        for (Table *t : {in, out, op})
            if (t->isEditing())
                t->cancel();
        unit.rollback();
        for (Table *t : {op, in, out})
            t->refresh();
        return why;
    };
    if (!op->append() || !op->setValue(IDate, day) || !op->setValue(Note, note) || !op->post())
        return fail(failedOn(op, rules));
    // The header's ID is read only after post(), since it is assigned when the row is stored, and
    // every line below is keyed to it.
    const int id = op->asInt(ID);
    // Lines are numbered 1, 2, ... in the order given.
    for (int i = 0; i < materials.size(); ++i) {
        const Material &m = materials[i];
        if (!in->append() || !in->setValue(ID, id) || !in->setValue(ID1, i + 1) || !in->setValue(Code, m.code)
            || !in->setValue(Discription, materialTexts[i]) || !in->setValue(Cont, m.quantity)
            || !in->setValue(Rate, m.rate) || !in->post())
            return fail(failedOn(in, rules));
    }
    for (int i = 0; i < products.size(); ++i) {
        const Product &p = products[i];
        if (!out->append() || !out->setValue(ID, id) || !out->setValue(ID1, i + 1) || !out->setValue(Code, p.code)
            || !out->setValue(Discription, productTexts[i]) || !out->setValue(Cont, p.quantity) || !out->post())
            return fail(failedOn(out, rules));
    }
    // The cost is computed after every line is posted and before the commit, so it is stored in
    // the same transaction as the lines.
    if (!rules.storeCost(id))
        return fail(failedOn(nullptr, rules));
    // The stored Cost is read back from the header for the result, rather than recomputed here.
    const std::optional<double> cost =
        sql.sum(QStringLiteral("SELECT Cost FROM %1 WHERE ID = ?").arg(op->sqlName()), {id});
    if (!cost || !unit.commit())
        return fail(failedOn(nullptr, rules));
    op->refresh();
    // After the commit the header view is refreshed and set on the new operation, so a screen
    // shows what was just made.
    op->locate(ID, id);
    return Result::success().set(ID, id).set(Cost, *cost).touch(op->objectName()).touch(in->objectName()).touch(
        out->objectName());
}

Result Manufacturing::find(int id)
{
    Table *op = m_dm.IndTb;
    if (!op->isActive() && !op->open())
        return failedOn(op, ManufacturingRules::of(m_dm));
    for (Table *t : {m_dm.IndInTb, m_dm.IndOutTb})
        if (!t->isActive() && !t->open())
            return failedOn(t, ManufacturingRules::of(m_dm));
    // Refreshed before locating, so operations written since the table was opened can be found.
    op->refresh();
    if (!op->locate(ID, id))
        return notFound(id);
    return Result::success()
        .set(ID, id)
        .set(IDate, op->asDate(IDate))
        .set(Cost, op->asDouble(Cost))
        .set(Note, op->asString(Note));
}

Result Manufacturing::findOpen(int id)
{
    Result r = find(id);
    if (!r)
        return r;
    // Checked against the date stored on the operation: an operation in a locked period can be
    // found but not changed.
    if (Result lock = locked(m_dm.IndTb->asDate(IDate)); !lock)
        return lock;
    return r;
}

Result Manufacturing::remove(int id)
{
    if (Result r = findOpen(id); !r)
        return r;
    Table *op = m_dm.IndTb;
    ManufacturingRules &rules = ManufacturingRules::of(m_dm);
    rules.clearFailure();
    // Deletes the row find() left current, the operation just checked.
    if (!op->deleteRecord())
        return failedOn(op, rules);
    for (Table *t : {m_dm.IndInTb, m_dm.IndOutTb})
        t->refresh();
    return Result::success().set(ID, id).touch(op->objectName());
}

Result Manufacturing::redate(int id, const QDate &date)
{
    Result r = find(id);
    if (!r)
        return r;
    Table *op = m_dm.IndTb;
    // Both the stored date and the new one must be open: an operation can neither leave a locked
    // period nor enter one.
    for (const QDate &d : {op->asDate(IDate), date})
        if (Result lock = locked(d); !lock)
            return lock;
    ManufacturingRules &rules = ManufacturingRules::of(m_dm);
    rules.clearFailure();
    if (!op->edit() || !op->setValue(IDate, date) || !op->post()) {
        // The message is taken before cancel(), since failedOn reads the table's last error.
        const Result why = failedOn(op, rules);
        if (op->isEditing())
            op->cancel();
        return why;
    }
    for (Table *t : {m_dm.IndInTb, m_dm.IndOutTb})
        t->refresh();
    return Result::success().set(ID, id).set(IDate, date).touch(op->objectName());
}

Result Manufacturing::recost(int id)
{
    Result r = find(id);
    if (!r)
        return r;
    ManufacturingRules &rules = ManufacturingRules::of(m_dm);
    rules.clearFailure();
    if (!rules.storeCost(id))
        return failedOn(nullptr, rules);
    // Read again after storeCost so the result gives the stored Cost.
    r = find(id);
    return r ? Result::success().set(Cost, r.value(Cost)) : r;
}

Result Manufacturing::addLine(int id, Side side, const QString &code)
{
    if (Result r = findOpen(id); !r)
        return r;
    Table *op = m_dm.IndTb;
    QString text;
    if (Result known = describe(code, &text); !known)
        return known;
    ManufacturingRules &rules = ManufacturingRules::of(m_dm);
    rules.clearFailure();
    const bool material = side == Side::Materials;
    Table *lines = material ? m_dm.IndInTb : m_dm.IndOutTb;
    SqlRunner &sql = m_dm.sqlRunner();
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return busy();
    auto fail = [&](const Result &why) {
        if (lines->isEditing())
            lines->cancel();
        unit.rollback();
        lines->refresh();
        return why;
    };
    bool read = false;
    const QVariantList highest =
        sql.column(QStringLiteral("SELECT MAX(ID1) FROM %1 WHERE ID = ?").arg(lines->sqlName()), {id}, &read);
    if (!read)
        return fail(failedOn(lines, rules));
    const int next = (highest.isEmpty() || highest.first().isNull() ? 0 : highest.first().toInt()) + 1;
    if (!lines->append() || !lines->setValue(ID, id) || !lines->setValue(ID1, next) || !lines->setValue(Code, code)
        || !lines->setValue(Discription, text) || !lines->setValue(Cont, 1)
        || (material && !lines->setValue(Rate, 0)) || !lines->post())
        return fail(failedOn(lines, rules));
    // Only material lines enter the cost, so only a material line triggers storeCost.
    if (material && !rules.storeCost(id))
        return fail(failedOn(nullptr, rules));
    if (!unit.commit())
        return fail(failedOn(nullptr, rules));
    op->refresh();
    op->locate(ID, id);
    // The new line is located by its full key, operation ID and line number.
    lines->locate({ID, ID1}, {id, next});
    return Result::success().set(ID1, next).touch(op->objectName()).touch(lines->objectName());
}

Result Manufacturing::renumber(int id, Side side)
{
    if (Result r = findOpen(id); !r)
        return r;
    Table *lines = side == Side::Materials ? m_dm.IndInTb : m_dm.IndOutTb;
    // The order the user sees is the order numbered.
    QList<int> numbers;
    // The numbers are taken in the order the rows stand in the view, skipping rows not yet posted.
    for (int row = 0; row < lines->rowCount(); ++row)
        if (!lines->isPendingRow(row))
            numbers << lines->valueAt(row, ID1).toInt();
    SqlRunner &sql = m_dm.sqlRunner();
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return busy();
    const QString update = QStringLiteral("UPDATE %1 SET ID1 = ? WHERE ID = ? AND ID1 = ?").arg(lines->sqlName());
    // Two steps, so that no line ever takes a number another still holds:
    // first out of the way (negative), then into place.
    int changed = 0;
    bool ok = true;
    // Example: lines numbered 2, 1, 3 in view order. First pass: 2 becomes -1 and 1 becomes -2; 3
    // is already in place and is skipped in both passes. Second pass: -1 becomes 1 and -2 becomes
    // 2, so changed is 2.
    for (int p = 0; ok && p < numbers.size(); ++p)
        if (numbers[p] != p + 1)
            ok = sql.DoSql(update, {-(p + 1), id, numbers[p]});
    for (int p = 0; ok && p < numbers.size(); ++p)
        if (numbers[p] != p + 1) {
            ok = sql.DoSql(update, {p + 1, id, -(p + 1)});
            ++changed;
        }
    // Any failed update rolls back both passes together, so the lines keep their old numbers.
    if (!ok || !unit.commit()) {
        unit.rollback();
        lines->refresh();
        return Result::failure(QStringLiteral("The lines could not be numbered again; they are as they were."),
                               QStringLiteral("تعذر ترقيم الأسطر من جديد؛ بقيت كما كانت."));
    }
    lines->refresh();
    // Moves to the first line after the refresh, whose order now matches the numbers.
    lines->first();
    return Result::success().set(QStringLiteral("Lines"), changed).touch(lines->objectName());
}
