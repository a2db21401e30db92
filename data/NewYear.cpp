#include "data/NewYear.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"
#include "data/YearCarry.h"
#include "data/YearUpgrade.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <filesystem>
#include <functional>
#include <optional>
#include <system_error>

namespace NewYear {

namespace {

int g_scratchPageLimit = 0;

std::filesystem::path fsPath(const QString &path)
{
    return std::filesystem::path(QDir::cleanPath(path).toStdU16String());
}

bool isDiskFull(const std::error_code &ec)
{
    return ec == std::errc::no_space_on_device || ec == std::errc::file_too_large;
}

bool isDiskFull(const QString &engineText)
{
    return engineText.contains(QLatin1String("disk is full"), Qt::CaseInsensitive)
           || engineText.contains(QLatin1String("No space left"), Qt::CaseInsensitive);
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

BuildResult failure(YearStore::Notice notice, bool diskFull = false)
{
    BuildResult r;
    r.error = std::move(notice);
    r.diskFull = diskFull;
    return r;
}

YearStore::Notice diskFullNotice(int year, const QString &where)
{
    return {QStringLiteral("القرص ممتلئ: لم يمكن بناء السنة %1 في %2. أفرغ بعض المساحة ثم أعد المحاولة. لم يتغير شيء.")
                .arg(year).arg(native(where)),
            QStringLiteral("The disk is full: the year %1 could not be built in %2. Free some space and try again. "
                           "Nothing was changed.").arg(year).arg(native(where))};
}

YearStore::Notice notBuiltNotice(int year, const QString &where, const QString &reason)
{
    return {QStringLiteral("لم يمكن بناء السنة %1 في %2: %3. لم يتغير شيء.").arg(year).arg(native(where), reason),
            QStringLiteral("The year %1 could not be built in %2: %3. Nothing was changed.")
                .arg(year).arg(native(where), reason)};
}

YearStore::Notice noPreviousNotice(int year, int previous)
{
    return {QStringLiteral("لا يمكن بناء السنة %1 من السنة السابقة لأن السنة %2 غير موجودة.").arg(year).arg(previous),
            QStringLiteral("The year %1 cannot be built from the previous year: the year %2 does not exist.")
                .arg(year).arg(previous)};
}

// A figure of the previous year that could not be worked out: the new year
// is not built, and the reason is the figure's own.
YearStore::Notice notCarriedNotice(int year, int previous, const Notice &why)
{
    auto sentence = [](QString text) {
        text = text.trimmed();
        if (!text.isEmpty() && !text.endsWith(QLatin1Char('.')))
            text += QLatin1Char('.');
        return text;
    };
    return {QStringLiteral("لم يتم بناء السنة %1: %2 لم يتغير شيء في السنة %3.")
                .arg(QString::number(year), sentence(why.arabic), QString::number(previous)),
            QStringLiteral("The year %1 was not built: %2 Nothing was changed in the year %3.")
                .arg(QString::number(year), sentence(why.english), QString::number(previous))};
}

void removeFolder(const QString &path)
{
    QDir(path).removeRecursively();
}

// The year already in place: used when usable, reported otherwise.
BuildResult existingYear(const QString &dataPath, int year)
{
    const DbFileCheck c = YearStore::checkYear(dataPath, year);
    if (c.ok()) {
        BuildResult r;
        r.ok = true;
        r.alreadyThere = true;
        return r;
    }
    return failure(YearStore::fileProblem(c));
}

} // namespace

int yearToBuild(const QString &dataPath, int openYear, int currentYear)
{
    int n = openYear;
    while (YearStore::yearExists(dataPath, n))
        ++n;
    if (!YearStore::yearExists(dataPath, n - 1))
        n = currentYear;
    return n;
}

void setScratchPageLimitForTests(int pages) { g_scratchPageLimit = pages; }

bool makeFolder(const QString &path, QString *reason, bool *diskFull)
{
    std::error_code ec;
    const auto p = fsPath(path);
    if (std::filesystem::is_directory(p, ec))
        return true;
    std::filesystem::create_directories(p, ec);
    if (!ec && std::filesystem::is_directory(p, ec))
        return true;
    if (reason)
        *reason = ec ? QString::fromLocal8Bit(ec.message().c_str()) : QStringLiteral("not a folder");
    if (diskFull)
        *diskFull = isDiskFull(ec);
    return false;
}

YearStore::Notice folderNotCreated(const QString &folder, const QString &reason, bool diskFull)
{
    if (diskFull)
        return {QStringLiteral("القرص ممتلئ: لم يمكن إنشاء المجلد %1. أفرغ بعض المساحة ثم أعد المحاولة.").arg(native(folder)),
                QStringLiteral("The disk is full: the folder %1 could not be created. Free some space and try again.")
                    .arg(native(folder))};
    return {QStringLiteral("لم يمكن إنشاء المجلد %1: %2.").arg(native(folder), reason),
            QStringLiteral("The folder %1 could not be created: %2.").arg(native(folder), reason)};
}

namespace {

// What a build puts into the fresh tables of its scratch year: false with
// the engine's words in *error, or with the whole message in *notice.
using Fill = std::function<bool(const QString &scratchFile, QString *error, YearStore::Notice *notice)>;

// The year in place: into its folder in one step, never over an existing one.
BuildResult placeYear(Database &db, int year, const QString &scratchDir, const QString &scratchFile)
{
    const QString dataPath = db.dataPath();
    QString reason;
    bool full = false;
    const QString targetDir = db.yearDir(year);
    const QString targetFile = Database::yearFileIn(targetDir);
    if (db.isServer()) {
        // The year's text files ("Ychanged.txt" and the like) stay in its
        // folder of the data directory, as with local books: a year whose
        // folder cannot be made is not built, or its change marks could
        // never be written.
        if (!makeFolder(targetDir, &reason, &full)) {
            db.dropStorage(scratchFile);
            removeFolder(scratchDir);
            return failure(folderNotCreated(targetDir, reason, full), full);
        }
        // The schema takes the year's name, and fails when another
        // workstation's build got there first.
        const bool placed = db.moveStorage(scratchFile, targetFile);
        if (!placed)
            db.dropStorage(scratchFile);
        removeFolder(scratchDir);
        if (placed) {
            BuildResult r;
            r.ok = true;
            return r;
        }
        return existingYear(dataPath, year);
    }
    db.detachFile(targetFile);
    std::error_code ec;
    if (!QFileInfo::exists(targetDir)) {
        std::filesystem::rename(fsPath(scratchDir), fsPath(targetDir), ec);
        if (!ec) {
            BuildResult r;
            r.ok = true;
            return r;
        }
    }
    if (!makeFolder(targetDir, &reason, &full)) {
        removeFolder(scratchDir);
        return failure(folderNotCreated(targetDir, reason, full), full);
    }
    ec.clear();
    // A hard link is made only when no file of that name exists: the one
    // step that cannot replace another workstation's year.
    std::filesystem::create_hard_link(fsPath(scratchFile), fsPath(targetFile), ec);
    bool placed = !ec;
    if (ec && ec != std::errc::file_exists && !QFileInfo::exists(targetFile)) {
        // A file system without hard links: a plain rename, after a last
        // look that nothing is there.
        ec.clear();
        std::filesystem::rename(fsPath(scratchFile), fsPath(targetFile), ec);
        if (ec) {
            removeFolder(scratchDir);
            return failure(notBuiltNotice(year, dataPath, QString::fromLocal8Bit(ec.message().c_str())),
                           isDiskFull(ec));
        }
        placed = true;
    }
    removeFolder(scratchDir);
    if (placed) {
        BuildResult r;
        r.ok = true;
        return r;
    }
    return existingYear(dataPath, year);
}

// Every build: the eighteen tables made in a scratch folder of this build
// alone, filled, checked and only then moved into place, so that two
// workstations building the same year at once end with one whole year and
// a failure never leaves a half-built year behind.
BuildResult buildInScratch(Database &db, SqlRunner &sql, TableCreator &creator, int year, const Fill &fill)
{
    const QString dataPath = db.dataPath();
    // Only a missing year is built.
    const DbFileCheck target = YearStore::checkYear(dataPath, year);
    if (!target.missing())
        return existingYear(dataPath, year);

    QString reason;
    bool full = false;
    if (!makeFolder(dataPath, &reason, &full))
        return failure(folderNotCreated(dataPath, reason, full), full);

    // A scratch folder of this build alone: another workstation building the
    // same year at the same moment has its own.
    const QString scratchDir = dataPath + QStringLiteral(".building-%1-%2-%3")
                                              .arg(year)
                                              .arg(QCoreApplication::applicationPid())
                                              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    if (!makeFolder(scratchDir, &reason, &full))
        return failure(folderNotCreated(scratchDir, reason, full), full);
    const QString scratchFile = Database::yearFileIn(scratchDir);

    // The first statement that fails while the tables are made says why the
    // build failed; the employees' copy may fail harmlessly when no year is
    // bound.
    QString firstError;
    const QMetaObject::Connection watch = QObject::connect(&sql, &SqlRunner::statementFailed, &sql,
        [&](const QString &line) {
            if (firstError.isEmpty() && !(line.startsWith(QLatin1String("INSERT INTO"), Qt::CaseInsensitive)
                                          && line.contains(QLatin1String("EmpS"), Qt::CaseInsensitive)
                                          && line.contains(QLatin1String("SELECT"), Qt::CaseInsensitive)))
                firstError = sql.lastError().isEmpty() ? line : sql.lastError();
        });
    struct Unwatch {
        QMetaObject::Connection c;
        ~Unwatch() { QObject::disconnect(c); }
    } unwatch{watch};

    const QString schema = db.schemaFor(scratchFile, true);
    if (schema.isEmpty()) {
        const QString why = db.lastError();
        removeFolder(scratchDir);
        return isDiskFull(why) ? failure(diskFullNotice(year, dataPath), true)
                               : failure(notBuiltNotice(year, dataPath, why));
    }
    if (g_scratchPageLimit > 0)
        for (const QString &statement : db.dialect().sizeLimit(schema, g_scratchPageLimit))
            sql.DoSql(statement);

    // Its failures are caught by the watch above, which alone knows which
    // statement may fail harmlessly.
    {
        // One write for the eighteen tables: the disk is synced once, not
        // once a table.
        UnitOfWork unit(db);
        creator.CreatAllNewTables(scratchDir);
        if (!unit.commit() && firstError.isEmpty())
            firstError = db.lastError().isEmpty() ? QStringLiteral("the tables could not be stored") : db.lastError();
    }
    QObject::disconnect(watch);

    // What fills the year says itself why it failed.
    std::optional<YearStore::Notice> filled;
    if (firstError.isEmpty()) {
        YearStore::Notice notice;
        if (!fill(scratchFile, &firstError, &notice)) {
            if (!notice.english.isEmpty())
                filled = notice;
            else if (firstError.isEmpty())
                firstError = db.lastError().isEmpty() ? QStringLiteral("unknown error") : db.lastError();
        }
    }
    // Every table there, asked on this connection (a probe of its own per
    // table would open the file, or a connection to the server, eighteen
    // times).
    if (firstError.isEmpty() && !filled)
        for (const auto &name : Catalogue::yearTableOrder())
            if (!db.tableExists({scratchFile, name})) {
                firstError = QStringLiteral("the table %1 was not created").arg(name);
                break;
            }
    db.detachFile(scratchFile);
    if (filled || !firstError.isEmpty()) {
        db.dropStorage(scratchFile);
        removeFolder(scratchDir);
        if (filled)
            return failure(*filled);
        if (isDiskFull(firstError))
            return failure(diskFullNotice(year, dataPath), true);
        return failure(notBuiltNotice(year, dataPath, firstError));
    }
    return placeYear(db, year, scratchDir, scratchFile);
}

} // namespace

BuildResult buildFirstYear(Database &db, SqlRunner &sql, TableCreator &creator, int year)
{
    return buildInScratch(db, sql, creator, year, [&](const QString &scratchFile, QString *error, YearStore::Notice *) {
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
        Transaction tx(db);
        const QString insert = QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, ?, 0, ?)")
                                   .arg(db.sqlName(olddept));
        for (const auto &r : rows)
            ok = sql.DoSql(insert, {r.no, QString::fromUtf8(r.name), QString::fromUtf8(r.about),
                                    jan1.toString(Qt::ISODate)}) && ok;
        ok = ok && tx.commit();
        if (!ok)
            *error = db.lastError();
        return ok;
    });
}

BuildResult buildFromPrevious(Database &db, SqlRunner &sql, TableCreator &creator, AppState &state, int year,
                              const std::function<void()> &step)
{
    const QString dataPath = db.dataPath();
    const int previous = year - 1;
    const DbFileCheck target = YearStore::checkYear(dataPath, year);
    if (!target.missing())
        return existingYear(dataPath, year);
    const DbFileCheck before = YearStore::checkYear(dataPath, previous);
    if (!before.ok())
        return failure(before.missing() ? noPreviousNotice(year, previous) : YearStore::fileProblem(before));
    const YearCarry *carry = registeredYearCarry();
    if (!carry)
        return failure(notBuiltNotice(year, dataPath, QStringLiteral("nothing in this program carries a year over")));

    // The previous year as a binding finds it: brought up to this program's
    // tables (its look-ups served by their indexes), never one a newer
    // program made. It is attached before any unit of work opens.
    if (YearUpgrade::bringUpToDate(db, sql, previous) == YearUpgrade::Outcome::Newer)
        return failure(YearUpgrade::newerYearNotice(db.yearFile(previous)));
    if (db.schemaFor(db.yearFile(previous), false).isEmpty())
        return failure(notBuiltNotice(year, dataPath, db.lastError()));
    // The working tables the figures fill, on this connection.
    creator.CreateTemp();
    for (const TableDef *def : Catalogue::tablesOf(TableScope::Work))
        creator.createWorkingIfMissing(def->name);

    // The figures of the previous year read it whole through a data module
    // of their own: whatever year is open and whatever the screens filter.
    AppState carryState = state;
    carryState.DataPath = dataPath;
    carryState.OpenYear = previous;
    TDbForm previousBooks(db, sql, carryState);
    previousBooks.applyAmountFormat(carryState.AmountFormat);
    previousBooks.bindShared();
    previousBooks.bindYear(previous);

    Result carried;
    BuildResult r = buildInScratch(db, sql, creator, year,
                                   [&](const QString &scratchFile, QString *, YearStore::Notice *notice) {
        if (step)
            step();
        carried = (*carry)(YearCarryJob{previousBooks, previous, year, scratchFile, step});
        if (!carried)
            *notice = notCarriedNotice(year, previous, carried.message());
        return carried.ok();
    });
    previousBooks.closeAll();
    // This workstation's stock list now shows the previous year whole: the
    // Store tab makes its own again.
    state.StockDirty = true;
    if (r.ok && !r.alreadyThere)
        r.carried = carried.values();
    return r;
}

bool buildFirstYear(Database &db, SqlRunner &sql, TableCreator &creator, int year, QString *error)
{
    const BuildResult r = buildFirstYear(db, sql, creator, year);
    if (!r.ok && error)
        *error = r.error.english;
    return r.ok;
}

} // namespace NewYear
