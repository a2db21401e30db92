/*
 * Reads a payment or receipt voucher by its number (and its name when given), turns it into
 * display texts, builds a one-page Report from them, sends it and marks the voucher printed when
 * pages went out. print sets the order: the letterhead from BillPrinting first, then prepare fills
 * a PreparedVoucher, layout joins it with the header into a Report, and ReportOutput::send prints
 * it. layout is static and reads only its two arguments, so it touches no database. The printed
 * mark is written only after a send that reports Printed, and is then read back to confirm it.
 */
#include "printing/VoucherPrinting.h"

#include "data/AmountRounding.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/FieldValue.h"
#include "data/SqlRunner.h"
#include "data/Table.h"
#include "printing/AmountInWords.h"
#include "printing/ArabicText.h"
#include "printing/BillPrinting.h"
#include "printing/PrintFonts.h"
#include "printing/ReportOutput.h"

#include <QDate>
#include <QSqlQuery>

namespace {

// Turns the Latin-1 family name into a QString and takes the font from PrintFonts, so the layout
// code can name fonts with plain literals.
QFont F(const char *family, double size, bool bold = false, bool underline = false)
{
    return PrintFonts::font(QString::fromLatin1(family), size, bold, underline);
}

// Any kind other than Pay is worded as a receipt voucher; these words fill the failure messages of
// prepare and print in both languages.
QString kindWords(VoucherKind kind, bool arabic)
{
    if (kind == VoucherKind::Pay)
        return arabic ? QStringLiteral("سند الصرف") : QStringLiteral("payment voucher");
    return arabic ? QStringLiteral("سند القبض") : QStringLiteral("receipt voucher");
}

// The letterhead of the voucher page: logo, English lines at the left,
// Arabic lines at the right, the company name lines and the title. The
// receipt voucher's header stands in a box, its title 4 mm further left.
void voucherHeader(Report &r, const PreparedVoucher &v, const AppliedHeader &h)
{
    const PrintDesign &d = h.design;
    ReportBand &b = r.pageHeader;
    const bool receipt = v.kind == VoucherKind::Credit;
    // The band is exactly as tall as the box drawn for a receipt, so the box closes at the band's
    // foot.
    b.heightMm = 50.9;
    if (receipt)
        b.add(ReportElement::rectangle({0, 0, 190, 50.9})).named(QStringLiteral("HeaderBox"));
    // Without a logo nothing is placed there, and every line below keeps its fixed coordinates.
    if (!h.logo.isNull())
        b.add(ReportElement::picture({81.4, 0.6, 25.6, 25.6}, h.logo)).named(QStringLiteral("Image1"));
    // Each top pairs an English line with the Arabic line at the same height; englishLines and
    // arabicLines are read at indexes 0 to 3.
    const double tops[] = {6.5, 13.2, 20.0, 26.5};
    for (int i = 0; i < 4; ++i) {
        b.add(ReportElement::label({4.1, tops[i], 74, 6}, d.englishLines[i], d.englishFont.font, Qt::AlignLeft)
                  .withColor(h.lineColor)
                  .withDirection(Qt::LeftToRight))
            .named(QStringLiteral("LN%1").arg(i + 1));
        // An Arabic design written right to left is right-aligned with right-to-left direction;
        // otherwise the Arabic column is laid out like the English one.
        b.add(ReportElement::label({129.4, tops[i], 58.8, 6}, d.arabicLines[i], d.arabicFont.font,
                                   d.arabicRightToLeft ? Qt::AlignRight : Qt::AlignLeft)
                  .withColor(h.lineColor)
                  .withDirection(d.arabicRightToLeft ? Qt::RightToLeft : Qt::LeftToRight))
            .named(QStringLiteral("lnA%1").arg(i + 1));
    }
    b.add(ReportElement::label({0.6, 32.9, 78, 5}, d.englishContact, d.englishContactFont.font, Qt::AlignLeft)
              .withColor(h.lineColor)
              .withDirection(Qt::LeftToRight))
        .named(QStringLiteral("Ln7"));
    b.add(ReportElement::label({129.4, 32.9, 58.8, 5}, d.arabicContact, d.arabicContactFont.font,
                               d.arabicRightToLeft ? Qt::AlignRight : Qt::AlignLeft)
              .withColor(h.lineColor)
              .withDirection(d.arabicRightToLeft ? Qt::RightToLeft : Qt::LeftToRight))
        .named(QStringLiteral("lnA7"));
    b.add(ReportElement::label({59.7, 26.8, 69.7, 8}, d.companyArabic, d.companyArabicFont.font, Qt::AlignHCenter)
              .withColor(d.companyArabicFont.color))
        .named(QStringLiteral("ln51"));
    b.add(ReportElement::label({59.7, 35.0, 69.7, 7}, d.companyEnglish, d.companyEnglishFont.font, Qt::AlignHCenter)
              .withColor(d.companyEnglishFont.color))
        .named(QStringLiteral("ln5"));
    // The two kinds differ only in the title's left edge and top.
    const double titleLeft = receipt ? 87.3 : 91.4;
    const double titleTop = receipt ? 42.1 : 41.7;
    // The title is centred on the page whatever its length.
    const double width = 2 * (95 - titleLeft) + 60;
    // Worked: for a payment voucher titleLeft is 91.4, so width is 2 × 3.6 + 60 = 67.2 and the
    // left edge 61.4; for a receipt 87.3 gives 75.4 wide at 57.3. Both centre at 95 mm, half the
    // 190 mm that the header box and the detail rule span.
    b.add(ReportElement::label({95 - width / 2, titleTop, width, 7}, v.title, F("Times New Roman", 14, true, true),
                               Qt::AlignHCenter))
        .named(QStringLiteral("Ln6"));
}

} // namespace

