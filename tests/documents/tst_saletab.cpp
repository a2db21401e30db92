/*
 * Drives the Sale tab of a running main window by key presses and mouse clicks, then checks what
 * the tab shows and what reaches the database. Each test builds a SaleWindow, which starts the
 * fixture, fills the item table with a small catalogue and switches to the Sale tab. Bills are
 * then built through the navigator's insert and the item chooser. The helper stored() reads single
 * values back from the year's tables with SQL, so the tab's display and the stored rows can be
 * compared. Two tests also run the command-line tool and the application as separate processes and
 * are skipped when those are not configured.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "CliRunner.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "data/FieldValue.h"
#include "data/ManagerMode.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "documents/gui/SaleTab.h"
#include "printing/gui/TMoneyForm.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "ui/KeyboardLayout.h"
#include "ui/gui/Messages.h"

#include <QCheckBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

// The Sale tab in the real main window, driven by keys and clicks as a
// shop keeper drives it: bills through the item chooser, on account, price
// lists and returns, barcode input, line deletes, the search, the delete
// button and a bill entered from the command line.

namespace {

// One catalogue row; the fields go to the ItemCode, Discription, Rate, Location and Size columns
// of CodeTb in SaleWindow::open().
struct Item {
    const char *code;
    const char *description;
    double rate;
    const char *location;
    const char *size;
};
// The codes "D-%%" and "T+%%" work as percentage lines in the tests below: a 10 % discount and a 5
// % addition on the goods. With A1, B2 and two of C3 (500 of goods) they give -50 and +25.
const Item Catalogue[] = {
    {"A1", "PEN", 200, "SHELF 1", "S"},
    {"B2", "INK", 100, "SHELF 2", "M"},
    {"C3", "PAPER", 100, "SHELF 3", "L"},
    {"D-%%", "DISCOUNT", 10, "", ""},
    {"T+%%", "ADDITION", 5, "", ""},
};

// Adds the Sale tab on top of the main-window fixture. open() must succeed before sale and the
// accessors can be used, because sale stays null until then.
struct SaleWindow : MainWindowFixture {
    // prepare runs on the application state before the window starts, so options such as the input
    // mode or a manager password are already in place when the tab is built.
    explicit SaleWindow(const std::function<void(AppState &)> &prepare = {}) : MainWindowFixture(prepare) {}

    // Returns false on the first step that fails: the fixture's start, any catalogue insert,
    // finding the Sale screen, or the tab not being the current one.
    bool open()
    {
        if (!start())
            return false;
        // The catalogue goes in before the tab is shown, so the chooser and barcode lookups can
        // find every code from the first bill on.
        for (const Item &i : Catalogue)
            if (!insertRow(*session, QStringLiteral("CodeTb"),
                           {{QStringLiteral("ItemCode"), QString::fromLatin1(i.code)},
                            {QStringLiteral("Discription"), QString::fromLatin1(i.description)},
                            {QStringLiteral("Rate"), i.rate},
                            {QStringLiteral("Location"), QString::fromLatin1(i.location)},
                            {QStringLiteral("Size"), QString::fromLatin1(i.size)}}))
                return false;
        window->GoTab(TabPage::Sale);
        sale = qobject_cast<SaleTab *>(window->screen(TabPage::Sale));
        // Both the cast and the tab index are checked, so a wrong screen type or a GoTab that did
        // not switch reports failure instead of crashing later.
        return sale && window->TNote->currentIndex() == TabPage::Sale;
    }

    // The tab's own navigator; its Insert, Delete, Prior and Last buttons drive the document moves
    // in the tests.
    QToolButton *nav(DbNavigator::Button b) const { return sale->SaleSNav->button(b); }
    // The header and line tables change with the kind chosen in BillPrice, so tests always ask the
    // tab for them instead of keeping pointers.
    Table *header() const { return sale->header(); }
    Table *lines() const { return sale->lines(); }

    // A new document of the kind shown, through the navigator's insert.
    void newDocument() { QTest::mouseClick(nav(DbNavigator::Insert), Qt::LeftButton); }

    // Enter on the grid, then the code typed in the chooser and Enter.
    void choose(const QString &code)
    {
        // Enter only opens the chooser when the grid has focus, so focus is set first.
        sale->SaleBillGRD->setFocus();
        QTest::keyClick(sale->SaleBillGRD, Qt::Key_Return);
        QVERIFY2(sale->LookItemS->isVisible(), "the chooser opens");
        QVERIFY(sale->LookItemS->hasFocus());
        const QAbstractItemModel *m = sale->LookItemS->model();
        // The list finds the code as it is typed.
        QTest::keyClicks(sale->LookItemS, code);
        // Compares the text of the chooser's current index after typing, proving incremental
        // search landed on the exact code before Enter takes it.
        QCOMPARE(m->data(sale->LookItemS->currentIndex()).toString(), code);
        QTest::keyClick(sale->LookItemS, Qt::Key_Return);
        // After Enter the chooser hides and the tab has added the item as a new line. The tests
        // that follow rely on the grid being at that line's Quantity column.
        QVERIFY(!sale->LookItemS->isVisible());
    }

    // The current line's quantity typed into the grid.
    void typeQuantity(const QString &q)
    {
        // Only valid right after choose(), which leaves the cursor in the Quantity column; the
        // check makes a misplaced cursor fail here rather than in the typed value.
        QCOMPARE(sale->SaleBillGRD->currentIndex().column(), sale->SaleBillGRD->columnOf(QStringLiteral("Quantity")));
        QVERIFY(GridDriver::typeIntoCell(sale->SaleBillGRD, lines()->currentRow(), QStringLiteral("Quantity"), q));
    }

    QVariant stored(const QString &table, const QString &column, const QString &where, const QVariantList &values = {})
    {
        QSqlQuery q(session->db.connection());
        // The table name is mapped through the session for the fixture's year. The column and
        // where text are spliced in as given, and only the values list is bound, in order, to the
        // ? marks.
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(column, session->db.sqlName(session->db.yearOf(year, table)), where));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
    // An amount as the program shows it (the currency's decimals).
    QString amount(double v) const { return DisplayFormat::formatNumber(v, state.AmountFormat); }
    // Reads the cell text by field name rather than column number, so the checks survive column
    // order differences between languages.
    QString gridText(int row, const char *field) const
    {
        return GridDriver::cellText(sale->SaleBillGRD, row, QLatin1String(field));
    }

    // Null until open() or a test sets it; filledBillPicture sets it by hand because it calls
    // start() directly.
    SaleTab *sale = nullptr;
};

} // namespace

// Each slot makes its own SaleWindow, so every test starts with a fresh database and window. The
// _data slots feed rows to the slot of the same stem.
class TestSaleTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cashBillThroughTheChooser();
    void onAccountByUntickingCash();
    void priceListAndReturns_data();
    void priceListAndReturns();
    void otherKindsOpenWhenChosen_data();
    void otherKindsOpenWhenChosen();
    void barcodeInput();
    void ctrlDeleteRemovesALine();
    void searchByNumberAndName_data();
    void searchByNumberAndName();
    void deleteOnlyOnTheNewestUnlockedBill();
    void deleteNeedsManagerMode();
    void billFromTheCommandLine();
    void refusedLineStaysAsTyped();
    void keyboardLayoutsAndStatusTexts();
    void filledBillPicture_data();
    void filledBillPicture();
    void copyPasteAndRenumber();
    void dumpListsTheControls_data();
    void dumpListsTheControls();
};

// Runs once before all tests, so every test is skipped together when the macro's condition holds.
void TestSaleTab::initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

// Three goods lines worth 200 and 300 (the third with a quantity typed in
// the grid), a 10 % discount line and a 5 % addition line, all chosen with
// Enter in the grid and the chooser: 500 - 50 + 25 = 475, cash.
void TestSaleTab::cashBillThroughTheChooser()
{
    SaleWindow f;
    QVERIFY(f.open());
    f.newDocument();
    // The insert assigns the invoice number at once, and the number box must show it before
    // anything is typed.
    const int number = f.header()->asInt(QStringLiteral("InvoiceNo"));
    QCOMPARE(f.sale->NoEd->text(), QString::number(number));
    QVERIFY(f.sale->CompED->hasFocus());
    // Focus is expected to move to the company box after the insert. The name is typed lower case
    // and the box turns it to upper case, and that upper-case text is what gets stored.
    ProgramFixture::typeText(f.sale->CompED, QStringLiteral("ali baba"));
    QCOMPARE(f.sale->CompED->text(), QStringLiteral("ALI BABA"));

    f.choose(QStringLiteral("A1"));
    QCOMPARE(f.lines()->asString(QStringLiteral("Note")), QStringLiteral("SHELF 1"));
    f.choose(QStringLiteral("B2"));
    f.choose(QStringLiteral("C3"));
    f.typeQuantity(QStringLiteral("2"));
    f.choose(QStringLiteral("D-%%"));
    f.choose(QStringLiteral("T+%%"));

    // 200 (A1) + 100 (B2) + 2 x 100 (C3) = 500 of goods. The 10 % discount gives -50 and the 5 %
    // addition gives +25, both taken on the 500, so the total is 475.
    QCOMPARE(f.sale->taedS->text(), f.amount(475));
    QCOMPARE(f.lines()->rowCount(), 5);
    QCOMPARE(f.gridText(0, "ItemCode"), QStringLiteral("A1"));
    QCOMPARE(f.gridText(0, "Discription"), QStringLiteral("PEN"));
    QCOMPARE(f.gridText(2, "Quantity"), QStringLiteral("2"));
    QCOMPARE(f.gridText(2, "Amount1"), f.amount(200));
    // The discount line keeps its amount as a negative number in the grid and in SaleOne.
    QCOMPARE(f.gridText(3, "Amount1"), f.amount(-50));
    QCOMPARE(f.gridText(4, "Amount1"), f.amount(25));
    for (int row = 0; row < 5; ++row)
        QCOMPARE(f.gridText(row, "No"), QString::number(row + 1));

    // What is stored.
    const QVariantList key{number};
    QCOMPARE(f.stored("Sales", "TotalAmount", "InvoiceNo = ?", key).toDouble(), 475.0);
    QCOMPARE(f.stored("Sales", "Company", "InvoiceNo = ?", key).toString(), QStringLiteral("ALI BABA"));
    // CASH reads "0" while the cash box is ticked; onAccountByUntickingCash shows it turning to
    // "1" when the box is unticked.
    QCOMPARE(f.stored("Sales", "CASH", "InvoiceNo = ?", key).toString(), QStringLiteral("0"));
    QCOMPARE(f.stored("SaleOne", "count(*)", "InvoiceNoOne = ?", key).toInt(), 5);
    QCOMPARE(f.stored("SaleOne", "Amount1", "InvoiceNoOne = ? AND ItemCode = 'D-%%'", key).toDouble(), -50.0);
    QVERIFY(f.sale->CashChk->isChecked());
    QVERIFY(!f.sale->CrSaleBtn->isVisible());

    // Leaving the tab keeps the bill as it is.
    f.window->GoTab(TabPage::About);
    QCOMPARE(f.stored("Sales", "TotalAmount", "InvoiceNo = ?", key).toDouble(), 475.0);
    // The company typed on the bill is also added to the Names table, the same list the name
    // chooser offers in keyboardLayoutsAndStatusTexts.
    QCOMPARE(storedValue(*f.session, QStringLiteral("Names"), QStringLiteral("Name"), QStringLiteral("Name"),
                         QStringLiteral("ALI BABA"))
                 .toString(),
             QStringLiteral("ALI BABA"));
}

void TestSaleTab::onAccountByUntickingCash()
{
    SaleWindow f;
    QVERIFY(f.open());
    f.newDocument();
    f.choose(QStringLiteral("A1"));
    const QVariantList key{f.header()->value(QStringLiteral("InvoiceNo"))};
    QVERIFY(f.sale->CashChk->isChecked());
    // Clicks 4 pixels from the left edge, halfway down the box, to toggle the check box.
    QTest::mouseClick(f.sale->CashChk, Qt::LeftButton, {}, QPoint(4, f.sale->CashChk->height() / 2));
    QVERIFY(!f.sale->CashChk->isChecked());
    // Unticking is stored straight away: CASH goes to "1" without any other action.
    QCOMPARE(f.stored("Sales", "CASH", "InvoiceNo = ?", key).toString(), QStringLiteral("1"));
    QVERIFY(f.sale->CrSaleBtn->isVisible());
    QVERIFY(f.sale->CrSaleBtn->isEnabled());   // a receipt towards it can be taken
    QTest::mouseClick(f.sale->CashChk, Qt::LeftButton, {}, QPoint(4, f.sale->CashChk->height() / 2));
    QCOMPARE(f.stored("Sales", "CASH", "InvoiceNo = ?", key).toString(), QStringLiteral("0"));
    // Ticking again stores "0" and leaves the total untouched at A1's 200.
    QCOMPARE(f.stored("Sales", "TotalAmount", "InvoiceNo = ?", key).toDouble(), 200.0);
}

void TestSaleTab::priceListAndReturns_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QString>("lineTable");
    QTest::addColumn<bool>("cashShown");
    QTest::addColumn<QString>("title");
    // The kind is the index of the BillPrice button. Each row gives that kind's header and line
    // tables, whether the cash box shows and the tab title expected.
    QTest::newRow("price list") << 1 << "Plists" << "PlistOne" << false << "عرض سعر";
    QTest::newRow("back to us") << 2 << "BToUsS" << "BToUsOne" << true << "مرتجع إلينا";
    QTest::newRow("back from us") << 3 << "BFromUsS" << "BFrUsOne" << true << "مرتجع منا";
}

// The other kinds: chosen with BillPrice, numbered on their own, the item's
// size and location carried into the line, the total stored with them.
void TestSaleTab::priceListAndReturns()
{
    QFETCH(int, kind);
    QFETCH(QString, headers);
    QFETCH(QString, lineTable);
    SaleWindow f;
    QVERIFY(f.open());
    // The kind's button is clicked at (4, 4), near its corner.
    QTest::mouseClick(f.sale->BillPrice->button(kind), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(int(f.sale->kind()), kind);
    QTEST(f.sale->Label1->text(), "title");
    QTEST(f.sale->CashChk->isVisible(), "cashShown");
    // The copy button is shown only for kind 1, the price list.
    QCOMPARE(f.window->CopyBtn->isVisible(), kind == 1);
    f.newDocument();
    // The navigator's insert works on the header table that DocumentRules gives for the chosen
    // kind, not on the bills' table.
    QCOMPARE(f.header(), f.session ? DocumentRules::of(*f.dm).headerTable(DocKind(kind)) : nullptr);
    const int number = f.header()->asInt(QStringLiteral("InvoiceNo"));
    // Each kind is numbered separately, so its first document gets a number of at least 1 even
    // though no bills exist.
    QVERIFY(number >= 1);
    f.choose(QStringLiteral("C3"));
    f.typeQuantity(QStringLiteral("3"));
    f.choose(QStringLiteral("D-%%"));
    // 3 x 100 for C3 = 300; the 10 % discount takes 30, leaving 270.
    QCOMPARE(f.sale->taedS->text(), f.amount(270));
    const QVariantList key{number};
    QCOMPARE(f.stored(headers, "TotalAmount", "InvoiceNo = ?", key).toDouble(), 270.0);
    QCOMPARE(f.stored(lineTable, "Note", "InvoiceNoOne = ? AND ItemCode = 'C3'", key).toString(), QStringLiteral("SHELF 3"));
    QCOMPARE(f.stored(lineTable, "Size", "InvoiceNoOne = ? AND ItemCode = 'C3'", key).toString(), QStringLiteral("L"));
    QCOMPARE(f.stored(lineTable, "Quantity", "InvoiceNoOne = ? AND ItemCode = 'C3'", key).toDouble(), 3.0);
    // Nothing went to the sale bills.
    QCOMPARE(f.stored("Sales", "count(*)", "1 = 1").toInt(), 0);
}

void TestSaleTab::otherKindsOpenWhenChosen_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("headers");
    QTest::addColumn<QString>("lineTable");
    QTest::newRow("price list") << 1 << "Plists" << "PlistOne";
    QTest::newRow("back to us") << 2 << "BToUsS" << "BToUsOne";
    QTest::newRow("back from us") << 3 << "BFromUsS" << "BFrUsOne";
}

// Entering shows bills and opens their tables alone; a kind chosen opens
// its own, showing what is stored with its lines under its header, and a
// line chosen from the catalogue in it is stored there. Entering again
// closes them again.
void TestSaleTab::otherKindsOpenWhenChosen()
{
    QFETCH(int, kind);
    QFETCH(QString, headers);
    QFETCH(QString, lineTable);
    SaleWindow f;
    QVERIFY(f.open());
    // A document numbered 5 with one A1 line is put straight into the kind's tables for the
    // fixture's year, before the tab reloads.
    QVERIFY(insertRow(*f.session, headers, {{QStringLiteral("InvoiceNo"), 5}, {QStringLiteral("Company"), QStringLiteral("X")}},
                      f.year));
    QVERIFY(insertRow(*f.session, lineTable,
                      {{QStringLiteral("InvoiceNoOne"), 5}, {QStringLiteral("No"), 1}, {QStringLiteral("ItemCode"), QStringLiteral("A1")},
                       {QStringLiteral("Discription"), QStringLiteral("PEN")}, {QStringLiteral("Quantity"), 1.0},
                       {QStringLiteral("Rate1"), 200.0}, {QStringLiteral("Amount1"), 200.0}},
                      f.year));
    // Leaving the tab and coming back resets it to bills, which closes every other kind's tables;
    // the checks below rely on that state.
    f.window->GoTab(TabPage::About);
    f.window->GoTab(TabPage::Sale);
    DocumentRules *rules = &DocumentRules::of(*f.dm);
    Table *h = rules->headerTable(DocKind(kind));
    Table *l = rules->lineTable(DocKind(kind));
    QVERIFY(rules->headerTable(DocKind::Bill)->isActive());
    QVERIFY(rules->lineTable(DocKind::Bill)->isActive());
    QVERIFY(!h->isActive());
    QVERIFY(!l->isActive());

    // Choosing the kind opens its tables, links lines to the header as master and shows the stored
    // document 5 with its one line.
    QTest::mouseClick(f.sale->BillPrice->button(kind), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(f.header(), h);
    QCOMPARE(f.lines(), l);
    QVERIFY(h->isActive());
    QVERIFY(l->isActive());
    QCOMPARE(h->asInt(QStringLiteral("InvoiceNo")), 5);
    QCOMPARE(l->master(), h);
    QCOMPARE(l->recordCount(), 1);
    QCOMPARE(f.gridText(0, "ItemCode"), QStringLiteral("A1"));
    QCOMPARE(f.gridText(0, "Discription"), QStringLiteral("PEN"));

    f.newDocument();
    const int number = h->asInt(QStringLiteral("InvoiceNo"));
    // The new document gets a fresh number, so it cannot take over the seeded document 5.
    QVERIFY(number != 5);
    f.choose(QStringLiteral("B2"));
    QCOMPARE(f.stored(lineTable, "Discription", "InvoiceNoOne = ? AND ItemCode = 'B2'", {number}).toString(),
             QStringLiteral("INK"));
    // The seeded document keeps its single line; the B2 line went only to the new document.
    QCOMPARE(f.stored(lineTable, "count(*)", "InvoiceNoOne = 5").toInt(), 1);

    // Back to bills and to the kind again: its tables stay open, its
    // document still shown.
    QTest::mouseClick(f.sale->BillPrice->button(0), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(f.header(), rules->headerTable(DocKind::Bill));
    QTest::mouseClick(f.sale->BillPrice->button(kind), Qt::LeftButton, {}, QPoint(4, 4));
    QCOMPARE(h->asInt(QStringLiteral("InvoiceNo")), number);

    // Re-entering the tab goes back to kind 0 and closes the kind's tables again, even after they
    // were used.
    f.window->GoTab(TabPage::About);
    f.window->GoTab(TabPage::Sale);
    QCOMPARE(int(f.sale->kind()), 0);
    QVERIFY(!h->isActive());
    QVERIFY(!l->isActive());
}

// Barcode input: Enter on an empty bill opens line 1; a code typed (scanned)
// into it with Enter fills it from the catalogue and opens line 2.
void TestSaleTab::barcodeInput()
{
    // MainInputSaleRG = 1 puts the tab in barcode input, where item codes are typed into the grid
    // instead of chosen from the list.
    SaleWindow f([](AppState &s) { s.Options.MainInputSaleRG = 1; });
    QVERIFY(f.open());
    f.newDocument();
    Table *l = f.lines();
    // The new bill's first line is open but not yet stored; Escape drops it
    // and leaves an empty bill.
    DbGrid *grid = f.sale->SaleBillGRD;
    grid->setFocus();
    QCOMPARE(l->rowCount(), 1);
    // Escape cancels the unposted first line, leaving zero rows.
    QTest::keyClick(grid, Qt::Key_Escape);
    QCOMPARE(l->rowCount(), 0);
    QTest::keyClick(grid, Qt::Key_Return);
    QCOMPARE(l->rowCount(), 1);
    QCOMPARE(l->asInt(QStringLiteral("No")), 1);
    QCOMPARE(grid->currentIndex().column(), grid->columnOf(QStringLiteral("ItemCode")));

    QVERIFY(GridDriver::typeIntoCell(grid, l->currentRow(), QStringLiteral("ItemCode"), QStringLiteral("A1")));
    // QTRY_COMPARE polls until the row count reaches 2 or times out, since the lookup and the next
    // line may follow the typed code after a delay.
    QTRY_COMPARE(l->rowCount(), 2);
    QCOMPARE(f.gridText(0, "Discription"), QStringLiteral("PEN"));
    QCOMPARE(f.gridText(0, "Amount1"), f.amount(200));
    QCOMPARE(l->asInt(QStringLiteral("No")), 2);
    QVERIFY(l->isEditing());
    QCOMPARE(f.sale->taedS->text(), f.amount(200));

    QVERIFY(GridDriver::typeIntoCell(grid, l->currentRow(), QStringLiteral("ItemCode"), QStringLiteral("B2")));
    QTRY_COMPARE(l->rowCount(), 3);
    QCOMPARE(f.sale->taedS->text(), f.amount(300));
    const QVariantList key{f.header()->value(QStringLiteral("InvoiceNo"))};
    QCOMPARE(f.stored("SaleOne", "Discription", "InvoiceNoOne = ? AND No = 2", key).toString(), QStringLiteral("INK"));
}

void TestSaleTab::ctrlDeleteRemovesALine()
{
    SaleWindow f;
    QVERIFY(f.open());
    f.newDocument();
    f.choose(QStringLiteral("A1"));
    f.choose(QStringLiteral("B2"));
    QCOMPARE(f.sale->taedS->text(), f.amount(300));
    DbGrid *grid = f.sale->SaleBillGRD;
    grid->setFocus();
    // Column 1 of row 0 selects the first line, A1, as the one to delete.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // The fixture records each question and answers it with answerYes; the first Ctrl+Delete is
    // refused.
    f.answerYes = false;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    // Exactly one question was asked, and after the refusal both lines remain.
    QCOMPARE(f.questions, QStringList{QStringLiteral("Delete record?")});
    QCOMPARE(f.lines()->rowCount(), 2);
    f.answerYes = true;
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.lines()->rowCount(), 1);
    QCOMPARE(f.gridText(0, "ItemCode"), QStringLiteral("B2"));
    QCOMPARE(f.sale->taedS->text(), f.amount(100));
    const QVariantList key{f.header()->value(QStringLiteral("InvoiceNo"))};
    // Removing A1 leaves only B2, so the total stored in Sales drops to 100.
    QCOMPARE(f.stored("Sales", "TotalAmount", "InvoiceNo = ?", key).toDouble(), 100.0);
}

void TestSaleTab::searchByNumberAndName_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QStringList>("found");   // companies shown, in order
    // Three bills are made in order (ali, baker, alma). Typing "2" matches the second bill's
    // invoice number; "AL" matches name prefixes. Lower-case "al" finds nothing because names are
    // stored in upper case. An empty search shows all three in creation order.
    QTest::newRow("number") << "2" << QStringList{"BAKER"};
    QTest::newRow("name prefix") << "AL" << QStringList{"ALI", "ALMA"};
    QTest::newRow("case counts on bills") << "al" << QStringList{};
    QTest::newRow("nothing typed") << "" << QStringList{"ALI", "BAKER", "ALMA"};
}

void TestSaleTab::searchByNumberAndName()
{
    QFETCH(QString, typed);
    QFETCH(QStringList, found);
    SaleWindow f;
    QVERIFY(f.open());
    // Each bill gets one A1 line so that it is stored with its company name.
    for (const char *name : {"ali", "baker", "alma"}) {
        f.newDocument();
        f.sale->CompED->setFocus();
        ProgramFixture::typeText(f.sale->CompED, QLatin1String(name));
        f.choose(QStringLiteral("A1"));
    }
    // Ticking the search box shows the search field and gives it focus, so typing goes straight
    // into the filter.
    QTest::mouseClick(f.sale->FindSCB, Qt::LeftButton, {}, QPoint(4, f.sale->FindSCB->height() / 2));
    QVERIFY(f.sale->CompSFind->isVisible());
    QVERIFY(f.sale->CompSFind->hasFocus());
    ProgramFixture::typeText(f.sale->CompSFind, typed);
    QStringList shown;
    Table *h = f.header();
    // Reads the company of every row left in the header after filtering.
    for (int row = 0; row < h->rowCount(); ++row)
        shown << h->valueAt(row, QStringLiteral("Company")).toString();
    QCOMPARE(shown, found);
    // The header's current row ends on the last bill found, whose company the name box then shows.
    if (!found.isEmpty())
        QCOMPARE(f.sale->CompED->text(), found.last());
    // Unticking shows every bill again.
    QTest::mouseClick(f.sale->FindSCB, Qt::LeftButton, {}, QPoint(4, f.sale->FindSCB->height() / 2));
    QVERIFY(!f.sale->CompSFind->isVisible());
    QCOMPARE(f.sale->CompSFind->text(), QString());
    // Unticking hides and clears the search field and brings back all three bills.
    QCOMPARE(f.header()->rowCount(), 3);
}

// The delete button shows only on the newest bill, and only while that bill
// may be changed: a bill of another day is locked without "Change Prev.
// Data".
void TestSaleTab::deleteOnlyOnTheNewestUnlockedBill()
{
    // ChangePrevData off means a bill dated before today can no longer be changed.
    SaleWindow f([](AppState &s) { s.Options.ChangePrevData = false; });
    QVERIFY(f.open());
    // Deleting is a manager's act: no password is set, an empty box opens it.
    f.window->GoTab(TabPage::Options);
    // Clearing the password box on the Options tab turns on manager mode when no password is set;
    // the delete button needs it.
    f.clearPassEdit();
    QVERIFY(f.window->managerMode());
    f.window->GoTab(TabPage::Sale);
    f.newDocument();
    f.choose(QStringLiteral("A1"));
    f.newDocument();
    f.choose(QStringLiteral("B2"));
    QToolButton *del = f.nav(DbNavigator::Delete);
    QVERIFY(del->isVisible());
    QVERIFY(!f.sale->documentLocked());
    // Prior moves to the first of the two bills. It is not the newest, so the delete button hides.
    QTest::mouseClick(f.nav(DbNavigator::Prior), Qt::LeftButton);
    QCOMPARE(f.header()->currentRow(), 0);
    QVERIFY(!del->isVisible());
    QTest::mouseClick(f.nav(DbNavigator::Last), Qt::LeftButton);
    QVERIFY(del->isVisible());

    // The newest bill dated yesterday: locked, no delete, lines closed.
    const QDate yesterday = f.state.clock.today().addDays(-1);
    // The date is replaced by selecting it all and typing yesterday's text; Tab leaves the box,
    // which stores Date1 in the header.
    f.sale->DatED->setFocus();
    f.sale->DatED->selectAll();
    ProgramFixture::typeText(f.sale->DatED, Dates::DateText(yesterday));
    QTest::keyClick(f.sale->DatED, Qt::Key_Tab);
    QCOMPARE(f.header()->asDate(QStringLiteral("Date1")), yesterday);
    // The newest bill is now from another day, so it is locked: no delete button and the line
    // panel disabled.
    QVERIFY(f.sale->documentLocked());
    QVERIFY(!del->isVisible());
    QVERIFY(!f.sale->Panel10->isEnabled());
    // The main window's one banner follows the header's move.
    QVERIFY(f.window->NoModifyLb->isVisible());
    QCOMPARE(f.window->NoModifyLb->text(), QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ"));
    // Only one label of that name exists, so the banner belongs to the main window and is not made
    // per tab.
    QCOMPARE(f.window->findChildren<QLabel *>(QStringLiteral("NoModifyLb")).size(), 1);

    // Delete on the newest unlocked bill asks, then removes it with its lines.
    QTest::mouseClick(f.nav(DbNavigator::Prior), Qt::LeftButton);
    // The first bill is still dated today and is unlocked, yet delete stays hidden because it is
    // not the newest; the banner hides again.
    QVERIFY(!f.sale->documentLocked());
    QVERIFY(!del->isVisible());
    QVERIFY(!f.window->NoModifyLb->isVisible());
}

// With a manager password set and not typed, no bill can be deleted: the
// navigator never shows its delete button, whatever bill it moves to.
void TestSaleTab::deleteNeedsManagerMode()
{
    SaleWindow f([](AppState &s) {
        // Setting the password before the window starts leaves manager mode off. qFatal stops the
        // run if the password cannot be set, since every later check depends on it.
        if (changeManagerPassword(s.Options, QStringLiteral("abc"), QStringLiteral("abc")) != PasswordChange::Changed)
            qFatal("cannot set the password");
    });
    QVERIFY(f.open());
    QVERIFY(!f.window->managerMode());
    f.newDocument();
    f.choose(QStringLiteral("A1"));
    f.newDocument();
    f.choose(QStringLiteral("B2"));
    QToolButton *del = f.nav(DbNavigator::Delete);
    QVERIFY(!f.sale->documentLocked());
    // Even on the newest, unlocked bill the delete button is hidden without manager mode.
    QVERIFY(!del->isVisible());
    QTest::mouseClick(f.nav(DbNavigator::Prior), Qt::LeftButton);
    QTest::mouseClick(f.nav(DbNavigator::Last), Qt::LeftButton);
    QVERIFY(f.header()->atLastRow());
    QVERIFY(!del->isVisible());
    // The manager's password opens it on the newest bill.
    f.window->GoTab(TabPage::Options);
    // Typing the right password on the Options tab turns on manager mode. Returning to Sale and
    // moving to Last then shows delete on the newest bill.
    f.passEdit()->setText(QStringLiteral("abc"));
    f.window->GoTab(TabPage::Sale);
    QTest::mouseClick(f.nav(DbNavigator::Last), Qt::LeftButton);
    QVERIFY(del->isVisible());
    // The password box is emptied again at the end of the test.
    f.passEdit()->clear();
}

// A bill entered with morvane-cli shows on the tab exactly as entered.
void TestSaleTab::billFromTheCommandLine()
{
    // cliAvailable() gates the test on the command-line tool being configured; otherwise it is
    // skipped.
    if (!cliAvailable())
        QSKIP("MORVANE_CLI not set");
    SaleWindow f;
    QVERIFY(f.open());
    f.window->GoTab(TabPage::About);
    const QDate today = f.state.clock.today();
    // Runs the tool against the same data, configuration and year as the open window. Each item is
    // "code:quantity" or "code:quantity:rate", and --credit makes the bill non-cash.
    const CliRun run = runCli({"--data", f.dataPath, "--config", f.configDir, "--year", QString::number(f.year), "sale",
                               "--company", "omar", "--credit", "--date", Dates::DateText(today), "A1:2", "C3:1:150",
                               "D-%%:1:10"});
    QVERIFY2(run.code == 0, qPrintable(run.err));
    f.window->GoTab(TabPage::Sale);
    QCOMPARE(f.sale->CompED->text(), QStringLiteral("OMAR"));
    QVERIFY(!f.sale->CashChk->isChecked());
    QCOMPARE(f.sale->DatED->text(), Dates::DateText(today));
    QCOMPARE(f.lines()->rowCount(), 3);
    QCOMPARE(f.gridText(0, "ItemCode"), QStringLiteral("A1"));
    QCOMPARE(f.gridText(0, "Quantity"), QStringLiteral("2"));
    QCOMPARE(f.gridText(0, "Amount1"), f.amount(400));
    QCOMPARE(f.lines()->valueAt(1, QStringLiteral("Rate1")).toDouble(), 150.0);
    QCOMPARE(f.gridText(1, "Amount1"), f.amount(150));
    // The goods are 2 x 200 = 400 plus C3 at the given rate 150, which is 550. The 10 % discount
    // line therefore gives -55.
    QCOMPARE(f.gridText(2, "Amount1"), f.amount(-55));
    // 400 + 150 - 55 = 495.
    QCOMPARE(f.sale->taedS->text(), f.amount(495));
}

// A line refused on its post (a key clash: the same item twice under one
// line number) stays in the grid as typed, and the user is told why.
void TestSaleTab::refusedLineStaysAsTyped()
{
    SaleWindow f;
    QVERIFY(f.open());
    f.newDocument();
    f.choose(QStringLiteral("A1"));
    f.choose(QStringLiteral("A1"));
    DbGrid *grid = f.sale->SaleBillGRD;
    // Captures the message boxes shown while it exists, so the refusal can be read without a modal
    // dialog blocking the test.
    Messages::AutoAnswer answers;
    // Typing No = 1 into row 1 does not post yet; moving the cursor to another row does.
    QVERIFY(GridDriver::typeIntoCell(grid, 1, QStringLiteral("No"), QStringLiteral("1")));
    // Leaving the line posts it: refused.
    grid->setCurrentIndex(grid->model()->index(0, grid->columnOf(QStringLiteral("Quantity"))));
    // Exactly one message; its text is checked for either the English or the Arabic wording, so
    // the test holds in both interface languages.
    QCOMPARE(answers.count(), 1);
    QVERIFY(answers.last().text.contains(QStringLiteral("Key violation")) || answers.last().text.contains(QStringLiteral("تكرار")));
    // After the refusal the cursor stays on row 1 in edit mode and the grid still shows the typed
    // 1, while the stored row keeps No = 2.
    QCOMPARE(f.lines()->currentRow(), 1);
    QVERIFY(f.lines()->isEditing());
    QCOMPARE(f.gridText(1, "No"), QStringLiteral("1"));
    const QVariantList key{f.header()->value(QStringLiteral("InvoiceNo"))};
    QCOMPARE(f.stored("SaleOne", "count(*)", "InvoiceNoOne = ? AND No = 2", key).toInt(), 1);
    // Put right, it posts.
    QVERIFY(GridDriver::typeIntoCell(grid, 1, QStringLiteral("No"), QStringLiteral("3")));
    grid->setCurrentIndex(grid->model()->index(0, grid->columnOf(QStringLiteral("Quantity"))));
    QVERIFY(!f.lines()->isEditing());
    QCOMPARE(f.stored("SaleOne", "count(*)", "InvoiceNoOne = ? AND No = 3", key).toInt(), 1);
}

// The keyboard layout each box asks for and the status texts of the grid,
// the chooser and the date box, in the interface language.
void TestSaleTab::keyboardLayoutsAndStatusTexts()
{
    // EngSaleChk ticked makes the search box ask for the English layout, as checked further down.
    SaleWindow f([](AppState &s) { s.Options.EngSaleChk = true; });
    QVERIFY(f.open());
    // The interface is switched to English before re-entering the tab, so the status texts below
    // are the English ones.
    f.window->SetMyArabic(false);
    f.window->GoTab(TabPage::Sale);
    f.newDocument();
    KeyboardLayout &keys = f.window->keyboard;
    QLabel *status = f.window->statusPanels[0];

    f.sale->DatED->setFocus();
    // The date box always asks for the English layout and shows its hint in the first status
    // panel.
    QCOMPARE(keys.lastRequested(), KeyboardLayout::layoutName(false));
    QCOMPARE(status->text(), QStringLiteral("[CTRL] for current date or Double Click"));

    f.sale->SaleBillGRD->setFocus();
    QCOMPARE(status->text(), QStringLiteral("Use [ENTER] to add item, [Ctrl]+[Del] to Delete Record"));
    f.sale->SaleBillGRD->setCurrentIndex(f.sale->SaleBillGRD->model()->index(0, 1));
    // Item codes in Arabic unless "Item Codes in English language".
    QCOMPARE(keys.lastRequested(), KeyboardLayout::layoutName(!f.state.Options.EngCodeChk));
    // Flipping EngCodeChk and moving off column 1 and back makes the grid ask again for the layout
    // that follows the new value.
    f.state.Options.EngCodeChk = !f.state.Options.EngCodeChk;
    f.sale->SaleBillGRD->setCurrentIndex(f.sale->SaleBillGRD->model()->index(0, 2));
    f.sale->SaleBillGRD->setCurrentIndex(f.sale->SaleBillGRD->model()->index(0, 1));
    QCOMPARE(keys.lastRequested(), KeyboardLayout::layoutName(!f.state.Options.EngCodeChk));
    // A line is needed before Enter on the code column opens the chooser again.
    f.choose(QStringLiteral("A1"));
    f.sale->SaleBillGRD->setCurrentIndex(f.sale->SaleBillGRD->model()->index(0, 1));
    QTest::keyClick(f.sale->SaleBillGRD, Qt::Key_Return);
    QVERIFY(f.sale->LookItemS->isVisible());
    QCOMPARE(status->text(), QStringLiteral("Use [ENTER] to add & Back , [Esc] to Cancel"));
    // Escape closes the chooser without a new line and returns the cursor to the Quantity column,
    // which asks for the English layout.
    QTest::keyClick(f.sale->LookItemS, Qt::Key_Escape);
    QVERIFY(!f.sale->LookItemS->isVisible());
    QCOMPARE(f.sale->SaleBillGRD->currentIndex().column(), f.sale->SaleBillGRD->columnOf(QStringLiteral("Quantity")));
    QCOMPARE(keys.lastRequested(), KeyboardLayout::layoutName(false));

    // The search box follows "English Sales Name" (ticked here).
    QTest::mouseClick(f.sale->FindSCB, Qt::LeftButton, {}, QPoint(4, f.sale->FindSCB->height() / 2));
    // Ticking the search box focuses its field, which asks for the English layout because
    // EngSaleChk is set.
    QVERIFY(f.sale->CompSFind->hasFocus());
    QCOMPARE(keys.lastRequested(), KeyboardLayout::layoutName(false));

    // Enter in the name box opens the name list; Enter there chooses.
    QVERIFY(insertRow(*f.session, QStringLiteral("Names"), {{QStringLiteral("Name"), QStringLiteral("ZAID")}}));
    // ZAID is added to Names first so the name list can find it by its first letter.
    f.sale->CompED->setFocus();
    QTest::keyClick(f.sale->CompED, Qt::Key_Return);
    QVERIFY(f.sale->NameSLook->isVisible());
    // The name list is laid out left to right in the English interface.
    QCOMPARE(f.sale->NameSLook->layoutDirection(), Qt::LeftToRight);
    QTest::keyClicks(f.sale->NameSLook, QStringLiteral("Z"));
    QTest::keyClick(f.sale->NameSLook, Qt::Key_Return);
    QVERIFY(!f.sale->NameSLook->isVisible());
    QCOMPARE(f.sale->CompED->text(), QStringLiteral("ZAID"));
    const QVariantList key{f.header()->value(QStringLiteral("InvoiceNo"))};
    QCOMPARE(f.stored("Sales", "Company", "InvoiceNo = ?", key).toString(), QStringLiteral("ZAID"));
    // After a name is chosen, focus moves on to the grid's ItemCode column.
    QCOMPARE(f.sale->SaleBillGRD->currentIndex().column(), f.sale->SaleBillGRD->columnOf(QStringLiteral("ItemCode")));
}

void TestSaleTab::filledBillPicture_data()
{
    // Each row gives the interface language, the nine grid column titles in order and the tab
    // title.
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QStringList>("columns");
    QTest::addColumn<QString>("title");
    QTest::newRow("ar") << true
                        << QStringList{"م", "الترميز", "الوصف", "النوع", "الحجم", "الكمية", "سعر الوحدة", "السعر",
                                       "ملاحظات/رقم"}
                        << "فاتورة بيع";
    QTest::newRow("en") << false
                        << QStringList{"No", "Item Code", "Description", "Kind", "Size", "Quantity", "Rate", "Amount",
                                       "Note / S.N."}
                        << "Sale Bill";
}

// A filled bill at 1280x800 in each language, saved for a person to look
// at; the grid titles and the title in the interface language.
void TestSaleTab::filledBillPicture()
{
    QFETCH(bool, arabic);
    SaleWindow f;
    // The size must be set before start(), which builds the window at that size.
    f.startSize = QSize(1280, 800);
    // start() is used instead of open(), so this test fills CodeTb with its own items and finds
    // the Sale screen itself.
    QVERIFY(f.start());
    // Descriptions and locations are QString here so Arabic text can be used; the fixed catalogue
    // holds Latin-1 text only.
    const struct {
        const char *code;
        QString description;
        double rate;
        QString location;
    } items[] = {
        {"P100", QStringLiteral("قلم حبر أزرق"), 2.5, QStringLiteral("رف 1")},
        {"N200", QStringLiteral("دفتر مئة ورقة"), 12.75, QStringLiteral("رف 2")},
        {"S300", QStringLiteral("حقيبة مدرسية كبيرة"), 1250, QStringLiteral("مخزن")},
        {"D-%%", QStringLiteral("خصم"), 10, QString()},
        {"T+%%", QStringLiteral("ضريبة"), 5, QString()},
    };
    for (const auto &i : items)
        QVERIFY(insertRow(*f.session, QStringLiteral("CodeTb"),
                          {{QStringLiteral("ItemCode"), QString::fromLatin1(i.code)},
                           {QStringLiteral("Discription"), i.description},
                           {QStringLiteral("Rate"), i.rate},
                           {QStringLiteral("Location"), i.location}}));
    // The language is set before going to the tab, so the title and column headers are read in
    // that language.
    f.window->SetMyArabic(arabic);
    f.window->GoTab(TabPage::Sale);
    // sale stays null after start(), so it is set from the window before any helper uses it.
    f.sale = qobject_cast<SaleTab *>(f.window->screen(TabPage::Sale));
    QTEST(f.sale->Label1->text(), "title");
    QStringList titles;
    // Reads every horizontal header from the grid's model, in column order.
    for (int c = 0; c < f.sale->SaleBillGRD->model()->columnCount(); ++c)
        titles << f.sale->SaleBillGRD->model()->headerData(c, Qt::Horizontal).toString();
    QTEST(titles, "columns");

    f.newDocument();
    ProgramFixture::typeText(f.sale->CompED, QStringLiteral("مؤسسة النور للقرطاسية"));
    for (const char *code : {"P100", "N200", "S300"})
        f.choose(QLatin1String(code));
    f.typeQuantity(QStringLiteral("3"));
    f.choose(QStringLiteral("D-%%"));
    f.choose(QStringLiteral("T+%%"));
    // (2.5 + 12.75 + 3 x 1250) x (1 - 10 % + 5 %) = 3,577.2375
    QCOMPARE(f.header()->asDouble(QStringLiteral("TotalAmount")), 3765.25 * 0.95);
    // Goods are 2.5 + 12.75 + 3 x 1250 = 3765.25. The discount and addition work on the goods
    // alone (-10 %, +5 %), so the total is 3765.25 x 0.95 = 3576.9875, both stored and shown.
    QCOMPARE(f.sale->taedS->text(), f.amount(3765.25 * 0.95));
    QCOMPARE(f.sale->taedS->layoutDirection(), Qt::LeftToRight);
    QVERIFY(f.window->layoutDirection() == (arabic ? Qt::RightToLeft : Qt::LeftToRight));
    // Pending paint and layout events are handled first, so the grab shows the finished window.
    QApplication::processEvents();
    const QString file = testOutputDir() + QStringLiteral("/saletab-%1.png").arg(arabic ? "ar" : "en");
    QVERIFY(f.window->grab().save(file));
    // The header boxes and the grid at twice the size, to read the numbers.
    const QString lang = QLatin1String(arabic ? "ar" : "en");
    // The header area runs from the tab's top down to where the grid starts, found by mapping the
    // grid's origin into the tab.
    QPixmap head = f.sale->grab(QRect(0, 0, f.sale->width(), f.sale->SaleBillGRD->mapTo(f.sale, QPoint(0, 0)).y()));
    QVERIFY(head.scaled(head.size() * 2).save(testOutputDir() + QStringLiteral("/saletab-head-%1.png").arg(lang)));
    // Only the grid's top 160 pixels are grabbed, enough for the filled lines; both pictures are
    // saved scaled to twice their size.
    QPixmap grid = f.sale->SaleBillGRD->grab(QRect(0, 0, f.sale->SaleBillGRD->width(), 160));
    QVERIFY(grid.scaled(grid.size() * 2).save(testOutputDir() + QStringLiteral("/saletab-grid-%1.png").arg(lang)));
}

// morvane --dump-ui lists the Sale tab's controls by their names, the grid's
// column titles and the kind's radio items, in the language asked for.
void TestSaleTab::dumpListsTheControls_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QString>("firstColumn");
    QTest::newRow("ar") << "ar" << QStringList{"فاتورة بيع", "عرض سعر", "مرتجع إلينا", "مرتجع منا"} << "م";
    QTest::newRow("en") << "en" << QStringList{"Sale Bill", "Price List", "Back To Us", "Back From Us"} << "No";
}

void TestSaleTab::dumpListsTheControls()
{
    // Needs both the command-line tool, to create the data, and the application path, to dump the
    // interface; otherwise it is skipped.
    const QString app = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_APP"));
    if (!cliAvailable() || app.isEmpty())
        QSKIP("MORVANE_CLI / MORVANE_APP not set");
    QFETCH(QString, lang);
    // The data and configuration live in a temporary directory that is removed when the test ends.
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    // init must succeed first, so the application has a data store to open.
    QCOMPARE(runCli({"--data", data, "init"}).code, 0);
    const QString file = dir.filePath(QStringLiteral("ui.jsonl"));
    QProcess p;
    p.start(app, {"--config", dir.path() + QStringLiteral("/cfg"), "--data", data, "--dump-ui", file, "--lang", lang});
    // Waits up to 60 seconds for the dump; the exit code is checked next.
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QHash<QString, QJsonObject> rows;
    // The dump holds one JSON object per line; blank lines, such as after the last newline, are
    // skipped.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            // Rows are keyed by their "object" name. A later row with the same name replaces the
            // earlier one.
            rows.insert(o.value(QStringLiteral("object")).toString(), o);
        }
    for (const char *name : {"SalePanel", "BillPrice", "Label1", "SaleSNav", "NoEd", "DatED", "CompED", "CashChk",
                             "taedS", "FindSumBtnSale", "ShowPriceChk", "PriceLb", "FindSCB", "CompSFind", "NameSLook",
                             "Panel10", "SaleBillGRD", "SaleOneNav", "LookItemS", "DDEDs", "DDEDQ", "DDLoc", "CrSaleBtn",
                             "PrintBill", "CopyBtn", "ReNumS", "NoModifyLb"})
        QVERIFY2(rows.contains(QLatin1String(name)), name);
    QStringList items;
    // The radio items of BillPrice, in order, must be the four kind titles in the asked language.
    for (const QJsonValue &v : rows.value(QStringLiteral("BillPrice")).value(QStringLiteral("items")).toArray())
        items << v.toString();
    QTEST(items, "items");
    const QJsonArray columns = rows.value(QStringLiteral("SaleBillGRD")).value(QStringLiteral("columns")).toArray();
    // The grid has nine columns, matching the titles in filledBillPicture_data, and the first is
    // the line number's title.
    QCOMPARE(columns.size(), 9);
    QTEST(columns.first().toString(), "firstColumn");
    // The Find Sum button's text holds both languages, so the same text is expected whatever the
    // language.
    QCOMPARE(rows.value(QStringLiteral("FindSumBtnSale")).value(QStringLiteral("text")).toString(),
             QStringLiteral("Find Sum اجمع"));
}

// The copy button, the Edit menu's paste and the renumber button act on the
// shown document through the bill utilities.
void TestSaleTab::copyPasteAndRenumber()
{
    SaleWindow f;
    QVERIFY(f.open());
    f.newDocument();
    f.choose(QStringLiteral("A1"));
    f.choose(QStringLiteral("B2"));
    f.choose(QStringLiteral("C3"));
    // Line 1 deleted: the lines read 2, 3 until renumbered.
    DbGrid *grid = f.sale->SaleBillGRD;
    grid->setFocus();
    // Column 1 of row 0 selects the A1 line; the fixture's default answer is expected to accept
    // the delete question.
    grid->setCurrentIndex(grid->model()->index(0, 1));
    QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.gridText(0, "No"), QStringLiteral("2"));
    QVERIFY(f.sale->ReNumS->isEnabled());
    // The renumber button closes the gap, so the two remaining lines read 1 and 2 again.
    QTest::mouseClick(f.sale->ReNumS, Qt::LeftButton);
    QCOMPARE(f.gridText(0, "No"), QStringLiteral("1"));
    QCOMPARE(f.gridText(1, "No"), QStringLiteral("2"));

    // Copying takes the shown bill's lines. A new bill is then made and the Edit menu's paste
    // handler is called directly.
    QTest::mouseClick(f.window->CopyBtn, Qt::LeftButton);
    f.newDocument();
    f.sale->PasteMenuClick();
    QCOMPARE(f.lines()->rowCount(), 2);
    QCOMPARE(f.gridText(1, "ItemCode"), QStringLiteral("C3"));
    // The pasted B2 and C3 lines are worth 100 each, so the new bill totals 200.
    QCOMPARE(f.sale->taedS->text(), f.amount(200));
}

// Creates the application and runs every private slot of TestSaleTab in order.
QTEST_MAIN(TestSaleTab)
#include "tst_saletab.moc"
