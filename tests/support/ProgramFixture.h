#pragma once
#include "app/Session.h"
#include "app/gui/OptionsTab.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"

#include <QSize>
#include <QStringList>
#include <QTemporaryDir>
#include <functional>
#include <memory>

class QAction;
class QLineEdit;

// One running program's main window, started offscreen on the given folders
// with its questions answered by the test and its restart recorded.
class ProgramFixture {
public:
    ProgramFixture(const QString &exeDir, const QString &configDir, const QString &forcedDataPath = QString());
    virtual ~ProgramFixture();

    // Shows the window and waits until the start-up sequence has run.
    bool start();

    AppState state;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDbForm> dm;
    std::unique_ptr<TStoreForm> window;
    OptionsTab *tab = nullptr;

    bool answerYes = true;        // the answer to every Yes/No question
    QStringList questions;        // English texts of the questions asked
    QStringList confirmations;    // English texts of the Yes-only boxes
    QStringList warnings;         // English texts of the error boxes
    QStringList arabicWarnings;   // and their Arabic texts
    QStringList reports;          // titles of the reports shown to be read (left on screen)
    int restarts = 0;
    bool started = false;
    QSize startSize{1100, 760};   // the window's size when start() shows it

    QLineEdit *passEdit() const;
    QAction *action(const char *name) const;
    // A control of the window by object name; the test stops when it is missing.
    template<typename T = QWidget>
    T *control(const char *name) const
    {
        auto *w = window->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }
    // Types into a widget one character at a time (Arabic too), as keys.
    static void typeText(QWidget *w, const QString &text);
    // Empties PassEdit the way a user does.
    void clearPassEdit();
};

// A fresh data directory holding the current year, written before the
// program starts, on the run's engine; `prepare` may change the options stored there.
struct ShopDataDir {
    explicit ShopDataDir(const std::function<void(AppState &)> &prepare = {});
    QTemporaryDir dir;
    QString dataPath;
    QString configDir;
    int year;
};

// The real main window on a fresh data directory, started as the program
// starts it.
struct MainWindowFixture : ShopDataDir, ProgramFixture {
    explicit MainWindowFixture(const std::function<void(AppState &)> &prepare = {});

    // What the options files hold now, read as the next start reads them.
    AppState reloaded() const;
    QByteArray optionsFileBytes() const;
};
