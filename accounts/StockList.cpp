#include "accounts/StockList.h"

#include "accounts/AccountSources.h"
#include "accounts/StockMarks.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"

#include <QHash>

#include <algorithm>
#include <functional>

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

namespace {

// The sources of quantity, each read as its rows with an item code, signed:
// the catalogue (every item, 0), the opening stock (undated, always counts),
// and the dated movements of the year.
struct QuantitySource {
    const Table *table;
    const char *code;
    const char *quantity;
    bool dated;
};
QList<QuantitySource> quantitySources(const TDbForm &dm)
{
    return {
        {dm.CodeTable, "ItemCode", "0", false},
        {dm.FGoodTB, "ItemCode", "Quantity", false},
        {dm.SaleOneTable, "ItemCode", "-Quantity", true},
        {dm.BToUsOneTable, "ItemCode", "Quantity", true},
        {dm.BFromUsOneTable, "ItemCode", "-Quantity", true},
        {dm.IndInTb, "Code", "-Cont", true},
        {dm.IndOutTb, "Code", "Cont", true},
        {dm.InvoiceOneTable, "ItemCode", "Quantity", true},
    };
}

// Discount and addition lines are not goods.
const QString notGoodsLines = QStringLiteral("%1 NOT LIKE ? ESCAPE '!' AND %1 NOT LIKE ? ESCAPE '!'");
QVariantList notGoodsPatterns() { return {QStringLiteral("%-!%!%%"), QStringLiteral("%+!%!%%")}; }

} // namespace

QString StockList::listQuery(const std::optional<QDate> &upTo, QVariantList *binds) const
{
    const QString until = upTo ? QStringLiteral(" AND Date1 <= ?") : QString();
    int dated = 0;
    QStringList sources;
    for (const QuantitySource &src : quantitySources(m_dm)) {
        if (src.dated && upTo)
            ++dated;
        sources << QStringLiteral("SELECT %2 AS ItemCode, Discription, %3 AS q FROM %1 WHERE %2 <> ''%4")
                       .arg(src.table->sqlName(), QString::fromLatin1(src.code), QString::fromLatin1(src.quantity),
                            src.dated ? until : QString());
    }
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
                       " AND %6")
            .arg(sources.join(QStringLiteral(" UNION ALL ")), purchases, until, m_dm.CodeTable->sqlName(),
                 m_dm.FGoodTB->sqlName(), notGoodsLines.arg(QStringLiteral("s.ItemCode")));
    if (upTo)
        for (int i = 0; i <= dated; ++i)   // the sources, then the purchase prices
            *binds << dateValue(*upTo);
    *binds << notGoodsPatterns();
    return sql;
}

