// Times what a shop keeper waits for on the Purchases tab, on a year of
// 20,000 purchase invoices: opening the new-invoice dialog, each keystroke
// in its number box (the duplicate check runs on every change), and
// "Find Prev." in the price look-up when the item was last bought 1,000
// invoices back. Each is set beside the bare query it stands on (the
// indexed duplicate query; the one query that finds the previous invoice
// holding the item), and "Find Prev." also beside a walk back that moves
// invoice by invoice, the way it is not done.
//
//   bench_purchasestab [invoices]      (default 20000)
#include "app/Session.h"
#include "app/gui/TStoreForm.h"
#include "app/gui/TabScreen.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/NewYear.h"
#include "data/Table.h"
#include "documents/gui/PurchasesTab.h"
#include "documents/gui/TNewInvForm.h"
#include "ui/gui/DbNavigator.h"
#include "ScreenBench.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTextStream>
#include <QToolButton>

#include <algorithm>
#include <functional>

namespace {

constexpr int Items = 2000;
constexpr int Suppliers = 200;
constexpr int LinesPerInvoice = 3;
constexpr int Rounds = 15;
constexpr int StepsBack = 1000;
const QString RareItem = QStringLiteral("RARE1");

QString supplier(int i) { return QStringLiteral("SUPPLIER %1").arg(i % Suppliers, 3, 10, QLatin1Char('0')); }

// Invoices 1..n, dated over the year up to today, in the order the tab
// shows them (date, supplier, number). The rare item is on the newest
// invoice and on the one StepsBack before it, nowhere else.
void fillYear(Session &s, int year, int invoices)
{
    QRandomGenerator rng(11);
    const QString codes = s.db.sqlName(s.db.shared(QStringLiteral("CodeTb")));
    const QString headers = s.db.sqlName(s.db.yearOf(year, QStringLiteral("Invoices")));
    const QString lines = s.db.sqlName(s.db.yearOf(year, QStringLiteral("InvOne")));
    Transaction tx(s.db);
    for (int i = 0; i < Items; ++i)
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Rate, IsService) VALUES (?, ?, ?, 0)").arg(codes),
                    {QStringLiteral("IT%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("صنف رقم %1").arg(i),
                     1 + rng.bounded(50000) / 100.0});
    s.sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Rate, IsService) VALUES (?, ?, 1, 0)").arg(codes),
                {RareItem, QStringLiteral("RARE")});
    const QDate today = QDate::currentDate();
    const QDate first(year, 1, 1);
    const int days = std::max<qint64>(1, first.daysTo(today) + 1);
    // One supplier's invoices per day and position keep the tab's order the
    // order of creation.
    for (int n = 1; n <= invoices; ++n) {
        const QDate date = first.addDays(qint64(n - 1) * days / invoices);
        // The newest invoice is the last in the tab's order too.
        const QString company = n == invoices ? QStringLiteral("ZZ LAST SUPPLIER") : supplier(n);
        const QString number = QString::number(100000 + n);
        double total = 0;
        for (int l = 1; l <= LinesPerInvoice; ++l) {
            const bool rare = l == 1 && (n == invoices || n == invoices - StepsBack);
            const QString code = rare ? RareItem : QStringLiteral("IT%1").arg(rng.bounded(Items), 5, 10, QLatin1Char('0'));
            const double q = 1 + rng.bounded(10);
            const double r = 1 + rng.bounded(10000) / 100.0;
            total += q * r;
            s.sql.DoSql(QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, Rate1, "
                                       "Amount1, Date1) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)").arg(lines),
                        {number, company, l, code, QStringLiteral("صنف"), q, r, q * r, date});
        }
        s.sql.DoSql(QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) VALUES (?, ?, ?, ?, ?)")
                        .arg(headers),
                    {date, company, number, total, QString::number(n % 2)});
    }
    tx.commit();
}

using ScreenBench::Figures;
using ScreenBench::key;
using ScreenBench::timed;

struct Run {
    Figures openDialog, keystroke, plainKeystroke, duplicateCheck, duplicateQuery, findPrev, findPrevHandler,
        findPrevQuery, walkBack;
    QString found;
};

