#include "data/Database.h"
#include "data/Paths.h"
#include "data/SqliteFileProbe.h"

#include "data/Table.h"

#include <QAtomicInt>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

#include <algorithm>

namespace {

QString canonical(const QString &file)
{
    return QDir::cleanPath(QFileInfo(file).absoluteFilePath());
}

using Paths::withSeparator;

int g_busyTimeoutSeconds = Database::BusyTimeoutSeconds;

QString uniqueConnectionName(const char *prefix)
{
    return QString::fromLatin1(prefix) + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

} // namespace

int Database::busyTimeoutSeconds() { return g_busyTimeoutSeconds; }

void Database::setBusyTimeoutSeconds(int seconds) { g_busyTimeoutSeconds = seconds; }

Database::Database() { connectTo(QString()); }

void Database::connectTo(const QString &server)
{
    if (m_db.isValid()) {
        forgetPrepared();
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_aliases.clear();
    forgetSchemaNames();
    m_broken = false;
    m_commitInDoubt = false;
    m_server = server;
    m_connectionName = uniqueConnectionName("morvane-");
    m_lastError.clear();
    if (server.isEmpty()) {
        m_dialect = std::make_unique<SqliteDialect>();
        m_workingSchema = QStringLiteral("temp");
        m_db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        // The main schema is private memory; every file is attached, so that
        // the data directory can change without losing the working tables'
        // connection.
        m_db.setDatabaseName(QStringLiteral(":memory:"));
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1")
                                   .arg(g_busyTimeoutSeconds * 1000));
    } else {
        m_dialect = std::make_unique<PostgresDialect>();
        m_workingSchema = PostgresDialect::workingSchema();
        m_db = QSqlDatabase::addDatabase(m_dialect->driverName(), m_connectionName);
        m_db.setConnectOptions(server);
    }
    if (!m_db.open())
        m_lastError = m_db.lastError().text().simplified();
    else if (!server.isEmpty())
        // A writer waits for another workstation's lock as long as on SQLite.
        exec(QStringLiteral("SET lock_timeout = '%1s'").arg(g_busyTimeoutSeconds));
}

QString Database::serverOf(const QString &dataPath)
{
    if (dataPath.isEmpty())
        return {};
    QFile f(withSeparator(dataPath) + serverFileName());
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // One connection string; blank lines and lines starting with # are notes.
    for (const QString &line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString t = line.trimmed();
        if (!t.isEmpty() && !t.startsWith(QLatin1Char('#')))
            return t;
    }
    return {};
}

QString Database::serverNameOf(const QString &connectionString)
{
    QString host, port, service;
    for (const QString &part : connectionString.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString key = part.section(QLatin1Char('='), 0, 0).trimmed();
        const QString value = part.section(QLatin1Char('='), 1).trimmed();
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            host = value;
        else if (key == QLatin1String("port"))
            port = value;
        else if (key == QLatin1String("service"))
            service = value;
    }
    if (!service.isEmpty())
        return service;
    if (host.isEmpty())
        host = QStringLiteral("localhost");
    return port.isEmpty() ? host : host + QLatin1Char(':') + port;
}

Notice Database::connectionLostNotice() const
{
    const QString name = serverName();
    if (m_commitInDoubt)
        return {QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات %1 أثناء حفظ العمل، فربما حُفظ وربما لم يُحفظ. راجعه "
                               "قبل إدخاله مرة أخرى.").arg(name),
                QStringLiteral("The connection to the database server %1 was lost while the work was being stored: it "
                               "may or may not have been stored. Look at it before entering it again.").arg(name)};
    return {QStringLiteral("انقطع الاتصال بخادم قاعدة البيانات %1. لم يُحفظ شيء من العمل الجاري؛ أعد المحاولة بعد عودة "
                           "الخادم.").arg(name),
            QStringLiteral("The connection to the database server %1 was lost. Nothing of the work in progress was "
                           "stored; try again when the server is back.").arg(name)};
}

QString Database::serverSchema(const QString &dataPath, const QString &file)
{
    const QString rel = QDir(withSeparator(dataPath)).relativeFilePath(canonical(file));
    if (rel.compare(sharedFileName(), Qt::CaseInsensitive) == 0)
        return QStringLiteral("shared");
    const QStringList parts = rel.split(QLatin1Char('/'));
    if (parts.size() != 2 || parts[1].compare(yearFileName(), Qt::CaseInsensitive) != 0 || parts[0].startsWith(QLatin1String("..")))
        return {};
    bool digits = !parts[0].isEmpty();
    for (const QChar c : parts[0])
        digits = digits && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (digits)
        return QStringLiteral("y") + parts[0];
    // Any other folder (a year being built): a name of letters, digits and _.
    QString name = QStringLiteral("w_");
    for (const QChar c : parts[0].toLower())
        name += (c.isLetterOrNumber() && c.unicode() < 128) ? c : QLatin1Char('_');
    return name.left(63);
}

