#include "data/NewYear.h"

#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"
#include "data/YearStore.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>

namespace NewYear {

int yearToBuild(const QString &dataPath, int openYear, int currentYear)
{
    int n = openYear;
    while (YearStore::yearExists(dataPath, n))
        ++n;
    if (!YearStore::yearExists(dataPath, n - 1))
        n = currentYear;
    return n;
}

namespace {

bool fail(QString *error, const QString &message)
{
    if (error)
        *error = message;
    return false;
}

} // namespace

bool buildFirstYear(Database &db, SqlRunner &sql, TableCreator &creator, int year, QString *error)
{
    const QString dataPath = db.dataPath();
    const QString scratchDir = dataPath + QStringLiteral(".building-%1").arg(year);
    QDir(scratchDir).removeRecursively();
    if (!QDir().mkpath(scratchDir))
        return fail(error, QStringLiteral("cannot create %1").arg(scratchDir));

    creator.CreatAllNewTables(scratchDir);
    const QString scratchFile = Database::yearFileIn(scratchDir);

    // The business's own reserved entries, Arabic whatever the interface.
    const QDate jan1(year, 1, 1);
    const TableRef olddept{scratchFile, QStringLiteral("Olddept")};
    struct Reserved {
        int no;
        const char *name;
        const char *about;
    };
    const Reserved rows[] = {{0, "رأس المال", "آخر المدة"},
                             {1, "البضاعة", "آخر المدة"},
                             {2, "الصندوق", "صندوق آخر المدة"},
                             {3, "المصاريف التأسيسية", "آخر المدة"}};
    bool ok = true;
    {
        Transaction tx(db);
        const QString insert = QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, ?, 0, ?)")
                                   .arg(db.sqlName(olddept));
        for (const auto &r : rows)
            ok = sql.DoSql(insert, {r.no, QString::fromUtf8(r.name), QString::fromUtf8(r.about),
                                    jan1.toString(Qt::ISODate)}) && ok;
        ok = ok && tx.commit();
    }
    db.detachFile(scratchFile);
    // The year's own tables must all be there; the employees' copy may fail
    // harmlessly when no year was bound.
    for (const auto &name : Catalogue::yearTableOrder())
        if (!Database::fileHoldsTable(scratchFile, name))
            ok = false;
    if (!ok) {
        QDir(scratchDir).removeRecursively();
        return fail(error, QStringLiteral("the year %1 could not be built: %2").arg(year).arg(sql.lastError()));
    }

    // Move into place. A folder without a usable year database may already
    // be there: keep its old file aside rather than lose it.
    const QString targetDir = db.yearDir(year);
    const QString targetFile = Database::yearFileIn(targetDir);
    db.detachFile(targetFile);
    if (!QDir().mkpath(targetDir)) {
        QDir(scratchDir).removeRecursively();
        return fail(error, QStringLiteral("cannot create %1").arg(targetDir));
    }
    if (QFile::exists(targetFile)) {
        const QString aside = targetFile + QStringLiteral(".old-")
                              + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddhhmmss"));
        if (!QFile::rename(targetFile, aside)) {
            QDir(scratchDir).removeRecursively();
            return fail(error, QStringLiteral("cannot move aside %1").arg(targetFile));
        }
    }
    if (!QFile::rename(scratchFile, targetFile)) {
        QDir(scratchDir).removeRecursively();
        return fail(error, QStringLiteral("cannot move the new year into %1").arg(targetDir));
    }
    QDir(scratchDir).removeRecursively();
    return true;
}

} // namespace NewYear
