/*
 * Runs a throwaway PostgreSQL cluster for tests. binDir finds initdb and pg_ctl, and start makes a
 * temporary folder, runs initdb, tries pg_ctl start on random ports and then launches a detached
 * shell watchdog. Every program call goes through run, which wraps it in runuser when the process
 * is root and puts failures in m_error. serverOptions, connectionString, restart and stop all read
 * m_dir, m_port and m_user, so they need a successful start. createDatabase connects to the
 * postgres database over the socket to drop and recreate a named database.
 */
#include "PgServer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QUuid>

#include <unistd.h>

// PATH is used only when both programs are on it; the canonical path follows symlinks so the
// folder returned is the one that really holds pg_ctl.
QString PgServer::binDir()
{
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("pg_ctl"));
    if (!onPath.isEmpty() && !QStandardPaths::findExecutable(QStringLiteral("initdb")).isEmpty())
        return QFileInfo(QFileInfo(onPath).canonicalFilePath()).absolutePath();
    // Debian keeps the server programs out of PATH.
    QDir versions(QStringLiteral("/usr/lib/postgresql"));
    QStringList found = versions.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
    // Sorted by number, highest first, so "16" comes before "9", the reverse of a name sort; names
    // that are not numbers convert to 0 and come last.
    std::sort(found.begin(), found.end(), [](const QString &a, const QString &b) { return a.toInt() > b.toInt(); });
    for (const QString &v : found) {
        const QString bin = versions.filePath(v + QStringLiteral("/bin"));
        if (QFileInfo::exists(bin + QStringLiteral("/initdb")) && QFileInfo::exists(bin + QStringLiteral("/pg_ctl")))
            return bin;
    }
    return {};
}

bool PgServer::binariesPresent() { return !binDir().isEmpty(); }

PgServer::PgServer() = default;

PgServer::~PgServer() { stop(); }

bool PgServer::run(const QString &program, const QStringList &args, QString *output)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    QString exe = QDir(binDir()).filePath(program);
    QStringList a = args;
    // As root the call becomes runuser -u postgres -- <program> <args>, so the server programs run
    // as postgres.
    if (m_asPostgres) {
        a.prepend(exe);
        a.prepend(QStringLiteral("--"));
        a.prepend(QStringLiteral("postgres"));
        a.prepend(QStringLiteral("-u"));
        exe = QStringLiteral("runuser");
    }
    p.start(exe, a);
    // After 60 s the program is killed and awaited so no child stays behind.
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        m_error = program + QStringLiteral(" did not finish");
        return false;
    }
    const QString out = QString::fromLocal8Bit(p.readAll());
    if (output)
        *output = out;
    // A crash and a non-zero exit both fail, with the merged output kept as the error text.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        m_error = program + QStringLiteral(": ") + out.trimmed();
        return false;
    }
    return true;
}

