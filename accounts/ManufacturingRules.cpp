/*
 * Attaches the manufacturing rules to the data module's table objects: operations (IndTb),
 * material lines (IndInTb), product lines (IndOutTb) and opening stock (FGoodTB). One instance per
 * TDbForm, parented to it and found again through of(). Operation hooks carry their lines along
 * with set-based SQL when the operation is re-dated or deleted, and material-line hooks recompute
 * Tot and then the operation's Cost. Each save or delete marks its stock month through StockMarks.
 * A failing step calls refuse(), which aborts the table action and keeps both messages for
 * lastFailure() until clearFailure().
 */
#include "accounts/ManufacturingRules.h"

#include "accounts/StockMarks.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/RuleRegistry.h"
#include "data/SqlRunner.h"

#include <algorithm>

namespace {
// Registration calls of() when a data module is built, so the hooks are in place before any of
// these tables is edited.
const RuleRegistration manufacturingRules(QStringLiteral("accounts.manufacturing"),
                                          [](TDbForm &dm) { ManufacturingRules::of(dm); });

const QString ID = QStringLiteral("ID");
const QString IDate = QStringLiteral("IDate");
const QString Cost = QStringLiteral("Cost");
const QString Date1 = QStringLiteral("Date1");
const QString Cont = QStringLiteral("Cont");
const QString Rate = QStringLiteral("Rate");
const QString Tot = QStringLiteral("Tot");
const QString Quantity = QStringLiteral("Quantity");
const QString Amount = QStringLiteral("Amount");
} // namespace

ManufacturingRules::ManufacturingRules(TDbForm &dm) : QObject(&dm), m_dm(dm)
{
    setObjectName(QStringLiteral("ManufacturingRules"));
    // Registering as an extension lets of() find this object later instead of building a second
    // one that would attach every hook again.
    dm.addExtension(staticMetaObject, this);
    using E = Table::Event;
    dm.IndTb->addHook(E::AfterInsert, [this](Table &t) { IndTbAfterInsert(t); });
    dm.IndTb->addHook(E::BeforePost, [this](Table &t) { IndTbBeforePost(t); });
    dm.IndTb->addHook(E::BeforeDelete, [this](Table &t) { IndTbBeforeDelete(t); });
    dm.IndInTb->addHook(E::BeforePost, [this](Table &t) { IndInTbBeforePost(t); });
    dm.IndInTb->addHook(E::AfterPost, [this](Table &t) { IndInTbAfterChange(t, t.asInt(ID)); });
    dm.IndInTb->addHook(E::BeforeDelete, [this](Table &t) {
        // After the delete the row is gone, so the material line's operation number is kept here
        // for the AfterDelete hook that recosts that operation.
        m_deletedFrom = t.asInt(ID);
        StockMarks::of(m_dm).raiseFor(t, t.asDate(Date1));
    });
    dm.IndInTb->addHook(E::AfterDelete, [this](Table &t) { IndInTbAfterChange(t, m_deletedFrom); });
    dm.IndOutTb->addHook(E::BeforePost, [this](Table &t) { IndOutTbBeforePost(t); });
    dm.IndOutTb->addHook(E::BeforeDelete,
                         [this](Table &t) { StockMarks::of(m_dm).raiseFor(t, t.asDate(Date1)); });
    dm.FGoodTB->onFieldChange(Rate, [this](Table &t, const QString &) { FGoodTBRateChange(t); });
    dm.FGoodTB->addHook(E::AfterPost, [this](Table &t) { FGoodTBAfterPost(t); });
    // Deleting opening stock passes no date and the flag true, the same marking FGoodTBAfterPost
    // does after a save.
    dm.FGoodTB->addHook(E::BeforeDelete, [this](Table &t) { StockMarks::of(m_dm).raiseFor(t, QDate(), true); });
}

ManufacturingRules &ManufacturingRules::of(TDbForm &dm)
{
    // The new instance is owned by dm through its QObject parent, so the returned reference lives
    // as long as the data module.
    if (auto *rules = dm.extension<ManufacturingRules>())
        return *rules;
    return *new ManufacturingRules(dm);
}

