/*
 * Checks the conversion of amount texts into printed words against fixed English and Arabic
 * sentences. Each data slot supplies rows, and its test slot runs AmountInWords, EnglishWords or
 * ArabicWords on them and compares the results. presetNamed turns a row's preset name into a
 * MoneySpec. compareText logs both texts with their code points before QCOMPARE decides. Separate
 * slots cover a null input, amounts of a thousand billions or more (tooLarge set and both texts
 * empty), the bare engines with their ok flags, and a default MoneySpec that names no currency.
 */
#include "printing/AmountInWords.h"
#include "printing/MoneyPresets.h"

#include <QtTest>

// Amounts in words as they are printed on bills and vouchers. Arabic is
// compared code point for code point.

namespace {

// Only the sub-unit digit count changes, so "UAE3" rows read fractions to three digits while the
// currency names and genders stay those of the UAE preset.
MoneySpec uaeWithDigits(int digits)
{
    MoneySpec m = uaeMoneyPreset();
    m.PartDigits = digits;
    return m;
}

// Any name other than "SYR", "UAE3" or "none" falls through to the UAE preset, so "UAE" rows and a
// misspelt name alike get it; "none" gives a default-constructed MoneySpec.
MoneySpec presetNamed(const QString &name)
{
    if (name == QLatin1String("SYR"))
        return syrMoneyPreset();
    if (name == QLatin1String("UAE3"))
        return uaeWithDigits(3);
    if (name == QLatin1String("none"))
        return MoneySpec{};
    return uaeMoneyPreset();
}

// On a mismatch, both texts and their code points are printed so that a
// missing tanween or a swapped hamza is visible.
QString codePoints(const QString &s)
{
    // toUcs4 yields whole code points, so "ab" becomes "61 62" and a character outside the basic
    // plane shows as one value rather than two surrogate halves.
    QStringList parts;
    for (char32_t c : s.toUcs4())
        parts << QString::number(uint(c), 16).toUpper();
    return parts.join(QLatin1Char(' '));
}

void compareText(const QString &actual, const QString &expected, const char *what)
{
    // The warning is written only on a mismatch; QCOMPARE alone decides pass or fail, and it
    // returns from the calling test function on failure.
    if (actual != expected) {
        qWarning().noquote() << what << "\n  actual:   [" << actual << "]\n  expected: [" << expected
                             << "]\n  actual cp:   " << codePoints(actual)
                             << "\n  expected cp: " << codePoints(expected);
    }
    QCOMPARE(actual, expected);
}

} // namespace

class TestAmountInWords : public QObject {
    Q_OBJECT
private slots:
    void sentences_data();
    void sentences();
    void emptyTextGivesEmptyTexts();
    void beyondTheBillionsIsAnError_data();
    void beyondTheBillionsIsAnError();
    void englishEngine_data();
    void englishEngine();
    void arabicNounForms_data();
    void arabicNounForms();
    void noCurrencyCarriesNoCurrencyWords_data();
    void noCurrencyCarriesNoCurrencyWords();
};

