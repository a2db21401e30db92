#include "TestEngine.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "data/OptionsValues.h"
#include "data/Table.h"
#include "documents/gui/CodesTab.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "ui/gui/GridDelegate.h"
#include "ui/gui/Messages.h"
#include "ui/gui/UiDump.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolButton>
#include <QtTest>

// The Codes tab in the real main window: the catalogue edited through the
// grid and the navigator, the prefix search with its count, the price
// column and the status texts.

namespace {

struct CodesWindow : MainWindowFixture {
    explicit CodesWindow(const std::function<void(AppState &)> &prepare =
                             [](AppState &s) { s.Options.ManagerPassword = QStringLiteral("abc"); })
        : MainWindowFixture(prepare)
    {
    }

    bool open(const QList<QStringList> &items = {})
    {
        if (!start())
            return false;
        for (const QStringList &i : items)
            if (!insertRow(*session, QStringLiteral("CodeTb"),
                           {{QStringLiteral("ItemCode"), i.at(0)}, {QStringLiteral("Discription"), i.at(1)}}))
                return false;
        window->GoTab(TabPage::Options);
        passEdit()->setText(QStringLiteral("abc"));
        window->GoTab(TabPage::Codes);
        tab = qobject_cast<CodesTab *>(window->screen(TabPage::Codes));
        return tab && window->TNote->currentIndex() == TabPage::Codes;
    }
    Table *codes() const { return dm->CodeTable; }
    QToolButton *nav(DbNavigator::Button b) const { return tab->CodeNav1->button(b); }
    QVariant stored(const QString &code, const QString &column = QStringLiteral("Discription"))
    {
        return storedValue(*session, QStringLiteral("CodeTb"), column, QStringLiteral("ItemCode"), code);
    }
    CodesTab *tab = nullptr;
};

} // namespace

