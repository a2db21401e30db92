/*
 * Builds year N from year P through NewYear::buildFromPrevious and checks that N opens with the
 * figures P closed with, while P's stored rows stay unchanged. Books seeds P with sales,
 * purchases, vouchers, reserved old-debt rows, stock and an employee, then reads a year's figures
 * back through the same account, cash and stock code that the screens use. Each case snapshots P
 * with figuresOf and dump before building, then compares N's figures with that snapshot and P's
 * dump with its earlier self. Failure, kill and race cases use a separate builder process, paused
 * at a numbered step, to show that a half-built year is never left in place.
 */
#include "CliRunner.h"
#include "DataDirFixture.h"
#include "ProgramFixture.h"
#include "TestEngine.h"

#include "accounts/AccountBalances.h"
#include "accounts/CashBox.h"
#include "accounts/StockList.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/YearStore.h"
#include "app/gui/TNewYearForm.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include <map>

// A year built from the previous one: the previous year's closing stock,
// cash, balances, reserved old debts and employees carried over, so that the
// new year opens with the figures the previous one closed with; a build that
// cannot work out a figure, or is killed half-way, leaves no year and the
// previous one as it was; two workstations building at once end with one
// year.
class TestNewYear : public QObject {
    Q_OBJECT

    static constexpr int P = 2031;
    // The year to be built, the one after P.
    static constexpr int N = 2032;
    // The fixture clock's today, set in Books and passed to the builder process, so every build
    // sees the same day.
    static inline const QDate Today{2031, 5, 20};
    static inline const QString PrevEnd = QStringLiteral("2031-12-31");

    // The figures compared across years; ok is false until every part has been read.
    struct Figures {
        std::map<QString, double> accounts;   // balances that do not read as zero
        double cash = 0;
        std::map<QString, double> stock;      // quantity by item code
        double goods = 0;
        bool ok = false;
    };

