#include "app/Session.h"

#include "data/OptionsFile.h"
#include "data/Paths.h"
#include "data/TextFile.h"
#include "data/YearStore.h"

#include <QDir>
#include <QFileInfo>

Session::Session(AppState &s) : state(s), sql(db), creator(db, sql, s)
{
    db.setDiagnostics(&diagnostics);
    creator.writeMissingOptionsFiles = [this] { writeMissingOptionsFiles(state, db.dataPath()); };
}

QString Session::dpathFile() const
{
    return Paths::withSeparator(state.ConfigDir) + QStringLiteral("DPath.yyy");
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

bool Session::endsWithSeparator(const QString &path) { return Paths::endsWithSeparator(path); }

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
    auto run = YearStore::findYears(state.DataPath, state.OpenYear);
    // The asked year had no data and the open year moved to the last year
    // found: the years listed are the run around that year.
    if (run.openYear != state.OpenYear && YearStore::yearExists(state.DataPath, run.openYear))
        run = YearStore::findYears(state.DataPath, run.openYear);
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
    // The years were found above; nothing since has added or removed one.
    ChangePickList();
    if (!db.tableExists(Database::working(QStringLiteral("DelInvNo"))))
        creator.CorrDelInvNo();
}

QStringList Session::ChangePickList()
{
    QStringList codes;
    const QString table = db.sqlName(db.shared(QStringLiteral("CodeTb")));
    if (!table.isEmpty())
        for (const QVariant &code : sql.column(QStringLiteral("SELECT ItemCode FROM %1 ORDER BY ItemCode").arg(table)))
            codes << code.toString();
    QDir().mkpath(state.DataPath + QStringLiteral("temp"));
    TextFile::writeLines(state.DataPath + QStringLiteral("temp/codes.txt"), codes);
    itemCodes = codes;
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
