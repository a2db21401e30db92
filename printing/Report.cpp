/*
 * Builds report elements and finds elements, table cells and paper sizes. Field, total and
 * page-number elements are labels whose text holds a source name, a column or a pattern, with only
 * their kind changed.
 */
#include "printing/Report.h"

ReportElement ReportElement::label(const QRectF &mm, const QString &text, const QFont &font,
                                  Qt::Alignment alignment)
{
    ReportElement e;
    e.kind = Kind::Text;
    e.mm = mm;
    e.text = text;
    e.font = font;
    // A box given only a horizontal alignment is also centred vertically, so Qt::AlignRight
    // becomes right and vertically centred.
    if (!(alignment & Qt::AlignVertical_Mask))
        alignment |= Qt::AlignVCenter;
    e.alignment = alignment;
    return e;
}

ReportElement ReportElement::field(const QRectF &mm, const QString &source, const QFont &font,
                                   Qt::Alignment alignment)
{
    ReportElement e = label(mm, source, font, alignment);
    e.kind = Kind::Field;
    return e;
}

ReportElement ReportElement::total(const QRectF &mm, const QString &column, const QFont &font,
                                   Qt::Alignment alignment)
{
    ReportElement e = label(mm, column, font, alignment);
    e.kind = Kind::Total;
    return e;
}

ReportElement ReportElement::pageNumber(const QRectF &mm, const QString &pattern, const QFont &font,
                                        Qt::Alignment alignment)
{
    ReportElement e = label(mm, pattern, font, alignment);
    e.kind = Kind::PageNumber;
    return e;
}

ReportElement ReportElement::picture(const QRectF &mm, const QImage &image)
{
    ReportElement e;
    e.kind = Kind::Image;
    e.mm = mm;
    e.image = image;
    return e;
}

ReportElement ReportElement::rectangle(const QRectF &mm, double penMm)
{
    ReportElement e;
    e.kind = Kind::Rectangle;
    e.mm = mm;
    e.penMm = penMm;
    return e;
}

ReportElement ReportElement::line(QPointF fromMm, QPointF toMm, double penMm)
{
    ReportElement e;
    e.kind = Kind::Line;
    // The rectangle is built from the two points without normalising, so its top left stays fromMm
    // and its bottom right toMm, even for a line running left or up.
    e.mm = QRectF(fromMm, toMm);
    e.penMm = penMm;
    return e;
}

ReportElement *ReportBand::element(const QString &name)
{
    // When several elements share the name, the first one wins.
    for (auto &e : elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

const ReportElement *ReportBand::element(const QString &name) const
{
    for (const auto &e : elements)
        if (e.name == name)
            return &e;
    return nullptr;
}

QString ReportTable::value(int row, const QString &columnName) const
{
    const int c = column(columnName);
    // An unknown column, a row out of range, or a row shorter than the column index all give an
    // empty text.
    if (row < 0 || row >= rows.size() || c < 0 || c >= rows[row].size())
        return {};
    return rows[row][c];
}

QSizeF ReportPageSetup::paperMm() const
{
    // A roll has no length yet, so its height is 0 until layOut adds up the bands.
    if (rollWidthMm > 0)
        return {rollWidthMm, 0};
    const QSizeF s = QPageSize(size).size(QPageSize::Millimeter);
    // The standard size is portrait; landscape swaps it, so A4 at 210 x 297 mm becomes 297 x 210.
    return orientation == QPageLayout::Landscape ? s.transposed() : s;
}

double ReportPageSetup::printableWidthMm() const
{
    return paperMm().width() - margins.left() - margins.right();
}

ReportElement *Report::element(const QString &name)
{
    for (ReportBand *b : {&pageHeader, &titleBand, &columnHeader, &detail, &summary, &pageFooter})
        if (ReportElement *e = b->element(name))
            return e;
    return nullptr;
}

const ReportElement *Report::element(const QString &name) const
{
    return const_cast<Report *>(this)->element(name);
}
