#include "CliRunner.h"
#include "InterruptedWrite.h"
#include "ScratchMount.h"
#include "data/Catalogue.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// morvane-cli init, tables, years and numbers: the start-up of the program
// without its window.
class TestBooksCli : public QObject {
    Q_OBJECT

    static QStringList tableNames(const QStringList &out)
    {
        QStringList names;
        for (const auto &line : out)
            if (!line.startsWith(QLatin1Char(' ')) && !line.contains(QLatin1Char(':')))
                names << line;
        return names;
    }

private slots:
    void initTheTablesAreListed()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/shop");   // no trailing separator
        const CliRun init = runCli({"--data", data, "init", "--year", "2024"});
        QCOMPARE(init.code, 0);
        QVERIFY(init.out.join('\n').contains(QStringLiteral("year 2024")));

        const CliRun t = runCli({"--data", data, "tables", "--year", "2024"});
        QCOMPARE(t.code, 0);
        QStringList expected{"Address", "CodeTb", "Names", "Names1", "PayOpt"};
        expected += Catalogue::yearTableOrder();
        QCOMPARE(tableNames(t.out), expected);
        QVERIFY(t.out.contains(QStringLiteral("  index SaleOneL (InvoiceNoOne)")));
        QVERIFY(t.out.contains(QStringLiteral("  key: InvoiceNo, Company")));

