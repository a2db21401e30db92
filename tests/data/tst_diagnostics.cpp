/*
 * Checks that each of five failures leaves exactly one entry in the session's diagnostics, with
 * the expected kind, English and Arabic text, log line and one reported signal. The five failures
 * are a bad SQL statement, a post refused for a missing required value, opening a table absent
 * from the database, an exception thrown by an after-post hook, and a before-post hook that
 * aborts. Each data row builds its own Books, so the session and its diagnostics start empty and
 * no row sees another's entries.
 */
#include "app/Session.h"
#include "data/Diagnostics.h"
#include "data/Table.h"

#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

// One diagnostics channel per set of books: whatever goes wrong in a
// statement, a post, an open or a rule reaches it, in both languages.
class TestDiagnostics : public QObject {
    Q_OBJECT

    struct Books {
        // Declared first so the directory exists before DataPath is built from it, and is
        // destroyed last, after the session that uses it.
        QTemporaryDir dir;
        AppState state;
        Session s{state};
        Books()
        {
            state.DecimalCount = 2;
            state.DataPath = dir.path() + QStringLiteral("/data/");
            s.CreateData();
            s.creator.CreatAllNewTables(s.db.yearDir(2024));
            s.db.bindYear(2024);
            // Creating the data and the year tables may itself log entries; clearing here makes
            // the single-entry check below count only the failure under test.
            s.diagnostics.clear();
        }
    };

private slots:
    void everyFailureIsReported_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("failing statement") << "statement" << int(Diagnostic::Kind::Statement)
                                           << "SELECT nothing FROM nowhere" << "SELECT nothing FROM nowhere";
        QTest::newRow("refused post") << "required" << int(Diagnostic::Kind::Table)
                                      << "Field 'Name' must have a value" << "يجب إدخال قيمة للحقل 'الاسم'";
        QTest::newRow("failed open") << "open" << int(Diagnostic::Kind::Table) << "The table Nothing does not exist"
                                     << "الجدول Nothing غير موجود";
        QTest::newRow("error inside an after-hook") << "hook" << int(Diagnostic::Kind::Hook) << "disk full"
                                                    << "disk full";
        QTest::newRow("rule refuses a post") << "abort" << int(Diagnostic::Kind::Hook) << "No customer"
                                             << "لا يوجد زبون";
    }

    void everyFailureIsReported()
    {
        QFETCH(QString, what);
        QFETCH(int, kind);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        Books b;
        // The spy is attached before any failing call, so the one emission the test expects is
        // counted.
        QSignalSpy spy(&b.s.diagnostics, &Diagnostics::reported);
        Table names(b.s.db, QStringLiteral("NameSTable"));
        QVERIFY(names.bind(b.s.db.shared(QStringLiteral("Names"))));
        QVERIFY(names.open());
        if (what == QLatin1String("statement")) {
            QVERIFY(!b.s.sql.DoSql(QStringLiteral("SELECT nothing FROM nowhere")));
        } else if (what == QLatin1String("required")) {
            names.setRequired(QStringLiteral("Name"), true);
            QVERIFY(names.append());
            QVERIFY(!names.post());
        } else if (what == QLatin1String("open")) {
            Table t(b.s.db, QStringLiteral("Nothing"));
            // Bind succeeds because it is given the Names definition, and only open fails, since
            // no table called Nothing exists in the database.
            QVERIFY(t.bind(b.s.db.shared(QStringLiteral("Nothing")), *Catalogue::find(QStringLiteral("Names"))));
            QVERIFY(!t.open());
        } else if (what == QLatin1String("hook")) {
            names.addHook(Table::Event::AfterPost, [](Table &) { throw std::runtime_error("disk full"); });
            QVERIFY(names.append());
            QVERIFY(names.setValue(QStringLiteral("Name"), QStringLiteral("A")));
            QVERIFY(!names.post());   // a failing after-hook never reads as success
            // The hook threw after the row was written, yet the failed post leaves no row behind.
            QCOMPARE(names.recordCount(), 0);
        } else {
            names.addHook(Table::Event::BeforePost,
                          [](Table &t) { t.abort(QStringLiteral("No customer"), QStringLiteral("لا يوجد زبون")); });
            QVERIFY(names.append());
            QVERIFY(!names.post());
        }
        // One entry per failure, whichever layer catches it; a second entry for the same failure
        // would make this count 2.
        QCOMPARE(b.s.diagnostics.size(), 1);
        const Diagnostic d = b.s.diagnostics.entries().first();
        QCOMPARE(int(d.kind), kind);
        // text(false) gives the English text and text(true) the Arabic. For the statement and
        // after-hook rows both are the same raw message.
        QCOMPARE(d.text(false), english);
        QCOMPARE(d.text(true), arabic);
        QVERIFY(b.s.diagnostics.logLines().first().contains(english));
        QCOMPARE(spy.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestDiagnostics)
#include "tst_diagnostics.moc"
