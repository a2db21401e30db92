#include "printing/AmountInWords.h"

#include <QStringList>

#include <utility>

// The Arabic sentences are built by composing words from fixed tables and then
// rewriting the composed text with ordered search-and-replace rules. The exact
// strings, odd spellings included, are what the printed bills have always
// shown; a shop's customers know them, so they do not change.

namespace {

const QChar Space = QLatin1Char(' ');

// Stands in for an empty Arabic currency name while the clean-up rules run, so
// that the rules written around the name still see where it would be (and do
// not match every "فقط " or every "اً" of the sentence). Removed afterwards.
const QString NoNameMark = QString(QChar(0xE000));

bool isDigits(const QString &s)
{
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

QString withoutLeadingZeros(const QString &digits);

// The value of a digit string within the spelled range (twelve digits, up to
// 999,999,999,999). An empty string counts 0.
bool toSpelledValue(const QString &digits, qint64 &value)
{
    if (digits.isEmpty()) {
        value = 0;
        return true;
    }
    if (!isDigits(digits) || withoutLeadingZeros(digits).size() > 12)
        return false;
    value = digits.toLongLong();
    return true;
}

QString withoutLeadingZeros(const QString &digits)
{
    qsizetype i = 0;
    while (i < digits.size() && digits.at(i) == QLatin1Char('0'))
        ++i;
    return digits.mid(i);
}

// Every run of two or more spaces becomes one; single leading and trailing
// spaces stay.
QString collapseSpaces(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        if (c == Space && !out.isEmpty() && out.back() == Space)
            continue;
        out.append(c);
    }
    return out;
}

QString trimSpaces(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && text.at(b) == Space)
        ++b;
    while (e > b && text.at(e - 1) == Space)
        --e;
    return text.mid(b, e - b);
}

// ---- English ----------------------------------------------------------------

QString englishTableWord(qint64 v, bool &found)
{
    static const char *const units[] = {
        "", "One", "Two", "Three", "Four", "Five", "Six", "Siven", "Eight", "Nine",
        "Ten", "Eleven", "Twelve", "Thirteen", "Fourteen", "Fifteen", "Sixteen",
        "Seventeen", "Eightteen", "Nineteen"};
    static const char *const tens[] = {
        "Twenty", "Thirty", "Fourty", "Fifty", "Sixty", "Seventy", "Eghty", "Ninety"};
    found = true;
    if (v >= 0 && v <= 19)
        return QString::fromLatin1(units[v]);
    if (v >= 20 && v <= 90 && v % 10 == 0)
        return QString::fromLatin1(tens[v / 10 - 2]);
    found = false;
    return {};
}

QString englishWords(const QString &d, bool &ok)
{
    qint64 v = 0;
    if (!toSpelledValue(d, v)) {
        ok = false;
        return {};
    }
    bool found = false;
    const QString word = englishTableWord(v, found);
    if (found)
        return word;

    const QString s = withoutLeadingZeros(d);
    const qsizetype L = s.size();
    if (L == 2)
        return englishWords(s.left(1) + QLatin1Char('0'), ok) + QStringLiteral(" ")
               + englishWords(s.mid(1), ok);
    if (L == 3) {
        const QString rest = englishWords(s.right(2), ok);
        if (!rest.isEmpty())
            return englishWords(s.left(1), ok) + QStringLiteral(" Hundred") + QStringLiteral(" and ") + rest;
        return englishWords(s.left(1), ok) + QStringLiteral(" Hundred");
    }
    if (L >= 4 && L <= 6)
        return englishWords(s.left(L - 3), ok) + QStringLiteral(" Thousand,") + QStringLiteral(" ")
               + englishWords(s.right(3), ok);
    if (L >= 7 && L <= 9)
        return englishWords(s.left(L - 6), ok) + QStringLiteral(" million,") + QStringLiteral(" ")
               + englishWords(s.right(6), ok);
    if (L >= 10 && L <= 12)
        return englishWords(s.left(L - 9), ok) + QStringLiteral(" Billion,") + QStringLiteral(" ")
               + englishWords(s.right(9), ok);
    return {};
}

