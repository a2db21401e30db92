/*
 * Tests LanguageTable parsing and the LanguageApplier functions that apply its rows to a tree of
 * widgets. A table is tab-separated text with one row per line: object name, property, Arabic
 * text, English text; lines starting with # and blank lines are skipped. TestWindow holds a
 * control for every property kind a row can address, and everyKind has a row for each, so
 * applyEveryKind can apply one language and then the other and check every control. Other tests
 * cover date-format conversion, the tables compiled into the program, rows whose target is
 * missing, rows that cannot apply, column titles for a model attached later, and the currency
 * dialog's own table.
 */
#include "printing/gui/TMoneyForm.h"
#include "ui/LanguageTable.h"
#include "ui/gui/LanguageApplier.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDateEdit>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>
#include <QtTest>

// Reading language tables and applying them to a window.

namespace {

// A window with one control of every kind a row can address.
struct TestWindow {
    QWidget window;
    QPushButton *btn;
    QLabel *lbl;
    QGroupBox *grp;
    QMenuBar *arBar;
    QMenuBar *enBar;
    QMenu *arPop;
    QMenu *enPop;
    QAction *act;
    QTableWidget *grid;
    QTableView *view;
    QComboBox *combo;
    QGroupBox *radios;
    // Given its name, items and selected index by its own constructor and added to the layout
    // directly rather than through make.
    MoneyRadioGroup *moneyGroup;
    QTabWidget *tabs;
    QWidget *panel;
    QWidget *dir;
    QLabel *printLb;
    QDateEdit *dateEd;
    // A plain QObject, not a widget: the format row on it must land as a dynamic property holding
    // the table's text unconverted.
    QObject *holder;
    QLineEdit *edit;
    QDialog *dialog;
    QLabel *dialogLbl;

