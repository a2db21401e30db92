#pragma once
#include "data/Catalogue.h"
#include "data/KeptStatements.h"
#include "data/Notice.h"
#include "data/SqlDialect.h"
#include "data/TableRef.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <QElapsedTimer>

#include <functional>
#include <memory>

// What opening a database file of the books finds. Only a file that does
// not exist is Missing; a file that exists but cannot be read for whatever
// reason is never taken for a missing one, so that nothing is built over it.
enum class DbFileState {
    Missing,        // no such file
    Ok,             // opened and read
    Locked,         // another workstation holds it longer than the busy time-out
    NotPermitted,   // the file may not be opened (permissions, not a file)
    Damaged,        // not a database, corrupt, or lacking the table asked for
    Unreachable,    // the database server of the data directory does not answer
};

struct DbFileCheck {
    DbFileState state = DbFileState::Missing;
    QString file;
    QString detail;   // the engine's words, or the table that is missing
    QString server;   // the database server (host or service) when the books are on one
    bool ok() const { return state == DbFileState::Ok; }
    bool missing() const { return state == DbFileState::Missing; }
    // Neither missing nor usable: to be reported, never rebuilt.
    bool unusable() const { return !ok() && !missing(); }
};

// One connection per running program. The shared tables of the data
// directory live in "<DataPath>Morvane.db" (attached as "shared"), a year's
// tables in "<DataPath><yyyy>/Year.db" (the bound year attached as "year",
// other files attached on demand), and the working tables in the
// connection's own TEMP schema, so that two workstations on one data
// directory never see each other's lists.
class Diagnostics;
class Table;

class Database {
public:
    Database();
    ~Database();
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    static constexpr int BusyTimeoutSeconds = 15;
    // The busy time-out in force for new connections and probes; tests
    // shorten it so that a held lock is found without waiting 15 s.
    static int busyTimeoutSeconds();
    static void setBusyTimeoutSeconds(int seconds);
    static QString sharedFileName() { return QStringLiteral("Morvane.db"); }
    // A data directory holding this file keeps its tables on a PostgreSQL
    // server: the file holds one libpq connection string (passwords come
    // from the user's ~/.pgpass or service file, never from our files).
    static QString serverFileName() { return QStringLiteral("Server.txt"); }
    // The connection string of a data directory; empty when its books are
    // kept in files.
    static QString serverOf(const QString &dataPath);
    // The schema on the server that stands for a database file of a data
    // directory kept there: "shared", "y<yyyy>" for a year, another name
    // for any other year-like folder; empty for a file outside it.
    static QString serverSchema(const QString &dataPath, const QString &file);
    static QString yearFileName() { return QStringLiteral("Year.db"); }

    bool isOpen() const;
    // Whether the books of the data directory are on a database server.
    bool isServer() const { return !m_server.isEmpty(); }
    // The server as people name it (its host or service), for messages.
    QString serverName() const { return serverNameOf(m_server); }
    static QString serverNameOf(const QString &connectionString);
    // What the user reads when the server went away in the middle of work;
    // when it went away while a unit was being committed, the unit may have
    // been stored, and the notice says so.
    Notice connectionLostNotice() const;
    // Whether the connection to the server is known to be broken: a
    // statement on it failed because the server went away (restarted,
    // network cut). Only a new connection mends it.
    bool connectionBroken() const { return m_broken; }
    // A failing statement's error: a lost server marks the connection
    // broken.
    void noteFailure(const QSqlError &error);
    // The connection was lost while the last unit of work was open (it has
    // been rolled back, and a new connection may be open already): its
    // failure is reported as the lost connection it was.
    bool lostDuringUnit() const { return m_unitLost; }
    // The names of the working tables that open tables show.
    QStringList workingTablesInUse() const;
    // After a failure whose cause is unclear: whether the connection still
    // answers (always true for files). Costs a round trip on a server.
    bool checkConnection();
    // Opens a new connection to the server in place of a broken one; the
    // shared tables and the bound year are reached again and the working
    // tables are made again, empty, through afterReconnect. Never inside a
    // unit of work: its transaction died with the old connection and rolls
    // back first. false when the server does not answer yet (tried again
    // by a later statement, at most every few seconds).
    bool reconnect();
    // Makes the working tables every connection of the program has.
    std::function<void()> afterReconnect;
    // Whether the storage a file path stands for is there: the file, or on
    // a server the schema.
    bool storageExists(const QString &file);
    // Where failing statements and table errors are reported; may be null.
    void setDiagnostics(Diagnostics *d) { m_diagnostics = d; }
    Diagnostics *diagnostics() const { return m_diagnostics; }
    // The connection for the next statement. When the server's connection
    // was found broken and no unit of work is open, a new connection is
    // opened first (see reconnect): what was lost with the old one has
    // already failed and been reported, and is never run again from here.
    QSqlDatabase connection();
    const SqlDialect &dialect() const { return *m_dialect; }
    QString lastError() const { return m_lastError; }

    // The data directory (always ending with a separator once set). Changing
    // it detaches every file and drops the working tables of the old one.
    void setDataPath(const QString &dataPath);
    QString dataPath() const { return m_dataPath; }

    // The year whose database is attached as "year"; 0 when none.
    void bindYear(int year);
    int boundYear() const { return m_boundYear; }