// ---- Arabic -----------------------------------------------------------------

QString arabicTableWord(qint64 v, bool male, bool &found)
{
    static const QStringList masculine = {
        QString(), QStringLiteral("واحد"), QStringLiteral("إثنان"), QStringLiteral("ثلاثة"),
        QStringLiteral("أربعة"), QStringLiteral("خمسة"), QStringLiteral("ستة"),
        QStringLiteral("سبعة"), QStringLiteral("ثمانية"), QStringLiteral("تسعة"),
        QStringLiteral("عشرة"), QStringLiteral("أحد عشر"), QStringLiteral("إثنا عشر"),
        QStringLiteral("ثلاثة عشر"), QStringLiteral("أربعة عشر"), QStringLiteral("خمسة عشر"),
        QStringLiteral("ستة عشر"), QStringLiteral("سبعة عشر"), QStringLiteral("ثمانية عشر"),
        QStringLiteral("تسعة عشر")};
    static const QStringList feminine = {
        QString(), QStringLiteral("واحدة"), QStringLiteral("إثنتان"), QStringLiteral("ثلاث"),
        QStringLiteral("أربع"), QStringLiteral("خمس"), QStringLiteral("ست"),
        QStringLiteral("سبع"), QStringLiteral("ثمان"), QStringLiteral("تسع"),
        QStringLiteral("عشر"), QStringLiteral("إحدى عشرة"), QStringLiteral("إثنتا عشرة"),
        QStringLiteral("ثلاث عشرة"), QStringLiteral("أربع عشرة"), QStringLiteral("خمس عشرة"),
        QStringLiteral("ست عشرة"), QStringLiteral("سبع عشرة"), QStringLiteral("ثماني عشرة"),
        QStringLiteral("تسع عشرة")};
    static const QStringList tens = {
        QStringLiteral("عشرون"), QStringLiteral("ثلاثون"), QStringLiteral("أربعون"),
        QStringLiteral("خمسون"), QStringLiteral("ستون"), QStringLiteral("سبعون"),
        QStringLiteral("ثمانون"), QStringLiteral("تسعون")};
    found = true;
    if (v >= 0 && v <= 19)
        return male ? masculine.at(v) : feminine.at(v);
    if (v >= 20 && v <= 90 && v % 10 == 0)
        return tens.at(v / 10 - 2);
    found = false;
    return {};
}

// Applied, in this order, to the text composed at every level of recursion.
const std::pair<QString, QString> &arabicRule(int i)
{
    static const std::pair<QString, QString> rules[] = {
        {QStringLiteral("واحدة مائة"), QStringLiteral("مائة")},
        {QStringLiteral("إثنتان مائة"), QStringLiteral("مائتان")},
        {QStringLiteral("مائتان ألف"), QStringLiteral("مائتا ألف")},
        {QStringLiteral("مائتان مليون"), QStringLiteral("مائتا مليون")},
        {QStringLiteral("مائتان مليار"), QStringLiteral("مائتا مليار")},
        {QStringLiteral("إثنان ألفاً"), QStringLiteral("ألفان")},
        {QStringLiteral("إثنان ألف"), QStringLiteral("ألفا")},
        {QStringLiteral("ة ألفاً و"), QStringLiteral("ة آلاف و")},
        {QStringLiteral("ة ألف"), QStringLiteral("ة آلاف")},
        {QStringLiteral("ة مليوناً"), QStringLiteral("ة ملايين")},
        {QStringLiteral("ة ملياراً"), QStringLiteral("ة مليارات")},
        {QStringLiteral("واحد مليوناً"), QStringLiteral("مليون")},
        {QStringLiteral("واحد ملياراً"), QStringLiteral("مليار")},
        {QStringLiteral("إثنان مليوناً"), QStringLiteral("مليونان")},
        {QStringLiteral("إثنان ملياراً"), QStringLiteral("ملياران")},
    };
    return rules[i];
}
constexpr int ArabicRuleCount = 15;

