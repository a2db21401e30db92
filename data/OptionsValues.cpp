#include "data/OptionsValues.h"

#include <algorithm>

#include <QDir>
#include <QGuiApplication>
#include <QPalette>

namespace StoredColor {

bool isSystemColor(qint32 value)
{
    return (static_cast<quint32>(value) & 0xFF000000u) == 0x80000000u;
}

// Windows system colour indexes that older colour and font files may hold.
static QColor systemColor(int index)
{
    const bool havePalette = qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
    const QPalette pal = havePalette ? QGuiApplication::palette() : QPalette();
    switch (index) {
    case 5:  return pal.color(QPalette::Base);          // window background
    case 8:  return pal.color(QPalette::WindowText);    // window text
    case 13: return pal.color(QPalette::Highlight);
    case 14: return pal.color(QPalette::HighlightedText);
    case 15: return pal.color(QPalette::Button);        // button face
    case 16: return pal.color(QPalette::Dark);          // button shadow
    case 17: return pal.color(QPalette::PlaceholderText); // grey text
    case 18: return pal.color(QPalette::ButtonText);
    case 20: return pal.color(QPalette::Light);         // button highlight
    default: return pal.color(QPalette::Window);
    }
}

QColor toQColor(qint32 value)
{
    const quint32 v = static_cast<quint32>(value);
    if (isSystemColor(value))
        return systemColor(static_cast<int>(v & 0xFFu));
    return QColor(int(v & 0xFFu), int((v >> 8) & 0xFFu), int((v >> 16) & 0xFFu));
}

qint32 fromQColor(const QColor &color)
{
    const QColor c = color.toRgb();
    return static_cast<qint32>(quint32(c.red()) | (quint32(c.green()) << 8) | (quint32(c.blue()) << 16));
}

} // namespace StoredColor

QFont FontSetting::toQFont() const
{
    QFont f(Name);
    if (Size > 0)
        f.setPointSize(Size);
    f.setBold(Bold);
    f.setItalic(Italic);
    f.setUnderline(Underline);
    f.setStrikeOut(StrikeOut);
    return f;
}

FontSetting FontSetting::fromQFont(const QFont &font, qint32 color)
{
    FontSetting s;
    s.Name = font.family();
    s.Size = font.pointSize() > 0 ? font.pointSize() : qRound(font.pointSizeF());
    s.Color = color;
    s.Bold = font.bold();
    s.Italic = font.italic();
    s.Underline = font.underline();
    s.StrikeOut = font.strikeOut();
    return s;
}

int OptionsValues::columnWidth(int index, int designWidth) const
{
    if (index < 0 || index >= ColumnWidths.size())
        return designWidth;
    bool ok = false;
    const int w = ColumnWidths.at(index).trimmed().toInt(&ok);
    return ok && w > 0 ? w : designWidth;
}

namespace {

// The grids in the order their widths follow one another in the options
// file, each with its number of columns. The file names further grids
// after these; their places are only known once their column counts are.
struct GridSlot {
    const char *grid;
    int columns;
};
constexpr GridSlot gridSlots[] = {
    {"SaleBillGRD", 9}, {"BillGrd", 9}, {"SumBuyGrid", 4}, {"SumSaleGrid", 4}, {"PayGrid", 5},
    {"CrdGrid", 5},     {"PayDetGrd", 2}, {"CodeGRD1", 8}, {"CodeGRD", 6},
};

int gridColumns(const QString &grid)
{
    for (const GridSlot &g : gridSlots)
        if (grid == QLatin1String(g.grid))
            return g.columns;
    return 0;
}

} // namespace

int OptionsValues::gridWidthOffset(const QString &grid)
{
    int offset = 0;
    for (const GridSlot &g : gridSlots) {
        if (grid == QLatin1String(g.grid))
            return offset;
        offset += g.columns;
    }
    return -1;
}

QList<int> OptionsValues::gridColumnWidths(const QString &grid, const QList<int> &designWidths) const
{
    const int offset = gridWidthOffset(grid);
    if (offset < 0)
        return {};
    QList<int> widths;
    const int n = std::min(int(designWidths.size()), gridColumns(grid));
    for (int c = 0; c < n; ++c)
        widths << columnWidth(offset + c, designWidths[c]);
    return widths;
}

bool OptionsValues::setGridColumnWidths(const QString &grid, const QList<int> &widths)
{
    const int offset = gridWidthOffset(grid);
    if (offset < 0)
        return false;
    const int n = std::min(int(widths.size()), gridColumns(grid));
    while (ColumnWidths.size() < offset + n)
        ColumnWidths.append(QStringLiteral("0"));
    for (int c = 0; c < n; ++c)
        ColumnWidths[offset + c] = QString::number(std::max(0, widths[c]));
    return true;
}

QString OptionsValues::defaultAutoSavePath()
{
#ifdef Q_OS_WIN
    return QStringLiteral("d:\\");
#else
    // There is no drive D: here; the user's home folder is the nearest
    // "somewhere other than the data directory".
    return QDir::homePath() + QLatin1Char('/');
#endif
}

std::array<qint32, ColorCount> OptionsValues::defaultColors()
{
    using namespace StoredColor;
    // The four document kinds start black: they are application values, not
    // the Sales panel's own colour.
    return {Black, Black, Black, Black,
            Red,          // InvPanel
            ButtonFace,   // CalcPanel
            ButtonFace,   // CodePanel
            Fuchsia,      // StorePanel
            Navy,         // OptPanel
            ButtonFace,   // PayPanel
            Gray,         // CreditPanel
            ButtonFace,   // IndustryPanel
            Fuchsia,      // OldPanel
            Teal,         // EmpPanel
            Blue,         // NamesPanel
            Fuchsia,      // AddPanel
            Aqua};        // ThNewPanel
}

std::array<FontSetting, FontCount> OptionsValues::defaultFonts()
{
    std::array<FontSetting, FontCount> f{};   // the window's font everywhere
    auto set = [&f](FontSlot s, const char *name, int size, qint32 color, bool bold) {
        FontSetting &x = f[static_cast<int>(s)];
        x.Name = QString::fromUtf8(name);
        x.Size = size;
        x.Color = color;
        x.Bold = bold;
    };
    for (FontSlot s : {FontSlot::fn0, FontSlot::fn1, FontSlot::fn2, FontSlot::fn3, FontSlot::InvPanel})
        set(s, "MS Sans Serif", 8, StoredColor::Navy, false);
    set(FontSlot::OptPanel, "MS Sans Serif", 8, StoredColor::Yellow, true);
    set(FontSlot::ed1, "Impact", 12, StoredColor::WindowText, false);
    set(FontSlot::ed7, "Courier New (Arabic)", 10, StoredColor::WindowText, true);
    set(FontSlot::edA1, "Arial", 12, StoredColor::WindowText, true);
    set(FontSlot::edA7, "Arial", 8, StoredColor::WindowText, true);
    set(FontSlot::ed5, "Impact", 18, StoredColor::WindowText, false);
    set(FontSlot::ed51, "Arabic Transparent", 24, StoredColor::WindowText, false);
    set(FontSlot::ed31, "Arabic Transparent", 8, StoredColor::WindowText, true);
    return f;
}
