/*
 * Drives the Purchases tab inside the full main window through PurchaseWindow, a MainWindowFixture
 * with manager password "abc" and a chosen input mode. open() starts the program and answers every
 * message box automatically. It then seeds three item codes, runs an optional hook that stores
 * invoices in the year's tables, enters manager mode by typing the password on the Options tab and
 * switches to Purchases. The other helpers write invoices straight into the database, read stored
 * values back with bound SQL, and work the new-invoice dialog and the item chooser with simulated
 * keys and clicks. The tests check what the screen shows and what the database holds after each
 * action.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "CliRunner.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "documents/gui/PurchasesTab.h"
#include "documents/gui/TNewInvForm.h"
#include "ui/gui/DbEdit.h"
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
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

// The Purchases tab in the real main window: invoices opened through the
// new-invoice dialog, lines added through the item chooser, the totals,
// deletes, the opening-stock invoice and the discreet price look-up.

namespace {

// Each test builds its own window. Setting startSize or answerYes must happen before open(), or
// before the action that asks.
struct PurchaseWindow : MainWindowFixture {
    // inputMode goes into MainInputInvRG. The new-invoice test uses 0 for keyboard entry and 1 for
    // barcode entry.
    explicit PurchaseWindow(int inputMode = 0, const std::function<void(AppState &)> &options = {})
        : MainWindowFixture([inputMode, options](AppState &s) {
              // The password set here is the one open() types on the Options tab to enter manager
              // mode.
              s.Options.ManagerPassword = QStringLiteral("abc");
              s.Options.MainInputInvRG = inputMode;
              // The extra options run after the defaults, so a test can override them, for example
              // turning ChangePrevData off.
              if (options)
                  options(s);
          })
    {
    }

    // `before` runs once the year is open and before the tab is entered.
    bool open(const std::function<bool()> &before = {})
    {
        // If the program fails to start, open returns false and each test's QVERIFY stops there.
        if (!start())
            return false;
        // No box stays open over a test; what was shown is kept.
        boxes = std::make_unique<Messages::AutoAnswer>(true);
        // The third code contains percent signs and serves as the discount line in
        // discountLineTakesTwoPercent. Discription is the column name as it is spelled in CodeTb.
        for (const auto &[code, description] : {std::pair{"A1", "PEN"}, {"B2", "INK"}, {"D-%%", "DISCOUNT"}})
            if (!insertRow(*session, QStringLiteral("CodeTb"),
                           {{QStringLiteral("ItemCode"), QString::fromLatin1(code)},
                            {QStringLiteral("Discription"), QString::fromLatin1(description)}}))
                return false;
        // The hook runs after the codes exist and before the tab is entered, so invoices it stores
        // are loaded when the tab first opens. A false result aborts open.
        if (before && !before())
            return false;
        // Typing the password on the Options tab turns manager mode on before Purchases is
        // entered. The opening-stock test relies on it being on at the start.
        window->GoTab(TabPage::Options);
        passEdit()->setText(QStringLiteral("abc"));
        window->GoTab(TabPage::Purchases);
        // open succeeds only if the screen is a PurchasesTab and the notebook actually shows the
        // Purchases page.
        tab = qobject_cast<PurchasesTab *>(window->screen(TabPage::Purchases));
        return tab && window->TNote->currentIndex() == TabPage::Purchases;
    }

    // An invoice stored before the program shows it, with its lines
    // (code, quantity, rate).
    bool storeInvoice(const QString &company, const QString &number, const QDate &date,
                      const QList<std::tuple<QString, double, double>> &lines)
    {
        // The header total is the sum of quantity times rate over the lines. For example, lines of
        // 10 at 100 and 2 at 35 give 1070, and an empty list gives 0.
        double total = 0;
        // Lines are numbered 1, 2, 3 in the order given, which the renumber and delete tests start
        // from.
        int no = 0;
        for (const auto &[code, quantity, rate] : lines) {
            total += quantity * rate;
            // Lines are written before the header and stored with Discription equal to the code.
            // The first failing insert stops the helper with false.
            if (!insertRow(*session, QStringLiteral("InvOne"),
                           {{QStringLiteral("InvoiceNo"), number}, {QStringLiteral("Company"), company},
                            {QStringLiteral("No"), ++no}, {QStringLiteral("ItemCode"), code},
                            {QStringLiteral("Discription"), code}, {QStringLiteral("Quantity"), quantity},
                            {QStringLiteral("Rate1"), rate}, {QStringLiteral("Amount1"), quantity * rate},
                            {QStringLiteral("Date1"), date}},
                           year))
                return false;
        }
        // The header's Cash is stored as the text "0". The new-invoice test later expects the text
        // "1" after the tick is clicked.
        return insertRow(*session, QStringLiteral("Invoices"),
                         {{QStringLiteral("InvoiceNo"), number}, {QStringLiteral("Company"), company},
                          {QStringLiteral("Date1"), date}, {QStringLiteral("TotalAmount"), total},
                          {QStringLiteral("Cash"), QStringLiteral("0")}},
                         year);
    }

    // Clicking the navigator's Insert creates the dialog. It is made the active window before
    // being returned, so typed keys reach it. The result is null if no dialog exists or it never
    // becomes active.
    TNewInvForm *dialog()
    {
        QTest::mouseClick(tab->PurNav->button(DbNavigator::Insert), Qt::LeftButton);
        TNewInvForm *d = tab->NewInvForm.data();
        if (d) {
            d->activateWindow();
            QApplication::setActiveWindow(d);
            if (!QTest::qWaitForWindowActive(d))
                return nullptr;
        }
        return d;
    }
    // OK; the main window is the active one again.
    void accept(TNewInvForm *d)
    {
        // After OK, the main window is activated again so that later keys go to the tab, not to a
        // closed dialog.
        QTest::mouseClick(d->OkBtn, Qt::LeftButton);
        window->activateWindow();
        QApplication::setActiveWindow(window.get());
    }
    // The dialog filled as a user fills it: supplier, number, then the date.
    static void fill(TNewInvForm *d, const QString &company, const QString &number, const QString &date)
    {
        // The fields are filled in the order a user would: supplier, number, date. A date typed
        // before the number is replaced by today's once the number is entered, so the date has to
        // come last.
        d->ComEd->setFocus();
        typeText(d->ComEd, company);
        d->InvEd->setFocus();
        // selectAll makes the typed number replace the box's existing text, such as the "0" the
        // dialog starts with.
        d->InvEd->selectAll();
        typeText(d->InvEd, number);
        d->DateEd->setFocus();
        d->DateEd->selectAll();
        // An empty date types nothing and keeps the date the dialog filled in.
        typeText(d->DateEd, date);
    }
    // %1 in the statement is replaced by the SQL name of the given table in the open year. The
    // values are bound in order, so names containing quotes need no escaping.
    bool runSql(const QString &table, const QString &text, const QVariantList &values = {})
    {
        QSqlQuery q(session->db.connection());
        if (!q.prepare(text.arg(session->db.sqlName(session->db.yearOf(year, table)))))
            return false;
        for (const QVariant &v : values)
            q.addBindValue(v);
        return q.exec();
    }
    // The lines of the invoice shown, as the grid lists them: "No:code:rate".
    QStringList shownLines() const
    {
        // The lines are read from the table behind the grid, in its row order. Rates go through
        // arg(double), so a rate of 2.0 appears as "2", as in "2:A1:2".
        QStringList out;
        for (int r = 0; r < lines()->rowCount(); ++r)
            out << QStringLiteral("%1:%2:%3")
                       .arg(lines()->valueAt(r, QStringLiteral("No")).toInt())
                       .arg(lines()->valueAt(r, QStringLiteral("ItemCode")).toString())
                       .arg(lines()->valueAt(r, QStringLiteral("Rate1")).toDouble());
        return out;
    }
    // Returns the first column of the first row, or an invalid QVariant when the query fails or
    // finds nothing. The where clause may use ? placeholders filled from values.
    QVariant stored(const QString &table, const QString &column, const QString &where, const QVariantList &values = {})
    {
        QSqlQuery q(session->db.connection());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(column, session->db.sqlName(session->db.yearOf(year, table)), where));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec() || !q.next())
            return {};
        return q.value(0);
    }
    // The first column of every row picked, as text, joined by commas.
    QString storedList(const QString &table, const QString &column, const QString &where, const QVariantList &values = {})
    {
        // Unlike stored, this helper walks every row. A failed query gives an empty string.
        QSqlQuery q(session->db.connection());
        q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                      .arg(column, session->db.sqlName(session->db.yearOf(year, table)), where));
        for (const QVariant &v : values)
            q.addBindValue(v);
        QStringList out;
        if (q.exec())
            while (q.next())
                out << q.value(0).toString();
        return out.join(QLatin1Char(','));
    }
    // Enter on the grid, the code typed in the chooser and Enter.
    void choose(const QString &code)
    {
        // Enter on the grid opens the item chooser. The typed code must become the chooser's
        // current item before Enter picks it and closes the chooser. A failed check here ends only
        // this helper, and the test goes on with the failure recorded.
        tab->BillGrd->setFocus();
        QTest::keyClick(tab->BillGrd, Qt::Key_Return);
        QVERIFY2(tab->LookItem->isVisible(), "the chooser opens");
        QTest::keyClicks(tab->LookItem, code);
        QCOMPARE(tab->LookItem->model()->data(tab->LookItem->currentIndex()).toString(), code);
        QTest::keyClick(tab->LookItem, Qt::Key_Return);
        QVERIFY(!tab->LookItem->isVisible());
    }
    // Today's date as the tab's date boxes write it, which is what is compared with DateEdit and
    // the dialog's date box.
    QString today() const { return Dates::DateText(state.clock.today()); }

    // The invoice headers and their lines are the data module's InvoiceSTable and InvoiceOneTable.
    Table *header() const { return dm->InvoiceSTable; }
    Table *lines() const { return dm->InvoiceOneTable; }
    // Lists the texts of the boxes the automatic answer has handled since open(), so an empty list
    // means no message appeared.
    QStringList shownTexts() const
    {
        QStringList out;
        for (const Messages::Message &m : boxes->shown())
            out << m.text;
        return out;
    }
    PurchasesTab *tab = nullptr;
    // Created in open(). shownTexts dereferences it, so it may be used only after a successful
    // open.
    std::unique_ptr<Messages::AutoAnswer> boxes;
};

} // namespace

class TestPurchasesTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void refusalsKeepTheDialogOpen_data();
    void refusalsKeepTheDialogOpen();
    void newInvoiceThroughTheDialog_data();
    void newInvoiceThroughTheDialog();
    void discountLineTakesTwoPercent();
    void deletingTheThirdOfFiveRenumbers();
    void openingStockInvoiceReadOnlyOutsideManagerMode();
    void priceLookUpShowsAnEarlierPriceDisguised();
    void priceLookUpOfAnItemOnlyOnTheNewestInvoice();
    void telephoneBoxFollowsTheSupplierShown();
    void telephoneBoxOnTheTab();
    void keyboardLayoutsFollowTheOptions_data();
    void keyboardLayoutsFollowTheOptions();
    void copyPasteAndRenumber();
    void pasteRefusedOnALockedInvoice_data();
    void pasteRefusedOnALockedInvoice();
    void dumpListsTheControls_data();
    void dumpListsTheControls();
    void pictures_data();
    void pictures();
};

void TestPurchasesTab::pictures_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::newRow("en") << false;
    QTest::newRow("ar") << true;
}

// Pictures of the tab with an invoice and of the dialog, at 1280x800, for a
// person to look at; the column titles and reading direction are checked.
void TestPurchasesTab::pictures()
{
    // Each language produces its own pair of pictures and repeats the caption checks.
    QFETCH(bool, arabic);
    PurchaseWindow f;
    // The size is set before open starts the window, and the test checks later that the language
    // switch keeps it.
    f.startSize = QSize(1280, 800);
    // One invoice with two lines, 10 at 100 and 2 at 35, dated today, so the grid and the total
    // have content.
    QVERIFY(f.open([&] {
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("0042"), f.state.clock.today(),
                              {{"A1", 10, 100}, {"B2", 2, 35}});
    }));
    f.window->SetMyArabic(arabic);
    const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("en");
    // Column 2 of the lines grid is the description, and its title follows the language just
    // chosen.
    QCOMPARE(f.tab->BillGrd->model()->headerData(2, Qt::Horizontal).toString(),
             arabic ? QStringLiteral("الوصف") : QStringLiteral("Description"));
    // The language switch re-lays the window out once its events run, as
    // they do for the user before the next paint.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QCoreApplication::processEvents();
    // Once the layout requests have run, the window must still be 1280x800: relaying the captions
    // must not resize it.
    QCOMPARE(f.window->size(), QSize(1280, 800));
    // Every caption of the header whole: the control at least as wide as
    // its text plus what the style draws beside it, and inside the window.
    const QRect inside = f.window->rect();
    // Each named header control must be at least as wide as its text plus the style's padding. For
    // a check box that padding is the indicator width plus label spacing, for a button the button
    // margin, and for a label its contents margins plus twice its margin. The control must also
    // lie wholly inside the window.
    const auto captionsWhole = [&] {
        for (const char *name : {"FindBCB", "FindCodeCB", "Name2Lb", "Date2Lb", "No2Lb", "CashChk1", "Amount2Lb",
                                 "SumBtn", "PrintInv"}) {
            auto *w = f.tab->findChild<QWidget *>(QLatin1String(name));
            QVERIFY2(w && w->isVisible(), name);
            QString text;
            int padding = 0;
            if (auto *b = qobject_cast<QAbstractButton *>(w)) {
                text = b->text();
                padding = qobject_cast<QCheckBox *>(w)
                              ? w->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, w) +
                                    w->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, w)
                              : w->style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, w);
            } else if (auto *l = qobject_cast<QLabel *>(w)) {
                text = l->text();
                padding = l->contentsMargins().left() + l->contentsMargins().right() + 2 * l->margin();
            }
            // The ampersand marks a keyboard shortcut and is not drawn, so it is left out of the
            // width.
            text.remove(QLatin1Char('&'));
            QVERIFY2(!text.isEmpty(), name);
            const int needed = w->fontMetrics().horizontalAdvance(text) + padding;
            QVERIFY2(w->width() >= needed, qPrintable(QStringLiteral("%1 \"%2\": %3 px wide, needs %4")
                                                          .arg(QLatin1String(name), text)
                                                          .arg(w->width())
                                                          .arg(needed)));
            // The control's top-left corner is mapped into window coordinates so its rectangle can
            // be compared with the window's own rectangle.
            const QRect r(w->mapTo(f.window.get(), QPoint(0, 0)), w->size());
            QVERIFY2(inside.contains(r), name);
        }
    };
    captionsWhole();
    // A failed QVERIFY inside the lambda returns only from the lambda, so the test checks for a
    // failure itself and stops.
    if (QTest::currentTestFailed())
        return;
    // Also with either search ticked: its boxes take room in the same row.
    const auto settle = [] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
    };
    // Each search is ticked on its own and then unticked, so its extra boxes share the header row
    // while the captions are measured again.
    f.tab->FindBCB->click();
    settle();
    QVERIFY(f.tab->CompBFind->isVisible());
    captionsWhole();
    if (QTest::currentTestFailed())
        return;
    f.tab->FindBCB->click();
    f.tab->FindCodeCB->click();
    settle();
    QVERIFY(f.tab->FindCodeEDI->isVisible());
    captionsWhole();
    if (QTest::currentTestFailed())
        return;
    f.tab->FindCodeCB->click();
    settle();
    QVERIFY(!f.tab->FindBCB->isChecked() && !f.tab->FindCodeCB->isChecked());
    // The tab picture is taken with both searches off, and then the dialog picture is taken.
    QVERIFY(f.window->grab().save(testOutputDir() + QStringLiteral("/purchasestab-%1.png").arg(lang)));
    TNewInvForm *d = f.dialog();
    QVERIFY(d);
    QCOMPARE(d->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // With the date left empty, the dialog's list shows one row, the stored invoice with the same
    // supplier and number.
    PurchaseWindow::fill(d, QStringLiteral("ACME"), QStringLiteral("0042"), QString());
    QCOMPARE(d->DBGrid1->rowCount(), 1);
    QVERIFY(d->grab().save(testOutputDir() + QStringLiteral("/newinvform-%1.png").arg(lang)));
}

void TestPurchasesTab::refusalsKeepTheDialogOpen_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("message");
    // Each language gets three refusals. The expected texts, including their irregular spacing,
    // are compared exactly.
    for (const bool ar : {false, true}) {
        const char *lang = ar ? "ar" : "en";
        const QString badInput = ar ? QStringLiteral("خطأ في الرقم أو التاريخ") : QStringLiteral("Erro No  or date ");
        const QString same = ar ? QStringLiteral("هناك فاتورة مشابهة") : QStringLiteral("There is same Invoice ");
        QTest::addRow("%s: letter in the number", lang) << ar << "12A" << QString() << badInput;
        // Month 13 is not a valid date, so this row fails on the date while the number is valid.
        QTest::addRow("%s: not a date", lang) << ar << "12" << "45/13/2020" << badInput;
        // The supplier's number 77 is on file under another date.
        QTest::addRow("%s: same supplier and number", lang) << ar << "77" << QString() << same;
    }
}

void TestPurchasesTab::refusalsKeepTheDialogOpen()
{
    QFETCH(bool, arabic);
    QFETCH(QString, number);
    QFETCH(QString, date);
    QFETCH(QString, message);
    PurchaseWindow f;
    // A header with no lines is stored for a supplier whose name contains an apostrophe. This is
    // the duplicate the third row runs into and the only invoice in the table.
    QVERIFY(f.open([&] { return f.storeInvoice(QStringLiteral("O'NEIL"), QStringLiteral("77"), QDate(f.year, 1, 2), {}); }));
    f.window->SetMyArabic(arabic);
    TNewInvForm *d = f.dialog();
    QVERIFY(d && d->isVisible());
    // The rows with an empty date get today's date.
    PurchaseWindow::fill(d, QStringLiteral("O'NEIL"), number, date.isEmpty() ? f.today() : date);
    // Only for the duplicate: the dialog's list shows the invoice already on file, and the
    // apostrophe in the name survives the query.
    if (number == QLatin1String("77")) {
        // The duplicate query, values bound, lists the invoice on file.
        QCOMPARE(d->DBGrid1->rowCount(), 1);
        QCOMPARE(d->DBGrid1->item(0, 0)->text(), QStringLiteral("O'NEIL"));
    }
    // The automatic answer starts after the dialog is filled, so it counts only the box raised by
    // OK.
    Messages::AutoAnswer answers;
    QTest::mouseClick(d->OkBtn, Qt::LeftButton);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text, message);
    QVERIFY(d->isVisible());
    // The header table still holds only the stored invoice, so a refusal adds no row.
    QCOMPARE(f.header()->rowCount(), 1);
    QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
    QVERIFY(!f.tab->NewInvForm || !f.tab->NewInvForm->isVisible());
    // After Cancel, one invoice is still stored, so nothing was written.
    QCOMPARE(f.stored(QStringLiteral("Invoices"), QStringLiteral("count(*)"), QStringLiteral("1=1")).toInt(), 1);
}

void TestPurchasesTab::newInvoiceThroughTheDialog_data()
{
    QTest::addColumn<int>("inputMode");
    QTest::newRow("keyboard: no first line") << 0;
    QTest::newRow("barcode: line 1 ready") << 1;
}

void TestPurchasesTab::newInvoiceThroughTheDialog()
{
    QFETCH(int, inputMode);
    PurchaseWindow f(inputMode);
    QVERIFY(f.open());
    TNewInvForm *d = f.dialog();
    QVERIFY(d && d->isVisible());
    // The number box starts at "0".
    QCOMPARE(d->InvEd->text(), QStringLiteral("0"));
    // A date typed before the number gives way to today's.
    d->DateEd->setFocus();
    // A date typed before the number. The check below shows it was replaced by today's date after
    // the number was entered.
    PurchaseWindow::typeText(d->DateEd, QStringLiteral("01/01/2001"));
    PurchaseWindow::fill(d, QStringLiteral("o'neil"), QStringLiteral("0042"), QString());
    // The supplier was typed in lower case and is upper-cased in the box.
    QCOMPARE(d->ComEd->text(), QStringLiteral("O'NEIL"));
    QCOMPARE(d->DateEd->text(), f.today());
    Messages::AutoAnswer answers;
    f.accept(d);
    QCOMPARE(answers.count(), 0);
    QVERIFY(!f.tab->NewInvForm || !f.tab->NewInvForm->isVisible());

    // Stored whole, the number as typed.
    QCOMPARE(f.stored(QStringLiteral("Invoices"), QStringLiteral("count(*)"), QStringLiteral("1=1")).toInt(), 1);
    QCOMPARE(f.stored(QStringLiteral("Invoices"), QStringLiteral("InvoiceNo"), QStringLiteral("Company = ?"),
                      {QStringLiteral("O'NEIL")})
                 .toString(),
             QStringLiteral("0042"));
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("0042"));
    QCOMPARE(f.tab->ComED->text(), QStringLiteral("O'NEIL"));
    QCOMPARE(f.tab->DateEdit->text(), f.today());
    // A new invoice shows the Cash tick set while its stored Cash is still "0".
    QVERIFY(f.tab->CashChk1->isChecked());
    // The header stays in edit while the lines are entered.
    QVERIFY(f.header()->isEditing());
    QCOMPARE(f.header()->asString(QStringLiteral("InvoiceNo")), QStringLiteral("0042"));
    if (inputMode == 0) {
        QCOMPARE(f.lines()->rowCount(), 0);
    } else {
        QCOMPARE(f.lines()->rowCount(), 1);
        QVERIFY(f.lines()->isEditing());
        QCOMPARE(f.lines()->asInt(QStringLiteral("No")), 1);
        QCOMPARE(f.tab->BillGrd->currentIndex().column(), f.tab->BillGrd->columnOf(QStringLiteral("ItemCode")));
    }

    // On account: the stored mark follows the tick.
    f.tab->CashChk1->setFocus();
    QTest::mouseClick(f.tab->CashChk1, Qt::LeftButton);
    // Clicking the tick clears it, and the stored Cash becomes "1" at once, without a separate
    // post.
    QCOMPARE(f.stored(QStringLiteral("Invoices"), QStringLiteral("Cash"), QStringLiteral("1=1")).toString(),
             QStringLiteral("1"));
}

void TestPurchasesTab::discountLineTakesTwoPercent()
{
    PurchaseWindow f;
    QVERIFY(f.open());
    TNewInvForm *d = f.dialog();
    QVERIFY(d);
    PurchaseWindow::fill(d, QStringLiteral("ACME"), QStringLiteral("5"), QString());
    f.accept(d);
    // An empty list means OK raised no message.
    QVERIFY2(f.shownTexts().isEmpty(), qPrintable(f.shownTexts().join(" / ")));

    f.choose(QStringLiteral("A1"));
    // The chosen line waits, unposted, with rate 0.
    QVERIFY(f.lines()->isEditing());
    // The chosen line has rate 0 and is not stored yet, and the cursor has moved on to Quantity.
    QCOMPARE(f.lines()->asDouble(QStringLiteral("Rate1")), 0.0);
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("count(*)"), QStringLiteral("1=1")).toInt(), 0);
    QCOMPARE(f.tab->BillGrd->currentIndex().column(), f.tab->BillGrd->columnOf(QStringLiteral("Quantity")));
    const int row = f.lines()->currentRow();
    // The first line is 10 at 100, an amount of 1000.
    QVERIFY(GridDriver::typeIntoCell(f.tab->BillGrd, row, QStringLiteral("Quantity"), QStringLiteral("10")));
    QVERIFY(GridDriver::typeIntoCell(f.tab->BillGrd, row, QStringLiteral("Rate1"), QStringLiteral("100")));
    // Choosing the discount code starts its line, whose rate of 2 is read as a percentage.
    f.choose(QStringLiteral("D-%%"));
    QVERIFY(GridDriver::typeIntoCell(f.tab->BillGrd, f.lines()->currentRow(), QStringLiteral("Rate1"),
                                     QStringLiteral("2")));
    f.tab->BillGrd->setFocus();
    QTest::keyClick(f.tab->BillGrd, Qt::Key_Return);   // posts; the chooser opens again
    QTest::keyClick(f.tab->LookItem, Qt::Key_Escape);
    // The discount line's stored amount is minus 2% of 1000, that is -20, so the header total is
    // 1000 - 20 = 980.
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("Amount1"), QStringLiteral("ItemCode = ?"),
                      {QStringLiteral("D-%%")})
                 .toDouble(),
             -20.0);
    QCOMPARE(f.stored(QStringLiteral("Invoices"), QStringLiteral("TotalAmount"), QStringLiteral("1=1")).toDouble(), 980.0);
    // The total box shows the header's own display text for TotalAmount, whatever decimals that
    // uses.
    QCOMPARE(f.tab->TAED->text(), f.header()->displayText(QStringLiteral("TotalAmount")));
    QVERIFY(f.tab->TAED->text().startsWith(QStringLiteral("980")));
}

void TestPurchasesTab::deletingTheThirdOfFiveRenumbers()
{
    PurchaseWindow f;
    QVERIFY(f.open([&] {
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("9"), f.state.clock.today(),
                              {{"A1", 1, 1}, {"B2", 1, 2}, {"A1", 1, 3}, {"B2", 1, 4}, {"A1", 1, 5}});
    }));
    // Five lines numbered 1 to 5 with rates 1 to 5, so a rate identifies a line after renumbering.
    QCOMPARE(f.lines()->rowCount(), 5);
    f.answerYes = true;
    // The delete confirmation is answered yes through both the fixture's flag and an automatic
    // answer.
    Messages::AutoAnswer yes(true);
    f.tab->BillGrd->setFocus();
    // Row 2 is the third line, the one with rate 3.
    f.tab->BillGrd->setCurrentIndex(f.tab->BillGrd->model()->index(2, 1));
    QCOMPARE(f.lines()->currentRow(), 2);
    QTest::keyClick(f.tab->BillGrd, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.lines()->rowCount(), 4);
    QList<int> numbers;
    QList<double> rates;
    for (int r = 0; r < 4; ++r) {
        numbers << f.lines()->valueAt(r, QStringLiteral("No")).toInt();
        rates << f.lines()->valueAt(r, QStringLiteral("Rate1")).toDouble();
    }
    // The remaining lines are renumbered 1 to 4 with rates 1, 2, 4 and 5. The cursor stays on row
    // 2, which is now the former fourth line.
    QCOMPARE(numbers, (QList<int>{1, 2, 3, 4}));
    QCOMPARE(rates, (QList<double>{1, 2, 4, 5}));
    QCOMPARE(f.lines()->currentRow(), 2);
    // The stored numbers are rewritten too, so the highest is 4, and the total is 1 + 2 + 4 + 5 =
    // 12.
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("max(No)"), QStringLiteral("1=1")).toInt(), 4);
    QCOMPARE(f.stored(QStringLiteral("Invoices"), QStringLiteral("TotalAmount"), QStringLiteral("1=1")).toDouble(), 12.0);
}

void TestPurchasesTab::openingStockInvoiceReadOnlyOutsideManagerMode()
{
    PurchaseWindow f;
    QVERIFY(f.open([&] {
        // An invoice numbered 1 from the supplier STOCK: the opening-stock invoice of the test
        // name.
        return f.storeInvoice(QStringLiteral("STOCK"), QStringLiteral("1"), f.state.clock.today(), {{"A1", 3, 7}});
    }));
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("1"));
    // Manager mode on: the lines may change.
    QVERIFY(!f.tab->gridReadOnly());
    QVERIFY(GridDriver::typeIntoCell(f.tab->BillGrd, 0, QStringLiteral("Quantity"), QStringLiteral("4")));
    f.tab->BillGrd->setFocus();
    // Enter posts the quantity change from 3 to 4 and opens the chooser, which Escape closes
    // again.
    QTest::keyClick(f.tab->BillGrd, Qt::Key_Return);
    QTest::keyClick(f.tab->LookItem, Qt::Key_Escape);
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("Quantity"), QStringLiteral("1=1")).toDouble(), 4.0);

    // Off (the frame's call when the password is cleared; the frame then
    // leaves the protected page, so the screen is told directly here):
    // nothing can be typed, added or deleted.
    f.tab->managerModeSet(false);
    QVERIFY(f.tab->gridReadOnly());
    // Typing is refused, Enter does not open the chooser and Ctrl+Delete removes nothing. The
    // stored line keeps quantity 4.
    QVERIFY(!GridDriver::typeIntoCell(f.tab->BillGrd, 0, QStringLiteral("Quantity"), QStringLiteral("9")));
    f.tab->BillGrd->setFocus();
    QTest::keyClick(f.tab->BillGrd, Qt::Key_Return);
    QVERIFY(!f.tab->LookItem->isVisible());
    QTest::keyClick(f.tab->BillGrd, Qt::Key_Delete, Qt::ControlModifier);
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("count(*)"), QStringLiteral("1=1")).toInt(), 1);
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("Quantity"), QStringLiteral("1=1")).toDouble(), 4.0);
}

void TestPurchasesTab::priceLookUpShowsAnEarlierPriceDisguised()
{
    PurchaseWindow f;
    // The invoices are dated 30, 20 and 10 days before this day and on it. A1 appears at 150, at
    // 175 and, on the newest invoice, at 999. The third invoice holds only B2.
    const QDate today = QDate(testYear(), 1, 1).addDays(100);
    QVERIFY(f.open([&] {
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("1"), today.addDays(-30), {{"A1", 1, 150}})
               && f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("2"), today.addDays(-20), {{"A1", 2, 175}})
               && f.storeInvoice(QStringLiteral("BETA"), QStringLiteral("3"), today.addDays(-10), {{"B2", 1, 9}})
               && f.storeInvoice(QStringLiteral("BETA"), QStringLiteral("4"), today, {{"A1", 1, 999}});
    }));
    // With the random digit fixed at 7, the disguised price is "77" followed by the real price,
    // which makes it predictable.
    f.tab->randomDigit = [] { return 7; };
    // The tab opens on the newest invoice, number 4.
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("4"));
    QTest::mouseClick(f.tab->FindCodeCB, Qt::LeftButton);
    QVERIFY(f.tab->FindCodeEDI->isVisible());
    QVERIFY(f.tab->FindCodeEDI->hasFocus());
    // The step-back button stays hidden until a price has been found.
    QVERIFY(!f.tab->JBtn->isVisible());
    // Typing is refused: the item is chosen from the list.
    {
        Messages::AutoAnswer answers;
        // A typed letter is refused with one box and the box stays empty, so an item can only come
        // from the list.
        QTest::keyClick(f.tab->FindCodeEDI, Qt::Key_A);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, f.state.MyArabic ? QStringLiteral("اضغط ادخال لاختيار عنصر")
                                                       : QStringLiteral("Press Enter to chose item "));
        QVERIFY(f.tab->FindCodeEDI->text().isEmpty());
    }
    QTest::keyClick(f.tab->FindCodeEDI, Qt::Key_Return);
    QVERIFY(f.tab->LookItem->isVisible());
    QTest::keyClicks(f.tab->LookItem, QStringLiteral("A1"));
    QTest::keyClick(f.tab->LookItem, Qt::Key_Return);
    QCOMPARE(f.tab->FindCodeEDI->text(), QStringLiteral("A1"));
    // The newest invoice (being entered) is skipped: invoice 2 at 175.
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("2"));
    QVERIFY(f.tab->JBtn->isVisible());
    QVERIFY(f.tab->FindCodeEDIPrc->isVisible());
    // The price is formatted with the program's decimal count, the same way the tab shows it.
    const QString price175 = QString::number(175.0, 'f', f.state.DecimalCount);
    QCOMPARE(f.tab->FindCodeEDIPrc->text(), QStringLiteral("77") + price175);
    QVERIFY(f.tab->FindCodeEDIPrc->styleSheet().contains(QStringLiteral("color: yellow")));
    // The total and the Rate1 column are hidden, so the real price appears nowhere but in the
    // disguised box.
    QVERIFY(!f.tab->TAED->isVisible());
    QVERIFY(f.tab->BillGrd->isColumnHidden(f.tab->BillGrd->columnOf(QStringLiteral("Rate1"))));
    // Held mouse button: black; released: yellow again.
    QTest::mousePress(f.tab->FindCodeEDIPrc, Qt::LeftButton);
    QVERIFY(f.tab->FindCodeEDIPrc->styleSheet().contains(QStringLiteral("color: black")));
    QTest::mouseRelease(f.tab->FindCodeEDIPrc, Qt::LeftButton);
    QVERIFY(f.tab->FindCodeEDIPrc->styleSheet().contains(QStringLiteral("color: yellow")));
    // Nothing of the invoices can be typed into meanwhile.
    QVERIFY(!GridDriver::typeIntoCell(f.tab->BillGrd, 0, QStringLiteral("Quantity"), QStringLiteral("5")));

    // Find Prev.: past BETA's invoice 3 (no A1) to invoice 1 at 150.
    QTest::mouseClick(f.tab->JBtn, Qt::LeftButton);
    // The step back passes invoice 3, which has no A1, and lands on invoice 1 at 150.
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("1"));
    QCOMPARE(f.tab->FindCodeEDIPrc->text(), QStringLiteral("77") + QString::number(150.0, 'f', f.state.DecimalCount));
    // The shown text never begins with the bare price.
    QVERIFY(!f.tab->FindCodeEDIPrc->text().startsWith(QString::number(150.0, 'f', f.state.DecimalCount)));

    // Unticked: on the invoice shown, everything restored.
    QTest::mouseClick(f.tab->FindCodeCB, Qt::LeftButton);
    // Unticking keeps invoice 1 on screen and restores the price box, the buttons, the total, the
    // rate column and the unfiltered lines.
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("1"));
    QVERIFY(!f.tab->FindCodeEDIPrc->isVisible());
    QVERIFY(!f.tab->JBtn->isVisible());
    QVERIFY(f.tab->TAED->isVisible());
    QVERIFY(!f.tab->BillGrd->isColumnHidden(f.tab->BillGrd->columnOf(QStringLiteral("Rate1"))));
    QVERIFY(!f.lines()->isFiltered());
    // The stored rates are unchanged, 150 + 175 + 9 + 999, so the look-up wrote nothing.
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("sum(Rate1)"), QStringLiteral("1=1")).toDouble(),
             150.0 + 175 + 9 + 999);
}

// The telephone box shows the number of the supplier of the invoice on
// screen, whether it was shown before the moves or after them.
void TestPurchasesTab::telephoneBoxFollowsTheSupplierShown()
{
    PurchaseWindow f;
    const QDate day = QDate(testYear(), 1, 1).addDays(100);
    // Three suppliers, each with its own telephone number in the Address table.
    QVERIFY(f.open([&] {
        for (const auto &[name, tel] : {std::pair{"ACME", "111"}, {"BETA", "222"}, {"ZETA", "333"}})
            if (!insertRow(*f.session, QStringLiteral("Address"),
                           {{QStringLiteral("Name"), QString::fromLatin1(name)},
                            {QStringLiteral("Telno1"), QString::fromLatin1(tel)}}))
                return false;
        // The invoices are dated oldest to newest in the order listed, so the tab opens on the
        // third supplier and first then next reaches the middle one.
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("1"), day.addDays(-2), {{"A1", 1, 1}})
               && f.storeInvoice(QStringLiteral("ZETA"), QStringLiteral("2"), day.addDays(-1), {{"A1", 1, 1}})
               && f.storeInvoice(QStringLiteral("BETA"), QStringLiteral("3"), day, {{"A1", 1, 1}});
    }));
    QCOMPARE(f.tab->ComED->text(), QStringLiteral("BETA"));
    QVERIFY(f.tab->header()->first());
    QVERIFY(f.tab->header()->next());
    QCOMPARE(f.tab->ComED->text(), QStringLiteral("ZETA"));
    // Showing the box fills it with the number of the supplier on screen.
    f.window->PhoneED->setVisible(true);
    QCOMPARE(f.window->PhoneED->text(), QStringLiteral("333"));
    // Shown, it follows each move.
    QVERIFY(f.tab->header()->prior());
    QCOMPARE(f.tab->ComED->text(), QStringLiteral("ACME"));
    QCOMPARE(f.window->PhoneED->text(), QStringLiteral("111"));
    // Hidden and shown again after a move: the supplier shown then.
    f.window->PhoneED->setVisible(false);
    QVERIFY(f.tab->header()->last());
    f.window->PhoneED->setVisible(true);
    QCOMPARE(f.window->PhoneED->text(), QStringLiteral("222"));
}

// The tab shows the telephone box as the Sale and Names tabs do, with the
// supplier's number of the invoice shown; a tab without parties hides it.
void TestPurchasesTab::telephoneBoxOnTheTab()
{
    PurchaseWindow f;
    QVERIFY(f.open([&] {
        return insertRow(*f.session, QStringLiteral("Address"),
                         {{QStringLiteral("Name"), QStringLiteral("ACME")}, {QStringLiteral("Telno1"), QStringLiteral("0791234567")}})
               && f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("1"), f.state.clock.today(), {{"A1", 1, 1}});
    }));
    QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Purchases));
    // The box is visible on Purchases, hidden on About and visible again on return, with the same
    // number.
    QVERIFY(f.window->PhoneED->isVisible());
    QCOMPARE(f.tab->ComED->text(), QStringLiteral("ACME"));
    QCOMPARE(f.window->PhoneED->text(), QStringLiteral("0791234567"));
    f.window->GoTab(TabPage::About);
    QVERIFY(!f.window->PhoneED->isVisible());
    f.window->GoTab(TabPage::Purchases);
    QVERIFY(f.window->PhoneED->isVisible());
    QCOMPARE(f.window->PhoneED->text(), QStringLiteral("0791234567"));
}

// The item was bought only on the newest invoice: the search stops at the
// first invoice, which does not hold it, and no price is shown.
void TestPurchasesTab::priceLookUpOfAnItemOnlyOnTheNewestInvoice()
{
    PurchaseWindow f;
    const QDate today = QDate(testYear(), 1, 1).addDays(100);
    QVERIFY(f.open([&] {
        // A1 appears only on the newest invoice, number 3. The two older invoices hold B2 only.
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("1"), today.addDays(-30), {{"B2", 1, 4}})
               && f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("2"), today.addDays(-20), {{"B2", 1, 5}})
               && f.storeInvoice(QStringLiteral("BETA"), QStringLiteral("3"), today, {{"A1", 1, 999}});
    }));
    QTest::mouseClick(f.tab->FindCodeCB, Qt::LeftButton);
    QTest::keyClick(f.tab->FindCodeEDI, Qt::Key_Return);
    QTest::keyClicks(f.tab->LookItem, QStringLiteral("A1"));
    QTest::keyClick(f.tab->LookItem, Qt::Key_Return);
    QCOMPARE(f.tab->FindCodeEDI->text(), QStringLiteral("A1"));
    // The search skips the newest invoice, finds no A1 before it and stops on invoice 1 without
    // showing a price. The total stays visible.
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("1"));
    QVERIFY(!f.tab->FindCodeEDIPrc->isVisible());
    QVERIFY(f.tab->TAED->isVisible());
    // Find Prev. on the first invoice stays there.
    QTest::mouseClick(f.tab->JBtn, Qt::LeftButton);
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("1"));
    QVERIFY(!f.tab->FindCodeEDIPrc->isVisible());
}

// Supplier names (the tab's box, the search, the dialog's list) follow
// "English Purch. Names"; dates are typed in English.
void TestPurchasesTab::keyboardLayoutsFollowTheOptions_data()
{
    QTest::addColumn<bool>("englishNames");
    QTest::newRow("English Purch. Names ticked") << true;
    QTest::newRow("not ticked") << false;
}

void TestPurchasesTab::keyboardLayoutsFollowTheOptions()
{
    QFETCH(bool, englishNames);
    // The option is set before the window starts, so each row opens with English names on or off.
    PurchaseWindow f(0, [englishNames](AppState &s) { s.Options.EngPurChk = englishNames; });
    QVERIFY(f.open([&] {
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("8"), f.state.clock.today(), {{"A1", 1, 5}});
    }));
    KeyboardLayout &keys = f.window->keyboard;
    // The names layout is layoutName(!englishNames). With the option ticked it is the same English
    // layout used for dates.
    const QString names = KeyboardLayout::layoutName(!englishNames);
    const QString english = KeyboardLayout::layoutName(false);

    // Focusing the date box requests English, and focusing the supplier box requests the names
    // layout, as many times as focus moves.
    f.tab->DateEdit->setFocus();
    QCOMPARE(keys.lastRequested(), english);
    f.tab->ComED->setFocus();
    QCOMPARE(keys.lastRequested(), names);
    f.tab->DateEdit->setFocus();
    QCOMPARE(keys.lastRequested(), english);
    // The click lands 4 pixels in, at mid-height, on the check box itself. It ticks the search and
    // moves focus to the supplier search box, and the second click unticks it.
    QTest::mouseClick(f.tab->FindBCB, Qt::LeftButton, {}, QPoint(4, f.tab->FindBCB->height() / 2));
    QVERIFY(f.tab->CompBFind->hasFocus());
    QCOMPARE(keys.lastRequested(), names);
    QTest::mouseClick(f.tab->FindBCB, Qt::LeftButton, {}, QPoint(4, f.tab->FindBCB->height() / 2));

    // The dialog's supplier list: Enter in its supplier box.
    TNewInvForm *d = f.dialog();
    QVERIFY(d);
    // The dialog follows the same rule: English in its date box, and the names layout once Enter
    // in the supplier box opens the name list.
    d->DateEd->setFocus();
    QCOMPARE(keys.lastRequested(), english);
    d->ComEd->setFocus();
    QTest::keyClick(d->ComEd, Qt::Key_Return);
    QVERIFY(d->NamesLook1->isVisible());
    QCOMPARE(keys.lastRequested(), names);
    QTest::keyClick(d->NamesLook1, Qt::Key_Escape);
    QTest::mouseClick(d->CancelBtn, Qt::LeftButton);
}

// One copy button for both document tabs; the Edit menu's paste key and the
// renumber button act on the invoice shown through the bill utilities.
void TestPurchasesTab::copyPasteAndRenumber()
{
    PurchaseWindow f;
    const QDate today = f.state.clock.today();
    // The renumbering SQL gives the other supplier's lines the numbers 9, 2 and 5, so in number
    // order they show gaps before ReNumI is clicked.
    QVERIFY(f.open([&] {
        // BETA's lines are numbered 2, 5, 9 (a line deleted elsewhere).
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("5"), today.addDays(-1), {{"A1", 2, 10}, {"B2", 3, 20}})
               && f.storeInvoice(QStringLiteral("BETA"), QStringLiteral("6"), today,
                                 {{"B2", 1, 1}, {"A1", 1, 2}, {"B2", 1, 3}})
               && f.runSql(QStringLiteral("InvOne"),
                           QStringLiteral("UPDATE %1 SET No = CASE No WHEN 1 THEN 9 WHEN 2 THEN 2 ELSE 5 END "
                                          "WHERE Company = ?"),
                           {QStringLiteral("BETA")});
    }));
    QPushButton *copy = f.window->CopyBtn;
    // Exactly one CopyBtn exists in the window, shared by the document tabs.
    QCOMPARE(f.window->findChildren<QWidget *>(QStringLiteral("CopyBtn")), QList<QWidget *>{copy});
    QVERIFY(copy->isVisible());
    // The tab opens on invoice 6, the newer one.
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("6"));
    QCOMPARE(f.shownLines(), (QStringList{"2:A1:2", "5:B2:3", "9:B2:1"}));

    QVERIFY(f.tab->ReNumI->isEnabled());
    QTest::mouseClick(f.tab->ReNumI, Qt::LeftButton);
    QCOMPARE(f.shownLines(), (QStringList{"1:A1:2", "2:B2:3", "3:B2:1"}));
    // Each stored row is reduced to number and code run together, for example "1A1".
    QCOMPARE(f.storedList(QStringLiteral("InvOne"), QStringLiteral("No || ItemCode"),
                          QStringLiteral("Company = ? ORDER BY No"), {QStringLiteral("BETA")}),
             QStringLiteral("1A1,2B2,3B2"));

    // Copied here, pasted into ACME's invoice after its lines 1 and 2.
    QTest::mouseClick(copy, Qt::LeftButton);
    QTest::mouseClick(f.tab->PurNav->button(DbNavigator::Prior), Qt::LeftButton);
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("5"));
    f.tab->BillGrd->setFocus();
    QTest::keyClick(f.tab->BillGrd, Qt::Key_Insert, Qt::ShiftModifier);
    QVERIFY2(f.shownTexts().isEmpty(), qPrintable(f.shownTexts().join(" / ")));
    QCOMPARE(f.shownLines(), (QStringList{"1:A1:10", "2:B2:20", "3:A1:2", "4:B2:3", "5:B2:1"}));
    // The original lines give 2 × 10 + 3 × 20 = 80, and the pasted lines, each of quantity 1, add
    // 2 + 3 + 1, for 86 in all.
    const double total = 2 * 10 + 3 * 20 + 2 + 3 + 1;
    QCOMPARE(f.stored(QStringLiteral("Invoices"), QStringLiteral("TotalAmount"), QStringLiteral("Company = ?"),
                      {QStringLiteral("ACME")})
                 .toDouble(),
             total);
    QCOMPARE(f.tab->TAED->text(), f.header()->displayText(QStringLiteral("TotalAmount")));

    // The same buffer goes into a sale bill through the Edit menu there.
    f.window->GoTab(TabPage::Sale);
    QVERIFY(copy->isVisible());
    // Prompts on the Sale tab are answered yes. Insert opens a new bill, and the Edit menu's paste
    // adds the same three lines, for a total of 6.
    f.answerYes = true;
    QTest::mouseClick(f.control<DbNavigator>("SaleSNav")->button(DbNavigator::Insert), Qt::LeftButton);
    f.action("PasteMenu")->trigger();
    QCOMPARE(f.stored(QStringLiteral("SaleOne"), QStringLiteral("count(*)"), QStringLiteral("1=1")).toInt(), 3);
    QCOMPARE(f.stored(QStringLiteral("Sales"), QStringLiteral("TotalAmount"), QStringLiteral("1=1")).toDouble(), 6.0);

    // Other tabs have no copy button.
    f.window->GoTab(TabPage::Codes);
    // The Codes tab hides the copy button.
    QVERIFY(!copy->isVisible());
}

// Yesterday's invoice with "Change Prev. Data" off: the banner shows and a
// paste is refused with its text; nothing is added.
void TestPurchasesTab::pasteRefusedOnALockedInvoice_data()
{
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("text");
    QTest::newRow("en") << false << QStringLiteral("You can not Modify Old Data (Options)");
    QTest::newRow("ar") << true << QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ");
}

void TestPurchasesTab::pasteRefusedOnALockedInvoice()
{
    QFETCH(bool, arabic);
    QFETCH(QString, text);
    // ChangePrevData is off, so yesterday's invoice 5 is locked and today's invoice 6 is not.
    PurchaseWindow f(0, [](AppState &s) { s.Options.ChangePrevData = false; });
    const QDate today = f.state.clock.today();
    QVERIFY(f.open([&] {
        return f.storeInvoice(QStringLiteral("ACME"), QStringLiteral("5"), today.addDays(-1), {{"A1", 1, 10}})
               && f.storeInvoice(QStringLiteral("BETA"), QStringLiteral("6"), today, {{"B2", 1, 7}});
    }));
    f.window->SetMyArabic(arabic);
    // The tab is entered again after the language switch, so the banner is worked out for today's
    // invoice in the chosen language.
    f.window->GoTab(TabPage::Purchases);
    QVERIFY(!f.window->NoModifyLb->isVisible());
    // Today's single line is copied while it is allowed, then the tab moves back to yesterday's
    // invoice.
    QTest::mouseClick(f.window->CopyBtn, Qt::LeftButton);
    QTest::mouseClick(f.tab->PurNav->button(DbNavigator::Prior), Qt::LeftButton);
    QCOMPARE(f.tab->InvED->text(), QStringLiteral("5"));
    QVERIFY(f.tab->invoiceLocked());
    QVERIFY(f.window->NoModifyLb->isVisible());
    QCOMPARE(f.window->NoModifyLb->text(), text);
    // The status bar's second panel repeats the banner text, and Panel14 is disabled.
    QCOMPARE(f.window->statusPanels[1]->text(), text);
    QVERIFY(!f.tab->Panel14->isEnabled());

    Messages::AutoAnswer answers;
    f.tab->FindBCB->setFocus();
    // The paste key works from any focused control on the tab. Here it is refused with one box
    // carrying the banner text, and the locked invoice keeps its one line.
    QTest::keyClick(f.tab->FindBCB, Qt::Key_Insert, Qt::ShiftModifier);
    QCOMPARE(answers.count(), 1);
    QCOMPARE(answers.last().text, text);
    QCOMPARE(f.stored(QStringLiteral("InvOne"), QStringLiteral("count(*)"), QStringLiteral("Company = ?"),
                      {QStringLiteral("ACME")})
                 .toInt(),
             1);
    // Today's invoice is open again: no banner.
    QTest::mouseClick(f.tab->PurNav->button(DbNavigator::Next), Qt::LeftButton);
    // Moving forward to today's invoice hides the banner again.
    QVERIFY(!f.window->NoModifyLb->isVisible());
}

// morvane --dump-ui lists the Purchases tab's controls by their names, the
// grid's column titles and the input mode's radio items, in the language
// asked for.
void TestPurchasesTab::dumpListsTheControls_data()
{
    QTest::addColumn<QString>("lang");
    QTest::addColumn<QStringList>("items");
    QTest::addColumn<QStringList>("someColumns");
    QTest::addColumn<QString>("copyHint");
    // The hint of the copy button is the same bilingual text in both languages.
    QTest::newRow("ar") << "ar" << QStringList{"لوحة المفاتيح", "البار كود"} << QStringList{"م", "الترميز", "الوصف"}
                        << "Copy Bill Items نسخ عناصر الفاتورة";
    QTest::newRow("en") << "en" << QStringList{"Keyboard", "Barcode"} << QStringList{"No", "Item Code", "Description"}
                        << "Copy Bill Items نسخ عناصر الفاتورة";
}

void TestPurchasesTab::dumpListsTheControls()
{
    const QString app = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_APP"));
    // The test needs both the command-line runner and the application's path from the environment,
    // and is skipped without either.
    if (!cliAvailable() || app.isEmpty())
        QSKIP("MORVANE_CLI / MORVANE_APP not set");
    QFETCH(QString, lang);
    QFETCH(QStringList, someColumns);
    QTemporaryDir dir;
    const QString data = dir.path() + QStringLiteral("/data");
    // The data folder is created by the runner's init command before the application dumps its
    // controls.
    QCOMPARE(runCli({"--data", data, "init"}).code, 0);
    const QString file = dir.filePath(QStringLiteral("ui.jsonl"));
    QProcess p;
    // The dump goes to a file inside the temporary folder, with its own configuration folder. The
    // test allows the process up to 60000 ms.
    p.start(app, {"--config", dir.path() + QStringLiteral("/cfg"), "--data", data, "--dump-ui", file, "--lang", lang});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 0);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QMultiHash<QString, QJsonObject> rows;
    // The file holds one JSON object per line. Only the main window's rows are kept, keyed by
    // control name, so a name recorded twice shows up in count.
    for (const QByteArray &line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) {
            const QJsonObject o = QJsonDocument::fromJson(line).object();
            if (o.value(QStringLiteral("window")).toString() == QLatin1String("TStoreForm"))
                rows.insert(o.value(QStringLiteral("object")).toString(), o);
        }
    QVERIFY(!rows.isEmpty());
    // Each listed control must appear exactly once.
    for (const char *name : {"InvPanel", "PurNav", "ComED", "DateEdit", "InvED", "CashChk1", "TAED", "SumBtn",
                             "InvPayBtn", "PrintInv", "FindBCB", "CompBFind", "FindCodeCB", "FindCodeEDI", "JBtn",
                             "FindCodeEDIPrc", "Panel14", "BillGrd", "PurOneNav", "LookItem", "DDED", "ReNumI",
                             "CopyBtn", "NoModifyLb", "MainInputInvRG", "EngPurChk"})
        QVERIFY2(rows.count(QLatin1String(name)) == 1, name);
    QStringList items;
    for (const QJsonValue &v : rows.value(QStringLiteral("MainInputInvRG")).value(QStringLiteral("items")).toArray())
        items << v.toString();
    QTEST(items, "items");
    const QJsonArray columns = rows.value(QStringLiteral("BillGrd")).value(QStringLiteral("columns")).toArray();
    // The grid reports nine column titles, and only the first three are compared with the expected
    // ones.
    QCOMPARE(columns.size(), 9);
    for (int c = 0; c < someColumns.size(); ++c)
        QCOMPARE(columns.at(c).toString(), someColumns.at(c));
    // The Sum button's caption holds both languages whatever language was asked for.
    QCOMPARE(rows.value(QStringLiteral("SumBtn")).value(QStringLiteral("text")).toString(), QStringLiteral("Find Sum اجمع"));
    QTEST(rows.value(QStringLiteral("CopyBtn")).value(QStringLiteral("tooltip")).toString(), "copyHint");
}

QTEST_MAIN(TestPurchasesTab)
#include "tst_purchasestab.moc"