void ManufacturingRules::refuse(Table &t, const QString &english, const QString &arabic)
{
    m_failureEnglish = english;
    m_failureArabic = arabic;
    // The messages are stored before the abort, so a caller can read the reason through
    // lastFailure() once the table action has failed.
    t.abort(english, arabic);
}

void ManufacturingRules::clearFailure()
{
    m_failureEnglish.clear();
    m_failureArabic.clear();
}

qint64 ManufacturingRules::nextNumber(bool *ok)
{
    // coalesce makes an empty table give 0, so an invalid variant can only mean the query failed.
    const QVariant top = m_dm.sqlRunner().scalar(QStringLiteral("SELECT coalesce(max(ID), 0) FROM %1").arg(m_dm.IndTb->sqlName()));
    *ok = top.isValid();
    // Example: highest ID 40 and NextIndNo 100 give max(40, 99) + 1 = 100; highest 120 gives 121;
    // an empty table with NextIndNo 0 gives max(0, -1) + 1 = 1.
    return std::max<qint64>(top.toLongLong(), qint64(m_dm.appState().NextIndNo) - 1) + 1;
}

bool ManufacturingRules::storeCost(int id)
{
    // One statement sums and writes, and coalesce gives an operation without material lines a cost
    // of 0 rather than NULL. The id is bound twice, once for the subquery and once for the row.
    return m_dm.sqlRunner().DoSql(
        QStringLiteral("UPDATE %1 SET Cost = (SELECT coalesce(sum(Tot), 0) FROM %2 WHERE ID = ?) WHERE ID = ?")
            .arg(m_dm.IndTb->sqlName(), m_dm.IndInTb->sqlName()),
        {id, id});
}

// ---------------------------------------------------------------------------
// operations

void ManufacturingRules::IndTbAfterInsert(Table &t)
{
    bool ok = false;
    const qint64 number = nextNumber(&ok);
    // A failed read aborts the insert before any field is set, so no row with a guessed number is
    // posted.
    if (!ok) {
        refuse(t, QStringLiteral("The number of the new operation could not be read."),
               QStringLiteral("تعذرت قراءة رقم العملية الجديدة."));
        return;
    }
    t.setValue(ID, number);
    t.setValue(Cost, 0.0);
    t.setValue(IDate, m_dm.appState().clock.today());
}

void ManufacturingRules::IndTbBeforePost(Table &t)
{
    // The stock check reads the lines' own dates: a re-dated operation takes
    // its lines along, and both months change.
    const int id = t.asInt(ID);
    const QDate date = t.asDate(IDate);
    SqlRunner &sql = m_dm.sqlRunner();
    bool read = true;
    const QVariantList stored =
        sql.column(QStringLiteral("SELECT IDate FROM %1 WHERE ID = ?").arg(t.sqlName()), {id}, &read);
    if (!read) {
        refuse(t, QStringLiteral("The operation could not be read again; nothing was stored."),
               QStringLiteral("تعذرت قراءة العملية؛ لم يُحفظ شيء."));
        return;
    }
    // A row not yet stored (a new operation) leaves `before` invalid and the lines untouched; the
    // stored date is read back as ISO text.
    const QDate before = stored.isEmpty() ? QDate() : QDate::fromString(stored.first().toString(), Qt::ISODate);
    if (!stored.isEmpty() && before != date) {
        // An invalid date is written as a null string, so the lines' Date1 becomes NULL along with
        // the operation's.
        const QVariant value = date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant(QMetaType(QMetaType::QString));
        for (const Table *lines : {m_dm.IndInTb, m_dm.IndOutTb})
            if (!sql.DoSql(QStringLiteral("UPDATE %1 SET Date1 = ? WHERE ID = ?").arg(lines->sqlName()), {value, id})) {
                refuse(t, QStringLiteral("The lines of the operation could not take its new date; nothing was stored."),
                       QStringLiteral("تعذر نقل أسطر العملية إلى تاريخها الجديد؛ لم يُحفظ شيء."));
                return;
            }
        // The old month is marked as well because the lines' stock leaves it; the new month is
        // marked for every post.
        StockMarks::of(m_dm).raiseFor(t, before);
    }
    StockMarks::of(m_dm).raiseFor(t, date);
}

