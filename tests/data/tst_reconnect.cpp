#include "PgServer.h"

#include "app/Session.h"
#include "data/NewYear.h"
#include "data/Table.h"
#include "data/UnitOfWork.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The books on a database server that is restarted under the working
// program: what was being written is reported in both languages with the
// server's name and is not half stored, and the next action works again
// on a new connection without the program being started again.
class TestReconnect : public QObject {
    Q_OBJECT

    PgServer m_server;
    int m_databases = 0;
    static constexpr int Year = 2024;

    struct Books {
        QTemporaryDir dir;
        AppState state;
        std::unique_ptr<Session> session;
    };

    std::unique_ptr<Books> books()
    {
        auto b = std::make_unique<Books>();
        b->state.DecimalCount = 2;
        b->state.OpenYear = Year;
        const QString path = b->dir.path() + QStringLiteral("/data/");
        QDir().mkpath(path);
        const QString conn = m_server.createDatabase(QStringLiteral("reconnect%1").arg(++m_databases));
        QFile f(path + Database::serverFileName());
        if (conn.isEmpty() || !f.open(QIODevice::WriteOnly))
            return nullptr;
        f.write(conn.toUtf8() + "\n");
        f.close();
        b->state.DataPath = path;
        b->session = std::make_unique<Session>(b->state);
        Session &s = *b->session;
        s.CreateData();
        if (!NewYear::buildFirstYear(s.db, s.sql, s.creator, Year).ok)
            return nullptr;
        s.ChangeDataDir();
        if (s.db.boundYear() != Year || s.diagnostics.size() != 0)
            return nullptr;
        return b;
    }

