/*
 * Runs morvane-cli against books kept in a PostgreSQL database started by PgServer, and checks how
 * the command reports a lost server. initTestCase creates a database and writes its connection
 * string into the data folder's server file, then creates the year and item A1 through the
 * command. serverGoneMidSale makes the server kill the session that inserts a sale line. It then
 * checks for a single error line, no stored rows, and a later sale that succeeds. serverDown
 * points a separate data folder at a port where nothing listens.
 */
#include "CliRunner.h"
#include "PgServer.h"

#include "data/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The command line on books kept on a database server that goes away: the
// command says so in one line, and nothing of its work is stored.
class TestServerCli : public QObject {
    Q_OBJECT

    PgServer m_server;
    QTemporaryDir m_dir;
    QString m_data;
    const QString m_year = QString::number(QDate::currentDate().year());

    // Every run gets the test's own configuration folder and the server-backed data folder.
    CliRun cli(QStringList args)
    {
        return runCli(QStringList{QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config")),
                                  QStringLiteral("--data"), m_data}
                      + args);
    }
    // Drops empty lines, such as the one after a final line end, so a one-line message counts as
    // one line.
    static QStringList lines(const QString &text)
    {
        QStringList out = text.split(QLatin1Char('\n'));
        out.removeAll(QString());
        return out;
    }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        if (!PgServer::binariesPresent())
            QSKIP("PostgreSQL server programs (initdb, pg_ctl) are not installed");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
        m_data = m_dir.filePath(QStringLiteral("shop"));
        QVERIFY(QDir().mkpath(m_data));
        // An empty string means the database could not be created.
        const QString conn = m_server.createDatabase(QStringLiteral("servercli"));
        QVERIFY(!conn.isEmpty());
        // The connection string goes into the file named by Database::serverFileName, inside the
        // data folder the commands are given.
        QFile f(m_data + QLatin1Char('/') + Database::serverFileName());
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(conn.toUtf8() + "\n");
        f.close();
        QCOMPARE(cli({"init", "--year", m_year}).code, 0);
        QCOMPARE(cli({"item", "add", "A1", "CABLE", "--rate", "5"}).code, 0);
    }

    // The server drops the connection as the first line is written.
    void serverGoneMidSale()
    {
        Database db;
        db.setDataPath(m_data + QLatin1Char('/'));
        QVERIFY(db.isOpen());
        // This is the year's sale-lines table, qualified by its schema; the trigger function is
        // created in that same schema.
        const QString lines = db.sqlName(db.yearOf(m_year.toInt(), QStringLiteral("SaleOne")));
        const QString schema = lines.section(QLatin1Char('.'), 0, 0);
        QSqlQuery q(db.connection());
        // pg_backend_pid is the session doing the insert, that is, the command's own connection.
        // So only the command is cut off, and this test's connection stays open.
        QVERIFY(q.exec(QStringLiteral("CREATE FUNCTION %1.cut() RETURNS trigger AS $$ BEGIN PERFORM "
                                      "pg_terminate_backend(pg_backend_pid()); RETURN NEW; END $$ LANGUAGE plpgsql")
                           .arg(schema)));
        QVERIFY(q.exec(QStringLiteral("CREATE TRIGGER cut BEFORE INSERT ON %1 FOR EACH ROW EXECUTE FUNCTION %2.cut()")
                           .arg(lines, schema)));
        // The sale has two lines, and the first insert already cuts the connection.
        const CliRun r = cli({"sale", "A1:2", "A1:3"});
        QCOMPARE(r.code, 1);
        // The local string named lines hides the static helper, hence the class-qualified call.
        const QStringList said = TestServerCli::lines(r.err);
        QVERIFY2(said.size() == 1, qPrintable(r.err));
        QVERIFY2(said.first().contains(QLatin1String("The connection to the database server")), qPrintable(r.err));
        // The trigger is dropped before the checks so the following sale is not cut as well.
        QVERIFY(q.exec(QStringLiteral("DROP TRIGGER cut ON %1").arg(lines)));
        QCOMPARE(db.connection().isOpen(), true);
        // Zero rows means no part of the failed sale was kept.
        QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(lines)) && q.next());
        QCOMPARE(q.value(0).toInt(), 0);
        // And the next sale goes through.
        QCOMPARE(cli({"sale", "A1:2"}).code, 0);
    }

    // A server that is not there at all: one line, naming it.
    void serverDown()
    {
        QTemporaryDir other;
        QFile f(other.filePath(Database::serverFileName()));
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Port 1 with connect_timeout=3 makes the connection fail within a few seconds.
        f.write("host=127.0.0.1 port=1 dbname=none user=none connect_timeout=3\n");
        f.close();
        // cli() is bypassed so the data folder can be the one whose server file points nowhere.
        const CliRun r = runCli({"--config", m_dir.filePath(QStringLiteral("config")), "--data", other.path(), "numbers"});
        QCOMPARE(r.code, 1);
        const QStringList said = lines(r.err);
        QVERIFY2(said.size() == 1, qPrintable(r.err));
        QVERIFY(said.first().contains(QLatin1String("cannot be reached")));
    }
};

QTEST_GUILESS_MAIN(TestServerCli)
#include "tst_servercli.moc"
