/*
 * Builds the printable Report layouts for lists. gridReport lays out any ListTable column by
 * column, and stockReport uses a fixed layout for the stock list. gridReport first adds up every
 * column's natural width in mm, then picks the orientation and one scale factor, and uses that
 * factor for type size, band heights and column positions alike. Each column i gets a title label
 * "t"+i, a detail field "e"+i bound to data column "e"+i, a left rule "r"+i and a summary field
 * "f"+i. Only number columns get a value for "f"+i. Row data goes in as the texts cellText gives,
 * in the same order as r.data.columns.
 */
#include "printing/GridPrinting.h"

#include "data/AmountRounding.h"
#include "printing/PrintFonts.h"

#include <algorithm>

namespace {

// Passes the Latin-1 family name, size and bold flag to PrintFonts::font, with its last flag
// always false.
QFont F(const char *family, double size, bool bold = false)
{
    return PrintFonts::font(QString::fromLatin1(family), size, bold, false);
}

// One screen pixel at 96 per inch, about 0.2646 mm; grid widths and gaps are given in pixels and
// turned into mm with it.
constexpr double MmPerPixel = 25.4 / 96;
// The switch to landscape happens above 13 columns, or when the base 10 pt type scaled down would
// fall below 6.5 pt.
constexpr int MostColumnsUpright = 13;
constexpr double SmallestType = 6.5;

// The width of a column at the grid's size, in mm.
double naturalWidth(const ListColumn &c)
{
    // A positive grid width is converted, e.g. 100 px gives 26.46 mm; zero or negative falls back
    // to a default per kind.
    if (c.width > 0)
        return c.width * MmPerPixel;
    switch (c.kind) {
    case ListColumn::Kind::Text:
        return 45;
    case ListColumn::Kind::Code:
        return 25;
    case ListColumn::Kind::Number:
        return 22;
    case ListColumn::Kind::Date:
        return 20;
    }
    // Reached only for a kind value outside the four listed cases.
    return 25;
}

Qt::Alignment alignmentOf(const ListColumn &c, bool rightToLeft)
{
    // Numbers stay right-aligned and codes left-aligned whatever the direction; only text and date
    // columns follow the list's direction.
    if (c.kind == ListColumn::Kind::Number)
        return Qt::AlignRight;
    if (c.kind == ListColumn::Kind::Code)
        return Qt::AlignLeft;
    return rightToLeft ? Qt::AlignRight : Qt::AlignLeft;
}

} // namespace

