/*
 * Decides whether a text reads as Arabic from its first three characters: through the Windows-1256
 * encoder when Qt offers one, otherwise against the Unicode Arabic letters.
 */
#include "printing/ArabicText.h"

#include <QStringEncoder>

bool isArabicText(const QString &text)
{
    // Padding makes even an empty or one-letter text give three characters to test.
    const QString head = (text + QStringLiteral("   ")).left(3);
    QStringEncoder cp1256("windows-1256");
    if (cp1256.isValid()) {
        const QByteArray codes = cp1256.encode(head);
        for (const char c : codes) {
            const auto code = static_cast<unsigned char>(c);
            if (code == 0xC3 || code == 0xC5 || (code >= 0xC7 && code <= 0xF2))
                return true;
        }
        return false;
    }
    // Without the code page: the Arabic letters themselves.
    for (const QChar c : head)
        if (c.unicode() >= 0x0621 && c.unicode() <= 0x064A)
            return true;
    return false;
}
