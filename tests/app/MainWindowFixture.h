#pragma once
// The real main window on a fresh data directory, started as the program
// starts it, with its Options tab. Questions and the restart are answered by
// the test.
#include "app/Session.h"
#include "app/gui/OptionsTab.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/NewYear.h"
#include "data/OptionsFile.h"

#include <QDate>
#include <QDir>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

struct MainWindowFixture {
    QTemporaryDir dir;
    QString dataPath;
    int year = QDate::currentDate().year();
    AppState state;
    std::unique_ptr<Session> session;
    std::unique_ptr<TDbForm> dm;
    std::unique_ptr<TStoreForm> window;
    OptionsTab *tab = nullptr;
    bool answerExit = true;
    int restarts = 0;

    // Makes the data directory with the current year; `prepare` edits the
    // options that are written there before the program starts.
    explicit MainWindowFixture(const std::function<void(AppState &)> &prepare = {})
    {
        dataPath = dir.path() + QStringLiteral("/data/");
        const QString config = dir.path() + QStringLiteral("/config");
        QDir().mkpath(config);
        {
            AppState setup;
            setup.ConfigDir = config;
            setup.DataPath = dataPath;
            Session s(setup);
            s.CreateData();
            if (!NewYear::buildFirstYear(s.db, s.sql, s.creator, year))
                qFatal("cannot build the year");
            if (prepare) {
                prepare(setup);
                if (!saveOptionsFiles(setup, dataPath))
                    qFatal("cannot write the options");
            }
        }
        state.ConfigDir = config;
        session = std::make_unique<Session>(state);
        session->forcedDataPath = dataPath;
        dm = std::make_unique<TDbForm>(session->db, session->sql, state);
        session->bindSharedObjects = [this] { dm->bindShared(); };
        session->bindYearObjects = [this] { dm->bindYear(state.OpenYear); };
        window = std::make_unique<TStoreForm>(state, *session, dm.get());
        window->askYesNo = [this](const QString &, const QString &) { return answerExit; };
        window->confirmYes = [](const QString &, const QString &) {};
        window->restartProgram = [this] { ++restarts; };
        tab = window->findChild<OptionsTab *>();
        if (!tab)
            tab = new OptionsTab(*window);
    }

    ~MainWindowFixture()
    {
        if (window) {
            state.NoExitPrompt = true;   // no question, no saving at the end of a test
            window->close();
        }
    }

    // Shows the window and waits for the start-up to bind the year.
    bool start()
    {
        window->resize(1100, 760);
        window->show();
        if (!QTest::qWaitFor([this] { return session->db.boundYear() == year; }, 10000))
            return false;
        tab->showOptions();
        return true;
    }

    QLineEdit *passEdit() const { return window->PassEdit; }

    template<typename T = QWidget>
    T *control(const char *name) const
    {
        auto *w = window->findChild<T *>(QLatin1String(name));
        if (!w)
            qFatal("no control %s", name);
        return w;
    }

    // Types into a widget one character at a time (Arabic too), as keys.
    static void typeText(QWidget *w, const QString &text)
    {
        for (const QChar ch : text)
            QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
    }

    // Empties PassEdit the way a user does.
    void clearPassEdit()
    {
        passEdit()->setFocus();
        passEdit()->selectAll();
        QTest::keyClick(passEdit(), Qt::Key_Delete);
    }

    // What the options files hold now, read as the next start reads them.
    AppState reloaded() const
    {
        AppState fresh;
        loadOptionsFiles(fresh, dataPath);
        return fresh;
    }

    QByteArray optionsFileBytes() const
    {
        QFile f(optionsFilePath(dataPath, OptionsFileName::Options));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};
