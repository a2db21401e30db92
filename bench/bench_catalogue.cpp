// Times the Codes tab on a large catalogue as the user meets it: showing
// the tab, and each keystroke of the code search with the item count
// updated, against the bare SQL query that reads one screen of rows
// (LIMIT). Each step is timed twice: the handler alone (the tab's own work:
// reading the rows, counting them, resetting the grid's model) and the
// handler with the repaint of the grid and the window that follows. Run on
// 500 and on 50,000 items, to see whether the screen's cost follows the
// catalogue's size.
//
//   bench_catalogue [--runs N] [ITEMS ...]      (default: 15 runs, 500 and 50000)
#include "app/Session.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/OptionsFile.h"
#include "data/PrefixSearch.h"
#include "data/Table.h"
#include "documents/gui/CodesTab.h"
#include "ui/gui/DbGrid.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QDir>
#include <QRandomGenerator>
#include <QStatusBar>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

constexpr int Year = 2031;
int Runs = 15;
constexpr int ScreenRows = 30;
const QString Password = QStringLiteral("bench");
const QString Typed = QStringLiteral("AB01");

struct Stats {
    double min = 0, median = 0, max = 0;
};

Stats stats(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return {v.first(), v.at(v.size() / 2), v.last()};
}

QString code(QRandomGenerator &rng, int i)
{
    return QStringLiteral("%1%2%3")
        .arg(QChar(u'A' + rng.bounded(26)))
        .arg(QChar(u'A' + rng.bounded(26)))
        .arg(i, 5, 10, QLatin1Char('0'));
}

void buildData(const QString &dataPath, int items)
{
    AppState setup;
    setup.DataPath = dataPath;
    Session s(setup);
    s.CreateData();
    NewYear::buildFirstYear(s.db, s.sql, s.creator, Year);
    setup.Options.ManagerPassword = Password;
    saveOptionsFiles(setup, dataPath);
    QRandomGenerator rng(items);
    const QString codes = s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")));
    Transaction tx(s.db);
    for (int i = 0; i < items; ++i)
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Location, Kind, Size, NotLes, Rate, IsService) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 0)")
                        .arg(codes),
                    {code(rng, i), QStringLiteral("صنف رقم %1 item").arg(i), QStringLiteral("R%1").arg(i % 40),
                     QStringLiteral("OTHR"), QStringLiteral("M"), 2, 1 + rng.bounded(50000) / 100.0});
    tx.commit();
}

// Lets the window repaint what the step changed (the grid, the count, the
// status bar), once, as the event loop does after a key.
void settle()
{
    QApplication::processEvents();
}

[[gnu::noinline]] void enterCodesTab(TStoreForm &w)
{
    w.GoTab(TabPage::Codes);
}

[[gnu::noinline]] void typeKey(QWidget *w, QChar ch)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// One screen of rows of the bare query, read column by column.
[[gnu::noinline]] double sqlScreen(Session &s, const QString &prefix)
{
    const QString codes = s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")));
    QElapsedTimer t;
    t.start();
    QSqlQuery q(s.db.connection());
    if (prefix.isEmpty()) {
        q.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY ItemCode LIMIT %2").arg(codes).arg(ScreenRows));
    } else {
        // One range of the code's index, read in its order.
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE ItemCode >= ? AND ItemCode <= ? ORDER BY ItemCode LIMIT %2")
                      .arg(codes)
                      .arg(ScreenRows));
        q.addBindValue(prefix);
        q.addBindValue(prefix + PrefixSearch::RangeEnd);
    }
    q.exec();
    int n = 0;
    while (q.next())
        for (int c = 0; c < 10; ++c)
            n += q.value(c).isNull() ? 0 : 1;
    return t.nsecsElapsed() / 1e6 + (n < 0 ? 1 : 0);
}

// The bare query of showing the tab, apart, so that a profiler can count
// it alone.
[[gnu::noinline]] double sqlFirstScreen(Session &s)
{
    return sqlScreen(s, QString());
}

QString figures(const Stats &s, int decimals)
{
    return QStringLiteral("%1 / %2 / %3 ms").arg(s.min, 0, 'f', decimals).arg(s.median, 0, 'f', decimals).arg(s.max, 0, 'f', decimals);
}

