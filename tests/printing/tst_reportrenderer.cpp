/*
 * Checks the banded report renderer. layOut splits a Report's detail rows into pages around
 * header, title, column-header, footer and summary bands, and renderToPdf writes the file and
 * reports its page count. renderPage rasterises one page, and PrintFonts resolves face names to
 * installed families. listReport builds the report most tests share, with elements named so
 * page.item can find them on each page. inkSpan measures where dark pixels fall in a rendered
 * strip.
 */
#include "printing/PrintFonts.h"
#include "printing/ReportRenderer.h"

#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QTemporaryDir>
#include <QtTest>

// The banded renderer: paging, what stands on which page, PDF written
// whole, fonts the machine lacks, Arabic on paper.

namespace {

QFont arial(double size = 10, bool bold = false)
{
    // Every test font goes through PrintFonts::font, so the same resolution applies as for printed
    // reports.
    return PrintFonts::font(QStringLiteral("Arial"), size, bold);
}

// A list of `rows` rows with a header, a column header, a footer carrying
// the page number on every page and the total on the last page only.
Report listReport(int rows)
{
    Report r;
    r.jobName = QStringLiteral("List");
    // The data comment below reads these as 5 mm top and 25 mm bottom.
    r.page.margins = {10, 5, 10, 25};
    r.pageHeader.heightMm = 40;
    r.pageHeader.add(ReportElement::label({0, 0, 190, 8}, QStringLiteral("Header"), arial(14, true),
                                         Qt::AlignHCenter))
        .named(QStringLiteral("Head"));
    // The title band carries the customer and is expected on the first page only.
    r.titleBand.heightMm = 6;
    r.titleBand.add(ReportElement::field({0, 0, 60, 6}, QStringLiteral("Customer"), arial()))
        .named(QStringLiteral("Customer"));
    r.columnHeader.heightMm = 8;
    r.columnHeader.add(ReportElement::label({150, 0, 40, 8}, QStringLiteral("Amount"), arial(10, true),
                                           Qt::AlignRight));
    r.detail.heightMm = 4.4;
    r.detail.add(ReportElement::field({0, 0, 100, 4.4}, QStringLiteral("Text"), arial()));
    r.detail.add(ReportElement::field({150, 0, 40, 4.4}, QStringLiteral("Amount"), arial(), Qt::AlignRight))
        .named(QStringLiteral("AmountField"));
    r.pageFooter.heightMm = 20;
    r.pageFooter.add(ReportElement::pageNumber({0, 0, 40, 5}, QStringLiteral("Page %1 of %2"), arial(8),
                                               Qt::AlignLeft))
        .named(QStringLiteral("PageNo"));
    r.pageFooter.add(ReportElement::total({150, 0, 40, 6}, QStringLiteral("Amount"), arial(12, true)))
        .named(QStringLiteral("Total"))
        .on(ElementPages::Last);
    r.pageFooter.add(ReportElement::label({60, 0, 60, 5}, QStringLiteral("continued"), arial(8)))
        .named(QStringLiteral("Continued"))
        .on(ElementPages::NotLast);
    r.data.columns = {QStringLiteral("Text"), QStringLiteral("Amount")};
    for (int i = 1; i <= rows; ++i)
        r.data.rows.append({QStringLiteral("Line %1").arg(i), QStringLiteral("1,000.50")});
    r.values[QStringLiteral("Customer")] = QStringLiteral("Ahmad");
    return r;
}

// Inked (non-white) columns of a picture strip, as a fraction of its width.
QPair<double, double> inkSpan(const QImage &img, const QRect &strip)
{
    // -1 marks "no ink found yet" and is also the answer for a blank strip.
    int first = -1, last = -1;
    // Columns are scanned left to right, and each stops at its first dark pixel, so every inked
    // column counts once.
    for (int x = strip.left(); x <= strip.right(); ++x)
        for (int y = strip.top(); y <= strip.bottom(); ++y)
            if (qGray(img.pixel(x, y)) < 128) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    if (first < 0)
        return {-1, -1};
    // Offsets become fractions of the strip width; in a strip 590 px wide at x 0, first ink at x
    // 295 gives 0.5.
    return {double(first - strip.left()) / strip.width(), double(last - strip.left()) / strip.width()};
}

} // namespace

class TestReportRenderer : public QObject {
    Q_OBJECT
private slots:
    void pagesFillAndBreak_data();
    void pagesFillAndBreak();
    void summaryThatDoesNotFitGoesOnANewPage();
    void bandsTallerThanThePageAreRefused();
    void rollIsOnePageAsLongAsItsRows();
    void totalOfATextColumnIsLeftEmpty();
    void pdfIsWrittenWholeWithItsPageCount();
    void pdfToAFolderThatCannotBeWrittenFails();
    void missingFacesFallBackToInstalledOnes_data();
    void missingFacesFallBackToInstalledOnes();
    void arabicRightAlignedInksTheRightOfItsBox();
};

