#pragma once
#include <QString>
#include <QTemporaryDir>

#include <memory>

// A throwaway PostgreSQL server for one test run: initdb and pg_ctl in a
// temporary folder, a private port and a socket in that folder, nothing
// listening on the network. Run as root (as CI does), the server runs as the
// user postgres. Stopped and removed when the object goes; when the process
// that started it ends without stopping it (killed at a time-out, crashed),
// a watchdog started with it stops it and removes its folder.
class PgServer {
public:
    PgServer();
    ~PgServer();
    PgServer(const PgServer &) = delete;
    PgServer &operator=(const PgServer &) = delete;

    // Whether the server binaries are installed at all; when they are, a
    // server that does not start is a failure, not a reason to skip.
    static bool binariesPresent();
    static QString binDir();

    // A server that syncs every commit to disk as a shop's server does
    // (benchmarks); tests run without syncing. Set before start().
    void setDurable(bool durable) { m_durable = durable; }
    // The process whose end stops the server (this one by default). Set
    // before start().
    void setOwner(qint64 pid) { m_owner = pid; }
    bool start();
    void stop();
    bool isRunning() const { return m_running; }
    QString error() const { return m_error; }

    // A fresh, empty database on the server, and the libpq connection string
    // that reaches it (what a data directory's Server.txt holds). With an
    // ICU locale the database sorts text by that language's rules, as a
    // shop's server set up for its country would.
    QString createDatabase(const QString &name, const QString &icuLocale = QString());
    QString connectionString(const QString &database) const;
    QString socketDir() const { return m_dir ? m_dir->path() : QString(); }
    int port() const { return m_port; }
    // Stops the server at once and starts it again on the same port
    // (a server restarted under a working program).
    bool restart();

private:
    QString serverOptions() const;
    bool run(const QString &program, const QStringList &args, QString *output = nullptr);
    void startWatchdog();

    std::unique_ptr<QTemporaryDir> m_dir;
    int m_port = 0;
    bool m_running = false;
    bool m_asPostgres = false;
    bool m_durable = false;
    qint64 m_owner = 0;
    QString m_user;
    QString m_error;
};
