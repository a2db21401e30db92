/*
 * Gives tests an output folder, taken from MORVANE_TEST_OUTPUT or else a temp subfolder and
 * created if absent, plus a fixed current day.
 */
#include "TestSupport.h"

#include <QDir>
#include <QProcessEnvironment>

QString testOutputDir()
{
    QString dir = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_TEST_OUTPUT"));
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("morvane-test-output"));
    QDir().mkpath(dir);
    return dir;
}

QDate testToday() { return QDate(2031, 5, 20); }