Run measure(const QString &dataPath, const QString &configDir, int year, QTextStream &out)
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
    // No password set: an empty password box is manager mode.
    window.PassEdit->setText(QString());
    window.GoTab(TabPage::Purchases);
    auto *tab = qobject_cast<PurchasesTab *>(window.screen(TabPage::Purchases));
    if (!tab || window.TNote->currentIndex() != TabPage::Purchases) {
        out << "the Purchases tab did not open\n";
        return r;
    }
    Table *h = tab->header();
    const QString headers = h->sqlName();
    const QString lines = tab->lines()->sqlName();

    // The dialog: opened from the navigator, a supplier on file, then the
    // number typed key by key.
    const QString company = supplier(7);
    for (int i = 0; i < Rounds; ++i) {
        TNewInvForm *d = nullptr;
        r.openDialog.add(timed([&] {
            tab->PurNav->button(DbNavigator::Insert)->click();
            d = tab->NewInvForm.data();
        }));
        if (!d) {
            out << "the dialog did not open\n";
            return r;
        }
        d->ComEd->setText(company);
        d->InvEd->setFocus();
        d->InvEd->clear();
        for (const QChar digit : QStringLiteral("1000%1").arg(i % 10))
            r.keystroke.add(timed([&] { key(d->InvEd, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit)); }));
        // The same keys into a box of the dialog that checks nothing: what
        // any keystroke costs (the edit, its repaint).
        auto *plain = new QLineEdit(d);   // goes with the dialog
        plain->show();
        plain->setFocus();
        for (const QChar digit : QStringLiteral("1000%1").arg(i % 10))
            r.plainKeystroke.add(timed([&] { key(plain, Qt::Key_0 + digit.digitValue(), Qt::NoModifier, QString(digit)); }));
        // The check alone, without the key and the repaint.
        for (int k = 0; k < 6; ++k) {
            QElapsedTimer t;
            t.start();
            d->ComEdChange();
            r.duplicateCheck.add(double(t.nsecsElapsed()) / 1e6);
        }
        d->CancelBtn->click();
        QApplication::processEvents();
    }
    for (int i = 0; i < Rounds * 6; ++i) {
        r.duplicateQuery.add(timed([&] {
            QSqlQuery q(dm.database().connection());
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT Company, Date1, InvoiceNo FROM %1 WHERE Company = ? AND InvoiceNo = ?")
                          .arg(headers));
            q.addBindValue(company);
            q.addBindValue(QStringLiteral("1000%1").arg(i % 10));
            q.exec();
            while (q.next()) {
            }
        }));
    }

    // The price look-up: the rare item, last bought StepsBack invoices
    // before the newest.
    tab->FindCodeCB->setChecked(true);
    tab->FindCodeEDI->setText(RareItem);
    {
        // How far back the invoice found lies in the tab's order.
        QSqlQuery q(dm.database().connection());
        q.prepare(QStringLiteral("SELECT count(*) FROM %1 WHERE (Date1, Company, InvoiceNo) > (?, ?, ?)").arg(headers));
        q.addBindValue(h->asDate(QStringLiteral("Date1")));
        q.addBindValue(h->asString(QStringLiteral("Company")));
        q.addBindValue(h->asString(QStringLiteral("InvoiceNo")));
        const int back = q.exec() && q.next() ? q.value(0).toInt() : -1;
        r.found = QStringLiteral("%1 of %2, %3 invoices back from the newest")
                      .arg(h->asString(QStringLiteral("InvoiceNo")), h->asString(QStringLiteral("Company")))
                      .arg(back);
    }
    for (int i = 0; i < Rounds; ++i) {
        h->last();
        r.findPrev.add(timed([&] { tab->JBtnClick(); }));
        h->last();
        QApplication::processEvents();
        QElapsedTimer t;
        t.start();
        tab->JBtnClick();
        r.findPrevHandler.add(double(t.nsecsElapsed()) / 1e6);
        QApplication::processEvents();
    }
    h->last();
    const QVariantList newest{h->asDate(QStringLiteral("Date1")), h->asString(QStringLiteral("Company")),
                              h->asString(QStringLiteral("InvoiceNo"))};
    for (int i = 0; i < Rounds; ++i) {
        r.findPrevQuery.add(timed([&] {
            QSqlQuery q(dm.database().connection());
            q.setForwardOnly(true);
            q.prepare(QStringLiteral("SELECT h.InvoiceNo, h.Company FROM %1 h WHERE (h.Date1, h.Company, h.InvoiceNo) < "
                                     "(?, ?, ?) AND EXISTS (SELECT 1 FROM %2 l WHERE l.InvoiceNo = h.InvoiceNo AND "
                                     "l.Company = h.Company AND l.ItemCode = ?) ORDER BY h.Date1 DESC, h.Company DESC, "
                                     "h.InvoiceNo DESC LIMIT 1")
                          .arg(headers, lines));
            for (const QVariant &v : newest)
                q.addBindValue(v);
            q.addBindValue(RareItem);
            q.exec();
            q.next();
        }));
    }
    // For comparison: moving back invoice by invoice, each move re-reading
    // the invoice's lines, until the lines hold the item.
    for (int i = 0; i < 3; ++i) {
        h->last();
        r.walkBack.add(timed([&] {
            do
                h->prior();
            while (!h->bof() && tab->lines()->rowCount() == 0);
        }));
    }
    tab->FindCodeCB->setChecked(false);
    state.NoExitPrompt = true;
    window.close();
    Q_UNUSED(year);
    return r;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    const int invoices = std::max(StepsBack + 1, argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 20000);
    const int year = QDate::currentDate().year();

    QTemporaryDir dir;
    AppState setup;
    setup.DataPath = dir.path() + QStringLiteral("/data/");
    setup.ConfigDir = dir.path() + QStringLiteral("/config");
    {
        Session s(setup);
        s.CreateData();
        NewYear::buildFirstYear(s.db, s.sql, s.creator, year);
        QElapsedTimer t;
        t.start();
        fillYear(s, year, invoices);
        out << "year of " << invoices << " purchase invoices (" << invoices * LinesPerInvoice << " lines, " << Items
            << " items, " << Suppliers << " suppliers) generated in " << t.elapsed() << " ms\n";
    }
    out.flush();
    const Run r = measure(setup.DataPath, setup.ConfigDir, year, out);
    const double keyRatio = r.duplicateQuery.median() > 0 ? r.keystroke.median() / r.duplicateQuery.median() : 0;
    const double checkRatio = r.duplicateQuery.median() > 0 ? r.duplicateCheck.median() / r.duplicateQuery.median() : 0;
    const double handlerRatio = r.findPrevQuery.median() > 0 ? r.findPrevHandler.median() / r.findPrevQuery.median() : 0;
    const double prevRatio = r.findPrevQuery.median() > 0 ? r.findPrev.median() / r.findPrevQuery.median() : 0;
    out << "\n" << invoices << " purchase invoices, " << Rounds << " rounds each:\n"
        << "  open the new-invoice dialog:        " << r.openDialog.text() << "\n"
        << "  a keystroke in its number box:      " << r.keystroke.text() << "\n"
        << "    a keystroke in a box that checks nothing: " << r.plainKeystroke.text() << "\n"
        << "    the duplicate check alone:        " << r.duplicateCheck.text() << "\n"
        << "    the indexed duplicate query:      " << r.duplicateQuery.text() << "\n"
        << "    keystroke / query (medians):      " << QString::number(keyRatio, 'f', 1) << "x\n"
        << "    check alone / query (medians):    " << QString::number(checkRatio, 'f', 1) << "x\n"
        << "  Find Prev., " << StepsBack << " invoices back:     " << r.findPrev.text() << "\n"
        << "    the handler alone, no repaint:    " << r.findPrevHandler.text() << "\n"
        << "    the one query it stands on:       " << r.findPrevQuery.text() << "\n"
        << "    Find Prev. / query (medians):     " << QString::number(prevRatio, 'f', 1) << "x\n"
        << "    handler alone / query (medians):  " << QString::number(handlerRatio, 'f', 1) << "x\n"
        << "    a walk back, invoice by invoice:  " << r.walkBack.text() << "\n"
        << "  (invoice found: " << r.found << ")\n";
    return 0;
}
