#pragma once
#include <QFont>
#include <QString>

// The one place where a font named by a layout becomes a font of this
// machine. Layouts and stored print designs name common office faces
// (Arial, Times New Roman, Courier New, Impact, Arabic Transparent); a face
// that is not installed is replaced by its metric twin or the nearest
// installed face, and every printed font carries an installed font with
// Arabic glyphs as its fallback, so Arabic never prints as boxes and never
// depends on what fontconfig happens to pick. The choice is made once per
// face for the run.
class PrintFonts {
public:
    // The designed font with its family replaced as above (size, weight,
    // style and underline kept).
    static QFont resolve(const QFont &designed);

    // The installed family printed for a named face.
    static QString installedFamily(const QString &named);

    // The installed family that gives Arabic glyphs to a face; serif faces
    // get a naskh face, the others a sans face.
    static QString arabicFallback(const QString &named);

    // A designed font in one call: face, size in points, bold.
    static QFont font(const QString &family, double pointSize, bool bold = false,
                      bool underline = false);
};
