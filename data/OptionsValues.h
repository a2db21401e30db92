#pragma once
#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QTime>

#include <array>

// Colour values as the colour and font files keep them: 32-bit signed, red
// in the low byte, then green, then blue. A value with the top byte 0x80 is
// a system colour (its low byte picks which), so "button face" follows the
// desktop instead of being frozen to one grey.
namespace StoredColor {
constexpr qint32 Black = 0x000000;
constexpr qint32 Red = 0x0000FF;
constexpr qint32 Yellow = 0x00FFFF;
constexpr qint32 Fuchsia = 0xFF00FF;
constexpr qint32 Navy = 0x800000;
constexpr qint32 Teal = 0x808000;
constexpr qint32 Gray = 0x808080;
constexpr qint32 Blue = 0xFF0000;
constexpr qint32 Aqua = 0xFFFF00;
constexpr qint32 WindowText = static_cast<qint32>(0x80000008u);
constexpr qint32 ButtonFace = static_cast<qint32>(0x8000000Fu);

bool isSystemColor(qint32 value);
// The colour to paint with; system colours come from the application's
// palette when there is one.
QColor toQColor(qint32 value);
// The value to store for a colour chosen by the user (always a plain RGB).
qint32 fromQColor(const QColor &color);
}

// One font of the fonts file: face, size in points, colour, four styles.
struct FontSetting {
    QString Name = QStringLiteral("MS Sans Serif");
    int Size = 8;
    qint32 Color = StoredColor::WindowText;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
    bool StrikeOut = false;

    QFont toQFont() const;        // colour is not part of QFont: use Color
    static FontSetting fromQFont(const QFont &font, qint32 color);

    bool operator==(const FontSetting &) const = default;
};

// The seventeen colours of the colour file, in file order.
enum class ColorSlot {
    BillColor, PriceListColor, ToUsColor, FromUsColor,
    InvPanel, CalcPanel, CodePanel, StorePanel, OptPanel, PayPanel, CreditPanel,
    IndustryPanel, OldPanel, EmpPanel, NamesPanel, AddPanel, ThNewPanel,
    Count
};

// The twenty-four fonts of the font file, in file order.
enum class FontSlot {
    fn0, fn1, fn2, fn3,
    InvPanel, CalcPanel, CodePanel, StorePanel, OptPanel, PayPanel, CreditPanel,
    IndustryPanel, OldPanel, EmpPanel, NamesPanel, AddPanel,
    ed1, ed7, edA1, edA7, ed5, ed51, ed31,
    ThNewPanel,
    Count
};

constexpr int ColorCount = static_cast<int>(ColorSlot::Count);   // 17
constexpr int FontCount = static_cast<int>(FontSlot::Count);     // 24
constexpr int SumRowCount = 30;
constexpr int SumCellCount = 2 * SumRowCount;                     // 60

// The values kept in "Options.txt" (besides the language, which is
// AppState::MyArabic, and the currency, which is MoneySpec), plus the
// colour, font and sums files. Each field starts at the value the control
// has before any options file is read. Text options stay text, as the
// controls hold them, so that a round trip writes back what was read.
struct OptionsValues {
    // Bill columns and header (lines 2 to 6).
    bool NoChk = true;
    bool CodeChk = true;
    bool KindChk = false;          // hidden; kept and restored only
    bool NoteChk = true;
    bool PrintHeader = true;

    // Line 7 exactly as stored: empty (no password), an argon2 hash, or the
    // plain text an older version wrote (hashed at the next save). Never a
    // freshly typed password: see PasswordHash.h and ManagerMode.h.
    QString ManagerPassword;

    // First numbers of a year without earlier numbers (lines 8 to 13, 40).
    QString FirstBillNo = QStringLiteral("1");
    QString FirstPriceListNo = QStringLiteral("1");
    QString FirstToUsNo = QStringLiteral("1");
    QString FirstFromUsNo = QStringLiteral("1");
    QString FirstPayNo = QStringLiteral("1");
    QString FirstCreditNo = QStringLiteral("1");

    bool preview = true;                            // line 14
    QString BillCM = QStringLiteral("0");           // line 15
    bool ChangePrevData = true;                     // line 16
    QString LogoFile = QStringLiteral("minLogo1.bmp");  // line 17