QString polishArabic(const QString &composed)
{
    // QString::replace scans left to right and never rescans what it inserted.
    QString text = collapseSpaces(composed);
    for (int i = 0; i < ArabicRuleCount; ++i)
        text.replace(arabicRule(i).first, arabicRule(i).second);
    return text;
}

QString arabicWords(const QString &d, bool male, bool &ok)
{
    qint64 v = 0;
    if (!toSpelledValue(d, v)) {
        ok = false;
        return {};
    }
    bool found = false;
    QString text = arabicTableWord(v, male, found);
    if (!found) {
        const QString s = withoutLeadingZeros(d);
        const qsizetype L = s.size();
        if (L == 2) {
            // Units come first: واحد وعشرون.
            text = arabicWords(s.mid(1), male, ok) + QStringLiteral(" و")
                   + arabicWords(s.left(1) + QLatin1Char('0'), male, ok);
        } else if (L == 3) {
            // The hundreds digit is always feminine (ثلاث مائة).
            if (!arabicWords(s.right(2), false, ok).isEmpty())
                text = arabicWords(s.left(1), false, ok) + QStringLiteral(" مائة و ")
                       + arabicWords(s.right(2), male, ok);
            else
                text = arabicWords(s.left(1), false, ok) + QStringLiteral(" مائة ");
        } else if (L >= 4 && L <= 6) {
            // Counts of thousands and millions are always masculine.
            const QString lead = s.left(L - 3);
            if (!arabicWords(s.right(3), true, ok).isEmpty())
                text = arabicWords(lead, true, ok) + QStringLiteral(" ألفاً و ")
                       + arabicWords(s.right(3), male, ok);
            else
                text = arabicWords(lead, true, ok) + QStringLiteral(" ألف ");
        } else if (L >= 7 && L <= 9) {
            const QString lead = s.left(L - 6);
            if (!arabicWords(s.right(6), true, ok).isEmpty())
                text = arabicWords(lead, true, ok) + QStringLiteral(" مليوناً و")
                       + arabicWords(s.right(6), male, ok);
            else
                text = arabicWords(lead, true, ok) + QStringLiteral(" مليوناً ");
        } else if (L >= 10 && L <= 12) {
            const QString lead = s.left(L - 9);
            if (!arabicWords(s.right(9), true, ok).isEmpty())
                text = arabicWords(lead, true, ok) + QStringLiteral(" ملياراً و")
                       + arabicWords(s.right(9), male, ok);
            else
                text = arabicWords(lead, true, ok) + QStringLiteral(" ملياراً ");
        } else {
            text.clear();
        }
    }
    return polishArabic(text);
}

// The accusative singular: the name followed by "اً". Nothing to decline when
// no name has been given.
QString accusative(const QString &name)
{
    return name.isEmpty() ? QString() : name + QStringLiteral("اً");
}

// ---- Clean-up of the Arabic sentence ------------------------------------------

