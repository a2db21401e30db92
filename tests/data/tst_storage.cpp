/*
 * Runs the storage layer against a live test database, and skips when no test engine is present.
 * Each test builds a DataDirFixture whose Session carries the database, the SqlRunner and the
 * table creator, sometimes with a year already built. It then checks what the SQL stores, refuses
 * and logs. The SqlRunner records each failed statement in its log and emits statementFailed for
 * it, so tests clear or count that log to see which statements failed. Years are built through
 * NewYear::buildFirstYear and looked up on disk with YearStore::yearExists.
 */
#include "TestEngine.h"
#include "DataDirFixture.h"
#include "data/NewYear.h"
#include "data/YearStore.h"

#include <QSqlQuery>
#include <QtTest>

class TestStorage : public QObject {
    Q_OBJECT

    static QString name(Session &s, int year, const char *table)
    {
        // Maps a year and a table name to its SQL name through yearOf, so a test can address any
        // built year and not only the open one.
        return s.db.sqlName(s.db.yearOf(year, QString::fromLatin1(table)));
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // Running the table creator again on a year that already exists must neither drop nor empty
    // its tables.
    void creatingAYearTwiceKeepsTheFirstTablesAndRows()
    {
        DataDirFixture fx({2025});
        Session &s = *fx.session;
        QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, TotalAmount) VALUES (?, ?, ?)")
                                .arg(name(s, 2025, "Sales")),
                            {7, QStringLiteral("Customer"), 15.5}));
        // The log is cleared first, so that only the failures of the repeated CREATE statements
        // are counted.
        s.sql.clearLog();
        s.creator.CreatAllNewTables(s.db.yearDir(2025));
        // Every CREATE of an existing table failed and is in the log.
        QVERIFY(s.sql.log().size() >= 18);
        QVERIFY(s.sql.log().first().startsWith(QLatin1String("CREATE TABLE")));
        QCOMPARE(s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name(s, 2025, "Sales"))).toInt(), 1);
        QCOMPARE(s.sql.scalar(QStringLiteral("SELECT TotalAmount FROM %1").arg(name(s, 2025, "Sales"))).toDouble(),
                 15.5);
        // The four rows that a new year starts with in Olddept are still there after the second
        // run.
        QCOMPARE(s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(name(s, 2025, "Olddept"))).toInt(), 4);
    }

    void failingStatementsAreLoggedAndTheCallerGoesOn()
    {
        DataDirFixture fx;
        Session &s = *fx.session;
        QSignalSpy spy(&s.sql, &SqlRunner::statementFailed);
        // The statement is logged with its line break folded to one blank, which is why the log
        // holds "SELECT * FROM NoSuchTable".
        QVERIFY(!s.sql.DoSql(QStringLiteral("SELECT * FROM\n NoSuchTable")));
        // A failed sum has no value: a figure is never computed from 0.
        QVERIFY(!s.sql.sum(QStringLiteral("SELECT SUM(x) FROM NoSuchTable")).has_value());
        // A sum over no rows gives 0.0, not an empty result, so an empty optional means only that
        // the statement failed.
        QCOMPARE(s.sql.sum(QStringLiteral("SELECT SUM(x) FROM (SELECT 1 AS x) AS t WHERE x > 1")), 0.0);
        QVERIFY(s.sql.DoSql(QStringLiteral("SELECT 1")));
        QCOMPARE(s.sql.log(), (QStringList{QStringLiteral("SELECT * FROM NoSuchTable"),
                                           QStringLiteral("SELECT SUM(x) FROM NoSuchTable")}));
        // Two failures emit two signals; the successful SELECT 1 adds neither a log line nor a
        // signal.
        QCOMPARE(spy.count(), 2);
    }

    // Statements with values are kept per connection by their text. A kept
    // statement must read the table as it is now (dropped and made again
    // with other columns), leave no read open behind it (the table can be
    // dropped right after a read of one row of many), and a statement that
    // failed must work once its table exists.
    void keptStatementsFollowTheTablesAsTheyAreNow()
    {
        DataDirFixture fx({2025});
        Session &s = *fx.session;
        // The schema is the part before the first dot of the year's SQL name, so the scratch table
        // is made beside the year's tables.
        const QString schema = name(s, 2025, "Sales").section(QLatin1Char('.'), 0, 0);
        const QString table = schema + QStringLiteral(".kept_t");
        const QString read = QStringLiteral("SELECT x FROM %1 WHERE k >= ? ORDER BY k").arg(table);

        // The first read fails because the table does not exist yet: the result is an invalid
        // QVariant and one log line. The same statement text must then succeed once the table is
        // made.
        QCOMPARE(s.sql.scalar(read, {1}), QVariant());
        QCOMPARE(s.sql.log().size(), 1);
        QVERIFY(s.sql.DoSql(QStringLiteral("CREATE TABLE %1 (k integer, x integer)").arg(table)));
        for (int k = 1; k <= 3; ++k)
            QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (k, x) VALUES (?, ?)").arg(table), {k, 10 * k}));
        // scalar returns the first row only: with k >= 1 in order of k that row is k=1, x=10, and
        // with k >= 2 it is x=20.
        QCOMPARE(s.sql.scalar(read, {1}).toInt(), 10);
        QCOMPARE(s.sql.scalar(read, {2}).toInt(), 20);

        QVERIFY(s.sql.DoSql(QStringLiteral("DROP TABLE %1").arg(table)));
        // The table is made again with other columns, in another order and with x now text, so a
        // kept statement that still used the old layout would read the wrong column.
        QVERIFY(s.sql.DoSql(QStringLiteral("CREATE TABLE %1 (note text, x text, k integer)").arg(table)));
        QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (note, x, k) VALUES (?, ?, ?)").arg(table),
                            {QStringLiteral("n"), QStringLiteral("O'Brien"), 1}));
        QCOMPARE(s.sql.scalar(read, {1}).toString(), QStringLiteral("O'Brien"));
        // Dropping the table right after a one-row read of a larger result would fail if that read
        // were still open.
        QVERIFY(s.sql.DoSql(QStringLiteral("DROP TABLE %1").arg(table)));
        // The log still holds only the first failed read: every later statement succeeded.
        QCOMPARE(s.sql.log().size(), 1);
    }

    void hostileNamesAreStoredAndFoundVerbatim()
    {
        DataDirFixture fx;
        Session &s = *fx.session;
        // The name carries quotes and SQL text; it is bound as a value, so it must come back
        // unchanged and be found by equality.
        const QString hostile = QStringLiteral("O'NEIL \"; DROP TABLE x; --");
        const QString names = s.db.sqlName(s.db.shared(QStringLiteral("Names")));
        QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {hostile}));
        QCOMPARE(s.sql.scalar(QStringLiteral("SELECT Name FROM %1 WHERE Name = ?").arg(names), {hostile}).toString(),
                 hostile);
    }

    void workingTablesBelongToOneConnection()
    {
        DataDirFixture fx({2025});
        // OpenYear is set before changeDataPath so that both sessions open the same year 2025.
        fx.state.OpenYear = 2025;
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        AppState other;
        other.OpenYear = 2025;
        Session second(other);
        QVERIFY(second.changeDataPath(fx.dataPath()));
        const QString th = fx.session->db.sqlName(Database::working(QStringLiteral("Th1Tmp")));
        QVERIFY(fx.session->sql.DoSql(QStringLiteral("INSERT INTO %1 (Name, Amount) VALUES ('A', 1)").arg(th)));
        const QString th2 = second.db.sqlName(Database::working(QStringLiteral("Th1Tmp")));
        // The row the first session put in its working table is not visible in the second
        // session's table of the same name.
        QCOMPARE(second.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(th2)).toInt(), 0);
        // Both still read the one shared year.
        QCOMPARE(second.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1")
                                       .arg(second.db.sqlName(second.db.year(QStringLiteral("Olddept")))))
                     .toInt(),
                 4);
    }

    void transactionRollsBackEveryRow()
    {
        DataDirFixture fx({2025});
        Session &s = *fx.session;
        const QString pay = name(s, 2025, "Pay");
        {
            // A Transaction that leaves its scope without commit() rolls back every statement run
            // inside it.
            Transaction tx(s.db);
            QVERIFY(tx.isActive());
            QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name) VALUES ('1', 'A')").arg(pay)));
            QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name) VALUES ('2', 'B')").arg(pay)));
            // leaves the scope without commit
        }
        QCOMPARE(s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(pay)).toInt(), 0);
        {
            Transaction tx(s.db);
            QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name) VALUES ('1', 'A')").arg(pay)));
            QVERIFY(tx.commit());
        }
        QCOMPARE(s.sql.scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(pay)).toInt(), 1);
    }

    void firstYearHoldsTheFourReservedDebts()
    {
        DataDirFixture fx({2026});
        Session &s = *fx.session;
        QVERIFY(YearStore::yearExists(fx.dataPath(), 2026));
        // The rows are read with a plain QSqlQuery on the session's connection, apart from the
        // SqlRunner.
        QSqlQuery q(s.db.connection());
        QVERIFY(q.exec(QStringLiteral("SELECT No1, Name, About, Amount, Date1 FROM %1 ORDER BY No1")
                           .arg(name(s, 2026, "Olddept"))));
        QStringList rows;
        while (q.next())
            rows << QStringLiteral("%1|%2|%3|%4|%5")
                        .arg(q.value(0).toInt())
                        .arg(q.value(1).toString(), q.value(2).toString())
                        .arg(q.value(3).toDouble())
                        .arg(q.value(4).toString());
        // The first year holds exactly four rows, numbered 0 to 3, each with amount 0 and dated
        // the first day of the year, 2026-01-01.
        QCOMPARE(rows, (QStringList{QStringLiteral("0|رأس المال|آخر المدة|0|2026-01-01"),
                                    QStringLiteral("1|البضاعة|آخر المدة|0|2026-01-01"),
                                    QStringLiteral("2|الصندوق|صندوق آخر المدة|0|2026-01-01"),
                                    QStringLiteral("3|المصاريف التأسيسية|آخر المدة|0|2026-01-01")}));
        // No scratch folder is left behind.
        QCOMPARE(QDir(fx.dataPath()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("2026")});
    }

    void aFailedBuildLeavesNoYear()
    {
        DataDirFixture fx;
        Session &s = *fx.session;
        // A plain file stands where the year's folder must go: every table
        // gets built, but the year cannot be put in place.
        QFile blocker(fx.dataPath() + QStringLiteral("2030"));
        // Creating the file only needs the open; closing it leaves an empty file where the folder
        // "2030" would have to go.
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        QString error;
        // buildFirstYear returns false and fills the optional error text when the finished year
        // cannot be moved into place.
        QVERIFY(!NewYear::buildFirstYear(s.db, s.sql, s.creator, 2030, &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(!YearStore::yearExists(fx.dataPath(), 2030));
        // The staging folder ".building-2030" is removed after the failure as well as the year
        // itself.
        QVERIFY(!QFileInfo::exists(fx.dataPath() + QStringLiteral(".building-2030")));
    }
};

QTEST_GUILESS_MAIN(TestStorage)
#include "tst_storage.moc"
