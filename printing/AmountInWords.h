#pragma once
#include "printing/Currency.h"

#include <QString>

// The total of a printed document written out in English and in Arabic,
// followed by the currency names of a MoneySpec.
struct AmountWordsText {
    QString english;
    QString arabic;
    // The integer part is beyond 999,999,999,999: both texts are empty and
    // the caller must say so (amountTooLargeText) instead of printing them.
    bool tooLarge = false;
};

// The Arabic words of a digit string together with the noun forms that must
// follow them: MoneyNoun after an integer part, PartNoun after a fraction.
struct ArabicWordsResult {
    QString words;
    QString MoneyNoun;
    QString PartNoun;
    bool ok = true;       // false: not digits, or beyond 999,999,999,999
};

// amountText is the amount exactly as displayed ("1,234.50", "-5", "0.05").
// An empty text gives two empty texts; a zero amount gives "nothing" and
// "لا شيء". The fraction is truncated to PartDigits digits, never rounded.
// Integer parts up to 999,999,999,999 are spelled; beyond, see tooLarge.
AmountWordsText AmountInWords(const QString &amountText, const MoneySpec &money);

// English words of a string of decimal digits (leading zeros allowed), up
// to 999,999,999,999. When ok is given it is set to false for anything else
// (and the text is empty).
QString EnglishWords(const QString &digits, bool *ok = nullptr);

// Arabic words of a string of decimal digits; male chooses the masculine or
// feminine forms of 1 to 19 for the last group. The noun forms are taken
// from money and follow the value of the whole digit string.
ArabicWordsResult ArabicWords(const QString &digits, bool male, const MoneySpec &money);

// The message shown when an amount is beyond the words, in the interface
// language.
QString amountTooLargeText(bool arabic);
