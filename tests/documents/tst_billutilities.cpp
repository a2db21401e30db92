/*
 * Tests copying document lines into a buffer, pasting them into another document, and renumbering
 * lines, all through the same data module, rules and bill utilities. Each test builds a fresh
 * Books fixture with one open year and a fixed today. It shows a document through `document`,
 * seeds its stored lines with direct SQL, then drives the menu handlers. It checks the year tables
 * with SQL rather than through cached table rows. Failure cases install refusing triggers or a
 * previous-data lock and verify that nothing changed.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "../data/TableFixture.h"

#include "data/DataModule.h"
#include "documents/BillUtilities.h"
#include "documents/DocumentRules.h"
#include "app/PrevDataLock.h"

#include <QtTest>

// Copy and paste of document lines and renumbering, through the table
// objects and rules the Sale and Purchases tabs use.
class TestBillUtilities : public QObject {
    Q_OBJECT

    static constexpr int Year = TableFixture::Year;

    // One isolated database per test, with the form, the rules and the bill utilities bound to it;
    // `rules` and `bills` are looked up per form through `of(dm)`, so both act on this `dm`.
    struct Books {
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        DocumentRules &rules = DocumentRules::of(dm);
        BillUtilities &bills = BillUtilities::of(dm);
        // Order matters: the open year and clock are set before the year tables are bound, and the
        // shared and year bindings come before the code table is opened.
        Books()
        {
            f.state.OpenYear = Year;
            // Today falls on a fixed day inside the open year; `storedLine` and pasted lines take
            // their `Date1` from this clock.
            f.state.clock.setToday(QDate(Year, 3, 15));
            dm.bindShared();
            dm.bindYear(Year);
            dm.CodeTable->open();
        }
        // Year line table behind each document kind; an out-of-range kind falls through to an
        // empty name.
        static const char *lineFile(DocKind k)
        {
            switch (k) {
            case DocKind::Bill: return "SaleOne";
            case DocKind::PriceList: return "PlistOne";
            case DocKind::ToUs: return "BToUsOne";
            case DocKind::FromUs: return "BFrUsOne";
            case DocKind::Purchase: return "InvOne";
            }
            return "";
        }
        // Shows a new document of the kind on its tab, stored and browsed.
        int document(DocKind kind)
        {
            // For a purchase, the header is appended, filled and posted by hand, and the function
            // returns 77 because that is the `InvoiceNo` it wrote; the sale kinds let
            // `selectSaleKind` and `append` choose the number, which is read back at the end. A
            // negative result means a table step failed, which the tests catch with `> 0`.
            Table *h = rules.headerTable(kind);
            Table *l = rules.lineTable(kind);
            if (kind == DocKind::Purchase) {
                f.state.CurrentTab = TabPage::Purchases;
                if (!h->open() || !l->open() || !h->append() || !h->setValue(QStringLiteral("Company"), QStringLiteral("ACME"))
                    || !h->setValue(QStringLiteral("Date1"), f.state.clock.today())
                    || !h->setValue(QStringLiteral("InvoiceNo"), QStringLiteral("77")) || !h->post())
                    return -1;
                // Any edit the open left on the line table is cancelled so the document starts in
                // browse state.
                if (l->isEditing())
                    l->cancel();
                return 77;
            }
            f.state.CurrentTab = TabPage::Sale;
            rules.selectSaleKind(kind);
            if (!h->open() || !l->open() || !h->append())
                return -1;
            if (l->isEditing())
                l->cancel();
            // The sale header's pending edit is cancelled too, leaving the appended document
            // browsed.
            if (h->isEditing())
                h->cancel();
            return h->asInt(QStringLiteral("InvoiceNo"));
        }
        // Stored lines of the document shown, written as an earlier session
        // left them.
        bool storedLine(DocKind kind, int no, const QString &code, double qty, double rate)
        {
            Table *h = rules.headerTable(kind);
            bool ok;
            // Purchase lines are keyed by the header's `InvoiceNo` and `Company`; the sale kinds
            // link through `InvoiceNoOne` alone. `Amount1` is stored as qty × rate, for example 2
            // × 3 = 6, and the description is "D " followed by the code.
            if (kind == DocKind::Purchase)
                ok = f.exec(f.year("InvOne"),
                            QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, Rate1, "
                                           "Amount1, Date1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                            {h->asString(QStringLiteral("InvoiceNo")), h->asString(QStringLiteral("Company")), no, code,
                             QStringLiteral("D ") + code, qty, rate, qty * rate, h->value(QStringLiteral("Date1"))});
            else
                ok = f.exec(f.year(lineFile(kind)),
                            QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, "
                                           "Amount1, Date1) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {h->value(QStringLiteral("InvoiceNo")), no, code, QStringLiteral("D ") + code, qty, rate,
                             qty * rate, h->value(QStringLiteral("Date1"))});
            // The line table is refreshed so the directly inserted rows are visible to the
            // handlers under test.
            return ok && rules.lineTable(kind)->refresh();
        }
        // Reads the whole year line table, ordered by `No`, without filtering by document. Callers
        // rely on only one document of that kind having lines.
        QVariantList stored(DocKind kind, const QString &col, const QString &order = QStringLiteral("No"))
        {
            return f.column(f.year(lineFile(kind)), col, order);
        }
        double total(DocKind kind)
        {
            Table *h = rules.headerTable(kind);
            QVariantList binds;
            // `TotalAmount` is read straight from the database for the header's current row,
            // through its own key condition, so the check does not depend on cached field values.
            const QString where = h->keyCondition(h->rowKeyAt(h->currentRow()), binds);
            return f.sql.scalar(QStringLiteral("SELECT TotalAmount FROM %1 WHERE %2").arg(h->sqlName(), where), binds)
                .toDouble();
        }
        // A trigger that refuses a change of a year table.
        bool refuse(const char *table, const QString &when, const QString &condition)
        {
            // Installs a trigger on the year table that rejects `when` writes matching
            // `condition`.
            return f.refuseWrites(f.year(table), when, condition);
        }
    };

private slots:
    // Every test needs the database engine; without it the whole case is skipped.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void copyTakesTheFirstFiftyLines()
    {
        Books b;
        // With three decimals, quantity 1 and rate 1234.5 copy as "1.000" and "1234.500".
        b.f.state.DecimalCount = 3;
        QVERIFY(b.document(DocKind::Bill) > 0);
        for (int i = 1; i <= 60; ++i)
            QVERIFY(b.f.exec(b.f.year("SaleOne"),
                             QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Kind, Size, Quantity, Rate1) "
                                            "VALUES (?, ?, ?, 'D', 'K', 'S', ?, 1234.5)"),
                             {b.dm.SaleSTable->value(QStringLiteral("InvoiceNo")), i, QStringLiteral("C%1").arg(i), i}));
        QVERIFY(b.dm.SaleOneTable->refresh());
        // Of 60 stored lines only 50 are copied, and the copy returns that count.
        QCOMPARE(b.bills.CopyMenuClick(), 50);
        QCOMPARE(b.bills.copiedLines(), 50);
        // `cell` takes the column first and the row second: row 0 reads code, description, kind,
        // size, quantity, rate.
        const QStringList first{b.bills.cell(0, 0), b.bills.cell(1, 0), b.bills.cell(2, 0), b.bills.cell(3, 0),
                                b.bills.cell(4, 0), b.bills.cell(5, 0)};
        QCOMPARE(first, (QStringList{"C1", "D", "K", "S", "1.000", "1234.500"}));
        QCOMPARE(b.bills.cell(0, 49), QStringLiteral("C50"));

        // A later copy of a shorter document leaves nothing of the earlier one.
        QVERIFY(b.document(DocKind::Bill) > 0);
        QVERIFY(b.storedLine(DocKind::Bill, 1, QStringLiteral("A1"), 2, 10));
        QCOMPARE(b.bills.CopyMenuClick(), 1);
        // Row 1 of the buffer is empty after the one-line copy, so the earlier 50 rows are
        // cleared, not overwritten in place.
        QCOMPARE(b.bills.cell(0, 1), QString());
    }

    void pasteAppendsAfterTheLastLine()
    {
        Books b;
        QVERIFY(b.document(DocKind::Bill) > 0);
        QVERIFY(b.storedLine(DocKind::Bill, 1, QStringLiteral("S1"), 2, 3));
        QVERIFY(b.storedLine(DocKind::Bill, 2, QStringLiteral("S2"), 1, 5));
        QCOMPARE(b.bills.CopyMenuClick(), 2);

        QVERIFY(b.document(DocKind::Bill) > 0);
        for (int i = 1; i <= 4; ++i)
            QVERIFY(b.storedLine(DocKind::Bill, i, QStringLiteral("T%1").arg(i), 1, 1));
        QCOMPARE(b.bills.PasteMenuClick(), 2);
        const int bill = b.dm.SaleSTable->asInt(QStringLiteral("InvoiceNo"));
        const QString where = QStringLiteral("InvoiceNoOne = %1").arg(bill);
        // Ordering by `InvoiceNoOne, No` and dropping the first two values skips the source
        // document, leaving the target's 1–4 followed by the pasted 5 and 6.
        QCOMPARE(b.f.column(b.f.year("SaleOne"), QStringLiteral("No"), QStringLiteral("InvoiceNoOne, No")).mid(2),
                 (QVariantList{1, 2, 3, 4, 5, 6}));
        // The line rules ran for each pasted line and the total followed.
        QCOMPARE(b.f.count(b.f.year("SaleOne"), where + QStringLiteral(" AND No = 5 AND ItemCode = 'S1' AND Amount1 = 6")), 1);
        // The pasted line's date is the clock's today, not a value from the buffer.
        QCOMPARE(b.f.count(b.f.year("SaleOne"), where + QStringLiteral(" AND No = 6 AND Discription = 'D S2' AND Date1 = '2024-03-15'")), 1);
        // The total covers the four directly stored lines (1 each) plus the pasted 6 and 5: 4 + 6
        // + 5 = 15.
        QCOMPARE(b.total(DocKind::Bill), 4 + 6 + 5.0);
        // The buffer stays for another paste.
        QCOMPARE(b.bills.PasteMenuClick(), 2);
        // A second paste of the same buffer adds 6 + 5 again: 4 + 2 × 11 = 26.
        QCOMPARE(b.total(DocKind::Bill), 4 + 2 * 11.0);
    }

    // The rows cross sale kinds and cross between the Sale and Purchases tabs in both directions.
    void pasteAcrossKindsAndTabs_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::newRow("sale bill into a price list") << int(DocKind::Bill) << int(DocKind::PriceList);
        QTest::newRow("sale bill into a purchase invoice") << int(DocKind::Bill) << int(DocKind::Purchase);
        QTest::newRow("purchase invoice into a return to us") << int(DocKind::Purchase) << int(DocKind::ToUs);
    }

    void pasteAcrossKindsAndTabs()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        Books b;
        QVERIFY(b.document(DocKind(from)) > 0);
        QVERIFY(b.storedLine(DocKind(from), 1, QStringLiteral("A1"), 3, 100));
        QVERIFY(b.storedLine(DocKind(from), 2, QStringLiteral("B2"), 2, 250));
        QCOMPARE(b.bills.CopyMenuClick(), 2);
        QVERIFY(b.document(DocKind(to)) > 0);
        QCOMPARE(b.bills.PasteMenuClick(), 2);
        QCOMPARE(b.stored(DocKind(to), QStringLiteral("ItemCode")), (QVariantList{"A1", "B2"}));
        // Amounts follow the pasted quantities and rates: 3 × 100 = 300 and 2 × 250 = 500, so the
        // total is 800.
        QCOMPARE(b.stored(DocKind(to), QStringLiteral("Amount1")), (QVariantList{300.0, 500.0}));
        QCOMPARE(b.total(DocKind(to)), 800.0);
    }

    // A failure on the way leaves the document as it was: no pasted line,
    // the old total.
    void pasteIsOneUnit()
    {
        Books b;
        QVERIFY(b.document(DocKind::Bill) > 0);
        for (int i = 1; i <= 5; ++i)
            QVERIFY(b.storedLine(DocKind::Bill, i, QStringLiteral("S%1").arg(i), 1, 10));
        QCOMPARE(b.bills.CopyMenuClick(), 5);
        QVERIFY(b.document(DocKind::Bill) > 0);
        QVERIFY(b.storedLine(DocKind::Bill, 1, QStringLiteral("T1"), 1, 7));
        // Sums the target document first, so its stored total is 7 before the paste.
        QVERIFY(b.rules.FindSumBtnSaleClick());
        // The pasted lines would take numbers 2 to 6, so the third one, number 4, is refused.
        QVERIFY(b.refuse("SaleOne", QStringLiteral("INSERT"), QStringLiteral("NEW.No = 4")));
        // A paste that fails returns -1 and leaves a non-empty failure text.
        QCOMPARE(b.bills.PasteMenuClick(), -1);
        QVERIFY(!b.bills.lastFailure(false).isEmpty());
        const int bill = b.dm.SaleSTable->asInt(QStringLiteral("InvoiceNo"));
        QCOMPARE(b.f.count(b.f.year("SaleOne"), QStringLiteral("InvoiceNoOne = ?"), {bill}), 1);
        QCOMPARE(b.total(DocKind::Bill), 7.0);
        // The line table is also back to one row, not just the stored data.
        QCOMPARE(b.dm.SaleOneTable->rowCount(), 1);
    }

    void renumberSaleLines()
    {
        Books b;
        QVERIFY(b.document(DocKind::Bill) > 0);
        // The lines are stored out of order (9, 2, 5) so the renumbering must order by the old
        // number: A, B, C become 1, 2, 3.
        QVERIFY(b.storedLine(DocKind::Bill, 9, QStringLiteral("C"), 1, 1));
        QVERIFY(b.storedLine(DocKind::Bill, 2, QStringLiteral("A"), 1, 1));
        QVERIFY(b.storedLine(DocKind::Bill, 5, QStringLiteral("B"), 1, 1));
        QVERIFY(b.bills.ReNumSClick());
        QCOMPARE(b.stored(DocKind::Bill, QStringLiteral("No")), (QVariantList{1, 2, 3}));
        QCOMPARE(b.stored(DocKind::Bill, QStringLiteral("ItemCode")), (QVariantList{"A", "B", "C"}));
        // The bulk-edit flag is cleared after the renumbering, and the cursor returns to the first
        // line.
        QVERIFY(!b.f.state.BulkLineEdit);
        QCOMPARE(b.dm.SaleOneTable->recNo(), 1);
        QCOMPARE(b.dm.SaleOneTable->asInt(QStringLiteral("No")), 1);
    }

    void renumberPurchaseLines()
    {
        Books b;
        QVERIFY(b.document(DocKind::Purchase) > 0);
        QVERIFY(b.storedLine(DocKind::Purchase, 9, QStringLiteral("C"), 1, 1));
        QVERIFY(b.storedLine(DocKind::Purchase, 2, QStringLiteral("A"), 1, 1));
        QVERIFY(b.storedLine(DocKind::Purchase, 5, QStringLiteral("B"), 1, 1));
        QVERIFY(b.bills.ReNumIClick());
        QCOMPARE(b.stored(DocKind::Purchase, QStringLiteral("No")), (QVariantList{1, 2, 3}));
        QCOMPARE(b.stored(DocKind::Purchase, QStringLiteral("ItemCode")), (QVariantList{"A", "B", "C"}));
    }

    void renumberIsOneUnit_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sale bill, second pass") << int(DocKind::Bill);
        QTest::newRow("purchase invoice") << int(DocKind::Purchase);
    }

    void renumberIsOneUnit()
    {
        QFETCH(int, kind);
        const DocKind k = DocKind(kind);
        Books b;
        QVERIFY(b.document(k) > 0);
        QVERIFY(b.storedLine(k, 2, QStringLiteral("A"), 1, 1));
        QVERIFY(b.storedLine(k, 5, QStringLiteral("B"), 1, 1));
        QVERIFY(b.storedLine(k, 9, QStringLiteral("C"), 1, 1));
        // The third line's new number is refused, after two lines were done.
        QVERIFY(b.refuse(Books::lineFile(k), QStringLiteral("UPDATE"), QStringLiteral("NEW.No = 3")));
        QVERIFY(!(k == DocKind::Purchase ? b.bills.ReNumIClick() : b.bills.ReNumSClick()));
        QVERIFY(!b.bills.lastFailure(false).isEmpty());
        // All numbers are back to 2, 5, 9 and the table still shows three rows, with the cursor on
        // the line numbered 2.
        QCOMPARE(b.stored(k, QStringLiteral("No")), (QVariantList{2, 5, 9}));
        QCOMPARE(b.stored(k, QStringLiteral("ItemCode")), (QVariantList{"A", "B", "C"}));
        QVERIFY(!b.f.state.BulkLineEdit);
        Table *lines = b.rules.lineTable(k);
        QCOMPARE(lines->rowCount(), 3);
        QCOMPARE(lines->asInt(QStringLiteral("No")), 2);
    }

    // A locked document refuses a paste and a renumbering with the lock's
    // status text; nothing changes.
    void lockedDocumentRefuses_data()
    {
        QTest::addColumn<int>("kind");
        QTest::newRow("sale bill") << int(DocKind::Bill);
        QTest::newRow("purchase invoice") << int(DocKind::Purchase);
    }

    void lockedDocumentRefuses()
    {
        QFETCH(int, kind);
        const DocKind k = DocKind(kind);
        Books b;
        QVERIFY(b.document(k) > 0);
        QVERIFY(b.storedLine(k, 3, QStringLiteral("A"), 1, 1));
        QCOMPARE(b.bills.CopyMenuClick(), 1);
        // With the option off and today moved a day past the document's date, the document counts
        // as previous data.
        b.f.state.Options.ChangePrevData = false;
        b.f.state.clock.setToday(QDate(Year, 3, 16));
        QCOMPARE(b.bills.PasteMenuClick(), -1);
        QCOMPARE(b.bills.lastFailure(false), QStringLiteral("You can not Modify Old Data (Options)"));
        // `lastFailure(true)` gives the other-language form of the same status text.
        QCOMPARE(b.bills.lastFailure(true), QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ"));
        QVERIFY(!(k == DocKind::Purchase ? b.bills.ReNumIClick() : b.bills.ReNumSClick()));
        QCOMPARE(b.bills.lastFailure(false), QStringLiteral("You can not Modify Old Data (Options)"));
        // The line stored as number 3 is unchanged, so the refused renumbering wrote nothing.
        QCOMPARE(b.stored(k, QStringLiteral("No")), QVariantList{3});
        // Ticking the option opens it again.
        b.f.state.Options.ChangePrevData = true;
        // With the option on again, the same buffered line pastes into the same old document.
        QCOMPARE(b.bills.PasteMenuClick(), 1);
    }
};

// Runs the test class without a GUI application.
QTEST_GUILESS_MAIN(TestBillUtilities)
#include "tst_billutilities.moc"
