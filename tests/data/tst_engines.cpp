#include "PgServer.h"

#include "data/AppState.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/Diagnostics.h"
#include "data/NewYear.h"
#include "data/PrefixSearch.h"
#include "data/SqlRunner.h"
#include "data/Table.h"
#include "data/TableCreator.h"
#include "data/TableFilter.h"
#include "data/UnitOfWork.h"
#include "data/YearStore.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// The books on each engine: a data directory of files (SQLite), and one
// holding Server.txt whose tables live on a PostgreSQL server started for
// this run. Every case runs on both and must come out the same.
class TestEngines : public QObject {
    Q_OBJECT

    PgServer m_server;
    int m_databases = 0;

    struct Books {
        QTemporaryDir dir;
        AppState state;
        Database db;
        SqlRunner sql{db};
        TableCreator creator{db, sql, state};
        Diagnostics diagnostics;
        QString dataPath;
    };

    // A fresh data directory with its shared tables; on the server, in a
    // database of its own.
    std::unique_ptr<Books> books(const QString &engine, const QString &icuLocale = QString())
    {
        auto b = std::make_unique<Books>();
        b->state.DecimalCount = 2;
        b->dataPath = b->dir.path() + QStringLiteral("/data/");
        QDir().mkpath(b->dataPath);
        if (engine == QLatin1String("postgresql")) {
            const QString conn = m_server.createDatabase(QStringLiteral("books%1").arg(++m_databases), icuLocale);
            if (conn.isEmpty()) {
                qWarning("%s", qPrintable(m_server.error()));
                if (!icuLocale.isEmpty())
                    return nullptr;
            }
            QFile f(b->dataPath + Database::serverFileName());
            if (!f.open(QIODevice::WriteOnly))
                return nullptr;
            f.write(conn.toUtf8() + "\n");
        }
        b->state.DataPath = b->dataPath;
        b->db.setDiagnostics(&b->diagnostics);
        b->db.setDataPath(b->dataPath);
        b->creator.CreateData();
        return b;
    }

    void engines()
    {
        QTest::addColumn<QString>("engine");
        QTest::newRow("sqlite") << QStringLiteral("sqlite");
        QTest::newRow("postgresql") << QStringLiteral("postgresql");
    }

    bool skipWithoutServer(const QString &engine)
    {
        return engine == QLatin1String("postgresql") && !m_server.isRunning();
    }

private slots:
    void initTestCase()
    {
        if (!PgServer::binariesPresent()) {
            qWarning("PostgreSQL server programs (initdb, pg_ctl) are not installed: the server cases are skipped");
            return;
        }
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    void startUpAndFirstYear_data() { engines(); }
    void startUpAndFirstYear()
    {
        QFETCH(QString, engine);
        if (skipWithoutServer(engine))
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(engine);
        QVERIFY(b);
        QCOMPARE(b->db.isServer(), engine == QLatin1String("postgresql"));
        QVERIFY2(Database::fileHoldsTable(b->db.sharedFile(), QStringLiteral("CodeTb")), qPrintable(b->diagnostics.logLines().join("\n") + b->db.lastError()));
        QVERIFY(YearStore::checkYear(b->dataPath, 2024).missing());

        const NewYear::BuildResult built = NewYear::buildFirstYear(b->db, b->sql, b->creator, 2024);
        QVERIFY2(built.ok, qPrintable(built.error.english));
        QVERIFY(!built.alreadyThere);
        QVERIFY(YearStore::yearExists(b->dataPath, 2024));
        QVERIFY(YearStore::checkYear(b->dataPath, 2024).ok());
        // The year's folder holds its text files (the change marks) on both.
        QVERIFY(QFileInfo(b->dataPath + QStringLiteral("2024")).isDir());
        b->db.bindYear(2024);
        QCOMPARE(YearStore::missingYearTables(b->db, 2024), QStringList());
        // The reserved entries of a new year.
        QCOMPARE(b->sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(b->db.sqlName(b->db.year(QStringLiteral("Olddept"))))).toInt(), 4);
        // A second build finds it there and changes nothing.
        const NewYear::BuildResult again = NewYear::buildFirstYear(b->db, b->sql, b->creator, 2024);
        QVERIFY(again.ok);
        QVERIFY(again.alreadyThere);
        QCOMPARE(YearStore::findYears(b->dataPath, 2024).last, 2024);
        // The same keys and indexes as the catalogue declares.
        const TableRef sales = b->db.year(QStringLiteral("Sales"));
        QCOMPARE(b->db.storedPrimaryKey(sales).join(',').toLower(), QStringLiteral("invoiceno,company"));
        QCOMPARE(b->db.storedIndexes(sales).size(), 1);
        QCOMPARE(b->diagnostics.logLines(), QStringList());
    }