    // The previous year of the cases: customers on account, a supplier, cash
    // sales and vouchers (one of the business's own), an opening stock, an
    // item bought under one description and sold under another (10 + (-3)),
    // an item never moved, an account that comes back to zero, an opening
    // balance, reserved rows and an employee whose December salary differs.
    struct Books {
        // The data directory and session of the case; every helper goes through it.
        DataDirFixture f;
        // Creates data for the given years (P unless told otherwise), binds P, and creates
        // temporary and working tables so reports can run.
        explicit Books(QList<int> years = {P}) : f(years)
        {
            f.state.DecimalCount = 2;
            f.state.clock.setToday(Today);
            f.state.OpenYear = P;
            f.session->db.setDataPath(f.dataPath());
            f.session->creator.CreateTemp();
            for (const TableDef *def : Catalogue::tablesOf(TableScope::Work))
                f.session->creator.createWorkingIfMissing(def->name);
        }
        Database &db() { return f.session->db; }
        bool shared(const char *table, const QString &sql, const QVariantList &values)
        {
            // %1 in the SQL becomes the shared table's SQL name, so one statement serves any table
            // shared by all years.
            return f.session->sql.DoSql(sql.arg(db().sqlName(db().shared(QString::fromLatin1(table)))), values);
        }
        bool year(int y, const char *table, const QString &sql, const QVariantList &values = {})
        {
            // %1 in the SQL becomes year y's copy of the table.
            return f.exec(y, QString::fromLatin1(table), sql, values);
        }
        bool item(const QString &code, const QString &text, double rate)
        {
            // An item with no quantity of its own, so every stock figure comes from the year's
            // movements.
            return shared("CodeTb",
                          QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Quantiry, Rate, NotLes, IsService) "
                                         "VALUES (?, ?, 0, ?, 0, 0)"),
                          {code, text, rate});
        }
        // One invoice with a single line; the total is quantity times rate, and CASH is "1" for a
        // sale on account, "0" for a cash sale.
        bool sale(int no, const QString &company, const QString &date, bool onAccount, const QString &code,
                  const QString &text, double quantity, double rate)
        {
            return year(P, "Sales",
                        QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                       "VALUES (?, ?, ?, ?, ?, 'F')"),
                        {no, company, date, quantity * rate, onAccount ? QStringLiteral("1") : QStringLiteral("0")})
                   && year(P, "SaleOne",
                           QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, "
                                          "Amount1, Date1) VALUES (?, 1, ?, ?, ?, ?, ?, ?)"),
                           {no, code, text, quantity, rate, quantity * rate, date});
        }
        // star true writes "*" into Star, otherwise a blank.
        bool voucher(const char *table, const QString &no, const QString &name, double amount, bool star = false)
        {
            return year(P, table,
                        QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) "
                                       "VALUES (?, ?, '', ?, '2031-03-01', 'F', ?)"),
                        {no, name, amount, star ? QStringLiteral("*") : QStringLiteral(" ")});
        }
        bool oldDebt(int y, int no, const QString &name, double amount)
        {
            // The row is dated on the last day of the year before y.
            return year(y, "Olddept",
                        QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, 'x', ?, ?)"),
                        {no, name, amount, QStringLiteral("%1-12-31").arg(y - 1)});
        }
        // Salary in months 1 to 11 and december in month 12; the month columns are named "1" to
        // "12", so each is quoted by the dialect.
        bool employee(int y, const QString &name, double salary, double december)
        {
            QStringList cols, marks;
            QVariantList values{name};
            for (int m = 1; m <= 12; ++m) {
                cols << db().dialect().identifier(QString::number(m));
                marks << QStringLiteral("?");
                values << (m == 12 ? december : salary);
            }
            return year(y, "EmpS",
                        QStringLiteral("INSERT INTO %1 (Name, ") + cols.join(QLatin1Char(','))
                            + QStringLiteral(") VALUES (?, ") + marks.join(QLatin1Char(',')) + QStringLiteral(")"),
                        values);
        }
        // All or nothing: && stops at the first failed insert and the case fails on its QVERIFY.
        // Worked figures: A1 opens at 10, sells 3 and 1, leaving 6 at rate 5; B2 is bought 10 at 8
        // and sold 3 as BOX SMALL, leaving 7; ALI owes 150 less 40; ZERO owes 10 less 10; SUPPLIER
        // is owed 80 less 30.
        bool fillPrevious()
        {
            return item(QStringLiteral("A1"), QStringLiteral("CABLE"), 12) && item(QStringLiteral("B2"), QStringLiteral("BOX"), 20)
                   && item(QStringLiteral("C3"), QStringLiteral("UNUSED"), 3)
                   && year(P, "FGood",
                           QStringLiteral("INSERT INTO %1 (ItemCode, No1, Discription, Quantity, Rate, Amount) "
                                          "VALUES ('A1', 1, 'CABLE', 10, 5, 50)"))
                   && year(P, "Invoices",
                           QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) "
                                          "VALUES ('2031-01-05', 'SUPPLIER', 'P1', 80, '1')"))
                   && year(P, "InvOne",
                           QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, "
                                          "Rate1, Amount1, Date1) VALUES ('P1', 'SUPPLIER', 1, 'B2', 'BOX', 10, 8, 80, "
                                          "'2031-01-05')"))
                   && sale(1, QStringLiteral("WALKIN"), QStringLiteral("2031-02-01"), false, QStringLiteral("A1"),
                           QStringLiteral("CABLE"), 3, 12)
                   && sale(2, QStringLiteral("ALI"), QStringLiteral("2031-02-02"), true, QStringLiteral("B2"),
                           QStringLiteral("BOX SMALL"), 3, 50)
                   && sale(3, QStringLiteral("ZERO"), QStringLiteral("2031-02-03"), true, QStringLiteral("A1"),
                           QStringLiteral("CABLE"), 1, 10)
                   && voucher("Pay", QStringLiteral("1"), QStringLiteral("SUPPLIER"), 30)
                   && voucher("Pay", QStringLiteral("2"), QStringLiteral("RENT"), 20, true)
                   && voucher("Credit", QStringLiteral("1"), QStringLiteral("ALI"), 40)
                   && voucher("Credit", QStringLiteral("2"), QStringLiteral("ZERO"), 10)
                   && year(P, "Olddept", QStringLiteral("UPDATE %1 SET Amount = 500 WHERE No1 = 2"))
                   && year(P, "Olddept", QStringLiteral("UPDATE %1 SET Amount = 7 WHERE No1 = 3"))
                   && oldDebt(P, 5, QStringLiteral("DEPOSIT"), 250) && oldDebt(P, 21, QStringLiteral("OLDCUST"), 60)
                   && employee(P, QStringLiteral("SAMI"), 1000, 1200);
        }

        // A year's figures as its screens show them, over the whole year.
        Figures figuresOf(int y)
        {
            // Returned early with ok false whenever a part cannot be read.
            Figures out;
            // A copy of the state with OpenYear set to y, so reading another year leaves the
            // fixture's own state alone.
            AppState state = f.state;
            state.OpenYear = y;
            TDbForm dm(db(), f.session->sql, state);
            dm.bindShared();
            dm.bindYear(y);
            AccountBalances balances(dm);
            bool read = false;
            if (!balances.rebuild())
                return out;
            for (const auto &a : balances.accounts({QString(), true}, &read))
                out.accounts[a.name] = a.balance;
            CashBox::Figures cash;
            StockList stock(dm);
            // No end date: the stock list covers the whole year.
            const Result listed = stock.rebuild(std::nullopt, true);
            if (!read || !CashBox(dm).figures(CashBox::Period::All, QDate(), &cash) || !listed)
                return out;
            out.cash = cash.balance();
            out.goods = listed.value(QStringLiteral("Value")).toDouble();
            QSqlQuery q(db().connection());
            q.exec(QStringLiteral("SELECT ItemCode, Quantity FROM %1").arg(dm.Code2Table->sqlName()));
            // Quantities are summed per item code, so several rows of one code add up.
            while (q.next())
                out.stock[q.value(0).toString()] += q.value(1).toDouble();
            out.ok = true;
            return out;
        }

        QStringList rows(int y, const QString &table, const QString &columns, const QString &order)
        {
            QStringList out;
            QSqlQuery q(db().connection());
            // A failed query yields a single marker line, so the comparison fails and names the
            // table.
            if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                            .arg(columns, db().sqlName(db().yearOf(y, table)), order)))
                return {QStringLiteral("unreadable: ") + table};
            while (q.next()) {
                QStringList cells;
                for (int c = 0; c < q.record().count(); ++c) {
                    const QVariant v = q.value(c);
                    // Floating values are printed with 15 significant digits, so 86.0 appears as
                    // 86 and a value differs only when it really does.
                    cells << (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float
                                  ? QString::number(v.toDouble(), 'g', 15)
                                  : v.toString());
                }
                out << cells.join(QLatin1Char('|'));
            }
            return out;
        }
        // Every stored row of every table of a year, and its change marks.
        QStringList dump(int y)
        {
            QStringList out;
            for (const QString &table : Catalogue::yearTableOrder()) {
                QStringList r = rows(y, table, QStringLiteral("*"), QStringLiteral("1"));
                // Sorted per table so the dump does not depend on the order the database returns
                // rows in.
                r.sort();
                out << table << r;
            }
            QFile marks(YearStore::changeMarksFile(db().yearDir(y)));
            // A year without a change-marks file just adds nothing.
            if (marks.open(QIODevice::ReadOnly))
                out << QString::fromLatin1(marks.readAll());
            return out;
        }
        bool yearStored(int y) { return db().storageExists(db().yearFile(y)); }
        // Always builds year N on this process's session.
        NewYear::BuildResult build() { return NewYear::buildFromPrevious(db(), f.session->sql, f.session->creator, f.state, N); }
    };

    static void compareFigures(const Figures &got, const Figures &want)
    {
        QVERIFY(got.ok);
        QVERIFY(want.ok);
        QCOMPARE(got.accounts.size(), want.accounts.size());
        for (const auto &[name, balance] : want.accounts) {
            QVERIFY2(got.accounts.count(name), qPrintable(name));
            // Compared in whole cents, so floating rounding below a cent does not fail the case.
            QCOMPARE(qRound64(got.accounts.at(name) * 100), qRound64(balance * 100));
        }
        QCOMPARE(qRound64(got.cash * 100), qRound64(want.cash * 100));
        QCOMPARE(qRound64(got.goods * 100), qRound64(want.goods * 100));
        QCOMPARE(got.stock.size(), want.stock.size());
        for (const auto &[code, quantity] : want.stock)
            QCOMPARE(got.stock.at(code), quantity);
    }

    static QString builderPath()
    {
        // Path of the separate builder program; empty when the variable is unset, and those cases
        // skip.
        return QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_NEWYEAR_BUILDER"));
    }
    // A workstation's build started in its own process and paused at step
    // `pause`; false when it did not get there.
    static bool startPausedBuild(QProcess &p, const QString &dataPath, int pause)
    {
        // Arguments: data path, year to build, step to pause at, and the fixture's today.
        p.start(builderPath(), {dataPath, QString::number(N), QString::number(pause), Today.toString(Qt::ISODate)});
        if (!p.waitForStarted(30000))
            return false;
        // Lines already buffered are read before waiting again; a quiet minute ends the wait.
        while (p.canReadLine() || p.waitForReadyRead(60000)) {
            const QByteArray line = p.readLine().trimmed();
            // The builder prints "ready" when it has paused at the step.
            if (line == "ready")
                return true;
            if (!line.isEmpty()) {
                // Any other non-empty line is the builder's error, logged and taken as not paused.
                qWarning("builder: %s", line.constData());
                return false;
            }
        }
        return false;
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void carriesTheClosingFigures_data()
    {
        QTest::addColumn<bool>("withoutCashRow");
        QTest::addColumn<bool>("olderYearOpen");
        QTest::addColumn<double>("cash");
        // 500 at the start, cash sale 36, receipts 40 + 10, payments 30 + 20.
        QTest::newRow("whole year") << false << false << 536.0;
        // Without row 2 there is no opening cash: 36 + 50 - 50 gives 36.
        QTest::newRow("no old-debt row 2") << true << false << 36.0;
        QTest::newRow("an older year open, its stock list up to January") << false << true << 536.0;
    }
    void carriesTheClosingFigures()
    {
        QFETCH(bool, withoutCashRow);
        QFETCH(bool, olderYearOpen);
        QFETCH(double, cash);
        // With an older year open the data directory also holds P - 1.
        Books b(olderYearOpen ? QList<int>{P - 1, P} : QList<int>{P});
        QVERIFY(b.fillPrevious());
        if (withoutCashRow)
            QVERIFY(b.year(P, "Olddept", QStringLiteral("DELETE FROM %1 WHERE No1 = 2")));
        std::unique_ptr<TDbForm> open;
        if (olderYearOpen) {
            // Another year bound, with employees of its own, and this
            // workstation's stock list of the previous year cut at January.
            QVERIFY(b.employee(P - 1, QStringLiteral("OLDONE"), 10, 10));
            b.f.state.OpenYear = P - 1;
            // Rebinds the session to P - 1, so the build runs from a workstation whose open year
            // is not P.
            b.f.session->ChangeDataDir();
            QCOMPARE(b.db().boundYear(), P - 1);
            AppState cut = b.f.state;
            cut.OpenYear = P;
            open = std::make_unique<TDbForm>(b.db(), b.f.session->sql, cut);
            open->bindShared();
            open->bindYear(P);
            // A stock list of P cut at the end of January; the build must still carry the whole
            // year's stock, giving Goods 86.
            QVERIFY(StockList(*open).rebuild(QDate(P, 1, 31), true));
        }
        // Snapshots taken before building: P's figures to compare with N, and P's rows to check P
        // is untouched.
        const Figures before = b.figuresOf(P);
        const QStringList previous = b.dump(P);

        const NewYear::BuildResult r = b.build();
        QVERIFY2(r.ok, qPrintable(r.error.english));
        QVERIFY(!r.alreadyThere);
        // Four balances carried: ALI, OLDCUST, SAMI and SUPPLIER; ZERO's comes back to zero.
        QCOMPARE(r.carriedValue(QStringLiteral("Accounts")).toInt(), 4);
        QCOMPARE(r.carriedValue(QStringLiteral("Cash")).toDouble(), cash);
        // A1 at 6 x 5 = 30 plus B2 at 7 x 8 = 56 gives 86.
        QCOMPARE(r.carriedValue(QStringLiteral("Goods")).toDouble(), 86.0);   // A1 6 x 5, B2 7 x 8
        // Three items, including C3, which never moved.
        QCOMPARE(r.carriedValue(QStringLiteral("Items")).toInt(), 3);
        QCOMPARE(r.carriedValue(QStringLiteral("Employees")).toInt(), 1);

        // One opening-stock row per item, every item, in the list's order.
        QCOMPARE(b.rows(N, QStringLiteral("FGood"), QStringLiteral("ItemCode, No1, Discription, Quantity, Rate"),
                        QStringLiteral("No1")),
                 (QStringList{QStringLiteral("A1|1|CABLE|6|5"), QStringLiteral("B2|2|BOX|7|8"),
                              QStringLiteral("C3|3|UNUSED|0|0")}));
        // The reserved rows as they stood, goods and cash worked out; the
        // balances turned, from 21 in name order; the zero account left out.
        QStringList debts{QStringLiteral("0|رأس المال|0"),       QStringLiteral("1|البضاعة|86"),
                          QStringLiteral("2|الصندوق|%1").arg(cash), QStringLiteral("3|المصاريف التأسيسية|7"),
                          QStringLiteral("5|DEPOSIT|250"),         QStringLiteral("21|ALI|110"),
                          QStringLiteral("22|OLDCUST|60"),         QStringLiteral("23|SAMI|-4000"),
                          QStringLiteral("24|SUPPLIER|-50")};
        // Rows 0 to 5 as they were, with goods and cash in rows 1 and 2; ALI 150 - 40 = 110 and
        // SUPPLIER 30 - 80 = -50, numbered from 21 in name order; ZERO left out.
        QCOMPARE(b.rows(N, QStringLiteral("Olddept"), QStringLiteral("No1, Name, Amount"), QStringLiteral("No1")), debts);
        // Every carried row has one date, and that date is PrevEnd.
        QCOMPARE(b.rows(N, QStringLiteral("Olddept"), QStringLiteral("DISTINCT Date1"), QStringLiteral("1")).size(), 1);
        QCOMPARE(b.rows(N, QStringLiteral("Olddept"), QStringLiteral("min(Date1)"), QStringLiteral("1")).value(0).left(10),
                 PrevEnd);
        // The previous year's employees, December's salary in every month.
        QCOMPARE(b.rows(N, QStringLiteral("EmpS"), QStringLiteral("Name, \"1\", \"6\", \"12\""), QStringLiteral("Name")),
                 QStringList{QStringLiteral("SAMI|1200|1200|1200")});

        // The new year opens with the figures the previous one closed with,
        // and the previous year is as it was.
        compareFigures(b.figuresOf(N), before);
        // Rows and change marks of P compare equal to the dump taken before the build.
        QCOMPARE(b.dump(P), previous);
    }

    void aFigureThatFailsBuildsNothing_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("reason");
        // Each case breaks one table that a figure is read from; the error must name that figure.
        QTest::newRow("stock") << QStringLiteral("InvOne") << QStringLiteral("closing stock");
        QTest::newRow("balances") << QStringLiteral("Credit") << QStringLiteral("balances");
    }
    void aFigureThatFailsBuildsNothing()
    {
        QFETCH(QString, table);
        QFETCH(QString, reason);
        Books b;
        QVERIFY(b.fillPrevious());
        // A source of the figure that cannot be read.
        QVERIFY(b.f.session->sql.DoSql(QStringLiteral("ALTER TABLE %1 RENAME TO broken")
                                           .arg(b.db().sqlName(b.db().yearOf(P, table)))));
        const QStringList previous = b.dump(P);
        const NewYear::BuildResult r = b.build();
        QVERIFY(!r.ok);
        QVERIFY2(r.error.english.contains(reason), qPrintable(r.error.english));
        // The error carries an Arabic text too, not only the English one.
        QVERIFY(!r.error.arabic.isEmpty());
        QVERIFY(!b.yearStored(N));
        QVERIFY(!YearStore::yearExists(b.f.dataPath(), N));
        // No hidden .building directory is left behind in the data directory.
        QVERIFY(QDir(b.f.dataPath()).entryList({QStringLiteral(".building*")}, QDir::Dirs | QDir::Hidden).isEmpty());
        QCOMPARE(b.dump(P), previous);
    }

    void aKilledBuildLeavesNoYear_data()
    {
        QTest::addColumn<int>("pause");
        // The builder pauses at numbered steps: 5 after writing the opening stock, 7 with
        // everything carried but not yet in place.
        QTest::newRow("opening stock written, the rest not yet") << 5;
        QTest::newRow("everything carried, not yet in place") << 7;
    }
    void aKilledBuildLeavesNoYear()
    {
        QFETCH(int, pause);
        if (builderPath().isEmpty())
            QSKIP("MORVANE_NEWYEAR_BUILDER is not set");
        Books b;
        QVERIFY(b.fillPrevious());
        const Figures before = b.figuresOf(P);
        const QStringList previous = b.dump(P);
        // The previous year's file is detached from this session before the separate builder runs.
        b.db().detachFile(b.db().yearFile(P));
        {
            QProcess builder;
            QVERIFY(startPausedBuild(builder, b.f.dataPath(), pause));
            // Killed while paused, so the build never finishes.
            builder.kill();
            QVERIFY(builder.waitForFinished(30000));
        }
        QVERIFY(!b.yearStored(N));
        QVERIFY(!YearStore::yearExists(b.f.dataPath(), N));
        QCOMPARE(b.dump(P), previous);
        // What the killed build left aside does not stand in the way.
        const NewYear::BuildResult r = b.build();
        QVERIFY2(r.ok && !r.alreadyThere, qPrintable(r.error.english));
        compareFigures(b.figuresOf(N), before);
    }

    void twoWorkstationsBuildOneYear()
    {
        if (builderPath().isEmpty())
            QSKIP("MORVANE_NEWYEAR_BUILDER is not set");
        Books b;
        QVERIFY(b.fillPrevious());
        const Figures before = b.figuresOf(P);
        QProcess other;
        // The other workstation has carried everything and is about to put
        // the year in place when this one builds it.
        QVERIFY(startPausedBuild(other, b.f.dataPath(), 7));
        // This workstation builds N while the other one is still paused.
        const NewYear::BuildResult mine = b.build();
        QVERIFY2(mine.ok && !mine.alreadyThere, qPrintable(mine.error.english));
        // "go" resumes the paused builder, which must then find N in place.
        other.write("go\n");
        other.closeWriteChannel();
        QVERIFY(other.waitForFinished(60000));
        QCOMPARE(other.exitCode(), 0);
        // The other builder exits normally and reports "already there" instead of building a
        // second time.
        QCOMPARE(QString::fromUtf8(other.readAllStandardOutput()).trimmed(), QStringLiteral("already there"));
        // One year, carried once.
        QCOMPARE(b.rows(N, QStringLiteral("Olddept"), QStringLiteral("count(*)"), QStringLiteral("1")),
                 QStringList{QStringLiteral("9")});
        QCOMPARE(b.rows(N, QStringLiteral("FGood"), QStringLiteral("count(*)"), QStringLiteral("1")),
                 QStringList{QStringLiteral("3")});
        compareFigures(b.figuresOf(N), before);
        // Building it again uses it as it is.
        const NewYear::BuildResult again = b.build();
        // A further build finds N in place and reports alreadyThere.
        QVERIFY(again.ok && again.alreadyThere);
    }

    // The Options tab's button asks, builds the year after the open one from
    // it in the new-year window, and opens it; declined, nothing is built.
    void newYearButton_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<bool>("manager");
        QTest::newRow("built, English") << true << false << true;
        QTest::newRow("built, Arabic") << true << true << true;
        QTest::newRow("declined") << false << false << true;
        // Without manager mode the password box holds a wrong password.
        QTest::newRow("without manager mode") << true << false << false;
    }
    void newYearButton()
    {
        QFETCH(bool, yes);
        QFETCH(bool, arabic);
        QFETCH(bool, manager);
        Books b;
        QVERIFY(b.fillPrevious());
        const Figures before = b.figuresOf(P);
        // The previous year's file is detached from this session before the program under test
        // starts on the same data directory.
        b.db().detachFile(b.db().yearFile(P));
        QTemporaryDir tmp;
        // The program runs with its own executable and configuration directories under a temporary
        // directory, over this case's data.
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), b.f.dataPath());
        QVERIFY(p.start());
        p.window->SetMyArabic(arabic);
        if (manager)
            p.clearPassEdit();
        else
            p.passEdit()->setText(QStringLiteral("not the password"));
        QCOMPARE(p.session->db.boundYear(), P);
        p.answerYes = yes;
        QVERIFY(p.tab->MkNewYear->isEnabled());
        p.tab->MkNewYear->click();
        // The question is asked in every case, before the password is checked.
        QVERIFY(p.questions.contains(QStringLiteral("Do you want to create The year %1?  ").arg(N)));
        if (!manager)
            QVERIFY(p.warnings.contains(QStringLiteral("You can not make new year without password")));
        // Declined or without the password: N is not stored and P stays bound.
        if (!yes || !manager) {
            QVERIFY(!b.yearStored(N));
            QCOMPARE(p.session->db.boundYear(), P);
            return;
        }
        QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
        QCOMPARE(p.session->db.boundYear(), N);
        // After a build the program has moved to the new year, both in the database binding and in
        // its state.
        QCOMPARE(p.state.OpenYear, N);
        auto *report = p.window->findChild<TNewYearForm *>();
        QVERIFY(report);
        QVERIFY(report->OkNewBtn->isVisibleTo(report));
        // The report shows only the memo in the window's language.
        QCOMPARE(report->EnMemo->isVisibleTo(report), !arabic);
        QCOMPARE(report->ArMemo->isVisibleTo(report), arabic);
        // A screenshot of the report for each language goes to the directory in
        // MORVANE_TEST_OUTPUT, or /tmp when it is unset.
        const QString shot = qEnvironmentVariable("MORVANE_TEST_OUTPUT", QStringLiteral("/tmp"))
                             + QStringLiteral("/newyear-%1.png").arg(arabic ? QStringLiteral("ar") : QStringLiteral("en"));
        QDir().mkpath(QFileInfo(shot).path());
        report->grab().save(shot);
        compareFigures(b.figuresOf(N), before);
    }

    // A previous year that cannot be read is reported, never replaced by a
    // first year that would start the books from nothing.
    void initRefusesAnUnreadablePreviousYear()
    {
        // Spoiling the year needs a year stored as a file.
        SKIP_ON_SERVER("a year on the server is a schema, not a file that can be spoilt");
        if (!cliAvailable())
            QSKIP("MORVANE_CLI is not set");
        Books b;
        const QString file = b.db().yearFile(P);
        b.db().detachFile(file);
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Overwrites the year file with 4096 repeated bytes so it can no longer be opened as a
        // year.
        f.write(QByteArray(4096, '\x5A'));
        f.close();
        const CliRun run = runCli({QStringLiteral("--config"), b.f.configDir(), QStringLiteral("--data"), b.f.dataPath(),
                                   QStringLiteral("init"), QStringLiteral("--year"), QString::number(N)});
        // Exit code 1, and the error names the unreadable file in native separators.
        QCOMPARE(run.code, 1);
        QVERIFY2(run.err.contains(QDir::toNativeSeparators(file)), qPrintable(run.err));
        // No directory for N is created.
        QVERIFY(!QFileInfo::exists(b.db().yearDir(N)));
    }

    void initPrintsWhatWasCarried()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI is not set");
        Books b;
        QVERIFY(b.fillPrevious());
        const QStringList previous = b.dump(P);
        b.db().detachFile(b.db().yearFile(P));
        const CliRun run = runCli({QStringLiteral("--config"), b.f.configDir(), QStringLiteral("--data"), b.f.dataPath(),
                                   QStringLiteral("init"), QStringLiteral("--year"), QString::number(N)});
        QVERIFY2(run.code == 0, qPrintable(run.err));
        std::map<QString, QString> values;
        // Lines are read as key=value, split at the first "=", so a value may itself hold "=".
        for (const QString &line : run.out)
            if (line.contains(QLatin1Char('=')))
                values[line.section(QLatin1Char('='), 0, 0)] = line.section(QLatin1Char('='), 1);
        // Each carried figure is printed, even though some are checked only for being there.
        for (const char *name : {"Accounts", "Cash", "Goods", "Items", "Employees"})
            QVERIFY2(values.count(QString::fromLatin1(name)), name);
        QCOMPARE(values[QStringLiteral("Cash")].toDouble(), 536.0);
        QCOMPARE(values[QStringLiteral("Goods")].toDouble(), 86.0);
        QCOMPARE(values[QStringLiteral("Items")], QStringLiteral("3"));
        QCOMPARE(values[QStringLiteral("Employees")], QStringLiteral("1"));
        // N may be stored in a year directory or in its storage, depending on the data store.
        QVERIFY(YearStore::yearExists(b.f.dataPath(), N) || b.yearStored(N));
        QCOMPARE(b.dump(P), previous);
        const CliRun again = runCli({QStringLiteral("--config"), b.f.configDir(), QStringLiteral("--data"),
                                     b.f.dataPath(), QStringLiteral("init"), QStringLiteral("--year"), QString::number(N)});
        QCOMPARE(again.code, 0);
        // A second init exits with code 0 and reports N as already there.
        QVERIFY(again.out.contains(QStringLiteral("year %1: already there").arg(N)));
    }
};

QTEST_MAIN(TestNewYear)
#include "tst_newyear.moc"
