/*
 * Drives one sale or purchase document through the main window and through the command-line
 * program, then checks that both sets of books hold identical rows. Each Scenario row feeds
 * Window, which opens the tab, enters the document by clicks and keys, and leaves the tab to store
 * it. cliArguments turns the same Scenario into arguments run against a second data directory.
 * storedDocument reads the header row and line rows of either books as texts, so the two results
 * compare as string lists. Both sides get the same catalogue from fillCatalogue before any line is
 * entered.
 */
#include "TestEngine.h"
#include "CliRunner.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "app/TabPages.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "documents/gui/PurchasesTab.h"
#include "documents/gui/SaleTab.h"
#include "documents/gui/TNewBillForm.h"
#include "documents/gui/TNewInvForm.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "ui/gui/Messages.h"

#include <QApplication>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

// Each user action on a document is one operation of the core, which the
// screens and the command line both call: the same action taken through
// the window and through morvane-cli stores the same rows.

namespace {

struct Line {
    QString code;
    QString quantity;   // typed after the item, empty: none
    // Empty keeps the rate the line gets on entry; otherwise it is typed into Rate1, or sent as
    // the third part of the command-line line.
    QString rate;
};

struct Scenario {
    bool purchase = false;
    // True types codes into the grid's ItemCode cell and passes --input barcode; false goes
    // through the item chooser.
    bool barcode = false;
    QString number;     // a sale bill under a typed number; the invoice's number
    QList<Line> lines;
};

// Item, description, rate (for a discount item, its percentage).
const std::tuple<const char *, const char *, double> Items[] = {
    {"A1", "PEN", 200}, {"B2", "INK", 100}, {"D-%%", "DISCOUNT", 10}};

bool fillCatalogue(Session &s)
{
    // Stops at the first failed insert and returns false, leaving the catalogue partly filled;
    // every caller treats that as a failed check.
    for (const auto &[code, description, rate] : Items)
        if (!insertRow(s, QStringLiteral("CodeTb"),
                       {{QStringLiteral("ItemCode"), QString::fromLatin1(code)},
                        {QStringLiteral("Discription"), QString::fromLatin1(description)},
                        {QStringLiteral("Rate"), rate}}))
            return false;
    return true;
}

// What a document left in the books: its header's fields, then its lines
// in their order, one text per row.
QStringList storedDocument(Session &s, int year, bool purchase)
{
    // Both tables are per year, so header and lines are looked up by the year's name for invoices
    // or for sales.
    const QString header = s.db.sqlName(s.db.yearOf(year, purchase ? QStringLiteral("Invoices") : QStringLiteral("Sales")));
    const QString lines = s.db.sqlName(s.db.yearOf(year, purchase ? QStringLiteral("InvOne") : QStringLiteral("SaleOne")));
    QStringList rows;
    auto read = [&](const QString &sql, int columns) {
        QSqlQuery q(s.db.connection());
        if (!q.exec(sql)) {
            // A failing query becomes a row of its own, so the mismatch shows in the failure
            // message instead of both sides reading empty.
            rows << QStringLiteral("query failed: ") + q.lastError().text();
            return;
        }
        while (q.next()) {
            QStringList cells;
            for (int c = 0; c < columns; ++c) {
                const QVariant v = q.value(c);
                // Doubles are written with three decimals, so a value of 600 prints as 600.000 on
                // both sides and the lists compare as text.
                cells << (v.typeId() == QMetaType::Double ? QString::number(v.toDouble(), 'f', 3) : v.toString());
            }
            rows << cells.join(QLatin1Char('|'));
        }
    };
    read(purchase ? QStringLiteral("SELECT InvoiceNo, Company, Date1, TotalAmount, Cash FROM %1").arg(header)
                  : QStringLiteral("SELECT InvoiceNo, Company, Date1, TotalAmount, CASH FROM %1").arg(header),
         5);
    // Ordering by number then item code gives both books the same line order whatever the storage
    // order.
    read(QStringLiteral("SELECT No, ItemCode, Discription, Quantity, Rate1, Amount1 FROM %1 ORDER BY No, ItemCode")
             .arg(lines),
         6);
    return rows;
}

struct Window : MainWindowFixture {
    explicit Window(const Scenario &sc)
        : MainWindowFixture([sc](AppState &s) {
              // Barcode mode is set for both the sale and the invoice input choice, so a scanned
              // scenario works on either tab.
              s.Options.ManagerPassword = QStringLiteral("abc");
              s.Options.MainInputSaleRG = sc.barcode ? 1 : 0;
              s.Options.MainInputInvRG = sc.barcode ? 1 : 0;
          })
    {
    }