bool PgServer::start()
{
    if (m_running)
        return true;
    const QString bin = binDir();
    if (bin.isEmpty()) {
        m_error = QStringLiteral("the PostgreSQL server programs (initdb, pg_ctl) are not installed");
        return false;
    }
    // QTemporaryDir replaces the XXXXXX with unique characters and removes the folder when m_dir
    // is destroyed.
    m_dir = std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/morvane-pg-XXXXXX"));
    if (!m_dir->isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    // The server refuses to run as root.
    m_asPostgres = ::geteuid() == 0;
    // The same name is the cluster's superuser given to initdb -U and the user in every connection
    // string.
    m_user = m_asPostgres ? QStringLiteral("postgres") : qEnvironmentVariable("USER", QStringLiteral("postgres"));
    if (m_asPostgres) {
        // The postgres user must own the folder to create the data folder, log and socket in it.
        QProcess::execute(QStringLiteral("chown"), {QStringLiteral("postgres"), m_dir->path()});
    }
    const QString data = m_dir->path() + QStringLiteral("/data");
    // Trust authentication lets connections in without a password; --no-sync skips flushing the
    // new cluster to disk.
    if (!run(QStringLiteral("initdb"), {QStringLiteral("-D"), data, QStringLiteral("--no-sync"), QStringLiteral("-A"),
                                        QStringLiteral("trust"), QStringLiteral("-U"), m_user, QStringLiteral("-E"),
                                        QStringLiteral("UTF8"), QStringLiteral("--locale=C")}))
        return false;
    // A private port; another run on the machine may hold one, so a few are tried.
    for (int attempt = 0; attempt < 5 && !m_running; ++attempt) {
        // bounded(30000) gives 0 to 29999, so ports fall between 20000 and 49999.
        m_port = 20000 + int(QRandomGenerator::global()->bounded(30000));
        m_running = run(QStringLiteral("pg_ctl"),
                        {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir->path() + QStringLiteral("/log"),
                         QStringLiteral("-o"),
                         serverOptions(),
                         QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30")});
    }
    if (m_running)
        startWatchdog();
    return m_running;
}

void PgServer::startWatchdog()
{
    // A process killed at a test's time-out never runs the destructor: its
    // server would go on running, holding memory and a port, and its folder
    // would stay. The watchdog waits for the owner to end and then stops
    // the server and removes the folder (both long gone after a normal end).
    const QString script = QStringLiteral(
        "while kill -0 \"$1\" 2>/dev/null; do sleep 1; done; "
        "if [ -f \"$3/postmaster.pid\" ]; then "
        "if [ -n \"$5\" ]; then runuser -u \"$5\" -- \"$2\" -D \"$3\" stop -m immediate -w; "
        "else \"$2\" -D \"$3\" stop -m immediate -w; fi; fi >/dev/null 2>&1; "
        "rm -rf -- \"$4\"");
    // Any m_owner of 0 or less means this process.
    const qint64 owner = m_owner > 0 ? m_owner : QCoreApplication::applicationPid();
    QProcess watchdog;
    watchdog.setProgram(QStringLiteral("sh"));
    // The script's positional values: $0 a process name, $1 the owner pid, $2 pg_ctl, $3 the data
    // folder, $4 the temporary folder, $5 the user to run as, or empty.
    watchdog.setArguments({QStringLiteral("-c"), script, QStringLiteral("morvane-pg-watchdog"), QString::number(owner),
                           QDir(binDir()).filePath(QStringLiteral("pg_ctl")), m_dir->path() + QStringLiteral("/data"),
                           m_dir->path(), m_asPostgres ? QStringLiteral("postgres") : QString()});
    // Not on the test's own output: whatever reads it (CTest) would wait
    // for the watchdog as well.
    watchdog.setStandardInputFile(QProcess::nullDevice());
    watchdog.setStandardOutputFile(QProcess::nullDevice());
    watchdog.setStandardErrorFile(QProcess::nullDevice());
    // Detached, the shell outlives both this QProcess object and the test process.
    watchdog.startDetached();
}

QString PgServer::serverOptions() const
{
    // -k puts the socket in the temporary folder and an empty listen_addresses opens no TCP port,
    // so clients connect only through that socket.
    QString o = QStringLiteral("-p %1 -k %2 -c listen_addresses=''").arg(m_port).arg(m_dir->path());
    if (!m_durable)
        o += QStringLiteral(" -c fsync=off");
    return o;
}

void PgServer::stop()
{
    if (!m_running)
        return;
    // Immediate mode stops without a checkpoint; m_running is cleared whatever pg_ctl returns.
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), m_dir->path() + QStringLiteral("/data"), QStringLiteral("stop"),
                                   QStringLiteral("-m"), QStringLiteral("immediate"), QStringLiteral("-w")});
    m_running = false;
}

bool PgServer::restart()
{
    if (!m_running)
        return false;
    const QString data = m_dir->path() + QStringLiteral("/data");
    // The result of the stop is not checked; the start reuses m_port through serverOptions, so the
    // connection strings already handed out still apply.
    run(QStringLiteral("pg_ctl"), {QStringLiteral("-D"), data, QStringLiteral("stop"), QStringLiteral("-m"),
                                   QStringLiteral("immediate"), QStringLiteral("-w")});
    return run(QStringLiteral("pg_ctl"),
               {QStringLiteral("-D"), data, QStringLiteral("-l"), m_dir->path() + QStringLiteral("/log"),
                QStringLiteral("-o"),
                serverOptions(),
                QStringLiteral("start"), QStringLiteral("-w"), QStringLiteral("-t"), QStringLiteral("30")});
}

QString PgServer::connectionString(const QString &database) const
{
    // A host that is a folder path makes libpq use the Unix socket in that folder.
    return QStringLiteral("host=%1 port=%2 dbname=%3 user=%4").arg(socketDir()).arg(m_port).arg(database, m_user);
}

QString PgServer::createDatabase(const QString &name, const QString &icuLocale)
{
    // A unique connection name keeps this registration apart from any other QSqlDatabase
    // connection.
    const QString connection = QStringLiteral("pgserver-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
        db.setConnectOptions(connectionString(QStringLiteral("postgres")));
        if (db.open()) {
            QSqlQuery q(db);
            q.exec(QStringLiteral("SET client_min_messages = warning"));
            q.exec(QStringLiteral("DROP DATABASE IF EXISTS \"%1\"").arg(name));
            // Cloning template0 allows an encoding and locale that differ from template1's.
            QString create = QStringLiteral("CREATE DATABASE \"%1\" TEMPLATE template0 ENCODING 'UTF8'").arg(name);
            if (!icuLocale.isEmpty())
                create += QStringLiteral(" LOCALE_PROVIDER icu ICU_LOCALE '%1'").arg(icuLocale);
            ok = q.exec(create);
            if (!ok)
                m_error = q.lastError().text();
        } else {
            m_error = db.lastError().text();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    // On failure the result is empty and m_error holds the reason.
    return ok ? connectionString(name) : QString();
}