Database::~Database()
{
    while (m_depth > 0)
        rollback();
    forgetPrepared();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_connectionName);
}

bool Database::isOpen() const { return m_db.isOpen(); }

void Database::noteFailure(const QSqlError &error)
{
    if (isServer() && error.isValid() && m_dialect->classify(error) == SqlErrorClass::ConnectionLost) {
        m_broken = true;
        if (m_depth > 0)
            m_unitLost = true;
    }
}

QStringList Database::workingTablesInUse() const
{
    QStringList names;
    for (const Table *t : m_tables)
        if (t->isActive() && t->ref().isWorking() && !names.contains(t->ref().table, Qt::CaseInsensitive))
            names << t->ref().table;
    return names;
}

bool Database::checkConnection()
{
    if (!isServer())
        return true;
    if (m_broken)
        return false;
    // The driver still calls a connection the server dropped open; only a
    // statement finds out. The server answers any failure of its own with a
    // state code; a bare query failing without one never reached it.
    QSqlQuery q(m_db);
    if (!m_db.isOpen() || !q.exec(QStringLiteral("SELECT 1"))) {
        noteFailure(q.lastError());
        if (q.lastError().nativeErrorCode().isEmpty()) {
            m_broken = true;
            if (m_depth > 0)
                m_unitLost = true;
        }
    }
    return !m_broken;
}

QSqlDatabase Database::connection()
{
    if (m_broken && m_depth == 0)
        reconnect();
    return m_db;
}

bool Database::reconnect()
{
    if (!isServer() || !m_broken || m_depth > 0 || m_reconnecting)
        return !m_broken;
    // A server that is still away is not asked again at every statement.
    if (m_lastReconnect.isValid() && m_lastReconnect.elapsed() < 3000)
        return false;
    m_reconnecting = true;
    // Statements prepared on the old connection do not exist on the new one.
    forgetPrepared();
    m_aliases.clear();
    forgetSchemaNames();
    m_db.close();
    if (!m_db.open()) {
        m_lastError = m_db.lastError().text().simplified();
        m_lastReconnect.start();
        m_reconnecting = false;
        return false;
    }
    m_broken = false;
    m_lastReconnect.invalidate();
    exec(QStringLiteral("SET lock_timeout = '%1s'").arg(g_busyTimeoutSeconds));
    // The same schemas as before, reached again.
    if (!m_dataPath.isEmpty() && storageExists(sharedFile()))
        schemaFor(sharedFile(), false);
    if (m_boundYear > 0 && !m_dataPath.isEmpty() && storageExists(yearFile(m_boundYear)))
        schemaFor(yearFile(m_boundYear), false);
    // The connection's temporary tables went with the old one.
    if (afterReconnect)
        afterReconnect();
    m_reconnecting = false;
    return !m_broken;
}

void Database::relistWorkingTables()
{
    const auto tables = m_tables;
    for (Table *t : tables)
        if (m_tables.contains(t) && t->ref().isWorking())
            t->storageRolledBack(m_depth);
}

bool Database::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (q.exec(sql))
        return true;
    m_lastError = q.lastError().text().simplified();
    noteFailure(q.lastError());
    return false;
}

void Database::setDataPath(const QString &dataPath)
{
    const QString path = withSeparator(dataPath);
    if (path == m_dataPath)
        return;
    detachAll();
    // The working tables belong to the data directory they were built for.
    dropWorkingTables();
    m_dataPath = path;
    m_boundYear = 0;
    const QString server = serverOf(m_dataPath);
    if (server != m_server)
        connectTo(server);
    // Attached now, so that no unit of work has to attach it mid-transaction.
    if (!m_dataPath.isEmpty() && storageExists(sharedFile()))
        schemaFor(sharedFile(), false);
}

void Database::dropWorkingTables()
{
    QSqlQuery q(m_db);
    QStringList temps;
    if (q.exec(m_dialect->listTablesQuery(workingSchema())))
        while (q.next())
            temps << q.value(0).toString();
    for (const auto &t : temps)
        exec(QStringLiteral("DROP TABLE %1").arg(m_dialect->qualified(workingSchema(), t)));
}

