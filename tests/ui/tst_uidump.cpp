/*
 * Checks the interface dump from the outside by building real widget trees, turning each line that
 * uiDumpLines returns into a JSON object with parse, and looking records up by object name with
 * first. describesControls covers the fields of one window and a dialog it owns, and also writing
 * the same lines to a file with dumpUi. dialogLines checks, case by case, that each object is
 * listed once under the right window and that a window's lines stand together. commandLine checks
 * how uiDumpRequest reads the --dump-ui and --lang arguments.
 */
#include "ui/gui/UiDump.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

// The interface dump: what a script reads of the windows.

namespace {

// Each line must be a whole JSON object; any other line ends the whole test run through qFatal
// instead of failing one check.
QList<QJsonObject> parse(const QStringList &lines)
{
    QList<QJsonObject> out;
    for (const QString &l : lines) {
        QJsonParseError err;
        const QJsonDocument d = QJsonDocument::fromJson(l.toUtf8(), &err);
        if (err.error != QJsonParseError::NoError || !d.isObject())
            qFatal("not a JSON object: %s", qPrintable(l));
        out << d.object();
    }
    return out;
}

// Returns the first record with this object name, and, when cls is given, with this class too;
// with no match the result is an empty object, whose values read as an empty string, false or 0.
QJsonObject first(const QList<QJsonObject> &all, const QString &object, const QString &cls = QString())
{
    for (const QJsonObject &o : all)
        if (o.value("object").toString() == object && (cls.isEmpty() || o.value("class").toString() == cls))
            return o;
    return {};
}

} // namespace

// A dialog of our own, named by its form class like the program's dialogs.
class TProbeForm : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;
};

