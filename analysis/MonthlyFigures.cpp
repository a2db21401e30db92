/*
 * Works out the monthly table of the open year. The goods at the start come from OpeningStock,
 * each month's purchases, sales and net from one Sums::computeMonths pass over starred vouchers,
 * and the month-end goods from the MonthEndGoods file or, where a month is marked changed or
 * unknown, a fresh StockList valuation. fill then derives each month's win and the totals, writes
 * the file back, clears the marks it settled, and through fillChart replaces the rows of the chart
 * table.
 */
#include "analysis/MonthlyFigures.h"

#include "accounts/OpeningStock.h"
#include "accounts/StockList.h"
#include "analysis/MonthEndGoods.h"
#include "analysis/Sums.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"
#include "data/TextFile.h"
#include "data/YearStore.h"

MonthlyFigures::MonthlyFigures(TDbForm &dm) : m_dm(dm) {}

int MonthlyFigures::currentMonth(int openYear, const QDate &today)
{
    // A year ahead of today counts 0 months, a past year 12, the current year today's month (in
    // March, 3).
    if (openYear > today.year())
        return 0;
    return openYear < today.year() ? 12 : today.month();
}

QString MonthlyFigures::yearDir() const
{
    const AppState &s = m_dm.appState();
    // The year's folder is DataPath followed directly by the year number; empty when no path or no
    // year is set.
    return s.DataPath.isEmpty() || s.OpenYear <= 0 ? QString() : s.DataPath + QString::number(s.OpenYear);
}

Result MonthlyFigures::fill(Table *out)
{
    AppState &s = m_dm.appState();
    Table t;
    t.currentMonth = currentMonth(s.OpenYear, s.clock.today());
    const QString dir = yearDir();
    if (dir.isEmpty())
        return Result::failure(QStringLiteral("No year is open."), QStringLiteral("لا توجد سنة مفتوحة."));

    const Result g0 = OpeningStock(m_dm).goodsAtStart();
    if (!g0)
        return g0;
    t.goodsAtStart = g0.value(QStringLiteral("GoodsAtStart")).toDouble();

    // Each month's net counts only the starred vouchers.
    QList<Sums::Figures> figures;
    if (const Result r = Sums(m_dm).computeMonths(s.OpenYear, true, &figures); !r)
        return r;
    for (int k = 1; k <= 12; ++k) {
        Month m;
        m.month = k;
        // Months after the current one keep every figure at 0 and are skipped in the totals below.
        m.counted = k <= t.currentMonth;
        if (m.counted) {
            const Sums::Figures &f = figures[k - 1];
            m.purchases = f.purchases;
            m.sales = f.sales;
            m.net = f.net();
        }
        t.months << m;
    }

    // The marks as every workstation left them, and how often they were
    // written, so that marks raised while we work are not cleared.
    const qint64 writesBefore = YearStore::changeMarksWrites(dir);
    const YearStore::ChangeMarks marks = YearStore::loadChangeMarks(dir);
    MonthEndGoods::Values cached = MonthEndGoods::load(dir);
    // firstStale starts one past the current month, meaning nothing is worked out again. Example:
    // current month 6, months 1 to 6 kept and month 3 marked: firstStale is 3, so months 3 to 6
    // are valued in one call.
    int firstStale = t.currentMonth + 1;
    for (int k = 1; k <= t.currentMonth; ++k)
        if (marks.monthChanged[k - 1] || !cached[k - 1]) {
            firstStale = k;
            break;
        }
    if (firstStale <= t.currentMonth) {
        QList<QDate> ends;
        for (int k = firstStale; k <= t.currentMonth; ++k)
            ends << QDate(s.OpenYear, k, 1).addMonths(1).addDays(-1);
        QList<double> values;
        const Result r = StockList(m_dm).valuesAt(ends, &values);
        if (!r)
            return r;
        for (int k = firstStale; k <= t.currentMonth; ++k) {
            cached[k - 1] = values.value(k - firstStale);
            t.recomputed << k;
        }
    }
    for (int k = 1; k <= t.currentMonth; ++k)
        t.months[k - 1].goods = *cached[k - 1];

    double before = t.goodsAtStart;
    for (Month &m : t.months) {
        if (!m.counted)
            continue;
        // Example: goods at the start 1000, January net 200 and goods 1300 give a win of 200 +
        // 1300 - 1000 = 500; February is then measured from 1300.
        m.win = m.net + m.goods - before;
        before = m.goods;
        t.purchases += m.purchases;
        t.sales += m.sales;
        t.net += m.net;
        t.win += m.win;
    }

    Result res = Result::success();
    if (!t.recomputed.isEmpty()) {
        // The later months are not known now: they stay as they were kept
        // (a mark still set on them will have them worked out when they come).
        QString reason;
        if (!MonthEndGoods::save(dir, cached, &reason)) {
            const Notice n = TextFile::notWritten(MonthEndGoods::file(dir), reason);
            res.say(n.english, n.arabic);
        } else if (YearStore::changeMarksWrites(dir) == writesBefore) {
            YearStore::ChangeMarks now = YearStore::loadChangeMarks(dir);
            for (int k : t.recomputed)
                now.monthChanged[k - 1] = false;
            if (YearStore::saveChangeMarks(dir, now, &reason))
                s.MonthChanged = now.monthChanged;
            else {
                const Notice n = TextFile::notWritten(YearStore::changeMarksFile(dir), reason);
                res.say(n.english, n.arabic);
            }
        }
    }
    // A failed chart table returns its own failure and drops any notices gathered in res.
    if (const Result chart = fillChart(t); !chart)
        return chart;
    if (out)
        *out = t;
    return res.set(QStringLiteral("GoodsAtStart"), t.goodsAtStart)
        .set(QStringLiteral("Purchases"), t.purchases)
        .set(QStringLiteral("Sales"), t.sales)
        .set(QStringLiteral("Net"), t.net)
        .set(QStringLiteral("Win"), t.win)
        .set(QStringLiteral("Recomputed"), int(t.recomputed.size()))
        .touch(m_dm.MnthsChartTB->objectName());
}

Result MonthlyFigures::fillChart(const Table &t)
{
    SqlRunner &sql = m_dm.sqlRunner();
    const Result failed = Result::failure(QStringLiteral("The table of the monthly charts could not be filled."),
                                          QStringLiteral("تعذر ملء جدول الرسوم الشهرية."));
    if (!TableCreator(m_dm.database(), sql, m_dm.appState()).createWorkingIfMissing(QStringLiteral("slsmnth")))
        return failed;
    const QString chart = m_dm.MnthsChartTB->sqlName();
    // The working table is created when missing, then emptied, so it always holds exactly the
    // twelve rows inserted next.
    if (chart.isEmpty() || !sql.DoSql(QStringLiteral("DELETE FROM %1").arg(chart)))
        return failed;
    for (const Month &m : t.months)
        if (!sql.DoSql(QStringLiteral("INSERT INTO %1 (Month_, Pur, Sal, Net, Goods) VALUES (?, ?, ?, ?, ?)").arg(chart),
                       {m.month, m.purchases, m.sales, m.win, m.goods}))
            return failed;
    // Only an open table is refreshed.
    if (m_dm.MnthsChartTB->isActive())
        m_dm.MnthsChartTB->refresh();
    return Result::success();
}
