// Times what a shop keeper waits for on the Sale tab, on a year of 100,000
// sale lines and on an empty year: entering the tab, choosing an item with
// Enter until the new total shows, moving to the previous bill. Each is
// set beside the same table work done without a window (the tables the tab
// opens, the chooser's rule, the header's move), so that what the screen
// adds is seen apart from what the books cost.
//
//   bench_saletab [lines]      (default 100000; 0 skips the big year)
#include "app/Session.h"
#include "app/TableSwitch.h"
#include "app/gui/TStoreForm.h"
#include "app/gui/TabScreen.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/Table.h"
#include "documents/DocumentRules.h"
#include "documents/gui/SaleTab.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"
#include "BenchSaleYear.h"
#include "ScreenBench.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

constexpr int Items = 2000;
constexpr int LinesPerBill = 5;
constexpr int Rounds = 15;

void fillYear(Session &s, int year, int lineCount)
{
    BenchSaleYear::Shape shape;
    shape.items = Items;
    shape.bills = lineCount / LinesPerBill;
    shape.linesPerBill = LinesPerBill;
    shape.date = [](int) { return QDate::currentDate(); };
    BenchSaleYear::fill(s, year, shape);
}

using ScreenBench::Figures;
using ScreenBench::key;
using ScreenBench::timed;

struct Run {
    Figures enterTab, enterTables, choose, chooseRule, prior, priorTable;
};

Run measure(const QString &dataPath, const QString &configDir, QTextStream &out)
{
    Run r;
    AppState state;
    state.ConfigDir = configDir;
    state.ExeDir = configDir + QStringLiteral("/exe/");
    Session session(state);
    session.forcedDataPath = dataPath;
    TDbForm dm(session.db, session.sql, state);
    TStoreForm window(state, session, &dm);
    bool started = false;
    window.startupFinished = [&started] { started = true; };
    window.askYesNo = [](const QString &, const QString &) { return true; };
    window.resize(1280, 800);
    window.show();
    QElapsedTimer wait;
    wait.start();
    while (!started && wait.elapsed() < 60000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!started) {
        out << "the window did not start\n";
        return r;
    }
    auto *sale = qobject_cast<SaleTab *>(window.screen(TStoreForm::SaleTab));
    DocumentRules *rules = dm.documents();

    for (int i = 0; i < Rounds; ++i) {
        window.GoTab(TStoreForm::AboutTab);
        r.enterTab.add(timed([&] { window.GoTab(TStoreForm::SaleTab); }));
    }
    // Two new bills (so that there is a previous one, in the empty year
    // too); lines go to the newest.
    for (int i = 0; i < 2; ++i) {
        sale->SaleSNav->click(DbNavigator::Insert);
        QApplication::processEvents();
    }
    for (int i = 0; i < Rounds; ++i) {
        const QString code = QStringLiteral("IT%1").arg(100 + i, 5, 10, QLatin1Char('0'));
        r.choose.add(timed([&] {
            sale->SaleBillGRD->setFocus();
            key(sale->SaleBillGRD, Qt::Key_Return);
            // The code found in the list, as typed.
            sale->LookItemS->keyboardSearch(code);
            key(sale->LookItemS, Qt::Key_Return);
        }));
    }
    const QString total = sale->taedS->text();
    Table *h = sale->header();
    for (int i = 0; i < Rounds; ++i) {
        h->last();
        sale->SaleSNavClick();
        QApplication::processEvents();
        r.prior.add(timed([&] { sale->SaleSNav->button(DbNavigator::Prior)->click(); }));
    }
    out << "  (new bill total after " << Rounds << " items: " << total << ")\n";

    // The same table work without the screen.
    window.GoTab(TStoreForm::AboutTab);
    const QStringList objects = sale->tableObjects();
    for (int i = 0; i < Rounds; ++i) {
        TableSwitch::closeAll(dm);
        r.enterTables.add(timed([&] {
            TableSwitch::open(dm, objects);
            rules->selectSaleKind(DocKind::Bill);
            dm.SaleSTable->last();
        }));
    }
    state.CurrentTab = AppState::SaleTab;
    dm.SaleSTable->last();
    for (int i = 0; i < Rounds; ++i) {
        const QString code = QStringLiteral("IT%1").arg(300 + i, 5, 10, QLatin1Char('0'));
        // The chooser's table work: the totals as it opens, the new line
        // with its totals.
        r.chooseRule.add(timed([&] {
            rules->FindSumBtnSaleClick();
            rules->addChosenSaleItem(code);
        }));
    }
    for (int i = 0; i < Rounds; ++i) {
        dm.SaleSTable->last();
        // The navigator re-reads the headers on every move.
        r.priorTable.add(timed([&] {
            dm.SaleSTable->prior();
            dm.SaleSTable->refresh();
        }));
    }
    state.NoExitPrompt = true;
    window.close();
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int lineCount = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const int year = QDate::currentDate().year();

    auto makeData = [&](QTemporaryDir &dir, int lines) {
        AppState setup;
        setup.DataPath = dir.path() + QStringLiteral("/data/");
        setup.ConfigDir = dir.path() + QStringLiteral("/config");
        Session s(setup);
        s.CreateData();
        NewYear::buildFirstYear(s.db, s.sql, s.creator, year);
        QElapsedTimer t;
        t.start();
        fillYear(s, year, lines);
        out << "year of " << lines << " sale lines (" << lines / LinesPerBill << " bills, " << Items
            << " items) generated in " << t.elapsed() << " ms\n";
        return setup.DataPath;
    };

    QList<QPair<QString, Run>> runs;
    for (int lines : {0, lineCount}) {
        if (lines == 0 && !runs.isEmpty())
            continue;
        QTemporaryDir dir;
        const QString data = makeData(dir, lines);
        out << "measuring on " << lines << " lines\n";
        runs << qMakePair(QString::number(lines), measure(data, dir.path() + QStringLiteral("/config"), out));
        out.flush();
        if (lineCount == 0)
            break;
    }
    for (const auto &[name, r] : runs) {
        out << "\n" << name << " sale lines, " << Rounds << " rounds each:\n"
            << "  enter the Sale tab:            " << r.enterTab.text() << "\n"
            << "    same tables, no window:      " << r.enterTables.text() << "\n"
            << "  Enter, choose, total shown:    " << r.choose.text() << "\n"
            << "    totals + addChosenSaleItem:  " << r.chooseRule.text() << "\n"
            << "  previous bill (navigator):     " << r.prior.text() << "\n"
            << "    prior() and refresh():       " << r.priorTable.text() << "\n";
    }
    return 0;
}
