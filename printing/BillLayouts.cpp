// The three papers a trade document goes on, defined in code over the
// report renderer: the A4 bill layout, the layout for a customer's
// pre-printed stationery, and the 80 mm till receipt. Positions are the
// stationery's, in millimetres from the top left of each band.
#include "printing/BillPrinting.h"
#include "printing/PrintFonts.h"

namespace {

// Builds every fixed font of the layouts through PrintFonts from an ASCII family name, size and
// style flags; the letterhead texts instead take their fonts from the print design.
QFont F(const char *family, double size, bool bold = false, bool underline = false)
{
    return PrintFonts::font(QString::fromLatin1(family), size, bold, underline);
}

// Each credit line holds English and Arabic in one string: the A4 bill prints both at its foot,
// the receipt only the first.
const QString kCreditLine1 = QStringLiteral("Morvane — books of a small shop  ·  مورفان — دفاتر المتجر");
const QString kCreditLine2 = QStringLiteral("Printed with Morvane, in Arabic and English  ·  طُبع ببرنامج مورفان");

// The letterhead of the A4 bill: logo, four English lines at the left, four
// Arabic lines at the right, the two company name lines, the title.
void billHeader(Report &r, const PreparedBill &bill, const AppliedHeader &h)
{
    // The four line pairs, contact lines and company names take text, font and colour from the
    // print design; the corner labels, the title and the addressee come from the prepared bill.
    const PrintDesign &d = h.design;
    ReportBand &b = r.pageHeader;
    // 49.1 mm is where the last row ends: the addressee labels start at 44.1 mm and are 5 mm tall.
    b.heightMm = 49.1;
    b.add(ReportElement::label({6.2, 0.3, 70, 5}, bill.labels.value("LnSt1"), F("Courier New", 12, true),
                               Qt::AlignLeft))
        .named("LnSt1");
    b.add(ReportElement::label({114, 0.3, 76.8, 5}, bill.labels.value("LnSt2"), F("Courier New", 12, true),
                               Qt::AlignRight))
        .named("LnSt2");
    // Without a logo the top centre stays empty; nothing else moves into its place.
    if (!h.logo.isNull())
        b.add(ReportElement::picture({80.3, 0.6, 24.4, 24.4}, h.logo)).named("Image1");
    // The tops are about 5.3 mm apart, matching each label's 5.3 mm height.
    const double tops[] = {6.5, 11.8, 17.1, 22.3};
    for (int i = 0; i < 4; ++i) {
        b.add(ReportElement::label({4.1, tops[i], 74, 5.3}, d.englishLines[i], d.englishFont.font, Qt::AlignLeft)
                  .withColor(h.lineColor)
                  .withDirection(Qt::LeftToRight))
            .named(QStringLiteral("LN%1").arg(i + 1));
        // arabicRightToLeft switches alignment and text direction together; when it is off, the
        // Arabic lines sit at the left of their 58.8 mm box and read left to right.
        b.add(ReportElement::label({129.4, tops[i], 58.8, 5.3}, d.arabicLines[i], d.arabicFont.font,
                                   d.arabicRightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                  .withColor(h.lineColor)
                  .withDirection(d.arabicRightToLeft ? Qt::RightToLeft : Qt::LeftToRight))
            .named(QStringLiteral("lna%1").arg(i + 1));
    }
    b.add(ReportElement::label({4.1, 28.2, 74, 5}, d.englishContact, d.englishContactFont.font, Qt::AlignLeft)
              .withColor(h.lineColor)
              .withDirection(Qt::LeftToRight))
        .named("Ln7");
    b.add(ReportElement::label({129.4, 27.6, 58.8, 5}, d.arabicContact, d.arabicContactFont.font,
                               d.arabicRightToLeft ? Qt::AlignRight : Qt::AlignLeft)
              .withColor(h.lineColor)
              .withDirection(d.arabicRightToLeft ? Qt::RightToLeft : Qt::LeftToRight))
        .named("lna7");
    // The company names take their colour from their own design fonts, not from the shared line
    // colour of the other letterhead texts.
    b.add(ReportElement::label({58.5, 24.6, 72, 7.2}, d.companyArabic, d.companyArabicFont.font, Qt::AlignHCenter)
              .withColor(d.companyArabicFont.color))
        .named("ln51");
    b.add(ReportElement::label({58.2, 31.8, 72, 6.6}, d.companyEnglish, d.companyEnglishFont.font, Qt::AlignHCenter)
              .withColor(d.companyEnglishFont.color))
        .named("ln5");
    ReportElement &title = b.add(ReportElement::label({52.3, 38.5, 82.9, 5.6}, bill.labels.value("CrdLb"),
                                                      F("Times New Roman", 14, true, true), Qt::AlignHCenter))
                               .named("CrdLb");
    // An inverted title prints white on black; all three layouts honour the same switch.
    if (bill.titleInverted) {
        title.color = Qt::white;
        title.background = Qt::black;
    }
    b.add(ReportElement::label({62.6, 44.1, 25, 5}, QStringLiteral("Mr./M/s."), F("Courier New", 10, true)))
        .named("QRLabel3");
    ReportElement &mr = b.add(ReportElement::label({88.5, 44.1, 30, 5}, QStringLiteral("السيد  /السادة"),
                                                   F("Courier New", 10, true)))
                            .named("QRLabel17");
    // The Arabic form of address shows only on Arabic bills; the English one always prints.
    mr.visible = bill.arabic;
}

// Builds the A4 bill: the letterhead from billHeader, a title band of labels, English and Arabic
// column captions, one detail row per table row, and a footer with totals, design footer lines and
// credit lines.
Report standardBill(const PreparedBill &bill, const AppliedHeader &h)
{
    Report r;
    r.jobName = bill.jobName;
    r.page.margins = {10, 5, 10, 25};
    // The detail rows come from the bill's whole table; the field elements below name its columns.
    r.data = bill.table;
    billHeader(r, bill, h);

    ReportBand &t = r.titleBand;
    t.heightMm = 6.5;
    // The texts of ln12, InvQR, compqr and DatQR come ready-made from bill.labels; this code adds
    // nothing to them.
    t.add(ReportElement::label({1.5, 1.2, 18.5, 5}, bill.labels.value("ln12"), F("Courier New", 10, true))).named("ln12");
    t.add(ReportElement::label({20.3, 0.3, 34, 6}, bill.labels.value("InvQR"), F("Courier New", 14, true)))
        .named("InvQR");
    t.add(ReportElement::label({57.1, 0.5, 63.8, 6}, bill.labels.value("compqr"), F("Arabic Transparent", 10, true),
                               Qt::AlignHCenter))
        .named("compqr");
    t.add(ReportElement::label({161.1, 0.3, 29.7, 6}, bill.labels.value("DatQR"), F("Courier New", 10, true)))
        .named("DatQR");

    // Column captions, English over Arabic; a column switched off prints
    // neither its captions nor its data.
    struct Column {
        const char *english;
        double ex;
        const char *arabic;
        double ax;
        double width;
        bool shown;
        const char *names[3];
    };
    // Description, Qty., Rate and Amount always print; No., Code, Size and Note/SN. follow the
    // bill's column switches.
    const Column columns[] = {
        {"No.", 2.4, "م", 2.9, 8, bill.noColumn, {"NoLb", "NoLbar", "NoQr"}},
        {"Code", 12.9, "ترميز", 12.9, 30, bill.codeColumn, {"CodeLb", "CodeLbar", "cqr"}},
        {"Description", 51.7, "الوصف", 56.7, 50, true, {"DescLb", "DescLbar", "dqr"}},
        {"Size", 108.5, "الحجم", 109.1, 10, bill.sizeColumn, {"SizeLb", "SizeLbar", "sqr"}},
        {"Qty.", 123.2, "الكمية", 123.5, 13, true, {"QtyLb", "QtyLbar", "qqr"}},
        {"Rate", 139.1, "سعر افرادي", 137.3, 16, true, {"RateLb", "RateLbar", "rqr"}},
        {"Amount", 157.6, "سعر اجمالي", 158.2, 16, true, {"AmountLb", "AmountLbar", "QRDBText2"}},
        {"Note/SN.", 174.3, "ملاحظات", 175.5, 16, bill.noteColumn, {"NoteLB", "NoteLbar", "NtQr"}},
    };
    ReportBand &c = r.columnHeader;
    c.heightMm = 8.2;
    // Rules at 0 and 8.2 mm frame the captions: English from 0.1 mm, Arabic below from 3.9 mm,
    // ending at 8.1 mm inside the band.
    c.add(ReportElement::line({0, 0}, {190.8, 0})).named("ColumnRuleTop");
    c.add(ReportElement::line({0, 8.2}, {190.8, 8.2})).named("ColumnRuleBottom");
    for (const Column &col : columns) {
        ReportElement &en = c.add(ReportElement::label({col.ex, 0.1, col.width, 4}, QString::fromUtf8(col.english),
                                                       F("Arial", 10, true)))
                                .named(QString::fromLatin1(col.names[0]));
        en.visible = col.shown;
        ReportElement &ar = c.add(ReportElement::label({col.ax, 3.9, col.width, 4.2}, QString::fromUtf8(col.arabic),
                                                       F("Arial", 10, true)))
                                .named(QString::fromLatin1(col.names[1]));
        // An Arabic caption needs its column on and an Arabic bill; an English caption needs only
        // its column.
        ar.visible = col.shown && bill.arabic;
    }

    ReportBand &d = r.detail;
    d.heightMm = 4.4;
    // Sets the visible flag and returns a pointer to the element just added, so the caller can
    // chain a direction setting onto it.
    auto field = [&](const char *name, const char *column, QRectF box, QFont font, Qt::Alignment a, bool shown) {
        ReportElement &e = d.add(ReportElement::field(box, QString::fromLatin1(column), font, a))
                               .named(QString::fromLatin1(name));
        e.visible = shown;
        return &e;
    };
    field("NoQr", "No", {2.6, 0, 7.5, 4.4}, F("Arial", 10), Qt::AlignLeft, bill.noColumn);
    // Item codes get a fixed left-to-right direction; description and note get
    // followingDirection() instead.
    field("cqr", "ItemCode", {10.9, 0, 32.8, 4.4}, F("Arabic Transparent", 10), Qt::AlignLeft, bill.codeColumn)
        ->withDirection(Qt::LeftToRight);
    field("dqr", "Discription", {44.1, 0, 64.7, 4.4}, F("Arabic Transparent", 10), Qt::AlignLeft, true)
        ->followingDirection();
    field("sqr", "Size", {109.7, 0, 8, 4.4}, F("Arial", 10), Qt::AlignLeft, bill.sizeColumn);
    field("qqr", "Quantity", {117.9, 0, 14, 4.4}, F("Arial", 10), Qt::AlignRight, true);
    field("rqr", "Rate1", {132.3, 0, 20.9, 4.4}, F("Arial", 10), Qt::AlignRight, true);
    // Quantity, rate and amount are right-aligned so their digits line up; only the amount is
    // bold.
    field("QRDBText2", "Amount1", {153.2, 0, 21.4, 4.4}, F("Arial", 10, true), Qt::AlignRight, true);
    // The note uses 7 pt, the smallest font in the row, in its 15 mm box.
    field("NtQr", "Note", {175.8, 0, 15, 4.4}, F("Arial", 7), Qt::AlignLeft, bill.noteColumn)->followingDirection();

    // The footer holds an 8.2 mm totals strip, the design footer lines from 9.1 mm, then the logo
    // and credit lines, the lowest ending at 32.6 mm inside the 33.2 mm band.
    ReportBand &f = r.pageFooter;
    f.heightMm = 33.2;
    f.add(ReportElement::rectangle({0, 0, 190.8, 8.2})).named("TotalsStrip");
    // The English amount in words is aligned right but read left to right, beside the total
    // caption; like every total element it carries the ElementPages::Last tag.
    f.add(ReportElement::label({0.3, 0.3, 132.5, 4}, bill.labels.value("cAMQR"), F("Arial", 8), Qt::AlignRight)
              .withDirection(Qt::LeftToRight)
              .on(ElementPages::Last))
        .named("cAMQR");
    f.add(ReportElement::label({134.3, 0.3, 15, 4}, QStringLiteral("T. Amount"), F("Arial", 8, true, true))
              .on(ElementPages::Last))
        .named("QRLabel8");
    // The Arabic words take the strip's second row, shown only on Arabic bills, aligned right and
    // read right to left.
    ReportElement &arWords = f.add(ReportElement::label({0.3, 4.1, 132.5, 4}, bill.labels.value("cAMQR1"),
                                                        F("Arabic Transparent", 8), Qt::AlignRight)
                                       .withDirection(Qt::RightToLeft)
                                       .on(ElementPages::Last))
                                 .named("cAMQR1");
    arWords.visible = bill.arabic;
    ReportElement &arTotal = f.add(ReportElement::label({134.5, 3.8, 15, 4.2}, QStringLiteral("المبلغ الإجمالي"),
                                                        F("Arial", 8, true, true))
                                       .on(ElementPages::Last))
                                 .named("QRLabel6");
    arTotal.visible = bill.arabic;
    // The boxed numeric total: a rectangle from 149.6 to 189.0 mm with the dAMQR label 0.6 mm
    // inside each side.
    f.add(ReportElement::rectangle({149.6, 0.6, 39.4, 7.1}).on(ElementPages::Last)).named("TotalBox");
    f.add(ReportElement::label({150.2, 0.9, 38.2, 6.5}, bill.labels.value("dAMQR"), F("Times New Roman", 16, true),
                               Qt::AlignRight)
              .on(ElementPages::Last))
        .named("dAMQR");
    // Tagged NotLast, the opposite of the total elements' tag, this notice shares the strip they
    // occupy.
    f.add(ReportElement::label({20, 1.5, 150, 5}, QStringLiteral("Continued on the next page  ·  يتبع في الصفحة التالية"),
                               F("Arial", 8, true), Qt::AlignHCenter)
              .on(ElementPages::NotLast))
        .named("Continued");

    const PrintDesign &dz = h.design;
    const QFont footer = dz.footerFont.font;
    // Every footer line uses the design's footer font and the header's line colour; the left
    // column (ln31 to ln33) comes from bill.labels, the centre and right ones from design footer
    // entries 3 to 6.
    auto foot = [&](const char *name, const QString &text, QRectF box, Qt::Alignment a) {
        f.add(ReportElement::label(box, text, footer, a).withColor(h.lineColor))
            .named(QString::fromLatin1(name));
    };
    foot("ln31", bill.labels.value("ln31"), {2.1, 9.1, 70, 3.8}, Qt::AlignLeft);
    foot("ln34", dz.footer[3], {73.2, 9.1, 69, 3.8}, Qt::AlignHCenter);
    foot("ln36", dz.footer[5], {143.8, 9.1, 47, 3.8}, Qt::AlignRight);
    foot("ln32", bill.labels.value("ln32"), {2.1, 12.9, 70, 3.8}, Qt::AlignLeft);
    foot("ln37", dz.footer[6], {143.8, 13.2, 47, 3.8}, Qt::AlignRight);
    foot("ln35", dz.footer[4], {80.8, 13.5, 55, 3.8}, Qt::AlignHCenter);
    foot("ln33", bill.labels.value("ln33"), {3.8, 17.1, 66, 3.8}, Qt::AlignHCenter);
    // A 7.9 mm copy of the logo prints beside the credit lines, only when a logo is set.
    if (!h.logo.isNull())
        f.add(ReportElement::picture({49.4, 24.7, 7.9, 7.9}, h.logo)).named("Image5");
    f.add(ReportElement::label({58, 26.2, 68, 3}, kCreditLine1, F("Times New Roman", 6, true), Qt::AlignHCenter))
        .named("QRLabel2");
    f.add(ReportElement::label({58, 29.4, 68, 3}, kCreditLine2, F("Times New Roman", 6, true), Qt::AlignHCenter))
        .named("QRLabel7");
    return r;
}

// For stationery that already carries the letterhead: the number, date,
// title and customer at their places, the lines, the total in English
// words. Its colours are the stationery's: white elements do not show.
Report customerBill(const PreparedBill &bill)
{
    // Unlike the other two layouts this one takes no AppliedHeader, so no logo, letterhead line or
    // footer line of the print design is placed.
    Report r;
    r.jobName = bill.jobName;
    r.page.margins = {10, 10, 10, 25};
    r.data = bill.table;
    ReportBand &h = r.pageHeader;
    // The header band is 75 mm tall, but its first element starts at 57.9 mm, leaving the top of
    // the stationery to its own printed letterhead.
    h.heightMm = 75.0;
    h.add(ReportElement::label({147.9, 57.9, 42, 5}, bill.labels.value("DatQR"), F("Courier New", 10, true)))
        .named("DatQR");
    h.add(ReportElement::label({11.8, 64.7, 40, 6}, bill.labels.value("InvQR"), F("Courier New", 14, true)))
        .named("InvQR");
    ReportElement &title = h.add(ReportElement::label({70.6, 68.8, 52.0, 5.5}, bill.labels.value("CrdLb"),
                                                      F("Times New Roman", 12, true, true), Qt::AlignHCenter))
                               .named("CrdLb");
    if (bill.titleInverted) {
        title.color = Qt::white;
        title.background = Qt::black;
    }
    ReportBand &t = r.titleBand;
    t.heightMm = 9.4;
    t.add(ReportElement::label({19.4, 2.9, 120, 6}, bill.labels.value("compqr"), F("Arabic Transparent", 12, true)))
        .named("compqr");

    // Code and description print in aqua; note, rate and amount in white; quantity and size in the
    // font's default colour.
    const QColor aqua(0, 255, 255);
    ReportBand &d = r.detail;
    d.heightMm = 8.2;
    d.add(ReportElement::field({-0.3, 0, 20, 8.2}, "Quantity", F("Arial", 8), Qt::AlignRight)).named("qqr");
    d.add(ReportElement::field({22.0, 0, 32.5, 8.2}, "ItemCode", F("Arial", 10, true)).withColor(aqua))
        .named("cqr")
        .visible = bill.codeColumn;
    d.add(ReportElement::field({55.0, 0, 21.2, 8.2}, "Note", F("Arial", 8)).withColor(Qt::white))
        .named("NtQr")
        .visible = bill.noteColumn;
    d.add(ReportElement::field({76.7, 0, 57.6, 8.2}, "Discription", F("Arial", 10, true)).withColor(aqua).followingDirection())
        .named("dqr");
    d.add(ReportElement::field({114.9, 0, 19.5, 8.2}, "Size", F("Arial", 10)))
        .named("sqr")
        .visible = bill.sizeColumn;
    d.add(ReportElement::field({134.9, 0, 12.6, 8.2}, "Rate1", F("Arial", 8), Qt::AlignRight).withColor(Qt::white))
        .named("rqr");
    d.add(ReportElement::field({150.0, 0, 40, 8.2}, "Amount1", F("Arial", 10, true), Qt::AlignRight).withColor(Qt::white))
        .named("QRDBText2");

    ReportBand &f = r.pageFooter;
    f.heightMm = 26.2;
    f.add(ReportElement::label({25.9, 2.6, 122.6, 4.5}, bill.labels.value("cAMQR"), F("Arial", 8, true))
              .withDirection(Qt::LeftToRight)
              .on(ElementPages::Last))
        .named("cAMQR");
    // The numeric total prints white and only on the last page, with the bold English words to its
    // left.
    f.add(ReportElement::label({150.0, 0.6, 40, 6}, bill.labels.value("dAMQR"), F("Arial", 12, true), Qt::AlignRight)
              .withColor(Qt::white)
              .on(ElementPages::Last))
        .named("dAMQR");
    return r;
}

// An 80 mm till receipt: one page as long as the lines, cut after the last.
// The same letterhead texts, each line as its description over
// "quantity × rate" and the amount, the total and its words. In the Arabic
// interface the paper reads right to left: the columns are mirrored.
Report receiptBill(const PreparedBill &bill, const AppliedHeader &h)
{
    // Lays out a 72 mm printable width from top to bottom with a running y, so the header band's
    // height is known only at the end; totals go in the summary band, not a page footer.
    const PrintDesign &d = h.design;
    const bool ar = bill.arabic;
    const double W = 72;   // 80 mm paper, 4 mm margins
    Report r;
    r.jobName = bill.jobName;
    // W must stay the roll width less both side margins, or the mirrored boxes would not meet the
    // paper's edges.
    r.page.rollWidthMm = 80;
    r.page.margins = {4, 3, 4, 6};
    // Only the document's own lines: no separator, no blank rows on a roll.
    r.data.columns = bill.table.columns;
    r.data.rows = bill.table.rows.mid(0, bill.lineCount);

    // On Arabic paper leading and trailing swap: captions and the number go right, amounts left.
    const Qt::Alignment leading = ar ? Qt::AlignRight : Qt::AlignLeft;
    const Qt::Alignment trailing = ar ? Qt::AlignLeft : Qt::AlignRight;
    // A box given left to right, mirrored on right-to-left paper.
    auto box = [&](double x, double y, double w, double hgt) {
        // Mirroring keeps the top and width and reflects x across W: box(0, y, 34, 4.5) starts at
        // x 38 and box(34, y, 38, 4.5) at x 0, so the number sits right and the date left.
        return ar ? QRectF(W - x - w, y, w, hgt) : QRectF(x, y, w, hgt);
    };

    ReportBand &head = r.pageHeader;
    double y = 0;
    // An 18 mm logo centred at x 27 pushes the rest down to 19 mm; the header then ends at 70.5
    // mm, against 51.5 mm without a logo.
    if (!h.logo.isNull()) {
        head.add(ReportElement::picture({W / 2 - 9, 0, 18, 18}, h.logo)).named("Image1");
        y = 19;
    }
    head.add(ReportElement::label({0, y, W, 7}, d.companyArabic, d.companyArabicFont.font, Qt::AlignHCenter)
                 .withColor(d.companyArabicFont.color))
        .named("ln51");
    y += 7;
    head.add(ReportElement::label({0, y, W, 6}, d.companyEnglish, d.companyEnglishFont.font, Qt::AlignHCenter)
                 .withColor(d.companyEnglishFont.color))
        .named("ln5");
    y += 6.5;
    QFont lineFont = F("Arial", 8);
    // Only the interface language's version of each letterhead line prints, centred in a shared 8
    // pt font, not the A4 bill's two side-by-side blocks.
    for (int i = 0; i < 4; ++i) {
        const QString text = ar ? d.arabicLines[i] : d.englishLines[i];
        head.add(ReportElement::label({0, y, W, 3.6}, text, lineFont, Qt::AlignHCenter).withColor(h.lineColor))
            .named(ar ? QStringLiteral("lna%1").arg(i + 1) : QStringLiteral("LN%1").arg(i + 1));
        y += 3.6;
    }
    head.add(ReportElement::label({0, y, W, 3.6}, ar ? d.arabicContact : d.englishContact, lineFont, Qt::AlignHCenter)
                 .withColor(h.lineColor))
        .named(ar ? "lna7" : "Ln7");
    y += 4.6;
    ReportElement &title = head.add(ReportElement::label({0, y, W, 6}, bill.labels.value("CrdLb"),
                                                         F("Times New Roman", 12, true), Qt::AlignHCenter))
                               .named("CrdLb");
    if (bill.titleInverted) {
        title.color = Qt::white;
        title.background = Qt::black;
    }
    y += 7;
    // The number label is built here from bill.number with its own prefix, not taken from the
    // InvQR label of the other layouts.
    head.add(ReportElement::label(box(0, y, 34, 4.5), (ar ? QStringLiteral("رقم ") : QStringLiteral("No. ")) + bill.number,
                                  F("Courier New", 10, true), leading))
        .named("InvQR");
    // The date prints with every "Date: " removed and a fixed left-to-right direction, so its
    // digits keep their order on Arabic paper.
    head.add(ReportElement::label(box(34, y, 38, 4.5), bill.labels.value("DatQR").remove(QStringLiteral("Date: ")),
                                  F("Courier New", 9, true), trailing)
                 .withDirection(Qt::LeftToRight))
        .named("DatQR");
    y += 5;
    head.add(ReportElement::label({0, y, W, 5}, bill.labels.value("compqr"), F("Arabic Transparent", 10, true),
                                  Qt::AlignHCenter))
        .named("compqr");
    y += 6;
    // A 0.3 mm rule closes the header, and the band ends one millimetre below it.
    head.add(ReportElement::line({0, y}, {W, y}, 0.3));
    head.heightMm = y + 1;

    ReportBand &c = r.columnHeader;
    c.heightMm = 5;
    c.add(ReportElement::label(box(0, 0, 44, 4.5), ar ? QStringLiteral("الصنف  الكمية × السعر") : QStringLiteral("Item  Qty × Rate"),
                               F("Arial", 8, true), leading))
        .named("ItemsLb");
    c.add(ReportElement::label(box(44, 0, 28, 4.5), ar ? QStringLiteral("المبلغ") : QStringLiteral("Amount"),
                               F("Arial", 8, true), trailing))
        .named("AmountLb");
    c.add(ReportElement::line({0, 4.8}, {W, 4.8}, 0.2));

    ReportBand &dt = r.detail;
    // Each detail row is two 4.2 mm lines: the description across the full width, then quantity ×
    // rate and the amount.
    dt.heightMm = 8.4;
    dt.add(ReportElement::field({0, 0, W, 4.2}, "Discription", F("Arabic Transparent", 9), Qt::AlignLeft).followingDirection())
        .named("dqr");
    // Adds the QtyRate column that the field below reads: each kept row gets its fifth and sixth
    // cells joined by " × ", so every kept row needs at least six cells.
    r.data.columns << QStringLiteral("QtyRate");
    for (QStringList &row : r.data.rows)
        row << row[4] + QStringLiteral(" × ") + row[5];
    // The QtyRate text keeps its left-to-right order on Arabic paper; only its alignment switches
    // sides.
    dt.add(ReportElement::field(box(0, 4.2, 44, 4.2), "QtyRate", F("Arial", 8), leading).withDirection(Qt::LeftToRight))
        .named("QtyRate");
    dt.add(ReportElement::field(box(44, 4.2, 28, 4.2), "Amount1", F("Arial", 9, true), trailing)).named("QRDBText2");

    ReportBand &s = r.summary;
    double sy = 1;
    s.add(ReportElement::line({0, 0.5}, {W, 0.5}, 0.3));
    s.add(ReportElement::label(box(0, sy, 30, 7), ar ? QStringLiteral("الإجمالي") : QStringLiteral("Total"),
                               F("Arial", 11, true), leading))
        .named("TotalLb");
    s.add(ReportElement::label(box(30, sy, 42, 7), bill.labels.value("dAMQR"), F("Times New Roman", 14, true), trailing))
        .named("dAMQR");
    sy += 8;
    // Only the interface language's words print, cAMQR1 for Arabic and cAMQR otherwise, wrapped
    // because a long sum in words can exceed the 72 mm line.
    s.add(ReportElement::label({0, sy, W, 8}, ar ? bill.labels.value("cAMQR1") : bill.labels.value("cAMQR"),
                               F(ar ? "Arabic Transparent" : "Arial", 8), Qt::AlignLeft)
              .wrapped()
              .followingDirection()
              .withDirection(ar ? Qt::RightToLeft : Qt::LeftToRight))
        .named(ar ? "cAMQR1" : "cAMQR");
    sy += 9;
    // Lines ln31 to ln33 come from bill.labels, the same keys as the A4 bill's left footer column;
    // design footer entries 3 to 6 do not appear on the receipt.
    for (int i = 0; i < 3; ++i) {
        const QString text = bill.labels.value(QStringLiteral("ln3%1").arg(i + 1));
        s.add(ReportElement::label({0, sy, W, 3.8}, text, d.footerFont.font, Qt::AlignHCenter).withColor(h.lineColor))
            .named(QStringLiteral("ln3%1").arg(i + 1));
        sy += 3.8;
    }
    sy += 1;
    // Only the first credit line is printed here.
    s.add(ReportElement::label({0, sy, W, 3}, kCreditLine1, F("Times New Roman", 6, true), Qt::AlignHCenter))
        .named("QRLabel2");
    sy += 3;
    s.heightMm = sy;
    return r;
}

} // namespace

// Customer needs no header; Standard, like any kind the switch does not return for, falls through
// to the A4 bill.
Report BillPrinting::layout(const PreparedBill &bill, BillLayoutKind kind, const AppliedHeader &header)
{
    switch (kind) {
    case BillLayoutKind::Customer:
        return customerBill(bill);
    case BillLayoutKind::Receipt:
        return receiptBill(bill, header);
    case BillLayoutKind::Standard:
        break;
    }
    return standardBill(bill, header);
}
