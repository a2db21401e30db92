#include "TestEngine.h"
#include "app/TabPages.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "app/gui/TabScreen.h"
#include "app/gui/TabScreens.h"
#include "data/Table.h"
#include "ui/gui/Messages.h"
#include "ui/gui/UiDump.h"

#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTabBar>
#include <QTabWidget>
#include <QtTest>

// The tab screens in the real main window: what the frame asks of them.

namespace {


int storedCodes(MainWindowFixture &f, const QString &code)
{
    QSqlQuery q(f.session->db.connection());
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ItemCode = ?")
                  .arg(f.session->db.sqlName(f.session->db.shared(QStringLiteral("CodeTb")))));
    q.addBindValue(code);
    return q.exec() && q.next() ? q.value(0).toInt() : -1;
}

} // namespace

class TestTabScreens : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // A page whose screen is not built yet says so on the page and in the
    // status bar, in the interface language, whatever the bar showed before
    // and whatever the status text written for the finished screen; both
    // follow a language switch. A page without a status text clears the bar.
    void pageToComeSaysSo()
    {
        MainWindowFixture f;
        QVERIFY(f.start());
        const QString arabicText = QStringLiteral("هذه الصفحة غير متوفرة بعد في هذا الإصدار من البرنامج.");
        const QString englishText = QStringLiteral("This page is not available yet in this version of the program.");
        f.window->setScreen(placeholder({TabPage::Pay, QStringLiteral("PayPanel"), QStringLiteral("سندات ال&صرف"),
                                         false, {}, {}, QStringLiteral("اضغط الزر"),
                                         QStringLiteral("click the button that is not there")})(*f.window));
        auto *label = f.window->findChild<QLabel *>(QStringLiteral("PayPanelNotYet"));
        QVERIFY(label);
        QLabel *status = f.window->statusPanels[0];
        for (const bool arabic : {true, false}) {
            f.window->SetMyArabic(arabic);
            status->setText(QStringLiteral("stale text of another page"));
            f.window->GoTab(TabPage::Pay);
            QVERIFY(label->isVisible());
            QCOMPARE(label->text(), arabic ? arabicText : englishText);
            QCOMPARE(status->text(), arabic ? arabicText : englishText);
            // The switch to the other language, on the page.
            f.window->SetMyArabic(!arabic);
            QCOMPARE(label->text(), arabic ? englishText : arabicText);
            QCOMPARE(status->text(), arabic ? englishText : arabicText);
            // The About page has no status text: the bar is emptied.
            f.window->GoTab(TabPage::About);
            QVERIFY(status->text().isEmpty());
        }
        f.window->SetMyArabic(true);
        f.window->GoTab(TabPage::Pay);
        QVERIFY(f.window->grab().save(testOutputDir() + QStringLiteral("/page-to-come-ar.png")));
        f.window->SetMyArabic(false);
        f.window->GoTab(TabPage::Pay);
        QVERIFY(f.window->grab().save(testOutputDir() + QStringLiteral("/page-to-come-en.png")));
    }

    // Each page has its screen, named as the rest of the program knows its
    // panel, protected or not by the manager password.
    void everyPageHasItsScreen()
    {
        MainWindowFixture f;
        const QStringList panels = {"SalePanel", "InvPanel", "CalcPanel", "CodePanel", "StorePanel", "AboutPanel",
                                    "OptPanel", "PayPanel", "CreditPanel", "IndustryPanel", "OldPanel", "EmpPanel",
                                    "NamesPanel", "AddPanel", "ThNewPanel"};
        const QList<int> locked = {1, 2, 3, 4, 9, 10, 11, 14};
        for (int i = 0; i < TabPage::Count; ++i) {
            TabScreen *s = f.window->screen(i);
            QVERIFY(s);
            QCOMPARE(s->objectName(), panels.at(i));
            QCOMPARE(s->index(), i);
            QCOMPARE(f.window->isProtectedTab(i), locked.contains(i));
            QVERIFY(f.window->TNote->widget(i)->isAncestorOf(s));
        }
    }

    // Every table a screen opens on entering or posts on leaving is one the
    // data module knows; a name it does not know is told at start-up.
    void tableNamesResolve()
    {
        MainWindowFixture f;
        QList<const TabScreen *> screens;
        for (int i = 0; i < TabPage::Count; ++i)
            screens << f.window->screen(i);
        QCOMPARE(unresolvedTableNames(*f.dm, screens), QStringList());
        for (const Diagnostic &d : f.session->diagnostics.entries())
            QVERIFY2(!d.english.contains(QStringLiteral("unknown table")), qPrintable(d.english));

        TabScreen misnamed(*f.window, {TabPage::Store, QStringLiteral("StorePanel"), QString(), true,
                                       {QStringLiteral("CodeTable"), QStringLiteral("Code3Table")},
                                       {QStringLiteral("NoSuchTB")}, QString(), QString()});
        QCOMPARE(unresolvedTableNames(*f.dm, {&misnamed}),
                 (QStringList{QStringLiteral("StorePanel: Code3Table"), QStringLiteral("StorePanel: NoSuchTB")}));
    }

    void refusedPostKeepsTheTabAndTheRow_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }

    // A catalogue row without its description cannot be stored: leaving the
    // tab keeps the user there with the row as typed, and says why in the
    // interface language. Once the row is complete the tab can be left and
    // the row is stored.
    void refusedPostKeepsTheTabAndTheRow()
    {
        QFETCH(bool, arabic);
        MainWindowFixture f([](AppState &s) { s.Options.ManagerPassword = QStringLiteral("abc"); });
        QVERIFY(f.start());
        f.window->SetMyArabic(arabic);
        f.window->GoTab(TabPage::Options);
        f.passEdit()->setText(QStringLiteral("abc"));
        f.window->GoTab(TabPage::Codes);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Codes));
        Table *codes = f.dm->CodeTable;
        QVERIFY(codes->isActive());
        QVERIFY(codes->append());
        QVERIFY(codes->setValue(QStringLiteral("ItemCode"), QStringLiteral("A1")));

        Messages::AutoAnswer answers;
        f.window->TNote->setCurrentIndex(TabPage::Names);   // the user clicks another tab
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Codes));
        QCOMPARE(f.state.CurrentTab, int(TabPage::Codes));
        QVERIFY(codes->isActive());
        QVERIFY(codes->isEditing());
        QCOMPARE(codes->asString(QStringLiteral("ItemCode")), QStringLiteral("A1"));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().kind, Messages::Kind::Warning);
        QCOMPARE(answers.last().arabic, arabic);
        QCOMPARE(answers.last().text, arabic ? QStringLiteral("يجب إدخال قيمة للحقل 'الوصف'")
                                             : QStringLiteral("Field 'Description' must have a value"));
        QVERIFY(f.window->SqlErrorMemo->toPlainText().contains(QStringLiteral("Field 'Description' must have a value")));
        QCOMPARE(storedCodes(f, QStringLiteral("A1")), 0);

        QVERIFY(codes->setValue(QStringLiteral("Discription"), QStringLiteral("Pen")));
        f.window->TNote->setCurrentIndex(TabPage::Names);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Names));
        QCOMPARE(answers.count(), 1);
        QCOMPARE(storedCodes(f, QStringLiteral("A1")), 1);
    }

    void focusGoesToThePageShown_data()
    {
        QTest::addColumn<bool>("click");
        QTest::newRow("GoTab") << false;
        QTest::newRow("a click on the tab") << true;
    }
    // Leaving a page that holds the focus hands it to the page shown, by the
    // program's own switch and by a click on the tab; afterwards the Tab key
    // still moves it on.
    void focusGoesToThePageShown()
    {
        QFETCH(bool, click);
        MainWindowFixture f;
        QVERIFY(f.start());
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QTabWidget *tabs = f.window->TNote;
        for (const int tab : {int(TabPage::Names), int(TabPage::Address), int(TabPage::Names)}) {
            QWidget *before = QApplication::focusWidget();
            if (click)
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(tab).center());
            else
                f.window->GoTab(tab);
            QApplication::processEvents();
            QCOMPARE(tabs->currentIndex(), tab);
            QWidget *focus = QApplication::focusWidget();
            QVERIFY(focus);
            QVERIFY2(focus->isVisible() && tabs->widget(tab)->isAncestorOf(focus), focus->metaObject()->className());
            QVERIFY(focus != before);
            QTest::keyClick(focus, Qt::Key_Tab);
            QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != focus);
        }
    }

    void placeholdersGoAfterTheAccountsTab_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<bool>("removed");
        QTest::newRow("another workstation's, while it shows them") << QString() << false;
        QTest::newRow("left by this workstation's accounts tab") << QStringLiteral("accounts tab") << true;
        QTest::newRow("left by a program stopped on that tab") << QStringLiteral("year bound") << true;
    }
    // The accounts tab seeds placeholder rows (a blank name) in the year's
    // document tables; the switch that leaves it takes them away, and so
    // does the first switch after the year is bound. Any other switch leaves
    // them to the workstation showing them. Only placeholders go: the tables
    // holding none and every real row stay as they are.
    void placeholdersGoAfterTheAccountsTab()
    {
        QFETCH(QString, before);
        QFETCH(bool, removed);
        MainWindowFixture f;
        QVERIFY(f.start());
        f.window->GoTab(TabPage::Names);
        Database &db = f.session->db;
        const QString blank = QStringLiteral("    ");
        struct Seed {
            const char *table;
            const char *columns;
            QVariantList values;
        };
        const QList<Seed> seeds = {
            {"Sales", "InvoiceNo, Company", {1, blank}},
            {"Sales", "InvoiceNo, Company", {2, QStringLiteral("O'Brien")}},
            {"Pay", "No1, Name", {QStringLiteral("1"), blank}},
            {"Pay", "No1, Name", {QStringLiteral("2"), QStringLiteral("Ali")}},
            {"Credit", "No1, Name", {QStringLiteral("1"), QStringLiteral("Ali")}},
            {"Olddept", "No1, Name", {3, blank}},
        };
        for (const Seed &s : seeds) {
            QVERIFY(f.session->sql.DoSql(QStringLiteral("INSERT INTO %1 (%2) VALUES (?, ?)")
                                             .arg(db.sqlName(db.year(QLatin1String(s.table))), QLatin1String(s.columns)),
                                         s.values));
        }
        auto names = [&](const char *table, const char *column) {
            QStringList out;
            for (const QVariant &v : f.session->sql.column(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1")
                                                                .arg(QLatin1String(column), db.sqlName(db.year(QLatin1String(table))))))
                out << v.toString();
            return out;
        };
        const QStringList sales = names("Sales", "Company"), pays = names("Pay", "Name"),
                          oldDebts = names("Olddept", "Name");
        if (before == QLatin1String("accounts tab")) {
            f.window->GoTab(TabPage::Options);
            f.passEdit()->setText(QString());   // no password set: empty opens
            f.window->GoTab(TabPage::Accounts);
            QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Accounts));
            // The accounts screen is not built yet: its working tables are
            // missing, and say so. What counts here is the switch after it.
            f.window->SqlErrorMemo->clear();
        } else if (before == QLatin1String("year bound")) {
            f.window->ChangeDataDir();
        }
        f.window->GoTab(TabPage::Address);
        auto without = [&](QStringList list) {
            if (removed)
                list.removeAll(blank);
            return list;
        };
        QCOMPARE(names("Sales", "Company"), without(sales));
        QCOMPARE(names("Pay", "Name"), without(pays));
        QCOMPARE(names("Olddept", "Name"), without(oldDebts));
        QCOMPARE(names("Credit", "Name"), QStringList{QStringLiteral("Ali")});
        QVERIFY(names("Sales", "Company").contains(QStringLiteral("O'Brien")));
        QVERIFY2(f.window->SqlErrorMemo->toPlainText().isEmpty(), qPrintable(f.window->SqlErrorMemo->toPlainText()));
    }

    // The interface dump describes every screen, the pages not shown too,
    // with radio items as "items" and grid column titles as "columns".
    void dumpDescribesEveryScreen()
    {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.window->SetMyArabic(false);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::About));
        QHash<QString, QJsonObject> byName;
        for (const QString &line : uiDumpLines({f.window.get()})) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            if (o.value("class") != QLatin1String("tab"))
                byName.insert(o.value("object").toString(), o);
        }
        for (const char *panel : {"SalePanel", "OptPanel", "ThNewPanel", "AboutPanel"})
            QVERIFY2(byName.contains(QLatin1String(panel)), panel);
        QVERIFY(!byName.value("OptPanel").value("visible").toBool());
        const QJsonObject rg = byName.value("MainInputSaleRG");
        QCOMPARE(rg.value("items").toArray(), QJsonArray({"Keyboard", "Barcode"}));
        QVERIFY(!rg.contains("columns"));
        QVERIFY(byName.contains("PassEdit"));
        QVERIFY(!byName.value("PassEdit").contains("text"));   // never a password
    }
};

QTEST_MAIN(TestTabScreens)
#include "tst_tabscreens.moc"
