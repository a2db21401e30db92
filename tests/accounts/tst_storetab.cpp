/*
 * Drives the Store tab of a started main window by keyboard and checks what its grid and value
 * field show. StoreWindow starts the window through MainWindowFixture and opens it in manager
 * mode. It inserts catalogue items and purchase lines straight into the session's tables. The
 * tests then switch tabs so the tab rebuilds its list, and read codes and cells back through
 * GridDriver. A mark file written as if by another workstation flags the books as changed before
 * the tab is entered again. The last test saves pictures of the window in both languages.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "accounts/gui/StoreTab.h"
#include "data/Table.h"
#include "data/YearStore.h"
#include "ui/gui/DbGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QtTest>

// The Store tab in the real main window, driven by keys: the list rebuilt
// on entering when the books changed (here or elsewhere), the search with
// "Down!", "Show price" and "Up to date".

namespace {

struct StoreWindow : MainWindowFixture {
    bool open()
    {
        if (!start())
            return false;
        passEdit()->setText(QString());   // no password set: empty opens manager mode
        // The cast gives null when the Store screen is not a StoreTab, and open then reports
        // false. codes() needs store set, so open comes first.
        store = qobject_cast<StoreTab *>(window->screen(TabPage::Store));
        return store;
    }
    bool add(const QString &table, const QVariantMap &values) { return insertRow(*session, table, values); }
    bool item(const QString &code, int min)
    {
        return add(QStringLiteral("CodeTb"), {{QStringLiteral("ItemCode"), code},
                                              {QStringLiteral("Discription"), QStringLiteral("ITEM")},
                                              {QStringLiteral("NotLes"), min},
                                              {QStringLiteral("IsService"), 0}});
    }
    bool purchase(const QString &code, double quantity, double rate, const QDate &date)
    {
        // Static, so line numbers keep counting across every StoreWindow in the run and purchases
        // do not repeat a No.
        static int no = 0;
        ++no;
        // All purchases share invoice number '1' and supplier SUP. Amount1 is quantity times rate.
        return session->sql.DoSql(
            QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, Rate1, Amount1, "
                           "Date1) VALUES ('1', 'SUP', ?, ?, 'ITEM', ?, ?, ?, ?)")
                .arg(session->db.sqlName(session->db.year(QStringLiteral("InvOne")))),
            {no, code, quantity, rate, quantity * rate, date.toString(Qt::ISODate)});
    }
    QStringList codes() const
    {
        QStringList out;
        // Reads the rows as the grid's model shows them now, so an active search or Down! filter
        // changes the result.
        for (int r = 0; r < store->StoreGrd->model()->rowCount(); ++r)
            out << GridDriver::cellText(store->StoreGrd, r, QStringLiteral("ItemCode"));
        return out;
    }
    // Another workstation's change: its marks written to the year's file.
    void changedElsewhere()
    {
        // A default ChangeMarks has its marks raised, so saving it flags the whole year as
        // changed.
        YearStore::ChangeMarks marks;
        QVERIFY(YearStore::saveChangeMarks(dataPath + QString::number(year), marks));
    }
    static void clickByKey(QWidget *w)
    {
        // Focus comes first so the key reaches the widget. Space toggles a check box or presses a
        // button.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    }
    StoreTab *store = nullptr;
};

} // namespace

class TestStoreTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void listValueAndSearch()
    {
        StoreWindow f;
        QVERIFY(f.open());
        const QDate today = f.window->state.clock.today();
        QVERIFY(f.item(QStringLiteral("A1"), 0));
        QVERIFY(f.item(QStringLiteral("B2"), 5));
        QVERIFY(f.purchase(QStringLiteral("A1"), 2, 3.5, today));
        QVERIFY(f.purchase(QStringLiteral("B2"), 4, 1, today));
        f.window->GoTab(TabPage::Store);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Store));
        // A1 is 2 at 3.5 and B2 is 4 at 1, so the value is 11. B2 has minimum 5 but only 4, so row
        // 1 shows Down!.
        QCOMPARE(f.codes(), (QStringList{"A1", "B2"}));
        QVERIFY(f.store->StoreValueED->text().startsWith(QStringLiteral("11.")));
        QCOMPARE(GridDriver::cellText(f.store->StoreGrd, 1, QStringLiteral("DownStr")), QStringLiteral("Down!"));

        // Stored meanwhile, and marked by another workstation: entering the
        // tab again rebuilds.
        QVERIFY(f.purchase(QStringLiteral("A1"), 1, 4, today));
        f.changedElsewhere();
        f.window->GoTab(TabPage::Sale);
        f.window->GoTab(TabPage::Store);
        // A1 now holds 3, priced at 4, the higher of its two rates of today. That gives 12, plus
        // B2's 4, for 16.
        QVERIFY(f.store->StoreValueED->text().startsWith(QStringLiteral("16.")));

        // The search: "B", then only the items marked Down!.
        StoreWindow::clickByKey(f.store->FindStoreChk);
        QVERIFY(f.store->FindStoreChk->isChecked());
        f.store->FindStoreEd->setFocus();
        QTest::keyClicks(f.store->FindStoreEd, QStringLiteral("b"));
        // The search field upper-cases what is typed.
        QCOMPARE(f.store->FindStoreEd->text(), QStringLiteral("B"));
        QCOMPARE(f.codes(), QStringList{"B2"});
        f.store->FindStoreEd->clear();
        // The field is emptied before Down! is checked, so the filter alone leaves B2.
        QTest::keyClick(f.store->FindStoreEd, Qt::Key_Backspace);
        StoreWindow::clickByKey(f.store->StoreDownChk);
        QCOMPARE(f.codes(), QStringList{"B2"});
        // "Re read data" clears the search.
        StoreWindow::clickByKey(f.store->ReReadBtn);
        QVERIFY(!f.store->FindStoreChk->isChecked());
        QCOMPARE(f.codes(), (QStringList{"A1", "B2"}));

        // Without the price: no price column, no value.
        StoreWindow::clickByKey(f.store->StorePriceChk);
        // RateStr is the price column. Unchecking the price box hides it and the value field;
        // checking it again shows both.
        QVERIFY(f.store->StoreGrd->isColumnHidden(f.store->StoreGrd->columnOf(QStringLiteral("RateStr"))));
        QVERIFY(f.store->StoreValueED->isHidden());
        StoreWindow::clickByKey(f.store->StorePriceChk);
        QVERIFY(!f.store->StoreGrd->isColumnHidden(f.store->StoreGrd->columnOf(QStringLiteral("RateStr"))));
        QVERIFY(!f.store->StoreValueED->isHidden());
    }

    void upToDate()
    {
        StoreWindow f;
        QVERIFY(f.open());
        const QDate today = f.window->state.clock.today();
        // The end date below is yesterday, which must lie in the same year, so the first of
        // January is skipped.
        if (today.dayOfYear() == 1)
            QSKIP("today is the first day of the year");
        QVERIFY(f.item(QStringLiteral("A1"), 0));
        QVERIFY(f.purchase(QStringLiteral("A1"), 2, 3, today));
        f.window->GoTab(TabPage::Store);
        QVERIFY(f.store->StoreValueED->text().startsWith(QStringLiteral("6.")));
        f.store->UpToDatePk->setDate(today.addDays(-1));
        StoreWindow::clickByKey(f.store->UpToDateChk);
        // The only purchase is today, so up to yesterday A1 holds 0 and the value starts with 0.
        QCOMPARE(GridDriver::cellText(f.store->StoreGrd, 0, QStringLiteral("Quantity")).toDouble(), 0.0);
        QVERIFY(f.store->StoreValueED->text().startsWith(QStringLiteral("0")));
    }

    // Pictures of the tab in both languages for a person to look at; the
    // grid's first column stays at the reading side of the language.
    void screenshots()
    {
        StoreWindow f;
        QVERIFY(f.open());
        const QDate today = f.window->state.clock.today();
        QVERIFY(f.item(QStringLiteral("A1"), 0));
        QVERIFY(f.item(QStringLiteral("B2"), 5));
        QVERIFY(f.purchase(QStringLiteral("A1"), 2, 3.5, today));
        QVERIFY(f.purchase(QStringLiteral("B2"), 4, 1, today));
        // Arabic first, then English. Each pass switches language and re-enters the tab, and
        // processEvents lets the layout settle before the checks and the grab.
        for (bool arabic : {true, false}) {
            f.window->SetMyArabic(arabic);
            f.window->GoTab(TabPage::Store);
            QApplication::processEvents();
            QCOMPARE(f.store->isRightToLeft(), arabic);
            QCOMPARE(f.store->StorePriceChk->text().remove(QLatin1Char('&')), QStringLiteral("اظهار السعر"));
            QCOMPARE(f.store->UpToDateChk->text(), arabic ? QStringLiteral("حتى تاريخ") : QStringLiteral("Up to date"));
            // One picture per language goes to the test output directory.
            QVERIFY(f.window->grab().save(testOutputDir()
                                          + (arabic ? QStringLiteral("/store-tab-ar.png") : QStringLiteral("/store-tab-en.png"))));
        }
    }
};

// QTEST_MAIN, since these tests need a widget application.
QTEST_MAIN(TestStoreTab)
#include "tst_storetab.moc"
