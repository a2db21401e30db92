/*
 * Builds the program's real main window on test folders and swaps its dialog, restart and start-up
 * hooks for lambdas that record what happened. The constructor fills state and then creates
 * Session, TDbForm and TStoreForm in that order, each from the ones before. start shows the window
 * and waits for the flag the start-up hook sets. ShopDataDir writes a data directory holding the
 * first year before any window exists. MainWindowFixture lists it as its first base so its folders
 * are ready when ProgramFixture is built.
 */
#include "ProgramFixture.h"

#include "TestEngine.h"
#include "TestSupport.h"

#include "data/NewYear.h"
#include "data/OptionsFile.h"
#include "data/Paths.h"
#include "ui/gui/InterfaceLanguage.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QTest>

ProgramFixture::ProgramFixture(const QString &exeDir, const QString &configDir, const QString &forcedDataPath)
{
    state.ExeDir = Paths::withSeparator(exeDir);
    state.ConfigDir = configDir;
    // The program's clock is pinned to the test date, so date-dependent behaviour repeats from run
    // to run.
    state.clock.setToday(testToday());
    applyInterfaceFont();   // as the program does before it builds its windows
    QDir().mkpath(state.ExeDir);
    QDir().mkpath(configDir);
    session = std::make_unique<Session>(state);
    session->forcedDataPath = forcedDataPath;
    // dm needs the session's db and sql, and window needs both session and dm, so this order is
    // required.
    dm = std::make_unique<TDbForm>(session->db, session->sql, state);
    window = std::make_unique<TStoreForm>(state, *session, dm.get());
    tab = window->optionsTab;
    window->restartProgram = [this] { ++restarts; };
    // Every question gets answerYes, and its English text is recorded for the test to check.
    window->askYesNo = [this](const QString &, const QString &en) {
        questions << en;
        return answerYes;
    };
    window->confirmYes = [this](const QString &, const QString &en) { confirmations << en; };
    window->warnUser = [this](const QString &ar, const QString &en) {
        warnings << en;
        arabicWarnings << ar;
    };
    window->readReport = [this](QDialog &report) { reports << report.windowTitle(); };
    window->startupFinished = [this] { started = true; };
}

ProgramFixture::~ProgramFixture()
{
    if (window) {
        // Set before close so closing asks nothing and saves nothing.
        state.NoExitPrompt = true;   // no question, no saving at the end of a test
        window->close();
    }
}

bool ProgramFixture::start()
{
    window->resize(startSize);
    window->show();
    // Shortcuts reach only the active window. Start-up runs as the first
    // event after showing and may close the window (a restart), so waiting
    // stops as soon as the window is active or start-up has run.
    QApplication::setActiveWindow(window.get());
    // Up to 5 s for the window to become active or start-up to run, then up to 20 s more for
    // start-up; if start-up already ran, the second wait returns at once.
    const bool activeOrStarted = QTest::qWaitFor(
        [this] { return started || QApplication::activeWindow() == window.get(); }, 5000);
    if (!activeOrStarted)
        return false;
    return QTest::qWaitFor([this] { return started; }, 20000);
}

QLineEdit *ProgramFixture::passEdit() const { return window->PassEdit; }

QAction *ProgramFixture::action(const char *name) const
{
    return window->findChild<QAction *>(QLatin1String(name));
}

void ProgramFixture::typeText(QWidget *w, const QString &text)
{
    // Each character is sent as event text with Key_unknown, so characters without a key code,
    // Arabic ones too, still arrive as typed text.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

void ProgramFixture::clearPassEdit()
{
    passEdit()->setFocus();
    passEdit()->selectAll();
    QTest::keyClick(passEdit(), Qt::Key_Delete);
}

// The year is built through a local Session on its own AppState, which is gone before the
// fixture's program opens the folder.
ShopDataDir::ShopDataDir(const std::function<void(AppState &)> &prepare) : year(testYear())
{
    dataPath = dir.path() + QStringLiteral("/data/");
    configDir = dir.path() + QStringLiteral("/config");
    QDir().mkpath(configDir);
    AppState setup;
    setup.ConfigDir = configDir;
    setup.DataPath = dataPath;
    // On the server engine this writes the server file, so CreateData builds the books there and
    // not in SQLite files.
    TestEngine::prepareDataDir(dataPath);
    Session s(setup);
    s.CreateData();
    if (!NewYear::buildFirstYear(s.db, s.sql, s.creator, year).ok)
        qFatal("cannot build the year");
    // Options files are written only when prepare is given; otherwise the folder keeps what
    // CreateData and the year build left.
    if (prepare) {
        prepare(setup);
        if (!saveOptionsFiles(setup, dataPath))
            qFatal("cannot write the options");
    }
}

// Bases are built in declaration order, so dir, configDir and dataPath exist before ProgramFixture
// uses them.
MainWindowFixture::MainWindowFixture(const std::function<void(AppState &)> &prepare)
    : ShopDataDir(prepare), ProgramFixture(dir.path() + QStringLiteral("/exe"), configDir, dataPath)
{
}

AppState MainWindowFixture::reloaded() const
{
    AppState fresh;
    loadOptionsFiles(fresh, dataPath);
    return fresh;
}

QByteArray MainWindowFixture::optionsFileBytes() const
{
    QFile f(optionsFilePath(dataPath, OptionsFileName::Options));
    // An unreadable or missing options file gives empty bytes.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