QString cleanArabic(QString a, const MoneySpec &m, const QString &moneyName)
{
    const bool hasName = !m.AMoneyName.isEmpty();
    const QString &n = moneyName;   // the real name, or NoNameMark when there is none
    const QString tanween = QStringLiteral("ً");

    // A feminine noun takes the tanween alone: ليرةً, not ليرةاً.
    if (!m.MoneyMale && hasName)
        a.replace(n + QStringLiteral("اً"), n + tanween);
    if (!m.PartMale && !m.APartName.isEmpty())
        a.replace(m.APartName + QStringLiteral("اً"), m.APartName + tanween);
    a.replace(QStringLiteral("فقط ") + n, QStringLiteral("لا شيء"));
    if (hasName) {
        // Rules that decline the name itself need a real name.
        a.replace(QStringLiteral("إثنان ") + n + QStringLiteral("اً"), m.Money2Name + QStringLiteral(" لاغير"));
        a.replace(QStringLiteral("إثنتان ") + n + tanween, m.Money2Name + QStringLiteral(" لاغير"));
        a.replace(QStringLiteral("واحد ") + n + QStringLiteral("اً"), n + QStringLiteral(" واحد لا غير"));
        a.replace(QStringLiteral("واحدة ") + n + tanween, n + QStringLiteral(" واحدة لا غير"));
        a.replace(QStringLiteral("مائتان ") + n, QStringLiteral("مائتا ") + n);
        a.replace(QStringLiteral("مليونان ") + n, QStringLiteral("مليونا ") + n);
        a.replace(QStringLiteral("ملياران ") + n, QStringLiteral("مليارا ") + n);
    }
    a.replace(QStringLiteral("مائة ملايين ") + n, QStringLiteral("مائة مليون ") + n);
    a.replace(QStringLiteral("مائة مليارات ") + n, QStringLiteral("مائة مليار ") + n);
    a.replace(QStringLiteral("مائة آلاف "), QStringLiteral("مائة ألف "));
    a.replace(QStringLiteral("واحد ألف ") + n, QStringLiteral("ألف ") + n);
    a.replace(QStringLiteral("مائة و ألف ") + n, QStringLiteral("مائة وواحد ألف ") + n);
    a.replace(QStringLiteral("مائة و مليون "), QStringLiteral("مائة وواحد مليوناً "));
    a.replace(QStringLiteral("مائة و مليار "), QStringLiteral("مائة وواحد ملياراً "));
    return a;
}

AmountWordsText nothing()
{
    return {QStringLiteral("nothing"), QStringLiteral("لا شيء")};
}

// Digits with an optional leading "-" and at most one "."; at least one digit.
bool readsAsNumber(const QString &text, bool &isZero)
{
    qsizetype i = 0;
    if (text.startsWith(QLatin1Char('-')))
        ++i;
    bool anyDigit = false, point = false;
    isZero = true;
    for (; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('.')) {
            if (point)
                return false;
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            anyDigit = true;
            if (c != QLatin1Char('0'))
                isZero = false;
        } else {
            return false;
        }
    }
    return anyDigit;
}

} // namespace

QString EnglishWords(const QString &digits, bool *ok)
{
    bool good = true;
    QString words = englishWords(digits, good);
    if (ok)
        *ok = good;
    return good ? words : QString();
}

ArabicWordsResult ArabicWords(const QString &digits, bool male, const MoneySpec &money)
{
    ArabicWordsResult r;
    r.words = arabicWords(digits, male, r.ok);
    qint64 n = 0;
    if (!r.ok || !toSpelledValue(digits, n)) {
        r = ArabicWordsResult{};
        r.ok = false;
        return r;
    }

    const int rest = int(n % 100);
    const bool fewCount = rest >= 3 && rest <= 10;   // plural after 3 to 10

    if (r.words.isEmpty() || rest == 0)
        // Nothing spelled (zero, or beyond the spelled range), or a round hundred.
        r.MoneyNoun = money.AMoneyName;
    else
        r.MoneyNoun = fewCount ? money.Money3Name : accusative(money.AMoneyName);

    if (r.words.isEmpty())
        r.PartNoun = money.APartName;
    else if (rest != 0)
        r.PartNoun = fewCount ? money.Part3Name : accusative(money.APartName);
    else {
        // Sub-units only reach 999: the hundreds digit decides.
        const int hundreds = int((n / 100) % 10);
        if (hundreds == 2)
            r.PartNoun = accusative(money.APartName);
        else if (hundreds >= 3)
            r.PartNoun = money.Part3Name;
        else
            r.PartNoun = money.APartName;
    }
    return r;
}