class TestUiDump : public QObject {
    Q_OBJECT

private slots:
    void describesControls()
    {
        QWidget w;
        w.setObjectName(QStringLiteral("Win"));
        // A right-to-left title and layout direction, expected back as the window's text and a
        // true rtl.
        w.setWindowTitle(QStringLiteral("مورفان"));
        w.setLayoutDirection(Qt::RightToLeft);
        auto *lay = new QVBoxLayout(&w);
        auto *bar = new QMenuBar(&w);
        QMenu *view = bar->addMenu(QStringLiteral("&View"));
        view->setObjectName(QStringLiteral("View1"));
        QAction *exit = view->addAction(QStringLiteral("&Exit"));
        exit->setObjectName(QStringLiteral("Exit2"));
        exit->setShortcut(QKeySequence(QStringLiteral("Alt+X")));
        auto *label = new QLabel(QStringLiteral("بحث"), &w);
        label->setObjectName(QStringLiteral("Label21"));
        // Hidden before the dump, so its record is expected with visible false while its text is
        // still given.
        label->hide();
        auto *pass = new QLineEdit(QStringLiteral("secret"), &w);
        pass->setObjectName(QStringLiteral("PassEdit"));
        // Password echo: the record must carry no text key, and the value must appear nowhere in
        // the dump.
        pass->setEchoMode(QLineEdit::Password);
        auto *tabs = new QTabWidget(&w);
        tabs->setObjectName(QStringLiteral("TNote"));
        tabs->addTab(new QWidget, QStringLiteral("&Sale"));
        tabs->addTab(new QWidget, QStringLiteral("&Purchases"));
        // The second page is disabled; the dump gives one record of class tab per page, and the
        // second must carry tab 1, its own caption and enabled false.
        tabs->setTabEnabled(1, false);
        auto *grid = new QTableView(&w);
        grid->setObjectName(QStringLiteral("Grid"));
        auto *model = new QStandardItemModel(0, 2, grid);
        model->setHorizontalHeaderLabels({QStringLiteral("No"), QStringLiteral("Item Code")});
        grid->setModel(model);
        for (QWidget *c : {static_cast<QWidget *>(bar), static_cast<QWidget *>(label), static_cast<QWidget *>(pass),
                           static_cast<QWidget *>(tabs), static_cast<QWidget *>(grid)})
            lay->addWidget(c);
        // A dialog of the window is described after it, as a window of its
        // own: its controls are not the window's.
        auto *dialog = new QWidget(&w, Qt::Dialog);
        dialog->setObjectName(QStringLiteral("SomeDialog"));
        auto *dialogEdit = new QLineEdit(QStringLiteral("in the dialog"), dialog);
        dialogEdit->setObjectName(QStringLiteral("DialogEdit"));

        // Only the window is passed; the dialog is reached through it.
        const QList<QJsonObject> all = parse(uiDumpLines({&w}));
        const QJsonObject win = first(all, "Win");
        QCOMPARE(win.value("text").toString(), QStringLiteral("مورفان"));
        QCOMPARE(win.value("rtl").toBool(), true);
        QCOMPARE(first(all, "View1").value("text").toString(), QStringLiteral("&View"));
        const QJsonObject ex = first(all, "Exit2");
        QCOMPARE(ex.value("shortcut").toString(), QStringLiteral("Alt+X"));
        // An action inside a menu is reported under the window that holds the menu bar, not under
        // the menu.
        QCOMPARE(ex.value("window").toString(), QStringLiteral("Win"));
        QCOMPARE(first(all, "Label21").value("visible").toBool(), false);
        QCOMPARE(first(all, "Label21").value("text").toString(), QStringLiteral("بحث"));
        QVERIFY(!first(all, "PassEdit").contains("text"));
        QVERIFY(!uiDumpLines({&w}).join('\n').contains(QLatin1String("secret")));
        // Column captions come from the model's horizontal header, in column order.
        QCOMPARE(first(all, "Grid").value("columns").toArray(), QJsonArray({"No", "Item Code"}));
        QList<QJsonObject> tabLines;
        for (const QJsonObject &o : all)
            if (o.value("class").toString() == QLatin1String("tab"))
                tabLines << o;
        QCOMPARE(tabLines.size(), 2);
        QCOMPARE(tabLines.at(1).value("tab").toInt(), 1);
        QCOMPARE(tabLines.at(1).value("text").toString(), QStringLiteral("&Purchases"));
        QCOMPARE(tabLines.at(1).value("enabled").toBool(), false);
        // The dialog names itself as its window, and its edit names the dialog, not Win.
        QCOMPARE(first(all, "SomeDialog").value("window").toString(), QStringLiteral("SomeDialog"));
        QCOMPARE(first(all, "DialogEdit").value("window").toString(), QStringLiteral("SomeDialog"));
        QCOMPARE(first(all, "DialogEdit").value("text").toString(), QStringLiteral("in the dialog"));
        // The dialog's lines follow the window's, so the dialog's edit is the very last record.
        QCOMPARE(all.last().value("object").toString(), QStringLiteral("DialogEdit"));

        // A dialog passed as well is described once.
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("ui.jsonl"));
        // Passing the dialog beside its owning window must not list it twice: the file must hold
        // exactly the lines uiDumpLines gives for the window alone.
        QVERIFY(dumpUi({&w, dialog}, file));
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // SkipEmptyParts drops the empty piece after a final newline before the comparison.
        const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
        QCOMPARE(lines, uiDumpLines({&w}));
        // dumpUi reports false when the file cannot be written, here because the folder does not
        // exist.
        QVERIFY(!dumpUi({&w}, dir.filePath(QStringLiteral("no/such/folder/ui.jsonl"))));
    }

    // Every dialog a window owns is described, made but never shown too, each
    // line naming the window it belongs to; pop-ups stay with their window.
    void dialogLines_data()
    {
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("window");
        QTest::newRow("control of the window") << "WinEdit" << "Win";
        QTest::newRow("pop-up menu of the window") << "PopupAction" << "Win";
        QTest::newRow("dialog of ours, by its form class") << "ProbeForm" << "TProbeForm";
        QTest::newRow("control of a dialog of ours") << "ProbeEdit" << "TProbeForm";
        QTest::newRow("control of a plain dialog, by its name") << "PlainEdit" << "PlainDialog";
        QTest::newRow("control of a dialog's dialog") << "InnerEdit" << "InnerDialog";
    }

    void dialogLines()
    {
        QFETCH(QString, object);
        QFETCH(QString, window);
        QWidget w;
        w.setObjectName(QStringLiteral("Win"));
        auto *winEdit = new QLineEdit(&w);
        winEdit->setObjectName(QStringLiteral("WinEdit"));
        auto *popup = new QMenu(&w);
        popup->addAction(QStringLiteral("Copy"))->setObjectName(QStringLiteral("PopupAction"));
        auto *probe = new TProbeForm(&w);
        probe->setObjectName(QStringLiteral("ProbeForm"));
        (new QLineEdit(probe))->setObjectName(QStringLiteral("ProbeEdit"));
        // A dialog whose parent is a control, not the window itself, must still be found through
        // that control.
        auto *plain = new QDialog(winEdit);   // owned through a control of the window
        plain->setObjectName(QStringLiteral("PlainDialog"));
        (new QLineEdit(plain))->setObjectName(QStringLiteral("PlainEdit"));
        // A dialog owned by another dialog gets its own window name, not its owner's.
        auto *inner = new QDialog(probe);
        inner->setObjectName(QStringLiteral("InnerDialog"));
        (new QLineEdit(inner))->setObjectName(QStringLiteral("InnerEdit"));

        const QList<QJsonObject> all = parse(uiDumpLines({&w}));
        QList<QJsonObject> found;
        for (const QJsonObject &o : all)
            if (o.value("object").toString() == object)
                found << o;
        // Exactly one record per object: nested dialogs must not also be listed inside the windows
        // above them.
        QCOMPARE(found.size(), 1);
        QCOMPARE(found.first().value("window").toString(), window);
        // A window's lines stand together, never among another window's.
        QList<int> rows;
        for (int i = 0; i < all.size(); ++i)
            if (all[i].value("window").toString() == window)
                rows << i;
        // A window's records stand together when the span from its first to its last index holds
        // only its own; for example indices 3, 4 and 5 give 5 - 3 + 1 = 3 rows.
        QCOMPARE(rows.last() - rows.first() + 1, rows.size());
    }

    void commandLine_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("requested");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("hasLanguage");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<bool>("error");
        // The first argument stands for the program itself; without --lang, hasLanguage is false
        // and arabic is expected true.
        QTest::newRow("none") << QStringList{"morvane"} << false << "" << false << true << false;
        QTest::newRow("file only") << QStringList{"morvane", "--dump-ui", "/tmp/a"} << true << "/tmp/a" << false << true << false;
        QTest::newRow("English") << QStringList{"morvane", "--dump-ui", "a", "--lang", "en"} << true << "a" << true << false << false;
        // The language value is read without regard to case (AR), and --lang may come before
        // --dump-ui.
        QTest::newRow("Arabic first") << QStringList{"morvane", "--lang", "AR", "--dump-ui", "a"} << true << "a" << true << true << false;
        // An option right after --dump-ui is not taken as the file name: the file stays empty and
        // an error is reported.
        QTest::newRow("no file") << QStringList{"morvane", "--dump-ui", "--lang", "en"} << true << "" << true << false << true;
        // An unknown language still counts as given but leaves arabic true, with an error.
        QTest::newRow("bad language") << QStringList{"morvane", "--dump-ui", "a", "--lang", "fr"} << true << "a" << true << true << true;
    }

    void commandLine()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, requested);
        QFETCH(QString, file);
        QFETCH(bool, hasLanguage);
        QFETCH(bool, arabic);
        QFETCH(bool, error);
        const UiDumpRequest r = uiDumpRequest(args);
        QCOMPARE(r.requested, requested);
        QCOMPARE(r.file, file);
        QCOMPARE(r.hasLanguage, hasLanguage);
        QCOMPARE(r.arabic, arabic);
        // error is a message; only whether it is empty is checked.
        QCOMPARE(!r.error.isEmpty(), error);
    }
};

QTEST_MAIN(TestUiDump)
#include "tst_uidump.moc"
