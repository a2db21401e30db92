#include "accounts/StockList.h"

#include "accounts/StockMarks.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"

namespace {

Result notComputed()
{
    return Result::failure(QStringLiteral("The stock could not be worked out; see the diagnostic log."),
                           QStringLiteral("تعذر حساب المخزون؛ انظر سجل الأخطاء."));
}

Result notComputed(const QString &code)
{
    return Result::failure(QStringLiteral("The quantity in store of %1 could not be worked out.").arg(code),
                           QStringLiteral("تعذر حساب الكمية الموجودة في المخزن من %1.").arg(code));
}

// The stored date form, compared as text on both engines.
QVariant dateValue(const QDate &d) { return d.toString(Qt::ISODate); }

} // namespace

StockList::StockList(TDbForm &dm) : m_dm(dm) {}

QString StockList::listQuery(const std::optional<QDate> &upTo, QVariantList *binds) const
{
    const QString until = upTo ? QStringLiteral(" AND Date1 <= ?") : QString();
    int dated = 0;
    // One source of quantity: its rows with an item code, signed, limited by
    // the end date when the source is dated.
    auto source = [&](const Table *t, const char *code, const char *quantity, bool dated_) {
        if (dated_ && upTo)
            ++dated;
        return QStringLiteral("SELECT %2 AS ItemCode, Discription, %3 AS q FROM %1 WHERE %2 <> ''%4")
            .arg(t->sqlName(), QString::fromLatin1(code), QString::fromLatin1(quantity), dated_ ? until : QString());
    };
    const QStringList sources{
        source(m_dm.CodeTable, "ItemCode", "0", false),
        source(m_dm.FGoodTB, "ItemCode", "Quantity", false),
        source(m_dm.SaleOneTable, "ItemCode", "-Quantity", true),
        source(m_dm.BToUsOneTable, "ItemCode", "Quantity", true),
        source(m_dm.BFromUsOneTable, "ItemCode", "-Quantity", true),
        source(m_dm.IndInTb, "Code", "-Cont", true),
        source(m_dm.IndOutTb, "Code", "Cont", true),
        source(m_dm.InvoiceOneTable, "ItemCode", "Quantity", true),
    };
    const QString purchases = m_dm.InvoiceOneTable->sqlName();
    // The latest purchase price: each line dated by its own date (never by
    // a header found by supplier and number, which may be another invoice of
    // the same supplier), and of one date the highest price. An item never
    // bought takes its opening-stock rate, which is dated before the year.
    const QString sql =
        QStringLiteral("WITH moves AS (%1), "
                       "stock AS (SELECT ItemCode, Discription, sum(q) AS q FROM moves GROUP BY ItemCode, Discription), "
                       "bought AS (SELECT ItemCode, max(Date1) AS dt FROM %2 WHERE ItemCode <> '' AND Rate1 IS NOT NULL"
                       " AND Date1 IS NOT NULL%3 GROUP BY ItemCode), "
                       "lastprice AS (SELECT a.ItemCode, max(a.Rate1) AS price FROM %2 a JOIN bought b"
                       " ON a.ItemCode = b.ItemCode AND a.Date1 = b.dt WHERE a.Rate1 IS NOT NULL GROUP BY a.ItemCode) "
                       "SELECT s.ItemCode, s.Discription, coalesce(s.q, 0) AS Quantity,"
                       " coalesce(p.price, o.Rate, 0) AS RateStr,"
                       " CASE WHEN coalesce(s.q, 0) < coalesce(c.NotLes, 0) THEN 'Down!' ELSE ' ' END AS DownStr"
                       " FROM stock s LEFT JOIN %4 c ON c.ItemCode = s.ItemCode"
                       " LEFT JOIN lastprice p ON p.ItemCode = s.ItemCode"
                       " LEFT JOIN %5 o ON o.ItemCode = s.ItemCode"
                       " WHERE (c.IsService IS NULL OR c.IsService = 0)"
                       " AND s.ItemCode NOT LIKE ? ESCAPE '!' AND s.ItemCode NOT LIKE ? ESCAPE '!'")
            .arg(sources.join(QStringLiteral(" UNION ALL ")), purchases, until, m_dm.CodeTable->sqlName(),
                 m_dm.FGoodTB->sqlName());
    if (upTo)
        for (int i = 0; i <= dated; ++i)   // the sources, then the purchase prices
            *binds << dateValue(*upTo);
    // Discount and addition lines are not goods.
    *binds << QStringLiteral("%-!%!%%") << QStringLiteral("%+!%!%%");
    return sql;
}

