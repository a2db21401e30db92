/*
 * Exercises Table, the dataset class that binds to a year, shared or working table reference and
 * reads its rows. Table moves a cursor over those rows and switches between Browse, Insert and
 * Edit as it appends, edits and posts. Each test makes a TableFixture on a fresh database, seeds
 * rows with f.exec, then configures a Table with required fields, defaults, widths, a master,
 * filters or hooks. It checks both what the Table reports (state, cursor, lastError) and what
 * f.count and f.column read straight from the tables. Failures come back as a false result with
 * lastError holding a code, a field and English and Arabic text.
 */
#include "TestEngine.h"
#include "TableFixture.h"

#include "data/FieldValue.h"
#include "data/Table.h"

#include <QSignalSpy>
#include <QtTest>

#include <stdexcept>

// Registering TableFilter as a metatype lets filters_data use it as a QTest data column.
Q_DECLARE_METATYPE(TableFilter)

using Event = Table::Event;

// The dataset layer every rule and grid works through: states, posting
// rules, master-detail, filters, widths, events and safe values.
class TestTable : public QObject {
    Q_OBJECT

    static QStringList column(const Table &t, const QString &field)
    {
        // Reads the field of every row the Table currently shows, so after a filter only the rows
        // that pass are listed.
        QStringList out;
        for (int r = 0; r < t.rowCount(); ++r)
            out << t.valueAt(r, field).toString();
        return out;
    }

    static bool addName(Table &t, const QString &name)
    {
        // The && chain stops at the first step that fails, so a refused post leaves the new row in
        // Insert with the name typed.
        return t.append() && t.setValue(QStringLiteral("Name"), name) && t.post();
    }

    void fillVouchers(TableFixture &f)
    {
        // Four vouchers, whose Star values are null, "*", "" and "*". This lets the filters tell a
        // null field from empty text; Ali appears twice so that combined conditions can split
        // them.
        const QString ins = QStringLiteral("INSERT INTO %1 (No1, Name, Amount, Date1, Star) VALUES (?, ?, ?, ?, ?)");
        QVERIFY(f.exec(f.year("Pay"), ins, {"1", "Ali", 10.0, "2024-01-05", QVariant()}));
        QVERIFY(f.exec(f.year("Pay"), ins, {"2", "Badr", 20.0, "2024-02-10", "*"}));
        QVERIFY(f.exec(f.year("Pay"), ins, {"3", "Ali", 30.5, "2024-03-15", ""}));
        QVERIFY(f.exec(f.year("Pay"), ins, {"4", "Omar", 15.0, "2024-02-01", "*"}));
    }

    void fillDocuments(TableFixture &f)
    {
        // Headers exist for invoices 1, 2 and 5. The lines give invoice 1 two, invoice 2 three and
        // invoice 3, which has no header, one, for six lines in all.
        const QString head = QStringLiteral("INSERT INTO %1 (InvoiceNo, Company) VALUES (?, ?)");
        QVERIFY(f.exec(f.year("Sales"), head, {1, "Cust A"}));
        QVERIFY(f.exec(f.year("Sales"), head, {2, "Cust B"}));
        QVERIFY(f.exec(f.year("Sales"), head, {5, "Cust C"}));
        const QString line = QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode) VALUES (?, ?, ?)");
        for (const auto &l : QList<QVariantList>{{1, 1, "X"}, {1, 2, "Y"}, {2, 1, "X"}, {2, 2, "Z"}, {2, 3, "W"},
                                                 {3, 1, "Q"}})
            QVERIFY(f.exec(f.year("SaleOne"), line, l));
    }

