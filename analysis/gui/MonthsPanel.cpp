/*
 * Builds and runs the monthly panel. The top row holds read-only year totals and a close button,
 * then comes the formula label, and below them the grid over MnthsChartTB with one chart view per
 * layout from MonthlyCharts::charts(). open() works m_table out through MonthlyFigures, writes the
 * totals, opens or refreshes the chart table, binds the grid and redraws the charts before
 * announcing itself with opened. closePanel hides the panel and emits closed only if it was
 * showing. drawCharts builds every chart afresh from m_table on each call and swaps it into its
 * view.
 */
#include "analysis/gui/MonthsPanel.h"

#include "analysis/MonthlyCharts.h"
#include "app/gui/TStoreForm.h"
#include "data/AmountRounding.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "ui/gui/DbGrid.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPushButton>
#include <QValueAxis>
#include <QVBoxLayout>

namespace {

// AlignAbsolute keeps the figure on the right even when the layout runs right to left.
QLineEdit *figureBox(const QString &name, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    e->setMaximumWidth(140);
    return e;
}

QLabel *label(const QString &name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

} // namespace

MonthsPanel::MonthsPanel(TStoreForm &frame, QWidget *parent) : QWidget(parent), m_frame(frame)
{
    setObjectName(QStringLiteral("MonthsPanel"));
    auto *top = new QHBoxLayout;
    Label84 = label(QStringLiteral("Label84"), this);
    FirstGoodsEd = figureBox(QStringLiteral("FirstGoodsEd"), this);
    MonthsPurLb = label(QStringLiteral("MonthsPurLb"), this);
    MonthsPurEd = figureBox(QStringLiteral("MonthsPurEd"), this);
    MonthsSalLb = label(QStringLiteral("MonthsSalLb"), this);
    MonthsSalEd = figureBox(QStringLiteral("MonthsSalEd"), this);
    MonthsWinLb = label(QStringLiteral("MonthsWinLb"), this);
    MonthsWinEd = figureBox(QStringLiteral("MonthsWinEd"), this);
    CloseMonthsBtn = new QPushButton(this);
    CloseMonthsBtn->setObjectName(QStringLiteral("CloseMonthsBtn"));
    // The widgets are laid out in this order, followed by a stretch that pushes the close button
    // to the far end.
    for (QWidget *w : std::initializer_list<QWidget *>{Label84, FirstGoodsEd, MonthsPurLb, MonthsPurEd, MonthsSalLb,
                                                       MonthsSalEd, MonthsWinLb, MonthsWinEd})
        top->addWidget(w);
    top->addStretch(1);
    top->addWidget(CloseMonthsBtn);
    Label85 = label(QStringLiteral("Label85"), this);

    MonthsGrd = new DbGrid(QStringLiteral("MonthsGrd"), this);
    MonthsGrd->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MonthsGrd->setMinimumWidth(420);
    auto *body = new QGridLayout;
    body->addWidget(MonthsGrd, 0, 0, 2, 1);
    // The number of chart views follows the number of layouts; charts keeps them in the same
    // order, which drawCharts relies on when it pairs layout i with view i.
    const QList<MonthlyCharts::Chart> layouts = MonthlyCharts::charts();
    for (int i = 0; i < layouts.size(); ++i) {
        auto *view = new QChartView(this);
        view->setObjectName(layouts[i].objectName);
        view->setRenderHint(QPainter::Antialiasing);
        view->setMinimumHeight(180);
        // Qt Charts does not mirror: numbers keep reading left to right (a
        // right-to-left view would put a minus sign after the digits).
        view->setLayoutDirection(Qt::LeftToRight);
        charts << view;
        // Purchases and sales beside the grid; the profit and the goods below.
        if (i == 0)
            body->addWidget(view, 0, 1, 2, 1);
        else
            body->addWidget(view, 2, i - 1);
    }
    // Only the chart column takes extra width; the grid keeps its minimum of 420.
    body->setColumnStretch(1, 1);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addLayout(top);
    column->addWidget(Label85);
    column->addLayout(body, 1);
    connect(CloseMonthsBtn, &QPushButton::clicked, this, &MonthsPanel::closePanel);
}

bool MonthsPanel::open()
{
    // Without a data module nothing is filled and the panel stays hidden.
    if (!m_frame.dm)
        return false;
    // The figures are worked out again on every opening, so they follow any change made since the
    // last one.
    const Result r = MonthlyFigures(*m_frame.dm).fill(&m_table);
    if (!r) {
        m_frame.warnUser(r.message().arabic, r.message().english);
        return false;
    }
    // A successful fill can still carry a message; it is shown to the user and the figures are
    // displayed all the same.
    if (!r.message().isEmpty())
        m_frame.warnUser(r.message().arabic, r.message().english);
    // A DecimalCount of 0 or less falls back to 2 places.
    const int decimals = m_frame.state.DecimalCount > 0 ? m_frame.state.DecimalCount : 2;
    FirstGoodsEd->setText(AmountRounding::fixed(m_table.goodsAtStart, decimals));
    MonthsPurEd->setText(AmountRounding::fixed(m_table.purchases, decimals));
    MonthsSalEd->setText(AmountRounding::fixed(m_table.sales, decimals));
    MonthsWinEd->setText(AmountRounding::fixed(m_table.win, decimals));
    Table *chart = m_frame.dm->MnthsChartTB;
    // An already open table is re-read rather than opened a second time.
    if (chart->isActive())
        chart->refresh();
    else
        chart->open();
    MonthsGrd->setTable(chart, {QStringLiteral("Month_"), QStringLiteral("Sal"), QStringLiteral("Pur"),
                                QStringLiteral("Goods"), QStringLiteral("Net")});
    MonthsGrd->horizontalHeader()->setStretchLastSection(true);
    // opened is emitted before show(); SumTab hides its own page on that signal, so the two never
    // show together.
    drawCharts();
    emit opened();
    show();
    return true;
}

void MonthsPanel::closePanel()
{
    // closed is emitted only when the panel was visible. SumTab calls this on every entry to the
    // tab, and a hidden panel must not trigger the listeners.
    const bool wasShown = isVisible();
    hide();
    if (wasShown)
        emit closed();
}

void MonthsPanel::drawCharts()
{
    const bool arabic = m_frame.state.MyArabic;
    const QList<MonthlyCharts::Chart> layouts = MonthlyCharts::charts();
    QStringList monthNames;
    // The category labels are the month numbers as text, one per entry of m_table.months, in the
    // order the table holds them.
    for (const auto &m : m_table.months)
        monthNames << QString::number(m.month);
    for (int i = 0; i < layouts.size() && i < charts.size(); ++i) {
        auto *chart = new QChart;
        chart->setTitle(arabic ? layouts[i].title.arabic : layouts[i].title.english);
        chart->legend()->hide();
        chart->setLocalizeNumbers(false);
        auto *x = new QBarCategoryAxis(chart);
        x->append(monthNames);
        auto *y = new QValueAxis(chart);
        y->setLabelFormat(QStringLiteral("%.0f"));
        chart->addAxis(x, Qt::AlignBottom);
        chart->addAxis(y, Qt::AlignLeft);
        // lo and hi start at 0, so the value axis always includes zero, even when every value is
        // positive.
        double lo = 0, hi = 0;
        QBarSeries *bars = nullptr;
        for (const MonthlyCharts::Series &s : layouts[i].series) {
            for (const auto &m : m_table.months) {
                lo = std::min(lo, s.value(m));
                hi = std::max(hi, s.value(m));
            }
            if (s.bars) {
                // All bar series of one chart share a single QBarSeries, one QBarSet each, so
                // their bars stand side by side within each month.
                if (!bars) {
                    bars = new QBarSeries(chart);
                    bars->setBarWidth(0.75);
                    bars->setLabelsVisible(true);
                    bars->setLabelsPosition(QAbstractBarSeries::LabelsOutsideEnd);
                    bars->setLabelsFormat(QStringLiteral("@value"));
                    chart->addSeries(bars);
                }
                auto *set = new QBarSet(arabic ? s.name.arabic : s.name.english, bars);
                for (const auto &m : m_table.months)
                    *set << s.value(m);
                // Qt Charts does not follow the reading direction: the pens
                // and fills are set here for both.
                QLinearGradient g(0, 0, 1, 0);
                g.setCoordinateMode(QGradient::ObjectBoundingMode);
                g.setColorAt(0, s.color.lighter(150));
                g.setColorAt(0.5, s.color);
                g.setColorAt(1, s.color.darker(150));
                set->setBrush(g);
                set->setPen(QPen(s.color.darker(170)));
                set->setLabelColor(Qt::black);
                bars->append(set);
            } else {
                auto *line = new QLineSeries(chart);
                // Points sit at the month's index k (0, 1, 2 …), not at its category label, which
                // is why the line needs an axis of its own.
                for (int k = 0; k < m_table.months.size(); ++k)
                    line->append(k, s.value(m_table.months[k]));
                line->setPen(QPen(s.color, 3));
                line->setPointsVisible(false);
                chart->addSeries(line);
                // The line runs over month indexes 0..11 under the month axis.
                auto *lx = new QValueAxis(chart);
                // Twelve categories centre at 0..11, and their half widths run from −0.5 to 11.5.
                // This range puts point k over the middle of month k's bars.
                lx->setRange(-0.5, 11.5);
                lx->setVisible(false);
                chart->addAxis(lx, Qt::AlignTop);
                line->attachAxis(lx);
                line->attachAxis(y);
            }
        }
        if (bars) {
            bars->attachAxis(x);
            bars->attachAxis(y);
        }
        // The padding is 12 % of the span plus 1. For lo 0 and hi 5000 it is 601, giving a range
        // of 0 to 5601 before nice numbers. The extra 1 keeps the range open (0 to 1) when every
        // value is zero.
        const double pad = (hi - lo) * 0.12 + 1;
        // A span under 10 shows two decimals so that its ticks stay distinct; wider spans show
        // whole numbers.
        y->setLabelFormat(hi - lo < 10 ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));
        // The axis starts at 0 unless some value is negative, and then it starts a pad below the
        // lowest value.
        y->setRange(lo < 0 ? lo - pad : 0, hi + pad);
        y->applyNiceNumbers();
        // The previous chart is deleted only after the view holds the new one, so the view never
        // points at a deleted chart.
        QChart *old = charts[i]->chart();
        charts[i]->setChart(chart);
        delete old;
    }
}
