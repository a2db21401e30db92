#include "CliRunner.h"
#include "PgServer.h"

#include "data/BooksCopy.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/YearStore.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QUuid>
#include <QtTest>

// Moving the books between data directories on files and on a database
// server: copy-books and BooksCopy give back the same books, refuse a
// destination that holds books, and leave none behind when they fail.
class TestCopyBooks : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_source;
    PgServer m_server;
    int m_made = 0;

    struct Document {
        int year;
        QString kind;
        QString number;
        QString company;   // empty: none named
    };
    QList<Document> m_documents;

    QString config() const { return m_dir.filePath(QStringLiteral("config")); }

    CliRun cli(const QString &data, QStringList args)
    {
        return runCli(QStringList{QStringLiteral("--config"), config(), QStringLiteral("--data"), data} + args);
    }

    // A new, not yet existing data directory: on files, or a folder holding
    // only Server.txt naming a fresh database of the test server.
    QString destination(const QString &engine)
    {
        const QString path = m_dir.filePath(QStringLiteral("dest%1").arg(++m_made));
        if (engine == QLatin1String("server")) {
            QDir().mkpath(path);
            const QString conn = m_server.createDatabase(QStringLiteral("copy%1").arg(m_made));
            if (conn.isEmpty())
                return {};
            QFile f(path + QStringLiteral("/") + Database::serverFileName());
            if (!f.open(QIODevice::WriteOnly))
                return {};
            f.write(conn.toUtf8() + "\n");
        }
        return path;
    }

    bool skipServer(const QStringList &engines) const
    {
        return engines.contains(QStringLiteral("server")) && !m_server.isRunning();
    }

    // Every document shown as `show` prints it, one after the other.
    QString showAll(const QString &data)
    {
        QString all;
        for (const Document &d : m_documents) {
            QStringList args{QStringLiteral("--year"), QString::number(d.year), QStringLiteral("show"),
                             QStringLiteral("--kind"), d.kind, d.number};
            if (!d.company.isEmpty())
                args << QStringLiteral("--company") << d.company;
            const CliRun r = cli(data, args);
            all += QStringLiteral("== %1 %2 %3 exit %4\n").arg(d.year).arg(d.kind, d.number).arg(r.code);
            all += r.out.join(QLatin1Char('\n')) + QLatin1Char('\n') + r.err;
        }
        return all;
    }

    // Every file of a folder with a digest of its content.
    static QStringList snapshot(const QString &folder)
    {
        QStringList files;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QString entry = QDir(folder).relativeFilePath(path);
            QFile f(path);
            if (QFileInfo(path).isFile() && f.open(QIODevice::ReadOnly))
                entry += QLatin1Char(' ') + QString::fromLatin1(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Md5).toHex());
            files << entry;
        }
        files.sort();
        return files;
    }

    // The text files of a data directory with their content.
    static QStringList textFiles(const QString &folder)
    {
        QStringList out;
        for (const QString &entry : snapshot(folder))
            if (!entry.contains(QLatin1String(".db")) && !entry.startsWith(Database::serverFileName()))
                out << entry;
        return out;
    }

    // The schemas that hold books in the server database named by a data
    // directory's Server.txt.
    QStringList serverSchemas(const QString &data)
    {
        QStringList schemas;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
            db.setConnectOptions(Database::serverOf(data));
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace WHERE nspname = 'shared' OR nspname ~ '^y[0-9]+$' ORDER BY 1"));
                while (q.next())
                    schemas << q.value(0).toString();
            } else {
                schemas << QStringLiteral("cannot connect: ") + db.lastError().text();
            }
        }
        QSqlDatabase::removeDatabase(name);
        return schemas;
    }

    // The rows a query reads from a database file.
    static QList<QVariantList> readRows(const QString &file, const QString &sql)
    {
        QList<QVariantList> rows;
        const QString name = QUuid::createUuid().toString();
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(file);
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
            if (db.open()) {
                QSqlQuery q(db);
                q.exec(sql);
                while (q.next()) {
                    QVariantList row;
                    for (int i = 0; i < q.record().count(); ++i)
                        row << q.value(i);
                    rows << row;
                }
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    bool makeDocument(int year, const QStringList &args, const QString &kind, const QString &company)
    {
        const CliRun r = cli(m_source, QStringList{QStringLiteral("--year"), QString::number(year)} + args);
        if (r.code != 0) {
            qWarning("%s", qPrintable(r.err));
            return false;
        }
        for (const QString &l : r.out)
            if (l.startsWith(QLatin1String("InvoiceNo=")))
                m_documents << Document{year, kind, l.mid(10), company};
        return true;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_source = m_dir.filePath(QStringLiteral("shop"));
        for (const char *year : {"2024", "2023"})   // a year before the first is a first year too
            QCOMPARE(runCli({"--config", config(), "--data", m_source, "init", "--year", year}).code, 0);
        for (const QStringList &item : {QStringList{"A1", "CABLE", "--rate", "100.25"},
                                        QStringList{"B2", QString::fromUtf8("مصباح O'NEIL"), "--rate", "0.1"},
                                        QStringList{"C3", "PIPE", "--rate", "1234.567"}})
            QCOMPARE(cli(m_source, QStringList{"--year", "2024", "item", "add"} + item).code, 0);
        const QString arabic = QString::fromUtf8("شركة النور");
        QVERIFY(makeDocument(2023, {"sale", "--company", "O'NEIL", "A1:3", "B2:7"}, "bill", QString()));
        QVERIFY(makeDocument(2024, {"sale", "--company", arabic, "--credit", "A1:4", "B2", "C3:2:0.3"}, "bill", QString()));
        QVERIFY(makeDocument(2024, {"sale", "--company", "O'NEIL", "C3:1"}, "bill", QString()));
        QVERIFY(makeDocument(2024, {"sale", "--kind", "price", "A1:2:11"}, "price", QString()));
        QVERIFY(makeDocument(2024, {"sale", "--kind", "to-us", "B2:2"}, "to-us", QString()));
        QVERIFY(makeDocument(2024, {"purchase", "--company", "O'NEIL", "--number", "0012", "--date", "5/1/2024",
                                    "A1:10:99.99", "C3:3:0.1"},
                             "purchase", "O'NEIL"));
        QVERIFY(makeDocument(2024, {"purchase", "--company", arabic, "--number", "0012", "--date", "6/1/2024", "B2:1"},
                             "purchase", arabic));
        QCOMPARE(m_documents.size(), 7);

        if (!PgServer::binariesPresent()) {
            qWarning("PostgreSQL server programs (initdb, pg_ctl) are not installed: the server cases are skipped");
            return;
        }
        QVERIFY2(m_server.start(), qPrintable(m_server.error()));
    }

    // The books go from files through one engine after another and come
    // back the same: every table's rows and sums, every document as shown,
    // the options and other text files.
    void roundTrip_data()
    {
        QTest::addColumn<QStringList>("engines");
        QTest::newRow("files to files") << QStringList{"files"};
        QTest::newRow("files to server to files") << QStringList{"server", "files"};
        QTest::newRow("files to server to server to files") << QStringList{"server", "server", "files"};
    }
    void roundTrip()
    {
        QFETCH(QStringList, engines);
        if (skipServer(engines))
            QSKIP("PostgreSQL server programs are not installed");
        const QString shown = showAll(m_source);
        QVERIFY(!shown.contains(QLatin1String("exit 1")));
        QStringList comparison;
        QString from = m_source;
        for (const QString &engine : engines) {
            const QString to = destination(engine);
            QVERIFY(!to.isEmpty());
            const CliRun r = cli(from, {"copy-books", to});
            QVERIFY2(r.code == 0, qPrintable(r.err + r.out.join('\n')));
            QCOMPARE(r.err, QString());
            QVERIFY(r.out.first().startsWith(QLatin1String("Table\trows\tsum")));
            // Five shared tables and eighteen of each of the two years.
            QCOMPARE(r.out.size(), 1 + 5 + 2 * 18);
            for (const QString &line : r.out.mid(1))
                QVERIFY2(line.endsWith(QLatin1String("\tsame")), qPrintable(line));
            // The same rows and sums at every step.
            if (comparison.isEmpty())
                comparison = r.out;
            QCOMPARE(r.out, comparison);
            QCOMPARE(showAll(to), shown);
            QCOMPARE(textFiles(to), textFiles(m_source));
            from = to;
        }
        // The amounts come back as the very doubles stored.
        const QList<QVariantList> rates = readRows(m_source + QStringLiteral("/Morvane.db"),
                                                   QStringLiteral("SELECT ItemCode, Rate, Discription FROM CodeTb ORDER BY ItemCode"));
        QCOMPARE(rates.size(), 3);
        QCOMPARE(readRows(from + QStringLiteral("/Morvane.db"),
                          QStringLiteral("SELECT ItemCode, Rate, Discription FROM CodeTb ORDER BY ItemCode")),
                 rates);
        QCOMPARE(rates.at(2).at(1).toDouble(), 1234.567);
        // Amounts with their decimals, summed on the way.
        const QString sales = comparison.filter(QRegularExpression(QStringLiteral("^2024/Sales\t"))).value(0);
        QVERIFY2(sales.startsWith(QLatin1String("2024/Sales\t2\t")), qPrintable(sales));
        const QString items = comparison.filter(QRegularExpression(QStringLiteral("^CodeTb\t"))).value(0);
        QVERIFY2(items.contains(QLatin1String("Rate=1334.917")), qPrintable(items));
    }

    // A destination holding books, or a file the copy would write, is
    // refused and left exactly as it was.
    void refusal_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<QString>("holding");
        QTest::addColumn<QString>("said");
        QTest::newRow("shared tables") << "files" << "shared" << "already holds books (the shared tables)";
        QTest::newRow("a year only") << "files" << "year" << "already holds books (the year 2024)";
        QTest::newRow("an options file") << "files" << "Options.txt" << "already holds the file Options.txt";
        QTest::newRow("books on the server") << "server" << "shared" << "already holds books (the shared tables)";
    }
    void refusal()
    {
        QFETCH(QString, engine);
        QFETCH(QString, holding);
        QFETCH(QString, said);
        if (skipServer({engine}))
            QSKIP("PostgreSQL server programs are not installed");
        const QString to = destination(engine);
        QVERIFY(!to.isEmpty());
        if (holding == QLatin1String("shared")) {
            QCOMPARE(cli(m_source, {"copy-books", to}).code, 0);
        } else if (holding == QLatin1String("year")) {
            const QString other = destination(QStringLiteral("files"));
            QCOMPARE(cli(m_source, {"copy-books", other}).code, 0);
            QDir().mkpath(to + QStringLiteral("/2024"));
            QVERIFY(QFile::copy(other + QStringLiteral("/2024/Year.db"), to + QStringLiteral("/2024/Year.db")));
        } else {
            QDir().mkpath(to);
            QFile f(to + QLatin1Char('/') + holding);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("typed by the shop\n");
        }
        const QStringList before = snapshot(to);
        const QString shownBefore = engine == QLatin1String("server") ? showAll(to) : QString();
        const QStringList schemasBefore = engine == QLatin1String("server") ? serverSchemas(to) : QStringList();

        const CliRun r = cli(m_source, {"copy-books", to});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        QVERIFY(r.err.contains(QLatin1String("Nothing was copied")));
        QCOMPARE(r.out, QStringList());
        QCOMPARE(snapshot(to), before);
        if (engine == QLatin1String("server")) {
            QCOMPARE(serverSchemas(to), schemasBefore);
            QCOMPARE(showAll(to), shownBefore);
        }
    }

    // A row the server will not take (a text where the source, a file
    // database, let one into an amount column) fails the copy in the
    // middle: the reason is named and no books are left on the server.
    void failureInTheMiddle()
    {
        if (!m_server.isRunning())
            QSKIP("PostgreSQL server programs are not installed");
        const QString spoiled = destination(QStringLiteral("files"));
        QCOMPARE(cli(m_source, {"copy-books", spoiled}).code, 0);
        {
            const QString name = QUuid::createUuid().toString();
            {
                QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
                db.setDatabaseName(spoiled + QStringLiteral("/2024/Year.db"));
                QVERIFY(db.open());
                QSqlQuery q(db);
                QVERIFY2(q.exec(QStringLiteral("UPDATE SaleOne SET Amount1 = 'x' WHERE rowid = (SELECT max(rowid) FROM SaleOne)")),
                         qPrintable(q.lastError().text()));
                QCOMPARE(q.numRowsAffected(), 1);
            }
            QSqlDatabase::removeDatabase(name);
        }
        const QString to = destination(QStringLiteral("server"));
        QVERIFY(!to.isEmpty());
        const CliRun r = cli(spoiled, {"copy-books", to});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("writing 2024/SaleOne failed")), qPrintable(r.err));
        QVERIFY(r.err.contains(QLatin1String("the destination holds no books")));
        QCOMPARE(r.out, QStringList());
        QCOMPARE(serverSchemas(to), QStringList());
        const QStringList left = snapshot(to);
        QCOMPARE(left.size(), 1);
        QVERIFY(left.first().startsWith(Database::serverFileName() + QLatin1Char(' ')));
        QVERIFY(cli(to, {"years"}).code != 0);
    }

    // On files: a destination whose year folder cannot be made (a file is
    // in its way) fails, and everything the copy made there is gone again.
    void failureOnFiles()
    {
        const QString to = destination(QStringLiteral("files"));
        QDir().mkpath(to);
        QFile blocker(to + QStringLiteral("/2024"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.write("not a folder\n");
        blocker.close();
        const QStringList before = snapshot(to);
        const CliRun r = cli(m_source, {"copy-books", to});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(QLatin1String("Nothing was copied; the destination holds no books")), qPrintable(r.err));
        QCOMPARE(snapshot(to), before);
    }

    // The copy reports its progress table by table and may be stopped:
    // then nothing is left, on files as on the server, also when the server
    // goes away in the middle.
    void stoppedOrLost_data()
    {
        QTest::addColumn<QString>("engine");
        QTest::addColumn<bool>("restartServer");
        QTest::newRow("stopped, files") << "files" << false;
        QTest::newRow("stopped, server") << "server" << false;
        QTest::newRow("server restarted") << "server" << true;
    }
    void stoppedOrLost()
    {
        QFETCH(QString, engine);
        QFETCH(bool, restartServer);
        if (skipServer({engine}))
            QSKIP("PostgreSQL server programs are not installed");
        const QString to = destination(engine);
        QVERIFY(!to.isEmpty());
        const QStringList before = QFileInfo::exists(to) ? snapshot(to) : QStringList();
        BooksCopy copy(m_source, to);
        QStringList seen;
        qint64 lastDone = -1, total = -1;
        copy.progress = [&](const BooksCopy::Progress &p) {
            if (seen.isEmpty() || seen.last() != p.table)
                seen << p.table;
            if (p.done < lastDone || p.tableDone > p.tableRows)
                seen << QStringLiteral("went back");
            lastDone = p.done;
            total = p.total;
            if (p.table != QLatin1String("2024/SaleOne"))
                return true;
            if (restartServer) {
                m_server.restart();
                return true;
            }
            return false;
        };
        const BooksCopy::Result result = copy.run();
        QVERIFY(!result.copied);
        QVERIFY(result.tables.isEmpty());
        QVERIFY2(result.error.english.contains(QLatin1String("Nothing was copied; the destination holds no books")),
                 qPrintable(result.error.english));
        QVERIFY(!result.error.arabic.isEmpty());
        if (restartServer)
            QVERIFY2(result.error.english.contains(QLatin1String("2024/SaleOne")), qPrintable(result.error.english));
        else
            QVERIFY(result.error.english.contains(QLatin1String("was stopped")));
        QCOMPARE(seen.first(), QStringLiteral("Address"));
        QVERIFY(seen.contains(QStringLiteral("2023/SaleOne")));
        QVERIFY(!seen.contains(QStringLiteral("went back")));
        QVERIFY(total > 0 && lastDone > 0 && lastDone < total);
        // Nothing of the books is left in the destination.
        if (engine == QLatin1String("server"))
            QCOMPARE(serverSchemas(to), QStringList());
        QCOMPARE(QFileInfo::exists(to) ? snapshot(to) : QStringList(), before);
        QVERIFY(YearStore::checkShared(to).missing());
        // And it can be copied again at once.
        BooksCopy again(m_source, to);
        const BooksCopy::Result second = again.run();
        QVERIFY2(second.copied, qPrintable(second.error.english));
        QVERIFY(second.allMatch());
    }

    // A copy killed half-way leaves its scratch folder and the options
    // files it had written (the source's own): a new copy clears the one
    // and takes the others as they are. A file that is not the source's is
    // still the user's and refuses the copy.
    void leftoversOfAKilledCopy()
    {
        const QString to = m_dir.filePath(QStringLiteral("killed")) + QLatin1Char('/');
        QVERIFY(QDir().mkpath(to + QStringLiteral(".copying-1234/2024")));
        QFile half(to + QStringLiteral(".copying-1234/2024/Year.db"));
        QVERIFY(half.open(QIODevice::WriteOnly));
        half.write("half a year");
        half.close();
        const QStringList texts = textFiles(m_source);
        QVERIFY(!texts.isEmpty());
        QString someFile;
        for (const QString &entry : texts) {
            if (!entry.contains(QLatin1Char(' ')))
                continue;   // a folder
            const QString rel = entry.section(QLatin1Char(' '), 0, -2);
            someFile = rel;
            QDir().mkpath(QFileInfo(to + rel).absolutePath());
            QVERIFY(QFile::copy(m_source + QLatin1Char('/') + rel, to + rel));
        }
        QVERIFY(!someFile.isEmpty());
        const BooksCopy::Result r = BooksCopy(m_source, to).run();
        QVERIFY2(r.copied, qPrintable(r.error.english));
        QVERIFY(r.allMatch());
        QVERIFY(!QFileInfo::exists(to + QStringLiteral(".copying-1234")));
        QCOMPARE(textFiles(to), texts);

        const QString mine = m_dir.filePath(QStringLiteral("mine")) + QLatin1Char('/');
        QDir().mkpath(QFileInfo(mine + someFile).absolutePath());
        QFile other(mine + someFile);
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("the user's own file");
        other.close();
        const BooksCopy::Result refused = BooksCopy(m_source, mine).run();
        QVERIFY(!refused.copied);
        QVERIFY(refused.error.english.contains(QLatin1String("already holds the file")));
    }

    // The comparison looks at values, not only at counts and sums: an unset
    // value that became an empty text differs; a blank key is blank either
    // way (a server keeps no NULL in a key).
    void valuesAreCompared()
    {
        const QString a = m_dir.filePath(QStringLiteral("cmp-a")), b = m_dir.filePath(QStringLiteral("cmp-b"));
        for (const QString &dir : {a, b})
            QCOMPARE(runCli({"--config", config(), "--data", dir, "init", "--year", "2024"}).code, 0);
        Database one, two;
        one.setDataPath(a + QLatin1Char('/'));
        two.setDataPath(b + QLatin1Char('/'));
        const TableDef *def = Catalogue::find(QStringLiteral("Address"), TableScope::Shared);
        QVERIFY(def);
        auto put = [](Database &db, const QVariant &tel, const QVariant &fax) {
            QSqlQuery q(db.connection());
            q.prepare(QStringLiteral("INSERT INTO %1 (Name, Telno1, Fax) VALUES ('ALI', ?, ?)")
                          .arg(db.sqlName(db.shared(QStringLiteral("Address")))));
            q.addBindValue(tel);
            q.addBindValue(fax);
            return q.exec();
        };
        QVERIFY(put(one, QVariant(QMetaType::fromType<QString>()), QStringLiteral("555")));
        QVERIFY(put(two, QStringLiteral(""), QStringLiteral("555")));
        const TableRef ta = one.shared(QStringLiteral("Address")), tb = two.shared(QStringLiteral("Address"));
        BooksCopy::TableComparison c = BooksCopy::compareTable(one, &ta, two, tb, *def, 2);
        QVERIFY(c.matches);   // a blank key, NULL or empty

        QVERIFY(QSqlQuery(two.connection())
                    .exec(QStringLiteral("UPDATE %1 SET Fax = NULL").arg(two.sqlName(tb))));
        c = BooksCopy::compareTable(one, &ta, two, tb, *def, 2);
        QVERIFY(!c.matches);
        BooksCopy::Result shown;
        shown.tables << c;
        QVERIFY2(BooksCopy::comparisonLines(shown).value(1).contains(QLatin1String("Fax:unset=0/1")),
                 qPrintable(BooksCopy::comparisonLines(shown).value(1)));
    }

    // Sums of amounts are compared with the currency's decimals.
    void sameAmount_data()
    {
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("same");
        QTest::newRow("another order of adding") << 0.1 + 0.2 + 1234.567 << 1234.567 + 0.2 + 0.1 << 2 << true;
        QTest::newRow("a cent apart") << 100.25 << 100.26 << 2 << false;
        QTest::newRow("a mill apart, three decimals") << 1.001 << 1.002 << 3 << false;
        QTest::newRow("a mill apart, no decimals") << 7.001 << 7.0 << 0 << true;
    }
    void sameAmount()
    {
        QFETCH(double, a);
        QFETCH(double, b);
        QFETCH(int, decimals);
        QFETCH(bool, same);
        QCOMPARE(BooksCopy::sameAmount(a, b, decimals), same);
    }
};

QTEST_MAIN(TestCopyBooks)
#include "tst_copybooks.moc"
