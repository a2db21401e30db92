#pragma once
#include "data/Result.h"
#include "printing/Report.h"

#include <QImage>
#include <QList>
#include <QPagedPaintDevice>
#include <QString>

// Lays a Report out on pages and draws them. The same laid-out pages go to
// any paged device: QPdfWriter here, QPrinter from the printer dialog and
// the preview (printing/gui/ReportPrinting.h), a QImage for pictures.
//
//   Result r = ReportRenderer::renderToPdf(report, "/tmp/bill.pdf");
//   if (r) pages = r.value("Pages").toInt();      // else r.text(arabic) says why
//
//   ReportLayout laid = ReportRenderer::layOut(report);   // what goes where, per page
//   QImage first = ReportRenderer::renderPage(report, 0, 100);  // page 1 at 100 dpi
//
// Paging: the page header, the column header and the page footer stand on
// every page, the title band on the first; rows fill the room between them
// and go on to the next page when it is full; the summary follows the last
// row (on a new page when it does not fit). The footer is kept at the
// bottom of each page.

// One thing drawn: an element of the report at its place on the page, with
// the text it shows there (a field's value, a sum, a page number).
struct LaidItem {
    const ReportElement *element = nullptr;
    QRectF mm;                 // on the paper, from its top left corner
    QString text;
    int row = -1;              // the data row of a detail item, else -1
};

struct LaidPage {
    QList<LaidItem> items;
    int firstRow = 0;          // the rows of data on this page: [firstRow, firstRow + rowCount)
    int rowCount = 0;

    // The texts drawn on this page (tests look for a title or a total).
    QStringList texts() const;
    const LaidItem *item(const QString &elementName) const;
};

struct ReportLayout {
    QList<LaidPage> pages;
    QSizeF paperMm;
    // Empty when the report fits; else why it cannot be laid out (bands
    // taller than the page leave no room for a row).
    QString error;
    QString errorArabic;
    bool ok() const { return error.isEmpty(); }
};

class ReportRenderer {
public:
    static ReportLayout layOut(const Report &report);

    // Draws the whole report on the device (pages sized and started here).
    // Success carries "Pages"; a failure says why in both languages.
    static Result render(const Report &report, QPagedPaintDevice *device);

    // The report written to a PDF file: written aside and put in place
    // whole, so a failure leaves no half file. Success carries "Pages".
    static Result renderToPdf(const Report &report, const QString &file);

    // One page as a picture (white paper) at the given resolution.
    static QImage renderPage(const Report &report, int pageIndex, int dpi);

    // Draws one laid-out page with the painter's origin at the paper's top
    // left corner; dotsPerMm converts millimetres to device units.
    static void paintPage(QPainter &painter, const LaidPage &page, double dotsPerMm);
};