namespace GridPrinting {

Report gridReport(const ListTable &list, const QDate &today, bool portrait)
{
    Report r;
    r.jobName = list.title;
    // 20 pixels at the sides and the bottom, 15 at the top.
    r.page.margins = {20 * MmPerPixel, 15 * MmPerPixel, 20 * MmPerPixel, 20 * MmPerPixel};
    // Each column counts one extra pixel of gap, plus 5 px of lead-in, matching how x starts and
    // advances in the layout loop below.
    double natural = 0;
    for (const ListColumn &c : list.columns)
        natural += naturalWidth(c) + MmPerPixel;
    natural += 5 * MmPerPixel;
    r.page.orientation = portrait ? QPageLayout::Portrait : QPageLayout::Landscape;
    double room = r.page.printableWidthMm();
    // The scale only ever shrinks. For example, 300 mm of columns on 260 mm of room gives a scale
    // of about 0.867 and 8.67 pt type.
    double scale = natural > room ? room / natural : 1.0;
    // 10 * scale < 6.5 means the scale fell below 0.65. The printable width is read again because
    // it depends on the orientation just set.
    if (portrait && (list.columns.size() > MostColumnsUpright || 10 * scale < SmallestType)) {
        r.page.orientation = QPageLayout::Landscape;
        room = r.page.printableWidthMm();
        scale = natural > room ? room / natural : 1.0;
    }
    // A floor of 5 pt, even when landscape still needs a smaller scale.
    const double type = std::max(10 * scale, 5.0);

    ReportBand &h = r.pageHeader;
    h.heightMm = 7;
    // The date is forced left to right so its d/M/yyyy digits keep their order in a right-to-left
    // list.
    h.add(ReportElement::label({0, 1, 40, 5}, today.toString(QStringLiteral("d/M/yyyy")), F("Arial", 8), Qt::AlignLeft)
              .withDirection(Qt::LeftToRight))
        .named(QStringLiteral("DateLb"));
    // The title fills the span between the two 40 mm side slots, from 40 mm to room - 40.
    h.add(ReportElement::label({40, 1, room - 80, 5}, list.title, F("Arial", 8, true), Qt::AlignHCenter))
        .named(QStringLiteral("HeadLb"));
    h.add(ReportElement::pageNumber({room - 40, 1, 40, 5}, QStringLiteral("%1 / %2"), F("Arial", 8), Qt::AlignRight))
        .named(QStringLiteral("PageLb"));

    ReportBand &c = r.columnHeader;
    // Band heights follow the scale but have floors. At scale 1, 13 px is 3.44 mm, so the height
    // is max(3.44, 3.6) + 1.2 = 4.8 mm.
    c.heightMm = std::max(13 * MmPerPixel * scale, 3.6) + 1.2;
    c.add(ReportElement::rectangle({0, 0, room, c.heightMm})).named(QStringLiteral("CaptionBox"));
    ReportBand &d = r.detail;
    d.heightMm = std::max(16 * MmPerPixel * scale, 3.4) + 0.6;
    ReportBand &s = r.summary;
    s.heightMm = std::max(17 * MmPerPixel * scale, 3.6) + 1.0;
    s.add(ReportElement::line({0, 0.2}, {room, 0.2})).named(QStringLiteral("TotalsRule"));

    // x runs in left-to-right terms; a right-to-left list mirrors each slot when it is placed.
    double x = 5 * MmPerPixel * scale;
    for (int i = 0; i < list.columns.size(); ++i) {
        const ListColumn &col = list.columns[i];
        const double width = naturalWidth(col) * scale;
        // A right-to-left list: every slot mirrored, the first column at the
        // right edge.
        const double left = list.rightToLeft ? room - x - width : x;
        // Leaves one pixel of padding on each side of the text, never less than 1 mm of width.
        const double inner = std::max(width - 2 * MmPerPixel, 1.0);
        const Qt::Alignment a = alignmentOf(col, list.rightToLeft);
        const QString n = QString::number(i);
        c.add(ReportElement::label({left + MmPerPixel, 0.6, inner, c.heightMm - 1.2}, col.title, F("Arial", type, true), a))
            .named(QStringLiteral("t") + n);
        // The field's data name matches the column appended to r.data.columns below, which is how
        // detail rows bind to their cells.
        d.add(ReportElement::field({left + MmPerPixel, 0.3, inner, d.heightMm - 0.6}, QStringLiteral("e") + n,
                                   F("Arial", type), a))
            .named(QStringLiteral("e") + n);
        // A rule at the left edge of each slot; in a mirrored list this is the slot's left edge
        // after mirroring.
        d.add(ReportElement::line({left, 0}, {left, d.heightMm}, 0.15)).named(QStringLiteral("r") + n);
        s.add(ReportElement::field({left + MmPerPixel, 0.6, inner, s.heightMm - 1.0}, QStringLiteral("f") + n,
                                   F("Arial", type), a))
            .named(QStringLiteral("f") + n);
        r.data.columns << QStringLiteral("e") + n;
        // A sum under every number column; other columns have none.
        if (col.kind == ListColumn::Kind::Number && col.decimals >= 0) {
            // A missing cell or text that is not a number adds 0. A column with decimals -1 gets
            // no sum and its "f" field stays unset.
            double sum = 0;
            for (const QVariantList &row : list.rows)
                sum += row.value(i).toDouble();
            r.values.insert(QStringLiteral("f") + n, AmountRounding::fixed(sum, col.decimals));
        }
        // Advances by the scaled width plus a scaled one-pixel gap, the same amounts counted into
        // the natural width.
        x += width + MmPerPixel * scale;
    }
    // Cells go in as cellText, so printed numbers and dates read as the list shows them.
    for (int row = 0; row < list.rowCount(); ++row) {
        QStringList texts;
        for (int i = 0; i < list.columns.size(); ++i)
            texts << list.cellText(row, i);
        r.data.rows << texts;
    }

    ReportBand &f = r.pageFooter;
    f.heightMm = 6;
    f.add(ReportElement::line({0, 0.2}, {room, 0.2})).named(QStringLiteral("FooterRule"));
    // The footer takes the list's direction for its alignment; the rule above it spans the full
    // printable width.
    f.add(ReportElement::label({0, 1, room, 4.5}, list.footer, F("Arabic Transparent", 8, true),
                               list.rightToLeft ? Qt::AlignRight : Qt::AlignLeft))
        .named(QStringLiteral("FootLb"));
    return r;
}

// Fixed positions in mm across a 190 mm span; nothing here scales to the page or to the number of
// columns.
Report stockReport(const ListTable &list, const QDate &today, bool withPrice, bool arabic)
{
    Report r;
    r.jobName = arabic ? QStringLiteral("المخزن") : QStringLiteral("Store");
    r.page.margins = {10, 10, 10, 10};
    ReportBand &h = r.pageHeader;
    h.heightMm = 6.3;
    h.add(ReportElement::rectangle({0, 0, 190, 6.3})).named(QStringLiteral("HeaderBox"));
    h.add(ReportElement::label({2.0, 0.8, 40, 4.8}, today.toString(QStringLiteral("d/M/yyyy")), F("Arial", 10),
                               Qt::AlignLeft)
              .withDirection(Qt::LeftToRight))
        .named(QStringLiteral("DateLb"));
    // The title sits in a 40 mm slot centred on 93.3 mm.
    h.add(ReportElement::label({93.3 - 20, 0.8, 40, 4.8}, r.jobName, F("Arial", 11, true), Qt::AlignHCenter))
        .named(QStringLiteral("QRLabel3"));
    h.add(ReportElement::pageNumber({142.2, 0.8, 45, 4.8}, QStringLiteral("%1 / %2"), F("Arial", 10), Qt::AlignRight))
        .named(QStringLiteral("PageLb"));

    ReportBand &c = r.columnHeader;
    c.heightMm = 6;
    const QFont bold = F("Arial", 10, true);
    c.add(ReportElement::label({6.3, 0.5, 50, 5}, QStringLiteral("Code"), bold, Qt::AlignLeft)).named(QStringLiteral("CodeLb"));
    c.add(ReportElement::label({59.2, 0.5, 70, 5}, QStringLiteral("Description"), bold, Qt::AlignLeft))
        .named(QStringLiteral("DescriptionLb"));
    c.add(ReportElement::label({136.3, 0.5, 16.5, 5}, QStringLiteral("Qty."), bold, Qt::AlignRight))
        .named(QStringLiteral("QtyLb"));
    // Without a price, the Rate title and its field are left out, but the data still has four
    // columns.
    if (withPrice)
        c.add(ReportElement::label({155.1, 0.5, 24.5, 5}, QStringLiteral("Rate"), bold, Qt::AlignRight))
            .named(QStringLiteral("RateLb"));

    ReportBand &d = r.detail;
    d.heightMm = 5.3;
    const QFont plain = F("Arial", 10);
    d.add(ReportElement::field({6.3, 0.3, 49.6, 4.6}, QStringLiteral("itemcode"), plain, Qt::AlignLeft)
              .withDirection(Qt::LeftToRight))
        .named(QStringLiteral("itemcode"));
    d.add(ReportElement::field({59.9, 0.3, 72.8, 4.6}, QStringLiteral("Discription"), plain,
                               arabic ? Qt::AlignRight : Qt::AlignLeft))
        .named(QStringLiteral("Discription"));
    d.add(ReportElement::field({136.3, 0.3, 16.5, 4.6}, QStringLiteral("quantity"), plain, Qt::AlignRight))
        .named(QStringLiteral("quantity"));
    if (withPrice)
        d.add(ReportElement::field({155.1, 0.3, 24.5, 4.6}, QStringLiteral("RateStr"), plain, Qt::AlignRight))
            .named(QStringLiteral("rqr"));
    d.add(ReportElement::line({0, 5.3}, {190, 5.3}, 0.1)).named(QStringLiteral("RowRule"));
    // cellText on a column the list lacks gives an empty text, so a list with fewer than four
    // columns still yields four cells per row.
    r.data.columns = {QStringLiteral("itemcode"), QStringLiteral("Discription"), QStringLiteral("quantity"),
                      QStringLiteral("RateStr")};
    for (int row = 0; row < list.rowCount(); ++row)
        r.data.rows << QStringList{list.cellText(row, 0), list.cellText(row, 1), list.cellText(row, 2),
                                   list.cellText(row, 3)};

    ReportBand &f = r.pageFooter;
    f.heightMm = 7;
    f.add(ReportElement::label({125.3, 1, 20.9, 5}, QStringLiteral("Total amount"), F("Arial", 10), Qt::AlignLeft))
        .named(QStringLiteral("TotalLb"));
    f.add(ReportElement::label({146.2, 1, 37.7, 5}, list.total, F("Arial", 10, true), Qt::AlignRight))
        .named(QStringLiteral("TotalQR"));
    return r;
}

} // namespace GridPrinting
