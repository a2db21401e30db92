#pragma once
#include <QColor>
#include <QFont>
#include <QImage>
#include <QString>

#include <array>

struct OptionsValues;

// The letterhead and footer the bill and voucher layouts print: what the
// print design window applies to them (its OK) and reads back from them
// when it opens. Until a design has been applied (no options file yet) the
// layouts print their own texts, layoutOwn().
struct PrintDesign {
    struct Font {
        QFont font;
        QColor color = Qt::black;
    };

    std::array<QString, 4> englishLines;   // LN1-LN4
    QString englishContact;                // Ln7
    std::array<QString, 4> arabicLines;    // lna1-lna4
    QString arabicContact;                 // lna7
    QString companyEnglish;                // ln5
    QString companyArabic;                 // ln51
    std::array<QString, 7> footer;         // ln31-ln37

    Font englishFont, englishContactFont, arabicFont, arabicContactFont;
    Font companyEnglishFont, companyArabicFont, footerFont;

    // The Arabic header and contact lines read right to left from the right
    // end of their boxes (RRchk); else left to right from the left end.
    bool arabicRightToLeft = true;

    // The texts and fonts of the layouts themselves.
    static PrintDesign layoutOwn();
    // The design as the window's boxes hold it (the options).
    static PrintDesign fromOptions(const OptionsValues &options);
    // Back into the window's boxes (the rows per bill, the logo file and
    // the hidden space after a bill are not part of it).
    void toOptions(OptionsValues &options) const;
};

// The letterhead as one print takes it: with the header option on, the
// logo read from its file and the header, contact and footer lines in
// black; off, no logo and those lines white (their room kept, nothing
// shown). The company name lines keep their design colours either way.
struct AppliedHeader {
    PrintDesign design;
    QImage logo;
    QColor lineColor = Qt::black;
};

// The logo file named by the options, looked for as given, then in the
// data directory, then beside the program. Empty when not found.
QString logoFilePath(const QString &logoFile, const QString &dataPath, const QString &exeDir);
