/*
 * Runs the whole program's start through ProgramFixture, which takes an executable folder, a
 * config folder and optionally a data folder. The fixture records the questions, warnings and
 * confirmations the program gave and how many restarts it asked for. DataDirFixture lays out a
 * data directory holding the given years beforehand, so each test chooses the disk situation: no
 * data, missing years, a stored path, or a locked, half-written or damaged file. checkBoundIsShown
 * is the shared end check that the year shown equals the year bound. Later tests go on from a
 * finished start to tabs, menus, the exit question, two programs and screenshots.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "DataDirFixture.h"
#include "InterruptedWrite.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "app/gui/TNewYearForm.h"
#include "data/OptionsFile.h"
#include "data/Table.h"
#include "data/YearStore.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTabBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUuid>
#include <QMessageBox>
#include <QTimer>
#include <QPointer>
#include <QAbstractButton>
#include <QApplication>
#include <QtTest>

#include "data/NewYear.h"

namespace {

// Creates any missing parent folders first, so a config file under a fresh temporary folder can be
// written. An existing file is overwritten.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

// What every start must end with: the year shown is the year bound, it
// exists, and the year's tables open.
void checkBoundIsShown(ProgramFixture &p)
{
    // A bound year of 0 means no year is bound; the else branch below covers that case.
    const int bound = p.session->db.boundYear();
    // With no year bound, the year edit is empty, and the year combo must show the same text as
    // the edit.
    QCOMPARE(p.window->YearED->text(), bound > 0 ? QString::number(bound) : QString());
    QCOMPARE(p.window->YearSp->currentText(), p.window->YearED->text());
    if (bound > 0) {
        QVERIFY(YearStore::yearExists(p.state.DataPath, bound));
        // The sales table must point at the bound year's file, not at some other year.
        QCOMPARE(p.dm->SaleSTable->ref().file, p.session->db.yearFile(bound));
        // Opened to prove it works, then closed again.
        QVERIFY(p.dm->SaleSTable->open());
        p.dm->SaleSTable->close();
    } else {
        // With no year bound, the sales table cannot open.
        QVERIFY(!p.dm->SaleSTable->open());
    }
}

// The year the tests treat as the current one.
int thisYear() { return testYear(); }

// The combo's entries in their displayed order.
QStringList listedYears(const TStoreForm &w)
{
    QStringList l;
    for (int i = 0; i < w.YearSp->count(); ++i)
        l << w.YearSp->itemText(i);
    return l;
}

} // namespace

class TestStartup : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void firstStartBuildsEverythingAndRestarts()
    {
        // Only an executable folder and a config folder, with no data path: this is the very first
        // start.
        QTemporaryDir tmp;
        const QString exe = tmp.path() + QStringLiteral("/exe/");
        ProgramFixture p(exe, tmp.path() + QStringLiteral("/cfg"));
        QVERIFY(p.start());

        // The data directory is created under the executable folder.
        const QString data = exe + QStringLiteral("data/");
        QStringList dpath;
        // The config folder's DPath.yyy stores the data path, and readDPath returns it.
        QVERIFY(QFile::exists(tmp.path() + QStringLiteral("/cfg/DPath.yyy")));
        QCOMPARE(p.session->readDPath(), data);
        QVERIFY(Session::holdsSharedTables(data));
        QVERIFY(QFile::exists(data + QStringLiteral("Options.txt")));
        QVERIFY(YearStore::yearExists(data, thisYear()));
        QVERIFY(!QImage(exe + QStringLiteral("minLogo1.bmp")).isNull());   // placeholder logo
        // Exactly one confirmation, the restart notice, and one restart. The window is closed with
        // no exit question.
        QCOMPARE(p.confirmations, QStringList{QStringLiteral("I create New Database Program must restart")});
        QCOMPARE(p.restarts, 1);
        QVERIFY(!p.window->isVisible());
        QVERIFY(p.questions.isEmpty());   // no exit question on a restart

        // The new-year window tells what was done, in the interface language.
        TNewYearForm *form = p.window->NewYearForm;
        QCOMPARE(form->windowTitle(), QStringLiteral("تم بناء السنة الجديدة بنجاح"));
        // After a success, the OK button and the Arabic memo show; the English memo and the
        // progress bar stay hidden.
        QVERIFY(form->OkNewBtn->isVisibleTo(form));
        QVERIFY(form->ArMemo->isVisibleTo(form));
        QVERIFY(!form->EnMemo->isVisibleTo(form));
        QVERIFY(!form->PBar->isVisibleTo(form));
        QCOMPARE(form->ArMemo->toPlainText().split('\n').first(), QStringLiteral("مبروك"));
        form->grab().save(testOutputDir() + QStringLiteral("/new_year_form_ar.png"));
    }

    // Both rows are in Arabic. They differ only in whether the answer is a mouse click or the
    // Enter key.
    void firstStartOneWindowAtATime_data()
    {
        QTest::addColumn<bool>("mouse");
        QTest::addColumn<bool>("arabic");
        QTest::newRow("mouse") << true << true;
        QTest::newRow("keys") << false << true;
    }
    // The very first start on the program's own windows: the report of the
    // new year, then the restart question, each alone over the main window
    // and the one taking input (the clicks and keys go through the window
    // system, which refuses them to a window another one blocks), answered
    // by a mouse click on its button or by Enter; the program then restarts.
    void firstStartOneWindowAtATime()
    {
        QFETCH(bool, mouse);
        QFETCH(bool, arabic);
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe/"), tmp.path() + QStringLiteral("/cfg"));
        // The program shows its real modal windows, so they must really be answered.
        p.window->useOwnDialogs();
        QStringList asked;     // the windows, in the order they asked for an answer
        QStringList problems;
        QPointer<QWidget> last;
        // p.start() runs the modal loops itself, so a 10 ms timer firing inside those loops is
        // what answers each window.
        QTimer answer;
        answer.setInterval(10);
        QObject::connect(&answer, &QTimer::timeout, [&] {
            QWidget *modal = QApplication::activeModalWidget();
            // Skips a poll when no modal window is up or when the one up was already answered.
            // Being a QPointer, last becomes null if that window is deleted.
            if (!modal || !modal->isVisible() || modal == last)
                return;
            last = modal;
            // The class name is recorded, so the order of the windows can be compared afterwards.
            asked << QString::fromLatin1(modal->metaObject()->className());
            // Nothing else is up but the main window behind it.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (w != modal && w != p.window.get() && w->isVisible() && w->windowType() != Qt::ToolTip)
                    problems << QStringLiteral("%1 shown with %2").arg(w->objectName(), asked.last());
            if (modal->isRightToLeft() != arabic)
                problems << asked.last() + QStringLiteral(" reads the wrong way");
            // The new-year report is answered with OkNewBtn and a message box with its first
            // button. value(0) gives null when the box has no buttons.
            QAbstractButton *button = nullptr;
            if (auto *form = qobject_cast<TNewYearForm *>(modal))
                button = form->OkNewBtn;
            else if (auto *box = qobject_cast<QMessageBox *>(modal))
                button = box->buttons().value(0);
            // With no visible button, the window is closed so the start can go on, and the problem
            // is recorded.
            if (!button || !button->isVisible()) {
                problems << asked.last() + QStringLiteral(" has no button to answer");
                modal->close();
                return;
            }
            if (mouse)
                QTest::mouseClick(button, Qt::LeftButton);
            else
                QTest::keyClick(modal, Qt::Key_Return);
        });
        // The timer runs only while start() is running.
        answer.start();
        QVERIFY(p.start());
        answer.stop();
        // The report comes first, then the restart question, and nothing else.
        QCOMPARE(asked, (QStringList{QStringLiteral("TNewYearForm"), QStringLiteral("QMessageBox")}));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1String("; "))));
        QVERIFY(!p.window->NewYearForm->isVisible());
        QCOMPARE(p.restarts, 1);
        QVERIFY(YearStore::yearExists(tmp.path() + QStringLiteral("/exe/data/"), thisYear()));
    }

    // The first fixture is destroyed at the end of this block, before the second one starts on the
    // same folders. The second start finds the year built, needs no restart and opens the About
    // page.
    void secondStartOpensTheNewYear()
    {
        QTemporaryDir tmp;
        const QString exe = tmp.path() + QStringLiteral("/exe/");
        {
            ProgramFixture first(exe, tmp.path() + QStringLiteral("/cfg"));
            QVERIFY(first.start());
        }
        ProgramFixture p(exe, tmp.path() + QStringLiteral("/cfg"));
        QVERIFY(p.start());
        QCOMPARE(p.restarts, 0);
        QCOMPARE(p.state.OpenYear, thisYear());
        QCOMPARE(listedYears(*p.window), QStringList{QString::number(thisYear())});
        QCOMPARE(p.window->TNote->currentIndex(), int(TabPage::About));
        QCOMPARE(p.window->YearED->text(), QString::number(thisYear()));
    }

    // With y-2 and y-1 on disk, y-1 opens and both are listed. With y-2 and y, y opens and only y
    // is listed: a gap before the current year hides the years before it.
    void yearsOffered_data()
    {
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<int>("open");
        QTest::addColumn<QStringList>("listed");
        const int y = thisYear();
        QTest::newRow("current year missing, previous there")
            << QList<int>{y - 2, y - 1} << y - 1 << QStringList{QString::number(y - 2), QString::number(y - 1)};
        QTest::newRow("gap before the current year") << QList<int>{y - 2, y} << y << QStringList{QString::number(y)};
    }

    void yearsOffered()
    {
        QFETCH(QList<int>, years);
        // Builds a data directory holding exactly these years.
        DataDirFixture data(years);
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        QCOMPARE(p.restarts, 0);
        // QTEST compares against the data column of that name.
        QTEST(p.state.OpenYear, "open");
        QTEST(listedYears(*p.window), "listed");
    }

    // Whatever years are on disk, start-up opens the year discovery and the
    // choice of the year to build name, and shows the year it bound.
    void yearSituations_data()
    {
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<int>("open");       // 0: a year was built and the program restarts
        QTest::addColumn<int>("built");
        QTest::addColumn<QString>("warning");
        const int y = thisYear();
        QTest::newRow("current year present") << QList<int>{y - 1, y} << y << 0 << QString();
        // Contiguous years that end before the current year open the last one and build nothing.
        QTest::newRow("only earlier contiguous years") << QList<int>{y - 3, y - 2, y - 1} << y - 1 << 0 << QString();
        // The year after the last one is built from it, without a question.
        QTest::newRow("gap of one year") << QList<int>{y - 3, y - 2} << 0 << y - 1 << QString();
        // After y-5 alone, or with no year at all, the current year is built.
        QTest::newRow("gap of several years") << QList<int>{y - 5} << 0 << y << QString();
        QTest::newRow("no year at all") << QList<int>{} << 0 << y << QString();
    }

    void yearSituations()
    {
        QFETCH(QList<int>, years);
        QFETCH(int, open);
        QFETCH(int, built);
        QFETCH(QString, warning);
        DataDirFixture data(years);
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        // When a year was built, the program restarts. The built year and every year given must
        // exist, and the bound-year checks are skipped.
        if (built) {
            QCOMPARE(p.restarts, 1);
            QVERIFY(YearStore::yearExists(data.dataPath(), built));
            for (int y : years)
                QVERIFY(YearStore::yearExists(data.dataPath(), y));   // nothing else touched
            return;
        }
        // Otherwise the start binds the expected year and shows it without a restart.
        QCOMPARE(p.restarts, 0);
        QCOMPARE(p.session->db.boundYear(), open);
        checkBoundIsShown(p);
        if (warning.isEmpty()) {
            QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
        } else {
            QCOMPARE(p.warnings.size(), 1);
            QVERIFY2(p.warnings.first().contains(warning), qPrintable(p.warnings.first()));
            QVERIFY(p.arabicWarnings.first().contains(QStringLiteral("يجب بناؤها من السنة السابقة")));
        }
        // No year was built in place of the missing one.
        for (int y = open + 1; y <= thisYear(); ++y)
            QVERIFY(!QFileInfo::exists(data.dataPath() + QString::number(y)));
    }

    // A stored path without its final separator opens the real books.
    void storedPathWithoutSeparatorOpensTheBooks()
    {
        // A year with one sale. Its file is detached, so the fixture's connection no longer holds
        // it while the program opens it.
        const int y = thisYear();
        DataDirFixture data({y});
        QVERIFY(data.exec(y, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (12, 'A')"));
        data.session->db.detachFile(data.session->db.yearFile(y));
        QTemporaryDir tmp;
        QString path = data.dataPath();
        // Removes the trailing separator, and the path is stored ending in CR LF.
        path.chop(1);
        writeFile(tmp.path() + QStringLiteral("/cfg/DPath.yyy"), path.toUtf8() + "\r\n");
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"));
        QVERIFY(p.start());
        QCOMPARE(p.restarts, 0);
        QVERIFY(p.warnings.isEmpty());
        QCOMPARE(p.session->db.boundYear(), y);
        checkBoundIsShown(p);
        QVERIFY(p.dm->SaleSTable->open());
        // The one sale written above is found, so the real file was opened and not a new empty
        // one.
        QCOMPARE(p.dm->SaleSTable->recordCount(), 1);
        // No file matching *.old* appears in the year folder.
        QVERIFY(QDir(data.dataPath() + QString::number(y)).entryList({"*.old*"}, QDir::Files).isEmpty());
    }

    // After the first start a missing data directory is asked about; No
    // creates nothing and leaves the start page.
    void missingDataDirectoryIsAsked()
    {
        // The stored path points under a folder that does not exist.
        QTemporaryDir tmp;
        const QString gone = tmp.path() + QStringLiteral("/unplugged disk/books/");
        writeFile(tmp.path() + QStringLiteral("/cfg/DPath.yyy"), gone.toUtf8() + "\r\n");
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"));
        p.answerYes = false;
        QVERIFY(p.start());
        QCOMPARE(p.questions.size(), 1);
        // The question names the path with the platform's separators.
        QVERIFY2(p.questions.first().contains(QDir::toNativeSeparators(gone)), qPrintable(p.questions.first()));
        QVERIFY(p.questions.first().contains("does not exist"));
        // A No answer creates nothing, and the start ends on the About page with no year bound.
        QVERIFY(!QFileInfo::exists(gone));
        QCOMPARE(p.restarts, 0);
        QCOMPARE(p.window->TNote->currentIndex(), int(TabPage::About));
        QCOMPARE(p.session->db.boundYear(), 0);
        checkBoundIsShown(p);
    }

    // A year another workstation holds is reported with its file; nothing
    // is built and the file is not touched.
    void lockedYearIsReported()
    {
        SKIP_ON_SERVER("a year on the server is a schema, not a file another workstation can lock");
        // Shortens the wait on a locked file to one second, so the start reports the lock quickly.
        // The default is restored after the block.
        Database::setBusyTimeoutSeconds(1);
        const int y = thisYear();
        DataDirFixture data({y});
        const QString file = data.session->db.yearFile(y);
        const QString name = QUuid::createUuid().toString();
        {
            // A separate connection with a unique name holds an exclusive transaction on the year
            // file.
            QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            other.setDatabaseName(file);
            QVERIFY(other.open());
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("BEGIN EXCLUSIVE")));
            QTemporaryDir tmp;
            ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
            QVERIFY(p.start());
            QCOMPARE(p.restarts, 0);
            QCOMPARE(p.warnings.size(), 1);
            QVERIFY2(p.warnings.first().contains(QStringLiteral("The file %1 is in use by another workstation")
                                                     .arg(QDir::toNativeSeparators(file))),
                     qPrintable(p.warnings.first()));
            QVERIFY(p.arabicWarnings.first().contains(QStringLiteral("مشغول من جهاز آخر")));
            checkBoundIsShown(p);
            // The lock is released and the connection closed inside the block. removeDatabase runs
            // after the block so that no QSqlDatabase object for that name is left.
            QVERIFY(QSqlQuery(other).exec(QStringLiteral("ROLLBACK")));
            other.close();
        }
        QSqlDatabase::removeDatabase(name);
        Database::setBusyTimeoutSeconds(Database::BusyTimeoutSeconds);
        QVERIFY(YearStore::yearExists(data.dataPath(), y));
        // Only Year.db remains in the year folder; nothing was built or left beside it.
        QCOMPARE(QDir(data.dataPath() + QString::number(y)).entryList(QDir::Files), QStringList{"Year.db"});
    }

    // A till killed in the middle of a write (a power cut) leaves the
    // write's journal beside the file. The next start opens the books as
    // they were before that write, says nothing about it and builds nothing.
    void startsAfterAnInterruptedWrite_data()
    {
        QTest::addColumn<bool>("shared");
        QTest::newRow("year file") << false;
        QTest::newRow("shared file") << true;
    }

    void startsAfterAnInterruptedWrite()
    {
        SKIP_ON_SERVER("a server undoes a cut-off write itself; there is no file to look into");
        // interruptedWriterUnavailable returns the reason the write cannot be cut off here; an
        // empty result means it can.
        if (const QString why = interruptedWriterUnavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(bool, shared);
        const int y = thisYear();
        DataDirFixture data({y});
        // One sale in the year file and one code in the shared file, so both can be counted after
        // the cut.
        QVERIFY(data.exec(y, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (12, 'A')"));
        const QString codes = data.session->db.sqlName(data.session->db.shared(QStringLiteral("CodeTb")));
        QVERIFY(data.session->sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode) VALUES ('A1')").arg(codes)));
        const QString file = shared ? data.session->db.sharedFile() : data.session->db.yearFile(y);
        // Resetting the session releases the files before the write is cut off.
        data.session.reset();   // the fixture's connection lets go of the files
        // Returns an empty string when the cut write left its journal as intended.
        const QString cut = shared ? interruptSharedWrite(file) : interruptYearWrite(file);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));

        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
        QCOMPARE(p.restarts, 0);
        QCOMPARE(p.session->db.boundYear(), y);
        checkBoundIsShown(p);
        // 13 continues from the sale numbered 12 written before the cut, so the cut write changed
        // nothing that the numbering reads.
        QCOMPARE(p.state.NextBillNo, 13);
        QVERIFY(p.dm->SaleSTable->open());
        QCOMPARE(p.dm->SaleSTable->recordCount(), 1);
        QVERIFY(p.dm->CodeTable->open());
        QCOMPARE(p.dm->CodeTable->recordCount(), 1);
        // The journal is gone once the start has opened the file.
        QVERIFY(!QFileInfo::exists(journalOf(file)));
        QCOMPARE(QDir(data.dataPath() + QString::number(y)).entryList(QDir::Files), QStringList{"Year.db"});
    }

    // A write of the change marks killed before it was done leaves its
    // temporary file beside them where temporaries have names; the next
    // start removes it, and nothing that only looks like one.
    void startRemovesLeftTemporaries()
    {
        const int y = thisYear();
        DataDirFixture data({y});
        const QString folder = data.dataPath() + QString::number(y) + QStringLiteral("/");
        const QDateTime hourAgo = QDateTime::currentDateTime().addSecs(-3600);
        QVERIFY(QDir().mkpath(folder));   // on a server the year is a schema, its marks still a file here
        // Both names carry the same hour-old modification time, so only the name tells them apart.
        // The start removes the first and keeps the second.
        for (const char *name : {"Ychanged.txt.XyZabc", "Ychanged.txt.XyZab"}) {
            QFile f(folder + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QVERIFY(f.setFileTime(hourAgo, QFileDevice::FileModificationTime));
        }
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        QVERIFY2(p.warnings.isEmpty(), qPrintable(p.warnings.join('\n')));
        QCOMPARE(p.session->db.boundYear(), y);
        QVERIFY(!QFileInfo::exists(folder + "Ychanged.txt.XyZabc"));
        QVERIFY(QFileInfo::exists(folder + "Ychanged.txt.XyZab"));
    }

    // A damaged shared file is reported; no year is built beside it.
    void damagedSharedFileIsReported()
    {
        QTemporaryDir tmp;
        const QString data = tmp.path() + QStringLiteral("/data/");
        // 8192 bytes of one repeated value, in the place the program expects its shared file.
        writeFile(data + QStringLiteral("Morvane.db"), QByteArray(8192, '\x17'));
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data);
        QVERIFY(p.start());
        QCOMPARE(p.restarts, 0);
        QCOMPARE(p.warnings.size(), 1);
        QVERIFY2(p.warnings.first().contains(QStringLiteral("The file %1 is damaged")
                                                 .arg(QDir::toNativeSeparators(data + "Morvane.db"))),
                 qPrintable(p.warnings.first()));
        QVERIFY(p.arabicWarnings.first().contains(QStringLiteral("تالف")));
        // The damaged file is the only entry left, hidden files included; no year was built beside
        // it.
        QCOMPARE(QDir(data).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList{"Morvane.db"});
    }

    // A first build that fails says why, in the interface language, and the
    // program does not restart.
    void failedFirstBuildSaysWhy_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::addColumn<QString>("english");
        QTest::newRow("full disk") << true << "The disk is full";
        QTest::newRow("data directory not creatable") << false << "could not be created";
    }

    void failedFirstBuildSaysWhy()
    {
        QFETCH(bool, diskFull);
        QFETCH(QString, english);
        QTemporaryDir tmp;
        QString data = tmp.path() + QStringLiteral("/data/");
        // A scratch page limit of 3 makes the build run out of space. In the other row, a plain
        // file stands where a folder is needed, so the data directory cannot be created.
        if (diskFull) {
            NewYear::setScratchPageLimitForTests(3);
        } else {
            writeFile(tmp.path() + QStringLiteral("/file"), "x");
            data = tmp.path() + QStringLiteral("/file/data/");
        }
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data);
        QVERIFY(p.start());
        // Reset right after the start, so a failing check below cannot leave the limit set for
        // later tests.
        NewYear::setScratchPageLimitForTests(0);
        QCOMPARE(p.restarts, 0);
        QVERIFY(p.confirmations.isEmpty());
        QCOMPARE(p.warnings.size(), 1);
        QVERIFY2(p.warnings.first().contains(english), qPrintable(p.warnings.first()));
        // The warning gives the reason itself, not a raw table error from the half-built year.
        QVERIFY(!p.warnings.first().contains("no such table"));
        QVERIFY(!YearStore::yearExists(data, thisYear()));
        if (diskFull) {
            TNewYearForm *form = p.window->NewYearForm;
            QCOMPARE(form->windowTitle(), QStringLiteral("لم يتم بناء السنة الجديدة"));
            QVERIFY(!form->ArMemo->isVisibleTo(form));
            QVERIFY(form->ErrMemo->isVisibleTo(form));
            QVERIFY(form->ErrMemo->toPlainText().contains(QStringLiteral("القرص ممتلئ")));
        }
    }

    void numberingContinuesFromThePreviousYear()
    {
        const int y = thisYear();
        DataDirFixture data({y - 1, y});
        // Pay numbers are stored as text. Numbering continues at 11, so they are compared as
        // numbers; compared as text, '9' would rank above '10'.
        QVERIFY(data.exec(y - 1, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('9', 'A')"));
        QVERIFY(data.exec(y - 1, "Pay", "INSERT INTO %1 (No1, Name) VALUES ('10', 'B')"));
        QVERIFY(data.exec(y - 1, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (620, 'C')"));
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        QCOMPARE(p.state.OpenYear, y);
        QCOMPARE(p.state.NextPayNo, 11);
        // The largest sale number of the previous year, 620, gives 621.
        QCOMPARE(p.state.NextBillNo, 621);
    }

    void protectedTabLeadsToOptions()
    {
        DataDirFixture data({thisYear()});
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        // A protected tab leads to Options and is remembered as the pending tab.
        p.window->GoTab(TabPage::Sum);
        QCOMPARE(p.window->TNote->currentIndex(), int(TabPage::Options));
        QCOMPARE(p.state.PendingTab, int(TabPage::Sum));
        // A tab that needs no password opens with its tables.
        p.window->GoTab(TabPage::Names);
        QCOMPARE(p.window->TNote->currentIndex(), int(TabPage::Names));
        // Only the tables of the shown tab are open.
        QVERIFY(p.dm->NameSTable->isActive());
        QVERIFY(!p.dm->SaleSTable->isActive());
    }

    void menuCommandsWithoutTheirScreenAreDisabled()
    {
        MainWindowFixture m;
        QVERIFY(m.start());
        // Each named action must exist and be disabled. Exit stays enabled, and the address book
        // command switches tabs.
        for (const char *name : {"Calculator1", "ACalculator", "BackUpData1", "ABackUpData", "ProgramHelp1"})
            QVERIFY2(m.action(name) && !m.action(name)->isEnabled(), name);
        QVERIFY(m.action("Exit2")->isEnabled());
        m.action("AddressBook1")->trigger();
        QCOMPARE(m.window->TNote->currentIndex(), int(TabPage::Address));
    }

    void answeringNoKeepsTheProgramOnTheStartPage()
    {
        DataDirFixture data({thisYear()});
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        p.window->GoTab(TabPage::Address);
        QVERIFY(p.dm->AddressTable->isActive());
        p.answerYes = false;
        // A No answer makes close() return false. The window goes back to the start page with
        // every table closed.
        QVERIFY(!p.window->close());
        QCOMPARE(p.questions, QStringList{QStringLiteral("Are You Sure To EXIT program?")});
        QVERIFY(p.window->isVisible());
        QCOMPARE(p.window->TNote->currentIndex(), int(TabPage::About));
        for (Table *t : p.dm->tables())
            QVERIFY2(!t->isActive(), qPrintable(t->objectName()));

        // Yes: the working tables are emptied and the options saved.
        p.answerYes = true;
        // The file is removed first, so finding it afterwards proves the exit with Yes wrote it.
        QFile::remove(data.dataPath() + QStringLiteral("Options.txt"));
        QVERIFY(p.window->close());
        QVERIFY(QFile::exists(data.dataPath() + QStringLiteral("Options.txt")));
    }

    // A damaged options file is said at start, kept aside, and does not
    // open manager mode with an empty password box.
    void damagedOptionsFileIsSaidAtStart()
    {
        const int y = thisYear();
        DataDirFixture data({y});
        const QString options = data.dataPath() + QStringLiteral("Options.txt");
        // The explicit length of 22 keeps the embedded zero bytes, which would otherwise end the
        // string early.
        writeFile(options, QByteArray("Ar\r\n1\r\n\0\0\x01\x02 garbage", 22));
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        QCOMPARE(p.warnings.size(), 1);
        QVERIFY2(p.warnings.first().contains(QStringLiteral("The options file %1 is damaged (binary bytes)")
                                                 .arg(QDir::toNativeSeparators(options))),
                 qPrintable(p.warnings.first()));
        QVERIFY(p.warnings.first().contains("manager mode stays closed"));
        QVERIFY(p.arabicWarnings.first().contains(QStringLiteral("ملف الخيارات")));
        // The damaged file is kept under a name matching Options.txt.damaged-*.
        QCOMPARE(QDir(data.dataPath()).entryList({"Options.txt.damaged-*"}, QDir::Files).size(), 1);
        p.window->GoTab(TabPage::Options);
        // An empty password box does not open manager mode, and the protected tab still leads to
        // Options.
        p.clearPassEdit();
        QVERIFY(!p.window->managerMode());
        p.window->GoTab(TabPage::Sum);
        QCOMPARE(p.window->TNote->currentIndex(), int(TabPage::Options));
    }

    // Options that cannot be saved at exit are said, and the user chooses.
    void failedSaveAtExitIsAsked()
    {
        DataDirFixture data({thisYear()});
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        const QString options = data.dataPath() + QStringLiteral("Options.txt");
        QVERIFY(QFile::remove(options));
        // A folder stands where the options file must be written, so saving at exit fails.
        QVERIFY(QDir().mkpath(options));   // in the way of the file
        p.answerYes = true;
        QStringList saveQuestions;
        // The exit question is always answered Yes. The save question is answered No the first
        // time and Yes the second.
        p.window->askYesNo = [&](const QString &ar, const QString &en) {
            if (en == QLatin1String("Are You Sure To EXIT program?"))
                return true;
            saveQuestions << en;
            // QVERIFY returns void on failure, which a lambda returning bool cannot do, so the
            // checks run in an inner lambda returning void.
            [&] {
                QVERIFY2(en.contains(QStringLiteral("The options could not be saved in")), qPrintable(en));
                QVERIFY(en.contains(QStringLiteral("Exit anyway?")));
                QVERIFY(ar.contains(QStringLiteral("تعذر حفظ الخيارات")));
            }();
            return saveQuestions.size() > 1;   // No first, then Yes
        };
        // After the first No, close() fails and the window stays. The second close is answered Yes
        // and succeeds.
        QVERIFY(!p.window->close());
        QCOMPARE(saveQuestions.size(), 1);
        QVERIFY(p.window->isVisible());
        QVERIFY(p.window->close());
        QCOMPARE(saveQuestions.size(), 2);
    }

    void twoProgramsShareOneDataDirectory()
    {
        const int y = thisYear();
        DataDirFixture data({y});
        QTemporaryDir tmp;
        // Two programs with separate executable and config folders share one data directory.
        ProgramFixture a(tmp.path() + QStringLiteral("/a"), tmp.path() + QStringLiteral("/cfga"), data.dataPath());
        ProgramFixture b(tmp.path() + QStringLiteral("/b"), tmp.path() + QStringLiteral("/cfgb"), data.dataPath());
        QVERIFY(a.start());
        QVERIFY(b.start());
        a.window->GoTab(TabPage::Names);
        b.window->GoTab(TabPage::Names);
        QVERIFY(a.dm->NameSTable->append());
        QVERIFY(a.dm->NameSTable->setValue(QStringLiteral("Name"), QStringLiteral("زبون")));
        QVERIFY(a.dm->NameSTable->post());
        // After a refresh, b sees the customer that a posted.
        QVERIFY(b.dm->NameSTable->refresh());
        QCOMPARE(b.dm->NameSTable->recordCount(), 1);
        QCOMPARE(b.dm->NameSTable->value(QStringLiteral("Name")).toString(), QStringLiteral("زبون"));
        // Neither session's sql log has any entries.
        QVERIFY2(a.session->sql.log().isEmpty(), qPrintable(a.session->sql.log().join('\n')));
        QVERIFY2(b.session->sql.log().isEmpty(), qPrintable(b.session->sql.log().join('\n')));
    }

    void screenshotsInBothLanguages()
    {
        DataDirFixture data({thisYear()});
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe"), tmp.path() + QStringLiteral("/cfg"), data.dataPath());
        QVERIFY(p.start());
        // A fixed size, so comparing against the middle of the window is the same on every
        // machine.
        p.window->resize(1100, 700);
        QApplication::processEvents();
        // What the pictures must show: in Arabic the first tab ("مبيعات",
        // drawn joined) and the first menu at the right end, in English at
        // the left end.
        auto firstTabX = [&p] {
            QTabBar *bar = p.window->TNote->tabBar();
            return bar->mapTo(p.window.get(), bar->tabRect(0).center()).x();
        };
        auto firstMenuX = [&p](QMenuBar *bar) {
            return bar->mapTo(p.window.get(), bar->actionGeometry(bar->actions().first()).center()).x();
        };
        // In Arabic, the first tab and the first menu must lie right of the middle; in English,
        // left of it.
        const int middle = p.window->width() / 2;
        QVERIFY(firstTabX() > middle);
        QVERIFY(firstMenuX(p.window->ArabMenu) > middle);
        QCOMPARE(p.window->TNote->tabText(0), QStringLiteral("مبيعات"));
        const QImage arabic = p.window->grab().toImage();
        QCOMPARE(arabic.size(), p.window->size());
        QVERIFY(arabic.save(testOutputDir() + QStringLiteral("/main_window_ar.png")));

        p.window->SetMyArabic(false);
        QApplication::processEvents();
        QCOMPARE(p.window->layoutDirection(), Qt::LeftToRight);
        QVERIFY(firstTabX() < middle);
        QVERIFY(firstMenuX(p.window->EngMenu) < middle);
        QCOMPARE(p.window->TNote->tabText(0), QStringLiteral("&Sale"));
        const QImage english = p.window->grab().toImage();
        // The two pictures must differ, so the language change did repaint the window.
        QVERIFY(english != arabic);
        QVERIFY(english.save(testOutputDir() + QStringLiteral("/main_window_en.png")));
    }
};

// Creates the application object and runs every slot of the class.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
