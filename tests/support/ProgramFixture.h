#pragma once
#include "app/Session.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"

#include <QStringList>
#include <memory>

// One running program's main window, started offscreen on the given folders
// with its questions answered by the test and its restart recorded.
class ProgramFixture {
public:
    ProgramFixture(const QString &exeDir, const QString &configDir, const QString &forcedDataPath = QString());

    // Shows the window and waits until the start-up sequence has run.
    bool start();

    AppState state;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDbForm> dm;
    std::unique_ptr<TStoreForm> window;

    bool answerYes = true;        // the answer to every Yes/No question
    QStringList questions;        // English texts of the questions asked
    QStringList confirmations;    // English texts of the Yes-only boxes
    int restarts = 0;
    bool started = false;
};