    // make names each widget and adds it to the layout; the menus and the action are named
    // separately because they are not laid out.
    TestWindow()
    {
        window.setObjectName(QStringLiteral("TestForm"));
        auto *lay = new QVBoxLayout(&window);
        auto make = [&](QWidget *w, const char *name) {
            w->setObjectName(QLatin1String(name));
            lay->addWidget(w);
            return w;
        };
        arBar = static_cast<QMenuBar *>(make(new QMenuBar(&window), "ArBar"));
        enBar = static_cast<QMenuBar *>(make(new QMenuBar(&window), "EnBar"));
        QMenu *file = enBar->addMenu(QStringLiteral("File"));
        act = file->addAction(QStringLiteral("?"));
        act->setObjectName(QStringLiteral("Act"));
        arPop = new QMenu(&window);
        arPop->setObjectName(QStringLiteral("ArPop"));
        enPop = new QMenu(&window);
        enPop->setObjectName(QStringLiteral("EnPop"));
        btn = static_cast<QPushButton *>(make(new QPushButton(&window), "Btn"));
        lbl = static_cast<QLabel *>(make(new QLabel(&window), "Lbl"));
        grp = static_cast<QGroupBox *>(make(new QGroupBox(&window), "Grp"));
        grid = static_cast<QTableWidget *>(make(new QTableWidget(2, 3, &window), "Grid"));
        view = static_cast<QTableView *>(make(new QTableView(&window), "View"));
        view->setModel(new QStandardItemModel(0, 2, view));
        combo = static_cast<QComboBox *>(make(new QComboBox(&window), "Combo"));
        combo->addItems({QStringLiteral("x"), QStringLiteral("y")});
        // Index 1 is selected so applyEveryKind can check that renaming the items keeps the
        // selection.
        combo->setCurrentIndex(1);
        radios = static_cast<QGroupBox *>(make(new QGroupBox(&window), "Radios"));
        auto *rl = new QVBoxLayout(radios);
        for (int i = 0; i < 2; ++i)
            rl->addWidget(new QRadioButton(radios));
        moneyGroup = new MoneyRadioGroup(QStringLiteral("MoneyGroup"), {QStringLiteral("a"), QStringLiteral("b")}, &window);
        // Same for the money group: renaming its items must keep index 1.
        moneyGroup->setItemIndex(1);
        lay->addWidget(moneyGroup);
        tabs = static_cast<QTabWidget *>(make(new QTabWidget(&window), "Tabs"));
        tabs->addTab(new QWidget, QStringLiteral("0"));
        tabs->addTab(new QWidget, QStringLiteral("1"));
        panel = make(new QWidget(&window), "Panel");
        dir = make(new QWidget(&window), "Dir");
        printLb = static_cast<QLabel *>(make(new QLabel(&window), "PrintLb"));
        // A fixed date, so the shown text can be compared after the format row changes the display
        // format.
        dateEd = static_cast<QDateEdit *>(make(new QDateEdit(QDate(2024, 3, 7), &window), "DateEd"));
        holder = new QObject(&window);
        holder->setObjectName(QStringLiteral("Holder"));
        edit = static_cast<QLineEdit *>(make(new QLineEdit(&window), "Edit"));
        // A dialog of the window has a control of the same name as one of
        // the window's; it belongs to its own table.
        dialog = new QDialog(&window);
        dialog->setObjectName(QStringLiteral("SomeDialog"));
        dialogLbl = new QLabel(QStringLiteral("dialog's own"), dialog);
        dialogLbl->setObjectName(QStringLiteral("Lbl"));
    }
};

// List values are split on |. Tab rows name the page by index, visible and rtl take 1 or 0, color
// takes a colour name, and menu and popup name other objects in the window to show or use. The
// first line is a comment.
const char *everyKind =
    "# every kind of row\n"
    "TestForm\ttitle\tنافذة\tWindow\n"
    "Btn\ttext\tزر\tButton\n"
    "Lbl\ttext\tعنوان\tLabel\n"
    "Grp\ttitle\tمجموعة\tGroup\n"
    "Act\ttext\tفتح\tOpen\n"
    "Btn\ttooltip\tتلميح\tHint\n"
    "Grid\tcolumns\tم|الترميز|الوصف\tNo|Item Code|Description\n"
    "View\tcolumns\tأ|ب\tA|B\n"
    "Combo\titems\tواحد|اثنان\tOne|Two\n"
    "Radios\titems\tنقدي|آجل\tCash|Credit\n"
    "MoneyGroup\titems\t100|1000\tHundred|Thousand\n"
    "Tabs\ttab0\tم&بيعات\t&Sale\n"
    "Tabs\ttab1\tم&شتريات\t&Purchases\n"
    "Panel\tvisible\t1\t0\n"
    "Dir\trtl\t1\t0\n"
    "PrintLb\tcolor\tblack\twhite\n"
    "DateEd\tformat\tyyyy/mm/dd\tdd/mm/yyyy\n"
    "Holder\tformat\tyyyy/mm/dd\tdd/mm/yyyy\n"
    "TestForm\tmenu\tArBar\tEnBar\n"
    "Tabs\tpopup\tArPop\tEnPop\n"
    "Edit\tplaceholderText\tابحث\tSearch\n";

// Reads the horizontal header text of every column; used for both the table widget and the table
// view.
QStringList headers(QAbstractItemModel *m)
{
    QStringList out;
    for (int i = 0; i < m->columnCount(); ++i)
        out << m->headerData(i, Qt::Horizontal).toString();
    return out;
}

} // namespace

class TestLanguageTable : public QObject {
    Q_OBJECT

private slots:
    void parse_data()
    {
        // Each row gives the input text, the expected number of rows, the number of errors and the
        // English text of the last row. A line with two or five columns is an error and is
        // dropped, an empty object name is dropped as an error, and a repeated object/property
        // pair keeps both rows while counting one error. CR line endings and a leading byte order
        // mark must not end up in the texts.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("errors");
        QTest::addColumn<QString>("lastEnglish");

        QTest::newRow("plain") << "A\ttext\tأ\tA" << 1 << 0 << "A";
        QTest::newRow("comments and blank lines") << "# c\n\nA\ttext\tأ\tA\n  \n#B\ttext\tب\tB\n" << 1 << 0 << "A";
        QTest::newRow("CRLF") << "A\ttext\tأ\tA\r\nB\ttext\tب\tB\r\n" << 2 << 0 << "B";
        QTest::newRow("byte order mark") << QString(QChar(0xFEFF)) + "A\ttext\tأ\tA" << 1 << 0 << "A";
        QTest::newRow("no English column") << "A\ttext\tأ" << 1 << 0 << "";
        QTest::newRow("empty English kept") << "A\ttext\tأ\t" << 1 << 0 << "";
        // Spaces around the texts are kept as written, not trimmed.
        QTest::newRow("spaces in texts kept") << "A\ttext\t أ \t Old Dept  " << 1 << 0 << " Old Dept  ";
        QTest::newRow("two columns") << "A\ttext\nB\ttext\tب\tB" << 1 << 1 << "B";
        QTest::newRow("five columns") << "A\ttext\tأ\tA\tx\nB\ttext\tب\tB" << 1 << 1 << "B";
        QTest::newRow("empty object") << "\ttext\tأ\tA" << 0 << 1 << "";
        QTest::newRow("repeated pair") << "A\ttext\tأ\tA\nA\ttext\tب\tB" << 2 << 1 << "B";
    }

