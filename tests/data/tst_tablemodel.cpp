/*
 * Tests the grid adapter over a table, where each test builds a fresh TableFixture and reads it
 * through a Table that a TableModel wraps. A QAbstractItemModelTester attached to each model
 * checks Qt's model contract, and any breach fails the test. The tests cover contract signals
 * through opens, inserts, posts that reorder rows, cancels, deletes, master moves, filters,
 * suppressed views and closes. They also check that setData goes through the table's post hooks,
 * that typed text stays after a refused post, and how edits are held when auto-post is off.
 */
#include "TestEngine.h"
#include "TableFixture.h"

#include "data/Table.h"
#include "data/TableModel.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

// The grid adapter: it must satisfy Qt's model contract through every kind
// of change the table makes, and route every edit through the table.
class TestTableModel : public QObject {
    Q_OBJECT

    static void addLine(TableFixture &f, int bill, int no, const char *code, double qty, double rate)
    {
        // Rows go in by plain SQL, so no table hooks run, and Amount1 is computed here as quantity
        // times rate, e.g. 2 × 5 = 10.
        QVERIFY(f.exec(f.year("SaleOne"),
                       QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Quantity, Rate1, Amount1) "
                                      "VALUES (?, ?, ?, ?, ?, ?)"),
                       {bill, no, code, qty, rate, qty * rate}));
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void modelContractHoldsThroughTableChanges()
    {
        TableFixture f;
        // Bill 1 gets lines X and Y and bill 2 gets line Z, so the counts below depend on which
        // bill the master is on.
        QVERIFY(f.exec(f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Company) VALUES (1, 'A'), (2, 'B')")));
        addLine(f, 1, 1, "X", 1, 10);
        addLine(f, 1, 2, "Y", 2, 5);
        addLine(f, 2, 1, "Z", 3, 1);

        Table head(f.db, QStringLiteral("SaleSTable"));
        Table lines(f.db, QStringLiteral("SaleOneTable"));
        QVERIFY(head.bind(f.year("Sales")));
        QVERIFY(lines.bind(f.year("SaleOne")));
        // Linking InvoiceNo to InvoiceNoOne limits the lines to those of the head's current bill.
        QVERIFY(lines.setMaster(&head, {QStringLiteral("InvoiceNo")}, {QStringLiteral("InvoiceNoOne")}));
        lines.setDisplayFormat(QStringLiteral("Amount1"), QStringLiteral(",0.00;;0"));

        TableModel model(&lines, {QStringLiteral("No"), QStringLiteral("ItemCode"), QStringLiteral("Quantity"),
                                  QStringLiteral("Rate1"), QStringLiteral("Amount1")});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);

        QCOMPARE(model.rowCount(), 0);
        QVERIFY(head.open());
        QVERIFY(lines.open());
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 5);
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("ItemCode"));
        // Row 1 is line Y, whose amount is 2 × 5 = 10, shown through the ",0.00;;0" format as
        // "10.00".
        QCOMPARE(model.data(model.index(1, 4)).toString(), QStringLiteral("10.00"));

        // insert, then a post that moves the row to its place in the order
        QVERIFY(lines.first());
        // Inserting at the first row opens an unposted row at index 0, which shifts X and Y down
        // to rows 1 and 2, so index(2, 1) below is Y.
        QVERIFY(lines.insert());
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("*"));
        QVERIFY(lines.setValue(QStringLiteral("No"), 9));
        QVERIFY(lines.setValue(QStringLiteral("ItemCode"), QStringLiteral("W")));
        // Views keep their place (current cell, selection) through moves.
        QPersistentModelIndex moved(model.index(0, 1));
        QPersistentModelIndex other(model.index(2, 1));
        // With No 9 the posted row sorts after No 1 and 2, moving from row 0 to row 2, and Y's
        // persistent index follows it up to row 1.
        QVERIFY(lines.post());
        QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("W"));
        QCOMPARE(moved.row(), 2);
        QCOMPARE(other.row(), 1);
        QCOMPARE(other.data().toString(), QStringLiteral("Y"));
        // an edit that moves a row upwards
        QVERIFY(lines.edit());
        // No 0 sorts W above X, so the order becomes W, X, Y.
        QVERIFY(lines.setValue(QStringLiteral("No"), 0));
        QVERIFY(lines.post());
        QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("W"));
        QCOMPARE(moved.row(), 0);
        QCOMPARE(other.row(), 2);
        // cancel of a new row, delete, master move, filter, close
        QVERIFY(lines.append());
        lines.cancel();
        QCOMPARE(model.rowCount(), 3);
        // This removes the current row, W, leaving X and Y of bill 1.
        QVERIFY(lines.deleteRecord());
        QCOMPARE(model.rowCount(), 2);
        // The master moves to bill 2, which has the single line Z.
        QVERIFY(head.next());
        QCOMPARE(model.rowCount(), 1);
        QVERIFY(lines.setFilter(TableFilter::equals(QStringLiteral("ItemCode"), QStringLiteral("none"))));
        QVERIFY(lines.setFiltered(true));
        QCOMPARE(model.rowCount(), 0);
        QVERIFY(lines.setFiltered(false));
        // bulk work with the views switched off
        lines.disableControls();
        for (int i = 2; i <= 6; ++i) {
            QVERIFY(lines.append());
            lines.setValue(QStringLiteral("No"), i);
            lines.setValue(QStringLiteral("ItemCode"), QStringLiteral("B%1").arg(i));
            QVERIFY(lines.post());
        }
        QVERIFY(lines.first());
        lines.enableControls();
        QCOMPARE(model.rowCount(), 6);
        // Closing the master lifts the link, so all stored lines show: X and Y of bill 1 plus the
        // six of bill 2 make 8.
        QVERIFY(head.close());
        QCOMPARE(model.rowCount(), 8);
        QVERIFY(lines.close());
        QCOMPARE(model.rowCount(), 0);
    }

    void editThroughTheModelFiresTheTableRules()
    {
        TableFixture f;
        addLine(f, 1, 1, "X", 2, 10);
        Table lines(f.db, QStringLiteral("SaleOneTable"));
        QVERIFY(lines.bind(f.year("SaleOne")));
        QStringList log;
        // The hook recomputes Amount1 on every post, which lets the test see that an edit made
        // through the model reaches the table's rules.
        lines.addHook(Table::Event::BeforePost, [&log](Table &t) {
            log << QStringLiteral("BeforePost");
            t.setValue(QStringLiteral("Amount1"), t.asDouble(QStringLiteral("Quantity")) * t.asDouble(QStringLiteral("Rate1")));
        });
        lines.addHook(Table::Event::AfterPost, [&log](Table &) { log << QStringLiteral("AfterPost"); });
        lines.setDisplayFormat(QStringLiteral("Amount1"), QStringLiteral(",0.00;;0"));
        lines.setReadOnly(QStringLiteral("Amount1"), false);
        lines.setReadOnly(QStringLiteral("Note"), true);
        QVERIFY(lines.open());

        TableModel model(&lines);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        const int rate = model.columnOf(QStringLiteral("Rate1"));
        const int amount = model.columnOf(QStringLiteral("Amount1"));
        QVERIFY(rate >= 0 && amount >= 0);
        QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

        // The grouped text "1,250.5" is parsed as 1250.5 and posted at once by auto-post; the hook
        // then stores 2 × 1250.5 = 2501.
        QVERIFY(model.setData(model.index(0, rate), QStringLiteral("1,250.5")));
        QCOMPARE(log, (QStringList{"BeforePost", "AfterPost"}));
        QCOMPARE(f.column(f.year("SaleOne"), QStringLiteral("Amount1")), QVariantList{2501.0});
        QCOMPARE(model.data(model.index(0, amount)).toString(), QStringLiteral("2,501.00"));
        QCOMPARE(model.data(model.index(0, rate), Qt::EditRole), QVariant(1250.5));
        QVERIFY(!changed.isEmpty());
        // Auto-post leaves the table browsing, not editing, after a successful setData.
        QCOMPARE(lines.state(), Table::State::Browse);

        // Refused input: nothing is stored, the message is given in both languages.
        QSignalSpy failed(&model, &TableModel::editFailed);
        // Unparsable text is refused: editFailed carries the English message as argument 0 and the
        // Arabic one as argument 1, and the stored rate stays 1250.5.
        QVERIFY(!model.setData(model.index(0, rate), QStringLiteral("twelve")));
        QCOMPARE(failed.count(), 1);
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());
        QVERIFY(!failed.at(0).at(1).toString().isEmpty());
        QCOMPARE(f.column(f.year("SaleOne"), QStringLiteral("Rate1")), QVariantList{1250.5});
        // Cancel drops whatever the refused edit left pending.
        lines.cancel();

        const int note = model.columnOf(QStringLiteral("Note"));
        // Marking Note read-only removes ItemIsEditable from its cells.
        QVERIFY(!(model.flags(model.index(0, note)) & Qt::ItemIsEditable));
        QVERIFY(model.flags(model.index(0, rate)) & Qt::ItemIsEditable);
    }

    void aFailedPostKeepsWhatWasTyped()
    {
        TableFixture f;
        Table codes(f.db, QStringLiteral("CodeTable"));
        QVERIFY(codes.bind(f.shared("CodeTb")));
        codes.setRequired(QStringLiteral("Discription"), true);
        QVERIFY(codes.open());
        TableModel model(&codes, {QStringLiteral("ItemCode"), QStringLiteral("Discription")});
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(codes.append());
        QSignalSpy failed(&model, &TableModel::editFailed);
        // Setting ItemCode on the appended row auto-posts, and the post fails because Discription
        // is required; the row still shows A1, but nothing is stored.
        QVERIFY(!model.setData(model.index(0, 0), QStringLiteral("A1")));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(codes.lastError().code, TableError::RequiredField);
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("A1"));
        QCOMPARE(f.count(f.shared("CodeTb")), 0);
        // Filling the required column lets the pending row post, so one row is stored.
        QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Bolt")));
        QCOMPARE(f.count(f.shared("CodeTb")), 1);
    }

    void rowLayoutWithoutAutoPost()
    {
        TableFixture f;
        Table names(f.db, QStringLiteral("NameSTable"));
        QVERIFY(names.bind(f.shared("Names")));
        QVERIFY(names.open());
        TableModel model(&names);
        // Without auto-post, setData leaves the table in Edit until something posts it.
        model.setAutoPost(false);
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        for (const char *n : {"B", "D"}) {
            QVERIFY(names.append());
            names.setValue(QStringLiteral("Name"), QString::fromLatin1(n));
            QVERIFY(names.post());
        }
        QVERIFY(model.setData(model.index(1, 0), QStringLiteral("A")));
        QCOMPARE(names.state(), Table::State::Edit);
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name")), (QVariantList{"B", "D"}));
        // Moving to another row saves the edited one, which moves to its place.
        QVERIFY(model.setData(model.index(0, 0), QStringLiteral("C")));
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name"), QStringLiteral("Name")), (QVariantList{"A", "B"}));
        // The second edit is still pending, so an explicit post is needed to store C.
        QVERIFY(names.post());
        QCOMPARE(f.column(f.shared("Names"), QStringLiteral("Name"), QStringLiteral("Name")), (QVariantList{"A", "C"}));
        QCOMPARE(model.data(model.index(0, 0)).toString(), QStringLiteral("A"));
        QCOMPARE(model.data(model.index(1, 0)).toString(), QStringLiteral("C"));
    }
};

QTEST_GUILESS_MAIN(TestTableModel)
#include "tst_tablemodel.moc"