    bool open(const Scenario &sc)
    {
        if (!start() || !fillCatalogue(*session))
            return false;
        boxes = std::make_unique<Messages::AutoAnswer>(true);
        window->GoTab(TabPage::Options);
        passEdit()->setText(QStringLiteral("abc"));
        window->GoTab(sc.purchase ? TabPage::Purchases : TabPage::Sale);
        // Succeeds only if the tab actually became current.
        return window->TNote->currentIndex() == (sc.purchase ? TabPage::Purchases : TabPage::Sale);
    }

    void enterSale(const Scenario &sc)
    {
        auto *sale = qobject_cast<SaleTab *>(window->screen(TabPage::Sale));
        // QVERIFY returns only from this helper, so the test itself checks currentTestFailed()
        // afterwards.
        QVERIFY(sale);
        // Without a typed number, the navigator's Insert starts the bill. With one, the new-bill
        // form on the Options tab takes the number and is expected to close and land on the Sale
        // tab.
        if (sc.number.isEmpty()) {
            QTest::mouseClick(sale->SaleSNav->button(DbNavigator::Insert), Qt::LeftButton);
        } else {
            window->GoTab(TabPage::Options);
            QTest::mouseClick(tab->NewBillBtn, Qt::LeftButton);
            auto *form = window->findChild<TNewBillForm *>();
            QVERIFY(form && form->isVisible());
            typeText(form->NewBillEd, sc.number);
            QTest::mouseClick(form->BitBtn2, Qt::LeftButton);
            QVERIFY(!form->isVisible());
            // Focus goes back to the main window so the grid keys that follow reach it.
            window->activateWindow();
            QApplication::setActiveWindow(window.get());
            QCOMPARE(window->TNote->currentIndex(), int(TabPage::Sale));
        }
        enterLines(sc, sale->SaleBillGRD, sale->LookItemS, sale->lines());
    }

    void enterPurchase(const Scenario &sc)
    {
        auto *purchases = qobject_cast<PurchasesTab *>(window->screen(TabPage::Purchases));
        QVERIFY(purchases);
        QTest::mouseClick(purchases->PurNav->button(DbNavigator::Insert), Qt::LeftButton);
        TNewInvForm *d = purchases->NewInvForm.data();
        QVERIFY(d);
        d->activateWindow();
        QApplication::setActiveWindow(d);
        QVERIFY(QTest::qWaitForWindowActive(d));
        d->ComEd->setFocus();
        typeText(d->ComEd, QStringLiteral("SUPPLIER"));
        d->InvEd->setFocus();
        // Selecting first makes the typed number, and later the date, replace whatever the form
        // filled in.
        d->InvEd->selectAll();
        typeText(d->InvEd, sc.number);
        d->DateEd->setFocus();
        d->DateEd->selectAll();
        typeText(d->DateEd, Dates::DateText(state.clock.today()));
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        // If the form stays open, the failure message lists the message texts recorded by boxes.
        QVERIFY2(!d->isVisible(), qPrintable(shownTexts()));
        // Keys go to the main window again, as after a click on it.
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
        enterLines(sc, purchases->BillGrd, purchases->LookItem, purchases->lines());
    }

    void enterLines(const Scenario &sc, DbGrid *grid, QListView *chooser, Table *lines)
    {
        for (const Line &l : sc.lines) {
            if (sc.barcode) {
                // The code scanned into the open line; its Enter stores it and
                // opens the next.
                const int before = lines->rowCount();
                QVERIFY(GridDriver::typeIntoCell(grid, lines->currentRow(), QStringLiteral("ItemCode"), l.code));
                // Waits for the Enter to store the line and open the next, so each scan must add
                // exactly one row.
                QTRY_COMPARE(lines->rowCount(), before + 1);
                continue;
            }
            grid->setFocus();
            // Return on the grid opens the chooser; typing the code and pressing Return again
            // picks that item and closes it.
            QTest::keyClick(grid, Qt::Key_Return);
            QVERIFY2(chooser->isVisible(), "the chooser opens");
            QTest::keyClicks(chooser, l.code);
            QTest::keyClick(chooser, Qt::Key_Return);
            QVERIFY(!chooser->isVisible());
            // Quantity and rate go into the current row, the line the chooser just filled.
            if (!l.quantity.isEmpty())
                QVERIFY(GridDriver::typeIntoCell(grid, lines->currentRow(), QStringLiteral("Quantity"), l.quantity));
            if (!l.rate.isEmpty())
                QVERIFY(GridDriver::typeIntoCell(grid, lines->currentRow(), QStringLiteral("Rate1"), l.rate));
        }
        // Leaving the tab stores what is pending.
        window->GoTab(TabPage::About);
        // Checks that the switch happened, since only leaving the tab stores the last line.
        QCOMPARE(window->TNote->currentIndex(), int(TabPage::About));
    }