Result StockList::valuesAt(QList<QDate> ends, QList<double> *values)
{
    values->clear();
    for (Table *t : {m_dm.CodeTable, m_dm.FGoodTB, m_dm.SaleOneTable, m_dm.BToUsOneTable, m_dm.BFromUsOneTable,
                     m_dm.IndInTb, m_dm.IndOutTb, m_dm.InvoiceOneTable})
        if (!t->isBound() || t->sqlName().isEmpty())
            return notComputed();
    std::sort(ends.begin(), ends.end());
    ends.erase(std::unique(ends.begin(), ends.end()), ends.end());
    if (ends.isEmpty() || !ends.first().isValid())
        return notComputed();
    // Each dated row falls into the first end date on or after its own
    // (0, 1, ...): the value at end i counts the rows of periods 0..i, so
    // one reading of the books serves every end date. Undated rows (the
    // catalogue, the opening stock) count from period 0.
    // The period is found by halving the end dates (a few comparisons a
    // row, not one per end date): a million lines are read once.
    QVariantList periodBinds;
    std::function<QString(int, int)> periodOf = [&](int lo, int hi) -> QString {
        if (lo == hi)
            return QString::number(lo);
        const int mid = (lo + hi) / 2;
        periodBinds << dateValue(ends[mid]);
        const QString low = periodOf(lo, mid);
        return QStringLiteral("CASE WHEN Date1 <= ? THEN %1 ELSE %2 END").arg(low, periodOf(mid + 1, hi));
    };
    const QString period = periodOf(0, int(ends.size()) - 1);
    const QVariant last = dateValue(ends.last());
    QStringList sources;
    QVariantList binds;
    for (const QuantitySource &src : quantitySources(m_dm)) {
        sources << QStringLiteral("SELECT %2 AS ItemCode, %4 AS m, %3 AS q FROM %1 WHERE %2 <> ''%5")
                       .arg(src.table->sqlName(), QString::fromLatin1(src.code), QString::fromLatin1(src.quantity),
                            src.dated ? period : QStringLiteral("0"),
                            src.dated ? QStringLiteral(" AND Date1 <= ?") : QString());
        if (src.dated)
            binds << periodBinds << last;
    }
    // Per item and period, the quantity moved; and of the purchases of
    // each period, the price of its latest date (of one date the highest),
    // as the list values them. Goods only: no service items, no discount
    // or addition lines.
    // (The goods test runs on the grouped rows, one per item and period,
    // as the list's does, not on every line.)
    const QString moved =
        QStringLiteral("WITH moves AS (%1), "
                       "stock AS (SELECT ItemCode, m, sum(q) AS q FROM moves GROUP BY ItemCode, m) "
                       "SELECT s.ItemCode, s.m, s.q FROM stock s LEFT JOIN %2 c ON c.ItemCode = s.ItemCode"
                       " WHERE (c.IsService IS NULL OR c.IsService = 0) AND %3")
            .arg(sources.join(QStringLiteral(" UNION ALL ")), m_dm.CodeTable->sqlName(),
                 notGoodsLines.arg(QStringLiteral("s.ItemCode")));
    binds << notGoodsPatterns();
    const QString prices =
        QStringLiteral("WITH buys AS (SELECT ItemCode, %2 AS m, Date1, Rate1 FROM %1 WHERE ItemCode <> ''"
                       " AND Rate1 IS NOT NULL AND Date1 IS NOT NULL AND Date1 <= ?), "
                       "lastbuy AS (SELECT ItemCode, m, max(Date1) AS dt FROM buys GROUP BY ItemCode, m) "
                       "SELECT l.ItemCode, l.m, max(a.Rate1) FROM lastbuy l JOIN %1 a"
                       " ON a.ItemCode = l.ItemCode AND a.Date1 = l.dt WHERE a.Rate1 IS NOT NULL"
                       " GROUP BY l.ItemCode, l.m")
            .arg(m_dm.InvoiceOneTable->sqlName(), period);
    const QString opening = QStringLiteral("SELECT ItemCode, Rate FROM %1").arg(m_dm.FGoodTB->sqlName());
    bool ok = false;
    const QList<QVariantList> movedRows = AccountSources::rows(m_dm, moved, binds, &ok);
    if (!ok)
        return notComputed();
    const QList<QVariantList> priceRows = AccountSources::rows(m_dm, prices, periodBinds + QVariantList{last}, &ok);
    if (!ok)
        return notComputed();
    const QList<QVariantList> openingRows = AccountSources::rows(m_dm, opening, {}, &ok);
    if (!ok)
        return notComputed();

    // Then, running over the periods item by item, the quantity held and
    // the latest price so far (else the opening-stock rate, else 0).
    const int n = int(ends.size());
    struct Item {
        QList<double> moved;
        QList<std::optional<double>> price;
    };
    QHash<QString, Item> items;
    auto item = [&](const QString &code) -> Item & {
        Item &it = items[code];
        if (it.moved.isEmpty()) {
            it.moved = QList<double>(n, 0.0);
            it.price = QList<std::optional<double>>(n);
        }
        return it;
    };
    for (const QVariantList &row : movedRows) {
        const int m = row.value(1).toInt();
        if (m >= 0 && m < n)
            item(row.value(0).toString()).moved[m] += row.value(2).toDouble();
    }
    for (const QVariantList &row : priceRows) {
        const int m = row.value(1).toInt();
        if (m >= 0 && m < n && items.contains(row.value(0).toString()))
            item(row.value(0).toString()).price[m] = row.value(2).toDouble();
    }
    QHash<QString, double> openingRate;
    for (const QVariantList &row : openingRows)
        openingRate.insert(row.value(0).toString(), row.value(1).toDouble());
    QList<double> found(n, 0.0);
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        double held = 0;
        double price = openingRate.value(it.key(), 0.0);
        for (int m = 0; m < n; ++m) {
            held += it->moved[m];
            if (it->price[m])
                price = *it->price[m];
            found[m] += held * price;
        }
    }
    *values = found;
    return Result::success().set(QStringLiteral("Value"), values->last());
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