void TestReportRenderer::pagesFillAndBreak_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("pages");
    // A4 297 mm: 297 - 5 - 25 - 20 (footer) = 247; first page 247-40-6-8 =
    // 193 mm = 43 rows of 4.4; next pages 199 mm = 45 rows.
    QTest::newRow("empty") << 0 << 1;
    QTest::newRow("one") << 1 << 1;
    // 43 rows of 4.4 mm take 189.2 mm of the 193 mm, so they fit on one page.
    QTest::newRow("first page full") << 43 << 1;
    // The 44th row would need 193.6 mm and goes onto a second page.
    QTest::newRow("one over") << 44 << 2;
    // 43 + 45 = 88 rows fill two pages, and the remaining 32 go on a third.
    QTest::newRow("120 lines") << 120 << 3;
}

void TestReportRenderer::pagesFillAndBreak()
{
    QFETCH(int, rows);
    QFETCH(int, pages);
    const Report report = listReport(rows);
    const ReportLayout laid = ReportRenderer::layOut(report);
    // ok is false only when the bands cannot be laid out.
    QVERIFY(laid.ok());
    QCOMPARE(int(laid.pages.size()), pages);
    int printed = 0;
    for (int p = 0; p < laid.pages.size(); ++p) {
        const LaidPage &page = laid.pages[p];
        // Pages take consecutive runs of rows: each starts where the previous one ended.
        QCOMPARE(page.firstRow, printed);
        printed += page.rowCount;
        // Header and footer on every page, customer on the first only.
        QVERIFY(page.item(QStringLiteral("Head")));
        // The page count in "of %2" is known on every page, the first included.
        QCOMPARE(page.item(QStringLiteral("PageNo"))->text, QStringLiteral("Page %1 of %2").arg(p + 1).arg(pages));
        QCOMPARE(page.item(QStringLiteral("Customer")) != nullptr, p == 0);
        const bool last = p == laid.pages.size() - 1;
        QCOMPARE(page.item(QStringLiteral("Total")) != nullptr, last);
        QCOMPARE(page.item(QStringLiteral("Continued")) != nullptr, !last);
        // The footer sits at the bottom of each page, whatever the rows.
        QCOMPARE(page.item(QStringLiteral("PageNo"))->mm.top(), 297.0 - 25 - 20);
        // No row reaches into the footer.
        for (const LaidItem &i : page.items)
            if (i.row >= 0)
                QVERIFY(i.mm.bottom() <= 297.0 - 25 - 20 + 0.001);
    }
    QCOMPARE(printed, rows);
    // With no rows the total is not checked.
    if (rows > 0)
        QCOMPARE(laid.pages.last().item(QStringLiteral("Total"))->text,
                 QString::number(1000.5 * rows, 'f', 2));
}

void TestReportRenderer::summaryThatDoesNotFitGoesOnANewPage()
{
    Report report = listReport(43);   // the first page exactly full
    // After 43 rows the first page has 3.8 mm left, too little for a 10 mm summary.
    report.summary.heightMm = 10;
    report.summary.add(ReportElement::label({0, 0, 100, 10}, QStringLiteral("Summary"), arial()))
        .named(QStringLiteral("Sum"));
    const ReportLayout laid = ReportRenderer::layOut(report);
    QCOMPARE(int(laid.pages.size()), 2);
    QVERIFY(!laid.pages[0].item(QStringLiteral("Sum")));
    // The extra page carries no rows, only the summary.
    QCOMPARE(laid.pages[1].rowCount, 0);
    QVERIFY(laid.pages[1].item(QStringLiteral("Sum")));
}

void TestReportRenderer::bandsTallerThanThePageAreRefused()
{
    Report report = listReport(3);
    // 260 mm of header plus 5 + 25 mm of margins and a 20 mm footer exceed 297 mm before any row.
    report.pageHeader.heightMm = 260;
    const ReportLayout laid = ReportRenderer::layOut(report);
    QVERIFY(!laid.ok());
    // A failed layout carries an Arabic message.
    QVERIFY(!laid.errorArabic.isEmpty());
    // renderToPdf refuses the same report instead of writing a file.
    const Result r = ReportRenderer::renderToPdf(report, QDir::temp().filePath(QStringLiteral("never.pdf")));
    QVERIFY(!r.ok());
}

void TestReportRenderer::rollIsOnePageAsLongAsItsRows()
{
    Report report = listReport(200);
    // A roll width makes the paper one page as long as its content.
    report.page.rollWidthMm = 80;
    report.page.margins = {3, 3, 3, 3};
    const ReportLayout laid = ReportRenderer::layOut(report);
    QCOMPARE(int(laid.pages.size()), 1);
    QCOMPARE(laid.pages[0].rowCount, 200);
    QCOMPARE(laid.paperMm.width(), 80.0);
    // 3 + 40 + 6 + 8 + 880 + 20 + 3 = 960 mm of paper.
    QVERIFY(qFuzzyCompare(laid.paperMm.height(), 3 + 40 + 6 + 8 + 200 * 4.4 + 20 + 3));
    // The footer follows the last row on a roll.
    QVERIFY(laid.pages[0].item(QStringLiteral("Total")));
}

