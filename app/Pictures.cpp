/*
 * Creates picture files that are missing on disk. ensurePlaceholder draws a 240 by 80 white bitmap
 * with a border and centred bold text. ensureProgramPictures applies it to the two fixed pictures
 * and resolves the logo named in the options.
 */
#include "app/Pictures.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>

namespace Pictures {

bool ensurePlaceholder(const QString &path, const QString &text)
{
    // An existing file is never overwritten.
    if (QFileInfo::exists(path))
        return true;
    QImage image(240, 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setPen(QColor(0, 0, 128));
    QFont f = p.font();
    f.setPixelSize(28);
    f.setBold(true);
    p.setFont(f);
    p.drawRect(image.rect().adjusted(0, 0, -1, -1));
    p.drawText(image.rect(), Qt::AlignCenter, text);
    p.end();
    QDir().mkpath(QFileInfo(path).absolutePath());
    return image.save(path, "BMP");
}

QString ensureProgramPictures(const QString &exeDir, const QString &fallbackDir, const QString &logoFile)
{
    const QString dir = QFileInfo(exeDir).isWritable() ? exeDir : fallbackDir;
    const QString logo = dir + QStringLiteral("minLogo1.bmp");
    ensurePlaceholder(logo, QStringLiteral("Pellora Co."));
    ensurePlaceholder(dir + QStringLiteral("Tolv.bmp"), QStringLiteral("Pellora Co."));
    if (logoFile.isEmpty())
        return logo;
    // A relative name is taken inside the chosen folder, and a missing named logo gets a copy of
    // the placeholder logo.
    const QString named = QFileInfo(logoFile).isAbsolute() ? logoFile : dir + logoFile;
    if (!QFileInfo::exists(named))
        QFile::copy(logo, named);
    return named;
}

} // namespace Pictures