    // Paths of the database files.
    QString sharedFile() const;
    QString yearDir(int year) const;
    QString yearFile(int year) const;
    static QString yearFileIn(const QString &yearDir);

    // References to tables by catalogue name.
    TableRef shared(const QString &table) const { return {sharedFile(), table}; }
    TableRef year(const QString &table) const { return {yearFile(m_boundYear), table}; }
    TableRef yearOf(int y, const QString &table) const { return {yearFile(y), table}; }
    static TableRef working(const QString &table) { return {QString(), table}; }
    // The schema of the connection's working tables.
    QString workingSchema() const { return m_workingSchema; }
    TableRef refFor(const TableDef &def) const;

    // The schema alias under which a file is reached, attaching it when
    // needed. createFile: create the file (and its folder) when missing.
    // Empty on failure. Attaching is impossible inside a transaction.
    QString schemaFor(const QString &file, bool createFile);
    // "schema"."table", ready to be put into SQL text; empty when the file
    // cannot be reached.
    QString sqlName(const TableRef &ref, bool createFile = false);

    bool tableExists(const TableRef &ref);

    // Runs a statement with values on a statement prepared once per
    // connection and kept by its text, so that the questions asked on every
    // tab switch or line are not prepared anew each time. The statement is
    // returned for reading, and the caller finishes it; nullptr when it
    // failed, with the engine's error in *error. A kept statement that fails
    // is prepared afresh once (the schema may have changed under it).
    QSqlQuery *runKept(const QString &sql, const QVariantList &values, QSqlError *error);
    // Whether a database file holds a table, without attaching it (a write
    // cut off in the middle is rolled back first, as for checkFile).
    static bool fileHoldsTable(const QString &file, const QString &table);
    // Opens `file` on its own, read-only, and tells whether it is missing,
    // usable, locked, not permitted or damaged. With `table` given, a file
    // that opens but lacks that table is Damaged. A write cut off in the
    // middle (a journal left beside the file) is rolled back first, as the
    // engine does on any connection that may write: it is no reason to
    // call the file unusable.
    static DbFileCheck checkFile(const QString &file, const QString &table = QString());
    // The declared type of every column of a stored table, in order.
    QList<QPair<QString, QString>> storedColumns(const TableRef &ref);
    QStringList storedIndexes(const TableRef &ref);   // stored index names
    // Whether the table has the index of that name (as the catalogue or the
    // dialect names it), the program's own look-up indexes included.
    bool indexExists(const TableRef &ref, const QString &indexName);
    QStringList storedPrimaryKey(const TableRef &ref);
    QStringList storedIndexColumns(const TableRef &ref, const QString &storedIndex);

    // On a server: gives the schema of the file `from` the place of the file
    // `to`, in one step that never replaces an existing one; drops the
    // schema of a file with everything in it.
    bool moveStorage(const QString &from, const QString &to);
    void dropStorage(const QString &file);

    // Release an attached file (so that it can be moved or deleted).
    void detachFile(const QString &file);

    // Transaction depth bookkeeping for UnitOfWork (savepoints nest).
    bool begin();
    bool commit();
    void rollback();
    int transactionDepth() const { return m_depth; }
    bool inTransaction() const { return m_depth > 0; }
    // Something was written inside the open unit: when it rolls back, the
    // open tables re-read what is committed.
    void noteWrite();

    // Every Table on this connection registers itself, so that a rollback
    // can bring each open one back to what is stored.
    void registerTable(Table *table);
    void unregisterTable(Table *table);

private:
    void applyPragmas(const QString &schema);
    // Opens the connection of the engine the data directory uses.
    void connectTo(const QString &server);
    void dropWorkingTables();
    // Forgets which schema a file is bound to, and the table names built on it.
    void forgetSchemaNames();
    // Drops every statement prepared on the connection (the tables' and the
    // kept ones): they die with it.
    void forgetPrepared();
    // Whether a kept question with `values` finds a row; a failure is noted.
    bool keptFindsRow(const QString &sql, const QVariantList &values);
    // One column of a catalogue query that takes one bound name.
    QStringList catalogueColumn(const QString &sql, const QString &name, int column);
    bool exec(const QString &sql);
    void detachAll();

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_server;   // the connection string when on a server
    std::unique_ptr<SqlDialect> m_dialect;
    QString m_dataPath;
    QString m_workingSchema = QStringLiteral("temp");
    int m_boundYear = 0;
    QHash<QString, QString> m_aliases;   // canonical file path -> schema alias
    QHash<QString, QString> m_schemaOfPath;   // the same, by the path as callers give it
    QHash<QString, QHash<QString, QString>> m_sqlNames;   // SQL names by file and table
    KeptStatements m_kept{64};   // statements kept for this connection (runKept)
    int m_nextAlias = 1;
    int m_depth = 0;
    QList<bool> m_wrote;   // per open level: whether anything was written
    QList<Table *> m_tables;
    Diagnostics *m_diagnostics = nullptr;
    QString m_lastError;
    bool m_broken = false;
    bool m_unitLost = false;
    bool m_reconnecting = false;
    QElapsedTimer m_lastReconnect;   // the last attempt that failed
    // The last commit met a broken connection: it may have been stored.
    bool m_commitInDoubt = false;
    // The tables open on working tables read them again (after a new
    // connection made them anew).
    void relistWorkingTables();
};

#include "data/UnitOfWork.h"