    static bool lostNoticeShown(Session &s)
    {
        const QString server = s.db.serverName();
        for (const Diagnostic &d : s.diagnostics.entries())
            if (d.english.contains(QStringLiteral("The connection to the database server %1 was lost").arg(server))
                && d.arabic.contains(QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات %1").arg(server)))
                return true;
        return false;
    }

    int count(Session &s, const QString &sqlName)
    {
        return s.sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(sqlName)).toInt();
    }

private slots:
    void initTestCase()
    {
        if (!PgServer::binariesPresent())
            QSKIP("PostgreSQL server programs (initdb, pg_ctl) are not installed");
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    // The server goes away between the row's write and the rules that
    // follow it in the same unit: nothing of the unit is stored, the user
    // reads why, the row stays as typed, and posting it again stores it.
    void restartInsideAUnit()
    {
        auto b = books();
        QVERIFY(b);
        Session &s = *b->session;
        Table header(s.db, QStringLiteral("SaleSTable"));
        QVERIFY(header.bind(s.db.year(QStringLiteral("Sales"))));
        QVERIFY(header.open());
        const QString sales = header.sqlName();
        const QString names = s.db.sqlName(s.db.shared(QStringLiteral("Names")));
        bool restartNow = true;
        header.addHook(Table::Event::AfterPost, [&](Table &t) {
            if (restartNow) {
                restartNow = false;
                m_server.restart();
            }
            // A rule that writes after the row, inside the same unit.
            if (!s.sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {t.value(QStringLiteral("Company"))}))
                t.abort(QStringLiteral("The customer could not be stored"), QStringLiteral("تعذر حفظ الزبون"));
        });

        QVERIFY(header.append());
        QVERIFY(header.setValue(QStringLiteral("InvoiceNo"), 1));
        QVERIFY(header.setValue(QStringLiteral("Company"), QStringLiteral("O'NEIL")));
        QVERIFY(!header.post());
        QVERIFY(m_server.isRunning());
        QVERIFY2(lostNoticeShown(s), qPrintable(s.diagnostics.logLines().join('\n')));
        QVERIFY(header.isEditing());
        QCOMPARE(header.value(QStringLiteral("Company")).toString(), QStringLiteral("O'NEIL"));
        // Neither the row nor what the rule wrote before the cut is stored.
        QCOMPARE(count(s, sales), 0);
        QCOMPARE(count(s, names), 0);

        QVERIFY2(header.post(), qPrintable(header.lastError().english));
        QCOMPARE(count(s, sales), 1);
        QCOMPARE(count(s, names), 1);
        QVERIFY(s.db.isOpen());
    }

    // The server goes away when everything is written and only the commit
    // is left: the unit might have been stored before the server went, so
    // the user is told to look before entering it again; it is not stored
    // again on its own.
    void restartBeforeTheCommit()
    {
        auto b = books();
        QVERIFY(b);
        Session &s = *b->session;
        Table header(s.db, QStringLiteral("SaleSTable"));
        QVERIFY(header.bind(s.db.year(QStringLiteral("Sales"))));
        QVERIFY(header.open());
        bool restartNow = true;
        header.addHook(Table::Event::AfterPost, [&](Table &) {
            if (restartNow) {
                restartNow = false;
                m_server.restart();
            }
        });
        QVERIFY(header.append());
        QVERIFY(header.setValue(QStringLiteral("InvoiceNo"), 2));
        QVERIFY(header.setValue(QStringLiteral("Company"), QStringLiteral("كابل")));
        QVERIFY(!header.post());
        const QString server = s.db.serverName();
        QVERIFY2(header.lastError().english.contains(
                     QStringLiteral("The connection to the database server %1 was lost while the work was being stored: it "
                                    "may or may not have been stored.").arg(server)),
                 qPrintable(header.lastError().english));
        QVERIFY2(header.lastError().arabic.contains(QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات %1 أثناء حفظ العمل").arg(server)),
                 qPrintable(header.lastError().arabic));
        QVERIFY(header.isEditing());
        QCOMPARE(header.value(QStringLiteral("Company")).toString(), QStringLiteral("كابل"));
        QCOMPARE(count(s, header.sqlName()), 0);
        QVERIFY2(header.post(), qPrintable(header.lastError().english));
        QCOMPARE(count(s, header.sqlName()), 1);
    }

    // The server was restarted while the program stood idle: the first
    // action after it opens a new connection, finds the year bound and the
    // working tables there again, and nothing is reported lost.
    void restartWhileIdle()
    {
        auto b = books();
        QVERIFY(b);
        Session &s = *b->session;
        Table lines(s.db, QStringLiteral("SaleOneTable"));
        QVERIFY(lines.bind(s.db.year(QStringLiteral("SaleOne"))));
        QVERIFY(lines.open());
        Table print(s.db, QStringLiteral("PrintTable"));
        QVERIFY(print.bind(Database::working(QStringLiteral("PrintTb"))));
        QVERIFY(print.open());
        QVERIFY(print.append());
        QVERIFY(print.setValue(QStringLiteral("ItemCode"), QStringLiteral("before")));
        QVERIFY(print.post());

        QVERIFY(m_server.restart());
        QVERIFY(lines.append());
        QVERIFY(lines.setValue(QStringLiteral("InvoiceNoOne"), 7));
        QVERIFY(lines.setValue(QStringLiteral("No"), 1));
        QVERIFY(lines.setValue(QStringLiteral("ItemCode"), QStringLiteral("IT1")));
        QVERIFY2(lines.post(), qPrintable(lines.lastError().english + s.diagnostics.logLines().join('\n')));
        QCOMPARE(count(s, lines.sqlName()), 1);
        QVERIFY2(!lostNoticeShown(s), qPrintable(s.diagnostics.logLines().join('\n')));

        // The connection's own tables came back empty, and take rows again.
        QVERIFY(s.db.tableExists(Database::working(QStringLiteral("PrintTb"))));
        QVERIFY(s.db.tableExists(Database::working(QStringLiteral("DelInvNo"))));
        QCOMPARE(print.recordCount(), 0);
        QVERIFY(print.append());
        QVERIFY(print.setValue(QStringLiteral("ItemCode"), QStringLiteral("after")));
        QVERIFY2(print.post(), qPrintable(print.lastError().english));
        QCOMPARE(count(s, print.sqlName()), 1);
    }

    // A statement outside any unit that meets the dead connection is
    // reported and not run again on its own (it might have been stored);
    // the one after it runs on a new connection.
    void restartBeforeAStatement()
    {
        auto b = books();
        QVERIFY(b);
        Session &s = *b->session;
        const QString names = s.db.sqlName(s.db.shared(QStringLiteral("Names")));
        QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("one")}));
        QVERIFY(m_server.restart());
        QVERIFY(!s.sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("two")}));
        QVERIFY2(lostNoticeShown(s), qPrintable(s.diagnostics.logLines().join('\n')));
        QVERIFY(s.sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("three")}));
        QCOMPARE(s.sql.column(QStringLiteral("SELECT Name FROM %1 ORDER BY Name").arg(names)),
                 (QVariantList{QStringLiteral("one"), QStringLiteral("three")}));
    }
};

QTEST_GUILESS_MAIN(TestReconnect)
#include "tst_reconnect.moc"
