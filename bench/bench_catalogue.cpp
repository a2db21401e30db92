// Times the Codes tab on a large catalogue as the user meets it: showing
// the tab, and each keystroke of the code search with the item count
// updated and the grid painted, against the bare SQL query that reads one
// screen of rows (LIMIT). Run on 500 and on 50,000 items, to see whether
// the screen's cost follows the catalogue's size.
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
constexpr int Runs = 15;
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

void settle(TStoreForm &w, CodesTab &tab)
{
    QApplication::processEvents();
    tab.CodeGRD1->viewport()->repaint();
    w.statusBar()->repaint();
}

void typeKey(QWidget *w, QChar ch)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, QString(ch));
    QApplication::sendEvent(w, &press);
    QApplication::sendEvent(w, &release);
}

// One screen of rows of the bare query, read column by column.
double sqlScreen(Session &s, const QString &prefix)
{
    const QString codes = s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")));
    QElapsedTimer t;
    t.start();
    QSqlQuery q(s.db.connection());
    if (prefix.isEmpty()) {
        q.prepare(QStringLiteral("SELECT * FROM %1 ORDER BY ItemCode LIMIT %2").arg(codes).arg(ScreenRows));
    } else {
        q.prepare(QStringLiteral("SELECT * FROM %1 WHERE (ItemCode >= ? AND ItemCode <= ?) OR ItemCode = ? "
                                 "ORDER BY ItemCode LIMIT %2")
                      .arg(codes)
                      .arg(ScreenRows));
        q.addBindValue(prefix + QLatin1Char(' '));
        q.addBindValue(prefix + PrefixSearch::RangeEnd);
        q.addBindValue(prefix);
    }
    q.exec();
    int n = 0;
    while (q.next())
        for (int c = 0; c < 10; ++c)
            n += q.value(c).isNull() ? 0 : 1;
    return t.nsecsElapsed() / 1e6 + (n < 0 ? 1 : 0);
}

void line(QTextStream &out, int items, const QString &what, const Stats &screen, const Stats &sql, int count)
{
    out << QStringLiteral("%1\t%2\t%3 / %4 / %5 ms\t%6 / %7 / %8 ms\t%9x\t%10\n")
               .arg(items)
               .arg(what, -14)
               .arg(screen.min, 0, 'f', 2)
               .arg(screen.median, 0, 'f', 2)
               .arg(screen.max, 0, 'f', 2)
               .arg(sql.min, 0, 'f', 3)
               .arg(sql.median, 0, 'f', 3)
               .arg(sql.max, 0, 'f', 3)
               .arg(screen.median / std::max(sql.median, 1e-6), 0, 'f', 1)
               .arg(count);
    out.flush();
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
    w.GoTab(TStoreForm::OptionsTab);
    w.PassEdit->setText(Password);
    auto *tab = qobject_cast<CodesTab *>(w.screen(TStoreForm::CodesTab));

    // Showing the tab.
    QList<double> show, showSql;
    for (int r = 0; r < Runs; ++r) {
        w.GoTab(TStoreForm::AboutTab);
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        w.GoTab(TStoreForm::CodesTab);
        settle(w, *tab);
        show << t.nsecsElapsed() / 1e6;
        showSql << sqlScreen(session, QString());
    }
    line(out, items, QStringLiteral("show tab"), stats(show), stats(showSql), tab->CodesCount->text().toInt());

    // Each keystroke of the search.
    QList<QList<double>> keys(Typed.size()), keysSql(Typed.size());
    QList<int> counts(Typed.size());
    tab->FindCCB0->click();
    for (int r = 0; r < Runs; ++r) {
        tab->CodeFind0->clear();
        settle(w, *tab);
        for (int k = 0; k < Typed.size(); ++k) {
            QElapsedTimer t;
            t.start();
            typeKey(tab->CodeFind0, Typed.at(k).toLower());
            settle(w, *tab);
            keys[k] << t.nsecsElapsed() / 1e6;
            keysSql[k] << sqlScreen(session, Typed.left(k + 1));
            counts[k] = tab->CodesCount->text().toInt();
        }
    }
    for (int k = 0; k < Typed.size(); ++k)
        line(out, items, QStringLiteral("key \"%1\"").arg(Typed.left(k + 1)), stats(keys[k]), stats(keysSql[k]), counts[k]);
    state.NoExitPrompt = true;
    w.close();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    out << "items\twhat\tscreen min / median / max\tSQL LIMIT " << ScreenRows
        << " min / median / max\tmedian ratio\tcount shown\n";
    for (int items : {500, 50000})
        run(out, items);
    return 0;
}
