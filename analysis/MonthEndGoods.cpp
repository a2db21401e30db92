/*
 * Keeps the twelve month-end goods values as one text line per month: load reads them back through
 * TextFile, save writes them whole, and a month with no value is an empty line.
 */
#include "analysis/MonthEndGoods.h"

#include "data/TextFile.h"

#include <QDir>
#include <QStringList>

namespace MonthEndGoods {

QString file(const QString &yearDir)
{
    return QDir(yearDir).filePath(QStringLiteral("MGoods.txt"));
}

Values load(const QString &yearDir)
{
    Values values;
    QStringList lines;
    if (!TextFile::readLines(file(yearDir), lines))
        return values;
    // A missing line, a blank line or a line that is not a number leaves that month unknown; lines
    // after the twelfth are never read.
    for (int m = 0; m < 12; ++m) {
        bool ok = false;
        const double v = lines.value(m).trimmed().toDouble(&ok);
        if (ok)
            values[m] = v;
    }
    return values;
}

bool save(const QString &yearDir, const Values &values, QString *error)
{
    QStringList lines;
    for (const auto &v : values)
        lines << (v ? QString::number(*v, 'g', 17) : QString());
    return TextFile::writeLines(file(yearDir), lines, error);
}

} // namespace MonthEndGoods
