#pragma once
#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <functional>

// A printed page described as data: our small banded report. Layouts (the
// bill, the receipt, vouchers, lists) build one of these in code; the
// renderer (ReportRenderer.h) lays it out on pages and draws the same pages
// on a printer, the preview or a PDF file.
//
//   Report r;
//   r.jobName = "Cash Invoice 12";
//   r.page.margins = {10, 5, 10, 25};                     // mm: left, top, right, bottom
//   r.pageHeader.heightMm = 20;
//   r.pageHeader.add(ReportElement::label({0, 0, 190, 8}, "Cash Invoice", font, Qt::AlignHCenter));
//   r.columnHeader.heightMm = 6;
//   r.columnHeader.add(ReportElement::label({150, 0, 38, 6}, "Amount", font, Qt::AlignRight));
//   r.detail.heightMm = 4.4;                               // one row of the table per detail band
//   r.detail.add(ReportElement::field({150, 0, 38, 4.4}, "Amount1", font, Qt::AlignRight));
//   r.pageFooter.heightMm = 10;
//   r.pageFooter.add(ReportElement::field({150, 1, 38, 6}, "Total", font, Qt::AlignRight)
//                        .on(ElementPages::Last));          // a value of r.values, last page only
//   r.data.columns = {"Amount1"};
//   r.data.rows = {{"1,200.00"}, {"35.50"}};
//   r.values["Total"] = "1,235.50";
//
// Positions are millimetres from the top left of their band; bands stand
// inside the page margins. A width of 0 reaches the right margin; a height
// of 0 is one line of the element's font. Texts are drawn with Qt's text
// layout, which shapes and orders Arabic; alignment is on paper (left is
// the paper's left whatever the text's direction).

// On which pages of the report an element shows.
enum class ElementPages {
    Every,
    First,
    Last,
    NotLast,   // e.g. a "continued" note under the rows of a long bill
};

struct ReportElement {
    enum class Kind {
        Text,        // `text` as it stands
        Field,       // in the detail band: the row's value of column `text`;
                     // elsewhere: Report::values[`text`]
        Total,       // the sum of column `text` over every row (Report::totalText formats it)
        PageNumber,  // `text` with %1 = this page's number, %2 = the number of pages
        Image,       // `image`, scaled into the box keeping its proportions
        Rectangle,   // the box's outline (filled with `background` when it is valid)
        Line,        // from the box's top left to its bottom right
    };

    Kind kind = Kind::Text;
    QString name;              // the layout's name of the element ("CrdLb"); finds it again
    QRectF mm;                 // left, top, width, height in mm inside the band
    QString text;
    QFont font;                // as the layout names it; PrintFonts picks what is installed
    QColor color = Qt::black;
    QColor background;         // invalid: transparent
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    // Qt::LayoutDirectionAuto: from the text's first strong character.
    Qt::LayoutDirection direction = Qt::LayoutDirectionAuto;
    // Alignment on paper by default; with this on, left and right follow the
    // text (a right-to-left text set "left" stands at the right end), for
    // a field that holds Arabic on one row and Latin on the next.
    bool alignByDirection = false;
    bool wrap = false;         // break into lines inside the box
    bool shrinkToFit = true;   // one line too wide for its box: smaller type, never cut
    double penMm = 0.25;       // rectangles and lines
    QImage image;
    ElementPages pages = ElementPages::Every;
    bool visible = true;

    static ReportElement label(const QRectF &mm, const QString &text, const QFont &font,
                              Qt::Alignment alignment = Qt::AlignLeft);
    static ReportElement field(const QRectF &mm, const QString &source, const QFont &font,
                               Qt::Alignment alignment = Qt::AlignLeft);
    static ReportElement total(const QRectF &mm, const QString &column, const QFont &font,
                               Qt::Alignment alignment = Qt::AlignRight);
    static ReportElement pageNumber(const QRectF &mm, const QString &pattern, const QFont &font,
                                    Qt::Alignment alignment = Qt::AlignRight);
    static ReportElement picture(const QRectF &mm, const QImage &image);
    static ReportElement rectangle(const QRectF &mm, double penMm = 0.25);
    static ReportElement line(QPointF fromMm, QPointF toMm, double penMm = 0.25);

    ReportElement &named(const QString &n) { name = n; return *this; }
    ReportElement &withColor(const QColor &c) { color = c; return *this; }
    ReportElement &withBackground(const QColor &c) { background = c; return *this; }
    ReportElement &withDirection(Qt::LayoutDirection d) { direction = d; return *this; }
    ReportElement &wrapped(bool on = true) { wrap = on; return *this; }
    ReportElement &followingDirection(bool on = true) { alignByDirection = on; return *this; }
    ReportElement &on(ElementPages p) { pages = p; return *this; }
};

struct ReportBand {
    double heightMm = 0;       // 0: the band is left out
    QList<ReportElement> elements;

    ReportElement &add(const ReportElement &e)
    {
        elements.append(e);
        return elements.last();
    }
    // The element of that name, or nullptr.
    ReportElement *element(const QString &name);
    const ReportElement *element(const QString &name) const;
    bool present() const { return heightMm > 0; }
};

// The rows the detail band prints, as the texts that go on paper (amounts
// already in their display format).
struct ReportTable {
    QStringList columns;
    QList<QStringList> rows;

    int column(const QString &name) const { return columns.indexOf(name); }
    QString value(int row, const QString &column) const;
    qsizetype size() const { return rows.size(); }
};

struct ReportPageSetup {
    QPageSize::PageSizeId size = QPageSize::A4;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    // left, top, right, bottom in mm
    QMarginsF margins{10, 10, 10, 10};
    // A roll (an 80 mm receipt) has no fixed length: one page as long as its
    // bands and rows, with this width in mm (size is then ignored).
    double rollWidthMm = 0;

    QSizeF paperMm() const;
    double printableWidthMm() const;
};

struct Report {
    QString jobName;           // the print job's and the preview window's name
    ReportPageSetup page;

    ReportBand pageHeader;     // top of every page
    ReportBand titleBand;      // first page only, under the page header
    ReportBand columnHeader;   // every page, above the rows
    ReportBand detail;         // once per row of `data`
    ReportBand summary;        // once, after the last row
    ReportBand pageFooter;     // bottom of every page

    ReportTable data;
    QHash<QString, QString> values;   // what Field elements outside the detail band show
    // How a Total element writes its sum; by default two decimals.
    std::function<QString(const QString &column, double sum)> totalText;

    // The element of that name in any band, or nullptr.
    ReportElement *element(const QString &name);
    const ReportElement *element(const QString &name) const;
};
