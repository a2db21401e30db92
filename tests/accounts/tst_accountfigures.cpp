/*
 * Checks the account figures of the accounts tab without any window, against a fixture database.
 * Each test builds a Books object: it opens a TableFixture, binds a TDbForm to the shared and
 * current-year tables, and hangs AccountBalances, AccountStatement and CashBox on that data
 * module. Movements are written as short words through add(), and then the results of rebuild,
 * show, figures, printable and movements are compared with sums worked out by hand. The list read
 * by listed() holds only what the last rebuild() or show() wrote, so tests call one of them before
 * reading it. Data-driven cases pair each _data method with the QFETCH columns of its test.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "accounts/AccountBalances.h"
#include "accounts/CashBox.h"
#include "accounts/Statement.h"
#include "data/DataModule.h"

#include <QtTest>

// The figures of the accounts tab without a window: the accounts list and
// its totals, one account's statement with its printable lines, and the cash
// box of each period, on the table objects of the data module.
class TestAccountFigures : public QObject {
    Q_OBJECT

    static constexpr int Year = TableFixture::Year;

    // One set of books per test. Members are initialised in declaration order, so f must come
    // before dm, and dm before the three figure objects built on it.
    struct Books {
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        AccountBalances balances{dm};
        AccountStatement statement{dm};
        CashBox cash{dm};
        // Numbers every movement in turn from 1, whatever its kind, so invoice and voucher numbers
        // differ within one Books.
        int nextNo = 1;

        // By default today is the fifteenth of the third month of the fixture year, with two
        // decimals. The state is filled in before the data module binds its shared and year
        // tables.
        explicit Books(const QDate &today = QDate(Year, 3, 15), int decimals = 2)
        {
            f.state.OpenYear = Year;
            f.state.DecimalCount = decimals;
            f.state.clock.setToday(today);
            f.state.MyArabic = false;
            dm.bindShared();
            dm.bindYear(Year);
        }

        // One movement as a short word: KIND[flag]:AMOUNT[@D/M]
        //   S sale, I purchase, T return to us, F return from us; flag 1 on
        //     account, 0 cash, nothing: cash with an empty cash column
        //   C receipt, P payment; flag * starred, ~ star never set
        //   O<no> old debt row <no>;  E salary of every month
        bool add(const QString &name, const QString &word)
        {
            // For "S1:500@2/3", head is "S1" and rest is "500@2/3". A word with no colon leaves
            // rest empty, so the amount becomes 0.
            const QString head = word.section(QLatin1Char(':'), 0, 0);
            const QString rest = word.section(QLatin1Char(':'), 1);
            const double amount = rest.section(QLatin1Char('@'), 0, 0).toDouble();
            // A word without '@' is dated the first day of the third month of Year.
            QDate date(Year, 3, 1);
            if (rest.contains(QLatin1Char('@'))) {
                const QString dm = rest.section(QLatin1Char('@'), 1);
                // The date part reads D/M or D/M/Y. For "@15/3" the third section is empty, so
                // Year is used: day 15 of month 3.
                date = QDate(dm.section(QLatin1Char('/'), 2).isEmpty() ? Year : dm.section(QLatin1Char('/'), 2).toInt(),
                             dm.section(QLatin1Char('/'), 1, 1).toInt(), dm.section(QLatin1Char('/'), 0, 0).toInt());
            }
            // head must not be empty, because the kind is its first character. Anything after that
            // character is the flag, for example "1", "*", "~" or a row number.
            const QChar kind = head.at(0);
            const QString flag = head.mid(1);
            // The number is used up even when the kind is unknown or the insert fails.
            const int no = nextNo++;
            switch (kind.unicode()) {
            case 'S':
            case 'T':
            case 'F': {
                // Sales and both kinds of return share one column layout; only the table differs.
                const char *table = kind == QLatin1Char('S') ? "Sales" : kind == QLatin1Char('T') ? "BToUsS" : "BFromUsS";
                // An empty flag stores an empty string in CASH, not NULL; otherwise it stores the
                // flag text, such as "1" or "0".
                return f.exec(f.year(table),
                              QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                             "VALUES (?, ?, ?, ?, ?, 'F')"),
                              {no, name, date, amount, flag.isEmpty() ? QVariant(QString()) : QVariant(flag)});
            }
            // Purchases keep InvoiceNo as text and name the column Cash, not CASH.
            case 'I':
                return f.exec(f.year("Invoices"),
                              QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) "
                                             "VALUES (?, ?, ?, ?, ?)"),
                              {date, name, QString::number(no), amount, flag.isEmpty() ? QVariant(QString()) : QVariant(flag)});
            case 'C':
            case 'P':
                // Receipts go to Credit and payments to Pay. The Star column gets NULL for "~", a
                // single space when there is no flag, and the flag text (for example "*")
                // otherwise.
                return f.exec(f.year(kind == QLatin1Char('C') ? "Credit" : "Pay"),
                              QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) "
                                             "VALUES (?, ?, '', ?, ?, 'F', ?)"),
                              {QString::number(no), name, amount, date,
                               flag == QLatin1String("~") ? QVariant() : QVariant(flag.isEmpty() ? QStringLiteral(" ") : flag)});
            // The old debt row number is the flag itself, not nextNo. The row is dated the last
            // day of the year before Year.
            case 'O':
                return f.exec(f.year("Olddept"),
                              QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, '', ?, ?)"),
                              {flag.toInt(), name, amount, QDate(Year - 1, 12, 31)});
            // Builds one row: Name plus twelve month columns "1" to "12", each holding the amount.
            // The dialect quotes the numeric column names.
            case 'E': {
                QStringList cols{QStringLiteral("Name")};
                QStringList marks{QStringLiteral("?")};
                QVariantList values{name};
                for (int m = 1; m <= 12; ++m) {
                    cols << f.db.dialect().identifier(QString::number(m));
                    marks << QStringLiteral("?");
                    values << amount;
                }
                // The literal "%1" is passed back in through arg, so f.exec can still put the
                // table name there. The other two markers take the column list and the question
                // marks.
                return f.exec(f.year("EmpS"),
                              QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                  .arg(QStringLiteral("%1"), cols.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                              values);
            }
            }
            // An unknown kind letter writes nothing and fails.
            return false;
        }
        // Stops at the first word that fails. Rows from the earlier words stay in the table.
        bool add(const QString &name, const QStringList &words)
        {
            for (const QString &w : words)
                if (!add(name, w))
                    return false;
            return true;
        }
        // Maps name to balance as the list shows them. If the read fails, a "<failed>" key is
        // added, so any comparison with an expected map fails visibly.
        QMap<QString, double> listed(const AccountBalances::Filter &filter = {})
        {
            bool ok = false;
            QMap<QString, double> out;
            for (const auto &a : balances.accounts(filter, &ok))
                out.insert(a.name, a.balance);
            if (!ok)
                out.insert(QStringLiteral("<failed>"), 0);
            return out;
        }
        // Drops the current-year copy of the table, so any later sum over it fails.
        bool drop(const char *table)
        {
            return f.sql.DoSql(QStringLiteral("DROP TABLE %1").arg(f.db.sqlName(f.year(table))));
        }
    };

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // ---- one account -----------------------------------------------------------

    void statement_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("movements");
        QTest::addColumn<double>("debit");
        QTest::addColumn<double>("credit");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("side");

        // S1:500 on account debits 500, S0:300 is a cash sale and stays out, and C:200 credits
        // 200. The balance is 200 − 500 = −300, on the Dept side.
        QTest::newRow("customer owing 300") << "ALI" << QStringList{"S1:500", "S0:300", "C:200"} << 500.0 << 200.0
                                            << -300.0 << "Dept";
        QTest::newRow("starred receipt changes nothing")
            << "ALI" << QStringList{"S1:500", "S0:300", "C:200", "C*:150"} << 500.0 << 200.0 << -300.0 << "Dept";
        // "~" leaves Star NULL; this receipt still counts as an ordinary one.
        QTest::newRow("receipt whose star was never set counts")
            << "ALI" << QStringList{"S1:500", "C~:200"} << 500.0 << 200.0 << -300.0 << "Dept";
        // I1:1000 credits 1000, the return F1:100 debits 100, and the cash purchase I0:50 stays
        // out. 1000 − 100 = 900, on the Credit side.
        QTest::newRow("supplier owed 900") << "BASIM TRADING" << QStringList{"I1:1000", "F1:100", "I0:50"} << 100.0
                                           << 1000.0 << 900.0 << "Credit";
        // Old debt row 25 joins the debit side: 500 + 50 = 550.
        QTest::newRow("old debt row 25") << "ALI" << QStringList{"S1:500", "O25:50"} << 550.0 << 0.0 << -550.0
                                         << "Dept";
        // A negative old debt lands on the credit side as a positive 70.
        QTest::newRow("old debt the shop owes") << "ALI" << QStringList{"O30:-70"} << 0.0 << 70.0 << 70.0 << "Credit";
        // Rows 0 and 20 carry the customer's name but both stay out, so the debit is the sale of
        // 500 alone.
        QTest::newRow("capital row 0 named like the customer")
            << "ALI" << QStringList{"S1:500", "O0:1000", "O20:5"} << 500.0 << 0.0 << -500.0 << "Dept";
        // Checks that quotes and & in the name do not break the queries. The return T1:20 credits
        // 20, and the payment P:10 debits 10: 120 + 10 = 130 against 20, giving −110.
        QTest::newRow("quotes and ampersand") << "O'NEIL & SONS" << QStringList{"S1:120", "T1:20", "P:10"} << 130.0
                                              << 20.0 << -110.0 << "Dept";
        // Today falls in the third month, so only the first two months of salary count: 200
        // credit. The payment of 50 is the debit, leaving 150 on the Credit side.
        QTest::newRow("employee's salaries") << "SAMI" << QStringList{"E:100", "P:50"} << 50.0 << 200.0 << 150.0
                                             << "Credit";
        // Equal sides give a balance of exactly 0 and an empty side text.
        QTest::newRow("settled: zero, no side") << "ALI" << QStringList{"S1:100", "C:100"} << 100.0 << 100.0 << 0.0
                                                << "";
    }

    void statement()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, movements);
        QFETCH(double, debit);
        QFETCH(double, credit);
        QFETCH(double, balance);
        QFETCH(QString, side);
        Books b;
        QVERIFY(b.add(name, movements));
        // Someone else's movements never enter the account.
        QVERIFY(b.add(QStringLiteral("ALIA"), QStringList{"S1:7", "C:3", "O21:9"}));
        // Rebuilding first puts the account in the list, so the comparison at the end checks what
        // show() wrote there.
        QVERIFY(b.balances.rebuild());
        const Result r = b.statement.show(name);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value("Dept").toDouble(), debit);
        QCOMPARE(r.value("Credit").toDouble(), credit);
        QCOMPARE(r.value("Balance").toDouble(), balance);
        QCOMPARE(r.value("Side").toString(), side);
        // The list carries the same balance as the statement.
        QCOMPARE(b.listed().value(name, -12345), balance);
    }

    void printableStatement()
    {
        Books b;
        // Credit is 100 + 100 + 15 = 215 and debit is 40 + 25 = 65, giving 150 on the Credit side.
        // Row 0 stays out.
        QVERIFY(b.add(QStringLiteral("SAMI"), QStringList{"E:100", "S1:40@2/3", "C:15@5/3", "O22:25", "O0:999"}));
        QVERIFY(b.balances.rebuild());
        QVERIFY(b.statement.show(QStringLiteral("SAMI")));
        bool ok = false;
        const QList<AccountStatement::Line> lines = b.statement.printable(&ok);
        QVERIFY(ok);
        QStringList got;
        // Flattens each line to kind|number|date|debit|credit. A side whose optional is unset
        // becomes an empty field.
        for (const auto &l : lines)
            got << QStringLiteral("%1|%2|%3|%4|%5")
                       .arg(l.kind, l.number, l.date.toString(Qt::ISODate),
                            l.debit ? QString::number(*l.debit) : QString(),
                            l.credit ? QString::number(*l.credit) : QString());
        // Salary entries of January and February (today is in March), the
        // old debts as one number on the debit side; row 0 is the shop's.
        QCOMPARE(got, (QStringList{"Credit Sales -|2|2024-03-02|40|", "Credit Vo. +|3|2024-03-05||15",
                                   "Salaries +|1|2024-01-31||100", "Salaries +|2|2024-02-28||100",
                                   "Old Dept -|22|2023-12-31|25|", "______________________||||",
                                   "Credit 150.00||||"}));
    }

    void statementArabicBalanceLine()
    {
        Books b;
        // The language is switched after the books are built but before show(), and the captions
        // and balance line follow it.
        b.f.state.MyArabic = true;
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{"S1:1500"}));
        QVERIFY(b.statement.show(QStringLiteral("ALI")));
        bool ok = false;
        const auto lines = b.statement.printable(&ok);
        QVERIFY(ok);
        QCOMPARE(lines.first().kind, QStringLiteral("فواتير بيع مؤجلة -"));
        // The balance line carries the amount with the two decimals set in Books.
        QCOMPARE(lines.last().kind, QStringLiteral("مدين   1500.00"));
    }

    void aFailingSumIsAnErrorAndKeepsTheAccount()
    {
        Books b;
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{"S1:500"}));
        QVERIFY(b.balances.rebuild());
        // Dropping the returns table makes one of the statement's sums fail.
        QVERIFY(b.drop("BToUsS"));
        AccountStatement::Sums sums;
        // The −1 sentinel shows whether show() writes sums when it fails.
        sums.sales = -1;
        const Result r = b.statement.show(QStringLiteral("ALI"), &sums);
        QVERIFY(!r.ok());
        QVERIFY(!r.text(false).isEmpty());
        QVERIFY(!r.text(true).isEmpty());
        QVERIFY(!r.value("Balance").isValid());
        QCOMPARE(sums.sales, -1.0);   // nothing handed out
        // The list still holds ALI at −500 from the rebuild before the failure.
        QCOMPARE(b.listed(), (QMap<QString, double>{{"ALI", -500}}));
        // The list cannot be built either, and says so.
        const Result list = b.balances.rebuild();
        QVERIFY(!list.ok());
        QVERIFY(!b.balances.totalsOverAllAccounts().ok());
    }

    void anAccountWithoutMovementLeavesTheList()
    {
        Books b;
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{"S1:500"}));
        QVERIFY(b.add(QStringLiteral("ZERO"), QStringList{"S1:100", "C:100"}));
        QVERIFY(b.balances.rebuild());
        // The delete goes straight to the table, so the list still shows ALI until show() reads
        // the account again.
        QVERIFY(b.f.exec(b.f.year("Sales"), QStringLiteral("DELETE FROM %1 WHERE Company = ?"), {QStringLiteral("ALI")}));
        QVERIFY(b.statement.show(QStringLiteral("ALI")));
        QVERIFY(b.statement.show(QStringLiteral("ZERO")));
        // ALI has nothing left and leaves the list. ZERO is settled but still listed, because the
        // unfiltered list shows zero balances.
        QCOMPARE(b.listed(), (QMap<QString, double>{{"ZERO", 0}}));
    }

    // ---- the list ----------------------------------------------------------------

    void accountsList()
    {
        Books b;
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{"S1:500", "C:200"}));
        QVERIFY(b.add(QStringLiteral("AHMAD"), QStringList{"I1:80"}));
        QVERIFY(b.add(QStringLiteral("O'NEIL & SONS"), QStringList{"S1:40"}));
        QVERIFY(b.add(QStringLiteral("BADR"), QStringList{"S1:100", "C:100"}));
        // No name: a walk-in sale on account and a voucher enter no account;
        // the shop's own rows (capital, goods, cash) never either.
        QVERIFY(b.add(QString(), QStringList{"S1:60", "C:10"}));
        // Old debt rows 2 and 0 are the shop's own, so CASH never becomes an account.
        QVERIFY(b.add(QStringLiteral("CASH"), QStringList{"O2:1000", "O0:5000"}));
        // A starred receipt is STAR's only movement, and it is not counted, so STAR gets no
        // account.
        QVERIFY(b.add(QStringLiteral("STAR"), QStringList{"C*:10"}));
        const Result r = b.balances.rebuild();
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        // The unfiltered list keeps BADR at 0 and leaves out the nameless rows, CASH and STAR.
        QCOMPARE(b.listed(),
                 (QMap<QString, double>{{"AHMAD", 80}, {"ALI", -300}, {"BADR", 0}, {"O'NEIL & SONS", -40}}));
        // The filter is a name prefix and a flag; with the flag true, zero balances are hidden. Of
        // the four accounts only BADR is zero, so {"", true} lists 3.
        QCOMPARE(b.listed({QStringLiteral("A"), true}), (QMap<QString, double>{{"AHMAD", 80}, {"ALI", -300}}));
        QCOMPARE(b.listed({QStringLiteral("O'"), false}), (QMap<QString, double>{{"O'NEIL & SONS", -40}}));
        QCOMPARE(b.listed({QString(), true}).size(), 3);

        // The box of the screen sums what it lists; what is handed on sums
        // every account.
        const auto shown = b.balances.totals({QStringLiteral("A"), true});
        QVERIFY(shown);
        QCOMPARE(shown->positive, 80.0);
        QCOMPARE(shown->negative, -300.0);
        AccountBalances::Totals all;
        // Over all accounts, the negative side is −300 − 40 = −340, and Sum is 80 − 340 = −260.
        const Result handed = b.balances.totalsOverAllAccounts(&all);
        QVERIFY(handed.ok());
        QCOMPARE(all.positive, 80.0);
        QCOMPARE(all.negative, -340.0);
        QCOMPARE(handed.value("Sum").toDouble(), -260.0);
    }

    void zeroFilter_data()
    {
        // Each row sets the balance either at half a unit of the last decimal, which is hidden by
        // the zero filter, or at a full unit, which stays shown.
        QTest::addColumn<int>("decimals");
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("shown");
        QTest::newRow("3 decimals, 0.0005 hidden") << 3 << 0.0005 << false;
        QTest::newRow("3 decimals, 0.001 shown") << 3 << 0.001 << true;
        QTest::newRow("3 decimals, -0.0005 hidden") << 3 << -0.0005 << false;
        QTest::newRow("2 decimals, 0.005 hidden") << 2 << 0.005 << false;
        QTest::newRow("2 decimals, -0.01 shown") << 2 << -0.01 << true;
    }

    void zeroFilter()
    {
        QFETCH(int, decimals);
        QFETCH(double, balance);
        QFETCH(bool, shown);
        Books b(QDate(Year, 3, 15), decimals);
        // The amount is written with four decimals, so 0.0005 reaches the table. A receipt of that
        // amount gives a balance of the same sign.
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{QStringLiteral("C:%1").arg(balance, 0, 'f', 4)}));
        QVERIFY(b.balances.rebuild());
        QCOMPARE(b.listed({QString(), true}).contains(QStringLiteral("ALI")), shown);
        // Without the zero filter the account stays listed whatever its size.
        QVERIFY(b.listed().contains(QStringLiteral("ALI")));
    }

    void workingTablesBelongToOneWorkstation()
    {
        // The first workstation builds both its account list and its cash list before the second
        // one starts.
        Books a;
        QVERIFY(a.add(QStringLiteral("ALI"), QStringList{"S1:500", "S0:70"}));
        QVERIFY(a.balances.rebuild());
        QVERIFY(a.cash.show(CashBox::Period::All, QDate()));

        // A second workstation on the same books.
        Database db;
        SqlRunner sql{db};
        db.setDataPath(a.f.state.DataPath);
        db.bindYear(Year);
        // Copying the state gives the second workstation the same data path and open year.
        AppState state = a.f.state;
        TDbForm dm{db, sql, state};
        dm.bindShared();
        dm.bindYear(Year);
        AccountBalances other(dm);
        bool ok = false;
        // The second workstation has built nothing yet, so its list is empty although the first
        // built one.
        QCOMPARE(other.accounts({}, &ok).size(), 0);
        QVERIFY(a.add(QStringLiteral("BADR"), QStringList{"S1:5"}));
        // Its rebuild reads the shared movements, BADR included, and finds two accounts.
        QVERIFY(other.rebuild());
        CashBox otherCash(dm);
        // The cash sale is dated the first of the month and today is the fifteenth, so Today's
        // list has no rows.
        QVERIFY(otherCash.refillList(CashBox::Period::Today, QDate()));
        QCOMPARE(other.accounts({}, &ok).size(), 2);
        QCOMPARE(otherCash.movements(&ok).size(), 0);
        // The first keeps what it built.
        QCOMPARE(a.listed().size(), 1);
        QCOMPARE(a.cash.movements(&ok).size(), 1);
    }

    // ---- the cash box ------------------------------------------------------------

    void cashExample()
    {
        // Deposits are the opening 1000 + the cash sale 500 + the receipt 200 = 1700. Withdrawals
        // are the payment 300 + the cash purchase 400 = 700, giving a balance of 1000. The sale on
        // account is not cash.
        Books b;
        QVERIFY(b.add(QStringLiteral("CASH"), QStringList{"O2:1000"}));
        QVERIFY(b.add(QString(), QStringList{"S0:500"}));
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{"C:200", "P:300", "I0:400", "S1:999"}));
        CashBox::Figures f;
        const Result r = b.cash.show(CashBox::Period::All, QDate(), &f);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(f.withdrawals(), 700.0);
        QCOMPARE(f.deposits(), 1700.0);
        QCOMPARE(f.balance(), 1000.0);
        QCOMPARE(r.value("FirstCash").toDouble(), 1000.0);
        // The figures count exactly the rows the list shows.
        bool ok = false;
        const auto list = b.cash.movements(&ok);
        QVERIFY(ok);
        QStringList kinds;
        double out = 0, in = 0;
        for (const auto &m : list) {
            kinds << m.kind;
            out += m.dept;
            in += m.credit;
        }
        // There are four rows and no row for the opening cash, which is why it must be added back
        // to match the deposits.
        QCOMPARE(kinds, (QStringList{"S", "C", "D", "P"}));
        QCOMPARE(out, f.withdrawals());
        QCOMPARE(in + *f.openingCash, f.deposits());
    }

    void cashPeriods_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("period");
        QTest::addColumn<QDate>("day");
        QTest::addColumn<double>("withdrawals");
        QTest::addColumn<double>("deposits");
        QTest::addColumn<int>("rows");
        // The periods are stored as ints, because the data table holds them in int columns.
        const int All = int(CashBox::Period::All), Month = int(CashBox::Period::ThisMonth),
                  Today = int(CashBox::Period::Today), Day = int(CashBox::Period::Day),
                  UpTo = int(CashBox::Period::UpToDay);
        const QDate mar15(Year, 3, 15), dec20(Year, 12, 20);
        // Movements (see cashPeriods): opening cash 1000; 1/3 cash sale 100;
        // 15/3 starred payment 30 and payment 20; 20/3 cash purchase 40;
        // 31/12 return to us 5; 1/1 next year receipt 7; 15/3 credit sale 999.
        QTest::newRow("All") << mar15 << All << QDate() << 95.0 << 1107.0 << 6;
        QTest::newRow("Today leaves the opening cash out") << mar15 << Today << QDate() << 50.0 << 0.0 << 2;
        QTest::newRow("This Month") << mar15 << Month << QDate() << 90.0 << 100.0 << 4;
        QTest::newRow("This Month in December ends with the year") << dec20 << Month << QDate() << 5.0 << 0.0 << 1;
        QTest::newRow("Day") << mar15 << Day << QDate(Year, 3, 20) << 40.0 << 0.0 << 1;
        QTest::newRow("Up to day counts the opening cash") << mar15 << UpTo << QDate(Year, 3, 15) << 50.0 << 1100.0
                                                           << 3;
    }

    void cashPeriods()
    {
        QFETCH(QDate, today);
        QFETCH(int, period);
        QFETCH(QDate, day);
        QFETCH(double, withdrawals);
        QFETCH(double, deposits);
        QFETCH(int, rows);
        // today sets the clock, and Today and ThisMonth are measured from it.
        Books b(today);
        QVERIFY(b.add(QStringLiteral("CASH"), QStringList{"O2:1000"}));
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{"S0:100@1/3", "P*:30@15/3", "P:20@15/3", "I:40@20/3",
                                                          "T0:5@31/12", "C:7@1/1/2025", "S1:999@15/3"}));
        CashBox::Figures f;
        const Result r = b.cash.show(CashBox::Period(period), day, &f);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(f.withdrawals(), withdrawals);
        QCOMPARE(f.deposits(), deposits);
        QCOMPARE(r.value("Balance").toDouble(), deposits - withdrawals);
        // FirstCash is present exactly when the period counts the opening cash.
        QCOMPARE(r.value("FirstCash").isValid(), CashBox::countsOpeningCash(CashBox::Period(period)));
        bool ok = false;
        QCOMPARE(b.cash.movements(&ok).size(), rows);
    }

    void cashInvalidDate_data()
    {
        QTest::addColumn<int>("period");
        QTest::newRow("Day") << int(CashBox::Period::Day);
        QTest::newRow("Up to day") << int(CashBox::Period::UpToDay);
    }

    void cashInvalidDate()
    {
        QFETCH(int, period);
        Books b;
        QVERIFY(b.add(QStringLiteral("ALI"), QStringList{"S0:100", "P:20"}));
        CashBox::Figures f;
        // The sentinel shows that a failed show() leaves the figures untouched.
        f.sales = -1;
        // A null date is invalid for both Day and UpToDay. The error text must mention the date,
        // and the cash list stays empty.
        const Result r = b.cash.show(CashBox::Period(period), QDate(), &f);
        QVERIFY(!r.ok());
        QVERIFY2(r.text(false).contains(QStringLiteral("date")), qPrintable(r.text(false)));
        QVERIFY(!r.text(true).isEmpty());
        QVERIFY(!r.value("Balance").isValid());
        QCOMPARE(f.sales, -1.0);
        bool ok = false;
        QCOMPARE(b.cash.movements(&ok).size(), 0);
    }

    void cashFailingSumIsAnError()
    {
        Books b;
        QVERIFY(b.add(QString(), QStringList{"S0:100"}));
        // Dropping the returns-from-us table makes a cash sum fail, so both figures() and show()
        // report an error.
        QVERIFY(b.drop("BFromUsS"));
        const Result r = b.cash.figures(CashBox::Period::All, QDate());
        QVERIFY(!r.ok());
        QVERIFY(!r.value("Balance").isValid());
        QVERIFY(!b.cash.show(CashBox::Period::All, QDate()).ok());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestAccountFigures)
#include "tst_accountfigures.moc"