AmountWordsText AmountInWords(const QString &amountText, const MoneySpec &money)
{
    QString text = amountText.trimmed();
    if (text.isEmpty())
        return {};
    text.remove(QLatin1Char(','));

    // A text that does not read as a number has no value to spell.
    bool isZero = true;
    if (!readsAsNumber(text, isZero) || isZero)
        return nothing();

    QString integer = text;
    QString fraction;
    const qsizetype point = text.indexOf(QLatin1Char('.'));
    if (point >= 0) {
        integer = text.left(point);
        fraction = text.mid(point + 1);
        if (fraction.size() == 1)
            fraction += QLatin1Char('0');
        if (money.PartDigits == 3 && fraction.size() == 2)
            fraction += QLatin1Char('0');
        const int keep = qMax(0, money.PartDigits);
        if (fraction.size() > keep)
            fraction.truncate(keep);   // truncated, never rounded
        if (withoutLeadingZeros(fraction).isEmpty())
            fraction.clear();
        if (integer.isEmpty())
            return nothing();
    }

    while (integer.size() >= 2 && integer.startsWith(QLatin1Char('0')))
        integer.remove(0, 1);
    bool negative = false;
    if (integer.startsWith(QLatin1Char('-'))) {
        integer.remove(0, 1);
        negative = true;
        // "-000.50" must read as a zero integer part like "000.50" does.
        while (integer.size() >= 2 && integer.startsWith(QLatin1Char('0')))
            integer.remove(0, 1);
    }
    if (integer.isEmpty())
        return nothing();   // "-.5": no integer part

    // Where the Arabic currency name has not been given, a mark takes its
    // place so that the clean-up rules find the end of the number words.
    const QString moneyName = money.AMoneyName.isEmpty() ? NoNameMark : money.AMoneyName;

    bool englishOk = true;
    const ArabicWordsResult ai = ArabicWords(integer, money.MoneyMale, money);
    QString english = QStringLiteral("Only ") + EnglishWords(integer, &englishOk) + Space + money.EMoneyName;
    bool ok = englishOk && ai.ok;
    const QString moneyNoun =
        money.AMoneyName.isEmpty() && ai.MoneyNoun.isEmpty() ? NoNameMark : ai.MoneyNoun;
    QString arabic = QStringLiteral("فقط ") + ai.words + Space + moneyNoun;

    if (!fraction.isEmpty()) {
        bool fractionOk = true;
        const ArabicWordsResult af = ArabicWords(fraction, money.PartMale, money);
        const QString englishFraction = EnglishWords(fraction, &fractionOk);
        ok = ok && fractionOk && af.ok;
        const bool zeroInteger = integer == QLatin1String("0") || integer == QLatin1String("00")
                                 || integer == QLatin1String("000");
        if (!zeroInteger) {
            arabic += QStringLiteral(" و ") + af.words + Space + af.PartNoun;
            english += QStringLiteral(" And ") + englishFraction + Space + money.EPartName;
        } else {
            arabic = QStringLiteral("فقط ") + af.words + Space + af.PartNoun;
            english = QStringLiteral("Only ") + englishFraction + Space + money.EPartName;
        }
    }

    if (negative) {
        arabic = QStringLiteral("سالب ") + arabic;
        english = QStringLiteral("Negative ") + english;
    }

    if (!ok) {
        // Beyond the billions: no words at all rather than a wrong sentence
        // on a bill; the caller says so.
        AmountWordsText tooLarge;
        tooLarge.tooLarge = true;
        return tooLarge;
    }

    english = collapseSpaces(english);
    arabic = collapseSpaces(arabic);

    if (trimSpaces(english) == trimSpaces(collapseSpaces(QStringLiteral("Only ") + money.EMoneyName)))
        english = QStringLiteral("Nothing");

    arabic = cleanArabic(arabic, money, moneyName);
    if (money.AMoneyName.isEmpty()) {
        arabic.remove(NoNameMark);
        arabic = collapseSpaces(arabic);
    }

    return {trimSpaces(english), trimSpaces(arabic)};
}

QString amountTooLargeText(bool arabic)
{
    return arabic ? QStringLiteral("المبلغ أكبر من أن يكتب بالحروف (الحد الأعلى 999,999,999,999)")
                  : QStringLiteral("The amount is too large to write in words (at most 999,999,999,999)");
}