// Keeps a reference to the data module, which must outlive this object.
VoucherPrinting::VoucherPrinting(TDbForm &dm) : m_dm(dm) {}

Result VoucherPrinting::prepare(const VoucherPrintRequest &request, PreparedVoucher *out)
{
    const AppState &state = m_dm.appState();
    Table *t = VoucherRules::of(m_dm).table(request.kind);
    const bool pay = request.kind == VoucherKind::Pay;
    // The number is trimmed before it is bound; the name condition is added only when a name was
    // asked for.
    QString sql = QStringLiteral("SELECT No1, Name, Date1, Bayan, Amount, Printed FROM %1 WHERE No1 = ?").arg(t->sqlName());
    QVariantList binds{request.number.trimmed()};
    if (!request.name.isEmpty()) {
        sql += QStringLiteral(" AND Name = ?");
        binds << request.name;
    }
    QSqlQuery q(m_dm.sqlRunner().database().connection());
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    // A failed query and a missing row give different messages, each in both languages.
    if (!q.exec())
        return Result::failure(QStringLiteral("The %1 %2 could not be read").arg(kindWords(request.kind, false), request.number),
                               QStringLiteral("تعذرت قراءة %1 %2").arg(kindWords(request.kind, true), request.number));
    if (!q.next())
        return Result::failure(QStringLiteral("There is no %1 %2").arg(kindWords(request.kind, false), request.number),
                               QStringLiteral("لا يوجد %1 %2").arg(kindWords(request.kind, true), request.number));
    PreparedVoucher v;
    v.kind = request.kind;
    v.number = q.value(0).toString().trimmed();
    v.name = q.value(1).toString().trimmed();
    const QDate date = q.value(2).toDate();
    const double amount = q.value(4).toDouble();
    v.about = q.value(3).toString().trimmed();
    v.printedMark = q.value(5).toString().trimmed();
    // A second matching row with no name asked for is ambiguous, so prepare refuses instead of
    // printing whichever row came first; when a name was given, further rows are not checked.
    if (q.next() && request.name.isEmpty())
        return Result::failure(
            QStringLiteral("Several %1s carry the number %2: give the name").arg(kindWords(request.kind, false), v.number),
            QStringLiteral("يحمل الرقم %2 أكثر من %1: اذكر الاسم").arg(kindWords(request.kind, true), v.number));

    // A decimal count of zero or less falls back to 2: with DecimalCount 0, an amount of 1250.456
    // is rounded to 1250.46 before AmountFormat formats it.
    const int decimals = state.DecimalCount > 0 ? state.DecimalCount : 2;
    v.date = DisplayFormat::formatDate(date, QString());
    v.amount = DisplayFormat::formatNumber(AmountRounding::rounded(amount, decimals), state.AmountFormat);
    // The words are made from the formatted text, so they spell exactly what the amount box shows;
    // an amount too large to spell stops the print.
    const AmountWordsText words = AmountInWords(v.amount, state.Money);
    if (words.tooLarge)
        return Result::failure(amountTooLargeText(false), amountTooLargeText(true));
    v.englishWords = words.english;
    v.arabicWords = words.arabic;
    // An Arabic name or description is later right-aligned in its box by layout.
    v.nameRight = isArabicText(v.name);
    v.aboutRight = isArabicText(v.about);
    v.arabic = request.arabic;
    // Only a payment voucher carries the signatory lines in the summary.
    v.signatories = pay;
    if (pay)
        v.title = request.arabic ? QStringLiteral("Pay Voucher سند صرف") : QStringLiteral("Pay Voucher");
    else
        v.title = request.arabic ? QStringLiteral("Credit Voucher سند قبض") : QStringLiteral("Credit Voucher ");
    // The job name carries the kind in both languages whatever the interface language.
    v.jobName = (pay ? QStringLiteral("Pay صرف ") : QStringLiteral("Credit قبض ")) + v.number + QStringLiteral(" ـ");
    *out = v;
    return Result::success();
}

