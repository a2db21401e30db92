/*
 * Maintains the opening-stock table FGoodTB of the open year. The four changing operations share
 * one shape: check the previous-data lock of the old-debts tab, open a UnitOfWork on the database,
 * change rows through the table or through plain SQL, commit, then refresh the table if it is
 * open. A failed read, a busy workstation or a failed store each comes back as a bilingual Result
 * failure, and no commit is made. value() also writes the summed stock into old-debt row 1 inside
 * the same unit. goodsAtStart() only reads, and skips both the lock and the unit.
 */
#include "accounts/OpeningStock.h"

#include "accounts/ManufacturingRules.h"
#include "accounts/OldDebts.h"
#include "accounts/StockMarks.h"
#include "app/PrevDataLock.h"
#include "app/TabPages.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/UnitOfWork.h"

namespace {

// Column names of FGoodTB. set() writes all six and uses ItemCode, Quantity, Rate and Amount as
// the keys of the values it returns.
const QString ItemCode = QStringLiteral("ItemCode");
const QString No1 = QStringLiteral("No1");
const QString Discription = QStringLiteral("Discription");
const QString Quantity = QStringLiteral("Quantity");
const QString Rate = QStringLiteral("Rate");
const QString Amount = QStringLiteral("Amount");

// Failure returned whenever a UnitOfWork cannot start.
Result busy()
{
    return Result::failure(QStringLiteral("The books are in use on another workstation; try again."),
                           QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى."));
}

// Prefers the table's own last error, so a refused locate, edit or post reports its cause. With no
// table (the SQL-only paths pass nullptr) or no recorded error, it falls back to the generic
// message.
Result notStored(const Table *t)
{
    if (t && t->lastError().isError())
        return Result::failure(t->lastError().english, t->lastError().arabic);
    return Result::failure(QStringLiteral("The opening stock could not be stored; nothing was changed."),
                           QStringLiteral("تعذر حفظ بضاعة أول المدة؛ لم يتغير شيء."));
}

} // namespace

// ManufacturingRules::of is called for dm on construction; its result is not kept.
OpeningStock::OpeningStock(TDbForm &dm) : m_dm(dm) { ManufacturingRules::of(dm); }

// Every operation that changes data calls this first. On a locked old-debts tab it returns the
// lock's own bilingual text and nothing is touched.
Result OpeningStock::locked() const
{
    const AppState &s = m_dm.appState();
    const PrevDataLock::Decision lock =
        PrevDataLock::decide(TabPage::OldDebts, s.Options.ChangePrevData, s.OpenYear, s.clock.today(), QDate());
    if (lock.locked)
        return Result::failure(lock.english, lock.arabic);
    return Result::success();
}

Result OpeningStock::set(const QString &code, std::optional<double> quantity, std::optional<double> rate)
{
    if (Result r = locked(); !r)
        return r;
    Table *t = m_dm.FGoodTB;
    // The table is opened on demand because set() locates and edits through it, unlike the
    // SQL-only operations.
    if (!t->isActive() && !t->open())
        return notStored(t);
    SqlRunner &sql = m_dm.sqlRunner();
    bool read = false;
    // The catalogue description and the stored-row count are read before any unit starts. `read`
    // tells a catalogue query that failed apart from one that found nothing.
    const QVariantList item = sql.column(
        QStringLiteral("SELECT Discription FROM %1 WHERE ItemCode = ?").arg(m_dm.CodeTable->sqlName()), {code}, &read);
    const QVariant stored = sql.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE ItemCode = ?").arg(t->sqlName()), {code});
    if (!read || !stored.isValid())
        return Result::failure(QStringLiteral("The opening stock could not be read."),
                               QStringLiteral("تعذرت قراءة بضاعة أول المدة."));
    // An item already in the opening stock may be changed even if it has left the catalogue. Only
    // a new row needs the catalogue entry, whose description item.first() then supplies.
    const bool found = stored.toInt() > 0;
    if (!found && item.isEmpty())
        return Result::failure(QStringLiteral("The item %1 is not in the catalogue.").arg(code),
                               QStringLiteral("المادة %1 غير موجودة في دليل المواد.").arg(code));
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return busy();
    // Every failure after the unit starts goes through here. The error is captured before cancel
    // and rollback can replace it, the half-made edit or append is dropped, and refresh reloads
    // the table after the rollback.
    auto fail = [&]() {
        const Result why = notStored(t);
        if (t->isEditing())
            t->cancel();
        unit.rollback();
        t->refresh();
        return why;
    };
    if (found) {
        if (!t->locate(ItemCode, code) || !t->edit())
            return fail();
    } else {
        // A new row takes the next No1 after the largest stored one, with coalesce giving 0 on an
        // empty table. With rows numbered up to 7 the new row is 8; the first row ever is 1.
        const QVariant last = sql.scalar(QStringLiteral("SELECT coalesce(max(No1), 0) FROM %1").arg(t->sqlName()));
        if (!last.isValid() || !t->append() || !t->setValue(ItemCode, code) || !t->setValue(No1, last.toInt() + 1)
            || !t->setValue(Discription, item.first()) || !t->setValue(Amount, 0.0))
            return fail();
    }
    // An absent quantity or rate leaves the row's current value as it is; only post writes the
    // row.
    if ((quantity && !t->setValue(Quantity, *quantity)) || (rate && !t->setValue(Rate, *rate)) || !t->post())
        return fail();
    if (!unit.commit())
        return fail();
    // Values are read back from the posted row, so they show what the table holds rather than the
    // arguments.
    return Result::success()
        .set(ItemCode, t->asString(ItemCode))
        .set(Quantity, t->asDouble(Quantity))
        .set(Rate, t->asDouble(Rate))
        .set(Amount, t->asDouble(Amount))
        .touch(t->objectName());
}

Result OpeningStock::import()
{
    if (Result r = locked(); !r)
        return r;
    Table *t = m_dm.FGoodTB;
    SqlRunner &sql = m_dm.sqlRunner();
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return busy();
    const QVariant stored = sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t->sqlName()));
    if (!stored.isValid())
        return notStored(nullptr);
    // Import only fills an empty opening stock; any stored row refuses it, so no item can be
    // listed twice.
    if (stored.toInt() > 0)
        return Result::failure(QStringLiteral("The opening stock is not empty; empty it first to import the catalogue."),
                               QStringLiteral("بضاعة أول المدة ليست فارغة؛ أفرغها أولاً لاستيراد دليل المواد."));
    // One INSERT…SELECT copies every catalogue row. row_number over ItemCode numbers them 1, 2, 3…
    // in code order, Amount starts at 0 and Note empty, and the catalogue's Quantiry and Rate
    // columns fill Quantity and Rate.
    if (!sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, No1, Discription, Quantity, Rate, Amount, Note) "
                                  "SELECT ItemCode, row_number() OVER (ORDER BY ItemCode), Discription, Quantiry, Rate,"
                                  " 0, '' FROM %2")
                       .arg(t->sqlName(), m_dm.CodeTable->sqlName())))
        return notStored(nullptr);
    // Counted again after the insert to report how many rows arrived. Zero means an empty
    // catalogue, and then no mark is raised.
    const QVariant imported = sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t->sqlName()));
    StockMarks &marks = StockMarks::of(m_dm);
    if (!imported.isValid())
        return notStored(nullptr);
    // A failure of marks.raise returns before the commit.
    if (imported.toInt() > 0 && !marks.raise(QDate(), true))
        return Result::failure(marks.failure(false), marks.failure(true));
    if (!unit.commit())
        return notStored(nullptr);
    // Refreshed only when open, since import works by SQL and an unopened table has nothing to
    // reload.
    if (t->isActive())
        t->refresh();
    return Result::success().set(QStringLiteral("Imported"), imported.toInt()).touch(t->objectName());
}

