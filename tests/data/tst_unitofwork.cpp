#include "TestEngine.h"
#include "TableFixture.h"

#include "data/Table.h"
#include "data/UnitOfWork.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QThread>
#include <QtTest>

#include <stdexcept>

using Event = Table::Event;

namespace {

// A second program on the same data directory: waits for the "go" file, then
// stores `count` sale bills numbered the way a new bill is numbered.
int runWorkstation(const QString &dataPath, int year, const QString &company, int count)
{
    Database db;
    db.setDataPath(dataPath);
    db.bindYear(year);
    Table bills(db, QStringLiteral("SaleSTable"));
    if (!bills.bind(db.year(QStringLiteral("Sales"))) || !bills.open())
        return 2;
    QElapsedTimer wait;
    wait.start();
    while (!QFile::exists(dataPath + QStringLiteral("go")) && wait.elapsed() < 20000)
        QThread::msleep(2);
    for (int i = 0; i < count; ++i) {
        if (!bills.append() || !bills.setValue(QStringLiteral("Company"), company))
            return 3;
        const bool stored = bills.postNumbered(QStringLiteral("InvoiceNo"),
                                               [](qint64 highest) { return std::max<qint64>(highest + 1, 500); });
        if (!stored) {
            QTextStream(stderr) << bills.lastError().english << " " << bills.lastError().detail << "\n";
            return 4;
        }
    }
    return 0;
}

} // namespace

// What one user action writes is stored whole or not at all, and the open
// tables show afterwards exactly what was committed.
class TestUnitOfWork : public QObject {
    Q_OBJECT

    struct Bill {
        TableFixture f;
        Table header{f.db, QStringLiteral("SaleSTable")};
        Table lines{f.db, QStringLiteral("SaleOneTable")};
        Table all{f.db, QStringLiteral("SaleOneTable1")};   // every line, as a whole-file object