    QString shownTexts() const
    {
        QStringList out;
        for (const Messages::Message &m : boxes->shown())
            out << m.text;
        return out.join(QLatin1Char('\n'));
    }

    std::unique_ptr<Messages::AutoAnswer> boxes;
};

QStringList cliArguments(const ShopDataDir &d, const Scenario &sc)
{
    QStringList args{QStringLiteral("--data"), d.dataPath, QStringLiteral("--config"), d.configDir,
                     QStringLiteral("--year"), QString::number(d.year)};
    if (sc.purchase)
        args << QStringLiteral("purchase") << QStringLiteral("--company") << QStringLiteral("supplier")
             << QStringLiteral("--number") << sc.number;
    else
        args << QStringLiteral("sale");
    // The window's day: the tests run on a day of their own.
    args << QStringLiteral("--date") << Dates::DateText(testToday());
    if (!sc.purchase && !sc.number.isEmpty())
        args << QStringLiteral("--number") << sc.number;
    if (sc.barcode)
        args << QStringLiteral("--input") << QStringLiteral("barcode");
    for (const Line &l : sc.lines) {
        QString line = l.code;
        // Quantity and rate follow the code, separated by colons, with quantity 1 filled in when
        // only a rate is given: {"A1","10","8"} gives "A1:10:8", {"A1","3",{}} gives "A1:3", and a
        // bare code stays "B2".
        if (!l.quantity.isEmpty() || !l.rate.isEmpty())
            line += QLatin1Char(':') + (l.quantity.isEmpty() ? QStringLiteral("1") : l.quantity);
        if (!l.rate.isEmpty())
            line += QLatin1Char(':') + l.rate;
        args << line;
    }
    return args;
}

} // namespace

// Lets Scenario serve as a column type for addColumn and QFETCH.
Q_DECLARE_METATYPE(Scenario)

class TestDocumentOperations : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void sameRowsFromTheWindowAndTheCommandLine_data()
    {
        QTest::addColumn<Scenario>("scenario");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("sale bill, item chooser")
            << Scenario{false, false, {}, {{"A1", "3", {}}, {"B2", {}, {}}, {"D-%%", {}, {}}}} << 3;
        QTest::newRow("sale bill under a typed number") << Scenario{false, false, "900", {{"B2", "2", {}}}} << 1;
        // No blank line before the first scanned item, lines numbered 1, 2.
        QTest::newRow("sale bill, scanned") << Scenario{false, true, {}, {{"A1", {}, {}}, {"B2", {}, {}}}} << 2;
        // The discount line takes its percentage from the catalogue.
        QTest::newRow("purchase invoice, item chooser")
            << Scenario{true, false, "0012", {{"A1", "10", "8"}, {"D-%%", {}, {}}}} << 2;
        QTest::newRow("purchase invoice, scanned") << Scenario{true, true, "77", {{"A1", {}, {}}, {"B2", {}, {}}}} << 2;
    }

    void sameRowsFromTheWindowAndTheCommandLine()
    {
        QFETCH(Scenario, scenario);
        QFETCH(int, lineCount);
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");

        Window w(scenario);
        QVERIFY(w.open(scenario));
        if (scenario.purchase)
            w.enterPurchase(scenario);
        else
            w.enterSale(scenario);
        // A failed check inside a helper only returned from that helper, so the test stops here
        // before reading the books.
        if (QTest::currentTestFailed())
            return;
        const QStringList fromWindow = storedDocument(*w.session, w.year, scenario.purchase);

        // A second data directory for the command line, given the same catalogue below.
        ShopDataDir books;
        {
            // State and session live only in this block and are destroyed before the command line
            // opens the same data.
            AppState state;
            Session s(state);
            state.DataPath = books.dataPath;
            QVERIFY(s.changeDataPath(books.dataPath));
            QVERIFY(fillCatalogue(s));
        }
        const CliRun run = runCli(cliArguments(books, scenario));
        QVERIFY2(run.code == 0, qPrintable(run.err));
        // A new session reads what the command line stored.
        AppState state;
        Session s(state);
        state.DataPath = books.dataPath;
        QVERIFY(s.changeDataPath(books.dataPath));
        const QStringList fromCommandLine = storedDocument(s, books.year, scenario.purchase);

        const QString both = QStringLiteral("window:\n  %1\ncommand line:\n  %2")
                                 .arg(fromWindow.join(QStringLiteral("\n  ")), fromCommandLine.join(QStringLiteral("\n  ")));
        // The window's rows must be one header plus lineCount lines, and the command line's rows
        // must equal them exactly; both lists go into the failure message.
        QVERIFY2(fromWindow.size() == 1 + lineCount, qPrintable(both));
        QVERIFY2(fromCommandLine == fromWindow, qPrintable(both));
    }
};

QTEST_MAIN(TestDocumentOperations)
#include "tst_documentoperations.moc"
