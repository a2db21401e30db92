/*
 * Turns a Report into pages in two passes and paints them on a paged device, a PDF file or an
 * image. layOut first plans how many rows go on each page and where the summary lands. It then
 * places every band's visible elements in millimetres with their texts filled in, since page
 * numbers and first-page or last-page elements need the final page count. paintPage draws one laid
 * page, scaling millimetres by k device units per mm, and picks installed fonts only while
 * painting.
 */
#include "printing/ReportRenderer.h"
#include "printing/PrintFonts.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>

#include <cmath>

namespace {

// Millimetres per typographic point: a 10 pt font is about 3.53 mm tall.
constexpr double kPointMm = 25.4 / 72.0;
// A tolerance so that rows or a summary ending exactly at the bottom limit still fit despite
// floating-point rounding.
constexpr double kEpsilonMm = 0.001;

// Where a band stands on the page and which row it shows.
struct PlacedBand {
    const ReportBand *band;
    double top;
    int row = -1;
};

// How one page is filled: which run of rows, and whether it carries the title band (first page
// only) and the summary.
struct PagePlan {
    int firstRow = 0;
    int rowCount = 0;
    bool title = false;
    bool summary = false;
};

// index counts from 0. On a one-page report an element marked First or Last shows, and one marked
// NotLast never does.
bool showsOn(ElementPages pages, int index, int count)
{
    switch (pages) {
    case ElementPages::Every:
        return true;
    case ElementPages::First:
        return index == 0;
    case ElementPages::Last:
        return index == count - 1;
    case ElementPages::NotLast:
        return index != count - 1;
    }
    return true;
}

double lineHeightMm(const QFont &f)
{
    // A font sized in pixels reports no point size and is treated as 10 pt. A 10 pt line is 10 x
    // 0.3528 x 1.25, about 4.41 mm.
    const double pt = f.pointSizeF() > 0 ? f.pointSizeF() : 10.0;
    return pt * kPointMm * 1.25;
}

// The sum of a column as printed texts; empty when a cell is not a number
// (a sum of part of a column would be a wrong figure, not a smaller one).
QString columnTotal(const Report &report, const QString &column)
{
    const int c = report.data.column(column);
    if (c < 0)
        return {};
    double sum = 0;
    for (const QStringList &row : report.data.rows) {
        if (c >= row.size())
            continue;
        QString cell = row[c].trimmed();
        if (cell.isEmpty())
            continue;
        // Grouping separators are removed before parsing, so "1,200.00" reads as 1200. Blank cells
        // and rows too short for the column are skipped rather than failing.
        cell.remove(QLatin1Char(',')).remove(QChar(0x066C));
        bool ok = false;
        const double v = cell.toDouble(&ok);
        if (!ok)
            return {};
        sum += v;
    }
    if (report.totalText)
        return report.totalText(column, sum);
    // Without a formatter the sum has two decimals and no grouping: 1,200.00 and 35.50 give
    // 1235.50.
    return QString::number(sum, 'f', 2);
}

QString itemText(const Report &report, const ReportElement &e, int row, int page, int pages)
{
    switch (e.kind) {
    case ReportElement::Kind::Text:
        return e.text;
    case ReportElement::Kind::Field:
        // A detail row reads its own cell. Any other band (row -1) reads Report::values, and a
        // missing key prints nothing.
        return row >= 0 ? report.data.value(row, e.text) : report.values.value(e.text);
    case ReportElement::Kind::Total:
        return columnTotal(report, e.text);
    case ReportElement::Kind::PageNumber:
        return e.text.arg(page + 1).arg(pages);
    default:
        return {};
    }
}

void placeBand(const Report &report, LaidPage &page, const ReportBand &band, double left, double top,
               double printableWidth, int row, int pageIndex, int pageCount)
{
    for (const ReportElement &e : band.elements) {
        if (!e.visible || !showsOn(e.pages, pageIndex, pageCount))
            continue;
        LaidItem item;
        // The item points into the report's own element, so a layout can only be used while that
        // report lives unchanged.
        item.element = &e;
        item.row = row;
        QRectF r = e.mm.translated(left, top);
        // Lines are left as given, because a zero width or height is what makes a line vertical or
        // horizontal.
        if (e.kind != ReportElement::Kind::Line) {
            if (e.mm.width() <= 0)
                r.setWidth(std::max(0.0, printableWidth - e.mm.left()));
            if (e.mm.height() <= 0)
                r.setHeight(lineHeightMm(e.font));
        }
        item.mm = r;
        item.text = itemText(report, e, row, pageIndex, pageCount);
        page.items.append(item);
    }
}

Notice noRoomForRows()
{
    return Notice{QStringLiteral("لا يتسع ارتفاع الصفحة لسطر واحد بعد الترويسة والتذييل"),
                  QStringLiteral("The page leaves no room for a single row under its header and above its footer")};
}

} // namespace