// The preset travels as a name and is resolved by presetNamed in sentences(); the amount is the
// display text exactly as a bill would show it, separators included.
void TestAmountInWords::sentences_data()
{
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");

    // Each literal goes through fromUtf8, so the Arabic in the source becomes the expected QString
    // characters.
    auto row = [](const char *tag, const char *preset, const char *amount, const char *en, const char *ar) {
        QTest::newRow(tag) << QString::fromUtf8(preset) << QString::fromUtf8(amount) << QString::fromUtf8(en)
                           << QString::fromUtf8(ar);
    };

    // The worked examples, UAE preset.
    row("UAE 1", "UAE", "1", "Only One DHS", "فقط درهم واحد لا غير");
    row("UAE 2", "UAE", "2", "Only Two DHS", "فقط درهمان لاغير");
    row("UAE 3", "UAE", "3", "Only Three DHS", "فقط ثلاثة دراهم");
    row("UAE 11", "UAE", "11", "Only Eleven DHS", "فقط أحد عشر درهماً");
    row("UAE 21", "UAE", "21", "Only Twenty One DHS", "فقط واحد وعشرون درهماً");
    row("UAE 101", "UAE", "101", "Only One Hundred and One DHS", "فقط مائة و درهم واحد لا غير");
    row("UAE 200", "UAE", "200", "Only Two Hundred DHS", "فقط مائتا درهم");
    row("UAE 250", "UAE", "250", "Only Two Hundred and Fifty DHS", "فقط مائتان و خمسون درهماً");
    // With no lower groups after the thousands, the English text still keeps the ", " separator
    // before the currency name.
    row("UAE 1,000", "UAE", "1,000", "Only One Thousand, DHS", "فقط ألف درهم");
    row("UAE 1,021", "UAE", "1,021", "Only One Thousand, Twenty One DHS",
        "فقط واحد ألفاً و واحد وعشرون درهماً");
    row("UAE 2,000", "UAE", "2,000", "Only Two Thousand, DHS", "فقط ألفا درهم");
    row("UAE 3,000", "UAE", "3,000", "Only Three Thousand, DHS", "فقط ثلاثة آلاف درهم");
    row("UAE 101,000", "UAE", "101,000", "Only One Hundred and One Thousand, DHS", "فقط مائة وواحد ألف درهم");
    row("UAE 1,000,000", "UAE", "1,000,000", "Only One million, DHS", "فقط مليون درهم");
    row("UAE 3,000,000", "UAE", "3,000,000", "Only Three million, DHS", "فقط ثلاثة ملايين درهم");
    row("UAE 1,234.50", "UAE", "1,234.50",
        "Only One Thousand, Two Hundred and Thirty Four DHS And Fifty Fils",
        "فقط واحد ألفاً و مائتان و أربعة وثلاثون درهماً و خمسون فلساً");
    row("UAE 0.05", "UAE", "0.05", "Only Five Fils", "فقط خمسة فلوس");
    // Both parts keep their own noun forms: the integer part reads as the dual, and the fraction
    // part reads 2 in its own words, joined by the Arabic "and".
    row("UAE 2.02", "UAE", "2.02", "Only Two DHS And Two Fils", "فقط درهمان لاغير و إثنان فلساً");
    row("UAE -5", "UAE", "-5", "Negative Only Five DHS", "سالب فقط خمسة دراهم");

    // SYR preset: feminine currency, masculine sub-unit.
    row("SYR 1", "SYR", "1", "Only One S.POUND", "فقط ليرة واحدة لا غير");
    row("SYR 2", "SYR", "2", "Only Two S.POUND", "فقط ليرتان لاغير");
    row("SYR 3", "SYR", "3", "Only Three S.POUND", "فقط ثلاث ليرات");
    row("SYR 11", "SYR", "11", "Only Eleven S.POUND", "فقط إحدى عشرة ليرةً");
    row("SYR 2.50", "SYR", "2.50", "Only Two S.POUND And Fifty QRSH", "فقط ليرتان لاغير و خمسون قرشاً");

    // Zero amounts read "nothing" in lower case and skip the clean-up.
    row("zero", "UAE", "0", "nothing", "لا شيء");
    // "0.00" and "-0.00" count as zero and give the lower-case "nothing". Compare "0.001" below,
    // which truncates to zero fils and gives a capitalised "Nothing".
    row("zero with decimals", "UAE", "0.00", "nothing", "لا شيء");
    row("negative zero", "UAE", "-0.00", "nothing", "لا شيء");

    // A fraction alone: no integer words, no "And", no "و".
    row("fraction only", "UAE", "0.50", "Only Fifty Fils", "فقط خمسون فلساً");
    // A one-digit fraction is padded on the right to the two sub-unit digits: ".5" reads as 50
    // fils, not 5.
    row("one-digit fraction is tenths", "UAE", "0.5", "Only Fifty Fils", "فقط خمسون فلساً");
    row("negative fraction only", "UAE", "-0.50", "Negative Only Fifty Fils", "سالب فقط خمسون فلساً");

    // The fraction is cut to the sub-unit's digits, never rounded.
    row("2 digits: 12.345", "UAE", "12.345", "Only Twelve DHS And Thirty Four Fils",
        "فقط إثنا عشر درهماً و أربعة وثلاثون فلساً");
    // Truncation: with two sub-unit digits, 12.349 keeps 34 and drops the 9, so it never becomes
    // 35.
    row("2 digits: 12.349 truncates", "UAE", "12.349", "Only Twelve DHS And Thirty Four Fils",
        "فقط إثنا عشر درهماً و أربعة وثلاثون فلساً");
    // With three sub-unit digits, ".5" is padded to 500 and ".50" to 500 as well, so both rows
    // give the same words.
    row("3 digits: 12.5", "UAE3", "12.5", "Only Twelve DHS And Five Hundred Fils",
        "فقط إثنا عشر درهماً و خمس مائة فلوس");
    row("3 digits: 12.50", "UAE3", "12.50", "Only Twelve DHS And Five Hundred Fils",
        "فقط إثنا عشر درهماً و خمس مائة فلوس");
    row("3 digits: 1.100", "UAE3", "1.100", "Only One DHS And One Hundred Fils",
        "فقط درهم واحد لا غير و مائة فلس");
    row("3 digits: 1.200", "UAE3", "1.200", "Only One DHS And Two Hundred Fils",
        "فقط درهم واحد لا غير و مائتان فلساً");

    // A fraction that truncates to zero is dropped and nothing is left.
    row("0.001 with 2 digits", "UAE", "0.001", "Nothing", "لا شيء");

    // Zero groups add no words; the thousands comma stays before the currency.
    row("1,000,100", "UAE", "1,000,100", "Only One million, One Hundred DHS", "فقط مليون ومائة درهم");
    row("5,055", "UAE", "5,055", "Only Five Thousand, Fifty Five DHS",
        "فقط خمسة آلاف و خمسة وخمسون درهماً");
    row("200,000", "UAE", "200,000", "Only Two Hundred Thousand, DHS", "فقط مائتا ألف درهم");

    // The largest amount below a billion.
    row("999,999,999", "UAE", "999,999,999",
        "Only Nine Hundred and Ninety Nine million, Nine Hundred and Ninety Nine Thousand, "
        "Nine Hundred and Ninety Nine DHS",
        "فقط تسع مائة و تسعة وتسعون مليوناً وتسع مائة و تسعة وتسعون ألفاً و تسع مائة و تسعة وتسعون درهماً");

    // Billions follow the rules of the millions group: مليار, its dual and plural.
    row("1,000,000,000", "UAE", "1,000,000,000", "Only One Billion, DHS", "فقط مليار درهم");
    row("2,000,000,000", "UAE", "2,000,000,000", "Only Two Billion, DHS", "فقط مليارا درهم");
    row("3,000,000,000", "UAE", "3,000,000,000", "Only Three Billion, DHS", "فقط ثلاثة مليارات درهم");
    row("11,000,000,000", "UAE", "11,000,000,000", "Only Eleven Billion, DHS", "فقط أحد عشر ملياراً درهم");
    row("100,000,000,000", "UAE", "100,000,000,000", "Only One Hundred Billion, DHS", "فقط مائة مليار درهم");
    row("1,000,000,100", "UAE", "1,000,000,100", "Only One Billion, One Hundred DHS", "فقط مليار ومائة درهم");
    // 2,147,483,648 is 2^31, one more than the largest 32-bit signed integer; the sentences must
    // still read every group.
    row("2,147,483,648", "UAE", "2,147,483,648",
        "Only Two Billion, One Hundred and Fourty Siven million, Four Hundred and Eghty Three Thousand, "
        "Six Hundred and Fourty Eight DHS",
        "فقط ملياران ومائة و سبعة وأربعون مليوناً وأربع مائة و ثلاثة وثمانون ألفاً و ست مائة و ثمانية وأربعون "
        "درهماً");
    row("1,234,567,890.50", "UAE", "1,234,567,890.50",
        "Only One Billion, Two Hundred and Thirty Four million, Five Hundred and Sixty Siven Thousand, "
        "Eight Hundred and Ninety DHS And Fifty Fils",
        "فقط مليار ومائتان و أربعة وثلاثون مليوناً وخمس مائة و سبعة وستون ألفاً و ثمان مائة و تسعون درهماً "
        "و خمسون فلساً");
    // The tag omits the sign, but the amount is negative. Twelve digits is the most AmountInWords
    // accepts, so this is the largest magnitude it spells.
    row("999,999,999,999", "UAE", "-999,999,999,999",
        "Negative Only Nine Hundred and Ninety Nine Billion, Nine Hundred and Ninety Nine million, "
        "Nine Hundred and Ninety Nine Thousand, Nine Hundred and Ninety Nine DHS",
        "سالب فقط تسع مائة و تسعة وتسعون ملياراً وتسع مائة و تسعة وتسعون مليوناً وتسع مائة و تسعة وتسعون "
        "ألفاً و تسع مائة و تسعة وتسعون درهماً");
    row("SYR 1,000,000,000", "SYR", "1,000,000,000", "Only One Billion, S.POUND", "فقط مليار ليرة");
    row("SYR 3,000,000,000.50", "SYR", "3,000,000,000.50", "Only Three Billion, S.POUND And Fifty QRSH",
        "فقط ثلاثة مليارات ليرة و خمسون قرشاً");

    // Display texts with leading zeros.
    row("leading zeros", "UAE", "007", "Only Siven DHS", "فقط سبعة دراهم");
    // Leading zeros before the point are ignored, and the sign is kept: "-000.50" reads like
    // "-0.50".
    row("negative leading zeros", "UAE", "-000.50", "Negative Only Fifty Fils", "سالب فقط خمسون فلساً");

    // Not an amount at all: nothing to spell.
    row("not a number", "UAE", "12a", "nothing", "لا شيء");
    // Text must start with a digit or a sign, so ".50" is not an amount here, while "0.50" above
    // is spelt out.
    row("starts with the point", "UAE", ".50", "nothing", "لا شيء");
}