class TestCodesTab : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // A new item typed into the grid after the navigator's insert button is
    // stored when posted, the quotes typed in its description turned into
    // words by the catalogue's rules; an edit
    // in the grid is stored; the delete button asks first.
    void addEditDeleteThroughGridAndNavigator()
    {
        CodesWindow f;
        QVERIFY(f.open());
        DbGrid *grid = f.tab->CodeGRD1;
        QCOMPARE(f.tab->CodesCount->text(), QStringLiteral("0"));

        QTest::mouseClick(f.nav(DbNavigator::Insert), Qt::LeftButton);
        QVERIFY(f.codes()->isEditing());
        const int row = f.codes()->currentRow();
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("ItemCode"), QStringLiteral("P1")));
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("Discription"), QStringLiteral("12\" PIPE O'NEIL")));
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("Kind"), QStringLiteral("SANY")));
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("IsService"), QStringLiteral("Yes")));
        QVERIFY(!f.stored(QStringLiteral("P1")).isValid());   // not before the post
        QTest::mouseClick(f.nav(DbNavigator::Post), Qt::LeftButton);
        QVERIFY(!f.codes()->isEditing());
        const QString shown = GridDriver::cellText(grid, f.codes()->currentRow(), QStringLiteral("Discription"));
        // The catalogue keeps no quote characters: they become words.
        QCOMPARE(shown, QStringLiteral("12 Inch PIPE O Foot NEIL"));
        QCOMPARE(f.stored(QStringLiteral("P1")).toString(), shown);
        QCOMPARE(f.stored(QStringLiteral("P1"), QStringLiteral("Kind")).toString(), QStringLiteral("SANY"));
        QCOMPARE(f.stored(QStringLiteral("P1"), QStringLiteral("IsService")).toInt(), 1);
        QCOMPARE(GridDriver::cellText(grid, f.codes()->currentRow(), QStringLiteral("IsService")), QStringLiteral("Yes"));
        QCOMPARE(f.tab->CodesCount->text(), QStringLiteral("1"));

        // Edit in the grid; the navigator's post stores it.
        QVERIFY(GridDriver::typeIntoCell(grid, f.codes()->currentRow(), QStringLiteral("Discription"),
                                         QStringLiteral("PIPE 2")));
        QTest::mouseClick(f.nav(DbNavigator::Post), Qt::LeftButton);
        QCOMPARE(f.stored(QStringLiteral("P1")).toString(), QStringLiteral("PIPE 2"));

        // Delete: No keeps the item, Yes removes it.
        f.answerYes = false;
        QTest::mouseClick(f.nav(DbNavigator::Delete), Qt::LeftButton);
        QCOMPARE(f.questions, QStringList{QStringLiteral("Delete record?")});
        QVERIFY(f.stored(QStringLiteral("P1")).isValid());
        f.answerYes = true;
        QTest::mouseClick(f.nav(DbNavigator::Delete), Qt::LeftButton);
        QCOMPARE(f.questions.size(), 2);
        QVERIFY(!f.stored(QStringLiteral("P1")).isValid());
        QCOMPARE(f.tab->CodesCount->text(), QStringLiteral("0"));
    }

    // The grid's own keys: Insert opens a row, Escape drops it, Ctrl+Delete
    // deletes after the question, also an item that a bill of the open year
    // still uses (the bill keeps its own description).
    void gridKeys()
    {
        CodesWindow f;
        QVERIFY(f.open({{"A1", "Pen"}, {"B1", "Ink"}}));
        QVERIFY(insertRow(*f.session, QStringLiteral("SaleOne"),
                          {{QStringLiteral("InvoiceNoOne"), 1}, {QStringLiteral("No"), 1},
                           {QStringLiteral("ItemCode"), QStringLiteral("A1")},
                           {QStringLiteral("Discription"), QStringLiteral("Pen")}},
                          f.year));
        DbGrid *grid = f.tab->CodeGRD1;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_Insert);
        QVERIFY(f.codes()->isEditing());
        QCOMPARE(f.codes()->rowCount(), 3);
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!f.codes()->isEditing());
        QCOMPARE(f.codes()->rowCount(), 2);

        QVERIFY(f.codes()->locate(QStringLiteral("ItemCode"), QStringLiteral("A1")));
        f.answerYes = false;
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(f.questions, QStringList{QStringLiteral("Delete record?")});
        QVERIFY(f.stored(QStringLiteral("A1")).isValid());
        f.answerYes = true;
        QTest::keyClick(grid, Qt::Key_Delete, Qt::ControlModifier);
        QVERIFY(!f.stored(QStringLiteral("A1")).isValid());
        QCOMPARE(f.tab->CodesCount->text(), QStringLiteral("1"));
    }

    void newRowStartsInItsCode_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Insert key") << "insert";
        QTest::newRow("navigator +") << "plus";
        QTest::newRow("Ctrl+N") << "ctrl+n";
    }
    // A new item starts in its code column, wherever the grid stood (the
    // price column here), with the focus in the grid: the code typed lands
    // in the code. Letters typed into the price are refused as typed, and
    // Ctrl+S saves the row.
    void newRowStartsInItsCode()
    {
        QFETCH(QString, how);
        CodesWindow f;
        QVERIFY(f.open({{"A1", "Pen"}}));
        f.tab->R1Chk->click();   // the price column shown
        DbGrid *grid = f.tab->CodeGRD1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, grid->columnOf(QStringLiteral("Rate"))));
        if (how == QLatin1String("insert"))
            QTest::keyClick(grid, Qt::Key_Insert);
        else if (how == QLatin1String("plus"))
            QTest::mouseClick(f.nav(DbNavigator::Insert), Qt::LeftButton);
        else
            QTest::keyClick(grid, Qt::Key_N, Qt::ControlModifier);
        QVERIFY(f.codes()->isEditing());
        QVERIFY(grid->hasFocus());
        const int row = f.codes()->currentRow();
        QCOMPARE(grid->currentIndex().row(), row);
        QCOMPARE(grid->currentIndex().column(), grid->columnOf(QStringLiteral("ItemCode")));
        // Typed as a user types, into the cell the grid stands on.
        for (const QChar ch : QStringLiteral("X9"))
            QTest::sendKeyEvent(QTest::Click, QApplication::focusWidget(), Qt::Key_unknown, QString(ch), Qt::NoModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(GridDriver::cellText(grid, row, QStringLiteral("ItemCode")), QStringLiteral("X9"));
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("Discription"), QStringLiteral("PAD")));
        // The price: letters never reach the cell.
        const QModelIndex rate = grid->model()->index(row, grid->columnOf(QStringLiteral("Rate")));
        grid->setCurrentIndex(rate);
        grid->edit(rate);
        auto *editor = qobject_cast<QLineEdit *>(GridDriver::editor(grid));
        QVERIFY(editor);
        editor->selectAll();
        ProgramFixture::typeText(editor, QStringLiteral("1O.5o"));
        QCOMPARE(editor->text(), QStringLiteral("1.5"));
        QTest::keyClick(editor, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!f.codes()->isEditing());
        QCOMPARE(f.stored(QStringLiteral("X9"), QStringLiteral("Rate")).toDouble(), 1.5);
        QVERIFY(!f.stored(QStringLiteral("X9"), QStringLiteral("Discription")).toString().isEmpty());
        // Whole-number columns take no decimal point either.
        const QModelIndex least = grid->model()->index(row, grid->columnOf(QStringLiteral("NotLes")));
        grid->setCurrentIndex(least);
        grid->edit(least);
        editor = qobject_cast<QLineEdit *>(GridDriver::editor(grid));
        QVERIFY(editor);
        editor->selectAll();
        ProgramFixture::typeText(editor, QStringLiteral("2.5a"));
        QCOMPARE(editor->text(), QStringLiteral("25"));
        QTest::keyClick(editor, Qt::Key_Escape);
    }

    // The keys are named in the tool tips, in both languages, and Ctrl+F
    // opens the search.
    void keysInToolTips()
    {
        CodesWindow f;
        QVERIFY(f.open());
        for (const bool arabic : {true, false}) {
            f.window->SetMyArabic(arabic);
            QCOMPARE(f.nav(DbNavigator::Insert)->toolTip(),
                     (arabic ? QStringLiteral("إضافة") : QStringLiteral("Insert record")) + QStringLiteral(" (Ctrl+N)"));
            QVERIFY(f.nav(DbNavigator::Post)->toolTip().endsWith(QStringLiteral(" (Ctrl+S)")));
            QVERIFY(f.tab->FindCCB0->toolTip().endsWith(QStringLiteral("Ctrl+F")));
        }
        f.tab->CodeGRD1->setFocus();
        QTest::keyClick(f.tab->CodeGRD1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(f.tab->FindCCB0->isChecked());
        QVERIFY(f.tab->CodeFind0->hasFocus());
    }

    // Each keystroke of the search narrows the list to the codes that begin
    // with the text, in capitals, and the count follows; a code in small
    // letters is not found; a code with an apostrophe is found like any
    // other; unticking shows everything again.
    void prefixSearchWithCount()
    {
        CodesWindow f;
        QVERIFY(f.open({{"AB", "a"}, {"AB1", "b"}, {"AB2", "c"}, {"ABC", "d"}, {"AC1", "e"}, {"ab3", "f"},
                        {"O'NEIL", "g"}, {"B1", "h"}}));
        CodesTab *t = f.tab;
        QCOMPARE(t->CodesCount->text(), QStringLiteral("8"));
        QVERIFY(!t->CodeFind0->isVisible());
        QTest::mouseClick(t->FindCCB0, Qt::LeftButton);
        QVERIFY(t->FindCCB0->isChecked());
        QVERIFY(t->CodeFind0->isVisible());
        QVERIFY(t->SearchCodeLb->isVisible());
        QVERIFY(t->FindText->isVisible());
        QCOMPARE(t->CodesCount->text(), QStringLiteral("8"));   // empty text: no filter

        const QList<QPair<QString, int>> keys = {{"a", 5}, {"b", 4}, {"c", 1}};
        QString typed;
        for (const auto &[key, count] : keys) {
            ProgramFixture::typeText(t->CodeFind0, key);
            typed += key.toUpper();
            QCOMPARE(t->CodeFind0->text(), typed);
            QCOMPARE(t->CodesCount->text(), QString::number(count));
            QCOMPARE(f.codes()->recordCount(), count);
        }
        QCOMPARE(f.codes()->asString(QStringLiteral("ItemCode")), QStringLiteral("ABC"));

        t->CodeFind0->clear();
        ProgramFixture::typeText(t->CodeFind0, QStringLiteral("o'"));
        QCOMPARE(t->CodesCount->text(), QStringLiteral("1"));
        QCOMPARE(f.codes()->asString(QStringLiteral("ItemCode")), QStringLiteral("O'NEIL"));

        QTest::mouseClick(t->FindCCB0, Qt::LeftButton);
        QVERIFY(!t->CodeFind0->isVisible());
        QVERIFY(!t->FindText->isVisible());
        QCOMPARE(t->CodesCount->text(), QStringLiteral("8"));

        // Entering the tab again starts with the search cleared and off.
        QTest::mouseClick(t->FindCCB0, Qt::LeftButton);
        t->CodeFind0->clear();
        ProgramFixture::typeText(t->CodeFind0, QStringLiteral("b"));
        QCOMPARE(t->CodesCount->text(), QStringLiteral("1"));
        f.window->GoTab(TabPage::Names);
        f.window->GoTab(TabPage::Codes);
        QVERIFY(!t->FindCCB0->isChecked());
        QVERIFY(t->CodeFind0->text().isEmpty());
        QCOMPARE(t->CodesCount->text(), QStringLiteral("8"));
    }

    // The count belongs to this tab: items stored by another workstation
    // while another tab was shown (which opened the catalogue itself) are
    // counted on coming back.
    void countTakenOnComingBack()
    {
        CodesWindow f;
        QVERIFY(f.open({{QStringLiteral("A1"), QStringLiteral("a")}, {QStringLiteral("B2"), QStringLiteral("b")}}));
        QCOMPARE(f.tab->CodesCount->text(), QStringLiteral("2"));
        f.window->GoTab(TabPage::Sale);
        QVERIFY(insertRow(*f.session, QStringLiteral("CodeTb"),
                          {{QStringLiteral("ItemCode"), QStringLiteral("C3")}, {QStringLiteral("Discription"), QStringLiteral("c")}}));
        f.window->GoTab(TabPage::About);
        f.window->GoTab(TabPage::Sale);
        QVERIFY(f.codes()->isActive());
        f.window->GoTab(TabPage::Codes);
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Codes));
        QCOMPARE(f.tab->CodesCount->text(), QStringLiteral("3"));
    }

    void gridIsFilledFromOneScreenRead_data()
    {
        QTest::addColumn<QSize>("window");
        QTest::newRow("small window") << QSize(900, 560);
        QTest::newRow("tall window") << QSize(1100, 1400);
    }
    // Opening the catalogue reads what one screen of the grid shows, not a
    // fixed number of rows: on any window the grid is filled to its bottom
    // (the rows read reach past the last one drawn), and scrolling down
    // still brings every item, in order.
    void gridIsFilledFromOneScreenRead()
    {
        QFETCH(QSize, window);
        QList<QStringList> items;
        for (int i = 0; i < 150; ++i)
            items << QStringList{QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("c")};
        CodesWindow f;
        f.startSize = window;
        QVERIFY(f.open(items));
        QApplication::processEvents();
        DbGrid *grid = f.tab->CodeGRD1;
        Table *codes = f.codes();
        const int rowHeight = grid->verticalHeader()->defaultSectionSize();
        const int fit = (grid->viewport()->height() + rowHeight - 1) / rowHeight;
        // Reopened on entering again: a fresh read, sized by the grid.
        f.window->GoTab(TabPage::Names);
        f.window->GoTab(TabPage::Codes);
        QVERIFY2(codes->loadedRowCount() > fit, qPrintable(QStringLiteral("%1 rows read, %2 fit").arg(codes->loadedRowCount()).arg(fit)));
        QVERIFY(codes->loadedRowCount() <= fit + 2);
        QVERIFY(grid->model()->rowCount() * rowHeight >= grid->viewport()->height());
        grid->scrollToBottom();
        while (grid->model()->canFetchMore(QModelIndex())) {
            grid->model()->fetchMore(QModelIndex());
            grid->scrollToBottom();
        }
        QCOMPARE(grid->model()->rowCount(), 150);
        for (int r = 0; r < 150; ++r)
            QCOMPARE(codes->valueAt(r, QStringLiteral("ItemCode")).toString(), QStringLiteral("C%1").arg(r, 3, 10, QLatin1Char('0')));
    }

    // On a catalogue longer than the rows the grid reads at once, the count
    // follows each key typed and each key deleted, and the rows shown are
    // exactly the codes that begin with the text, in order.
    void countFollowsTypingAndDeleting()
    {
        QList<QStringList> items;
        for (int i = 0; i < 150; ++i)
            items << QStringList{QStringLiteral("A%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("a")};
        for (int i = 0; i < 30; ++i)
            items << QStringList{QStringLiteral("B%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("b")};
        items << QStringList{QStringLiteral("A"), QStringLiteral("c")} << QStringList{QStringLiteral("A\t1"), QStringLiteral("d")};
        CodesWindow f;
        QVERIFY(f.open(items));
        CodesTab *t = f.tab;
        QCOMPARE(t->CodesCount->text(), QStringLiteral("182"));
        QTest::mouseClick(t->FindCCB0, Qt::LeftButton);
        // "A" itself and A000..A149; not the code with a tab after the A.
        const QList<QPair<QString, int>> steps = {{"a", 151}, {"1", 50}, {"4", 10}, {"9", 1}, {"\b", 10}, {"\b", 50},
                                                  {"\b", 151}, {"\b", 182}, {"b", 30}};
        for (const auto &[key, count] : steps) {
            if (key == QLatin1String("\b"))
                QTest::keyClick(t->CodeFind0, Qt::Key_Backspace);
            else
                ProgramFixture::typeText(t->CodeFind0, key);
            QCOMPARE(t->CodesCount->text(), QString::number(count));
            const QString text = t->CodeFind0->text();
            QStringList shown;
            for (int r = 0; r < f.codes()->rowCount(); ++r)
                shown << f.codes()->valueAt(r, QStringLiteral("ItemCode")).toString();
            QCOMPARE(shown.size(), count);
            for (int r = 0; r < shown.size(); ++r) {
                QVERIFY2(shown[r].startsWith(text), qPrintable(shown[r]));
                QVERIFY(r == 0 || shown[r - 1] < shown[r]);
            }
        }
    }

    void searchBoxKeyboard_data()
    {
        QTest::addColumn<bool>("englishCodes");
        QTest::addColumn<QString>("layout");
        QTest::newRow("codes in English") << true << "00000409";
        QTest::newRow("codes in Arabic") << false << "00000401";
    }
    // Entering the search box asks for the keyboard of the item codes.
    void searchBoxKeyboard()
    {
        QFETCH(bool, englishCodes);
        QFETCH(QString, layout);
        CodesWindow f;
        QVERIFY(f.open());
        f.state.Options.EngCodeChk = englishCodes;
        QTest::mouseClick(f.tab->FindCCB0, Qt::LeftButton);
        f.tab->CodeGRD1->setFocus();
        f.tab->CodeFind0->setFocus();
        QCOMPARE(f.window->keyboard.lastRequested(), layout);
    }

    // R1Chk shows the price column 75 pixels wide, or hides it.
    void priceColumn()
    {
        CodesWindow f;
        QVERIFY(f.open({{"A1", "Pen"}}));
        DbGrid *grid = f.tab->CodeGRD1;
        const int rate = grid->columnOf(QStringLiteral("Rate"));
        QVERIFY(rate >= 0);
        if (f.tab->R1Chk->isChecked())
            QTest::mouseClick(f.tab->R1Chk, Qt::LeftButton);
        QVERIFY(grid->isColumnHidden(rate));
        QCOMPARE(grid->horizontalHeader()->sectionSize(rate), 0);
        QTest::mouseClick(f.tab->R1Chk, Qt::LeftButton);
        QVERIFY(f.tab->R1Chk->isChecked());
        QVERIFY(!grid->isColumnHidden(rate));
        QCOMPARE(grid->columnWidth(rate), 75);
    }

    // The grid's column widths and the show-price choice are written with
    // the options when the program ends, and are there again at the next
    // start; the widths of the other grids stay as they were stored.
    void widthsSurviveClosingAndReopening_data()
    {
        QTest::addColumn<bool>("price");
        QTest::addColumn<int>("description");
        QTest::newRow("price shown, description wider") << true << 333;
        QTest::newRow("price hidden, description narrower") << false << 90;
    }

    void widthsSurviveClosingAndReopening()
    {
        QFETCH(bool, price);
        QFETCH(int, description);
        CodesWindow first([](AppState &s) {
            s.Options.ManagerPassword = QStringLiteral("abc");
            s.Options.ColumnWidths = {QStringLiteral("81"), QStringLiteral("0"), QStringLiteral("77")};
        });
        CodesWindow *f = &first;
        QVERIFY(f->open({{"A1", "Pen"}}));
        DbGrid *grid = f->tab->CodeGRD1;
        if (f->tab->R1Chk->isChecked() != price)
            QTest::mouseClick(f->tab->R1Chk, Qt::LeftButton);
        grid->horizontalHeader()->resizeSection(grid->columnOf(QStringLiteral("Discription")), description);
        const int codeWidth = grid->columnWidth(grid->columnOf(QStringLiteral("ItemCode")));
        QVERIFY(f->window->close());

        // What the file holds: the other grids' lines untouched, the
        // catalogue grid's eight after the seven grids before it.
        const QStringList lines = f->reloaded().Options.ColumnWidths;
        const int at = OptionsValues::gridWidthOffset(QStringLiteral("CodeGRD1"));
        QVERIFY(at > 3);
        QCOMPARE(lines.mid(0, 3), (QStringList{"81", "0", "77"}));
        QCOMPARE(lines.size(), at + 8);
        QCOMPARE(lines[at], QString::number(codeWidth));
        QCOMPARE(lines[at + 1], QString::number(description));
        QCOMPARE(lines[at + 6], price ? QStringLiteral("75") : QStringLiteral("0"));

        // The next start.
        ProgramFixture again(f->dir.path() + QStringLiteral("/exe"), f->configDir, f->dataPath);
        QVERIFY(again.start());
        again.window->GoTab(TabPage::Options);
        again.passEdit()->setText(QStringLiteral("abc"));
        again.window->GoTab(TabPage::Codes);
        auto *tab = qobject_cast<CodesTab *>(again.window->screen(TabPage::Codes));
        QVERIFY(tab);
        DbGrid *g = tab->CodeGRD1;
        QCOMPARE(tab->R1Chk->isChecked(), price);
        const int rate = g->columnOf(QStringLiteral("Rate"));
        QCOMPARE(g->isColumnHidden(rate), !price);
        QCOMPARE(g->columnWidth(rate), price ? 75 : 0);
        QCOMPARE(g->columnWidth(g->columnOf(QStringLiteral("Discription"))), description);
        QCOMPARE(g->columnWidth(g->columnOf(QStringLiteral("ItemCode"))), codeWidth);
        // The choice still works after it came back.
        QTest::mouseClick(tab->R1Chk, Qt::LeftButton);
        QCOMPARE(g->isColumnHidden(rate), price);
    }

    void columnStatusText_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("text");
        QTest::newRow("Arabic") << true << QStringLiteral("خدمة ليس بضاعة: لا يدخل في حساب المخزن(صيانة،طباعة...)ـ");
        QTest::newRow("English") << false << QStringLiteral("Service not Goods: Ignore it in store (Maintennce,Typing.....)");
    }
    // Entering a column of the grid shows the service hint in the first
    // status panel; leaving the grid clears it.
    void columnStatusText()
    {
        QFETCH(bool, arabic);
        QFETCH(QString, text);
        CodesWindow f;
        QVERIFY(f.open({{"A1", "Pen"}}));
        f.window->SetMyArabic(arabic);
        f.window->GoTab(TabPage::Codes);
        DbGrid *grid = f.tab->CodeGRD1;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(0, grid->columnOf(QStringLiteral("Kind"))));
        QCOMPARE(f.window->statusPanels[0]->text(), text);
        QTest::mouseClick(f.tab->FindCCB0, Qt::LeftButton);   // the search box takes the focus
        QVERIFY(f.tab->CodeFind0->hasFocus());
        QVERIFY(f.window->statusPanels[0]->text().isEmpty());
    }

    void captions_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QString>("price");
        QTest::newRow("Arabic") << true
                                << QStringList{"الترميز", "الوصف", "الموقع", "النوع", "الحجم", "لا يقل عن", "السعر", "خدمة"}
                                << QStringLiteral("اظهار السعر");
        QTest::newRow("English") << false
                                 << QStringList{"Item Code", "Description", "Location", "Kind", "Size", "Not Les than",
                                                "Rate", "IsService"}
                                 << QStringLiteral("Show Price");
    }
    // Column titles and captions in the interface language; the barcode and
    // print controls are there but disabled, with a hint saying why.
    void captions()
    {
        QFETCH(bool, arabic);
        QFETCH(QStringList, columns);
        QFETCH(QString, price);
        CodesWindow f;
        QVERIFY(f.open());
        f.window->SetMyArabic(arabic);
        QStringList titles;
        for (int i = 0; i < f.tab->CodeGRD1->model()->columnCount(); ++i)
            titles << f.tab->CodeGRD1->model()->headerData(i, Qt::Horizontal).toString();
        QCOMPARE(titles, columns);
        QCOMPARE(f.tab->R1Chk->text(), price);
        QCOMPARE(f.tab->FindCCB0->text(), QStringLiteral("&Searchبحث"));
        QCOMPARE(f.tab->BitBtn3->text(), QStringLiteral("Barcode"));
        QCOMPARE(f.tab->RateInBarChk->text(), arabic ? QStringLiteral("تضمين السعر") : QStringLiteral("Price In Bar"));
        for (QWidget *w : {static_cast<QWidget *>(f.tab->BitBtn3), static_cast<QWidget *>(f.tab->RateInBarChk),
                           static_cast<QWidget *>(f.tab->DesInBarChk)}) {
            QVERIFY(!w->isEnabled());
            QVERIFY(!w->toolTip().isEmpty());
        }
        // The item list prints.
        QVERIFY(f.tab->SpeedButton16->isEnabled());
        QCOMPARE(f.tab->SpeedButton16->toolTip(),
                 arabic ? QStringLiteral("طباعة قائمة الترميز") : QStringLiteral("Prints the item list"));
        QCOMPARE(f.tab->CodeNav1->button(DbNavigator::Insert)->toolTip(),
                 (arabic ? QStringLiteral("إضافة") : QStringLiteral("Insert record")) + QStringLiteral(" (Ctrl+N)"));
    }

    void dumpListsTheControls_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }
    // The interface dump lists the controls of the Codes, Names and Address
    // book tabs and the telephone box, grid column titles as "columns".
    void dumpListsTheControls()
    {
        QFETCH(bool, arabic);
        CodesWindow f;
        QVERIFY(f.open());
        f.window->SetMyArabic(arabic);
        QHash<QString, QJsonObject> byName;
        for (const QString &line : uiDumpLines({f.window.get()})) {
            const QJsonObject o = QJsonDocument::fromJson(line.toUtf8()).object();
            if (o.value("class") != QLatin1String("tab"))
                byName.insert(o.value("object").toString(), o);
        }
        for (const char *name :
             {"CodePanel", "CodeGRD1", "CodeNav1", "CodeNav1Insert", "CodesCount", "R1Chk", "FindCCB0", "CodeFind0",
              "SearchCodeLb", "FindText", "BitBtn3", "RateInBarChk", "DesInBarChk", "DBEdit3", "SpeedButton16",
              "NamesPanel", "NameGrd", "NameGrd1", "NameNav", "NameNav1", "CrBtnN", "PyBtnN", "CrBtnN1", "PyBtnN1",
              "AddPanel", "AddressGrd", "AddressNav", "AddressEd", "AddressSearchLb", "AddressTelED",
              "AddressPrintBtn", "PhoneED"})
            QVERIFY2(byName.contains(QLatin1String(name)), name);
        const auto columns = [&](const char *grid) {
            QStringList out;
            for (const QJsonValue &v : byName.value(QLatin1String(grid)).value("columns").toArray())
                out << v.toString();
            return out;
        };
        QCOMPARE(columns("CodeGRD1").size(), 8);
        QCOMPARE(columns("CodeGRD1").first(), arabic ? QStringLiteral("الترميز") : QStringLiteral("Item Code"));
        QCOMPARE(columns("AddressGrd").size(), 5);
        QCOMPARE(columns("NameGrd"), QStringList{QStringLiteral("Our customers زبائننا")});
        QCOMPARE(columns("NameGrd1"), QStringList{QStringLiteral("Company شركات موردة")});
        QCOMPARE(byName.value("PhoneED").value("tooltip").toString(), QStringLiteral("Tel No رقم الهاتف"));
    }

    void duplicateCodeNamesTheCatalogue_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("text");
        QTest::newRow("Arabic") << true << QStringLiteral("يوجد في دليل الأصناف سجل بنفس الترميز");
        QTest::newRow("English") << false
                                 << QStringLiteral("There is already an entry with the same Item Code in the item catalogue");
    }
    // A code typed twice is refused in the interface language, naming the
    // item catalogue and its code, never the program's own names; the row
    // stays as typed.
    void duplicateCodeNamesTheCatalogue()
    {
        QFETCH(bool, arabic);
        QFETCH(QString, text);
        CodesWindow f;
        QVERIFY(f.open({{"A1", "Pen"}}));
        f.window->SetMyArabic(arabic);
        f.window->GoTab(TabPage::Codes);
        DbGrid *grid = f.tab->CodeGRD1;
        Messages::AutoAnswer answers;
        QTest::mouseClick(f.nav(DbNavigator::Insert), Qt::LeftButton);
        const int row = f.codes()->currentRow();
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("ItemCode"), QStringLiteral("A1")));
        QVERIFY(GridDriver::typeIntoCell(grid, row, QStringLiteral("Discription"), QStringLiteral("PENCIL")));
        QTest::mouseClick(f.nav(DbNavigator::Post), Qt::LeftButton);
        QCOMPARE(answers.count(), 1);
        QCOMPARE(answers.last().text, text);
        QVERIFY(!answers.last().text.contains(QStringLiteral("CodeT")));
        QVERIFY(f.codes()->isEditing());
        QCOMPARE(GridDriver::cellText(grid, row, QStringLiteral("Discription")), QStringLiteral("PENCIL"));
    }

    void cellsReadByColumnKind_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<Qt::Alignment>("codeSide");
        QTest::newRow("Arabic") << true << Qt::Alignment(Qt::AlignRight);
        QTest::newRow("English") << false << Qt::Alignment(Qt::AlignLeft);
    }
    // An item code reads left to right in both interfaces ("D-%%", never
    // "%%-D"), on the reading side; the count, the price and the minimum
    // are flush right and read left to right; a description reads as the
    // interface does. The cells are asked as they are painted. A picture of
    // the tab in each language is left for a person to look at.
    void cellsReadByColumnKind()
    {
        QFETCH(bool, arabic);
        QFETCH(Qt::Alignment, codeSide);
        CodesWindow f;
        f.startSize = QSize(1280, 800);
        QVERIFY(f.open());
        QVERIFY(insertRow(*f.session, QStringLiteral("CodeTb"),
                          {{QStringLiteral("ItemCode"), QStringLiteral("D-%%")},
                           {QStringLiteral("Discription"), QStringLiteral("مفك براغي Screwdriver")},
                           {QStringLiteral("Quantiry"), 7}, {QStringLiteral("Rate"), 12.5},
                           {QStringLiteral("NotLes"), 3}}));
        QVERIFY(insertRow(*f.session, QStringLiteral("CodeTb"),
                          {{QStringLiteral("ItemCode"), QStringLiteral("A-1/2")},
                           {QStringLiteral("Discription"), QStringLiteral("Pen قلم")},
                           {QStringLiteral("Quantiry"), 1250}, {QStringLiteral("Rate"), -1.75},
                           {QStringLiteral("NotLes"), 10}}));
        f.window->SetMyArabic(arabic);
        f.window->GoTab(TabPage::Codes);
        if (!f.tab->R1Chk->isChecked())
            f.tab->R1Chk->click();
        DbGrid *grid = f.tab->CodeGRD1;
        QCOMPARE(grid->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        auto *cells = qobject_cast<GridDelegate *>(grid->itemDelegate());
        QVERIFY(cells);
        QCOMPARE(grid->model()->rowCount(), 2);
        const auto option = [&](int row, const char *field) {
            return cells->cellOption(grid->model()->index(row, grid->columnOf(QLatin1String(field))));
        };
        const Qt::Alignment horizontal = Qt::AlignHorizontal_Mask | Qt::AlignAbsolute;
        for (int row = 0; row < 2; ++row) {
            const QStyleOptionViewItem code = option(row, "ItemCode");
            QCOMPARE(code.direction, Qt::LeftToRight);
            QCOMPARE(code.displayAlignment & horizontal, codeSide | Qt::AlignAbsolute);
            QVERIFY(code.text == QStringLiteral("D-%%") || code.text == QStringLiteral("A-1/2"));
            for (const char *number : {"Rate", "NotLes"}) {
                const QStyleOptionViewItem o = option(row, number);
                QVERIFY2(o.direction == Qt::LeftToRight, number);
                QVERIFY2((o.displayAlignment & horizontal) == (Qt::AlignRight | Qt::AlignAbsolute), number);
            }
            const QStyleOptionViewItem text = option(row, "Discription");
            QCOMPARE(text.direction, arabic ? Qt::RightToLeft : Qt::LeftToRight);
            QVERIFY(!(text.displayAlignment & Qt::AlignAbsolute));
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QCoreApplication::processEvents();
        QVERIFY(f.window->grab().save(testOutputDir()
                                      + QStringLiteral("/codestab-%1.png").arg(arabic ? "ar" : "en")));
    }

    // F4 (both menus) opens the tab.
    void menuCommand()
    {
        CodesWindow f;
        QVERIFY(f.open());
        f.window->GoTab(TabPage::About);
        f.action("codes1")->trigger();
        QCOMPARE(f.window->TNote->currentIndex(), int(TabPage::Codes));
        QCOMPARE(f.action("codes1")->shortcut(), QKeySequence(Qt::Key_F4));
        QCOMPARE(f.action("N41")->shortcut(), QKeySequence(Qt::Key_F4));
    }
};

QTEST_MAIN(TestCodesTab)
#include "tst_codestab.moc"