void ManufacturingRules::IndTbBeforeDelete(Table &t)
{
    const int id = t.asInt(ID);
    SqlRunner &sql = m_dm.sqlRunner();
    // Lines go first; if either delete fails, the operation's delete is aborted.
    for (const Table *lines : {m_dm.IndInTb, m_dm.IndOutTb})
        if (!sql.DoSql(QStringLiteral("DELETE FROM %1 WHERE ID = ?").arg(lines->sqlName()), {id})) {
            refuse(t, QStringLiteral("The lines of the operation could not be deleted; nothing was deleted."),
                   QStringLiteral("تعذر حذف أسطر العملية؛ لم يُحذف شيء."));
            return;
        }
    StockMarks::of(m_dm).raiseFor(t, t.asDate(IDate));
}

// ---------------------------------------------------------------------------
// lines

void ManufacturingRules::IndInTbBeforePost(Table &t)
{
    // Tot is read-only and is opened only for this write. Example: Cont 3 at Rate 2.5 stores Tot
    // 7.5.
    t.setReadOnly(Tot, false);
    t.setValue(Tot, t.asDouble(Cont) * t.asDouble(Rate));
    t.setReadOnly(Tot, true);
    const Table *op = t.master();
    // A line with a master takes the operation's date; otherwise it keeps its own Date1.
    const QDate date = op ? op->asDate(IDate) : t.asDate(Date1);
    t.setValue(Date1, date);
    StockMarks::of(m_dm).raiseFor(t, date);
}

void ManufacturingRules::IndInTbAfterChange(Table &t, int id)
{
    // The operation costs what its materials cost; a cost that could not be
    // stored fails the change of the line.
    if (!storeCost(id)) {
        refuse(t, QStringLiteral("The cost of the operation could not be stored; the line was not changed."),
               QStringLiteral("تعذر حفظ كلفة العملية؛ لم يتغير السطر."));
        return;
    }
    Table *op = m_dm.IndTb;
    // The shown operation row is refreshed only when it is the operation just recosted.
    if (!op->isActive() || op->currentRow() < 0 || op->asInt(ID) != id)
        return;
    // The cost is read back from the table, so the row shows exactly what storeCost wrote; a
    // failed read leaves the row as it is.
    const std::optional<double> cost = m_dm.sqlRunner().sum(
        QStringLiteral("SELECT Cost FROM %1 WHERE ID = ?").arg(op->sqlName()), {id});
    if (!cost)
        return;
    // A row being edited takes the stored cost into its pending values, so its later post does not
    // write back the old cost.
    if (op->isEditing()) {
        op->setValue(Cost, *cost);
    } else if (op->edit()) {
        // Fetches the stored row, cost included.
        op->cancel();
    }
}

// Product lines carry no cost; they only take the operation's date and mark its stock month.
void ManufacturingRules::IndOutTbBeforePost(Table &t)
{
    const Table *op = t.master();
    const QDate date = op ? op->asDate(IDate) : t.asDate(Date1);
    t.setValue(Date1, date);
    StockMarks::of(m_dm).raiseFor(t, date);
}

// ---------------------------------------------------------------------------
// opening stock

void ManufacturingRules::FGoodTBRateChange(Table &t)
{
    // Only a new rate recomputes the amount; ">0" recomputes them all.
    if (t.isEditing())
        t.setValue(Amount, t.asDouble(Rate) * t.asDouble(Quantity));
}

// Every post of opening stock marks all months, whichever field changed.
void ManufacturingRules::FGoodTBAfterPost(Table &t) { StockMarks::of(m_dm).raiseFor(t, QDate(), true); }
