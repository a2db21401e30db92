// Times what a shop keeper waits for on the Sale tab, on a year of 100,000
// sale lines and on an empty year: entering the tab, choosing an item with
// Enter until the new total shows, moving to the previous bill. Each is
// set beside the same table work done without a window (the tables the tab
// opens, the chooser's rule, the header's move), so that what the screen
// adds is seen apart from what the books cost. "Same tables, no window" is
// what entering the tab opens and reads: the table objects it opens on
// entering (the bills, all sale lines, the catalogue, the address book),
// the bill kind chosen, the newest bill shown and then its lines; the
// other kinds' tables open when the user chooses one.
//
//   bench_saletab [lines]            (default 100000; 0 skips the big year)
//   bench_saletab --server [lines]   the same books in files and on a
//                                    PostgreSQL server started for the run,
//                                    side by side
#include "app/Session.h"
#include "app/TableSwitch.h"
#include "app/gui/TStoreForm.h"
#include "app/gui/TabScreen.h"
#include "BenchEngine.h"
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
    auto *sale = qobject_cast<SaleTab *>(window.screen(TabPage::Sale));
    DocumentRules *rules = &DocumentRules::of(dm);

    for (int i = 0; i < Rounds; ++i) {
        window.GoTab(TabPage::About);
        r.enterTab.add(timed([&] { window.GoTab(TabPage::Sale); }));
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
    window.GoTab(TabPage::About);
    const QStringList objects = sale->tableObjects();
    for (int i = 0; i < Rounds; ++i) {
        TableSwitch::closeAll(dm);
        r.enterTables.add(timed([&] {
            TableSwitch::open(dm, objects);
            rules->selectSaleKind(DocKind::Bill);
            dm.SaleSTable->last();
            // The bills' lines open once the newest bill is shown.
            if (!dm.SaleOneTable->isActive())
                dm.SaleOneTable->open();
        }));
    }
    state.CurrentTab = TabPage::Sale;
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
    const bool withServer = BenchEngine::wantsServer(app.arguments());
    QStringList sizes = app.arguments().mid(1);
    sizes.removeAll(QStringLiteral("--server"));
    const int lineCount = sizes.isEmpty() ? 100000 : sizes.first().toInt();
    const int year = QDate::currentDate().year();
    PgServer server;
    if (withServer) {
        if (!BenchEngine::startServer(server, out))
            return 1;
    }

    // The books of one data directory (a Server.txt in it puts them on the
    // server).
    auto makeData = [&](const QString &dataPath, const QString &configDir, int lines) {
        AppState setup;
        setup.DataPath = dataPath;
        setup.ConfigDir = configDir;
        Session s(setup);
        s.CreateData();
        NewYear::buildFirstYear(s.db, s.sql, s.creator, year);
        QElapsedTimer t;
        t.start();
        fillYear(s, year, lines);
        // Fresh statistics, as a server has once autovacuum has seen the rows.
        if (s.db.isServer())
            QSqlQuery(s.db.connection()).exec(QStringLiteral("ANALYZE"));
        out << (s.db.isServer() ? "server: " : "files:  ") << "year of " << lines << " sale lines ("
            << lines / LinesPerBill << " bills, " << Items << " items) generated in " << t.elapsed() << " ms\n";
    };

    struct Measured {
        QString name;
        Run files, server;
    };
    QList<Measured> runs;
    for (int lines : {0, lineCount}) {
        if (lines == 0 && !runs.isEmpty())
            continue;
        QTemporaryDir dir;
        Measured m{QString::number(lines), {}, {}};
        const QString data = dir.path() + QStringLiteral("/data/");
        makeData(data, dir.path() + QStringLiteral("/config"), lines);
        out << "measuring on " << lines << " lines\n";
        m.files = measure(data, dir.path() + QStringLiteral("/config"), out);
        out.flush();
        if (withServer) {
            const QString remote = dir.path() + QStringLiteral("/server/");
            if (!BenchEngine::makeServerDataDir(server, remote, QStringLiteral("saletab%1").arg(lines))) {
                out << "no database on the server: " << server.error() << "\n";
                return 1;
            }
            makeData(remote, dir.path() + QStringLiteral("/config-server"), lines);
            out << "measuring on " << lines << " lines on the server\n";
            m.server = measure(remote, dir.path() + QStringLiteral("/config-server"), out);
            out.flush();
        }
        runs << m;
        if (lineCount == 0)
            break;
    }
    auto row = [&](const char *label, const Figures &files, const Figures &remote) {
        out << label << files.text() << "\n";
        if (withServer)
            out << "      on the server:             " << remote.text() << "   ("
                << BenchEngine::ratio(remote.median(), files.median()) << " the median in files)\n";
    };
    for (const Measured &m : runs) {
        out << "\n" << m.name << " sale lines, " << Rounds << " rounds each:\n";
        row("  enter the Sale tab:            ", m.files.enterTab, m.server.enterTab);
        row("    same tables, no window:      ", m.files.enterTables, m.server.enterTables);
        row("  Enter, choose, total shown:    ", m.files.choose, m.server.choose);
        row("    totals + addChosenSaleItem:  ", m.files.chooseRule, m.server.chooseRule);
        row("  previous bill (navigator):     ", m.files.prior, m.server.prior);
        row("    prior() and refresh():       ", m.files.priorTable, m.server.priorTable);
    }
    return 0;
}