void TestAmountInWords::sentences()
{
    QFETCH(QString, preset);
    QFETCH(QString, amount);
    QFETCH(QString, english);
    QFETCH(QString, arabic);

    // English and Arabic are checked separately, so the warning names which language differs.
    const AmountWordsText words = AmountInWords(amount, presetNamed(preset));
    compareText(words.english, english, "English");
    compareText(words.arabic, arabic, "Arabic");
}

// A null text gives two empty strings, unlike "0", which gives the "nothing" texts.
void TestAmountInWords::emptyTextGivesEmptyTexts()
{
    const AmountWordsText words = AmountInWords(QString(), uaeMoneyPreset());
    QVERIFY(words.english.isEmpty());
    QVERIFY(words.arabic.isEmpty());
}

void TestAmountInWords::beyondTheBillionsIsAnError_data()
{
    QTest::addColumn<QString>("amount");
    QTest::newRow("a thousand billions") << "1,000,000,000,000";
    QTest::newRow("negative, with a fraction") << "-1,000,000,000,000.25";
    QTest::newRow("far beyond 64 bits") << "123456789012345678901234567890";
}

// The caller is told, never handed a sentence that reads "nothing" on a bill.
void TestAmountInWords::beyondTheBillionsIsAnError()
{
    QFETCH(QString, amount);
    // The same amount is tried with both presets and with no currency, so the limit does not
    // depend on the MoneySpec.
    for (const MoneySpec &money : {uaeMoneyPreset(), syrMoneyPreset(), MoneySpec{}}) {
        const AmountWordsText words = AmountInWords(amount, money);
        QVERIFY(words.tooLarge);
        QCOMPARE(words.english, QString());
        QCOMPARE(words.arabic, QString());
    }
    // The largest accepted amount has twelve integer digits and any fraction.
    QVERIFY(!AmountInWords(QStringLiteral("999,999,999,999.99"), uaeMoneyPreset()).tooLarge);
    // Leading zeros do not count toward the twelve-digit limit: "0001,000,000,000" is one billion.
    QVERIFY(!AmountInWords(QStringLiteral("0001,000,000,000"), uaeMoneyPreset()).tooLarge);
    // Only checks that the two flag values select different texts.
    QVERIFY(amountTooLargeText(true) != amountTooLargeText(false));
}