    // Print design texts (lines 18 to 36, in this member order).
    QString ed1 = QStringLiteral("Tel: 000 000 000");
    QString ed2 = QStringLiteral("Fax: 000 000 000");
    QString ed3 = QStringLiteral("P.O. Box 0000");
    QString ed4 = QStringLiteral("City - Country");
    QString ed7 = QStringLiteral("E-mail: info@example.com");
    QString edA1 = QStringLiteral("هاتف: 000 000 000");
    QString edA2 = QStringLiteral("فاكس: 000 000 000");
    QString edA3 = QStringLiteral("ص.ب: 0000");
    QString edA4 = QStringLiteral("المدينة");
    QString edA7 = QStringLiteral("www.example.com");
    QString ed5 = QStringLiteral("Company Name");
    QString ed51 = QStringLiteral("اسم الشركة");
    QString ed31 = QStringLiteral("استلمت البضاعة بحالة جيدة");
    QString ed32 = QStringLiteral("توقيع المستلم");
    QString ed33 = QStringLiteral("Receiver Signature");
    QString ed34 = QStringLiteral("البضاعة المباعة لا ترد ولا تستبدل");
    QString ed35 = QStringLiteral("الضمان سنة واحدة");
    QString ed36 = QStringLiteral("عن اسم الشركة");
    QString ed37 = QStringLiteral("توقيع البائع");

    bool RRchk = true;                              // line 37
    int EdRecS = 30;                                // line 38, 1 to 40
    bool ShowUnprinted = true;                      // line 39
    QString FirstIndNo = QStringLiteral("1");       // line 40

    // Lines 41 to 51 are the currency (AppState::Money).
    bool QestoChk = false;                          // line 52
    int MainInputSaleRG = 0;                        // line 53: 0 keyboard, 1 barcode
    int MainInputInvRG = 0;                         // line 54
    bool DeptListChk = false;                       // line 55
    bool EngCodeChk = true;                         // line 56
    bool AutoSaveChk = false;                       // line 57
    QTime AutoSaveTimeEd = QTime(14, 0);            // line 58
    QString AutoSavePathEd = defaultAutoSavePath(); // line 59
    bool SizeChk = false;                           // line 60
    bool EngSaleChk = false;                        // line 61
    bool EngPurChk = false;                         // line 62

    // Line 63 on: the grids' column widths, one line per column, kept as
    // read. A line that is 0 or not a number means "the grid's own width".
    QStringList ColumnWidths;

    std::array<qint32, ColorCount> Colors = defaultColors();
    std::array<FontSetting, FontCount> Fonts = defaultFonts();
    // The sum dialog's grid: column 0 rows 0..29, then column 1 rows 0..29.
    std::array<QString, SumCellCount> SumCells;

    qint32 &color(ColorSlot s) { return Colors[static_cast<int>(s)]; }
    qint32 color(ColorSlot s) const { return Colors[static_cast<int>(s)]; }
    FontSetting &font(FontSlot s) { return Fonts[static_cast<int>(s)]; }
    const FontSetting &font(FontSlot s) const { return Fonts[static_cast<int>(s)]; }
    QString &sumCell(int column, int row) { return SumCells[column * SumRowCount + row]; }
    const QString &sumCell(int column, int row) const { return SumCells[column * SumRowCount + row]; }

    // Width of column `index` of all the stored widths, or `designWidth`
    // when the line is missing, 0 or not a number.
    int columnWidth(int index, int designWidth) const;

    // The stored widths of one grid's columns (SaleBillGRD, CodeGRD1, ...),
    // each the design width where the file has none; `designWidths` gives
    // the grid's columns in order. Empty for a grid the file does not keep.
    QList<int> gridColumnWidths(const QString &grid, const QList<int> &designWidths) const;
    // Puts one grid's widths into its lines, keeping every other grid's
    // lines as they were read (a missing line before them is written 0:
    // the column keeps its own width). false for a grid the file does not keep.
    bool setGridColumnWidths(const QString &grid, const QList<int> &widths);
    // The line index of the grid's first column among ColumnWidths; -1 when
    // the file does not keep the grid.
    static int gridWidthOffset(const QString &grid);

    static QString defaultAutoSavePath();
    static std::array<qint32, ColorCount> defaultColors();
    static std::array<FontSetting, FontCount> defaultFonts();

    bool operator==(const OptionsValues &) const = default;
};