void line(QTextStream &out, int items, const QString &what, const QList<double> &handler, const QList<double> &painted,
          const QList<double> &sql, int count)
{
    const Stats h = stats(handler), p = stats(painted), q = stats(sql);
    const double bare = std::max(q.median, 1e-6);
    out << QStringLiteral("%1\t%2\t%3\t%4\t%5\t%6x\t%7x\t%8\n")
               .arg(items)
               .arg(what, -14)
               .arg(figures(h, 2), figures(p, 2), figures(q, 3))
               .arg(h.median / bare, 0, 'f', 1)
               .arg(p.median / bare, 0, 'f', 1)
               .arg(count);
    out.flush();
}

// Waits until the handler's own work is done, then paints what it changed.
// Not inlined, so that a profiler can collect this step alone.
[[gnu::noinline]] double paintAfter()
{
    QElapsedTimer t;
    t.start();
    settle();
    return t.nsecsElapsed() / 1e6;
}

void run(QTextStream &out, int items)
{
    QTemporaryDir dir;
    const QString dataPath = dir.path() + QStringLiteral("/data/");
    buildData(dataPath, items);

    AppState state;
    state.ExeDir = dir.path() + QStringLiteral("/exe/");
    state.ConfigDir = dir.path() + QStringLiteral("/config");
    state.clock.setToday(QDate(Year, 5, 20));
    QDir().mkpath(state.ExeDir);
    QDir().mkpath(state.ConfigDir);
    Session session(state);
    session.forcedDataPath = dataPath;
    TDbForm dm(session.db, session.sql, state);
    TStoreForm w(state, session, &dm);
    bool started = false;
    w.startupFinished = [&] { started = true; };
    w.askYesNo = [](const QString &, const QString &) { return true; };
    w.resize(1280, 800);
    w.show();
    QElapsedTimer wait;
    wait.start();
    while (!started && wait.elapsed() < 30000)
        QApplication::processEvents(QEventLoop::AllEvents, 50);
    w.GoTab(TabPage::Options);
    w.PassEdit->setText(Password);
    auto *tab = qobject_cast<CodesTab *>(w.screen(TabPage::Codes));

    // Showing the tab.
    QList<double> show, showPainted, showSql;
    for (int r = 0; r < Runs; ++r) {
        w.GoTab(TabPage::About);
        settle();
        QElapsedTimer t;
        t.start();
        enterCodesTab(w);
        const double handler = t.nsecsElapsed() / 1e6;
        show << handler;
        showPainted << handler + paintAfter();
        showSql << sqlFirstScreen(session);
    }
    line(out, items, QStringLiteral("show tab"), show, showPainted, showSql, tab->CodesCount->text().toInt());

    // Each keystroke of the search.
    QList<QList<double>> keys(Typed.size()), keysPainted(Typed.size()), keysSql(Typed.size());
    QList<int> counts(Typed.size());
    tab->FindCCB0->click();
    for (int r = 0; r < Runs; ++r) {
        tab->CodeFind0->clear();
        settle();
        for (int k = 0; k < Typed.size(); ++k) {
            QElapsedTimer t;
            t.start();
            typeKey(tab->CodeFind0, Typed.at(k).toLower());
            const double handler = t.nsecsElapsed() / 1e6;
            keys[k] << handler;
            keysPainted[k] << handler + paintAfter();
            keysSql[k] << sqlScreen(session, Typed.left(k + 1));
            counts[k] = tab->CodesCount->text().toInt();
        }
    }
    for (int k = 0; k < Typed.size(); ++k)
        line(out, items, QStringLiteral("key \"%1\"").arg(Typed.left(k + 1)), keys[k], keysPainted[k], keysSql[k],
             counts[k]);
    state.NoExitPrompt = true;
    w.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QList<int> sizes;
    const QStringList args = QApplication::arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--runs") && i + 1 < args.size())
            Runs = std::max(1, args[++i].toInt());
        else if (args[i].toInt() > 0)
            sizes << args[i].toInt();
    }
    if (sizes.isEmpty())
        sizes = {500, 50000};
    QTextStream out(stdout);
    out << "items\twhat\thandler min / median / max\twith repaint min / median / max\tSQL LIMIT " << ScreenRows
        << " min / median / max\thandler/SQL\trepainted/SQL\tcount shown\n";
    for (int items : sizes)
        run(out, items);
    return 0;
}