    // The dataset layer: keys, order, filters, text with quotes and Arabic,
    // amounts as doubles, key clashes told by the engine's code.
    void tableRoundTrip_data() { engines(); }
    void tableRoundTrip()
    {
        QFETCH(QString, engine);
        if (skipWithoutServer(engine))
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(engine);
        QVERIFY(b);
        Table t(b->db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(b->db.shared(QStringLiteral("CodeTb"))));
        QVERIFY(t.setOrderFields({QStringLiteral("ItemCode")}));
        QVERIFY(t.open());
        struct Item {
            const char *code;
            const char *name;
            double rate;
        };
        const Item items[] = {{"b2", "O'NEIL; DROP TABLE x", 0.1}, {"A1", "كابل", 0.2}, {"a3", "lamp", 1234.567}};
        for (const Item &i : items) {
            QVERIFY(t.append());
            QVERIFY(t.setValue(QStringLiteral("ItemCode"), QString::fromUtf8(i.code)));
            QVERIFY(t.setValue(QStringLiteral("Discription"), QString::fromUtf8(i.name)));
            QVERIFY(t.setValue(QStringLiteral("Rate"), i.rate));
            QVERIFY2(t.post(), qPrintable(t.lastError().english));
        }
        QCOMPARE(t.recordCount(), 3);
        // Code point order: capitals before small letters.
        QStringList order;
        for (t.first(); !t.eof(); t.next())
            order << t.value(QStringLiteral("ItemCode")).toString();
        QCOMPARE(order, (QStringList{"A1", "a3", "b2"}));
        // Amounts come back as the doubles stored, summed alike.
        const double sum = *b->sql.sum(QStringLiteral("SELECT SUM(Rate) FROM %1").arg(t.sqlName()));
        QVERIFY2(b->diagnostics.size() == 0, qPrintable(b->diagnostics.logLines().join('\n')));
        QCOMPARE(sum, 0.1 + 0.2 + 1234.567);
        QVERIFY(t.locate(QStringLiteral("ItemCode"), QStringLiteral("b2")));
        QCOMPARE(t.value(QStringLiteral("Discription")).toString(), QStringLiteral("O'NEIL; DROP TABLE x"));

        // A case-insensitive prefix filter.
        QVERIFY(t.setFilter(TableFilter::prefix(QStringLiteral("ItemCode"), QStringLiteral("a"))));
        QVERIFY(t.setFilterCaseInsensitive(true));
        QVERIFY(t.setFiltered(true));
        QCOMPARE(t.recordCount(), 2);
        QVERIFY(t.setFilter(!TableFilter::equals(QStringLiteral("Discription"), QStringLiteral("LAMP"))));
        QCOMPARE(t.recordCount(), 2);
        QVERIFY(t.setFiltered(false));

        // The same key again is a key violation, and the row stays as typed.
        QVERIFY(t.append());
        QVERIFY(t.setValue(QStringLiteral("ItemCode"), QStringLiteral("A1")));
        QVERIFY(t.setValue(QStringLiteral("Discription"), QStringLiteral("again")));
        QVERIFY(!t.post());
        QCOMPARE(t.lastError().code, TableError::KeyViolation);
        QCOMPARE(t.value(QStringLiteral("Discription")).toString(), QStringLiteral("again"));
        t.cancel();

        // Edit and delete find the row by its key.
        QVERIFY(t.locate(QStringLiteral("ItemCode"), QStringLiteral("a3")));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(QStringLiteral("Rate"), 5.25));
        QVERIFY(t.post());
        QVERIFY(t.locate(QStringLiteral("ItemCode"), QStringLiteral("b2")));
        QVERIFY(t.deleteRecord());
        QCOMPARE(*b->sql.sum(QStringLiteral("SELECT SUM(Rate) FROM %1").arg(t.sqlName())), 0.2 + 5.25);
    }

    // The code search passes the same codes on both engines, in code order,
    // read as one range: the text itself and what follows it after a blank,
    // a digit or a letter up to U+064D; not the text followed by a control
    // character, small letters or what lies past the range.
    void prefixSearchSameCodes_data() { engines(); }
    void prefixSearchSameCodes()
    {
        QFETCH(QString, engine);
        if (skipWithoutServer(engine))
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(engine);
        QVERIFY(b);
        Table t(b->db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(b->db.shared(QStringLiteral("CodeTb"))));
        QVERIFY(t.setOrderFields({QStringLiteral("ItemCode")}));
        QVERIFY(t.open());
        const QStringList codes = {QStringLiteral("A"), QStringLiteral("AA"), QStringLiteral("AA\t"),
                                   QStringLiteral("AA\u0001X"), QStringLiteral("AA 1"), QStringLiteral("AA'B"),
                                   QStringLiteral("AA01"), QStringLiteral("AAZ"), QStringLiteral("AAa"),
                                   QStringLiteral("aa"), QStringLiteral("AAب"), QStringLiteral("AA\u064D"),
                                   QStringLiteral("AA\u064D "), QStringLiteral("AA\u064E"), QStringLiteral("AB")};
        for (const QString &c : codes) {
            QVERIFY(t.append());
            QVERIFY(t.setValue(QStringLiteral("ItemCode"), c));
            QVERIFY(t.setValue(QStringLiteral("Discription"), QStringLiteral("x")));
            QVERIFY2(t.post(), qPrintable(t.lastError().english));
        }
        QVERIFY(t.setFilter(PrefixSearch::filter(QStringLiteral("ItemCode"), QStringLiteral("AA"))));
        QVERIFY(t.setFiltered(true));
        QStringList found;
        for (t.first(); !t.eof(); t.next())
            found << t.value(QStringLiteral("ItemCode")).toString();
        QCOMPARE(found, (QStringList{QStringLiteral("AA"), QStringLiteral("AA 1"), QStringLiteral("AA'B"),
                                     QStringLiteral("AA01"), QStringLiteral("AAZ"), QStringLiteral("AAa"),
                                     QStringLiteral("AAب"), QStringLiteral("AA\u064D")}));
        QCOMPARE(t.recordCount(), 8);
        QCOMPARE(b->diagnostics.logLines(), QStringList());
    }

    // A server set up for the shop's language sorts text by that language's
    // rules (a before A before b, é beside e). The books must still read in
    // code point order, as on files: a page read after a row (ItemCode > ?)
    // that compared by another order than the page was sorted in would skip
    // or repeat items while the grid scrolls.
    void codePointOrderWhateverTheServersCollation_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("icuLocale");
        QTest::newRow("sqlite") << QStringLiteral("sqlite") << QString();
        QTest::newRow("postgresql, C") << QStringLiteral("postgresql") << QString();
        QTest::newRow("postgresql, ICU root") << QStringLiteral("postgresql") << QStringLiteral("und");
        QTest::newRow("postgresql, ICU Arabic") << QStringLiteral("postgresql") << QStringLiteral("ar");
    }
    void codePointOrderWhateverTheServersCollation()
    {
        QFETCH(QString, engine);
        QFETCH(QString, icuLocale);
        if (skipWithoutServer(engine))
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(engine, icuLocale);
        if (!b && !icuLocale.isEmpty())
            QSKIP("this PostgreSQL server has no ICU collations");
        QVERIFY(b);
        const QStringList stems = {QStringLiteral("a"),  QStringLiteral("A"),  QStringLiteral("b"),
                                   QStringLiteral("B"),  QStringLiteral("e"),  QStringLiteral("E"),
                                   QStringLiteral("é"),  QStringLiteral("a-b"), QStringLiteral("ab"),
                                   QStringLiteral("ا"),  QStringLiteral("ب"),  QStringLiteral("آ"),
                                   QStringLiteral("10"), QStringLiteral("9"),  QStringLiteral("a b")};
        QStringList codes;
        for (int i = 0; i < 300; ++i)
            codes << stems.at(i % stems.size()) + QString::number(i / stems.size() * 7 % 23);
        codes.removeDuplicates();
        {
            UnitOfWork unit(b->db);
            for (const QString &c : codes)
                QVERIFY(b->sql.DoSql(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (?, ?)")
                                         .arg(b->db.sqlName(b->db.shared(QStringLiteral("CodeTb"))),
                                              b->db.dialect().identifier(QStringLiteral("ItemCode")),
                                              b->db.dialect().identifier(QStringLiteral("Discription"))),
                                     {c, QStringLiteral("x")}));
            QVERIFY(unit.commit());
        }
        QStringList expected = codes;
        std::sort(expected.begin(), expected.end());   // UTF-16 order: code points, all in one plane

        Table t(b->db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(b->db.shared(QStringLiteral("CodeTb"))));
        QVERIFY(t.setOrderFields({QStringLiteral("ItemCode")}));
        QVERIFY(t.open());
        QStringList forward;
        for (t.first(); !t.eof(); t.next())
            forward << t.value(QStringLiteral("ItemCode")).toString();
        QCOMPARE(forward, expected);
        QStringList backward;
        for (t.last(); !t.bof(); t.prior())
            backward.prepend(t.value(QStringLiteral("ItemCode")).toString());
        QCOMPARE(backward, expected);

        // A far locate lands on the row and its neighbours are the sorted ones.
        t.close();
        QVERIFY(t.open());
        const int far = expected.size() - 7;
        QVERIFY(t.locate(QStringLiteral("ItemCode"), expected.at(far)));
        QCOMPARE(t.recNo(), far + 1);
        QVERIFY(t.prior());
        QCOMPARE(t.value(QStringLiteral("ItemCode")).toString(), expected.at(far - 1));
        QVERIFY(t.next());
        QVERIFY(t.next());
        QCOMPARE(t.value(QStringLiteral("ItemCode")).toString(), expected.at(far + 1));
        QCOMPARE(b->diagnostics.logLines(), QStringList());
    }

    // A line without an item code (a key column left blank) is stored,
    // edited and deleted like any other, and a second blank line under the
    // same number is a key clash.
    void blankKeyColumn_data() { engines(); }
    void blankKeyColumn()
    {
        QFETCH(QString, engine);
        if (skipWithoutServer(engine))
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(engine);
        QVERIFY(b);
        QVERIFY(NewYear::buildFirstYear(b->db, b->sql, b->creator, 2024).ok);
        b->db.bindYear(2024);
        Table t(b->db, QStringLiteral("SaleOneTable"));
        QVERIFY(t.bind(b->db.year(QStringLiteral("SaleOne"))));
        QVERIFY(t.open());
        for (int no : {1, 2}) {
            QVERIFY(t.append());
            QVERIFY(t.setValue(QStringLiteral("InvoiceNoOne"), 7));
            QVERIFY(t.setValue(QStringLiteral("No"), no));
            QVERIFY(t.setValue(QStringLiteral("Amount1"), 10.0 * no));
            QVERIFY2(t.post(), qPrintable(t.lastError().english + t.lastError().detail));
        }
        QVERIFY(t.append());
        QVERIFY(t.setValue(QStringLiteral("InvoiceNoOne"), 7));
        QVERIFY(t.setValue(QStringLiteral("No"), 1));
        QVERIFY(!t.post());
        QCOMPARE(t.lastError().code, TableError::KeyViolation);
        t.cancel();
        QVERIFY(t.locate(QStringLiteral("No"), 2));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(QStringLiteral("Amount1"), 25.0));
        QVERIFY(t.post());
        QVERIFY(t.locate(QStringLiteral("No"), 1));
        QVERIFY(t.deleteRecord());
        const QString lines = t.sqlName();
        QCOMPARE(b->sql.column(QStringLiteral("SELECT Amount1 FROM %1").arg(lines)), QVariantList{25.0});
        QCOMPARE(b->diagnostics.size(), 1);   // the refused clash, nothing else
    }

    // A table without a key is told apart by the engine's row identity.
    void rowsWithoutKey_data() { engines(); }
    void rowsWithoutKey()
    {
        QFETCH(QString, engine);
        if (skipWithoutServer(engine))
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(engine);
        QVERIFY(b);
        const TableDef *work = nullptr;
        for (const TableDef *d : Catalogue::tablesOf(TableScope::Work))
            if (d->primaryKey.isEmpty() && !work && d->columns.first().isText())
                work = d;
        QVERIFY(work);
        b->creator.createWorkingIfMissing(work->name);
        Table t(b->db, QStringLiteral("Work"));
        QVERIFY(t.bind(Database::working(work->name)));
        QVERIFY2(t.open(), qPrintable(t.lastError().english));
        const QString field = work->columns.first().name;
        for (int i = 0; i < 3; ++i) {
            QVERIFY(t.append());
            QVERIFY(t.setValue(field, QStringLiteral("same")));
            QVERIFY2(t.post(), qPrintable(t.lastError().english));
        }
        QCOMPARE(t.recordCount(), 3);
        t.first();
        t.next();
        QVERIFY(t.deleteRecord());
        QCOMPARE(b->sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(t.sqlName())).toInt(), 2);
    }

    // A statement that fails inside a unit of work is logged and the unit
    // goes on; a unit that rolls back leaves nothing.
    void unitOfWork_data() { engines(); }
    void unitOfWork()
    {
        QFETCH(QString, engine);
        if (skipWithoutServer(engine))
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(engine);
        QVERIFY(b);
        const QString names = b->db.sqlName(b->db.shared(QStringLiteral("Names")));
        {
            UnitOfWork unit(b->db);
            QVERIFY(unit.isActive());
            QVERIFY(b->sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("kept")}));
            QVERIFY(!b->sql.DoSql(QStringLiteral("INSERT INTO %1 (NoSuchColumn) VALUES (?)").arg(names), {1}));
            QVERIFY(b->sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("also")}));
            QVERIFY(unit.commit());
        }
        {
            UnitOfWork unit(b->db);
            QVERIFY(b->sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("gone")}));
        }
        QCOMPARE(b->sql.column(QStringLiteral("SELECT Name FROM %1 ORDER BY Name").arg(names)),
                 (QVariantList{QStringLiteral("also"), QStringLiteral("kept")}));
        QCOMPARE(b->diagnostics.size(), 1);
    }

    // The server restarted under a working program: the failure names the
    // server, in both languages.
    void lostConnection()
    {
        if (!m_server.isRunning())
            QSKIP("PostgreSQL server programs are not installed");
        auto b = books(QStringLiteral("postgresql"));
        QVERIFY(b);
        const QString names = b->db.sqlName(b->db.shared(QStringLiteral("Names")));
        QVERIFY(b->sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("one")}));
        QVERIFY(m_server.restart());
        QVERIFY(!b->sql.DoSql(QStringLiteral("INSERT INTO %1 (Name) VALUES (?)").arg(names), {QStringLiteral("two")}));
        QVERIFY(b->diagnostics.size() >= 1);
        const Diagnostic d = b->diagnostics.entries().last();
        const QString server = b->db.serverName();
        QVERIFY2(d.english.contains(QStringLiteral("The connection to the database server %1 was lost").arg(server)),
                 qPrintable(d.english));
        QVERIFY2(d.arabic.contains(QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات %1").arg(server)), qPrintable(d.arabic));
    }
};

QTEST_GUILESS_MAIN(TestEngines)
#include "tst_engines.moc"
