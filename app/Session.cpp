#include "app/Session.h"

#include "data/OptionsFile.h"
#include "data/Paths.h"
#include "data/TextFile.h"
#include "data/YearStore.h"
#include "data/YearUpgrade.h"

#include <QDir>
#include <QFileInfo>
#include <QStringDecoder>

Session::Session(AppState &s) : state(s), sql(db), creator(db, sql, s)
{
    db.setDiagnostics(&diagnostics);
    // A new connection to the server (the old one was lost) has none of the
    // connection's working tables: the usual ones are made again, and so is
    // every one an open table shows.
    db.afterReconnect = [this] {
        creator.CreateTemp();
        for (const QString &name : db.workingTablesInUse())
            creator.createWorkingIfMissing(name);
    };
    creator.writeMissingOptionsFiles = [this](QString *error) {
        return writeMissingOptionsFiles(state, db.dataPath(), error);
    };
}

QString Session::dpathFile() const
{
    return Paths::withSeparator(state.ConfigDir) + QStringLiteral("DPath.yyy");
}

bool Session::dpathFileExists() const { return QFileInfo(dpathFile()).isFile(); }

QString Session::decodeDPath(const QByteArray &bytes)
{
    QByteArray b = bytes;
    if (b.startsWith("\xEF\xBB\xBF"))
        b.remove(0, 3);
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8.decode(b);
    if (utf8.hasError())
        text = TextFile::decode(b).value(0);   // an older file in code page 1256
    return text.section(QLatin1Char('\n'), 0, 0).remove(QLatin1Char('\r')).trimmed();
}

QString Session::readDPath() const
{
    QString path = forcedDataPath;
    if (path.isEmpty()) {
        QFile f(dpathFile());
        if (f.open(QIODevice::ReadOnly))
            path = decodeDPath(f.readAll());
    }
    // A path written without its final separator names the same folder.
    if (!path.isEmpty() && !endsWithSeparator(path))
        path += QLatin1Char('/');
    return path;
}

bool Session::SaveDPath(QString *error) const
{
    QDir().mkpath(QFileInfo(dpathFile()).absolutePath());
    if (TextFile::writeBytes(dpathFile(), state.DataPath.toUtf8() + "\r\n", error))
        return true;
    return false;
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

    // Only a year that exists is bound; with none, the year objects are
    // bound to nothing rather than to a year that is not there. The year is
    // brought up to this program's tables before anything else touches it
    // (the years the numbers came from were brought up as they were read);
    // one a newer program made is not opened.
    bindingNotice = {};
    if (YearStore::yearExists(state.DataPath, state.OpenYear)) {
        db.bindYear(state.OpenYear);
        if (YearUpgrade::bringUpToDate(db, sql, state.OpenYear) == YearUpgrade::Outcome::Newer) {
            bindingNotice = YearUpgrade::newerYearNotice(db.yearFile(state.OpenYear));
            db.bindYear(0);
        } else {
            repairMissingYearTables();
            // A write of the change marks killed before it was done leaves its
            // temporary file beside them where temporaries have names.
            TextFile::removeLeftTemporaries(YearStore::changeMarksFile(yearDir()));
        }
    } else {
        db.bindYear(0);
    }
    if (bindYearObjects)
        bindYearObjects();
    // The years were found above; nothing since has added or removed one.
    ChangePickList();
    if (!db.tableExists(Database::working(QStringLiteral("DelInvNo"))))
        creator.CorrDelInvNo();
}

void Session::repairMissingYearTables()
{
    const QStringList missing = YearStore::missingYearTables(db, state.OpenYear);
    if (missing.isEmpty())
        return;
    const QString file = db.yearFile(state.OpenYear);
    for (const QString &name : missing)
        creator.createYearTable(file, name);
    const QString shown = QDir::toNativeSeparators(file);
    const QString names = missing.join(QStringLiteral(", "));
    // Something else in the table's place (a view, an index of that name)
    // keeps it from being created: never claim it was.
    if (const QStringList still = YearStore::missingYearTables(db, state.OpenYear); !still.isEmpty()) {
        const QString left = still.join(QStringLiteral(", "));
        bindingNotice = {QStringLiteral("الملف %1 ينقصه الجدول %2، ولم يمكن إنشاؤه من جديد. لم تُمس الجداول الأخرى؛ "
                                        "استرجع الملف من نسخة احتياطية.").arg(shown, left),
                         QStringLiteral("The file %1 lacks the table %2, and it could not be created again. The other "
                                        "tables were not touched; restore the file from a backup.")
                             .arg(shown, left)};
        return;
    }
    bindingNotice = {QStringLiteral("الملف %1 كان ينقصه الجدول %2، فأعيد إنشاؤه فارغاً ولم تُمس الجداول الأخرى. "
                                    "إن كانت فيه بيانات فاسترجعها من نسخة احتياطية.").arg(shown, names),
                     QStringLiteral("The file %1 lacked the table %2; it has been created again, empty, and the "
                                    "other tables were not touched. If it held data, restore it from a backup.")
                         .arg(shown, names)};
}

QStringList Session::ChangePickList()
{
    QStringList codes;
    const QString table = db.sqlName(db.shared(QStringLiteral("CodeTb")));
    if (!table.isEmpty())
        for (const QVariant &code : sql.column(QStringLiteral("SELECT ItemCode FROM %1 ORDER BY ItemCode").arg(table)))
            codes << code.toString();
    const QString file = state.DataPath + QStringLiteral("temp/codes.txt");
    QDir().mkpath(state.DataPath + QStringLiteral("temp"));
    TextFile::removeLeftTemporaries(file);
    QString reason;
    pickListNotice = TextFile::writeLines(file, codes, &reason) ? Notice{} : TextFile::notWritten(file, reason);
    itemCodes = codes;
    return codes;
}

bool Session::CreateData(QString *error)
{
    db.setDataPath(state.DataPath);
    return creator.CreateData(error);
}

void Session::loadOptions(const QString &dataPath)
{
    loadOptionsFiles(state, dataPath);
}
