#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>

#include "data/Notice.h"

struct AppState;
struct OptionsValues;

// The four options files of a data directory: "Options.txt" (general
// options), "colors.yyy" (17 colours), "fonts.yyy" (24 fonts) and "Sum.yyy"
// (the sum dialog's grid). Text files are lines in the Windows Arabic code
// page ended by CR LF, so that a data directory moves between our platforms
// and older installations unchanged. Reading is tolerant of a missing file
// or line and of an older, shorter file; a file that is not of the expected
// shape at all (binary bytes, cut short, a cut-off password) is kept aside
// and reported, and the settings of a new data directory are used. Names are matched without
// regard to case (older directories hold "Colors.yyy" as well as
// "colors.yyy"); a missing file is created with the spelling given.

namespace OptionsFileName {
inline const QString Options = QStringLiteral("Options.txt");
inline const QString Colors = QStringLiteral("colors.yyy");
inline const QString Fonts = QStringLiteral("fonts.yyy");
inline const QString Sum = QStringLiteral("Sum.yyy");
}

// What start-up needs to know after reading.
struct OptionsLoadResult {
    bool optionsFileRead = false;    // "Options.txt" existed: apply the print design now
    bool currencyRead = false;       // lines 41-54 read whole: DecimalCount/AmountFormat set
    bool firstIndNoChanged = false;  // line 40 changed FirstIndNo: rebind the year
    int fontsRead = 0;               // fonts taken from "fonts.yyy" (0 to 24)
    int colorsRead = 0;              // colours taken from "colors.yyy" (0 to 17)
    // Files found damaged: each was copied aside as "<name>.damaged-<date-time>"
    // and the settings a new data directory starts with were used instead.
    QStringList damagedFiles;
    QStringList keptCopies;
    bool passwordUnreadable = false; // manager mode stays closed until a new password is set
    // What the user must be told: damaged files, and number lines that
    // could not be read (which change what the options give).
    QList<Notice> notices;
};

// Path of the file `name` in `dataPath`: the existing file whatever its case,
// or `dataPath`/`name` when there is none.
QString optionsFilePath(const QString &dataPath, const QString &name);

// A new data directory: writes each of "Colors.yyy", "Fonts.yyy",
// "Options.txt", "Sum.yyy" that is missing, in that order, from `state` (the
// design defaults in a fresh state, so line 49 is 0). False when a write
// failed, with the file and the reason in `error`.
bool writeMissingOptionsFiles(const AppState &state, const QString &dataPath, QString *error = nullptr);

// Start-up reading: "Sum.yyy", "fonts.yyy", "colors.yyy", "Options.txt", in
// that order, each value applied over `state` as it is read. Values a file
// does not hold keep what `state` had.
OptionsLoadResult loadOptionsFiles(AppState &state, const QString &dataPath);

// Rewrites "Sum.yyy", "fonts.yyy", "colors.yyy" and "Options.txt", in that
// order, whole. A file is replaced only once its new content is complete,
// so a failure leaves the old file. A plain password from an older file is
// written as its hash. False when any file could not be written.
bool saveOptionsFiles(const AppState &state, const QString &dataPath, QString *error = nullptr);

// The message of options that could not be saved.
Notice optionsNotSaved(const QString &dataPath, const QString &error);

// Why the bytes of an options file are not a file of the expected shape
// (empty, binary bytes, cut short, a cut-off password); empty when they are.
QString optionsTextDamage(const QByteArray &bytes, bool optionsTxt);
QString colorsDamage(const QByteArray &bytes);

// The single readers and writers. `spelling` is the name used when the file
// does not exist yet.
// A damaged file is recorded in `report` when given.
void loadSumFile(OptionsValues &options, const QString &dataPath, OptionsLoadResult *report = nullptr);
int loadFontsFile(OptionsValues &options, const QString &dataPath, OptionsLoadResult *report = nullptr);
int loadColorsFile(OptionsValues &options, const QString &dataPath, OptionsLoadResult *report = nullptr);
OptionsLoadResult loadOptionsFile(AppState &state, const QString &dataPath);
bool saveSumFile(const OptionsValues &options, const QString &dataPath,
                 const QString &spelling = OptionsFileName::Sum, QString *error = nullptr);
bool saveFontsFile(const OptionsValues &options, const QString &dataPath,
                   const QString &spelling = OptionsFileName::Fonts, QString *error = nullptr);
bool saveColorsFile(const OptionsValues &options, const QString &dataPath,
                    const QString &spelling = OptionsFileName::Colors, QString *error = nullptr);
bool saveOptionsFile(const AppState &state, const QString &dataPath,
                     const QString &spelling = OptionsFileName::Options, QString *error = nullptr);

// Line 49: the currency's division (2: 100 parts, otherwise 1000 parts) sets
// MoneySpec::PartDigits, DecimalCount and AmountFormat together.
void applyCurrencyDivision(AppState &state, int partDigits);

// Code page 1256 text lines. Decoding splits at LF and drops a CR before it;
// a last line without an end is kept. Encoding ends every line with CR LF;
// a character the code page lacks becomes "?" and a line break inside a
// value becomes a blank, so one odd value never shifts the lines after it.
QStringList decodeOptionLines(const QByteArray &bytes);
QByteArray encodeOptionLines(const QStringList &lines);