    void parse()
    {
        QFETCH(QString, text);
        QFETCH(int, rows);
        QFETCH(int, errors);
        QFETCH(QString, lastEnglish);
        const LanguageTable t = LanguageTable::fromText(text);
        QCOMPARE(t.size(), rows);
        QCOMPARE(t.errors().size(), errors);
        // Only checked when at least one row was kept.
        if (rows > 0) {
            QCOMPARE(t.rows().last().english, lastEnglish);
            // The pair that wins is the last one, as applying in order does.
            QCOMPARE(t.find(t.rows().last().object, t.rows().last().property)->english, lastEnglish);
        }
    }

    void qtDateFormat_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("qt");
        // Table formats use mm for both month and minute. The conversion turns mm into MM for
        // months but keeps mm after an hour, turns nn into mm, and leaves quoted text alone:
        // "dd/mm/yyyy hh:mm" becomes "dd/MM/yyyy hh:mm".
        QTest::newRow("day first") << "dd/mm/yyyy" << "dd/MM/yyyy";
        QTest::newRow("year first") << "yyyy/mm/dd" << "yyyy/MM/dd";
        QTest::newRow("month name") << "d mmmm yyyy" << "d MMMM yyyy";
        QTest::newRow("minutes after hour") << "dd/mm/yyyy hh:mm" << "dd/MM/yyyy hh:mm";
        QTest::newRow("n is minutes") << "hh:nn:ss" << "hh:mm:ss";
        QTest::newRow("quoted text") << "'mm' mm" << "'mm' MM";
    }

    void qtDateFormat()
    {
        QFETCH(QString, table);
        QFETCH(QString, qt);
        QCOMPARE(::qtDateFormat(table), qt);
    }

    // Every table compiled into the program reads without a bad line.
    void compiledTablesAreWellFormed()
    {
        // available lists the tables built into the resources; each one must parse into rows with
        // no errors, and the failure message names the table and joins its errors.
        const QStringList names = LanguageTable::available();
        QVERIFY(names.contains(QStringLiteral("TMoneyForm")));
        QVERIFY(names.contains(QStringLiteral("TStoreForm")));
        for (const QString &name : names) {
            const LanguageTable t = LanguageTable::fromResource(name);
            QVERIFY2(!t.isEmpty(), qPrintable(name));
            QVERIFY2(t.errors().isEmpty(), qPrintable(name + QStringLiteral(": ") + t.errors().join(QStringLiteral("; "))));
        }
    }

    void applyEveryKind_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }

    void applyEveryKind()
    {
        QFETCH(bool, arabic);
        TestWindow t;
        const LanguageTable table = LanguageTable::fromText(QString::fromUtf8(everyKind));
        QVERIFY(table.errors().isEmpty());
        // unappliedRows lists the rows this window cannot take; it must be empty so that every
        // check below actually tests its row.
        QVERIFY2(unappliedRows(&t.window, table).isEmpty(), qPrintable(unappliedRows(&t.window, table).join('\n')));

        // Apply the other language first: the result must not depend on it.
        applyLanguage(&t.window, table, !arabic);
        applyLanguage(&t.window, table, arabic);

        auto pick = [arabic](const char *ar, const char *en) {
            return QString::fromUtf8(arabic ? ar : en);
        };
        QCOMPARE(t.window.windowTitle(), pick("نافذة", "Window"));
        QCOMPARE(t.btn->text(), pick("زر", "Button"));
        QCOMPARE(t.lbl->text(), pick("عنوان", "Label"));
        QCOMPARE(t.grp->title(), pick("مجموعة", "Group"));
        QCOMPARE(t.act->text(), pick("فتح", "Open"));
        QCOMPARE(t.btn->toolTip(), pick("تلميح", "Hint"));
        QCOMPARE(headers(t.grid->model()), pick("م|الترميز|الوصف", "No|Item Code|Description").split('|'));
        QCOMPARE(headers(t.view->model()), pick("أ|ب", "A|B").split('|'));
        QCOMPARE(t.combo->itemText(0), pick("واحد", "One"));
        QCOMPARE(t.combo->itemText(1), pick("اثنان", "Two"));
        QCOMPARE(t.combo->currentIndex(), 1);   // renaming keeps the choice
        const QList<QRadioButton *> radios = t.radios->findChildren<QRadioButton *>();
        QCOMPARE(radios.at(0)->text(), pick("نقدي", "Cash"));
        QCOMPARE(radios.at(1)->text(), pick("آجل", "Credit"));
        QCOMPARE(t.moneyGroup->items(), pick("100|1000", "Hundred|Thousand").split('|'));
        QCOMPARE(t.moneyGroup->itemIndex(), 1);
        QCOMPARE(t.tabs->tabText(0), pick("مبيعات", "&Sale"));
        QCOMPARE(t.tabs->tabText(1), pick("مشتريات", "&Purchases"));
        QCOMPARE(t.panel->isVisibleTo(&t.window), arabic);
        QCOMPARE(t.dir->layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // The color row sets the label's WindowText palette colour.
        QCOMPARE(t.printLb->palette().color(QPalette::WindowText), arabic ? QColor(Qt::black) : QColor(Qt::white));
        QCOMPARE(t.dateEd->displayFormat(), pick("yyyy/MM/dd", "dd/MM/yyyy"));
        // The converted display format changes how the fixed date is shown.
        QCOMPARE(t.dateEd->text(), pick("2024/03/07", "07/03/2024"));
        // On a non-widget object the format is stored unconverted, exactly as the table gives it.
        QCOMPARE(t.holder->property("format").toString(), pick("yyyy/mm/dd", "dd/mm/yyyy"));
        QCOMPARE(t.arBar->isVisibleTo(&t.window), arabic);
        QCOMPARE(t.enBar->isVisibleTo(&t.window), !arabic);
        QCOMPARE(languagePopupMenu(t.tabs), arabic ? t.arPop : t.enPop);
        QCOMPARE(t.edit->placeholderText(), pick("ابحث", "Search"));
        // The dialog's label of the same name is not the window's.
        QCOMPARE(t.dialogLbl->text(), QStringLiteral("dialog's own"));
    }

    // A right click on the tabs opens the pop-up menu of the language.
    void popupOpensOnRightClick()
    {
        TestWindow t;
        const LanguageTable table = LanguageTable::fromText(QString::fromUtf8(everyKind));
        // The window is shown and must be exposed so a menu can pop up; the context event is sent
        // straight to the tabs at point (5, 5).
        t.window.resize(400, 600);
        t.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t.window));
        for (bool arabic : {true, false}) {
            applyLanguage(&t.window, table, arabic);
            QContextMenuEvent ev(QContextMenuEvent::Mouse, QPoint(5, 5), t.tabs->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(t.tabs, &ev);
            QMenu *open = arabic ? t.arPop : t.enPop;
            QMenu *closed = arabic ? t.enPop : t.arPop;
            // QTRY_VERIFY polls until the menu shows; the other menu is checked once, and the open
            // menu is hidden before the next language.
            QTRY_VERIFY(open->isVisible());
            QVERIFY(!closed->isVisible());
            open->hide();
        }
    }

    // Rows whose object is missing are listed by the check and skipped by
    // applying; the rows after them still apply.
    void missingTargetsAreReportedAndSkipped()
    {
        TestWindow t;
        // The first three rows name things that do not exist: an object, an English menu bar and
        // an Arabic pop-up. missingTargets lists them in row order.
        const LanguageTable table = LanguageTable::fromText(QStringLiteral(
            "Ghost\ttext\tشبح\tGhost\n"
            "TestForm\tmenu\tArBar\tNoSuchBar\n"
            "Tabs\tpopup\tNoSuchPopup\tEnPop\n"
            "Btn\ttext\tزر\tButton\n"));
        QCOMPARE(missingTargets(&t.window, table),
                 QStringList({QStringLiteral("Ghost"), QStringLiteral("NoSuchBar"), QStringLiteral("NoSuchPopup")}));
        // A single row whose object is absent reports MissingTarget.
        QCOMPARE(applyLanguageRow(&t.window, table.rows().at(0), false), RowResult::MissingTarget);
        // Applying the whole table still reaches the last row, even though earlier rows had no
        // target.
        applyLanguage(&t.window, table, false);
        QCOMPARE(t.btn->text(), QStringLiteral("Button"));
    }

    // A property the control does not have is an authoring mistake the check
    // names with its line.
    void inapplicableRowsAreReported_data()
    {
        QTest::addColumn<QString>("row");
        QTest::newRow("columns on a label") << "Lbl\tcolumns\ta|b\ta|b";
        QTest::newRow("tab past the last page") << "Tabs\ttab7\tأ\tA";
        QTest::newRow("items on a plain button") << "Btn\titems\ta|b\ta|b";
        QTest::newRow("unknown property") << "Btn\tcolour\tأ\tA";
        QTest::newRow("rtl on an action") << "Act\trtl\t1\t0";
        QTest::newRow("colour that is no colour") << "PrintLb\tcolor\tblak\twhite";
    }

    void inapplicableRowsAreReported()
    {
        QFETCH(QString, row);
        TestWindow t;
        const LanguageTable table = LanguageTable::fromText(QStringLiteral("Btn\ttext\tزر\tButton\n") + row);
        const QStringList problems = unappliedRows(&t.window, table);
        QCOMPARE(problems.size(), 1);
        QVERIFY2(problems.first().startsWith(QStringLiteral("line 2:")), qPrintable(problems.first()));
        // Every target exists in these cases, so missingTargets stays empty: the problem lies in
        // the property, not in a missing object.
        QVERIFY(missingTargets(&t.window, table).isEmpty());
    }

    // Column titles set before the grid has its model reach the model once
    // it is attached.
    void columnTitlesReachALaterModel()
    {
        TestWindow t;
        // The view has no model when the titles are applied; calling reapplyColumnTitles after
        // setModel must give them to the new model.
        auto *view = new QTableView(&t.window);
        view->setObjectName(QStringLiteral("Late"));
        applyLanguage(&t.window, LanguageTable::fromText(QStringLiteral("Late\tcolumns\tأ|ب|ج\tA|B|C")), false);
        auto *model = new QStandardItemModel(0, 3, view);
        view->setModel(model);
        reapplyColumnTitles(view);
        QCOMPARE(headers(model), QStringList({"A", "B", "C"}));
    }

    // The currency dialog: its table fits its controls and switches it.
    void moneyFormTable()
    {
        MoneySpec money;
        TMoneyForm form(money);
        // The dialog's table is found by languageTableName; every target in it must exist and
        // every row must apply.
        QCOMPARE(languageTableName(&form), QStringLiteral("TMoneyForm"));
        const LanguageTable table = LanguageTable::fromResource(QStringLiteral("TMoneyForm"));
        QCOMPARE(missingTargets(&form), QStringList());
        QCOMPARE(unappliedRows(&form, table), QStringList());

        // applyLanguage without a table loads the window's own table and returns true when there
        // is one.
        QVERIFY(applyLanguage(&form, false));
        QCOMPARE(form.windowTitle(), QStringLiteral("money Type"));
        QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
        // Panel2 is visible only in Arabic.
        QVERIFY(!form.findChild<QWidget *>(QStringLiteral("Panel2"))->isVisibleTo(&form));
        QCOMPARE(form.findChild<QGroupBox *>(QStringLiteral("PartsRB"))->title(), QStringLiteral("Divided to"));

        QVERIFY(applyLanguage(&form, true));
        QCOMPARE(form.windowTitle(), QStringLiteral("مواصفات العملة"));
        QCOMPARE(form.layoutDirection(), Qt::RightToLeft);
        QVERIFY(form.findChild<QWidget *>(QStringLiteral("Panel2"))->isVisibleTo(&form));
        QCOMPARE(form.findChild<QGroupBox *>(QStringLiteral("PartsRB"))->title(), QStringLiteral("تقسم العملى إلى"));
    }

    void windowWithoutTable()
    {
        // For a window with no table, the name is empty, applyLanguage returns false and
        // missingTargets reports nothing.
        QWidget w;
        w.setObjectName(QStringLiteral("NoSuchWindow"));
        QCOMPARE(languageTableName(&w), QString());
        QVERIFY(!applyLanguage(&w, true));
        QVERIFY(missingTargets(&w).isEmpty());
    }
};

QTEST_MAIN(TestLanguageTable)
#include "tst_languagetable.moc"
