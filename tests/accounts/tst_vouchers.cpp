/*
 * Tests voucher numbering, stars, the printed mark, the previous-data lock, the voucher list and
 * search, payment headings, old debts and salaries by calling VoucherOperations, OldDebts and
 * Salaries directly, with no windows. Each test builds a fresh Books fixture, which fixes today at
 * 15 March of the fixture year, English texts and first numbers of 1, then binds the data module's
 * shared and year tables. Tests often seed rows with raw SQL so they can set any number, date or
 * star. They then check both the returned Result and the rows read back through SQL or the table
 * objects. Most checks come as QtTest data rows fetched with QFETCH.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "accounts/OldDebts.h"
#include "accounts/Salaries.h"
#include "accounts/VoucherOperations.h"
#include "data/DataModule.h"

#include <QtTest>

// Vouchers, old debts, payment headings and salaries through the operations
// the voucher, old-debts and employees tabs call, on the data module's table
// objects and their rules.
class TestVouchers : public QObject {
    Q_OBJECT

    static constexpr int Year = TableFixture::Year;

    // Members are initialised in declaration order: f first, then dm from f's database, SQL helper
    // and state, then ops from dm. Moving a member above the one it is built from would hand it an
    // unconstructed object.
    struct Books {
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        VoucherOperations ops{dm};
        // The default today of 15 March makes a voucher dated 14 March "old" in the lock tests and
        // keeps the year open for new vouchers. Both first numbers start at 1 unless a test
        // overrides them.
        explicit Books(const QDate &today = QDate(Year, 3, 15))
        {
            f.state.OpenYear = Year;
            f.state.clock.setToday(today);
            f.state.MyArabic = false;
            f.state.NextPayNo = f.state.NextCreditNo = 1;
            dm.bindShared();
            dm.bindYear(Year);
        }
        // Maps a kind to the base name of its year table. Any kind other than Pay is taken as
        // Credit.
        static const char *file(VoucherKind k) { return k == VoucherKind::Pay ? "Pay" : "Credit"; }
        // Inserts a voucher row straight into the year table, bypassing VoucherOperations, so
        // history can have any number, date or star. Printed is always 'F'. The default star is a
        // single space, the unstarred value. Returns whether the insert succeeded.
        bool stored(VoucherKind k, const QString &no, const QString &name, const QString &about, double amount,
                    const QDate &date, const QString &star = QStringLiteral(" "))
        {
            // Values bind to the placeholders in order: number, name, About text, amount, date and
            // star.
            return f.exec(f.year(file(k)),
                          QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) VALUES "
                                         "(?, ?, ?, ?, ?, 'F', ?)"),
                          {no, name, about, amount, date, star});
        }
        // Reads one column of the kind's year table, sorted by Name and then No1. The where text
        // is pasted into the SQL unchanged, so only fixed test text is passed. A failing query is
        // not reported and just yields an empty list.
        QVariantList column(VoucherKind k, const char *col, const QString &where = QStringLiteral("1=1"))
        {
            QVariantList out;
            QSqlQuery q(f.db.connection());
            q.exec(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY Name, No1")
                       .arg(QString::fromLatin1(col), f.db.sqlName(f.year(file(k))), where));
            while (q.next())
                out << q.value(0);
            return out;
        }
        // The numbers a table object shows, in its order.
        static QStringList shown(Table *t, const char *field = "No1")
        {
            QStringList out;
            // Pending rows are an unsaved insert in the table object, so they are left out and
            // only stored vouchers are compared.
            for (int r = 0; r < t->rowCount(); ++r)
                if (!t->isPendingRow(r))
                    out << t->valueAt(r, QString::fromLatin1(field)).toString();
            return out;
        }
    };

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // ---- numbering ---------------------------------------------------------

    void numbering_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("first");   // the year's first number
        QTest::addColumn<QStringList>("stored");
        QTest::addColumn<QStringList>("expected");   // the numbers two new vouchers get
        // Columns: kind (cast to VoucherKind), the state's next number for both kinds, numbers
        // already stored, and the two numbers expected from two newVoucher calls.
        QTest::newRow("first number 100, empty year") << 0 << 100 << QStringList{} << QStringList{"100", "101"};
        QTest::newRow("receipts from 100") << 1 << 100 << QStringList{} << QStringList{"100", "101"};
        // Stored numbers are text. Expecting 10 after "8" and "9" shows the highest number is
        // found numerically, since as text "9" sorts above "10".
        QTest::newRow("after 9 comes 10") << 0 << 1 << QStringList{"8", "9"} << QStringList{"10", "11"};
        // A stored number above the first number wins: 250 + 1 = 251, then 252.
        QTest::newRow("stored above the first number") << 1 << 100 << QStringList{"250"} << QStringList{"251", "252"};
        // 4294967296 is 2^32, so the next number must not pass through a 32-bit integer.
        QTest::newRow("beyond 32 bits") << 0 << 1 << QStringList{"4294967296"}
                                        << QStringList{"4294967297", "4294967298"};
        // A first number of 0 still yields 1 and 2.
        QTest::newRow("no first number known") << 0 << 0 << QStringList{} << QStringList{"1", "2"};
    }

    void numbering()
    {
        QFETCH(int, kind);
        QFETCH(int, first);
        QFETCH(QStringList, stored);
        QFETCH(QStringList, expected);
        Books b;
        const VoucherKind k = VoucherKind(kind);
        // Both counters are set so the row applies whichever kind it names.
        b.f.state.NextPayNo = b.f.state.NextCreditNo = first;
        for (const QString &no : stored)
            QVERIFY(b.stored(k, no, QStringLiteral("OLD") + no, QString(), 1, QDate(Year, 3, 1)));
        QStringList got;
        // The second call must continue from the voucher the first call stored.
        for (int i = 0; i < 2; ++i) {
            const Result r = b.ops.newVoucher(k);
            QVERIFY2(r.ok(), qPrintable(r.text(false)));
            got << r.value(QStringLiteral("No1")).toString();
        }
        QCOMPARE(got, expected);
        // Stored at once, dated today, and current.
        QCOMPARE(b.column(k, "No1", QStringLiteral("Name = '' OR Name IS NULL")).size(), 2);
        // After the calls the kind's table object sits on the last new voucher, dated today (15
        // March).
        QCOMPARE(VoucherRules::of(b.dm).table(k)->asString(QStringLiteral("No1")), expected.last());
        QCOMPARE(VoucherRules::of(b.dm).table(k)->asDate(QStringLiteral("Date1")), QDate(Year, 3, 15));
    }

    // With 9999999999 stored there is no next number. newVoucher must fail with a message naming
    // that number and a non-empty text(true) message. Nothing new may be stored, and the table
    // must not be left in edit mode.
    void lastNumberIsRefusedNotWrapped()
    {
        Books b;
        QVERIFY(b.stored(VoucherKind::Pay, QStringLiteral("9999999999"), QStringLiteral("TOP"), QString(), 1,
                         QDate(Year, 3, 1)));
        const Result r = b.ops.newVoucher(VoucherKind::Pay);
        QVERIFY(!r.ok());
        QVERIFY2(r.text(false).contains(QStringLiteral("9999999999")), qPrintable(r.text(false)));
        QVERIFY(!r.text(true).isEmpty());
        QCOMPARE(b.column(VoucherKind::Pay, "No1"), QVariantList{QStringLiteral("9999999999")});
        QVERIFY(!b.dm.PayTable->isEditing());
    }

    // ---- star, printed mark, names -------------------------------------------

    void star_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("about");
        QTest::addColumn<QString>("star");
        // Columns: name, About text, and the star expected after saving. An asterisk at the start
        // of About or anywhere in the name stars the voucher; otherwise the star is a single
        // space.
        QTest::newRow("About *RENT") << "LANDLORD"
                                     << "*RENT"
                                     << "*";
        QTest::newRow("asterisk in the name") << "*OFFICE"
                                              << "TEA"
                                              << "*";
        QTest::newRow("no asterisk") << "ALI"
                                     << "RENT"
                                     << " ";
        // A starred voucher is saved even with no name, unlike unstarredAmountNeedsAName.
        QTest::newRow("only the asterisk, no name") << ""
                                                    << "*"
                                                    << "*";
    }

    void star()
    {
        QFETCH(QString, name);
        QFETCH(QString, about);
        QFETCH(QString, star);
        Books b;
        QVERIFY(b.ops.newVoucher(VoucherKind::Pay));
        // Fields given as {} are left as they are, as removingTheAsteriskClearsTheStar shows with
        // the name. Here the date stays the one newVoucher set.
        const Result r =
            b.ops.saveVoucher(VoucherKind::Pay, {.name = name, .about = about, .amount = 75.5, .date = {}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Star")).toString(), star);
        // The star must be stored as well as reported in the Result.
        QCOMPARE(b.column(VoucherKind::Pay, "Star"), QVariantList{star});
    }

    // Saves "ali" with About "*RENT" and marks the row printed behind the operations' back. It
    // then saves again with About "RENT". The star must go back to a space, the name stays "ALI"
    // in capitals, and Printed returns to 'F', so the voucher appears in notPrinted.
    void removingTheAsteriskClearsTheStar()
    {
        Books b;
        QVERIFY(b.ops.newVoucher(VoucherKind::Credit));
        QVERIFY(b.ops.saveVoucher(VoucherKind::Credit, {.name = QStringLiteral("ali"),
                                                        .about = QStringLiteral("*RENT"),
                                                        .amount = 10,
                                                        .date = {}}));
        // Printed since: any save makes it "not printed" again.
        QVERIFY(b.f.exec(b.f.year("Credit"), QStringLiteral("UPDATE %1 SET Printed = 'T'")));
        // saveVoucher works on the current voucher, so voucher 1 is made current first.
        QVERIFY(b.ops.findVoucher(VoucherKind::Credit, QStringLiteral("1")));
        const Result r = b.ops.saveVoucher(VoucherKind::Credit,
                                           {.name = {}, .about = QStringLiteral("RENT"), .amount = {}, .date = {}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Star")).toString(), QStringLiteral(" "));
        QCOMPARE(b.column(VoucherKind::Credit, "Name"), QVariantList{QStringLiteral("ALI")});
        QCOMPARE(b.column(VoucherKind::Credit, "Printed"), QVariantList{QStringLiteral("F")});
        QCOMPARE(b.ops.notPrinted(VoucherKind::Credit), QStringList{"1"});
    }

    // An unstarred voucher with an amount but no name is refused. The English message must mention
    // "*" and "name", and the other text must mention "*".
    void unstarredAmountNeedsAName()
    {
        Books b;
        QVERIFY(b.ops.newVoucher(VoucherKind::Pay));
        const Result r = b.ops.saveVoucher(VoucherKind::Pay,
                                           {.name = {}, .about = QStringLiteral("RENT"), .amount = 300, .date = {}});
        QVERIFY(!r.ok());
        QVERIFY2(r.text(false).contains(QLatin1Char('*')) && r.text(false).contains(QStringLiteral("name")),
                 qPrintable(r.text(false)));
        QVERIFY(r.text(true).contains(QLatin1Char('*')));
        // Nothing moved; what was typed is still there to be completed.
        QVERIFY(b.column(VoucherKind::Pay, "Amount").value(0).isNull());
        QVERIFY(b.dm.PayTable->isEditing());
        QCOMPARE(b.dm.PayTable->asDouble(QStringLiteral("Amount")), 300.0);
        QVERIFY(b.ops.saveVoucher(VoucherKind::Pay,
                                  {.name = QStringLiteral("o'neil"), .about = {}, .amount = {}, .date = {}}));
        // The apostrophe reaches the database intact and the name is stored in capitals.
        QCOMPARE(b.column(VoucherKind::Pay, "Name"), QVariantList{QStringLiteral("O'NEIL")});
    }

    // Fifty-one characters are one over the limit of 50 that the message must name. The save is
    // refused rather than storing a shortened name.
    void aTooLongNameIsRefusedNotCut()
    {
        Books b;
        QVERIFY(b.ops.newVoucher(VoucherKind::Pay));
        const Result r =
            b.ops.saveVoucher(VoucherKind::Pay,
                              {.name = QString(51, QLatin1Char('A')), .about = {}, .amount = 1, .date = {}});
        QVERIFY(!r.ok());
        QVERIFY(r.text(false).contains(QStringLiteral("50")));
    }

    // ---- the previous-data lock ----------------------------------------------

    void lock_data()
    {
        QTest::addColumn<bool>("changePrevData");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<bool>("last");
        QTest::addColumn<bool>("editable");
        QTest::addColumn<bool>("deletable");
        const QDate today(Year, 3, 15);
        // Columns: the "Change Prev. Data" option, the voucher's date, whether voucher 9 is the
        // highest stored number, and whether saving and deleting must succeed. An older date locks
        // both while the option is off. Today's voucher can always be changed but is deleted only
        // when it is the last.
        QTest::newRow("yesterday, option off") << false << today.addDays(-1) << true << false << false;
        QTest::newRow("yesterday, option on") << true << today.addDays(-1) << true << true << true;
        QTest::newRow("today, last") << false << today << true << true << true;
        QTest::newRow("today, not last") << false << today << false << true << false;
    }

    void lock()
    {
        QFETCH(bool, changePrevData);
        QFETCH(QDate, date);
        QFETCH(bool, last);
        QFETCH(bool, editable);
        QFETCH(bool, deletable);
        Books b;
        b.f.state.Options.ChangePrevData = changePrevData;
        QVERIFY(b.stored(VoucherKind::Pay, QStringLiteral("9"), QStringLiteral("ALI"), QString(), 5, date));
        // Voucher 10 is numerically above 9, so 9 is no longer the last.
        if (!last)
            QVERIFY(b.stored(VoucherKind::Pay, QStringLiteral("10"), QStringLiteral("ALI"), QString(), 5, date));
        QVERIFY(b.ops.findVoucher(VoucherKind::Pay, QStringLiteral("9")));
        const Result saved = b.ops.saveVoucher(VoucherKind::Pay, {.name = {}, .about = {}, .amount = 7, .date = {}});
        QCOMPARE(saved.ok(), editable);
        if (!editable)
            QCOMPARE(saved.text(false), QStringLiteral("You can not Modify Old Data (Options)"));
        // The save may leave the table editing. Cancelling puts deleteVoucher on the browsing
        // table.
        if (b.dm.PayTable->isEditing())
            b.dm.PayTable->cancel();
        const Result deleted = b.ops.deleteVoucher(VoucherKind::Pay);
        QCOMPARE(deleted.ok(), deletable);
        // Voucher 9 must remain exactly when the delete was refused.
        QCOMPARE(b.column(VoucherKind::Pay, "No1").contains(QStringLiteral("9")), !deletable);
    }

    // With today in the year after the open one, newVoucher is refused with the Arabic lock text
    // from text(true), and nothing is stored.
    void pastYearTakesNoNewVoucher()
    {
        Books b(QDate(Year + 1, 1, 2));
        const Result r = b.ops.newVoucher(VoucherKind::Credit);
        QVERIFY(!r.ok());
        QCOMPARE(r.text(true), QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ"));
        QVERIFY(b.column(VoucherKind::Credit, "No1").isEmpty());
    }

    // ---- the list of all vouchers and the search -------------------------------

    void list_data()
    {
        QTest::addColumn<int>("effect");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("about");
        QTest::addColumn<QStringList>("expected");
        // Columns: the effect filter (cast to VoucherOperations::Effect), name prefix, About
        // prefix, and the numbers expected. Effect 1 keeps unstarred vouchers (a null, empty or
        // space star), so starred voucher 2 is dropped. Effect 2 keeps only starred ones.
        QTest::newRow("all") << 0 << ""
                             << "" << QStringList{"1", "2", "3", "4", "5", "6", "7"};
        QTest::newRow("debts") << 1 << ""
                               << "" << QStringList{"1", "3", "4", "5", "6", "7"};
        QTest::newRow("no debts, AB") << 2 << "AB"
                                      << "" << QStringList{"2"};
        // Name matching ignores case: "ab" finds ABC.
        QTest::newRow("debts, AB") << 1 << "ab"
                                   << "" << QStringList{"1"};
        QTest::newRow("apostrophe") << 0 << "O'N"
                                    << "" << QStringList{"3"};
        // "%" and "_" must match only themselves, so "A%" finds "A%B" and not "AXB".
        QTest::newRow("percent is literal") << 0 << "A%"
                                            << "" << QStringList{"4"};
        QTest::newRow("underscore is literal") << 0 << "A_"
                                               << "" << QStringList{"5"};
        // About is matched as a prefix: "RE" finds RENT and "REPAIR*".
        QTest::newRow("about prefix") << 0 << ""
                                      << "RE" << QStringList{"1", "2"};
        QTest::newRow("about with quote") << 0 << ""
                                          << "10\"" << QStringList{"6"};
    }

    void list()
    {
        QFETCH(int, effect);
        QFETCH(QString, name);
        QFETCH(QString, about);
        QFETCH(QStringList, expected);
        Books b;
        const QDate d(Year, 3, 1);
        QVERIFY(b.stored(VoucherKind::Pay, "1", "ABC", "RENT", 1, d));
        QVERIFY(b.stored(VoucherKind::Pay, "2", "ABD", "REPAIR*", 1, d, "*"));
        QVERIFY(b.stored(VoucherKind::Pay, "3", "O'NEIL", "", 1, d));
        QVERIFY(b.stored(VoucherKind::Pay, "4", "A%B", "", 1, d));
        QVERIFY(b.stored(VoucherKind::Pay, "5", "A_B", "", 1, d));
        QVERIFY(b.stored(VoucherKind::Pay, "6", "AXB", "10\" PIPE", 1, d, ""));   // an empty star counts as blank
        // Voucher 7 has no star, About or date (all null). It still counts as unstarred under
        // effect 1.
        QVERIFY(b.f.exec(b.f.year("Pay"), QStringLiteral("INSERT INTO %1 (No1, Name, Amount) VALUES ('7', 'AZ', 1)")));
        const Result r = b.ops.showList(VoucherKind::Pay, VoucherOperations::Effect(effect), name, about);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        // The list's own order is not under test, so the numbers are sorted. Text sorting is
        // enough for single digits.
        QStringList got = Books::shown(b.dm.PayTable);
        got.sort();
        QCOMPARE(got, expected);
        // The Count reported must equal the rows actually shown.
        QCOMPARE(r.value(QStringLiteral("Count")).toInt(), expected.size());
        // Closing the list brings back all seven vouchers.
        QVERIFY(b.ops.closeList(VoucherKind::Pay));
        QCOMPARE(Books::shown(b.dm.PayTable).size(), 7);
    }

    void search_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("expected");
        // Text that is a stored number finds only that voucher.
        QTest::newRow("a number") << "10" << QStringList{"10"};
        // In the table's order, the key's: the number as text.
        QTest::newRow("a name prefix") << "al" << QStringList{"10", "9"};
        QTest::newRow("a name with a quote") << "o'n" << QStringList{"11"};
        // With empty text every voucher is shown, in key order as text, so "9" comes last.
        QTest::newRow("empty: every voucher") << "" << QStringList{"10", "11", "9"};
    }

    void search()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, expected);
        Books b;
        QVERIFY(b.stored(VoucherKind::Credit, "9", "ALI", "", 1, QDate(Year, 3, 1)));
        QVERIFY(b.stored(VoucherKind::Credit, "10", "ALAA", "", 1, QDate(Year, 3, 1)));
        QVERIFY(b.stored(VoucherKind::Credit, "11", "O'NEIL", "", 1, QDate(Year, 3, 1)));
        QVERIFY(b.ops.search(VoucherKind::Credit, text));
        QCOMPARE(Books::shown(b.dm.CreditTable), expected);
    }

    // ---- payment headings -------------------------------------------------------

    void headings()
    {
        Books b;
        // Headings come back sorted. An exact duplicate or an all-blank heading is refused.
        // Twenty-six characters are refused with the limit of 25 named. A second delete of the
        // same heading fails because it is already gone.
        QVERIFY(b.ops.addHeading(QStringLiteral("RENT")));
        QVERIFY(b.ops.addHeading(QStringLiteral("O'NEIL'S TEA")));
        QCOMPARE(b.ops.headings(), (QStringList{"O'NEIL'S TEA", "RENT"}));
        QVERIFY(!b.ops.addHeading(QStringLiteral("RENT")));
        QVERIFY(!b.ops.addHeading(QStringLiteral("   ")));
        const Result tooLong = b.ops.addHeading(QString(26, QLatin1Char('X')));
        QVERIFY(!tooLong.ok());
        QVERIFY(tooLong.text(false).contains(QStringLiteral("25")));
        QVERIFY(b.ops.deleteHeading(QStringLiteral("RENT")));
        QVERIFY(!b.ops.deleteHeading(QStringLiteral("RENT")));
        QCOMPARE(b.ops.headings(), QStringList{"O'NEIL'S TEA"});
    }

    // ---- old debts ---------------------------------------------------------------

    void reservedRows_data()
    {
        QTest::addColumn<QList<int>>("stored");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QStringList>("expected");   // No1:Name after the tab is shown
        // Columns: numbers of rows stored beforehand (each named ALI with 500), the Arabic switch,
        // and the expected "No1:Name" list. Rows 0, 1 and 2 are reserved and get names in the
        // interface language.
        QTest::newRow("empty table, English") << QList<int>{} << false << QStringList{"0:FM", "1:Stock", "2:Cash"};
        QTest::newRow("empty table, Arabic")
            << QList<int>{} << true
            << QStringList{QString::fromUtf8("0:الرأسمال"), QString::fromUtf8("1:البضاعة"),
                           QString::fromUtf8("2:الصندوق")};
        QTest::newRow("one party row is kept")
            << QList<int>{21} << false << QStringList{"0:FM", "1:Stock", "2:Cash", "21:ALI"};
        // A stored row 1 is kept as it is; only 0 and 2 are added.
        QTest::newRow("only the missing ones") << QList<int>{1} << false << QStringList{"0:FM", "1:ALI", "2:Cash"};
        QTest::newRow("nothing missing") << QList<int>{0, 1, 2} << false << QStringList{"0:ALI", "1:ALI", "2:ALI"};
    }

    void reservedRows()
    {
        QFETCH(QList<int>, stored);
        QFETCH(bool, arabic);
        QFETCH(QStringList, expected);
        Books b;
        b.f.state.MyArabic = arabic;
        // The seeded rows are dated 31 December of the previous year, like the reserved rows, so
        // the date check below holds for every row.
        for (int no : stored)
            QVERIFY(b.f.exec(b.f.year("Olddept"),
                             QStringLiteral("INSERT INTO %1 (No1, Name, Amount, Date1) VALUES (?, 'ALI', 500, ?)"),
                             {no, QDate(Year - 1, 12, 31)}));
        OldDebts old(b.dm);
        const Result r = old.insertReservedRows();
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QStringList got;
        QSqlQuery q(b.f.db.connection());
        QVERIFY(q.exec(QStringLiteral("SELECT No1, Name, Amount, Date1 FROM %1 ORDER BY No1")
                           .arg(b.f.db.sqlName(b.f.year("Olddept")))));
        while (q.next()) {
            got << q.value(0).toString() + QLatin1Char(':') + q.value(1).toString();
            QCOMPARE(q.value(3).toDate(), QDate(Year - 1, 12, 31));
            // Inserted reserved rows have amount 0, while seeded ALI rows keep 500.
            if (q.value(1).toString() != QLatin1String("ALI"))
                QCOMPARE(q.value(2).toDouble(), 0.0);
            else
                QCOMPARE(q.value(2).toDouble(), 500.0);
        }
        QCOMPARE(got, expected);
        // Only missing reserved numbers are inserted. For example, stored {1} gives 3 - 1 = 2 and
        // stored {21} gives 3.
        QCOMPARE(r.value(QStringLiteral("Inserted")).toInt(),
                 3 - int(std::count_if(stored.begin(), stored.end(), [](int n) { return n <= 2; })));
    }

    void setOldDebt()
    {
        Books b;
        OldDebts old(b.dm);
        QVERIFY(old.insertReservedRows());
        // A reserved row takes an amount without a name.
        Result r = old.setOldDebt(2, {.name = {}, .about = {}, .amount = 1500, .date = {}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        // Number 21 is a new party row, and its name comes back in capitals.
        r = old.setOldDebt(21, {.name = QStringLiteral("o'neil"), .about = {}, .amount = 500, .date = {}});
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Name")).toString(), QStringLiteral("O'NEIL"));
        // A party's row without a name would count in nobody's account.
        const Result noName = old.setOldDebt(22, {.name = {}, .about = {}, .amount = 40, .date = {}});
        QVERIFY(!noName.ok());
        QVERIFY(!noName.text(true).isEmpty());
        // Three reserved rows plus row 21. The refused row 22 was not stored.
        QCOMPARE(b.f.count(b.f.year("Olddept")), 4);
        QCOMPARE(b.f.sql
                     .scalar(
                         QStringLiteral("SELECT Amount FROM %1 WHERE No1 = 2").arg(b.f.db.sqlName(b.f.year("Olddept"))))
                     .toDouble(),
                 1500.0);
        // Closed while "Change Prev. Data" is off.
        b.f.state.Options.ChangePrevData = false;
        // Row 2 is dated 31 December of the year before (see reservedRows), so with the option off
        // it is refused with the lock text.
        const Result locked = old.setOldDebt(2, {.name = {}, .about = {}, .amount = 1, .date = {}});
        QCOMPARE(locked.text(false), QStringLiteral("You can not Modify Old Data (Options)"));
    }

    // ---- salaries ------------------------------------------------------------------

    void completedMonths_data()
    {
        QTest::addColumn<int>("openYear");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<int>("months");
        // Columns: the open year, today, and the months counted as completed. A month counts once
        // its last day is reached: 30 April gives 4 and 29 April gives 3.
        QTest::newRow("30 April") << 2024 << QDate(2024, 4, 30) << 4;
        QTest::newRow("29 April") << 2024 << QDate(2024, 4, 29) << 3;
        // 28 February counts as February's end even in the leap year 2024. This matches the
        // 2024-02-28 entry dates in salaryEntries.
        QTest::newRow("28 February, leap year") << 2024 << QDate(2024, 2, 28) << 2;
        QTest::newRow("27 February") << 2023 << QDate(2023, 2, 27) << 1;
        QTest::newRow("31 January") << 2024 << QDate(2024, 1, 31) << 1;
        QTest::newRow("15 January") << 2024 << QDate(2024, 1, 15) << 0;
        // A previous open year counts all 12 months, and a year that starts after today counts
        // none.
        QTest::newRow("a previous year") << 2023 << QDate(2024, 1, 5) << 12;
        QTest::newRow("a year built early") << 2025 << QDate(2024, 12, 31) << 0;
    }

    void completedMonths()
    {
        QFETCH(int, openYear);
        QFETCH(QDate, today);
        QFETCH(int, months);
        QCOMPARE(Salaries::completedMonths(openYear, today), months);
    }

    void monthLock_data()
    {
        QTest::addColumn<bool>("changePrevData");
        QTest::addColumn<int>("openYear");
        QTest::addColumn<QList<int>>("locked");
        // Columns: the option, the open year, and the months locked when today is 15 March of
        // Year. The option unlocks everything. In the current year only January and February are
        // locked; in any other year all twelve are.
        QTest::newRow("option on") << true << Year - 1 << QList<int>{};
        QTest::newRow("current year, March") << false << Year << QList<int>{1, 2};
        QTest::newRow("another year") << false << Year - 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    }

    void monthLock()
    {
        QFETCH(bool, changePrevData);
        QFETCH(int, openYear);
        QFETCH(QList<int>, locked);
        QList<int> got;
        for (int m = 1; m <= 12; ++m)
            if (Salaries::monthLocked(m, changePrevData, openYear, QDate(Year, 3, 15)))
                got << m;
        QCOMPARE(got, locked);
    }

    void salaryOfAClosedMonthIsRefused()
    {
        Books b;
        b.f.state.Options.ChangePrevData = false;
        Salaries s(b.dm);
        // March is open on 15 March, and the lower-case name is accepted.
        QVERIFY(s.setSalary(QStringLiteral("sami"), 3, 900));
        // "SAMI" in capitals reaches the same employee, since the table ends with one row.
        const Result february = s.setSalary(QStringLiteral("SAMI"), 2, 900);
        QVERIFY(!february.ok());
        QCOMPARE(february.text(false), Salaries::lockText());
        // Without a month the salary is set for every month, as salaryEntries shows with amal.
        // Here that includes the locked ones, so it is refused and NEW is not stored.
        QVERIFY(!s.setSalary(QStringLiteral("NEW"), std::nullopt, 900));
        QCOMPARE(b.f.count(b.f.year("EmpS")), 1);
        // February's column is named "2" and quoted through the database dialect. It stays 0 for
        // the one employee.
        QCOMPARE(b.f.sql
                     .scalar(QStringLiteral("SELECT %1 FROM %2")
                                 .arg(b.f.db.dialect().identifier("2"), b.f.db.sqlName(b.f.year("EmpS"))))
                     .toDouble(),
                 0.0);
    }

    void salaryEntries()
    {
        // Today 31 March completes January, February and March.
        Books b(QDate(Year, 3, 31));
        Salaries s(b.dm);
        QVERIFY(s.setSalary(QStringLiteral("zaid"), std::nullopt, 1000));
        QVERIFY(s.setSalary(QStringLiteral("amal"), std::nullopt, 800));
        // Month 2 overrides amal's all-months salary of 800 with 850.
        QVERIFY(s.setSalary(QStringLiteral("amal"), 2, 850));
        // rebuildEntries writes one entry per employee per completed month into ThETB. Entries are
        // numbered from 1 in name order and dated on each month's last day, with February ending
        // on the 28th.
        const Result r = s.rebuildEntries();
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Months")).toInt(), 3);
        QStringList got;
        QSqlQuery q(b.f.db.connection());
        QVERIFY(
            q.exec(QStringLiteral("SELECT Name, No1, Date1, amount FROM %1 ORDER BY No1").arg(b.dm.ThETB->sqlName())));
        while (q.next())
            got << QStringLiteral("%1 %2 %3 %4")
                       .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toDate().toString(Qt::ISODate))
                       .arg(q.value(3).toDouble());
        QCOMPARE(got, (QStringList{"AMAL 1 2024-01-31 800", "AMAL 2 2024-02-28 850", "AMAL 3 2024-03-31 800",
                                   "ZAID 4 2024-01-31 1000", "ZAID 5 2024-02-28 1000", "ZAID 6 2024-03-31 1000"}));

        // A year built ahead of today: nothing is due, and the entries of
        // an earlier rebuild are gone.
        b.f.state.clock.setToday(QDate(Year - 1, 12, 20));
        // With today before the open year, no month is due, and the six entries from the earlier
        // rebuild must be removed.
        const Result early = s.rebuildEntries();
        QVERIFY(early.ok());
        QCOMPARE(early.value(QStringLiteral("Entries")).toInt(), 0);
        QCOMPARE(b.f.sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(b.dm.ThETB->sqlName())).toInt(), 0);
    }
};

// QTEST_GUILESS_MAIN runs the tests with no GUI application. The .moc include is needed because
// the Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestVouchers)
#include "tst_vouchers.moc"
