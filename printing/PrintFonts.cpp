#include "printing/PrintFonts.h"

#include <QFontDatabase>
#include <QHash>
#include <QMutex>
#include <QStringList>

namespace {

// Faces the layouts name, by the installed faces that stand in for them, in
// order of preference. The Liberation faces are metric twins of the Windows
// ones, so a text takes the room the layout gave it.
struct Stand {
    // Written in lower case, so it compares equal to the lower-cased key in choose().
    const char *named;
    QStringList candidates;
};

const QList<Stand> &standIns()
{
    static const QList<Stand> table{
        {"arial", {"Liberation Sans", "Arimo", "DejaVu Sans"}},
        {"arial (arabic)", {"Liberation Sans", "DejaVu Sans"}},
        {"tahoma", {"Liberation Sans", "DejaVu Sans"}},
        {"helvetica", {"Liberation Sans", "DejaVu Sans"}},
        {"ms sans serif", {"Liberation Sans", "DejaVu Sans"}},
        {"impact", {"Liberation Sans Narrow", "Liberation Sans", "DejaVu Sans"}},
        {"times new roman", {"Liberation Serif", "Tinos", "DejaVu Serif"}},
        {"times new roman (arabic)", {"Liberation Serif", "DejaVu Serif"}},
        {"courier new", {"Liberation Mono", "Cousine", "DejaVu Sans Mono"}},
        {"courier new (arabic)", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"courier", {"Liberation Mono", "DejaVu Sans Mono"}},
        {"arabic transparent", {"Noto Naskh Arabic", "Amiri", "Noto Sans Arabic", "DejaVu Sans"}},
        {"traditional arabic", {"Noto Naskh Arabic", "Amiri", "DejaVu Sans"}},
        {"simplified arabic", {"Noto Naskh Arabic", "Noto Sans Arabic", "DejaVu Sans"}},
    };
    return table;
}

// Judges serif from the name alone. A name containing serif counts as serif only without sans, so
// a "sans serif" name is sans, while names with times, naskh, transparent, traditional or amiri
// are serif.
bool isSerif(const QString &lowerName)
{
    return lowerName.contains(QLatin1String("times"))
        || (lowerName.contains(QLatin1String("serif")) && !lowerName.contains(QLatin1String("sans")))
        || lowerName.contains(QLatin1String("naskh")) || lowerName.contains(QLatin1String("transparent"))
        || lowerName.contains(QLatin1String("traditional")) || lowerName.contains(QLatin1String("amiri"));
}

class FontChoices {
public:
    QString installed(const QString &named)
    {
        QMutexLocker lock(&m_mutex);
        // Names that differ only in case or surrounding spaces share one cached answer.
        const QString key = named.trimmed().toLower();
        auto it = m_installed.constFind(key);
        if (it != m_installed.constEnd())
            return *it;
        const QString chosen = choose(key);
        m_installed.insert(key, chosen);
        return chosen;
    }

    QString arabic(const QString &named)
    {
        QMutexLocker lock(&m_mutex);
        const bool serif = isSerif(named.toLower());
        // Only two Arabic answers exist per run, one for serif faces and one for the rest; a null
        // slot means that kind has not been looked up yet.
        QString &slot = serif ? m_arabicSerif : m_arabicSans;
        if (slot.isNull()) {
            const QStringList order = serif
                ? QStringList{"Noto Naskh Arabic", "Amiri", "Noto Sans Arabic", "DejaVu Sans"}
                : QStringList{"Noto Sans Arabic", "Noto Naskh Arabic", "Amiri", "DejaVu Sans"};
            slot = firstInstalled(order);
        }
        return slot;
    }

private:
    QString firstInstalled(const QStringList &order)
    {
        // The installed family list is read on first use and indexed by lower-case name, so
        // lookups ignore case but return the installed spelling.
        if (m_families.isEmpty())
            for (const QString &f : QFontDatabase::families())
                m_families.insert(f.toLower(), f);
        for (const QString &f : order) {
            auto it = m_families.constFind(f.toLower());
            if (it != m_families.constEnd())
                return *it;
        }
        // An empty but non-null string: resolve treats it as no face found, and arabic() stores it
        // and does not look again.
        return QString(""); // no such face at all: the system's default
    }

    QString choose(const QString &key)
    {
        if (m_families.isEmpty())
            for (const QString &f : QFontDatabase::families())
                m_families.insert(f.toLower(), f);
        if (auto it = m_families.constFind(key); it != m_families.constEnd())
            return *it;
        for (const Stand &s : standIns())
            if (key == QLatin1String(s.named)) {
                const QString found = firstInstalled(s.candidates);
                if (!found.isEmpty())
                    return found;
            }
        return firstInstalled(isSerif(key) ? QStringList{"Liberation Serif", "Noto Serif", "DejaVu Serif"}
                                           : QStringList{"Liberation Sans", "Noto Sans", "DejaVu Sans"});
    }

    QMutex m_mutex;
    QHash<QString, QString> m_families;   // lower-case name -> installed name
    QHash<QString, QString> m_installed;  // named face -> chosen face
    QString m_arabicSerif;
    QString m_arabicSans;
};

FontChoices &choices()
{
    static FontChoices c;
    return c;
}

} // namespace

QString PrintFonts::installedFamily(const QString &named)
{
    return choices().installed(named);
}

QString PrintFonts::arabicFallback(const QString &named)
{
    return choices().arabic(named);
}

QFont PrintFonts::resolve(const QFont &designed)
{
    QFont f = designed;
    // A Qt font may carry a family list, and its first entry is the face the layout named.
    const QString named = designed.families().isEmpty() ? designed.family() : designed.families().first();
    QStringList families;
    const QString face = installedFamily(named);
    if (!face.isEmpty())
        families << face;
    const QString arabic = arabicFallback(named);
    if (!arabic.isEmpty() && !families.contains(arabic))
        families << arabic;
    if (!families.isEmpty())
        f.setFamilies(families);
    // Kerning and hinting tuned for the screen move glyphs on paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

QFont PrintFonts::font(const QString &family, double pointSize, bool bold, bool underline)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setUnderline(underline);
    return f;
}
