/*
 * Tests how year databases are built, checked, recovered, upgraded and read for their next
 * numbers, through YearStore, NewYear, YearUpgrade and Session over a fixture data folder. The
 * helpers at the top set up the situations: fileHash proves a file kept every byte, writeFile
 * spoils or plants files, HeldLock plays a second workstation holding the year file,
 * makeAsBeforeVersions turns a year back into one made before the number-order indexes, and
 * leftovers lists the debris a build or a put-aside file would leave. Each test makes its own
 * fixture or temporary folder. The one busy timeout set in initTestCase holds for every test after
 * it.
 */
#include "TestEngine.h"
#include "DataDirFixture.h"
#include "InterruptedWrite.h"
#include "ScratchMount.h"
#include "data/NewYear.h"
#include "data/TextFile.h"
#include "data/YearStore.h"
#include "data/YearUpgrade.h"

#include <QCryptographicHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringEncoder>
#include <QUuid>
#include <QtTest>

#include <unistd.h>

namespace {

// Hashes the whole content with SHA-256. A file that cannot be opened gives an empty array, so two
// failed reads of the same path compare equal.
QByteArray fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Makes the parent folders first, so a file can be planted where no folder exists yet. A failed
// open is recorded as a test failure and returns from this helper only; the calling test carries
// on.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A second workstation's connection to a database file, holding a write
// transaction that keeps every other connection out while it lives.
class HeldLock {
public:
    // The connection name is a fresh UUID, so several locks, and the application's own
    // connections, never share an entry in Qt's connection registry.
    explicit HeldLock(const QString &file)
        : m_name(QUuid::createUuid().toString())
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(file);
        // ok() is true only when the file opened and the exclusive transaction began. A later
        // insertPay or commit needs that.
        m_ok = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN EXCLUSIVE"));
    }
    // Rolls back whatever was not committed, then drops the connection. After commit() there is
    // nothing left to roll back.
    ~HeldLock()
    {
        {
            // The handle lives in its own block so that it is gone before removeDatabase. Qt warns
            // and keeps the connection alive while a handle to it still exists.
            QSqlDatabase db = QSqlDatabase::database(m_name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }
    bool ok() const { return m_ok; }
    // Writes a row as the other workstation, still inside its transaction.
    bool insertPay(const QString &no)
    {
        // The number is bound as text, as voucher numbers are stored. The row exists only inside
        // this open transaction until commit().
        QSqlQuery q(QSqlDatabase::database(m_name));
        q.prepare(QStringLiteral("INSERT INTO Pay (No1, Name) VALUES (?, 'other')"));
        q.addBindValue(no);
        return q.exec();
    }
    bool commit() { return QSqlQuery(QSqlDatabase::database(m_name)).exec(QStringLiteral("COMMIT")); }

private:
    QString m_name;
    bool m_ok = false;
};

// A year as the versions before the number-order indexes left it: without
// them, and recording no version.
bool makeAsBeforeVersions(DataDirFixture &fx, int year)
{
    // Drops the number-order index of Pay and Credit in the given year's schema, then records
    // schema version 0. It returns false at the first statement that fails. IF EXISTS lets it run
    // on a year that has already lost an index.
    Database &db = fx.session->db;
    const QString schema = db.schemaFor(db.yearFile(year), false);
    for (const char *table : {"Pay", "Credit"}) {
        // The stored name joins the table name with the generic index name.
        // failedUpgradeStepChangesNothing relies on this when it takes Credit's name with a table.
        const QString index = SqlDialect::storedIndexName(QString::fromLatin1(table), SqlDialect::numberOrderIndexName());
        if (!fx.session->sql.DoSql(QStringLiteral("DROP INDEX IF EXISTS %1").arg(db.dialect().qualified(schema, index))))
            return false;
    }
    // Version 0 is what YearUpgrade::storedVersion reports afterwards, and it marks the year as
    // needing every upgrade step.
    return fx.session->sql.DoSql(db.dialect().recordSchemaVersion(schema, 0));
}

// Collects entries starting ".building" in the data folder, of any kind and hidden ones included,
// plus files with ".old" in their name inside the year folder (for 2026, dataPath + "2026"). An
// empty list means no half-built year and no put-aside file remain.
QStringList leftovers(const QString &dataPath, int year)
{
    QStringList found = QDir(dataPath).entryList({QStringLiteral(".building*")}, QDir::AllEntries | QDir::Hidden);
    found += QDir(dataPath + QString::number(year)).entryList({QStringLiteral("*.old*")}, QDir::Files);
    return found;
}

} // namespace

// Each slot builds its own DataDirFixture or temporary folder, so no test reads another's files.
// Some rows skip on a server engine, where a year is a schema rather than a file.
class TestYears : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Stops the whole class when the engine under test is not available.
        SKIP_WITHOUT_TEST_ENGINE();
        // A held lock is found after one second instead of fifteen.
        Database::setBusyTimeoutSeconds(1);
    }

    // Only a year whose database does not exist may be built; any other is
    // left exactly as it is, whatever is wrong with it.
    void onlyAMissingYearIsBuilt_data()
    {
        // situation picks how the year is spoilt; state is what checkYear must report; builds is
        // whether buildFirstYear succeeds; says is text the English error must contain.
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("state");
        QTest::addColumn<bool>("builds");
        QTest::addColumn<QString>("says");
        QTest::newRow("missing") << "missing" << int(DbFileState::Missing) << true << "";
        // A usable year counts as a success, but as one already there (alreadyThere), not as one
        // built again.
        QTest::newRow("usable") << "usable" << int(DbFileState::Ok) << true << "";
        QTest::newRow("locked by another workstation") << "locked" << int(DbFileState::Locked) << false
                                                       << "in use by another workstation";
        QTest::newRow("not a file") << "folder" << int(DbFileState::NotPermitted) << false << "access is denied";
        QTest::newRow("garbage") << "garbage" << int(DbFileState::Damaged) << false << "is damaged";
        QTest::newRow("no sales table") << "nosales" << int(DbFileState::Damaged) << false << "no table Sales";
    }

    void onlyAMissingYearIsBuilt()
    {
        QFETCH(QString, situation);
        QFETCH(int, state);
        QFETCH(bool, builds);
        QFETCH(QString, says);
        // Locking, replacing and spoiling act on the file itself, so these rows make sense only
        // for a file engine.
        if (situation == "locked" || situation == "folder" || situation == "garbage")
            SKIP_ON_SERVER("a year on the server is a schema, not a file that can be locked, replaced or spoilt");
        const int year = 2026;
        // The "missing" row starts with no year at all; every other row starts with a built 2026
        // that is then spoilt.
        DataDirFixture fx(situation == "missing" ? QList<int>{} : QList<int>{year});
        const QString file = fx.session->db.yearFile(year);
        std::unique_ptr<HeldLock> lock;
        if (situation == "locked") {
            // The other workstation holds the file and has written row 77 without committing. The
            // build must neither wait it out nor replace the file.
            lock = std::make_unique<HeldLock>(file);
            QVERIFY(lock->ok());
            QVERIFY(lock->insertPay(QStringLiteral("77")));
        } else if (situation == "folder") {
            // A folder under the year file's own name: the path exists but cannot be opened as a
            // file.
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));
        } else if (situation == "garbage") {
            QVERIFY(QFile::remove(file));
            writeFile(file, QByteArray("this is not a database at all, but a shop's file").repeated(100));
        } else if (situation == "nosales") {
            // Only the Sales table goes, so the file is a valid database that is not a year.
            QVERIFY(fx.exec(year, "Sales", "DROP TABLE %1"));
            fx.session->db.detachFile(file);
        }
        // Taken after the spoiling and before any check or build, so a matching hash afterwards
        // shows that neither one wrote to the file.
        const QByteArray before = fileHash(file);

        const DbFileCheck check = YearStore::checkYear(fx.dataPath(), year);
        QCOMPARE(int(check.state), state);
        const NewYear::BuildResult r = NewYear::buildFirstYear(fx.session->db, fx.session->sql, fx.session->creator, year);
        QCOMPARE(r.ok, builds);
        QCOMPARE(r.alreadyThere, situation == "usable");
        if (!builds) {
            // A refused build must name both the problem and the file's native path, in English
            // and in Arabic. The Arabic text must not fall back to the English wording.
            QVERIFY2(r.error.english.contains(says), qPrintable(r.error.english));
            QVERIFY2(r.error.english.contains(QDir::toNativeSeparators(file)), qPrintable(r.error.english));
            QVERIFY(r.error.arabic.contains(QDir::toNativeSeparators(file)));
            QVERIFY(!r.error.arabic.contains(QLatin1String("The file")));
            QCOMPARE(fileHash(file), before);   // not a byte changed
        }
        // Checked for every row, the successful ones too.
        QVERIFY2(leftovers(fx.dataPath(), year).isEmpty(), qPrintable(leftovers(fx.dataPath(), year).join(' ')));
        // Once the other workstation commits and lets go, reopening the year must find its row 77
        // exactly once. That shows the build left the original file in place instead of moving it
        // aside.
        if (lock) {
            // The other workstation's row lands in the year, not in a file put aside.
            QVERIFY(lock->commit());
            lock.reset();
            fx.state.OpenYear = year;
            QVERIFY(fx.session->changeDataPath(fx.dataPath()));
            QCOMPARE(fx.session->sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE No1 = '77'")
                                                .arg(fx.session->db.sqlName(fx.session->db.yearOf(year, "Pay"))))
                         .toInt(),
                     1);
        }
    }

    // A till killed in the middle of a write (a power cut) leaves the
    // write's journal beside the file, and the pages it had written in the
    // file. The next look at the books rolls that write back and finds them
    // as they were before it: whichever question looks first, on the year's
    // file and on the shared file alike.
    void interruptedWriteIsRolledBack_data()
    {
        QTest::addColumn<bool>("shared");
        // The fileCheck column picks which call looks at the cut-off file first. Both paths must
        // roll the write back.
        QTest::addColumn<bool>("fileCheck");   // checkFile first, else fileHoldsTable
        QTest::newRow("year file, file check") << false << true;
        QTest::newRow("year file, year lookup") << false << false;
        QTest::newRow("shared file, file check") << true << true;
        QTest::newRow("shared file, catalogue lookup") << true << false;
    }

    // The rows differ only in the file that is cut off and in which question looks at it first.
    // The counts afterwards must equal what was committed before the cut.
    void interruptedWriteIsRolledBack()
    {
        SKIP_ON_SERVER("a server undoes a cut-off write itself; there is no file to look into");
        // interruptedWriterUnavailable returns an empty string when a write can be cut off here,
        // and otherwise the reason to skip.
        if (const QString why = interruptedWriterUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(bool, shared);
        QFETCH(bool, fileCheck);
        const int year = 2026;
        DataDirFixture fx({year});
        // Committed before the cut, this is the one Sales row, and the one code row inserted just
        // after it, that must survive.
        QVERIFY(fx.exec(year, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (12, 'A')"));
        const QString codes = fx.session->db.sqlName(fx.session->db.shared(QStringLiteral("CodeTb")));
        QVERIFY(fx.session->sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode) VALUES ('A1')").arg(codes)));
        const QString dataPath = fx.dataPath();
        // Until the fixture's session lets go of both files, the cut-off writer could not take
        // them and the rollback could not happen.
        fx.session.reset();   // the fixture's own connection lets go of both files
        const QString file = shared ? dataPath + QStringLiteral("Morvane.db") : Database::yearFileIn(dataPath + "2026");
        // Returns an empty string when the write was cut off as planned, and otherwise what went
        // wrong.
        const QString cut = shared ? interruptSharedWrite(file) : interruptYearWrite(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));

        if (fileCheck) {
            const DbFileCheck check = shared ? YearStore::checkShared(dataPath) : YearStore::checkYear(dataPath, year);
            QVERIFY2(check.ok(), qPrintable(YearStore::fileProblem(check).english));
        } else {
            QVERIFY(shared ? Session::holdsSharedTables(dataPath) : YearStore::yearExists(dataPath, year));
        }
        // The journal is gone only if the first look replayed it. A rollback done later by the
        // session below would not show here.
        QVERIFY(!QFileInfo::exists(journalOf(file)));

        AppState state;
        state.OpenYear = year;
        Session s(state);
        QVERIFY(s.changeDataPath(dataPath));
        auto count = [&s](const TableRef &ref) {
            return s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(s.db.sqlName(ref))).toInt();
        };
        QCOMPARE(count(s.db.year(QStringLiteral("Sales"))), 1);
        QCOMPARE(count(s.db.year(QStringLiteral("SaleOne"))), 0);
        QCOMPARE(count(s.db.shared(QStringLiteral("CodeTb"))), 1);
        // 13 is the committed invoice 12 plus one, so numbering reads the rolled-back file rather
        // than the pages the cut write left.
        QCOMPARE(state.NextBillNo, 13);
        // Opening the data folder after the rollback must log nothing.
        QVERIFY2(s.sql.log().isEmpty(), qPrintable(s.sql.log().join('\n')));
    }

    // A cut-off write can only be undone by writing. Where the system does
    // not let us write, the file is reported as not permitted, and neither
    // it nor its journal is touched: the journal is all that can undo the
    // pages already in the file.
    void interruptedWriteWithoutWriteAccessIsNotPermitted_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("write-protected file and folder") << "permissions";
        QTest::newRow("read-only disk") << "mount";
    }

    void interruptedWriteWithoutWriteAccessIsNotPermitted()
    {
        SKIP_ON_SERVER("a year on the server is a schema, not a file with a journal");
        if (const QString why = interruptedWriterUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(QString, how);
        // Root ignores file permissions, so the permissions row could not deny the write.
        if (how == "permissions" && ::geteuid() == 0)
            QSKIP("running as root, whom file permissions deny nothing: the read-only disk row covers this");
        const int year = 2026;
        DataDirFixture fx({year});
        QVERIFY(fx.exec(year, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (12, 'A')"));
        fx.session.reset();
        // Declared before the mount so that it is destroyed after it: the disk is unmounted before
        // its folder is removed.
        QTemporaryDir elsewhere;
        std::unique_ptr<ScratchMount> disk;
        QString dataPath = fx.dataPath();
        if (how == "mount") {
            disk = std::make_unique<ScratchMount>(elsewhere.path() + QStringLiteral("/disk"), 4096);
            if (!disk->mounted())
                QSKIP(qPrintable(disk->why()));
            // The shared file and the year file are copied onto the scratch disk, and the write is
            // cut off there, while the disk can still be written.
            dataPath = disk->path() + QStringLiteral("/");
            QVERIFY(QDir().mkpath(dataPath + "2026"));
            QVERIFY(QFile::copy(fx.dataPath() + "Morvane.db", dataPath + "Morvane.db"));
            QVERIFY(QFile::copy(Database::yearFileIn(fx.dataPath() + "2026"), Database::yearFileIn(dataPath + "2026")));
        }
        const QString file = Database::yearFileIn(dataPath + "2026");
        const QString cut = interruptYearWrite(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        // Hashed after the cut and before write access goes, so the comparisons below cover only
        // what the check did.
        const QByteArray fileBefore = fileHash(file);
        const QByteArray journalBefore = fileHash(journalOf(file));
        if (how == "mount") {
            QVERIFY(disk->makeReadOnly());
        } else {
            for (const QString &f : {file, journalOf(file)})
                QVERIFY(QFile::setPermissions(f, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            // Without write access to the folder the journal cannot be deleted. Read and execute
            // stay, so the files can still be found and read.
            QVERIFY(QFile::setPermissions(dataPath + "2026", QFile::ReadOwner | QFile::ExeOwner));
        }

        // The check must report the file as not permitted, give the interrupted write as the
        // reason, and leave file and journal byte for byte as they were.
        const DbFileCheck check = YearStore::checkYear(dataPath, year);
        QCOMPARE(int(check.state), int(DbFileState::NotPermitted));
        QVERIFY2(check.detail.contains("interrupted write"), qPrintable(check.detail));
        QVERIFY2(YearStore::fileProblem(check).english.contains("cannot be opened: access is denied"),
                 qPrintable(YearStore::fileProblem(check).english));
        QVERIFY(!YearStore::yearExists(dataPath, year));
        QCOMPARE(fileHash(file), fileBefore);
        QCOMPARE(fileHash(journalOf(file)), journalBefore);
        // Gives write access back to the folder so the temporary folder and its files can be
        // removed at cleanup.
        if (how == "permissions")
            QVERIFY(QFile::setPermissions(dataPath + "2026", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }

    // The year start-up opens, builds or reports, today being in 2026.
    void startupYear_data()
    {
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<int>("action");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("build");
        using S = YearStore::StartupYear;
        QTest::newRow("current year present") << QList<int>{2024, 2025, 2026} << int(S::Open) << 2026 << 0;
        QTest::newRow("only earlier contiguous years") << QList<int>{2024, 2025} << int(S::Open) << 2025 << 0;
        QTest::newRow("gap of one year") << QList<int>{2023, 2024} << int(S::NeedsCarryOver) << 2024 << 2025;
        QTest::newRow("gap of several years") << QList<int>{2021} << int(S::BuildFirst) << 0 << 2026;
        QTest::newRow("no year at all") << QList<int>{} << int(S::BuildFirst) << 0 << 2026;
    }

    void startupYear()
    {
        QFETCH(QList<int>, years);
        DataDirFixture fx(years);
        const auto plan = YearStore::startupYear(fx.dataPath(), 2026);
        QTEST(int(plan.action), "action");
        QTEST(plan.open, "open");
        QTEST(plan.build, "build");
        // For a carry-over, the year carried from is the one opened.
        if (plan.action == YearStore::StartupYear::NeedsCarryOver)
            QCOMPARE(plan.previous, plan.open);
    }

    void unusableCurrentYearIsReportedNotPassedOver()
    {
        SKIP_ON_SERVER("a year on the server is a schema, not a file that can be spoilt");
        DataDirFixture fx({2025, 2026});
        const QString file = fx.session->db.yearFile(2026);
        fx.session->db.detachFile(file);
        // The current year's file is filled with bytes that are not a database, while 2025 stays
        // sound.
        writeFile(file, QByteArray(4096, '\x5A'));
        const auto plan = YearStore::startupYear(fx.dataPath(), 2026);
        // startupYear reports the spoilt 2026 and names its file. It does not open 2025 in its
        // place.
        QCOMPARE(int(plan.action), int(YearStore::StartupYear::Problem));
        QCOMPARE(plan.problem.file, file);
    }

    // A full disk and a folder that cannot be made say so, leave nothing
    // half built and no year that counts as existing.
    void failedBuildSaysWhy_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("full disk") << true << "The disk is full: the year 2026 could not be built in"
                                   << QStringLiteral("القرص ممتلئ");
        // The data folder lies under an ordinary file, so the folder for the year can never be
        // made.
        QTest::newRow("folder not creatable") << false << "could not be created: " << QStringLiteral("لم يمكن إنشاء المجلد");
    }

    void failedBuildSaysWhy()
    {
        QFETCH(bool, diskFull);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        QTemporaryDir tmp;
        AppState state;
        Session session(state);
        QString dataPath;
        if (diskFull) {
            dataPath = tmp.path() + QStringLiteral("/data/");
            // Caps the scratch space the build may use, so that it fails as if on a full disk.
            NewYear::setScratchPageLimitForTests(3);
        } else {
            writeFile(tmp.path() + QStringLiteral("/plain-file"), "x");
            dataPath = tmp.path() + QStringLiteral("/plain-file/data/");
        }
        state.DataPath = dataPath;
        session.db.setDataPath(dataPath);
        const NewYear::BuildResult r = NewYear::buildFirstYear(session.db, session.sql, session.creator, 2026);
        // Reset at once, before any check can return from the test, so a later build never runs
        // under the cap.
        NewYear::setScratchPageLimitForTests(0);
        QVERIFY(!r.ok);
        QCOMPARE(r.diskFull, diskFull);
        QVERIFY2(r.error.english.contains(english), qPrintable(r.error.english));
        // The raw engine message for a table that could not be found must not reach the user.
        QVERIFY(!r.error.english.contains(QLatin1String("no such table")));
        QVERIFY2(r.error.arabic.contains(arabic), qPrintable(r.error.arabic));
        // Neither a counted year nor the year's folder may remain after a failed build.
        QVERIFY(!YearStore::yearExists(dataPath, 2026));
        QVERIFY(!QFileInfo::exists(dataPath + QStringLiteral("2026")));
        QVERIFY(leftovers(dataPath, 2026).isEmpty());
    }

    // A year lacking one of its tables gets it back, empty; the others keep
    // their rows, and the user is told.
    void missingTableOfAYearIsRecreated()
    {
        DataDirFixture fx({2026});
        QVERIFY(fx.exec(2026, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (5, 'A')"));
        QVERIFY(fx.exec(2026, "Pay", "DROP TABLE %1"));
        fx.state.OpenYear = 2026;
        // Binding the data folder is what notices the dropped table, recreates it and sets
        // bindingNotice.
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        QVERIFY(fx.session->db.tableExists(fx.session->db.yearOf(2026, "Pay")));
        QVERIFY(fx.session->bindingNotice.english.contains("lacked the table Pay"));
        QVERIFY(fx.session->bindingNotice.english.contains(QDir::toNativeSeparators(fx.session->db.yearFile(2026))));
        QVERIFY(fx.session->bindingNotice.arabic.contains(QStringLiteral("الجدول Pay")));
        QCOMPARE(fx.session->sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                                            .arg(fx.session->db.sqlName(fx.session->db.yearOf(2026, "Sales"))))
                     .toInt(),
                 1);
    }

    // Nothing is bound to a year that does not exist.
    void missingYearIsNeverBound()
    {
        // Only 2021 exists while 2026 is asked for; a bound year of 0 means no year is bound.
        DataDirFixture fx({2021});
        fx.state.OpenYear = 2026;
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        QCOMPARE(fx.session->db.boundYear(), 0);
    }

    // "DPath.yyy" gives back the path it was given, whatever its letters, and
    // a path written without its final separator names the same folder.
    void dpathReadsBack_data()
    {
        QTest::addColumn<QString>("written");
        // read is what readDPath must give back in either case.
        QTest::addColumn<QByteArray>("bytes");   // a file of an older version, when not empty
        QTest::addColumn<QString>("read");
        QTest::newRow("letters outside the Arabic code page")
            << QStringLiteral("/srv/Şükrü книги/") << QByteArray() << QStringLiteral("/srv/Şükrü книги/");
        QTest::newRow("Arabic") << QStringLiteral("/srv/دفاتر/") << QByteArray() << QStringLiteral("/srv/دفاتر/");
        // A file written by an older version ends its line with CR LF and may lack the final
        // separator; reading adds it, so "/srv/shop" becomes "/srv/shop/".
        QTest::newRow("without the final separator") << QString() << QByteArray("/srv/shop\r\n")
                                                     << QStringLiteral("/srv/shop/");
        // The older file holds the Arabic path in code page 1256, not in UTF-8.
        QStringEncoder cp1256("windows-1256");
        QTest::newRow("older file in code page 1256")
            << QString() << QByteArray(cp1256.encode(QStringLiteral("/srv/دفاتر/")) + "\r\n")
            << QStringLiteral("/srv/دفاتر/");
    }

    void dpathReadsBack()
    {
        QFETCH(QString, written);
        QFETCH(QByteArray, bytes);
        QTemporaryDir tmp;
        AppState state;
        state.ConfigDir = tmp.path();
        Session session(state);
        // A row that gives a path saves it through SaveDPath; any other row plants the raw bytes
        // where that file would be.
        if (!written.isEmpty()) {
            state.DataPath = written;
            QVERIFY(session.SaveDPath());
        } else {
            writeFile(session.dpathFile(), bytes);
        }
        AppState other;
        other.ConfigDir = tmp.path();
        // A second session over the same config folder reads the file afresh, so nothing comes
        // from the first session's memory.
        Session next(other);
        QTEST(next.readDPath(), "read");
    }

    void discovery_data()
    {
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        // The run is the block of consecutive years that contains or adjoins the asked year. With
        // 2003 and 2005 present and 2005 asked, 2003 lies outside the run. When the asked year is
        // absent, these rows expect first to be above last.
        QTest::newRow("run around the asked year") << QList<int>{2003, 2004, 2005} << 2004 << 2004 << 2003 << 2005;
        QTest::newRow("current year missing, previous there") << QList<int>{2024, 2025} << 2026 << 2025 << 2027 << 2025;
        QTest::newRow("gap: only the run next to the year") << QList<int>{2003, 2005} << 2005 << 2005 << 2005 << 2005;
        QTest::newRow("no year at all") << QList<int>{} << 2026 << 2025 << 2027 << 2025;
    }

    void discovery()
    {
        QFETCH(QList<int>, years);
        QFETCH(int, asked);
        DataDirFixture fx(years);
        const auto run = YearStore::findYears(fx.dataPath(), asked);
        QTEST(run.openYear, "open");
        QTEST(run.first, "first");
        QTEST(run.last, "last");
    }

    void continuationNumbers()
    {
        // Pay holds 9, 10 and x7, so the highest whole number is 10 and the next is 11. Sales
        // holds 620 and 35, so the next bill is 621. Credit holds 4 in 2025 and 90 in 2024, and
        // the later year gives 5.
        DataDirFixture fx({2024, 2025});
        auto &s = *fx.session;
        QVERIFY(fx.exec(2024, "Pay", "INSERT INTO %1 (No1, Name) VALUES (?, 'A')", {QStringLiteral("9")}));
        QVERIFY(fx.exec(2024, "Pay", "INSERT INTO %1 (No1, Name) VALUES (?, 'B')", {QStringLiteral("10")}));
        QVERIFY(fx.exec(2024, "Pay", "INSERT INTO %1 (No1, Name) VALUES (?, 'C')", {QStringLiteral("x7")}));
        QVERIFY(fx.exec(2024, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (620, 'A')"));
        QVERIFY(fx.exec(2024, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (35, 'Z')"));
        // The latest year with a number wins over older ones.
        QVERIFY(fx.exec(2025, "Credit", "INSERT INTO %1 (No1, Name) VALUES ('4', 'A')"));
        QVERIFY(fx.exec(2024, "Credit", "INSERT INTO %1 (No1, Name) VALUES ('90', 'A')"));

        fx.state.OpenYear = 2025;
        // No price list exists in either year, so its option value 500 is taken as the next
        // number.
        fx.state.Options.FirstPriceListNo = QStringLiteral("500");
        fx.state.Options.FirstToUsNo = QStringLiteral("abc");   // stops the options run
        QVERIFY(s.changeDataPath(fx.dataPath()));
        QCOMPARE(fx.state.NextPayNo, 11);
        QCOMPARE(fx.state.NextBillNo, 621);
        QCOMPARE(fx.state.NextCreditNo, 5);
        QCOMPARE(fx.state.NextPriceListNo, 500);
        QCOMPARE(fx.state.NextToUsNo, 0);
        QCOMPARE(fx.state.NextFromUsNo, 0);
        // Past the stopped option run, the from-us number is 0 as well, while the ind number is 1.
        QCOMPARE(fx.state.NextIndNo, 1);
    }

    // The next voucher number follows the numerically highest voucher number
    // that is a whole number, whatever else the texts hold.
    void voucherContinuation_data()
    {
        QTest::addColumn<QStringList>("numbers");
        QTest::addColumn<qint64>("next");
        QTest::newRow("9 and 10") << QStringList{"9", "10"} << qint64(11);
        // Only "7" is a whole number here, so the next is 8. A minus sign, a decimal point,
        // letters or an empty text all pass over.
        QTest::newRow("texts that are no whole number are passed over")
            << QStringList{"x7", "12a", "R-90", "-5", "1.5", "", "7"} << qint64(8);
        // "0100" reads as 100, which beats 99, so the next is 101. Spaces around " 42 " are
        // ignored, so the next is 43.
        QTest::newRow("leading zeros") << QStringList{"0100", "99"} << qint64(101);
        QTest::newRow("spaces around") << QStringList{" 42 ", "41"} << qint64(43);
        // 9999999999 does not fit in 32 bits; the next must be 10000000000, not a wrapped value.
        QTest::newRow("ten digits, beyond 32 bits") << QStringList{"9999999999", "5"} << qint64(10000000000);
        // With no whole number at all, the option's first number, 300, is used.
        QTest::newRow("no whole number: the option's first number") << QStringList{"A-1"} << qint64(300);
        QTest::newRow("no voucher: the option's first number") << QStringList{} << qint64(300);
    }

    void voucherContinuation()
    {
        QFETCH(QStringList, numbers);
        QFETCH(qint64, next);
        DataDirFixture fx({2025});
        // Each text goes into both Pay and Credit, with a distinct name, so both counters must
        // agree.
        for (int i = 0; i < numbers.size(); ++i)
            for (const char *table : {"Pay", "Credit"})
                QVERIFY(fx.exec(2025, table, "INSERT INTO %1 (No1, Name) VALUES (?, ?)",
                                {numbers[i], QStringLiteral("N%1").arg(i)}));
        fx.state.OpenYear = 2025;
        fx.state.Options.FirstPayNo = fx.state.Options.FirstCreditNo = QStringLiteral("300");
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        QCOMPARE(fx.state.NextPayNo, next);
        QCOMPARE(fx.state.NextCreditNo, next);
        // Texts that are passed over must leave no diagnostics line.
        QCOMPARE(fx.session->diagnostics.logLines(), QStringList());
    }

    // A text of more digits than 64 bits hold (put into the file by another
    // program) is reported, and the number is left unknown rather than
    // wrapped round.
    void voucherNumberBeyond64Bits()
    {
        SKIP_ON_SERVER("the server reads at most 18 digits as a whole number: such a text is passed over");
        DataDirFixture fx({2025});
        // Twenty nines exceed the largest signed 64-bit value. Pay's number is then unknown (0)
        // even though 5 is also there. Credit holds nothing and gets 1.
        QVERIFY(fx.exec(2025, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('99999999999999999999', 'A')"));
        QVERIFY(fx.exec(2025, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('5', 'B')"));
        fx.state.OpenYear = 2025;
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        QCOMPARE(fx.state.NextPayNo, 0);
        QCOMPARE(fx.state.NextCreditNo, 1);
        const QString log = fx.session->diagnostics.logLines().join('\n');
        QVERIFY2(log.contains(QLatin1String("highest number of Pay")), qPrintable(log));
    }

    // A new year's voucher tables have their number-order index, and the
    // look-up of the highest voucher number is answered from it.
    void highestVoucherNumberIsReadFromTheIndex_data()
    {
        QTest::addColumn<QString>("table");
        QTest::newRow("Pay") << "Pay";
        QTest::newRow("Credit") << "Credit";
    }

    void highestVoucherNumberIsReadFromTheIndex()
    {
        QFETCH(QString, table);
        DataDirFixture fx({2025});
        auto &db = fx.session->db;
        const TableRef ref = db.yearOf(2025, table);
        // A freshly built year already has the index, before any upgrade runs.
        QVERIFY(db.indexExists(ref, SqlDialect::numberOrderIndexName()));
        const QString name = db.sqlName(ref);
        {
            // All 2000 rows go in within one unit, committed once.
            UnitOfWork unit(db);
            for (int v = 1; v <= 2000; ++v)
                QVERIFY(fx.session->sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name) VALUES (?, 'A')").arg(name),
                                              {v % 50 ? QString::number(v) : QStringLiteral("R-%1").arg(v)}));
            QVERIFY(unit.commit());
        }
        // Gathers statistics so the engine plans the query as it would on a real year.
        QVERIFY(fx.session->sql.DoSql(QStringLiteral("ANALYZE")));
        const QString query = db.dialect().highestWholeNumberQuery(name, QStringLiteral("No1"));
        QCOMPARE(fx.session->sql.scalar(query).toLongLong(), 1999);
        // How each engine shows its plan is the one thing said here in its
        // own words (SQLite gives the step in its fourth column).
        const bool server = TestEngine::onServer();
        QSqlQuery q(db.connection());
        QVERIFY(q.exec((server ? QStringLiteral("EXPLAIN ") : QStringLiteral("EXPLAIN QUERY PLAN ")) + query));
        QStringList plan;
        while (q.next())
            plan << q.value(server ? 0 : 3).toString();
        const QString index = SqlDialect::storedIndexName(table, SqlDialect::numberOrderIndexName());
        // The plan must name the stored index, under any letter case, or the highest number was
        // found by a full scan.
        QVERIFY2(plan.join('\n').contains(index, Qt::CaseInsensitive), qPrintable(plan.join('\n')));
    }

    // A year made before the number-order indexes gets them when it is opened
    // or read for its numbers, in a unit that records the version reached;
    // a year at the version is left alone.
    void olderYearIsBroughtUpToDate_data()
    {
        QTest::addColumn<int>("older");
        QTest::newRow("the year opened") << 2025;
        QTest::newRow("an earlier year the numbers come from") << 2024;
    }

    void olderYearIsBroughtUpToDate()
    {
        QFETCH(int, older);
        DataDirFixture fx({2024, 2025});
        auto &db = fx.session->db;
        auto &sql = fx.session->sql;
        // The numbers sit only in 2024, so opening 2025 must read 2024 as well. That is how an
        // older 2024 gets upgraded.
        QVERIFY(fx.exec(2024, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('41', 'A')"));
        QVERIFY(fx.exec(2024, "Credit", "INSERT INTO %1 (No1, Name) VALUES ('17', 'A')"));
        QVERIFY(makeAsBeforeVersions(fx, older));
        QCOMPARE(YearUpgrade::storedVersion(db, sql, older), 0);

        fx.state.OpenYear = 2025;
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        // 41 and 17 give 42 and 18, whichever year was made old.
        QCOMPARE(fx.state.NextPayNo, 42);
        QCOMPARE(fx.state.NextCreditNo, 18);
        QCOMPARE(fx.session->diagnostics.logLines(), QStringList());
        for (const char *table : {"Pay", "Credit"})
            QVERIFY2(db.indexExists(db.yearOf(older, table), SqlDialect::numberOrderIndexName()), table);
        QCOMPARE(YearUpgrade::storedVersion(db, sql, older), YearUpgrade::CurrentVersion);
        // A second run finds the year at the current version and changes nothing.
        QCOMPARE(YearUpgrade::bringUpToDate(db, sql, older), YearUpgrade::Outcome::UpToDate);
    }

    // A step that fails leaves the year as it was, at the version it had;
    // the year still opens, with its numbers.
    void failedUpgradeStepChangesNothing()
    {
        SKIP_ON_SERVER("the server skips an index whose name another table holds instead of failing");
        DataDirFixture fx({2025});
        auto &db = fx.session->db;
        QVERIFY(fx.exec(2025, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('41', 'A')"));
        QVERIFY(makeAsBeforeVersions(fx, 2025));
        // Something else holds the name of Credit's index: Pay's, made first
        // in the same step, goes again with it.
        QVERIFY(fx.exec(2025, "Credit_NumberOrder", "CREATE TABLE %1 (x integer)"));
        fx.state.OpenYear = 2025;
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        // The failed step does not stop the year from being bound, or its numbers from being read
        // (41 gives 42).
        QCOMPARE(db.boundYear(), 2025);
        QCOMPARE(fx.state.NextPayNo, 42);
        // Pay's index, made earlier in the same step, is gone again, and the version is still 0.
        QVERIFY(!db.indexExists(db.yearOf(2025, "Pay"), SqlDialect::numberOrderIndexName()));
        QCOMPARE(YearUpgrade::storedVersion(db, fx.session->sql, 2025), 0);
        // The diagnostics must name the table whose name clashed.
        QVERIFY(fx.session->diagnostics.logLines().join('\n').contains(QLatin1String("Credit_NumberOrder")));
    }

    // A year a newer program made is not opened, and nothing in it changes.
    void yearOfANewerProgramIsNotOpened()
    {
        DataDirFixture fx({2025});
        auto &db = fx.session->db;
        auto &sql = fx.session->sql;
        // The indexes are dropped first, so their absence afterwards shows the newer year was not
        // upgraded.
        QVERIFY(makeAsBeforeVersions(fx, 2025));
        const QString schema = db.schemaFor(db.yearFile(2025), false);
        QVERIFY(sql.DoSql(db.dialect().recordSchemaVersion(schema, YearUpgrade::CurrentVersion + 1)));
        fx.state.OpenYear = 2025;
        // The data folder itself binds, but the year does not: boundYear stays 0.
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        QCOMPARE(db.boundYear(), 0);
        const QString file = QDir::toNativeSeparators(db.yearFile(2025));
        QVERIFY2(fx.session->bindingNotice.english.contains(QLatin1String("newer version")),
                 qPrintable(fx.session->bindingNotice.english));
        QVERIFY(fx.session->bindingNotice.english.contains(file));
        QVERIFY(fx.session->bindingNotice.arabic.contains(file));
        // The recorded version must stay the newer one.
        QCOMPARE(YearUpgrade::storedVersion(db, sql, 2025), YearUpgrade::CurrentVersion + 1);
        QVERIFY(!db.indexExists(db.yearOf(2025, "Pay"), SqlDialect::numberOrderIndexName()));
    }

    void dataDirectoryIsBoundOnlyWhenUsable()
    {
        DataDirFixture fx({2026});
        QString path = fx.dataPath();
        path.chop(1);
        fx.state.DataPath = QStringLiteral("/before/");
        // Two rejected paths: one without its trailing separator, and a folder without the shared
        // tables. After both, DataPath must still be "/before/".
        QVERIFY(!fx.session->changeDataPath(path));                 // no trailing separator
        QVERIFY(!fx.session->changeDataPath(QDir::tempPath() + "/"));  // no shared tables
        QCOMPARE(fx.state.DataPath, QStringLiteral("/before/"));
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        QCOMPARE(fx.state.DataPath, fx.dataPath());
    }

    void changeMarks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("year");
        QTest::addColumn<bool>("january");
        QTest::addColumn<bool>("december");
        // First line is the year's mark, then one line per month. 0 reads as unchanged and -1 as
        // changed, so only January is set.
        QTest::newRow("written form") << QByteArray("0\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n")
                                      << false << true << false;
        // False and True are read as words, and 5 counts as changed. Here, as in the next row,
        // December has no line of its own and reads as changed.
        QTest::newRow("words and numbers") << QByteArray("False\r\n5\r\nTrue\r\n") << false << true << true;
        // A year mark that cannot be read counts as changed.
        QTest::newRow("unreadable reads as changed") << QByteArray("maybe\r\n0\r\n") << true << false << true;
    }

    void changeMarks()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        // The marks file is planted directly in a fresh folder, so each row reads only its own
        // content.
        QFile f(dir.filePath(QStringLiteral("Ychanged.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const auto marks = YearStore::loadChangeMarks(dir.path());
        QTEST(marks.yearChanged, "year");
        QTEST(marks.monthChanged[0], "january");
        QTEST(marks.monthChanged[11], "december");
        // A round trip keeps every mark.
        QVERIFY(YearStore::saveChangeMarks(dir.path(), marks));
        const auto again = YearStore::loadChangeMarks(dir.path());
        QCOMPARE(again.yearChanged, marks.yearChanged);
        QCOMPARE(again.monthChanged, marks.monthChanged);
    }

    // With no marks file at all, the year and every month count as changed.
    void missingMarksFileMeansEverythingChanged()
    {
        QTemporaryDir dir;
        const auto marks = YearStore::loadChangeMarks(dir.path());
        QVERIFY(marks.yearChanged);
        QVERIFY(std::all_of(marks.monthChanged.begin(), marks.monthChanged.end(), [](bool b) { return b; }));
    }
};

// Provides a main that runs TestYears under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestYears)
#include "tst_years.moc"