        Bill()
        {
            f.exec(f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, TotalAmount) VALUES (?, ?, ?)"),
                   {1, "Cust", 30.0});
            const QString line = QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Amount1, Note) VALUES (?, ?, ?, ?, ?)");
            f.exec(f.year("SaleOne"), line, {1, 1, "A", 10.0, "n1"});
            f.exec(f.year("SaleOne"), line, {1, 2, "B", 20.0, "n2"});
            header.bind(f.year("Sales"));
            lines.bind(f.year("SaleOne"));
            all.bind(f.year("SaleOne"));
            lines.setMaster(&header, {QStringLiteral("InvoiceNo")}, {QStringLiteral("InvoiceNoOne")});
            header.open();
            lines.open();
            all.open();
        }

        // The header's after-post rule: re-post every line with the header's
        // date, then the totals statement; `fail` names the step that fails.
        void addRepostRule(const QString &fail)
        {
            header.addHook(Event::AfterPost, [this, fail](Table &h) {
                for (lines.first(); !lines.eof(); lines.next()) {
                    if (!lines.edit() || !lines.setValue(QStringLiteral("Note"), QStringLiteral("re-posted"))
                        || !lines.post()) {
                        h.abort(lines.lastError().english, lines.lastError().arabic);
                        return;
                    }
                }
                f.sql.DoSql(QStringLiteral("UPDATE %1 SET TotalAmount = 999 WHERE InvoiceNo = ?")
                                .arg(f.db.sqlName(f.year("Sales"))),
                            {h.value(QStringLiteral("InvoiceNo"))});
                if (fail == QLatin1String("abort"))
                    h.abort(QStringLiteral("The totals could not be computed"), QStringLiteral("تعذر حساب المجاميع"));
                else if (fail == QLatin1String("throw"))
                    throw std::runtime_error("The totals could not be computed");
            });
            if (fail == QLatin1String("line"))
                lines.addHook(Event::AfterPost, [](Table &l) {
                    if (l.asInt(QStringLiteral("No")) == 2)
                        l.abort(QStringLiteral("The totals could not be computed"));
                });
        }

        QStringList storedNotes()
        {
            QStringList out;
            for (const auto &v : f.column(f.year("SaleOne"), QStringLiteral("Note"), QStringLiteral("No")))
                out << v.toString();
            return out;
        }
        static QStringList shown(const Table &t, const char *field)
        {
            QStringList out;
            for (int r = 0; r < t.rowCount(); ++r)
                out << t.valueAt(r, QString::fromLatin1(field)).toString();
            return out;
        }
    };

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void failingRuleLeavesNothingStored_data()
    {
        QTest::addColumn<QString>("fail");
        QTest::newRow("after-post hook aborts after the totals") << "abort";
        QTest::newRow("after-post hook throws") << "throw";
        QTest::newRow("a line's own rule fails") << "line";
    }

    // A header post re-posts its lines and runs its totals; when any step
    // fails nothing is stored, no table shows a row that was not stored, and
    // the header keeps what the user typed, still in edit.
    void failingRuleLeavesNothingStored()
    {
        QFETCH(QString, fail);
        Bill b;
        b.addRepostRule(fail);
        QVERIFY(b.header.edit());
        QVERIFY(b.header.setValue(QStringLiteral("ItemCode"), QStringLiteral("typed")));
        QVERIFY(!b.header.post());
        QCOMPARE(b.header.lastError().english, QStringLiteral("The totals could not be computed"));

        QCOMPARE(b.f.column(b.f.year("Sales"), QStringLiteral("TotalAmount")), QVariantList{30.0});
        QCOMPARE(b.f.column(b.f.year("Sales"), QStringLiteral("ItemCode")).value(0).toString(), QString());
        QCOMPARE(b.storedNotes(), (QStringList{"n1", "n2"}));
        QCOMPARE(b.header.state(), Table::State::Edit);
        QCOMPARE(b.header.asString(QStringLiteral("ItemCode")), QStringLiteral("typed"));
        QCOMPARE(Bill::shown(b.lines, "Note"), (QStringList{"n1", "n2"}));
        QCOMPARE(b.lines.state(), Table::State::Browse);
        // A second object over the same lines sees what is stored too.
        QCOMPARE(Bill::shown(b.all, "Note"), (QStringList{"n1", "n2"}));

        b.header.cancel();
        QCOMPARE(b.header.asString(QStringLiteral("ItemCode")), QString());
    }

    void wholeUnitIsStoredWhenEveryStepHolds()
    {
        Bill b;
        b.addRepostRule(QString());
        QVERIFY(b.header.edit());
        QVERIFY(b.header.setValue(QStringLiteral("ItemCode"), QStringLiteral("typed")));
        QVERIFY(b.header.post());
        QCOMPARE(b.f.column(b.f.year("Sales"), QStringLiteral("TotalAmount")), QVariantList{999.0});
        QCOMPARE(b.storedNotes(), (QStringList{"re-posted", "re-posted"}));
        QCOMPARE(b.header.state(), Table::State::Browse);
        QCOMPARE(b.f.db.transactionDepth(), 0);
    }

    // A new bill whose first line is stored by its after-post rule: when the
    // rule fails there is no bill and no line, on disk or on screen, and the
    // header row is back as typed, not yet stored.
    void failedNewBillLeavesNoPhantomRow()
    {
        Bill b;
        b.header.addHook(Event::AfterPost, [&b](Table &h) {
            if (!b.lines.append() || !b.lines.setValue(QStringLiteral("No"), 1) || !b.lines.post()) {
                h.abort(QStringLiteral("no first line"));
                return;
            }
            h.abort(QStringLiteral("The totals could not be computed"));
        });
        QVERIFY(b.header.append());
        QVERIFY(b.header.setValue(QStringLiteral("InvoiceNo"), 2));
        QVERIFY(b.header.setValue(QStringLiteral("Company"), QStringLiteral("New")));
        QVERIFY(!b.header.post());

        QCOMPARE(b.f.count(b.f.year("Sales")), 1);
        QCOMPARE(b.f.count(b.f.year("SaleOne")), 2);
        QCOMPARE(b.header.state(), Table::State::Insert);
        QCOMPARE(b.header.recordCount(), 1);
        QCOMPARE(b.header.rowCount(), 2);
        QVERIFY(b.header.isPendingRow(b.header.currentRow()));
        QCOMPARE(b.header.asInt(QStringLiteral("InvoiceNo")), 2);
        QCOMPARE(b.lines.rowCount(), 0);
        QCOMPARE(b.all.rowCount(), 2);
        // The row is still the user's: cancelling it leaves bill 1 current.
        b.header.cancel();
        QCOMPARE(b.header.rowCount(), 1);
        QCOMPARE(b.lines.rowCount(), 2);
    }

    // Deleting a header takes its lines with it; when the delete cannot
    // finish, the header and every line are back, stored and shown.
    void failedHeaderDeleteKeepsTheLines()
    {
        Bill b;
        b.header.addHook(Event::BeforeDelete, [&b](Table &) {
            b.lines.first();
            while (!b.lines.isEmpty())
                if (!b.lines.deleteRecord())
                    break;
        });
        b.header.addHook(Event::AfterDelete, [](Table &) { throw std::runtime_error("disk full"); });
        QVERIFY(!b.header.deleteRecord());
        QCOMPARE(b.header.lastError().english, QStringLiteral("disk full"));
        QCOMPARE(b.f.count(b.f.year("Sales")), 1);
        QCOMPARE(b.f.count(b.f.year("SaleOne")), 2);
        QCOMPARE(b.header.rowCount(), 1);
        QCOMPARE(b.header.asInt(QStringLiteral("InvoiceNo")), 1);
        QCOMPARE(Bill::shown(b.lines, "ItemCode"), (QStringList{"A", "B"}));
        QCOMPARE(b.all.rowCount(), 2);
    }

    // An action made of several operations: one unit around them.
    void unitAroundSeveralOperations()
    {
        Bill b;
        {
            UnitOfWork unit(b.f.db);
            QVERIFY(unit.isActive());
            QVERIFY(!unit.isNested());
            QVERIFY(b.lines.deleteRecord());
            QVERIFY(b.header.edit());
            QVERIFY(b.header.setValue(QStringLiteral("TotalAmount"), 20.0));
            QVERIFY(b.header.post());
            QCOMPARE(b.lines.rowCount(), 1);
            // leaves the scope without commit
        }
        QCOMPARE(b.f.count(b.f.year("SaleOne")), 2);
        QCOMPARE(Bill::shown(b.lines, "ItemCode"), (QStringList{"A", "B"}));
        QCOMPARE(b.header.asDouble(QStringLiteral("TotalAmount")), 30.0);
        QCOMPARE(b.lines.asString(QStringLiteral("ItemCode")), QStringLiteral("B"));   // where it was
        {
            UnitOfWork unit(b.f.db);
            QVERIFY(b.lines.first());
            QVERIFY(b.lines.deleteRecord());
            QVERIFY(unit.commit());
        }
        QCOMPARE(b.f.count(b.f.year("SaleOne")), 1);
        QCOMPARE(Bill::shown(b.lines, "ItemCode"), QStringList{"B"});
    }

    // Two workstations numbering bills at the same moment never store one
    // number twice.
    void twoWorkstationsGetDistinctNumbers()
    {
        TableFixture f;
        const int perStation = 40;
        QList<QProcess *> stations;
        for (const char *company : {"W1", "W2"}) {
            auto *p = new QProcess(this);
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("MORVANE_WORKSTATION"), QStringLiteral("%1|%2|%3|%4")
                                                                  .arg(f.state.DataPath)
                                                                  .arg(TableFixture::Year)
                                                                  .arg(QString::fromLatin1(company))
                                                                  .arg(perStation));
            p->setProcessEnvironment(env);
            p->setProcessChannelMode(QProcess::ForwardedErrorChannel);
            p->start(QCoreApplication::applicationFilePath(), {});
            QVERIFY(p->waitForStarted());
            stations << p;
        }
        QThread::msleep(300);
        QFile go(f.state.DataPath + QStringLiteral("go"));
        QVERIFY(go.open(QIODevice::WriteOnly));
        go.close();
        for (QProcess *p : stations) {
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
        }
        const QVariantList numbers = f.column(f.year("Sales"), QStringLiteral("InvoiceNo"), QStringLiteral("InvoiceNo"));
        QCOMPARE(numbers.size(), 2 * perStation);
        for (int i = 0; i < numbers.size(); ++i)
            QCOMPARE(numbers[i].toInt(), 500 + i);
        QCOMPARE(f.count(f.year("Sales"), QStringLiteral("Company = 'W1'")), perStation);
    }

    // The number is chosen inside the write: a row already stored by someone
    // else since this table was read is counted.
    void numberCountsRowsThisTableHasNotRead()
    {
        TableFixture f;
        Table bills(f.db, QStringLiteral("SaleSTable"));
        QVERIFY(bills.bind(f.year("Sales")));
        QVERIFY(bills.open());
        QVERIFY(f.exec(f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Company) VALUES (620, 'other')")));
        QVERIFY(bills.append());
        QVERIFY(bills.setValue(QStringLiteral("Company"), QStringLiteral("me")));
        QVERIFY(bills.postNumbered(QStringLiteral("InvoiceNo"), [](qint64 h) { return std::max<qint64>(h + 1, 500); }));
        QCOMPARE(bills.asInt(QStringLiteral("InvoiceNo")), 621);
        // Text numbers (vouchers) are read as numbers, not as text.
        Table pay(f.db, QStringLiteral("PayTable"));
        QVERIFY(pay.bind(f.year("Pay")));
        QVERIFY(pay.open());
        QVERIFY(f.exec(f.year("Pay"), QStringLiteral("INSERT INTO %1 (No1, Name) VALUES ('9', 'a'), ('10', 'b')")));
        QVERIFY(pay.append());
        QVERIFY(pay.setValue(QStringLiteral("Name"), QStringLiteral("c")));
        QVERIFY(pay.postNumbered(QStringLiteral("No1"), [](qint64 h) { return h + 1; }));
        QCOMPARE(pay.asString(QStringLiteral("No1")), QStringLiteral("11"));
    }

    // Year files are attached when the year is bound, so a unit of work can
    // reach every table of the year.
    void yearTablesReachableInsideAUnit()
    {
        TableFixture f;
        Database other;
        other.setDataPath(f.state.DataPath);
        other.bindYear(TableFixture::Year);
        UnitOfWork unit(other);
        QVERIFY(unit.isActive());
        Table t(other, QStringLiteral("SaleSTable"));
        QVERIFY(t.bind(other.year(QStringLiteral("Sales"))));
        QVERIFY2(t.open(), qPrintable(t.lastError().english));
        QVERIFY(!other.sqlName(other.shared(QStringLiteral("CodeTb"))).isEmpty());
    }
};

int main(int argc, char **argv)
{
    const QByteArray station = qgetenv("MORVANE_WORKSTATION");
    if (!station.isEmpty()) {
        QCoreApplication app(argc, argv);
        const QStringList p = QString::fromUtf8(station).split(QLatin1Char('|'));
        return runWorkstation(p.value(0), p.value(1).toInt(), p.value(2), p.value(3).toInt());
    }
    QCoreApplication app(argc, argv);
    TestUnitOfWork t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_unitofwork.moc"
