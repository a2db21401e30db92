/*
 * Starts the program: it parses the command line twice, then builds the state, session, data
 * module and main window in that order, and runs the event loop. With --dump-ui it lets start-up
 * finish, applies the requested language and writes every named top-level window to a file. It
 * then exits with 0 or 1, depending on whether the write succeeded.
 */
#include "app/AppPaths.h"
#include "app/Session.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/Paths.h"
#include "ui/gui/InterfaceLanguage.h"
#include "ui/gui/UiDump.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

namespace {

// Each parsing pass makes its own set of these options.
struct ProgramOptions {
    QCommandLineOption config{QStringLiteral("config"), QStringLiteral("Configuration folder."), QStringLiteral("DIR")};
    QCommandLineOption data{QStringLiteral("data"), QStringLiteral("Data directory."), QStringLiteral("DIR")};
    QCommandLineOption dump{QStringLiteral("dump-ui"),
                            QStringLiteral("Write every window, widget and menu as JSON lines to FILE, then exit."),
                            QStringLiteral("FILE")};
    QCommandLineOption lang{QStringLiteral("lang"), QStringLiteral("Interface language for --dump-ui: ar or en."),
                            QStringLiteral("ar|en")};
};

void addOptions(QCommandLineParser &parser, ProgramOptions &options)
{
    parser.setApplicationDescription(QStringLiteral("Morvane: the books of a small shop"));
    parser.addHelpOption();
    parser.addOption(options.config);
    parser.addOption(options.data);
    parser.addOption(options.dump);
    parser.addOption(options.lang);
}

} // namespace

int main(int argc, char **argv)
{
    {
        // --help is answered before any window system is needed, so that it
        // works without a display. Other mistakes are reported below, where
        // the window system's own options (-platform, -reverse ...) are known.
        QCoreApplication commandLineOnly(argc, argv);
        QCommandLineParser parser;
        ProgramOptions options;
        addOptions(parser, options);
        // parse() rather than process(), so that an option only the window system knows is not an
        // error here; only a successful parse with --help shows the help and exits.
        if (parser.parse(commandLineOnly.arguments()) && parser.isSet(QStringLiteral("help")))
            parser.showHelp(0);
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));

    QCommandLineParser parser;
    ProgramOptions options;
    addOptions(parser, options);
    // process() exits with a message on an unknown option; --help was already answered above.
    parser.process(app);
    const QCommandLineOption &configOption = options.config;
    const QCommandLineOption &dataOption = options.data;
    const QCommandLineOption &dumpOption = options.dump;
    const QCommandLineOption &langOption = options.lang;
    applyInterfaceFont();

    AppState state;
    state.ExeDir = AppPaths::exeDir();
    state.ConfigDir = AppPaths::configDir(parser.value(configOption));
    // mkpath also succeeds when the folder already exists.
    QDir().mkpath(state.ConfigDir);

    Session session(state);
    if (parser.isSet(dataOption)) {
        // A relative --data is resolved against the current directory at start-up.
        session.forcedDataPath = Paths::withSeparator(QDir(parser.value(dataOption)).absolutePath());
    }
    TDbForm dataModule(session.db, session.sql, state);

    TStoreForm window(state, session, &dataModule);
    if (parser.isSet(dumpOption)) {
        // Diagnostic: start as usual, apply the language, describe every
        // window with its dialogs and leave without the exit question.
        const QString file = parser.value(dumpOption);
        const QString lang = parser.value(langOption);
        // The dump must run unattended, so restarts and confirmation questions do nothing.
        window.restartProgram = [] {};
        window.confirmYes = [](const QString &, const QString &) {};
        window.startupFinished = [&] {
            // Made before the language is applied, so that they read in it.
            window.makeOnDemandDialogs();
            if (!lang.isEmpty())
                window.SetMyArabic(lang.compare(QLatin1String("en"), Qt::CaseInsensitive) != 0);
            QList<QWidget *> windows;
            // Only windows without a parent and with an object name are described.
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!w->parent() && !w->objectName().isEmpty())
                    windows << w;
            const bool ok = dumpUi(windows, file);
            // Set before exiting, so that the window closes without the exit question.
            state.NoExitPrompt = true;
            QApplication::exit(ok ? 0 : 1);
        };
    }
    window.showMaximized();
    return app.exec();
}
