/*
 * Builds the letterhead and footer design that the bill and voucher layouts print. It comes either
 * from a layout's own defaults or from the stored options, and it can be written back into those
 * options. fromOptions and toOptions use the same field and font-slot pairs, so a design read from
 * options and written back leaves those fields as they were, except that a stored system colour
 * comes back as black. One font slot stands for a whole group: the first English line's slot sets
 * the font of all four English lines, and the first footer line's slot sets the font of all seven
 * footer lines. logoFilePath finds the logo file apart from the design.
 */
#include "printing/PrintDesign.h"
#include "data/OptionsValues.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every built-in face prints in black, and underline stays off unless it is asked for.
PrintDesign::Font designFont(const QString &family, double size, bool bold, bool underline = false)
{
    QFont f(family);
    f.setPointSizeF(size);
    f.setBold(bold);
    f.setUnderline(underline);
    return {f, Qt::black};
}

PrintDesign::Font fromSetting(const FontSetting &stored)
{
    QFont f = stored.toQFont();
    // A system colour has no fixed value to carry onto paper, so it prints as black; any other
    // stored colour is converted as it stands.
    QColor c = StoredColor::isSystemColor(stored.Color) ? QColor(Qt::black) : StoredColor::toQColor(stored.Color);
    return {f, c};
}

FontSetting toSetting(const PrintDesign::Font &f)
{
    return FontSetting::fromQFont(f.font, StoredColor::fromQColor(f.color));
}

} // namespace

PrintDesign PrintDesign::layoutOwn()
{
    // A default-constructed options object supplies the sample header and contact texts and one
    // footer line. Everything else here is fixed, and arabicRightToLeft keeps its default of true.
    const OptionsValues samples;
    PrintDesign d;
    d.englishLines = {samples.ed1, samples.ed2, samples.ed3, samples.ed4};
    d.englishContact = samples.ed7;
    d.arabicLines = {samples.edA1, samples.edA2, samples.edA3, samples.edA4};
    d.arabicContact = samples.edA7;
    d.companyEnglish = samples.ed5;
    d.companyArabic = samples.ed51;
    d.footer = {QStringLiteral("Goods once sold are not returnable  البضاعة المباعة لا ترد  "),
                QStringLiteral("Received above goods in good condition."),
                QStringLiteral("Buyers Signature توقيع المستلم"),
                QStringLiteral("الضمان لا يشمل الأضرار الناتجة عن سوء الاستخدام"),
                QStringLiteral("No warantee for bad use"),
                samples.ed36,
                QStringLiteral("Authorised Signatory")};
    d.englishFont = designFont(QStringLiteral("Impact"), 12, false);
    d.englishContactFont = designFont(QStringLiteral("Courier New"), 10, true);
    d.arabicFont = designFont(QStringLiteral("Arial (Arabic)"), 14, false);
    d.arabicContactFont = designFont(QStringLiteral("Courier New"), 10, true);
    d.companyEnglishFont = designFont(QStringLiteral("Times New Roman"), 18, true);
    d.companyArabicFont = designFont(QStringLiteral("Times New Roman"), 18, true);
    d.footerFont = designFont(QStringLiteral("Arabic Transparent"), 8, true);
    return d;
}

PrintDesign PrintDesign::fromOptions(const OptionsValues &o)
{
    PrintDesign d;
    d.englishLines = {o.ed1, o.ed2, o.ed3, o.ed4};
    d.englishContact = o.ed7;
    d.arabicLines = {o.edA1, o.edA2, o.edA3, o.edA4};
    d.arabicContact = o.edA7;
    d.companyEnglish = o.ed5;
    d.companyArabic = o.ed51;
    d.footer = {o.ed31, o.ed32, o.ed33, o.ed34, o.ed35, o.ed36, o.ed37};
    d.englishFont = fromSetting(o.font(FontSlot::ed1));
    d.englishContactFont = fromSetting(o.font(FontSlot::ed7));
    d.arabicFont = fromSetting(o.font(FontSlot::edA1));
    d.arabicContactFont = fromSetting(o.font(FontSlot::edA7));
    d.companyEnglishFont = fromSetting(o.font(FontSlot::ed5));
    d.companyArabicFont = fromSetting(o.font(FontSlot::ed51));
    d.footerFont = fromSetting(o.font(FontSlot::ed31));
    d.arabicRightToLeft = o.RRchk;
    return d;
}

void PrintDesign::toOptions(OptionsValues &o) const
{
    o.ed1 = englishLines[0];
    o.ed2 = englishLines[1];
    o.ed3 = englishLines[2];
    o.ed4 = englishLines[3];
    o.ed7 = englishContact;
    o.edA1 = arabicLines[0];
    o.edA2 = arabicLines[1];
    o.edA3 = arabicLines[2];
    o.edA4 = arabicLines[3];
    o.edA7 = arabicContact;
    o.ed5 = companyEnglish;
    o.ed51 = companyArabic;
    o.ed31 = footer[0];
    o.ed32 = footer[1];
    o.ed33 = footer[2];
    o.ed34 = footer[3];
    o.ed35 = footer[4];
    o.ed36 = footer[5];
    o.ed37 = footer[6];
    o.font(FontSlot::ed1) = toSetting(englishFont);
    o.font(FontSlot::ed7) = toSetting(englishContactFont);
    o.font(FontSlot::edA1) = toSetting(arabicFont);
    o.font(FontSlot::edA7) = toSetting(arabicContactFont);
    o.font(FontSlot::ed5) = toSetting(companyEnglishFont);
    o.font(FontSlot::ed51) = toSetting(companyArabicFont);
    o.font(FontSlot::ed31) = toSetting(footerFont);
    o.RRchk = arabicRightToLeft;
}

QString logoFilePath(const QString &logoFile, const QString &dataPath, const QString &exeDir)
{
    // A blank or whitespace-only name means there is no logo.
    if (logoFile.trimmed().isEmpty())
        return {};
    const QFileInfo given(logoFile);
    // An absolute path is taken only if the file exists there; the data directory and the
    // program's directory are not searched for it.
    if (given.isAbsolute())
        return given.exists() ? given.absoluteFilePath() : QString();
    // A relative name is tried in the data directory first, then beside the program, skipping an
    // empty directory. The first existing file wins: logo.png, with the data directory /d holding
    // it, gives /d/logo.png.
    for (const QString &dir : {dataPath, exeDir}) {
        if (dir.isEmpty())
            continue;
        const QFileInfo f(QDir(dir).filePath(logoFile));
        if (f.exists())
            return f.absoluteFilePath();
    }
    return {};
}