Report VoucherPrinting::layout(const PreparedVoucher &v, const AppliedHeader &header)
{
    Report r;
    r.jobName = v.jobName;
    // Ten-millimetre margins on every side of the page.
    r.page.margins = {10, 10, 10, 10};
    voucherHeader(r, v, header);

    // The voucher itself: one detail band, printed once.
    const bool receipt = v.kind == VoucherKind::Credit;
    // dy shifts every detail element, the amount box included, down by 0.4 mm for a receipt; the
    // closing rule is drawn at the band's height and is not shifted.
    const double dy = receipt ? 0.4 : 0;   // the receipt's band stands a little lower
    ReportBand &d = r.detail;
    d.heightMm = receipt ? 38.1 : 38.5;
    const QFont label = F("Arial", 12, true);
    const QFont value = F("Arial", 12);
    // Plain labels go through this helper so the receipt's shift is applied in one place; the word
    // lines, which also wrap and set a direction, add the shift themselves.
    const auto text = [&](const QRectF &mm, const QString &t, const QFont &f, Qt::Alignment a, const char *name) {
        d.add(ReportElement::label(mm.translated(0, dy), t, f, a)).named(QString::fromLatin1(name));
    };
    text({2.1, 1.2, 9, 6}, QStringLiteral("No."), label, Qt::AlignLeft, "NoLb");
    text({11.2, 1.2, 36.7, 6}, v.number, value, Qt::AlignLeft, "p1No");
    text({76.1, 1.2, 13, 6}, QStringLiteral("Date:"), label, Qt::AlignLeft, "DateLb");
    text({89.4, 1.2, 36.2, 6}, v.date, value, Qt::AlignLeft, "P1Date");
    text({136.1, 1.2, 21, 6}, QStringLiteral("Amount"), label, Qt::AlignLeft, "AmountLb");
    d.add(ReportElement::rectangle(QRectF(157.6, 0, 28.5, 7.3).translated(0, dy))).named(QStringLiteral("AmountBox"));
    // The amount's text sits 0.5 mm inside the box at each side and 0.2 mm at top and bottom,
    // right-aligned so the digits close against the box edge.
    text({158.1, 0.2, 27.5, 6.9}, v.amount, F("Arial", 14, true), Qt::AlignRight, "P1Amount");
    text({4.1, 7.9, 16, 6}, QStringLiteral("Name:"), label, Qt::AlignLeft, "NameLb");
    text({20.6, 7.9, 147.0, 6}, v.name, value, v.nameRight ? Qt::AlignRight : Qt::AlignLeft, "P1Name");
    text({2.1, 13.5, 20, 6}, QStringLiteral("Amount:"), label, Qt::AlignLeft, "WordsLb");
    // The English words wrap inside their 8.8 mm box and are always drawn left to right.
    d.add(ReportElement::label(QRectF(22.0, 13.8, 164.9, 8.8).translated(0, dy), v.englishWords, F("Arial", 10),
                               Qt::AlignLeft)
              .wrapped()
              .withDirection(Qt::LeftToRight))
        .named(QStringLiteral("P1TAmount"));
    text({2.1, 32.3, 14, 6}, QStringLiteral("About"), label, Qt::AlignLeft, "AboutLb");
    text({16.5, 32.3, 151.4, 6}, v.about, value, v.aboutRight ? Qt::AlignRight : Qt::AlignLeft, "P1About");
    // The Arabic captions and the Arabic words belong to the Arabic
    // interface only.
    if (v.arabic) {
        text({171.4, 7.9, 18.6, 6}, QStringLiteral("الاســــــــــم:ـ"), label, Qt::AlignRight, "NameArLb");
        // The Arabic words run right to left; a receipt aligns them right, a payment voucher left.
        d.add(ReportElement::label(QRectF(5.9, 22.6, 162.6, 8.8).translated(0, dy), v.arabicWords, F("Arial", 10),
                                   receipt ? Qt::AlignRight : Qt::AlignLeft)
                  .wrapped()
                  .withDirection(Qt::RightToLeft))
            .named(QStringLiteral("P1TAmount1"));
        text({171.4, 22.9, 18.6, 6}, QStringLiteral("مبلغاً وقدره:ـ"), label, Qt::AlignRight, "WordsArLb");
        text({171.4, 32.3, 18.6, 6}, QStringLiteral("وذلك عـــن:ـ"), label, Qt::AlignRight, "AboutArLb");
    }
    // The rule marks the band's foot at its full height, whichever of the two heights the kind
    // took.
    d.add(ReportElement::line({0, d.heightMm}, {190, d.heightMm})).named(QStringLiteral("DetailRule"));
    // A single data row makes the renderer print the detail band once, and the summary follows
    // that row.
    r.data.columns = {QStringLiteral("No1")};
    r.data.rows = {{v.number}};

    ReportBand &s = r.summary;
    s.heightMm = 9.4;
    s.add(ReportElement::label({2.4, 1.5, 60, 5}, QStringLiteral("Receiver Signature"), F("Arial", 10, true),
                               Qt::AlignLeft))
        .named(QStringLiteral("ReceiverLb"));
    if (v.signatories) {
        const PrintDesign &design = header.design;
        // A blank or whitespace-only seventh footer entry falls back to a default caption; the
        // sixth entry is printed as it stands, above it.
        const QString signatory = design.footer[6].trimmed().isEmpty() ? QStringLiteral("Authorised Signatory")
                                                                       : design.footer[6];
        s.add(ReportElement::label({149.3, 0.3, 40.7, 4.4}, design.footer[5], F("Courier New", 8, true), Qt::AlignLeft))
            .named(QStringLiteral("ln36"));
        s.add(ReportElement::label({149.3, 4.7, 40.7, 4.4}, signatory, F("Courier New", 8, true), Qt::AlignLeft))
            .named(QStringLiteral("ln37"));
    }
    return r;
}

