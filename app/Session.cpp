#include "app/Session.h"

#include "data/OptionsFile.h"
#include "data/TextFile.h"
#include "data/YearStore.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>

Session::Session(AppState &s) : state(s), sql(db), creator(db, sql, s)
{
    creator.writeMissingOptionsFiles = [this] { writeMissingOptionsFiles(state, db.dataPath()); };
}

QString Session::dpathFile() const
{
    QString dir = state.ConfigDir;
    if (!endsWithSeparator(dir))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("DPath.yyy");
}

QString Session::readDPath() const
{
    if (!forcedDataPath.isEmpty())
        return forcedDataPath;
    QStringList lines;
    TextFile::readLines(dpathFile(), lines);
    return lines.value(0).trimmed();
}

bool Session::SaveDPath() const
{
    QDir().mkpath(QFileInfo(dpathFile()).absolutePath());
    return TextFile::writeLines(dpathFile(), {state.DataPath});
}

bool Session::endsWithSeparator(const QString &path)
{
    return path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'));
}

bool Session::looksLikeNetworkPath(const QString &path)
{
    return path.contains(QLatin1String("//")) || path.contains(QLatin1String("\\\\"));
}

bool Session::holdsSharedTables(const QString &path)
{
    return Database::fileHoldsTable(path + Database::sharedFileName(), QStringLiteral("CodeTb"));
}

bool Session::changeDataPath(const QString &path)
{
    if (path.size() <= 2 || !endsWithSeparator(path) || !holdsSharedTables(path))
        return false;
    state.DataPath = path;
    db.setDataPath(path);
    ChangeDataDir();
    return true;
}

void Session::FindYears()
{
    const auto run = YearStore::findYears(state.DataPath, state.OpenYear);
    state.FirstDataYear = run.first;
    state.LastDataYear = run.last;
    state.OpenYear = run.openYear;
}

void Session::ChangeDataDir()
{
    state.RebuildPayCopies = true;
    db.setDataPath(state.DataPath);
    creator.CreateTemp();
    if (bindSharedObjects)
        bindSharedObjects();
    FindYears();

    const auto numbers = YearStore::continuationNumbers(db, sql, state.FirstDataYear, state.LastDataYear,
                                                        state.Options);
    static_cast<ContinuationNumbers &>(state) = numbers;

    db.bindYear(state.OpenYear);
    if (bindYearObjects)
        bindYearObjects();
    ChangePickList();
    FindYears();
    if (!db.tableExists(Database::working(QStringLiteral("DelInvNo"))))
        creator.CorrDelInvNo();
}

QStringList Session::ChangePickList()
{
    QStringList codes;
    QSqlQuery q(db.connection());
    const QString table = db.sqlName(db.shared(QStringLiteral("CodeTb")));
    if (!table.isEmpty() && q.exec(QStringLiteral("SELECT ItemCode FROM %1 ORDER BY ItemCode").arg(table)))
        while (q.next())
            codes << q.value(0).toString();
    QDir().mkpath(state.DataPath + QStringLiteral("temp"));
    TextFile::writeLines(state.DataPath + QStringLiteral("temp/codes.txt"), codes);
    return codes;
}

void Session::CreateData()
{
    db.setDataPath(state.DataPath);
    creator.CreateData();
}

void Session::loadOptions(const QString &dataPath)
{
    loadOptionsFiles(state, dataPath);
}