bool Database::storageExists(const QString &file)
{
    if (!isServer())
        return QFileInfo::exists(file);
    const QString schema = serverSchema(m_dataPath, file);
    if (schema.isEmpty())
        return false;
    return keptFindsRow(QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = ?"), {schema});
}

void Database::bindYear(int year)
{
    if (m_boundYear > 0)
        detachFile(yearFile(m_boundYear));
    m_boundYear = year;
    // The year's file is attached when the year is bound: SQLite cannot
    // attach inside a transaction, and a unit of work must never find its
    // tables unreachable.
    if (year > 0 && !m_dataPath.isEmpty() && m_depth == 0 && storageExists(yearFile(year)))
        schemaFor(yearFile(year), false);
}

QString Database::sharedFile() const { return m_dataPath + sharedFileName(); }

QString Database::yearDir(int year) const { return m_dataPath + QString::number(year); }

QString Database::yearFile(int year) const { return yearFileIn(yearDir(year)); }

QString Database::yearFileIn(const QString &yearDir)
{
    return withSeparator(yearDir) + yearFileName();
}

TableRef Database::refFor(const TableDef &def) const
{
    switch (def.scope) {
    case TableScope::Shared: return shared(def.name);
    case TableScope::Year: return year(def.name);
    case TableScope::Work: return working(def.name);
    }
    return {};
}

QString Database::schemaFor(const QString &file, bool createFile)
{
    if (file.isEmpty())
        return workingSchema();
    if (m_dataPath.isEmpty() && !QFileInfo(file).isAbsolute())
        return {};
    // Every read names its table, so the path as the caller gave it is
    // looked up before it is made canonical.
    if (auto it = m_schemaOfPath.constFind(file); it != m_schemaOfPath.constEnd())
        return *it;
    const QString key = canonical(file);
    if (auto it = m_aliases.constFind(key); it != m_aliases.constEnd()) {
        m_schemaOfPath.insert(file, *it);
        return *it;
    }
    if (isServer()) {
        // Every schema is in the one database: nothing to attach, and a
        // schema may be made inside a transaction (it then comes and goes
        // with it).
        const QString schema = serverSchema(m_dataPath, file);
        if (schema.isEmpty()) {
            m_lastError = QStringLiteral("%1 is not a file of the data directory").arg(file);
            return {};
        }
        bool made = false;
        if (!storageExists(file)) {
            if (!createFile || !exec(QStringLiteral("CREATE SCHEMA IF NOT EXISTS %1").arg(SqlDialect::quoteIdentifier(schema))))
                return {};
            made = true;
        }
        // A schema made inside a unit goes again if the unit rolls back.
        if (m_depth == 0 || !made) {
            m_aliases.insert(key, schema);
            m_schemaOfPath.insert(file, schema);
        }
        return schema;
    }
    if (m_depth > 0) {
        m_lastError = QStringLiteral("cannot open %1 inside a transaction").arg(file);
        return {};
    }
    if (!QFileInfo::exists(key)) {
        if (!createFile)
            return {};
        QDir().mkpath(QFileInfo(key).absolutePath());
    }
    QString alias;
    if (key == canonical(sharedFile()))
        alias = QStringLiteral("shared");
    else if (m_boundYear > 0 && key == canonical(yearFile(m_boundYear)))
        alias = QStringLiteral("year");
    else
        alias = QStringLiteral("f%1").arg(m_nextAlias++);

    QSqlQuery q(m_db);
    q.prepare(m_dialect->attachStatement(alias));
    QString uri = QUrl::fromLocalFile(key).toString(QUrl::FullyEncoded);
    uri += createFile ? QStringLiteral("?mode=rwc") : QStringLiteral("?mode=rw");
    q.addBindValue(uri);
    if (!q.exec()) {
        m_lastError = q.lastError().text().simplified();
        return {};
    }
    m_aliases.insert(key, alias);
    m_schemaOfPath.insert(file, alias);
    applyPragmas(alias);
    return alias;
}

void Database::applyPragmas(const QString &schema)
{
    for (const QString &statement : m_dialect->schemaSettings(schema))
        exec(statement);
}

QString Database::sqlName(const TableRef &ref, bool createFile)
{
    // Every statement names its tables: a name is built once for as long
    // as its file stays bound to the same schema.
    if (auto byFile = m_sqlNames.constFind(ref.file); byFile != m_sqlNames.constEnd())
        if (auto it = byFile->constFind(ref.table); it != byFile->constEnd())
            return *it;
    const QString schema = schemaFor(ref.file, createFile);
    if (schema.isEmpty())
        return {};
    const QString name = m_dialect->qualified(schema, ref.table);
    // A schema made inside a unit of work may go again with it: not kept.
    if (ref.file.isEmpty() || m_schemaOfPath.contains(ref.file))
        m_sqlNames[ref.file].insert(ref.table, name);
    return name;
}

void Database::forgetSchemaNames()
{
    m_schemaOfPath.clear();
    m_sqlNames.clear();
}

bool Database::tableExists(const TableRef &ref)
{
    // On a server the query itself names the schema, and a missing schema
    // finds nothing: no second question over the connection.
    if (!ref.isWorking() && !isServer() && !storageExists(ref.file))
        return false;
    const QString schema = schemaFor(ref.file, false);
    if (schema.isEmpty())
        return false;
    return keptFindsRow(m_dialect->tableExistsQuery(schema), {ref.table});
}

bool Database::keptFindsRow(const QString &sql, const QVariantList &values)
{
    // The existence questions are asked on every table open; a statement
    // prepared each time would cost a server three round trips (prepare,
    // execute, deallocate) instead of one.
    QSqlError error;
    QSqlQuery *q = runKept(sql, values, &error);
    if (!q) {
        m_lastError = error.text().simplified();
        noteFailure(error);
        return false;
    }
    const bool found = q->next();
    q->finish();
    return found;
}

void Database::forgetPrepared()
{
    for (Table *t : std::as_const(m_tables))
        t->forgetStatements();
    m_kept.clear();
}

QSqlQuery *Database::runKept(const QString &sql, const QVariantList &values, QSqlError *error)
{
    return m_kept.run(m_db, sql, values, true, error);
}

namespace {

// The data directory on a server that a database file path belongs to (its
// own folder for the shared tables, the parent of a year folder).
QString serverDataPathOf(const QString &file)
{
    const QFileInfo info(file);
    const QString dir = info.absolutePath();
    if (!Database::serverOf(dir).isEmpty())
        return dir;
    const QString parent = QFileInfo(dir).absolutePath();
    if (!Database::serverOf(parent).isEmpty())
        return parent;
    return {};
}

// The server file of a database file's data directory (its own folder or,
// for a year, the parent) when one is there but cannot be read.
QString unreadableServerFileOf(const QString &file)
{
    const QString dir = QFileInfo(file).absolutePath();
    for (const QString &folder : {dir, QFileInfo(dir).absolutePath()}) {
        const QString path = withSeparator(folder) + Database::serverFileName();
        const QFileInfo info(path);
        if (!info.exists() && !info.isSymLink())
            continue;
        QFile f(path);
        if (!info.isFile() || !f.open(QIODevice::ReadOnly))
            return path;
    }
    return {};
}

// Looks at a schema of a server on a connection of its own: Missing when
// the schema is not there, Damaged when it lacks `table`.
DbFileCheck probeServer(const QString &dataPath, const QString &file, const QString &table)
{
    DbFileCheck check;
    check.file = file;
    const QString server = Database::serverOf(dataPath);
    check.server = Database::serverNameOf(server);
    const QString schema = Database::serverSchema(dataPath, file);
    const QString name = uniqueConnectionName("morvane-probe-");
    {
        const PostgresDialect pg;
        QSqlDatabase probe = QSqlDatabase::addDatabase(pg.driverName(), name);
        probe.setConnectOptions(server);
        if (!probe.open()) {
            check.state = DbFileState::Unreachable;
            check.detail = probe.lastError().text().trimmed();
        } else {
            QSqlQuery q(probe);
            q.prepare(QStringLiteral("SELECT 1 FROM pg_catalog.pg_namespace WHERE nspname = ?"));
            q.addBindValue(schema);
            if (!q.exec()) {
                check.state = pg.classify(q.lastError()) == SqlErrorClass::NotPermitted ? DbFileState::NotPermitted
                                                                                        : DbFileState::Unreachable;
                check.detail = q.lastError().text();
            } else if (!q.next()) {
                check.state = DbFileState::Missing;
            } else if (table.isEmpty()) {
                check.state = DbFileState::Ok;
            } else {
                QSqlQuery t(probe);
                t.prepare(pg.tableExistsQuery(schema));
                t.addBindValue(table);
                const bool found = t.exec() && t.next();
                check.state = found ? DbFileState::Ok : DbFileState::Damaged;
                if (!found)
                    check.detail = QStringLiteral("no table %1").arg(table);
            }
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return check;
}

} // namespace

bool Database::fileHoldsTable(const QString &file, const QString &table)
{
    if (const QString dataPath = serverDataPathOf(file); !dataPath.isEmpty())
        return probeServer(dataPath, file, table).ok();
    if (!QFileInfo(file).isFile())
        return false;
    return SqliteFileProbe::look(file, table).ok();
}

DbFileCheck Database::checkFile(const QString &file, const QString &table)
{
    if (const QString dataPath = serverDataPathOf(file); !dataPath.isEmpty())
        return probeServer(dataPath, file, table);
    DbFileCheck check;
    // A server file that cannot be read must not pass for "no server": the
    // books would be looked for, and a first year built, in local files.
    if (const QString unreadable = unreadableServerFileOf(file); !unreadable.isEmpty()) {
        check.file = unreadable;
        check.state = DbFileState::NotPermitted;
        check.detail = QFileInfo(unreadable).isFile() ? QStringLiteral("permission denied")
                                                      : QStringLiteral("not a file");
        return check;
    }
    check.file = file;
    const QFileInfo info(file);
    if (!info.exists() && !info.isSymLink()) {
        check.state = DbFileState::Missing;
        return check;
    }
    if (!info.isFile()) {
        check.state = DbFileState::NotPermitted;
        check.detail = QStringLiteral("not a file");
        return check;
    }
    if (!info.isReadable()) {
        check.state = DbFileState::NotPermitted;
        check.detail = QStringLiteral("permission denied");
        return check;
    }
    return SqliteFileProbe::look(file, table);
}

QStringList Database::catalogueColumn(const QString &sql, const QString &name, int column)
{
    QStringList out;
    QSqlQuery q(m_db);
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        return out;
    q.addBindValue(name);
    if (q.exec())
        while (q.next())
            out << q.value(column).toString();
    return out;
}

QList<QPair<QString, QString>> Database::storedColumns(const TableRef &ref)
{
    QList<QPair<QString, QString>> cols;
    const QString schema = schemaFor(ref.file, false);
    if (schema.isEmpty())
        return cols;
    const QString sql = m_dialect->columnsQuery(schema);
    const QStringList names = catalogueColumn(sql, ref.table, 0);
    const QStringList types = catalogueColumn(sql, ref.table, 1);
    for (int i = 0; i < names.size() && i < types.size(); ++i)
        cols.append({names[i], types[i]});
    return cols;
}

QStringList Database::storedPrimaryKey(const TableRef &ref)
{
    QList<QPair<int, QString>> key;
    const QString schema = schemaFor(ref.file, false);
    if (schema.isEmpty())
        return {};
    const QString sql = m_dialect->columnsQuery(schema);
    const QStringList names = catalogueColumn(sql, ref.table, 0);
    const QStringList places = catalogueColumn(sql, ref.table, 2);
    for (int i = 0; i < names.size() && i < places.size(); ++i)
        if (places[i].toInt() > 0)
            key.append({places[i].toInt(), names[i]});
    std::sort(key.begin(), key.end());
    QStringList out;
    for (const auto &k : key)
        out << k.second;
    return out;
}

QStringList Database::storedIndexes(const TableRef &ref)
{
    const QString schema = schemaFor(ref.file, false);
    if (schema.isEmpty())
        return {};
    return catalogueColumn(m_dialect->indexesQuery(schema), ref.table, 0);
}

bool Database::indexExists(const TableRef &ref, const QString &indexName)
{
    const QString schema = schemaFor(ref.file, false);
    if (schema.isEmpty())
        return false;
    return keptFindsRow(m_dialect->indexExistsQuery(schema), {SqlDialect::storedIndexName(ref.table, indexName)});
}

QStringList Database::storedIndexColumns(const TableRef &ref, const QString &storedIndex)
{
    const QString schema = schemaFor(ref.file, false);
    if (schema.isEmpty())
        return {};
    return catalogueColumn(m_dialect->indexColumnsQuery(schema), storedIndex, 0);
}

bool Database::moveStorage(const QString &from, const QString &to)
{
    const QString a = serverSchema(m_dataPath, from);
    const QString b = serverSchema(m_dataPath, to);
    if (!isServer() || a.isEmpty() || b.isEmpty())
        return false;
    detachFile(from);
    detachFile(to);
    return exec(QStringLiteral("ALTER SCHEMA %1 RENAME TO %2")
                    .arg(SqlDialect::quoteIdentifier(a), SqlDialect::quoteIdentifier(b)));
}

void Database::dropStorage(const QString &file)
{
    const QString schema = serverSchema(m_dataPath, file);
    if (!isServer() || schema.isEmpty())
        return;
    detachFile(file);
    exec(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(SqlDialect::quoteIdentifier(schema)));
}

void Database::detachFile(const QString &file)
{
    const QString key = canonical(file);
    auto it = m_aliases.find(key);
    if (it == m_aliases.end())
        return;
    if (!isServer())
        exec(m_dialect->detachStatement(*it));
    m_aliases.erase(it);
    forgetSchemaNames();
}

void Database::detachAll()
{
    const auto files = m_aliases.keys();
    for (const auto &f : files)
        detachFile(f);
}

void Database::noteWrite()
{
    if (!m_wrote.isEmpty())
        m_wrote.last() = true;
}

void Database::registerTable(Table *table)
{
    if (!m_tables.contains(table))
        m_tables << table;
}

void Database::unregisterTable(Table *table) { m_tables.removeAll(table); }

bool Database::begin()
{
    bool ok = true;
    if (m_depth == 0) {
        m_commitInDoubt = false;
        m_unitLost = false;
        auto start = [this] {
            bool started = true;
            const QStringList statements = m_dialect->beginWrite();
            for (int i = 0; started && i < statements.size(); ++i) {
                started = exec(statements[i]);
                if (!started && i > 0)
                    exec(QStringLiteral("ROLLBACK"));
            }
            return started;
        };
        const bool wasBroken = m_broken;
        if (m_broken && reconnect())
            relistWorkingTables();
        ok = start();
        // A server restarted since the last statement is found here. Starting
        // a unit stores nothing, so it is started once more on a new
        // connection, and the action goes on as if nothing happened.
        if (!ok && !wasBroken && !checkConnection() && reconnect()) {
            relistWorkingTables();
            ok = start();
        }
    } else {
        ok = exec(QStringLiteral("SAVEPOINT sp%1").arg(m_depth));
    }
    if (ok) {
        ++m_depth;
        m_wrote << false;
    }
    return ok;
}

bool Database::commit()
{
    if (m_depth == 0)
        return false;
    const bool ok = m_depth == 1 ? exec(QStringLiteral("COMMIT"))
                                 : exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
    // The server may have stored the unit and gone before it said so.
    if (!ok && m_depth == 1 && !checkConnection())
        m_commitInDoubt = true;
    if (ok) {
        --m_depth;
        const bool wrote = m_wrote.takeLast();
        if (!m_wrote.isEmpty() && wrote)
            m_wrote.last() = true;
    }
    return ok;
}

void Database::rollback()
{
    if (m_depth == 0)
        return;
    if (m_broken) {
        // The server dropped the transaction with the connection.
    } else if (m_depth == 1) {
        exec(QStringLiteral("ROLLBACK"));
    } else {
        exec(QStringLiteral("ROLLBACK TO SAVEPOINT sp%1").arg(m_depth - 1));
        exec(QStringLiteral("RELEASE SAVEPOINT sp%1").arg(m_depth - 1));
    }
    --m_depth;
    // The unit died with a lost connection: the next one starts on a new
    // connection, and the tables read below come from it.
    const bool reconnected = m_depth == 0 && m_broken && reconnect();
    // The open tables may show rows that are no longer stored (or miss rows
    // that are stored again): they re-read what is committed.
    if (m_wrote.takeLast() || reconnected) {
        const auto tables = m_tables;
        for (Table *t : tables)
            if (m_tables.contains(t))
                t->storageRolledBack(m_depth);
    }
}

UnitOfWork::UnitOfWork(Database &db) : m_db(db)
{
    m_nested = m_db.inTransaction();
    m_active = m_db.begin();
}

UnitOfWork::~UnitOfWork()
{
    if (m_active)
        m_db.rollback();
}

bool UnitOfWork::commit()
{
    if (!m_active)
        return false;
    m_active = false;
    if (m_db.commit())
        return true;
    m_db.rollback();
    return false;
}

void UnitOfWork::rollback()
{
    if (!m_active)
        return;
    m_active = false;
    m_db.rollback();
}