QStringList LaidPage::texts() const
{
    QStringList out;
    for (const LaidItem &i : items)
        if (!i.text.isEmpty())
            out << i.text;
    return out;
}

const LaidItem *LaidPage::item(const QString &elementName) const
{
    for (const LaidItem &i : items)
        if (i.element && i.element->name == elementName)
            return &i;
    return nullptr;
}

ReportLayout ReportRenderer::layOut(const Report &report)
{
    ReportLayout out;
    const ReportPageSetup &setup = report.page;
    const QMarginsF m = setup.margins;
    const double width = setup.printableWidthMm();
    const int rows = report.detail.present() ? int(report.data.size()) : 0;
    const double rowH = report.detail.heightMm;
    const double headH = report.pageHeader.heightMm;
    const double titleH = report.titleBand.heightMm;
    const double colH = report.columnHeader.heightMm;
    const double sumH = report.summary.heightMm;
    const double footH = report.pageFooter.heightMm;

    QList<PagePlan> plans;
    QSizeF paper = setup.paperMm();
    if (setup.rollWidthMm > 0) {
        // A roll is one page as long as what it carries.
        plans.append({0, rows, true, true});
        // A top margin of 5, header 20, column header 6, three rows of 4.4, footer 10 and bottom
        // margin 5 give a 59.2 mm page.
        paper.setHeight(m.top() + headH + titleH + colH + rows * rowH + sumH + footH + m.bottom());
    } else {
        // Rows and the summary must end above the footer, which sits against the bottom margin.
        const double bottom = paper.height() - m.bottom() - footH;
        int row = 0;
        bool summaryPlaced = false;
        while (!summaryPlaced) {
            PagePlan plan;
            plan.firstRow = row;
            plan.title = plans.isEmpty();
            double y = m.top() + headH + (plan.title ? titleH : 0) + colH;
            if (row < rows) {
                // On A4 (297 mm) with top margin 5, bottom margin 25, footer 10, header 20 and
                // column header 6, rows run from 31 to 262. That gives floor(231.001 / 4.4) = 52
                // rows of 4.4 mm.
                const int fit = int(std::floor((bottom - y + kEpsilonMm) / rowH));
                if (fit <= 0) {
                    const Notice why = noRoomForRows();
                    out.error = why.english;
                    out.errorArabic = why.arabic;
                    return out;
                }
                plan.rowCount = std::min(fit, rows - row);
                row += plan.rowCount;
                y += plan.rowCount * rowH;
            }
            // Once every row is placed, the summary goes on this page if it fits. Otherwise the
            // loop makes a page with no rows just for it, and if it does not fit even there, that
            // is an error.
            if (row == rows) {
                if (y + sumH <= bottom + kEpsilonMm) {
                    plan.summary = true;
                    summaryPlaced = true;
                } else if (plan.rowCount == 0) {
                    // Not even on a page of its own: the layout is wrong.
                    const Notice why = noRoomForRows();
                    out.error = why.english;
                    out.errorArabic = why.arabic;
                    return out;
                }
            }
            plans.append(plan);
        }
    }

    out.paperMm = paper;
    const int count = int(plans.size());
    for (int p = 0; p < count; ++p) {
        const PagePlan &plan = plans[p];
        LaidPage page;
        page.firstRow = plan.firstRow;
        page.rowCount = plan.rowCount;
        double y = m.top();
        auto place = [&](const ReportBand &band, int row = -1) {
            if (!band.present())
                return;
            placeBand(report, page, band, m.left(), y, width, row, p, count);
            y += band.heightMm;
        };
        place(report.pageHeader);
        if (plan.title)
            place(report.titleBand);
        place(report.columnHeader);
        for (int r = plan.firstRow; r < plan.firstRow + plan.rowCount; ++r)
            place(report.detail, r);
        if (plan.summary)
            place(report.summary);
        // On paged paper the footer is pinned to the bottom margin, which leaves a gap under a
        // short page; on a roll it follows the summary directly.
        if (setup.rollWidthMm <= 0)
            y = paper.height() - m.bottom() - footH;
        place(report.pageFooter);
        out.pages.append(page);
    }
    return out;
}

