#include "app/AppPaths.h"
#include "app/Session.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "ui/gui/LanguageSwitch.h"
#include "ui/gui/UiDump.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Morvane"));
    QApplication::setOrganizationName(QStringLiteral("Morvane"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Morvane: the books of a small shop"));
    parser.addHelpOption();
    QCommandLineOption configOption(QStringLiteral("config"), QStringLiteral("Configuration folder."),
                                    QStringLiteral("DIR"));
    QCommandLineOption dataOption(QStringLiteral("data"), QStringLiteral("Data directory."), QStringLiteral("DIR"));
    QCommandLineOption dumpOption(QStringLiteral("dump-ui"),
                                  QStringLiteral("Write every window, widget and menu as JSON lines to FILE, then exit."),
                                  QStringLiteral("FILE"));
    QCommandLineOption langOption(QStringLiteral("lang"), QStringLiteral("Interface language for --dump-ui: ar or en."),
                                  QStringLiteral("ar|en"));
    parser.addOption(configOption);
    parser.addOption(dataOption);
    parser.addOption(dumpOption);
    parser.addOption(langOption);
    parser.process(app);
    applyInterfaceFont();

    AppState state;
    state.ExeDir = AppPaths::exeDir();
    state.ConfigDir = AppPaths::configDir(parser.value(configOption));
    QDir().mkpath(state.ConfigDir);

    Session session(state);
    if (parser.isSet(dataOption)) {
        QString data = QDir(parser.value(dataOption)).absolutePath();
        if (!data.endsWith(QLatin1Char('/')))
            data += QLatin1Char('/');
        session.forcedDataPath = data;
    }
    TDbForm dataModule(session.db, session.sql, state);

    TStoreForm window(state, session, &dataModule);
    if (parser.isSet(dumpOption)) {
        // Diagnostic: start as usual, apply the language, describe every
        // window and leave without the exit question.
        const QString file = parser.value(dumpOption);
        const QString lang = parser.value(langOption);
        window.restartProgram = [] {};
        window.confirmYes = [](const QString &, const QString &) {};
        window.startupFinished = [&] {
            if (!lang.isEmpty())
                window.SetMyArabic(lang.compare(QLatin1String("en"), Qt::CaseInsensitive) != 0);
            QList<QWidget *> windows;
            for (QWidget *w : QApplication::topLevelWidgets())
                if (!w->parent() && !w->objectName().isEmpty())
                    windows << w;
            const bool ok = dumpUi(windows, file);
            state.NoExitPrompt = true;
            QApplication::exit(ok ? 0 : 1);
        };
    }
    window.showMaximized();
    return app.exec();
}