Result OpeningStock::empty()
{
    if (Result r = locked(); !r)
        return r;
    Table *t = m_dm.FGoodTB;
    SqlRunner &sql = m_dm.sqlRunner();
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return busy();
    // Counted before deleting, so the Result reports how many rows went and marks are raised only
    // if any did.
    const QVariant stored = sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t->sqlName()));
    if (!stored.isValid() || !sql.DoSql(QStringLiteral("DELETE FROM %1").arg(t->sqlName())))
        return notStored(nullptr);
    StockMarks &marks = StockMarks::of(m_dm);
    if (stored.toInt() > 0 && !marks.raise(QDate(), true))
        return Result::failure(marks.failure(false), marks.failure(true));
    if (!unit.commit())
        return notStored(nullptr);
    if (t->isActive())
        t->refresh();
    return Result::success().set(QStringLiteral("Deleted"), stored.toInt()).touch(t->objectName());
}

Result OpeningStock::goodsAtStart()
{
    // No lock and no unit, because this only reads. An empty sqlName gives the same failure as a
    // failed sum.
    const QString table = m_dm.FGoodTB->sqlName();
    // Each row's quantity x rate is worked out in SQL with nulls as 0, and only positive products
    // are summed. Rows of 10 x 2.5 and -3 x 4 give 25; the -12 is left out.
    const std::optional<double> goods =
        table.isEmpty() ? std::nullopt
                        : m_dm.sqlRunner().sum(
                              QStringLiteral("SELECT sum(q) FROM (SELECT coalesce(Quantity, 0) * coalesce(Rate, 0) AS q "
                                             "FROM %1) x WHERE q > 0")
                                  .arg(table));
    if (!goods)
        return Result::failure(QStringLiteral("The value of the opening stock could not be worked out."),
                               QStringLiteral("تعذر حساب قيمة بضاعة أول المدة."));
    return Result::success().set(QStringLiteral("GoodsAtStart"), *goods);
}

Result OpeningStock::value()
{
    if (Result r = locked(); !r)
        return r;
    Table *t = m_dm.FGoodTB;
    SqlRunner &sql = m_dm.sqlRunner();
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return busy();
    // Every Amount is stored as quantity x rate first, so the sum below and the grid show the same
    // figure goodsAtStart() computes without storing.
    if (!sql.DoSql(QStringLiteral("UPDATE %1 SET Amount = coalesce(Quantity, 0) * coalesce(Rate, 0)").arg(t->sqlName())))
        return notStored(nullptr);
    const std::optional<double> goods =
        sql.sum(QStringLiteral("SELECT sum(Amount) FROM %1 WHERE Amount > 0").arg(t->sqlName()));
    if (!goods)
        return Result::failure(QStringLiteral("The value of the opening stock could not be worked out."),
                               QStringLiteral("تعذر حساب قيمة بضاعة أول المدة."));
    // Old-debt row 1 is written inside this same unit. insertReservedRows runs before
    // setOldDebt(1, …), and a failure of either returns its Result before the commit.
    OldDebts debts(m_dm);
    Result r = debts.insertReservedRows();
    if (r)
        r = debts.setOldDebt(1, {.name = std::nullopt, .about = std::nullopt, .amount = *goods, .date = QDate()});
    if (!r)
        return r;
    if (!unit.commit())
        return notStored(nullptr);
    if (t->isActive())
        t->refresh();
    // Both the opening-stock table and the old-debts table are touched, as both changed.
    return Result::success()
        .set(QStringLiteral("GoodsAtStart"), *goods)
        .touch(t->objectName())
        .touch(m_dm.OldTable->objectName());
}