void TestAmountInWords::englishEngine_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<QString>("words");
    QTest::addColumn<bool>("ok");

    // Zero gives an empty string yet counts as success; callers must not read the empty string as
    // failure.
    QTest::newRow("zero") << "0" << "" << true;
    QTest::newRow("odd spellings") << "7" << "Siven" << true;
    QTest::newRow("18") << "18" << "Eightteen" << true;
    QTest::newRow("40") << "40" << "Fourty" << true;
    QTest::newRow("87") << "87" << "Eghty Siven" << true;
    QTest::newRow("leading zeros") << "0042" << "Fourty Two" << true;
    // A round group keeps its trailing ", " even when nothing follows it.
    QTest::newRow("round thousand keeps its blank") << "10000" << "Ten Thousand, " << true;
    QTest::newRow("ten digits") << "1000000000" << "One Billion, " << true;
    QTest::newRow("twelve digits") << "200000000001" << "Two Hundred Billion, One" << true;
    // Thirteen significant digits exceed the billions: the result is empty and the flag is
    // cleared.
    QTest::newRow("thirteen digits") << "1000000000000" << "" << false;
}

void TestAmountInWords::englishEngine()
{
    QFETCH(QString, digits);
    QFETCH(QString, words);
    QFETCH(bool, ok);
    // good starts at the opposite of the expected value, so the check proves EnglishWords actually
    // writes the flag.
    bool good = !ok;
    QCOMPARE(EnglishWords(digits, &good), words);
    QCOMPARE(good, ok);
}