        // Running init again keeps the year and its rows.
        const CliRun again = runCli({"--data", data, "init", "--year", "2024"});
        QCOMPARE(again.code, 0);
        QVERIFY(again.out.join('\n').contains(QStringLiteral("already there")));
    }

    // Two workstations building the same year at the same moment: both end
    // with the one whole year, and nothing is left behind.
    void twoWorkstationsInitTogether()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        const QString cli = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_CLI"));
        for (int round = 0; round < 8; ++round) {
            QTemporaryDir dir;
            const QString data = dir.path() + QStringLiteral("/shop/");
            QProcess a, b;
            const QStringList args{"--data", data, "--config", dir.path() + "/cfg", "init", "--year", "2024"};
            a.start(cli, args);
            b.start(cli, args);
            QVERIFY(a.waitForFinished(60000));
            QVERIFY(b.waitForFinished(60000));
            QVERIFY2(a.exitCode() == 0 && b.exitCode() == 0,
                     qPrintable(QString::fromUtf8(a.readAllStandardError() + b.readAllStandardError())));
            const CliRun t = runCli({"--data", data, "tables", "--year", "2024"});
            QCOMPARE(t.code, 0);
            QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden)
                         .filter(QStringLiteral(".building")),
                     QStringList());
            QCOMPARE(QDir(data + "2024").entryList(QDir::Files), QStringList{"Year.db"});
        }
    }

    // init never builds over a year database that is there: an unusable one
    // is reported with its path, one lacking a table gets it back.
    void initOverAnExistingYear_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("err");
        QTest::newRow("garbage") << "garbage" << 1 << "is damaged";
        QTest::newRow("a table missing") << "nopay" << 1 << "lacked the table Pay; created again, empty";
        QTest::newRow("a folder in its place") << "folder" << 1 << "cannot be opened: access is denied";
    }

    void initOverAnExistingYear()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QFETCH(QString, situation);
        QFETCH(int, code);
        QFETCH(QString, err);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/shop/");
        QCOMPARE(runCli({"--data", data, "init", "--year", "2024"}).code, 0);
        const QString file = data + QStringLiteral("2024/Year.db");
        if (situation == "garbage") {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(QByteArray(10000, 'g'));
        } else if (situation == "folder") {
            QVERIFY(QFile::remove(file));
            QVERIFY(QDir().mkpath(file));
        } else {
            const QString name = QStringLiteral("drop");
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(file);
                QVERIFY(db.open());
                QVERIFY(QSqlQuery(db).exec(QStringLiteral("DROP TABLE Pay")));
                db.close();
            }
            QSqlDatabase::removeDatabase(name);
        }
        const CliRun init = runCli({"--data", data, "init", "--year", "2024"});
        QCOMPARE(init.code, code);
        QVERIFY2(init.err.contains(err), qPrintable(init.err));
        QVERIFY2(init.err.contains(QDir::toNativeSeparators(file)), qPrintable(init.err));
        QCOMPARE(init.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(QDir(data + "2024").entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"Year.db"});
        if (situation == "nopay") {
            const CliRun again = runCli({"--data", data, "init", "--year", "2024"});
            QCOMPARE(again.code, 0);
            QVERIFY(again.out.join('\n').contains("already there"));
        }
    }

    // years on a directory with no usable year, or a damaged shared file:
    // an error naming the place, not empty lines.
    void yearsWithoutAUsableYearFails()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/shop/");
        QCOMPARE(runCli({"--data", data, "init", "--year", "2001"}).code, 0);
        QVERIFY(QDir(data + "2001").removeRecursively());
        CliRun years = runCli({"--data", data, "years"});
        QCOMPARE(years.code, 1);
        QVERIFY2(years.err.contains("no usable year in"), qPrintable(years.err));
        QVERIFY(years.out.isEmpty());

        QFile f(data + "Morvane.db");
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray(5000, 'z'));
        f.close();
        years = runCli({"--data", data, "years"});
        QCOMPARE(years.code, 1);
        QVERIFY2(years.err.contains("Morvane.db is damaged"), qPrintable(years.err));
    }

    // Server.txt says where the books are; one that cannot be read must stop
    // the work, never send it to local files beside it.
    void anUnreadableServerFileStopsTheWork_data()
    {
        QTest::addColumn<bool>("booksAlreadyThere");
        QTest::newRow("new data directory") << false;
        QTest::newRow("books already kept here") << true;
    }
    void anUnreadableServerFileStopsTheWork()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QFETCH(bool, booksAlreadyThere);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/shop/");
        QByteArray before;
        if (booksAlreadyThere) {
            QCOMPARE(runCli({"--data", data, "init", "--year", "2024"}).code, 0);
            QFile db(data + "Morvane.db");
            QVERIFY(db.open(QIODevice::ReadOnly));
            before = db.readAll();
        }
        // A folder in place of the file cannot be read, even by root.
        QVERIFY(QDir().mkpath(data + "Server.txt"));

        const CliRun init = runCli({"--data", data, "init", "--year", "2025"});
        QCOMPARE(init.code, 1);
        QVERIFY2(init.err.contains(data + "Server.txt cannot be opened"), qPrintable(init.err));
        const CliRun years = runCli({"--data", data, "years"});
        QCOMPARE(years.code, 1);
        QVERIFY2(years.err.contains("Server.txt"), qPrintable(years.err));

        QVERIFY(!QFileInfo::exists(data + "2025"));
        QFile db(data + "Morvane.db");
        if (!booksAlreadyThere) {
            QVERIFY(!db.exists());
        } else {
            QVERIFY(db.open(QIODevice::ReadOnly));
            QCOMPARE(db.readAll(), before);
        }
    }

    // A till killed in the middle of a write (a power cut) leaves the
    // write's journal beside the file. Every command then works on the books
    // as they were before that write, whether it was cut off in the year's
    // file or in the shared file.
    void commandsAfterAnInterruptedWrite_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::addColumn<QStringList>("command");
        QTest::addColumn<QString>("says");   // a line the command prints
        const QString y = QString::number(QDate::currentDate().year());
        for (const bool shared : {false, true}) {
            const char *file = shared ? "shared file: " : "year file: ";
            QTest::addRow("%snumbers", file) << shared << QStringList{"numbers"} << "NextBillNo=13";
            QTest::addRow("%syears", file) << shared << QStringList{"years"} << "open: " + y;
            QTest::addRow("%sshow", file) << shared << QStringList{"show", "--kind", "bill", "12"} << "InvoiceNo=12";
            QTest::addRow("%ssale", file) << shared << QStringList{"sale", "A1:2"} << "InvoiceNo=13";
            QTest::addRow("%sinit", file) << shared << QStringList{"init", "--year", y} << "year " + y + ": already there";
        }
    }

    void commandsAfterAnInterruptedWrite()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        if (const QString why = interruptedWriterUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(bool, shared);
        QFETCH(QStringList, command);
        QFETCH(QString, says);
        QTemporaryDir dir;
        const QStringList data{"--config", dir.path() + "/cfg", "--data", dir.path() + "/shop"};
        const QString y = QString::number(QDate::currentDate().year());
        QCOMPARE(runCli(data + QStringList{"init", "--year", y}).code, 0);
        QCOMPARE(runCli(data + QStringList{"item", "add", "A1", "CABLE", "--rate", "5"}).code, 0);
        QCOMPARE(runCli(data + QStringList{"sale", "--number", "12", "A1"}).code, 0);
        const QString file = dir.path() + (shared ? "/shop/Morvane.db" : "/shop/" + y + "/Year.db");
        const QString cut = shared ? interruptSharedWrite(file) : interruptYearWrite(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));

        const CliRun r = runCli(data + command);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QVERIFY2(r.out.contains(says), qPrintable(r.out.join('\n')));
        QVERIFY(!QFileInfo::exists(journalOf(file)));
        // Nothing of the cut-off write is left: not its bill, not its items.
        QCOMPARE(runCli(data + QStringList{"show", "--kind", "bill", "7000"}).code, 1);
        const CliRun items = runCli(data + QStringList{"items"});
        QCOMPARE(items.code, 0);
        QCOMPARE(items.out.filter("KILLED"), QStringList());
        QCOMPARE(items.out.size(), 2);   // the title row and A1
    }

    // A cut-off write on a disk that cannot be written any more cannot be
    // undone: the command says the file cannot be opened, and the file and
    // its journal stay as they are for the day the disk can be written.
    void anInterruptedWriteOnAReadOnlyDiskIsNotPermitted()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        if (const QString why = interruptedWriterUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QTemporaryDir dir;
        ScratchMount disk(dir.path() + "/disk", 4096);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        const QStringList data{"--config", dir.path() + "/cfg", "--data", disk.path() + "/shop"};
        QCOMPARE(runCli(data + QStringList{"init", "--year", "2024"}).code, 0);
        const QString file = disk.path() + "/shop/2024/Year.db";
        const QString cut = interruptYearWrite(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
        auto bytes = [](const QString &path) {
            QFile f(path);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray fileBefore = bytes(file);
        const QByteArray journalBefore = bytes(journalOf(file));
        QVERIFY(disk.makeReadOnly());

        const CliRun r = runCli(data + QStringList{"numbers", "--year", "2024"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(file + " cannot be opened: access is denied"), qPrintable(r.err));
        QVERIFY2(r.err.contains("an interrupted write cannot be undone"), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(bytes(file), fileBefore);
        QCOMPARE(bytes(journalOf(file)), journalBefore);
    }

    // The binding rewrites "temp/codes.txt" for the pick lists; when it
    // cannot (the disk full), the command fails naming the file, and the
    // file keeps its bytes.
    void aPickListThatCannotBeWrittenFails()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QTemporaryDir dir;
        const QStringList data{"--config", dir.path() + "/cfg", "--data", dir.path() + "/shop", "--year", "2024"};
        QCOMPARE(runCli(data + QStringList{"init"}).code, 0);
        QCOMPARE(runCli(data + QStringList{"item", "add", "A1", "CABLE"}).code, 0);
        QCOMPARE(runCli(data + QStringList{"numbers"}).code, 0);
        const QString codes = dir.path() + "/shop/temp/codes.txt";
        QFile f(codes);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray before = f.readAll();
        f.close();
        QVERIFY(QDir().rename(dir.path() + "/shop/temp", dir.path() + "/kept"));
        ScratchMount disk(dir.path() + "/shop/temp", 64);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        QVERIFY(QFile::copy(dir.path() + "/kept/codes.txt", codes));
        QVERIFY(disk.fill());

        const CliRun r = runCli(data + QStringList{"numbers"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.startsWith("morvane-cli numbers: "), qPrintable(r.err));
        QVERIFY2(r.err.contains(codes + " could not be written"), qPrintable(r.err));
        QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), before);
    }

    // A write killed before it was done leaves its temporary file beside
    // the file it was to replace, where temporaries have names (network
    // folders): "<name>." and six letters. The next command that binds the
    // year removes those, and only those; one younger than a minute may be
    // another workstation's write still going on and stays.
    void leftTemporariesAreRemoved_data()
    {
        QTest::addColumn<QString>("name");   // relative to the data directory
        QTest::addColumn<bool>("old");
        QTest::addColumn<bool>("removed");
        QTest::newRow("change marks' temporary") << "2024/Ychanged.txt.AbCdEf" << true << true;
        QTest::newRow("pick list's temporary") << "temp/codes.txt.QwErTy" << true << true;
        QTest::newRow("a write still going on") << "2024/Ychanged.txt.AbCdEf" << false << false;
        QTest::newRow("five letters") << "2024/Ychanged.txt.AbCdE" << true << false;
        QTest::newRow("seven letters") << "2024/Ychanged.txt.AbCdEfG" << true << false;
        QTest::newRow("a digit") << "2024/Ychanged.txt.AbC4Ef" << true << false;
        QTest::newRow("another spelling") << "2024/ychanged.txt.AbCdEf" << true << false;
        QTest::newRow("another file's") << "2024/Year.db.AbCdEf" << true << false;
        QTest::newRow("in another folder") << "Ychanged.txt.AbCdEf" << true << false;
    }

    void leftTemporariesAreRemoved()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QFETCH(QString, name);
        QFETCH(bool, old);
        QFETCH(bool, removed);
        QTemporaryDir dir;
        const QStringList data{"--config", dir.path() + "/cfg", "--data", dir.path() + "/shop", "--year", "2024"};
        QCOMPARE(runCli(data + QStringList{"init"}).code, 0);
        const QString path = dir.path() + "/shop/" + name;
        QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("-1\r\n");
        QVERIFY(f.flush());
        if (old)
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        f.close();

        const CliRun r = runCli(data + QStringList{"numbers"});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(QFileInfo::exists(path), !removed);
    }

    void yearsAndNumbers()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QTemporaryDir dir;
        const int y = QDate::currentDate().year();
        QCOMPARE(runCli({"--data", dir.path(), "init", "--year", QString::number(y - 1)}).code, 0);
        QCOMPARE(runCli({"--data", dir.path(), "init", "--year", QString::number(y - 3)}).code, 0);
        const CliRun years = runCli({"--data", dir.path(), "years"});
        QCOMPARE(years.code, 0);
        QCOMPARE(years.out, (QStringList{QStringLiteral("open: %1").arg(y - 1), QStringLiteral("listed: %1").arg(y - 1)}));

        const CliRun numbers = runCli({"--data", dir.path(), "numbers"});
        QCOMPARE(numbers.code, 0);
        QCOMPARE(numbers.out, (QStringList{"NextBillNo=1", "NextPriceListNo=1", "NextToUsNo=1", "NextFromUsNo=1",
                                           "NextPayNo=1", "NextCreditNo=1", "NextIndNo=1"}));
        // Nothing failed on the way, so nothing is reported.
        QCOMPARE(numbers.err, QString());
    }

    // Work that fails inside a command that goes on to the end (a statement
    // the SQL runner logs) is printed on standard error and the command
    // exits with a failure: a script never takes a half-done run for success.
    void failedWorkIsReportedAndFails()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QTemporaryDir dir;
        QCOMPARE(runCli({"--data", dir.path(), "init", "--year", "2024"}).code, 0);
        {
            // Something else stands where a year table belongs, so the
            // binding's repair of the missing table fails.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("alter"));
            db.setDatabaseName(dir.path() + QStringLiteral("/2024/Year.db"));
            QVERIFY(db.open());
            QSqlQuery q(db);
            QVERIFY2(q.exec(QStringLiteral("DROP TABLE Plists")), qPrintable(q.lastError().text()));
            QVERIFY2(q.exec(QStringLiteral("CREATE VIEW Plists AS SELECT * FROM Sales")), qPrintable(q.lastError().text()));
            db.close();
        }
        QSqlDatabase::removeDatabase(QStringLiteral("alter"));
        const CliRun numbers = runCli({"--data", dir.path(), "numbers", "--year", "2024"});
        QCOMPARE(numbers.code, 1);
        QVERIFY2(numbers.err.startsWith(QStringLiteral("morvane-cli numbers: ")), qPrintable(numbers.err));
        // The statement that failed, and no claim that the table is back.
        QVERIFY2(numbers.err.contains(QStringLiteral("CREATE TABLE \"year\".\"Plists\"")), qPrintable(numbers.err));
        QVERIFY2(numbers.err.contains(QStringLiteral("could not be created again")), qPrintable(numbers.err));
        QVERIFY2(!numbers.err.contains(QStringLiteral("has been created again")), qPrintable(numbers.err));
    }
};

QTEST_GUILESS_MAIN(TestBooksCli)
#include "tst_bookscli.moc"