void TestReportRenderer::totalOfATextColumnIsLeftEmpty()
{
    Report report = listReport(3);
    // One non-numeric cell in the Amount column is enough to leave the whole total empty rather
    // than sum the other rows.
    report.data.rows[1][1] = QStringLiteral("n/a");
    const ReportLayout laid = ReportRenderer::layOut(report);
    QCOMPARE(laid.pages.last().item(QStringLiteral("Total"))->text, QString());
}

void TestReportRenderer::pdfIsWrittenWholeWithItsPageCount()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("list.pdf"));
    const Result r = ReportRenderer::renderToPdf(listReport(120), file);
    QVERIFY2(r.ok(), qPrintable(r.text(false)));
    // 120 rows lay out to 3 pages, as in pagesFillAndBreak.
    QCOMPARE(r.value(QStringLiteral("Pages")).toInt(), 3);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    QVERIFY(pdf.startsWith("%PDF"));
    // Each delimiter after "/Type /Page" keeps "/Type /Pages" out of the count, so only page
    // objects are counted.
    QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), qsizetype(3));
}

void TestReportRenderer::pdfToAFolderThatCannotBeWrittenFails()
{
    // The target folder does not exist, so the file cannot be created.
    const Result r = ReportRenderer::renderToPdf(listReport(1), QStringLiteral("/proc/no-such-dir/list.pdf"));
    QVERIFY(!r.ok());
    // The message names the path that failed.
    QVERIFY(r.text(false).contains(QStringLiteral("/proc/no-such-dir/list.pdf")));
    QVERIFY(!r.text(true).isEmpty());
}

void TestReportRenderer::missingFacesFallBackToInstalledOnes_data()
{
    QTest::addColumn<QString>("named");
    QTest::newRow("Arial") << QStringLiteral("Arial");
    QTest::newRow("Times New Roman") << QStringLiteral("Times New Roman");
    QTest::newRow("Courier New (Arabic)") << QStringLiteral("Courier New (Arabic)");
    QTest::newRow("Arabic Transparent") << QStringLiteral("Arabic Transparent");
    QTest::newRow("Impact") << QStringLiteral("Impact");
    // A name no system has still resolves to installed families.
    QTest::newRow("unknown face") << QStringLiteral("No Such Face 123");
}

void TestReportRenderer::missingFacesFallBackToInstalledOnes()
{
    QFETCH(QString, named);
    const QStringList installed = QFontDatabase::families();
    const QFont f = PrintFonts::resolve(PrintFonts::font(named, 11, true));
    QVERIFY(!f.families().isEmpty());
    // Every family the resolved font lists is installed, so nothing is left to the platform's own
    // substitution.
    for (const QString &family : f.families())
        QVERIFY2(installed.contains(family), qPrintable(family));
    // The fallback has Arabic glyphs.
    QVERIFY(QFontDatabase::writingSystems(f.families().last()).contains(QFontDatabase::Arabic));
    QCOMPARE(f.pointSizeF(), 11.0);
    // Resolving keeps the requested size and weight.
    QVERIFY(f.bold());
}

void TestReportRenderer::arabicRightAlignedInksTheRightOfItsBox()
{
    Report report;
    report.page.rollWidthMm = 100;
    // No margins, so the page's pixels map straight onto the 100 mm of the boxes.
    report.page.margins = {0, 0, 0, 0};
    report.pageHeader.heightMm = 20;
    report.pageHeader.add(ReportElement::label({0, 0, 100, 10}, QStringLiteral("فاتورة نقداً"),
                                              PrintFonts::font(QStringLiteral("Arabic Transparent"), 14),
                                              Qt::AlignRight));
    report.pageHeader.add(ReportElement::label({0, 10, 100, 10}, QStringLiteral("Cash Invoice"),
                                              PrintFonts::font(QStringLiteral("Arial"), 14), Qt::AlignLeft)
                              .withDirection(Qt::RightToLeft));
    // Renders page 0 at 150 dpi.
    const QImage page = ReportRenderer::renderPage(report, 0, 150);
    QVERIFY(!page.isNull());
    // k is pixels per mm, about 5.9, so a 100 mm box is about 590 px wide.
    const double k = 150 / 25.4;
    const auto arabic = inkSpan(page, QRect(0, 0, int(100 * k), int(10 * k)));
    const auto latin = inkSpan(page, QRect(0, int(10 * k), int(100 * k), int(10 * k)));
    // The Arabic ink starts past the middle of its box and runs almost to its right edge.
    QVERIFY(arabic.first > 0.5);      // flush right on paper
    QVERIFY(arabic.second > 0.95);
    // The Latin ink starts within the first 5% of its box.
    QVERIFY(latin.first >= 0 && latin.first < 0.05); // left stays left, even in a right-to-left text
    page.save(QDir(testOutputDir()).filePath(QStringLiteral("renderer-alignment.png")));
}

QTEST_MAIN(TestReportRenderer)
#include "tst_reportrenderer.moc"