void TestAmountInWords::arabicNounForms_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<bool>("male");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("moneyNoun");
    QTest::addColumn<QString>("partNoun");

    // The row tag is the digit string, so "011" shows that a leading zero reads the same as 11.
    auto row = [](const char *digits, bool male, const char *words, const char *money, const char *part) {
        QTest::newRow(digits) << QString::fromUtf8(digits) << male << QString::fromUtf8(words)
                              << QString::fromUtf8(money) << QString::fromUtf8(part);
    };
    row("1", true, "واحد", "درهماً", "فلساً");
    // The male flag changes the number words only. The noun forms follow the count: "3" and "10"
    // take the plural, and "1", "011" and "999" take the accusative singular.
    row("3", false, "ثلاث", "دراهم", "فلوس");
    row("10", true, "عشرة", "دراهم", "فلوس");
    row("011", true, "أحد عشر", "درهماً", "فلساً");
    // Round hundreds, thousands, millions and billions end in a blank and take the plain singular
    // noun, as in "مائة " with درهم.
    row("100", true, "مائة ", "درهم", "فلس");
    row("102", false, "مائة و إثنتان", "درهماً", "فلساً");
    row("103", true, "مائة و ثلاثة", "دراهم", "فلوس");
    row("200", true, "مائتان ", "درهم", "فلساً");
    row("300", true, "ثلاث مائة ", "درهم", "فلوس");
    row("999", true, "تسع مائة و تسعة وتسعون", "درهماً", "فلساً");
    row("12000", true, "إثنا عشر ألف ", "درهم", "فلس");
    row("2000000", true, "مليونان ", "درهم", "فلس");
    row("2000000000", true, "ملياران ", "درهم", "فلس");
    row("5000000000", false, "خمسة مليارات ", "درهم", "فلس");
    // When ones follow a round group, the noun follows the ones: 200,000,000,003 takes the plural
    // as 3 does.
    row("200000000003", false, "مائتا ملياراً وثلاث", "دراهم", "فلوس");
}

void TestAmountInWords::arabicNounForms()
{
    QFETCH(QString, digits);
    QFETCH(bool, male);
    QFETCH(QString, words);
    QFETCH(QString, moneyNoun);
    QFETCH(QString, partNoun);

    // ArabicWords is given the UAE preset in every row; ok must hold before the texts are
    // compared.
    const ArabicWordsResult r = ArabicWords(digits, male, uaeMoneyPreset());
    QVERIFY(r.ok);
    compareText(r.words, words, "words");
    compareText(r.MoneyNoun, moneyNoun, "MoneyNoun");
    compareText(r.PartNoun, partNoun, "PartNoun");
}

void TestAmountInWords::noCurrencyCarriesNoCurrencyWords_data()
{
    QTest::addColumn<QString>("amount");
    QTest::addColumn<QString>("english");
    QTest::addColumn<QString>("arabic");

    // Before a currency is specified the flags are false, so the feminine
    // forms are used, and there are no sub-unit digits: the fraction goes.
    QTest::newRow("fraction dropped") << "5.50" << "Only Five" << QStringLiteral("فقط خمس");
    QTest::newRow("twenty one") << "21" << "Only Twenty One" << QStringLiteral("فقط واحدة وعشرون");
    QTest::newRow("one thousand") << "1,000" << "Only One Thousand," << QStringLiteral("فقط ألف");
    // The fraction is the whole amount here; with no sub-unit digits it is dropped and the
    // capitalised "Nothing" remains.
    QTest::newRow("fraction only") << "0.75" << "Nothing" << QStringLiteral("لا شيء");
    QTest::newRow("negative") << "-3" << "Negative Only Three" << QStringLiteral("سالب فقط ثلاث");
}

void TestAmountInWords::noCurrencyCarriesNoCurrencyWords()
{
    QFETCH(QString, amount);
    QFETCH(QString, english);
    QFETCH(QString, arabic);

    const AmountWordsText words = AmountInWords(amount, MoneySpec{});
    compareText(words.english, english, "English");
    compareText(words.arabic, arabic, "Arabic");
}

// Runs the tests under a QCoreApplication; these checks need no GUI objects.
QTEST_GUILESS_MAIN(TestAmountInWords)
#include "tst_amountinwords.moc"
