/*
 * Tests PrevDataLock::decide, a function of the tab, the ChangePrevData option, the open year,
 * today, the record's date and, optionally, whether the record is at the end. It returns a
 * Decision that says whether the tab is governed and locked, whether the banner shows, the banner
 * text in each language and a mask of navigator buttons. decision_data builds its expected results
 * from a rule written out in the test and crosses seven tabs with every combination of option,
 * record date and year. Further tests cover unreadable dates, ungoverned tabs and the navigator
 * mask. The last test covers ChangePrevDataClick, which takes the record date from the current
 * tab's table in a real TDbForm bound to the fixture database.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "data/DataModule.h"
#include "documents/DocumentRules.h"
#include "app/PrevDataLock.h"

#include <QtTest>

using namespace PrevDataLock;

// The previous-data lock: one decision from the option, the open year,
// today and the record's date, for every tab it governs.
class TestPrevDataLock : public QObject {
    Q_OBJECT

    static QDate today() { return QDate(2024, 3, 15); }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void decision_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("yesterday");
        QTest::addColumn<bool>("pastYear");
        QTest::addColumn<bool>("locked");
        // Pairs each governed tab with a short name used in the row titles, for example "sale
        // option off yesterday current year".
        const struct {
            int tab;
            const char *name;
        } tabs[] = {{TabPage::Sale, "sale"},          {TabPage::Purchases, "purchases"}, {TabPage::Pay, "pay voucher"},
                    {TabPage::Credit, "credit voucher"}, {TabPage::Industry, "manufacturing"}, {TabPage::OldDebts, "old debts"},
                    {TabPage::Employees, "employees"}};
        // Seven tabs, two option values, two record dates and two years give 56 rows.
        for (const auto &t : tabs)
            for (bool option : {true, false})
                for (bool yesterday : {false, true})
                    for (bool past : {false, true}) {
                        // Old debts is locked only when the option is off, whatever the dates, and
                        // Employees is always locked. The five document tabs are locked when the
                        // record predates today with the option off, or when the open year is
                        // before today's year. For example, a sale with the option on, dated
                        // today, in the previous year is locked.
                        bool locked = false;
                        if (t.tab == TabPage::OldDebts)
                            locked = !option;
                        else if (t.tab == TabPage::Employees)
                            locked = true;
                        else
                            locked = (!option && yesterday) || past;
                        QTest::addRow("%s option %s %s %s", t.name, option ? "on" : "off",
                                      yesterday ? "yesterday" : "today", past ? "past year" : "current year")
                            << t.tab << option << yesterday << past << locked;
                    }
    }

    void decision()
    {
        QFETCH(int, tab);
        QFETCH(bool, option);
        QFETCH(bool, yesterday);
        QFETCH(bool, pastYear);
        QFETCH(bool, locked);
        // "Yesterday" is one day before the fixed today, and the other case is today itself.
        const QDate record = yesterday ? today().addDays(-1) : today();
        // A past year means the open year is today's year minus one.
        const int openYear = pastYear ? today().year() - 1 : today().year();
        const Decision d = decide(tab, option, openYear, today(), record);
        // Every tab listed in decision_data is governed, so governed is asserted unconditionally.
        QVERIFY(d.governed);
        QCOMPARE(d.locked, locked);
        QCOMPARE(d.bannerVisible(), locked);
        // The text is empty whenever the tab is unlocked. The Arabic text, with its double space
        // and trailing character, is compared character for character.
        QCOMPARE(d.text(false), locked ? QStringLiteral("You can not Modify Old Data (Options)") : QString());
        QCOMPARE(d.text(true), locked ? QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ") : QString());
    }

    // A record whose date cannot be read counts as today's; a tab the lock
    // does not govern is never locked and shows no banner.
    void unreadableDateAndOtherTabs()
    {
        // An invalid QDate with the option off in the current year is not locked, so an unreadable
        // date is treated like today's.
        QVERIFY(!decide(TabPage::Sale, false, 2024, today(), QDate()).locked);
        // These tab numbers are given as raw ints. Each is tried with the option off, the previous
        // year and yesterday's date, which would lock any governed tab, so an unlocked result
        // shows the tab is outside the lock.
        for (int tab : {2, 3, 4, 5, 6, 12, 13, 14}) {
            const Decision d = decide(tab, false, 2023, today(), today().addDays(-1));
            QVERIFY(!d.governed);
            QVERIFY(!d.locked);
            QVERIFY(!d.bannerVisible());
        }
    }

    void navigatorButtons_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("yesterday");
        QTest::addColumn<bool>("pastYear");
        QTest::addColumn<bool>("atEnd");
        QTest::addColumn<bool>("insert");
        QTest::addColumn<bool>("del");
        // At the end with the option on, both Insert and Delete are offered. In the middle only
        // Insert is. Locked by the option at the end, Insert stays and Delete goes. In a past year
        // both are gone.
        QTest::newRow("open, in the middle") << true << false << false << false << true << false;
        QTest::newRow("open, at the end") << true << false << false << true << true << true;
        QTest::newRow("locked by the option, at the end") << false << true << false << true << true << false;
        QTest::newRow("past year") << true << false << true << true << false << false;
    }

    void navigatorButtons()
    {
        QFETCH(bool, option);
        QFETCH(bool, yesterday);
        QFETCH(bool, pastYear);
        QFETCH(bool, atEnd);
        QFETCH(bool, insert);
        QFETCH(bool, del);
        // The five document tabs must produce the same button mask for the same inputs.
        for (int tab : {int(TabPage::Sale), int(TabPage::Purchases), int(TabPage::Pay), int(TabPage::Credit), int(TabPage::Industry)}) {
            // The sixth argument says whether the record is the last one. Leaving it out, as
            // decision does, uses the function's default.
            const Decision d = decide(tab, option, pastYear ? 2023 : 2024, today(),
                                      yesterday ? today().addDays(-1) : today(), atEnd);
            // These eight buttons are set in every case. Only Insert and Delete depend on the lock
            // and the position.
            const int always = NbFirst | NbPrior | NbNext | NbLast | NbEdit | NbPost | NbCancel | NbRefresh;
            QCOMPARE(d.navigatorButtons & always, always);
            QCOMPARE(bool(d.navigatorButtons & NbInsert), insert);
            QCOMPARE(bool(d.navigatorButtons & NbDelete), del);
        }
        // Old debts gets an empty mask even when it is open and at the end.
        QCOMPARE(decide(TabPage::OldDebts, true, 2024, today(), today(), true).navigatorButtons, 0);
    }

    // The decision for the current tab reads the current record of that
    // tab's table: the Sale tab follows the kind chosen in BillPrice.
    void currentRecordOfTheTab()
    {
        TableFixture f;
        // ChangePrevDataClick works on a real data module, so the date it checks comes from
        // whichever table's current record the current tab shows.
        TDbForm dm{f.db, f.sql, f.state};
        f.state.OpenYear = TableFixture::Year;
        f.state.clock.setToday(today());
        f.state.Options.ChangePrevData = false;
        dm.bindShared();
        dm.bindYear(TableFixture::Year);
        // The Sales row is dated yesterday, the price-list row today and the manufacturing row
        // three days back. Each table holds one record, so its current record and date are known.
        f.exec(f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Date1, TotalAmount) VALUES (1, ?, 0)"),
               {today().addDays(-1)});
        f.exec(f.year("Plists"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Date1, TotalAmount) VALUES (1, ?, 0)"),
               {today()});
        f.exec(f.year("IndTb"), QStringLiteral("INSERT INTO %1 (ID, IDate, Cost) VALUES (1, ?, 0)"),
               {today().addDays(-3)});
        // With the Bill kind selected, the Sale tab reads SaleSTable, whose record is yesterday's.
        DocumentRules::of(dm).selectSaleKind(DocKind::Bill);
        QVERIFY(dm.SaleSTable->open());
        QVERIFY(dm.PriceSTable->open());
        QVERIFY(dm.IndTb->open());

        f.state.CurrentTab = TabPage::Sale;
        // The option is off and the record is yesterday's, so the Sale tab is locked.
        QVERIFY(ChangePrevDataClick(dm).locked);
        // Switching to the PriceList kind makes the Sale tab read PriceSTable, whose record is
        // today's, so the lock lifts without changing the tab.
        DocumentRules::of(dm).selectSaleKind(DocKind::PriceList);
        QVERIFY(!ChangePrevDataClick(dm).locked);
        f.state.CurrentTab = TabPage::Industry;
        // Industry reads IndTb, three days old, so it is locked with the option off.
        QVERIFY(ChangePrevDataClick(dm).locked);
        f.state.Options.ChangePrevData = true;
        // Turning the option on unlocks the same record.
        QVERIFY(!ChangePrevDataClick(dm).locked);
        f.state.OpenYear = TableFixture::Year - 1;
        // Moving the open year back one locks it again even with the option on, because a past
        // year locks regardless of the option.
        QVERIFY(ChangePrevDataClick(dm).locked);
    }
};

QTEST_GUILESS_MAIN(TestPrevDataLock)
#include "tst_prevdatalock.moc"
