#include "ProgramFixture.h"

#include <QDir>
#include <QTest>

ProgramFixture::ProgramFixture(const QString &exeDir, const QString &configDir, const QString &forcedDataPath)
{
    state.ExeDir = exeDir.endsWith(QLatin1Char('/')) ? exeDir : exeDir + QLatin1Char('/');
    state.ConfigDir = configDir;
    QDir().mkpath(state.ExeDir);
    QDir().mkpath(configDir);
    session = std::make_unique<Session>(state);
    session->forcedDataPath = forcedDataPath;
    dm = std::make_unique<TDbForm>(session->db, session->sql, state);
    window = std::make_unique<TStoreForm>(state, *session, dm.get());
    window->restartProgram = [this] { ++restarts; };
    window->askYesNo = [this](const QString &, const QString &en) {
        questions << en;
        return answerYes;
    };
    window->confirmYes = [this](const QString &, const QString &en) { confirmations << en; };
    window->startupFinished = [this] { started = true; };
}

bool ProgramFixture::start()
{
    window->show();
    return QTest::qWaitFor([this] { return started; }, 20000);
}
