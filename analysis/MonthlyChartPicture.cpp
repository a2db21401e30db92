/*
 * Paints every chart from MonthlyCharts into one white picture, each in its own band 1000 pixels
 * wide and 330 high, stacked in the list's order; save writes that picture as PNG. For each chart
 * the painter finds one scale for all its series, draws the frame, the zero line, three scale
 * labels and the month numbers, then bars side by side for bar series and a thick line for the
 * others. Painter state is saved and restored around each chart, so its pens and fonts do not
 * carry into the next band.
 */
#include "analysis/MonthlyChartPicture.h"

#include "analysis/MonthlyCharts.h"
#include "data/AmountRounding.h"

#include <QFont>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace MonthlyChartPicture {

namespace {

constexpr int Width = 1000;
constexpr int ChartHeight = 330;

void paintChart(QPainter &p, const QRect &box, const MonthlyCharts::Chart &chart,
                const QList<MonthlyFigures::Month> &months, bool arabic, int decimals)
{
    p.save();
    p.setPen(Qt::black);
    QFont title = p.font();
    title.setBold(true);
    p.setFont(title);
    const QRect titleBox(box.left(), box.top(), box.width(), 28);
    p.drawText(titleBox, Qt::AlignCenter, arabic ? chart.title.arabic : chart.title.english);
    p.setFont(QFont(p.font().family(), 8));

    // The plot leaves 70 pixels at the left for the scale labels, 36 at the top for the 28-pixel
    // title, 20 at the right and 30 at the bottom for the month numbers.
    const QRect plot = box.adjusted(70, 36, -20, -30);
    // The scale always reaches 0 because lo and hi start there. An all-zero chart gets hi = lo +
    // 1, so y() never divides by zero.
    double lo = 0, hi = 0;
    for (const auto &s : chart.series)
        for (const auto &m : months) {
            lo = std::min(lo, s.value(m));
            hi = std::max(hi, s.value(m));
        }
    if (hi - lo < 1e-9)
        hi = lo + 1;
    auto y = [&](double v) { return plot.bottom() - (v - lo) / (hi - lo) * plot.height(); };
    // Axis and scale: the zero line, the highest and the lowest value.
    p.setPen(Qt::gray);
    p.drawRect(plot);
    p.drawLine(QPointF(plot.left(), y(0)), QPointF(plot.right(), y(0)));
    for (double v : {lo, 0.0, hi})
        p.drawText(QRectF(box.left(), y(v) - 8, 66, 16), Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter,
                   AmountRounding::fixed(v, decimals));
    // With the twelve months of MonthlyFigures each slot is a twelfth of the plot's width.
    const double slot = double(plot.width()) / months.size();
    for (int i = 0; i < months.size(); ++i)
        p.drawText(QRectF(plot.left() + i * slot, plot.bottom() + 4, slot, 18), Qt::AlignCenter,
                   QString::number(months[i].month));

    const int barSeries = int(std::count_if(chart.series.begin(), chart.series.end(), [](const auto &s) { return s.bars; }));
    int barIndex = 0;
    for (const auto &s : chart.series) {
        if (s.bars) {
            // Three quarters of the month's slot, shared by the bar series.
            const double w = slot * 0.75 / std::max(1, barSeries);
            for (int i = 0; i < months.size(); ++i) {
                const double v = s.value(months[i]);
                const double x = plot.left() + i * slot + slot * 0.125 + barIndex * w;
                // The bar always runs between the zero line and the value, so a negative value
                // hangs below zero.
                const QRectF bar = QRectF(QPointF(x, y(std::max(v, 0.0))), QPointF(x + w, y(std::min(v, 0.0))));
                QLinearGradient g(bar.topLeft(), bar.topRight());
                g.setColorAt(0, s.color.lighter(150));
                g.setColorAt(0.5, s.color);
                g.setColorAt(1, s.color.darker(150));
                p.fillRect(bar, g);
                // A month with value 0 gets no label.
                if (v != 0) {
                    // Above a bar that rises, inside the foot of one that falls
                    // (below it are the month numbers).
                    p.setPen(v >= 0 ? Qt::black : Qt::white);
                    // Labels drop the decimals so they fit over narrow bars; the scale keeps the
                    // currency's decimals.
                    p.drawText(QRectF(x - 20, v >= 0 ? bar.top() - 16 : bar.bottom() - 18, w + 40, 16), Qt::AlignCenter,
                               AmountRounding::fixed(v, 0));
                }
            }
            ++barIndex;
        } else {
            QPainterPath line;
            for (int i = 0; i < months.size(); ++i) {
                // Line points sit at the middle of each month's slot, matching the month numbers
                // under them.
                const QPointF pt(plot.left() + (i + 0.5) * slot, y(s.value(months[i])));
                i == 0 ? line.moveTo(pt) : line.lineTo(pt);
            }
            p.setPen(QPen(s.color, 3));
            p.drawPath(line);
        }
    }
    p.restore();
}

} // namespace

QImage paint(const MonthlyFigures::Table &t, bool arabic, int decimals)
{
    const QList<MonthlyCharts::Chart> charts = MonthlyCharts::charts();
    QImage image(Width, ChartHeight * int(charts.size()), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(QFont(QStringLiteral("Noto Sans Arabic"), 10));
    // Numbers read left to right in both languages (a right-to-left
    // paragraph would put a minus sign after the digits); Arabic titles are
    // shaped and ordered by the text layout whatever the paragraph.
    p.setLayoutDirection(Qt::LeftToRight);
    for (int i = 0; i < charts.size(); ++i)
        paintChart(p, QRect(0, i * ChartHeight, Width, ChartHeight), charts[i], t.months, arabic, decimals);
    return image;
}

Result save(const MonthlyFigures::Table &t, bool arabic, int decimals, const QString &path)
{
    if (!paint(t, arabic, decimals).save(path, "PNG"))
        return Result::failure(QStringLiteral("The charts could not be written to %1.").arg(path),
                               QStringLiteral("تعذرت كتابة الرسوم في %1.").arg(path));
    return Result::success();
}

} // namespace MonthlyChartPicture