void ReportRenderer::paintPage(QPainter &painter, const LaidPage &page, double k)
{
    // The painter's state is saved and restored so the pens, fonts and hints set here do not carry
    // into the caller's later drawing.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    for (const LaidItem &item : page.items) {
        const ReportElement &e = *item.element;
        // k converts millimetres to device units, so at 600 dpi a 10 mm box is about 236 units
        // wide.
        const QRectF r(item.mm.left() * k, item.mm.top() * k, item.mm.width() * k, item.mm.height() * k);
        switch (e.kind) {
        case ReportElement::Kind::Rectangle: {
            if (e.background.isValid())
                painter.fillRect(r, e.background);
            QPen pen(e.color);
            pen.setWidthF(e.penMm * k);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            painter.drawRect(r);
            break;
        }
        case ReportElement::Kind::Line: {
            QPen pen(e.color);
            pen.setWidthF(e.penMm * k);
            painter.setPen(pen);
            painter.drawLine(r.topLeft(), r.bottomRight());
            break;
        }
        case ReportElement::Kind::Image: {
            if (e.image.isNull())
                break;
            const QSizeF fitted = QSizeF(e.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
            const QRectF target(r.center().x() - fitted.width() / 2, r.center().y() - fitted.height() / 2,
                                fitted.width(), fitted.height());
            painter.drawImage(target, e.image);
            break;
        }
        default: {
            if (e.background.isValid())
                painter.fillRect(r, e.background);
            if (item.text.isEmpty())
                break;
            // Text, Field, Total and PageNumber elements all draw here. The font is swapped for an
            // installed one only at this point, so the layout keeps the designed name.
            QFont font = PrintFonts::resolve(e.font);
            const Qt::LayoutDirection dir = e.direction != Qt::LayoutDirectionAuto
                ? e.direction
                : (item.text.isRightToLeft() ? Qt::RightToLeft : Qt::LeftToRight);
            if (!e.wrap && e.shrinkToFit && r.width() > 0) {
                const double advance = QFontMetricsF(font, painter.device()).horizontalAdvance(item.text);
                if (advance > r.width()) {
                    const double size = font.pointSizeF() > 0 ? font.pointSizeF() : 10.0;
                    // The point size shrinks in proportion to the overflow, with 2% slack, but not
                    // below 45% of the original. A 50 mm text at 10 pt in a 40 mm box becomes 7.84
                    // pt.
                    font.setPointSizeF(std::max(size * r.width() / advance * 0.98, size * 0.45));
                }
            }
            // Adding Qt::AlignAbsolute is what keeps left and right on the paper's sides for
            // right-to-left text.
            QTextOption option(e.alignByDirection ? e.alignment : (e.alignment | Qt::AlignAbsolute));
            option.setTextDirection(dir);
            option.setWrapMode(e.wrap ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
            painter.setFont(font);
            painter.setPen(e.color);
            painter.drawText(r, item.text, option);
            break;
        }
        }
    }
    painter.restore();
}

Result ReportRenderer::render(const Report &report, QPagedPaintDevice *device)
{
    const ReportLayout laid = layOut(report);
    if (!laid.ok())
        return Result::failure(laid.error, laid.errorArabic);

    QPageLayout pageLayout;
    if (report.page.rollWidthMm > 0)
        pageLayout = QPageLayout(QPageSize(laid.paperMm, QPageSize::Millimeter, QStringLiteral("Roll"),
                                           QPageSize::ExactMatch),
                                 QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    else
        pageLayout = QPageLayout(QPageSize(report.page.size), report.page.orientation, QMarginsF(0, 0, 0, 0),
                                 QPageLayout::Millimeter);
    // The layouts place everything from the paper's corner and keep their
    // own margins; the device must not add its own.
    pageLayout.setMode(QPageLayout::FullPageMode);
    // The page layout is set before the painter begins, since the first page takes its size from
    // it.
    device->setPageLayout(pageLayout);

    QPainter painter;
    if (!painter.begin(device))
        return Result::failure(QStringLiteral("The printer or file could not be opened for printing"),
                               QStringLiteral("تعذر فتح الطابعة أو الملف للطباعة"));
    const double k = device->logicalDpiX() / 25.4;
    for (int p = 0; p < laid.pages.size(); ++p) {
        if (p > 0 && !device->newPage()) {
            painter.end();
            return Result::failure(QStringLiteral("The printer refused page %1").arg(p + 1),
                                   QStringLiteral("رفضت الطابعة الصفحة %1").arg(p + 1));
        }
        paintPage(painter, laid.pages[p], k);
    }
    if (!painter.end())
        return Result::failure(QStringLiteral("The pages could not be finished on the printer or file"),
                               QStringLiteral("تعذر إتمام الصفحات على الطابعة أو الملف"));
    return Result::success().set(QStringLiteral("Pages"), int(laid.pages.size()));
}

Result ReportRenderer::renderToPdf(const Report &report, const QString &file)
{
    // QSaveFile writes beside the target and replaces it only on commit, so a failed render leaves
    // any earlier file as it was.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return Result::failure(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(file).absoluteFilePath(), out.errorString()),
                               QStringLiteral("تعذرت الكتابة في %1: %2").arg(QFileInfo(file).absoluteFilePath(), out.errorString()));
    Result r;
    {
        // The writer lives in its own block so it is destroyed, finishing its output, before the
        // file is committed or cancelled.
        QPdfWriter writer(&out);
        writer.setResolution(600);
        writer.setTitle(report.jobName);
        writer.setCreator(QStringLiteral("Morvane"));
        r = render(report, &writer);
    }
    if (!r) {
        out.cancelWriting();
        return r;
    }
    if (!out.commit())
        return Result::failure(QStringLiteral("Cannot write %1: %2").arg(QFileInfo(file).absoluteFilePath(), out.errorString()),
                               QStringLiteral("تعذرت الكتابة في %1: %2").arg(QFileInfo(file).absoluteFilePath(), out.errorString()));
    return r;
}

QImage ReportRenderer::renderPage(const Report &report, int pageIndex, int dpi)
{
    const ReportLayout laid = layOut(report);
    // A report that cannot be laid out, or a page index out of range, gives a null image.
    if (!laid.ok() || pageIndex < 0 || pageIndex >= laid.pages.size())
        return {};
    const double k = dpi / 25.4;
    // Sizes round up to whole pixels: A4 at 96 dpi is 210 x 96 / 25.4 = 793.7 wide, so 794 by
    // 1123.
    QImage image(int(std::ceil(laid.paperMm.width() * k)), int(std::ceil(laid.paperMm.height() * k)),
                 QImage::Format_ARGB32_Premultiplied);
    image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage's pixels are uninitialised, so it is filled white as paper before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, laid.pages[pageIndex], k);
    painter.end();
    return image;
}