Result VoucherPrinting::print(const VoucherPrintRequest &request, ReportOutput &output)
{
    // The letterhead is fetched before the voucher is read, so a header failure stops the print
    // before any query.
    AppliedHeader header;
    if (Result r = BillPrinting(m_dm).appliedHeader(&header); !r)
        return r;
    PreparedVoucher v;
    if (Result r = prepare(request, &v); !r)
        return r;
    const Report report = layout(v, header);
    // A failed send is returned as it is, with its own message.
    const Result sent = output.send(report);
    if (!sent)
        return sent;
    // A successful send that did not print leaves Pages at 0 and the stored mark as prepare read
    // it.
    const bool printed = sent.value(QStringLiteral("Printed")).toBool();
    Result r = Result::success();
    r.set(QStringLiteral("No1"), v.number);
    r.set(QStringLiteral("Pages"), printed ? sent.value(QStringLiteral("Pages")).toInt() : 0);
    QString mark = v.printedMark;
    if (printed) {
        // Only the mark is written, by the voucher's key: no rule runs and
        // nothing else of the voucher changes.
        Table *t = VoucherRules::of(m_dm).table(request.kind);
        SqlRunner &sql = m_dm.sqlRunner();
        // The update keys on both number and name, so another voucher sharing the number is not
        // marked.
        const bool wrote = sql.DoSql(QStringLiteral("UPDATE %1 SET Printed = ? WHERE No1 = ? AND Name = ?").arg(t->sqlName()),
                                     {QStringLiteral("T"), v.number, v.name});
        const QVariant stored =
            wrote ? sql.scalar(QStringLiteral("SELECT Printed FROM %1 WHERE No1 = ? AND Name = ?").arg(t->sqlName()),
                               {v.number, v.name})
                  : QVariant();
        // The mark is read back instead of relying on the update: a failed update, a missing row
        // or a stored value other than T after trimming all make the call fail, though the pages
        // have already gone out.
        if (!stored.isValid() || stored.toString().trimmed() != QLatin1String("T"))
            return Result::failure(
                QStringLiteral("The %1 %2 was printed but could not be marked printed").arg(kindWords(request.kind, false), v.number),
                QStringLiteral("طُبع %1 %2 ولكن تعذر تعليمه مطبوعاً").arg(kindWords(request.kind, true), v.number));
        mark = QStringLiteral("T");
        // Records the table's name in the result as touched.
        r.touch(t->objectName());
    }
    // Printed holds T after a marked print, else the mark as prepare read it.
    r.set(QStringLiteral("Printed"), mark);
    return r;
}
