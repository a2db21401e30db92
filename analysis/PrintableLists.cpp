// The monthly figures as a list that exports without a window: each month
// with its purchases, sales, net, goods at its end and profit, then the
// year's totals, as the monthly panel and `morvane-cli monthly` show them.

#include "analysis/MonthlyFigures.h"
#include "app/TabPages.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "printing/ListRegistry.h"
#include "printing/ListTable.h"

namespace {

// Fills the monthly table and turns it into twelve month rows and a total row, in the language of
// the app state; a failed fill is returned as it came and leaves out unfilled.
Result monthlyList(TDbForm &dm, const ListRequest &, ListTable &out)
{
    dm.appState().CurrentTab = TabPage::Sum;
    MonthlyFigures::Table t;
    const Result filled = MonthlyFigures(dm).fill(&t);
    if (!filled)
        return filled;
    const bool arabic = dm.appState().MyArabic;
    // A decimal count of 0 or below falls back to 2.
    const int decimals = dm.appState().DecimalCount > 0 ? dm.appState().DecimalCount : 2;
    auto title = [arabic](const char *ar, const char *en) {
        // The Arabic titles are UTF-8 literals, the English ones plain Latin-1.
        return arabic ? QString::fromUtf8(ar) : QString::fromLatin1(en);
    };
    out.title = title("الأرقام الشهرية", "Monthly figures");
    out.rightToLeft = arabic;
    out.columns = {{title("الشهر", "Month"), ListColumn::Kind::Text, -1},
                   {title("المشتريات", "Purchases"), ListColumn::Kind::Number, decimals},
                   {title("المبيعات", "Sales"), ListColumn::Kind::Number, decimals},
                   {title("الصافي", "Net"), ListColumn::Kind::Number, decimals},
                   {title("البضاعة", "Goods"), ListColumn::Kind::Number, decimals},
                   {title("الربح الصافي", "Net Win"), ListColumn::Kind::Number, decimals}};
    for (const MonthlyFigures::Month &m : t.months)
        out.rows.append({QString::number(m.month), m.purchases, m.sales, m.net, m.goods, m.win});
    // The total row's goods cell stays empty, as month-end goods do not add up; the goods at the
    // start go in the footer instead.
    out.rows.append({title("المجموع", "Total"), t.purchases, t.sales, t.net, QVariant(), t.win});
    out.footer = arabic ? QStringLiteral("بضاعة أول العام ") + QString::number(t.goodsAtStart, 'f', decimals)
                        : QStringLiteral("Goods at the start ") + QString::number(t.goodsAtStart, 'f', decimals);
    // Rows is 13 for a full year: twelve months and the total.
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

ListRegistration monthly({QStringLiteral("monthly"), {}, {}, &monthlyList});

} // namespace