Result StockList::rebuild(const std::optional<QDate> &upTo, bool keepYearChanged)
{
    for (Table *t : {m_dm.CodeTable, m_dm.FGoodTB, m_dm.SaleOneTable, m_dm.BToUsOneTable, m_dm.BFromUsOneTable,
                     m_dm.IndInTb, m_dm.IndOutTb, m_dm.InvoiceOneTable, m_dm.Code2Table})
        if (!t->isBound() || t->sqlName().isEmpty())
            return notComputed();
    SqlRunner &sql = m_dm.sqlRunner();
    TableCreator(m_dm.database(), sql, m_dm.appState()).createWorkingIfMissing(QStringLiteral("Store1"));
    StockMarks &marks = StockMarks::of(m_dm);
    marks.rebuildStarting();
    const QString store = m_dm.Code2Table->sqlName();
    QVariantList binds;
    const QString list = listQuery(upTo, &binds);
    const bool built =
        sql.DoSql(QStringLiteral("DELETE FROM %1").arg(store))
        && sql.DoSql(QStringLiteral("INSERT INTO %1 (CNO, ItemCode, Discription, Quantity, RateStr, DownStr) "
                                    "SELECT row_number() OVER (ORDER BY ItemCode, Discription), ItemCode, Discription,"
                                    " Quantity, RateStr, DownStr FROM (%2) x")
                         .arg(store, list),
                     binds);
    if (!built) {
        m_dm.appState().StockDirty = true;
        return notComputed();
    }
    Result r = value();
    const QVariant items = sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(store));
    if (!r || !items.isValid()) {
        m_dm.appState().StockDirty = true;
        return r ? notComputed() : r;
    }
    r.set(QStringLiteral("Items"), items.toInt());
    if (!marks.rebuildDone(upTo, keepYearChanged))
        r.say(marks.failure(false), marks.failure(true));
    if (m_dm.Code2Table->isActive())
        m_dm.Code2Table->refresh();
    return r.touch(m_dm.Code2Table->objectName());
}

Result StockList::checkIfDirty(const std::optional<QDate> &upTo)
{
    if (!StockMarks::of(m_dm).isDirty(upTo)) {
        Result r = value();
        return r ? r.set(QStringLiteral("Rebuilt"), false) : r;
    }
    Result r = rebuild(upTo);
    return r ? r.set(QStringLiteral("Rebuilt"), true) : r;
}

Result StockList::value()
{
    const std::optional<double> total = m_dm.sqlRunner().sum(
        QStringLiteral("SELECT sum(Quantity * RateStr) FROM %1").arg(m_dm.Code2Table->sqlName()));
    if (!total)
        return notComputed();
    return Result::success().set(QStringLiteral("Value"), *total);
}

Result StockList::inStore(const QString &code)
{
    auto term = [&](const Table *t, const char *codeColumn, const char *quantity) {
        return QStringLiteral("(SELECT coalesce(sum(%3), 0) FROM %1 WHERE %2 = ?)")
            .arg(t->sqlName(), QString::fromLatin1(codeColumn), QString::fromLatin1(quantity));
    };
    for (const Table *t : {m_dm.FGoodTB, m_dm.SaleOneTable, m_dm.BToUsOneTable, m_dm.BFromUsOneTable, m_dm.IndInTb,
                           m_dm.IndOutTb, m_dm.InvoiceOneTable})
        if (!t->isBound() || t->sqlName().isEmpty())
            return notComputed(code);
    const QString sql = QStringLiteral("SELECT %1 + %2 + %3 + %4 - %5 - %6 - %7")
                            .arg(term(m_dm.InvoiceOneTable, "ItemCode", "Quantity"),
                                 term(m_dm.FGoodTB, "ItemCode", "Quantity"),
                                 term(m_dm.BToUsOneTable, "ItemCode", "Quantity"), term(m_dm.IndOutTb, "Code", "Cont"),
                                 term(m_dm.SaleOneTable, "ItemCode", "Quantity"),
                                 term(m_dm.BFromUsOneTable, "ItemCode", "Quantity"), term(m_dm.IndInTb, "Code", "Cont"));
    QVariantList binds;
    for (int i = 0; i < 7; ++i)
        binds << code;
    const std::optional<double> q = m_dm.sqlRunner().sum(sql, binds);
    if (!q)
        return notComputed(code);
    return Result::success().set(QStringLiteral("Quantity"), *q);
}
