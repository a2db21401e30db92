#include "PgServer.h"

#include <QFileInfo>
#include <QProcess>
#include <QtTest>

// The throwaway server of the tests goes with the process that started it,
// even when that process is killed before it can stop the server.
class TestPgServer : public QObject {
    Q_OBJECT

private slots:
    void serverGoesWithItsKilledOwner()
    {
        if (!PgServer::binariesPresent())
            QSKIP("the PostgreSQL server programs (initdb, pg_ctl) are not installed");
        QProcess owner;
        owner.start(QStringLiteral("sleep"), {QStringLiteral("120")});
        QVERIFY(owner.waitForStarted());
        PgServer server;
        server.setOwner(owner.processId());
        QVERIFY2(server.start(), qPrintable(server.error()));
        const QString folder = server.socketDir();
        const QString pidFile = folder + QStringLiteral("/data/postmaster.pid");
        QVERIFY(QFileInfo::exists(pidFile));
        QVERIFY(!server.createDatabase(QStringLiteral("alive")).isEmpty());
        // Still running a while after start: the watchdog waits for its owner.
        QTest::qWait(1500);
        QVERIFY(QFileInfo::exists(pidFile));

        owner.kill();
        QVERIFY(owner.waitForFinished());
        QTRY_VERIFY_WITH_TIMEOUT(!QFileInfo::exists(folder), 20000);
        QVERIFY(server.createDatabase(QStringLiteral("gone")).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestPgServer)
#include "tst_pgserver.moc"