private slots:
    // Every test needs the database engine, so the whole class is skipped when it is missing.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // ---- required fields and defaults ---------------------------------------

    void requiredFields_data()
    {
        QTest::addColumn<QVariant>("code");
        QTest::addColumn<QVariant>("description");
        // lift calls liftRequiredChecksOnce before the post, letting a row through with a required
        // field empty.
        QTest::addColumn<bool>("lift");
        QTest::addColumn<QString>("refused");
        // How the message names the field, in each language.
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        // An empty refused column means the post must succeed and store the row.
        QTest::newRow("both filled") << QVariant("A1") << QVariant("Bolt") << false << QString() << QString()
                                     << QString();
        QTest::newRow("description never set")
            << QVariant("A1") << QVariant() << false << "Discription" << "'Description'" << "'الوصف'";
        // Empty text counts as missing, just like a field that was never set.
        QTest::newRow("description empty text")
            << QVariant("A1") << QVariant("") << false << "Discription" << "'Description'" << "'الوصف'";
        QTest::newRow("code never set")
            << QVariant() << QVariant("Bolt") << false << "ItemCode" << "'Item Code'" << "'الترميز'";
        QTest::newRow("checks lifted for this post") << QVariant("A1") << QVariant() << true << QString() << QString()
                                                     << QString();
    }

    void requiredFields()
    {
        QFETCH(QVariant, code);
        QFETCH(QVariant, description);
        QFETCH(bool, lift);
        QFETCH(QString, refused);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        TableFixture f;
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.setRequired(QStringLiteral("ItemCode"), true));
        // The lowercase name is accepted and the error still reports the field as "Discription",
        // so field names are matched without regard to case.
        QVERIFY(t.setRequired(QStringLiteral("discription"), true));
        QVERIFY(t.open());
        QVERIFY(t.insert());
        if (code.isValid())
            QVERIFY(t.setValue(QStringLiteral("ItemCode"), code));
        if (description.isValid())
            QVERIFY(t.setValue(QStringLiteral("Discription"), description));
        if (lift)
            t.liftRequiredChecksOnce();
        // With both fields missing, the message names Discription; the code-only row shows that
        // ItemCode is reported on its own.
        const bool posted = t.post();
        if (refused.isEmpty()) {
            QVERIFY2(posted, qPrintable(t.lastError().english));
            QCOMPARE(f.count(f.shared("CodeTb")), 1);
            return;
        }
        QVERIFY(!posted);
        QCOMPARE(t.lastError().code, TableError::RequiredField);
        QCOMPARE(t.lastError().field, refused);
        QVERIFY(t.lastError().english.contains(english));
        QVERIFY(t.lastError().arabic.contains(arabic));
        // The two languages must carry different texts, so a message copied into both is caught.
        QVERIFY(t.lastError().english != t.lastError().arabic);
        // Nothing stored, nothing lost: the row waits in insert with what was typed.
        QCOMPARE(t.state(), Table::State::Insert);
        QCOMPARE(f.count(f.shared("CodeTb")), 0);
        // The code stays as it was typed, or null when it was never set.
        QCOMPARE(t.value(QStringLiteral("ItemCode")), code.isValid() ? code : QVariant());
    }

    void liftedChecksLastOnePost()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        t.setRequired(QStringLiteral("Discription"), true);
        QVERIFY(t.open());
        QVERIFY(t.append());
        t.setValue(QStringLiteral("ItemCode"), QStringLiteral("A"));
        // postWithoutRequiredChecks affects only this one post; the next row missing the same
        // field is refused again.
        QVERIFY(t.postWithoutRequiredChecks());
        QVERIFY(t.append());
        t.setValue(QStringLiteral("ItemCode"), QStringLiteral("B"));
        QVERIFY(!t.post());
        QCOMPARE(t.lastError().code, TableError::RequiredField);
        QCOMPARE(f.count(f.shared("CodeTb")), 1);
    }

    void defaultsFillNewRows()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("FGoodTB"));
        QVERIFY(t.bind(f.year("FGood")));
        // Defaults are filled in when a row is inserted. The integer 1 reads back as 1.0 because
        // the column holds decimal numbers.
        t.setDefault(QStringLiteral("Quantity"), 1);
        t.setDefault(QStringLiteral("Rate"), 0);
        // A default longer than the field is cut to the field's width of 25 characters, just like
        // typed text.
        t.setDefault(QStringLiteral("Note"), QStringLiteral("a default longer than twenty-five characters"));
        QVERIFY(t.open());
        QVERIFY(t.insert());
        QCOMPARE(t.value(QStringLiteral("Quantity")), QVariant(1.0));
        QCOMPARE(t.value(QStringLiteral("Rate")), QVariant(0.0));
        QCOMPARE(t.asString(QStringLiteral("Note")).size(), 25);
        QVERIFY(t.value(QStringLiteral("Amount")).isNull());
        // A new row the user never touched is dropped when the cursor moves.
        QVERIFY(!t.isModified());
        // Moving the cursor drops the untouched new row, so nothing is counted and nothing is
        // stored.
        QVERIFY(t.first());
        QCOMPARE(t.recordCount(), 0);
        QCOMPARE(f.count(f.year("FGood")), 0);

        QVERIFY(t.append());
        t.setValue(QStringLiteral("ItemCode"), QStringLiteral("P1"));
        // Once a field is typed the row posts, and the defaulted Quantity is stored with it.
        QVERIFY(t.post());
        QCOMPARE(f.column(f.year("FGood"), QStringLiteral("Quantity")), QVariantList{1});
    }

    // ---- cancel -------------------------------------------------------------

    void cancelRestoresValues()
    {
        TableFixture f;
        QVERIFY(f.exec(f.shared("CodeTb"), QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Rate) VALUES (?, ?, ?)"),
                       {"A", "Alpha", 5.0}));
        QVERIFY(f.exec(f.shared("CodeTb"), QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Rate) VALUES (?, ?, ?)"),
                       {"B", "Beta", 7.25}));
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.open());
        QVERIFY(t.locate(QStringLiteral("ItemCode"), QStringLiteral("B")));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(QStringLiteral("Discription"), QStringLiteral("Changed")));
        QVERIFY(t.setValue(QStringLiteral("Rate"), 99));
        // cancel throws away both edits: nothing was posted, so the database still holds the
        // values read before the edit.
        t.cancel();
        QCOMPARE(t.state(), Table::State::Browse);
        QCOMPARE(t.asString(QStringLiteral("Discription")), QStringLiteral("Beta"));
        QCOMPARE(t.asDouble(QStringLiteral("Rate")), 7.25);
        QCOMPARE(f.column(f.shared("CodeTb"), QStringLiteral("Discription")), (QVariantList{"Alpha", "Beta"}));

        // A cancelled new row vanishes and the cursor returns to where it was.
        QVERIFY(t.insert());
        QVERIFY(t.setValue(QStringLiteral("ItemCode"), QStringLiteral("Z")));
        // The unposted new row is counted among the rows shown until it is cancelled.
        QCOMPARE(t.rowCount(), 3);
        t.cancel();
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), QStringLiteral("B"));
        QCOMPARE(f.count(f.shared("CodeTb")), 2);
    }

    // ---- master and detail --------------------------------------------------

    void detailShowsAndFollowsMaster()
    {
        TableFixture f;
        fillDocuments(f);
        Table head(f.db, QStringLiteral("SaleSTable"));
        Table lines(f.db, QStringLiteral("SaleOneTable"));
        QVERIFY(head.bind(f.year("Sales")));
        QVERIFY(lines.bind(f.year("SaleOne")));
        // The index field names set the order of the rows: headers by invoice, lines by invoice,
        // then line number, then item.
        QVERIFY(head.setIndexFieldNames(QStringLiteral("InvoiceNo;Company")));
        QVERIFY(lines.setIndexFieldNames(QStringLiteral("InvoiceNoOne;No;ItemCode")));
        // Links head.InvoiceNo to lines.InvoiceNoOne: while head is open, lines shows only the
        // rows of head's current invoice.
        QVERIFY(lines.setMaster(&head, {QStringLiteral("InvoiceNo")}, {QStringLiteral("InvoiceNoOne")}));
        QVERIFY(head.open());
        QVERIFY(lines.open());

        // The cursor of head starts on invoice 1, whose two lines are X and Y.
        QCOMPARE(column(lines, QStringLiteral("InvoiceNoOne")), (QStringList{"1", "1"}));
        QCOMPARE(column(lines, QStringLiteral("ItemCode")), (QStringList{"X", "Y"}));
        // Moving head to invoice 2 reloads lines with its three lines, in line number order X, Z,
        // W.
        QVERIFY(head.next());
        QCOMPARE(column(lines, QStringLiteral("InvoiceNoOne")), (QStringList{"2", "2", "2"}));
        QCOMPARE(column(lines, QStringLiteral("ItemCode")), (QStringList{"X", "Z", "W"}));

        // A new line gets the link value of the master's current row.
        QVERIFY(lines.append());
        QCOMPARE(lines.value(QStringLiteral("InvoiceNoOne")), QVariant(2));
        QVERIFY(lines.setValue(QStringLiteral("No"), 4));
        QVERIFY(lines.setValue(QStringLiteral("ItemCode"), QStringLiteral("V")));
        QVERIFY(lines.post());
        // Invoice 2 now has four lines: the three seeded ones and V.
        QCOMPARE(f.count(f.year("SaleOne"), QStringLiteral("InvoiceNoOne = 2")), 4);

        QVERIFY(head.last());
        QCOMPARE(head.asInt(QStringLiteral("InvoiceNo")), 5);
        QVERIFY(lines.isEmpty());
        // Edit on an empty detail opens its first line, linked to the master.
        QVERIFY(lines.edit());
        QCOMPARE(lines.state(), Table::State::Insert);
        QCOMPARE(lines.value(QStringLiteral("InvoiceNoOne")), QVariant(5));
        lines.cancel();

        QVERIFY(head.first());
        // Back on invoice 1, lines again shows its two lines.
        QCOMPARE(lines.recordCount(), 2);
        // While the master is closed the link does not restrict.
        QVERIFY(head.close());
        // With the master closed, all seven lines show: the six seeded ones, the orphan line of
        // invoice 3 among them, and V.
        QCOMPARE(lines.recordCount(), 7);
    }

    void masterWaitsForDetailsPendingRow()
    {
        TableFixture f;
        fillDocuments(f);
        Table head(f.db, QStringLiteral("SaleSTable"));
        Table lines(f.db, QStringLiteral("SaleOneTable"));
        QVERIFY(head.bind(f.year("Sales")));
        QVERIFY(lines.bind(f.year("SaleOne")));
        QVERIFY(lines.setMaster(&head, {QStringLiteral("InvoiceNo")}, {QStringLiteral("InvoiceNoOne")}));
        QVERIFY(head.open());
        QVERIFY(lines.open());

        // A typed line is saved before the master moves on.
        QVERIFY(lines.append());
        lines.setValue(QStringLiteral("No"), 3);
        lines.setValue(QStringLiteral("ItemCode"), QStringLiteral("N"));
        // Moving head first posts the pending line under invoice 1, as number 3; lines then shows
        // the three lines of invoice 2.
        QVERIFY(head.next());
        QCOMPARE(f.count(f.year("SaleOne"), QStringLiteral("InvoiceNoOne = 1 AND ItemCode = 'N'")), 1);
        QCOMPARE(lines.recordCount(), 3);

        // A line that cannot be saved keeps the master where it is.
        QVERIFY(lines.append());
        lines.setValue(QStringLiteral("No"), 1);
        lines.setValue(QStringLiteral("ItemCode"), QStringLiteral("X"));   // (2, 1, X) exists
        // The line (2, 1, X) already exists, so the detail's post fails. head refuses to move and
        // reports DetailPending with the detail's own message inside its own.
        QVERIFY(!head.next());
        QCOMPARE(head.lastError().code, TableError::DetailPending);
        QVERIFY(head.lastError().english.contains(lines.lastError().english));
        QVERIFY(head.lastError().arabic.contains(lines.lastError().arabic));
        QCOMPARE(head.asInt(QStringLiteral("InvoiceNo")), 2);
        QCOMPARE(lines.state(), Table::State::Insert);
        QCOMPARE(lines.asString(QStringLiteral("ItemCode")), QStringLiteral("X"));
        // Seven lines: the six seeded ones plus N; the refused X was not stored.
        QCOMPARE(f.count(f.year("SaleOne")), 7);
    }

    // ---- filters ------------------------------------------------------------

    void prefixFilter_data()
    {
        QTest::addColumn<QString>("prefix");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QStringList>("expected");
        // Case-sensitive prefix: only values that start with "AB" pass, so "abd" fails and so does
        // "XAB", which only contains it.
        QTest::newRow("AB") << "AB" << false << QStringList{"AB", "ABC"};
        QTest::newRow("AB, any case") << "AB" << true << QStringList{"AB", "ABC", "abd"};
        QTest::newRow("longer than any value") << "ABCD" << false << QStringList{};
        // The empty prefix keeps every row, listed in the table's order of names, with capital
        // Latin letters before small ones and Arabic last.
        QTest::newRow("empty prefix keeps all") << "" << false
                                                << QStringList{"A", "AB", "ABC", "AC", "XAB", "abd", "محسن", "محمد", "ممدوح"};
        QTest::newRow("Arabic") << "مح" << false << QStringList{"محسن", "محمد"};
        // "%" is matched as the character itself, and no name starts with "A%".
        QTest::newRow("wildcard characters are plain text") << "A%" << false << QStringList{};
    }

    void prefixFilter()
    {
        QFETCH(QString, prefix);
        QFETCH(bool, caseInsensitive);
        QFETCH(QStringList, expected);
        TableFixture f;
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        QVERIFY(t.open());
        for (const char *n : {"AB", "ABC", "AC", "A", "abd", "XAB", "محمد", "محسن", "ممدوح"})
            QVERIFY(addName(t, QString::fromUtf8(n)));
        // Case-insensitivity is set before the filter, which is then applied when filtering is
        // switched on.
        QVERIFY(t.setFilterCaseInsensitive(caseInsensitive));
        QVERIFY(t.setFilter(TableFilter::prefix(QStringLiteral("Name"), prefix)));
        QVERIFY(t.setFiltered(true));
        QCOMPARE(column(t, QStringLiteral("Name")), expected);
    }

    void filters_data()
    {
        QTest::addColumn<TableFilter>("filter");
        QTest::addColumn<bool>("caseInsensitive");
        QTest::addColumn<QString>("vouchers");
        using F = TableFilter;
        const QString star = QStringLiteral("Star");
        const QString amount = QStringLiteral("Amount");
        const QString name = QStringLiteral("Name");
        const QString date = QStringLiteral("Date1");
        // Star is "*" only on vouchers 2 and 4.
        QTest::newRow("equals") << F::equals(star, "*") << false << "2,4";
        // A null Star counts as not equal to "*", so voucher 1 passes along with voucher 3's empty
        // text.
        QTest::newRow("not equals keeps empty fields") << F::notEquals(star, "*") << false << "1,3";
        // Negating equals gives its full complement, nulls included, which is the same set as
        // notEquals.
        QTest::newRow("not is a complement") << !F::equals(star, "*") << false << "1,3";
        // Matching the empty text takes both the null Star of voucher 1 and the empty one of
        // voucher 3.
        QTest::newRow("empty text matches unfilled") << F::equals(star, "") << false << "1,3";
        QTest::newRow("less") << F::less(amount, 15) << false << "1";
        // The text "15" is compared as a number against Amount, so 20, 30.5 and 15 pass and 10
        // does not.
        QTest::newRow("greater or equal") << F::greaterOrEqual(amount, "15") << false << "2,3,4";
        // Both ends of a range are included: 15 (voucher 4) and 30.5 (voucher 3) pass along with
        // 20.
        QTest::newRow("range of amounts") << F::range(amount, 15, 30.5) << false << "2,3,4";
        // February 1 to 29 takes voucher 4 (Feb 1) and voucher 2 (Feb 10); January 5 and March 15
        // fall outside.
        QTest::newRow("range of dates") << F::range(date, QDate(2024, 2, 1), QDate(2024, 2, 29)) << false << "2,4";
        // Date text in day/month/year order is read as dates, so this gives the same rows as the
        // QDate range.
        QTest::newRow("dates as date text") << F::range(date, "01/02/2024", "29/02/2024") << false << "2,4";
        // Ali with an amount over 20: voucher 1 has 10, so only voucher 3 with 30.5 passes.
        QTest::newRow("and") << (F::equals(name, "Ali") && F::greater(amount, 20)) << false << "3";
        QTest::newRow("or") << (F::equals(name, "Omar") || F::less(amount, 15)) << false << "1,4";
        // Ali under 20 is voucher 1 alone, so its negation keeps 2, 3 and 4.
        QTest::newRow("not of and") << !(F::equals(name, "Ali") && F::less(amount, 20)) << false << "2,3,4";
        QTest::newRow("case-sensitive") << F::equals(name, "ali") << false << "";
        QTest::newRow("case-insensitive") << F::equals(name, "ali") << true << "1,3";
        // Case-insensitively, "Badr" falls between "b" and "c", while "Ali" and "Omar" fall
        // outside.
        QTest::newRow("case-insensitive range") << F::range(name, "b", "c") << true << "2";
    }

    void filters()
    {
        QFETCH(TableFilter, filter);
        QFETCH(bool, caseInsensitive);
        QFETCH(QString, vouchers);
        TableFixture f;
        fillVouchers(f);
        Table t(f.db, QStringLiteral("PayTable"));
        QVERIFY(t.bind(f.year("Pay")));
        // Sorting by No1 makes the joined voucher numbers come out in a fixed order.
        QVERIFY(t.setIndexFieldNames(QStringLiteral("No1;Name")));
        QVERIFY(t.open());
        QVERIFY(t.setFilterCaseInsensitive(caseInsensitive));
        QVERIFY(t.setFilter(filter));
        // Set but switched off: no effect.
        QCOMPARE(t.recordCount(), 4);
        QVERIFY(t.setFiltered(true));
        QCOMPARE(column(t, QStringLiteral("No1")).join(QLatin1Char(',')), vouchers);
        // Switching filtering off shows all four rows again without clearing the filter.
        QVERIFY(t.setFiltered(false));
        QCOMPARE(t.recordCount(), 4);
    }

    void badFilterIsRefused()
    {
        TableFixture f;
        fillVouchers(f);
        Table t(f.db, QStringLiteral("PayTable"));
        QVERIFY(t.bind(f.year("Pay")));
        QVERIFY(t.open());
        // Filtering is already on, so each setFilter is checked at once: an unknown field and text
        // that is not a number for Amount are both refused with BadFilter.
        QVERIFY(t.setFiltered(true));
        QVERIFY(!t.setFilter(TableFilter::equals(QStringLiteral("NoSuchField"), 1)));
        QCOMPARE(t.lastError().code, TableError::BadFilter);
        QVERIFY(!t.setFilter(TableFilter::greater(QStringLiteral("Amount"), QStringLiteral("ten"))));
        QCOMPARE(t.lastError().code, TableError::BadFilter);
    }

    // ---- widths -------------------------------------------------------------

    void textIsCutToItsWidth_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("field");
        // narrower is 0 when the field keeps the width of its column; otherwise setSize narrows it
        // before open.
        QTest::addColumn<int>("narrower");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("stored");
        // Sixteen letters typed into a field narrowed to 10 keep the first ten.
        QTest::newRow("declared narrower code") << "PlistOne" << "ItemCode" << 10 << "ABCDEFGHIJKLMNOP" << "ABCDEFGHIJ";
        QTest::newRow("declared narrower description")
            << "PlistOne" << "Discription" << 40 << QString(60, QLatin1Char('d')) << QString(40, QLatin1Char('d'));
        // With no narrowing, SaleOne's ItemCode column holds 20 characters, so 25 typed become 20.
        QTest::newRow("column width") << "SaleOne" << "ItemCode" << 0 << QString(25, QLatin1Char('c'))
                                      << QString(20, QLatin1Char('c'));
        // Widths count characters, not bytes: fifteen Arabic letters are cut to ten.
        QTest::newRow("Arabic counts characters") << "PlistOne" << "ItemCode" << 10 << "أبجدهوزحطيكلمنس" << "أبجدهوزحطي";
        QTest::newRow("short text untouched") << "PlistOne" << "ItemCode" << 10 << "AB" << "AB";
    }

    void textIsCutToItsWidth()
    {
        QFETCH(QString, table);
        QFETCH(QString, field);
        QFETCH(int, narrower);
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        TableFixture f;
        const TableRef ref = f.db.yearOf(TableFixture::Year, table);
        Table t(f.db, QStringLiteral("Lines"));
        QVERIFY(t.bind(ref));
        if (narrower > 0)
            QVERIFY(t.setSize(field, narrower));
        QVERIFY(t.open());
        QVERIFY(t.append());
        QVERIFY(t.setValue(QStringLiteral("InvoiceNoOne"), 1));
        QVERIFY(t.setValue(QStringLiteral("No"), 1));
        QVERIFY(t.setValue(field, typed));
        // Text is cut as it is set, before the post, so the row already holds the shortened value.
        QCOMPARE(t.asString(field), stored);
        QVERIFY2(t.post(), qPrintable(t.lastError().english + t.lastError().detail));
        QCOMPARE(f.column(ref, field), QVariantList{stored});
    }

    // ---- events -------------------------------------------------------------

    void eventsFireInOrder()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        QStringList log;
        const QList<QPair<Event, QString>> events{{Event::BeforeInsert, "BeforeInsert"}, {Event::AfterInsert, "AfterInsert"},
                                                  {Event::BeforePost, "BeforePost"},     {Event::AfterPost, "AfterPost"},
                                                  {Event::BeforeDelete, "BeforeDelete"}, {Event::AfterDelete, "AfterDelete"},
                                                  {Event::BeforeClose, "BeforeClose"}};
        // The lambda copies name into a capture of its own, since a structured binding cannot be
        // captured by name before C++20.
        for (const auto &[e, name] : events)
            t.addHook(e, [&log, name = name](Table &) { log << name; });
        t.onFieldChange(QStringLiteral("Name"), [&log](Table &, const QString &field) { log << "Change " + field; });
        QVERIFY(t.open());
        QVERIFY(t.insert());
        // The field is set by its lowercase name, and the change hook still receives it as "Name".
        QVERIFY(t.setValue(QStringLiteral("name"), QStringLiteral("Ali")));
        QVERIFY(t.post());
        // The change hook runs inside setValue, so it falls between the insert events and the post
        // events.
        QCOMPARE(log, (QStringList{"BeforeInsert", "AfterInsert", "Change Name", "BeforePost", "AfterPost"}));
        log.clear();
        QVERIFY(t.deleteRecord());
        QVERIFY(t.close());
        // Delete fires its before and after events, and close fires BeforeClose.
        QCOMPARE(log, (QStringList{"BeforeDelete", "AfterDelete", "BeforeClose"}));
    }

    void beforeHooksCanStopTheOperation_data()
    {
        QTest::addColumn<int>("event");
        QTest::newRow("before insert") << int(Event::BeforeInsert);
        QTest::newRow("before post") << int(Event::BeforePost);
        QTest::newRow("before delete") << int(Event::BeforeDelete);
        QTest::newRow("before close") << int(Event::BeforeClose);
    }

    void beforeHooksCanStopTheOperation()
    {
        QFETCH(int, event);
        TableFixture f;
        QVERIFY(f.exec(f.shared("Names"), QStringLiteral("INSERT INTO %1 (Name) VALUES ('Kept')")));
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        // Whichever before event is chosen, its hook calls abort, which must stop the operation
        // and become lastError.
        t.addHook(Event(event), [](Table &tb) { tb.abort(QStringLiteral("Not now"), QStringLiteral("ليس الآن")); });
        QVERIFY(t.open());
        bool done = true;
        switch (Event(event)) {
        case Event::BeforeInsert:
            // The refused insert leaves the table in Browse with its one seeded row.
            done = t.insert();
            QCOMPARE(t.state(), Table::State::Browse);
            QCOMPARE(t.rowCount(), 1);
            break;
        case Event::BeforePost:
            QVERIFY(t.append());
            QVERIFY(t.setValue(QStringLiteral("Name"), QStringLiteral("New")));
            done = t.post();
            // The refused post keeps the new row in Insert, holding what was typed.
            QCOMPARE(t.state(), Table::State::Insert);
            break;
        case Event::BeforeDelete:
            done = t.deleteRecord();
            break;
        default:
            // The refused close leaves the table open.
            done = t.close();
            QVERIFY(t.isActive());
            break;
        }
        QVERIFY(!done);
        QCOMPARE(t.lastError().code, TableError::Aborted);
        QCOMPARE(t.lastError().english, QStringLiteral("Not now"));
        QCOMPARE(t.lastError().arabic, QStringLiteral("ليس الآن"));
        // Only the seeded row is stored, whichever operation was stopped.
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name")), QVariantList{"Kept"});
    }

    // A rule that throws is a failure of the operation that ran it: the
    // caller is told, and nothing of a refused post is stored.
    void throwingHooksFailTheOperation_data()
    {
        QTest::addColumn<bool>("onChange");
        QTest::newRow("field change") << true;
        QTest::newRow("before post") << false;
    }

    void throwingHooksFailTheOperation()
    {
        QFETCH(bool, onChange);
        TableFixture f;
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        auto thrower = [](Table &) { throw std::runtime_error("the rule broke"); };
        if (onChange)
            t.onFieldChange(QStringLiteral("Name"), [thrower](Table &tb, const QString &) { thrower(tb); });
        else
            t.addHook(Event::BeforePost, thrower);
        QVERIFY(t.open());
        QVERIFY(t.append());
        // A throwing change hook makes setValue return false, but the post path throws only later,
        // in the post.
        const bool set = t.setValue(QStringLiteral("Name"), QStringLiteral("New"));
        QCOMPARE(set, !onChange);
        // The value typed stays in the row being edited.
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("New"));
        if (!onChange)
            QVERIFY(!t.post());
        QCOMPARE(t.lastError().code, TableError::Aborted);
        // The thrown message may be carried in detail or in the English text; either place is
        // accepted.
        QVERIFY2(t.lastError().detail.contains(QStringLiteral("the rule broke"))
                     || t.lastError().english.contains(QStringLiteral("the rule broke")),
                 qPrintable(t.lastError().english + QLatin1Char('|') + t.lastError().detail));
        // Nothing is stored in either case: no post happens after the failed change, and the
        // failed post stores nothing.
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name")), QVariantList{});
    }

    void changeHookMayRewriteItsField()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        int calls = 0;
        t.onFieldChange(QStringLiteral("ItemCode"), [&calls](Table &tb, const QString &field) {
            ++calls;
            QString v = tb.asString(field);
            if (v.contains(QLatin1Char('\'')))
                tb.setValue(field, v.replace(QLatin1Char('\''), QStringLiteral(" Foot ")).trimmed());
        });
        QVERIFY(t.open());
        QVERIFY(t.insert());
        QVERIFY(t.setValue(QStringLiteral("ItemCode"), QStringLiteral("PIPE 3'")));
        // calls stays at 1, so the hook's own setValue on its field does not run the hook again.
        QCOMPARE(calls, 1);
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), QStringLiteral("PIPE 3 Foot"));
    }

    // ---- values that must survive verbatim ----------------------------------

    void quotesAreStoredAndFoundVerbatim()
    {
        TableFixture f;
        const QString name = QStringLiteral("O'NEIL \"; DROP TABLE x; --");
        // The temporary table x is what the name's DROP TABLE x would remove if the text were ever
        // run as SQL; it must still exist at the end.
        QVERIFY(f.sql.DoSql(QStringLiteral("CREATE TEMPORARY TABLE x (a TEXT)")));
        {
            Table t(f.db, QStringLiteral("NameSTable"));
            QVERIFY(t.bind(f.shared("Names")));
            QVERIFY(t.open());
            QVERIFY(addName(t, QStringLiteral("OMAR")));
            QVERIFY(addName(t, name));
            // Editing to the name plus a quote and back again runs the update with quotes in both
            // the new value and the row being replaced.
            QVERIFY(t.edit());
            QVERIFY(t.setValue(QStringLiteral("Name"), name + QStringLiteral("'")));
            QVERIFY(t.post());
            QVERIFY(t.edit());
            QVERIFY(t.setValue(QStringLiteral("Name"), name));
            QVERIFY(t.post());
        }
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name")), (QVariantList{name, "OMAR"}));
        QVERIFY(f.db.tableExists(Database::working(QStringLiteral("x"))));

        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        QVERIFY(t.open());
        QVERIFY(t.locate(QStringLiteral("Name"), name));
        QCOMPARE(t.asString(QStringLiteral("Name")), name);
        QVERIFY(t.first());
        // The options make this a case-insensitive partial match: the lowercase start of the name
        // finds the full name.
        QVERIFY(t.locate(QStringLiteral("Name"), QStringLiteral("o'neil \";"), {true, true}));
        QCOMPARE(t.asString(QStringLiteral("Name")), name);
        QVERIFY(t.setFilter(TableFilter::equals(QStringLiteral("Name"), name)));
        QVERIFY(t.setFiltered(true));
        QCOMPARE(column(t, QStringLiteral("Name")), QStringList{name});
        // The new filter replaces the old one while filtering stays on; the prefix holds the
        // quote, the double quote and the semicolon.
        QVERIFY(t.setFilter(TableFilter::prefix(QStringLiteral("Name"), QStringLiteral("O'NEIL \"; DROP"))));
        QCOMPARE(column(t, QStringLiteral("Name")), QStringList{name});
        // The row found through the filter is the one deleted; OMAR remains.
        QVERIFY(t.deleteRecord());
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name")), QVariantList{"OMAR"});
    }

    void keyClashFailsCleanly()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        QVERIFY(t.open());
        QVERIFY(addName(t, QStringLiteral("A")));
        QVERIFY(addName(t, QStringLiteral("B")));

        QVERIFY(t.append());
        QVERIFY(t.setValue(QStringLiteral("Name"), QStringLiteral("A")));
        // A second "A" breaks the key: the post fails with KeyViolation and the row stays in
        // Insert as typed, with nothing stored.
        QVERIFY(!t.post());
        QCOMPARE(t.lastError().code, TableError::KeyViolation);
        QVERIFY(!t.lastError().arabic.isEmpty());
        QCOMPARE(t.state(), Table::State::Insert);
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("A"));
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name")), (QVariantList{"A", "B"}));
        // Cancelling drops the refused new row, and the two stored names show again.
        t.cancel();
        QCOMPARE(column(t, QStringLiteral("Name")), (QStringList{"A", "B"}));

        QVERIFY(t.locate(QStringLiteral("Name"), QStringLiteral("B")));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(QStringLiteral("Name"), QStringLiteral("A")));
        // Renaming B to A fails the same way, but the table stays in Edit on B's row.
        QVERIFY(!t.post());
        QCOMPARE(t.lastError().code, TableError::KeyViolation);
        QCOMPARE(t.state(), Table::State::Edit);
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name")), (QVariantList{"A", "B"}));
        // Moving away tries the post again and stays put when it fails.
        QVERIFY(!t.first());
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("A"));
        QCOMPARE(t.recNo(), 2);
        // Cancel brings back the stored name B.
        t.cancel();
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("B"));
    }

    void valuesKeepTheirTypes()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("PayTable"));
        QVERIFY(t.bind(f.year("Pay")));
        QVERIFY(t.open());
        QVERIFY(t.append());
        // No1 takes the number as text.
        t.setValue(QStringLiteral("No1"), QStringLiteral("7"));
        t.setValue(QStringLiteral("Name"), QStringLiteral("Ali"));
        QVERIFY(t.setValue(QStringLiteral("Amount"), 1.23456));
        QVERIFY(t.setValue(QStringLiteral("Date1"), QDate(2024, 2, 29)));
        // Text that is not a number is refused with InvalidValue, and the earlier amount stays in
        // the row.
        QVERIFY(!t.setValue(QStringLiteral("Amount"), QStringLiteral("abc")));
        QCOMPARE(t.lastError().code, TableError::InvalidValue);
        // February 31 is not a date, so the value is refused and the error names Date1.
        QVERIFY(!t.setValue(QStringLiteral("Date1"), QStringLiteral("31/02/2024")));
        QCOMPARE(t.lastError().field, QStringLiteral("Date1"));
        QCOMPARE(t.asDouble(QStringLiteral("Amount")), 1.23456);
        QCOMPARE(t.asDate(QStringLiteral("Date1")), QDate(2024, 2, 29));
        QVERIFY(t.post());
        // refresh reads the stored row back, so the checks below see what the database kept.
        QVERIFY(t.refresh());
        // Numeric columns are never rounded to their declared scale.
        QCOMPARE(t.value(QStringLiteral("Amount")), QVariant(1.23456));
        QCOMPARE(t.value(QStringLiteral("Date1")), QVariant(QDate(2024, 2, 29)));
        // Read straight from the table, the date comes back as year-month-day text.
        QCOMPARE(f.column(f.year("Pay"), QStringLiteral("Date1")), QVariantList{"2024-02-29"});

        QVERIFY(t.edit());
        // A thousands separator is accepted: "1,234.50" is stored as 1234.5.
        QVERIFY(t.setValue(QStringLiteral("Amount"), QStringLiteral("1,234.50")));
        // Date text is read day first, so "1/3/2024" is March 1.
        QVERIFY(t.setValue(QStringLiteral("Date1"), QStringLiteral("1/3/2024")));
        QVERIFY(t.post());
        QCOMPARE(f.column(f.year("Pay"), QStringLiteral("Amount")), QVariantList{1234.5});
        QCOMPARE(t.asDate(QStringLiteral("Date1")), QDate(2024, 3, 1));

        Table codes(f.db, QStringLiteral("CodeTable"));
        QVERIFY(codes.bind(f.shared("CodeTb")));
        QVERIFY(codes.open());
        QVERIFY(codes.append());
        codes.setValue(QStringLiteral("ItemCode"), QStringLiteral("S"));
        QVERIFY(codes.setValue(QStringLiteral("IsService"), true));
        QVERIFY(!codes.setValue(QStringLiteral("NotLes"), 2.5));
        QVERIFY(codes.post());
        QVERIFY(codes.refresh());
        // The true flag set on IsService reads back as a bool after the refresh.
        QCOMPARE(codes.value(QStringLiteral("IsService")), QVariant(true));
    }

    void readOnlyFieldIsRefused()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.setReadOnly(QStringLiteral("Note"), true));
        // Marking an unknown field read-only is refused.
        QVERIFY(!t.setReadOnly(QStringLiteral("NoSuchField"), true));
        QVERIFY(t.open());
        // setValue outside Insert or Edit is refused with NotEditing.
        QVERIFY(!t.setValue(QStringLiteral("ItemCode"), QStringLiteral("A")));
        QCOMPARE(t.lastError().code, TableError::NotEditing);
        QVERIFY(t.append());
        // The read-only field refuses the value with ReadOnlyField and stays null in the new row.
        QVERIFY(!t.setValue(QStringLiteral("Note"), QStringLiteral("x")));
        QCOMPARE(t.lastError().code, TableError::ReadOnlyField);
        QVERIFY(t.value(QStringLiteral("Note")).isNull());
    }

    // ---- navigation and position --------------------------------------------

    void navigation()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        QVERIFY(t.open());
        // An open empty table is at both ends at once and has record number 0.
        QVERIFY(t.eof() && t.bof());
        QCOMPARE(t.recNo(), 0);
        // Names are added out of order; the walk below returns them sorted by name.
        for (const char *n : {"N3", "N1", "N5", "N2", "N4"})
            QVERIFY(addName(t, QString::fromLatin1(n)));

        QStringList walked;
        QVERIFY(t.first());
        QVERIFY(t.bof());
        while (!t.eof()) {
            walked << t.asString(QStringLiteral("Name"));
            QVERIFY(t.next());
        }
        QCOMPARE(walked, (QStringList{"N1", "N2", "N3", "N4", "N5"}));
        // Record numbers count from 1. Stepping past the last row sets eof and leaves the number
        // at 5.
        QCOMPARE(t.recNo(), 5);
        QVERIFY(t.prior());
        QCOMPARE(t.recNo(), 4);
        QVERIFY(t.first());
        // prior on the first row sets bof without moving, so the cursor stays on N1.
        QVERIFY(t.prior());
        QVERIFY(t.bof());
        // moveBy returns how far it actually moved: from N1, two steps reach N3.
        QCOMPARE(t.moveBy(2), 2);
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("N3"));
        // From N3 only two rows remain, so asking for 10 moves 2 and sets eof.
        QCOMPARE(t.moveBy(10), 2);
        QVERIFY(t.eof());
        // From N5, asking for -10 moves back four rows to N1 and sets bof.
        QCOMPARE(t.moveBy(-10), -4);
        QVERIFY(t.bof());
        QVERIFY(t.setRecNo(4));
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("N4"));
        // findKey searches on the index key, here the name, and lands on N2 at record 2.
        QVERIFY(t.findKey({QStringLiteral("N2")}));
        QCOMPARE(t.recNo(), 2);
        // A failed locate leaves the cursor where it was.
        QVERIFY(!t.locate(QStringLiteral("Name"), QStringLiteral("n9"), {true, false}));
        QCOMPARE(t.recNo(), 2);
        // The options make this a case-insensitive whole-value match, so "n5" finds N5 at record
        // 5.
        QVERIFY(t.locate(QStringLiteral("Name"), QStringLiteral("n5"), {true, false}));
        QCOMPARE(t.recNo(), 5);
    }

    void postAndDeleteKeepTheCursorOnTheRecord()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        QVERIFY(t.open());
        for (const char *n : {"A", "C", "E", "G"})
            QVERIFY(addName(t, QString::fromLatin1(n)));
        QVERIFY(t.locate(QStringLiteral("Name"), QStringLiteral("A")));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(QStringLiteral("Name"), QStringLiteral("F")));
        // Renaming A to F moves the row to third place in name order, and the cursor follows it.
        QVERIFY(t.post());
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("F"));
        QCOMPARE(t.recNo(), 3);
        QCOMPARE(column(t, QStringLiteral("Name")), (QStringList{"C", "E", "F", "G"}));
        QVERIFY(t.refresh());
        QCOMPARE(column(t, QStringLiteral("Name")), (QStringList{"C", "E", "F", "G"}));
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("F"));

        // Deleting leaves the cursor on the next record.
        QVERIFY(t.deleteRecord());
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("G"));
        // G was the last row, so the cursor falls back to the one before it, E.
        QVERIFY(t.deleteRecord());
        QCOMPARE(t.asString(QStringLiteral("Name")), QStringLiteral("E"));

        // A row the filter no longer shows leaves the list when posted.
        QVERIFY(t.setFilter(TableFilter::prefix(QStringLiteral("Name"), QStringLiteral("C"))));
        QVERIFY(t.setFiltered(true));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(QStringLiteral("Name"), QStringLiteral("Z")));
        QVERIFY(t.post());
        QCOMPARE(t.recordCount(), 0);
        // The third argument orders the column by Name; the database holds E and Z.
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name"), QStringLiteral("Name")), (QVariantList{"E", "Z"}));
    }

    void refreshSeesOtherObjectsAndEmptyTableClears()
    {
        TableFixture f;
        Table a(f.db, QStringLiteral("A"));
        Table b(f.db, QStringLiteral("B"));
        QVERIFY(a.bind(f.shared("Names")));
        QVERIFY(b.bind(f.shared("Names")));
        QVERIFY(a.open());
        QVERIFY(b.open());
        QVERIFY(addName(a, QStringLiteral("M")));
        // Two Tables on the same shared table keep their own rows: b does not see a's insert until
        // it refreshes.
        QCOMPARE(b.recordCount(), 0);
        QVERIFY(b.refresh());
        QCOMPARE(b.recordCount(), 1);
        QVERIFY(addName(b, QStringLiteral("A")));
        QVERIFY(a.refresh());
        // After refresh, a stays on M, which is now record 2 because A sorts before it.
        QCOMPARE(a.asString(QStringLiteral("Name")), QStringLiteral("M"));
        QCOMPARE(a.recNo(), 2);
        // Edit starts from the stored row, not from what was read earlier.
        QVERIFY(b.locate(QStringLiteral("Name"), QStringLiteral("M")));
        QVERIFY(a.deleteRecord());
        // Edit reads the stored row again. a has deleted M, so b's edit fails with RecordMissing
        // and b drops the row, leaving only A.
        QVERIFY(!b.edit());
        QCOMPARE(b.lastError().code, TableError::RecordMissing);
        QCOMPARE(b.recordCount(), 1);

        // emptyTable deletes every stored row, not just the rows shown.
        QVERIFY(a.emptyTable());
        QCOMPARE(f.count(f.shared("Names")), 0);
        QVERIFY(a.isEmpty());
    }

    void openingAMissingTableFails()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("TmbTb"));
        // Opening before any bind fails with NotBound.
        QVERIFY(!t.open());
        QCOMPARE(t.lastError().code, TableError::NotBound);
        // A table name of a year that was never built can be bound, but opening it fails with
        // NoTable and leaves the table closed.
        QVERIFY(t.bind(f.db.yearOf(1999, QStringLiteral("Sales"))));
        QVERIFY(!t.open());
        QCOMPARE(t.lastError().code, TableError::NoTable);
        QVERIFY(!t.isActive());
        // A working name that is not in the catalogue cannot be bound at all.
        QVERIFY(!t.bind(Database::working(QStringLiteral("NotInTheCatalogue"))));
    }

    void workingAndSharedLayoutsAreTold()
    {
        TableFixture f;
        Table shared(f.db, QStringLiteral("PayOptTB"));
        Table work(f.db, QStringLiteral("PayOptWork"));
        QVERIFY(shared.bind(f.shared("PayOpt")));
        QVERIFY(work.bind(Database::working(QStringLiteral("PayOpt"))));
        // The shared and the working PayOpt differ in layout: TAmount against Amount, and a Bayan
        // width of 25 against 50.
        QVERIFY(shared.hasField(QStringLiteral("TAmount")));
        QVERIFY(work.hasField(QStringLiteral("Amount")));
        QCOMPARE(shared.effectiveSize(QStringLiteral("Bayan")), 25);
        QCOMPARE(work.effectiveSize(QStringLiteral("Bayan")), 50);
        QVERIFY(shared.open());
        QVERIFY(work.open());
    }

    // ---- display ------------------------------------------------------------

    void displayFormats_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // ",0.00" groups thousands and keeps two decimals. The empty middle section makes
        // negatives take the first format with a minus sign.
        QTest::newRow("amount") << 1234.5 << ",0.00;;0" << "1,234.50";
        QTest::newRow("negative amount") << -1234.5 << ",0.00;;0" << "-1,234.50";
        // With ",0.00;;0", zero prints as empty text.
        QTest::newRow("zero shows nothing") << 0.0 << ",0.00;;0" << "";
        // -0.004 rounds to 0.00 and is shown as zero, so it prints as empty text too.
        QTest::newRow("rounds to zero") << -0.004 << ",0.00;;0" << "";
        QTest::newRow("millions, three decimals") << 1234567.891 << ",0.000;;0" << "1,234,567.891";
        QTest::newRow("rounding") << 2.345678 << ",0.00;;0" << "2.35";
        QTest::newRow("small amount") << 0.5 << ",0.00;;0" << "0.50";
        QTest::newRow("unit price") << 1234.5 << "0.00;;0" << "1234.50";
        QTest::newRow("unit price zero") << 0.0 << "0.00;;0" << "";
        // A negative section of its own is used without a minus sign, here with parentheses.
        QTest::newRow("negative section") << -12.0 << "0.00;(0.00)" << "(12.00)";
        QTest::newRow("zero section text") << 0.0 << "0.00;;'none'" << "none";
        // "#" digits are optional, so 12.5 keeps one decimal and gets no thousands separator.
        QTest::newRow("optional decimals") << 12.5 << "#,##0.##" << "12.5";
        QTest::newRow("no format") << 12.5 << "" << "12.5";
    }

    void displayFormats()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(DisplayFormat::formatNumber(value, format), text);
    }

    void displayTextUsesFormatAndHooks()
    {
        TableFixture f;
        fillVouchers(f);
        Table t(f.db, QStringLiteral("PayTable"));
        QVERIFY(t.bind(f.year("Pay")));
        QVERIFY(t.setIndexFieldNames(QStringLiteral("No1")));
        QVERIFY(t.setDisplayFormat(QStringLiteral("Amount"), QStringLiteral(",0.00;;0")));
        // The date format's mm stands for the month here: January 5 shows as 2024/01/05.
        QVERIFY(t.setDisplayFormat(QStringLiteral("Date1"), QStringLiteral("yyyy/mm/dd")));
        // The text hook gets the row and the already formatted text, and returns what is shown
        // instead.
        t.onFieldText(QStringLiteral("Star"), [](const Table &tb, int row, const QString &text) {
            return tb.valueAt(row, QStringLiteral("Star")).toString() == QLatin1String("*") ? QStringLiteral("business")
                                                                                             : text;
        });
        QVERIFY(t.open());
        QCOMPARE(t.displayText(QStringLiteral("Amount")), QStringLiteral("10.00"));
        QCOMPARE(t.displayText(QStringLiteral("Date1")), QStringLiteral("2024/01/05"));
        // The first voucher's Star is null, so the hook hands back the empty formatted text.
        QCOMPARE(t.displayText(QStringLiteral("Star")), QString());
        // displayTextAt counts rows from 0: row 1 is voucher 2, whose Star is "*".
        QCOMPARE(t.displayTextAt(1, QStringLiteral("Star")), QStringLiteral("business"));
        // Row 2 is voucher 3, and its 30.5 is shown with the amount format.
        QCOMPARE(t.displayTextAt(2, QStringLiteral("Amount")), QStringLiteral("30.50"));
        QVERIFY(t.setDisplayFormat(QStringLiteral("Date1"), QString()));
        // With its format cleared, the date is shown as day/month/year.
        QCOMPARE(t.displayText(QStringLiteral("Date1")), QStringLiteral("05/01/2024"));
    }

    void disabledControlsResetViewsOnce()
    {
        TableFixture f;
        Table t(f.db, QStringLiteral("NameSTable"));
        QVERIFY(t.bind(f.shared("Names")));
        QVERIFY(t.open());
        for (const char *n : {"A", "B", "C"})
            QVERIFY(addName(t, QString::fromLatin1(n)));
        QSignalSpy current(&t, &Table::currentRowChanged);
        QSignalSpy reset(&t, &Table::rowsReset);
        QSignalSpy inserted(&t, &Table::rowsInserted);
        t.disableControls();
        // disableControls nests: two calls need two enableControls before any signal is sent
        // again.
        t.disableControls();
        QVERIFY(t.first());
        QVERIFY(t.next());
        QVERIFY(addName(t, QStringLiteral("D")));
        // The first enable leaves one level still disabled, so neither the moves nor the insert
        // have emitted anything.
        t.enableControls();
        QCOMPARE(current.count(), 0);
        QCOMPARE(inserted.count(), 0);
        QCOMPARE(reset.count(), 0);
        t.enableControls();
        // The last enable sends one rowsReset and one currentRowChanged in place of the moves, and
        // no rowsInserted for D.
        QCOMPARE(reset.count(), 1);
        QCOMPARE(current.count(), 1);
        QCOMPARE(inserted.count(), 0);
        QVERIFY(t.first());
        // With controls enabled, each move emits currentRowChanged again.
        QCOMPARE(current.count(), 2);
    }
};

QTEST_GUILESS_MAIN(TestTable)
#include "tst_table.moc"
