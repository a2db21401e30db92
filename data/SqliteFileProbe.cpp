#include "data/SqliteFileProbe.h"

#include "data/SqlDialect.h"

#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUuid>

namespace SqliteFileProbe {

namespace {

QString uniqueConnectionName()
{
    return QStringLiteral("morvane-check-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
}

DbFileState stateOfError(const SqlDialect &dialect, const QSqlError &error)
{
    switch (dialect.classify(error)) {
    case SqlErrorClass::Busy: return DbFileState::Locked;
    case SqlErrorClass::NotPermitted: return DbFileState::NotPermitted;
    default: return DbFileState::Damaged;
    }
}

// Opens the file with `options` and reads its list of tables; the error
// that stopped it, or none.
QSqlError readTables(const QString &file, const QString &options, QStringList *tables)
{
    const SqliteDialect sqlite;
    const QString name = uniqueConnectionName();
    QSqlError error;
    {
        QSqlDatabase probe = QSqlDatabase::addDatabase(sqlite.driverName(), name);
        probe.setDatabaseName(file);
        probe.setConnectOptions(options);
        if (!probe.open()) {
            error = probe.lastError();
        } else {
            QSqlQuery q(probe);
            // Reading the schema reads the file's header and first pages: a
            // locked, foreign or corrupt file fails here, and so does one
            // with a write to undo.
            if (!q.exec(sqlite.listTablesQuery(QStringLiteral("main"))))
                error = q.lastError();
            while (tables && q.next())
                *tables << q.value(0).toString();
        }
        probe.close();
    }
    QSqlDatabase::removeDatabase(name);
    return error;
}

QString busyTimeout() { return QString::number(Database::busyTimeoutSeconds() * 1000); }

QSqlError readOnly(const QString &file, QStringList *tables)
{
    return readTables(file, QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=") + busyTimeout(), tables);
}

// A connection that may write, on a file that must exist (it is never
// created here): its first read rolls the cut-off write back.
QSqlError rollBackInterruptedWrite(const QString &file)
{
    const QString uri = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath()).toString(QUrl::FullyEncoded)
                        + QStringLiteral("?mode=rw");
    return readTables(uri, QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=") + busyTimeout(), nullptr);
}

bool writable(const QString &path) { return QFileInfo(path).isWritable(); }

} // namespace

DbFileCheck look(const QString &file, const QString &table)
{
    const SqliteDialect sqlite;
    DbFileCheck check;
    check.file = file;
    QStringList tables;
    QSqlError error = readOnly(file, &tables);
    if (sqlite.classify(error) == SqlErrorClass::Interrupted) {
        if (const QSqlError undo = rollBackInterruptedWrite(file); undo.isValid()) {
            // Only writing can undo it. Where the system does not let us
            // write (a write-protected file, folder or disk) the file may
            // not be opened; anything else is what the engine says.
            const bool denied = sqlite.classify(undo) == SqlErrorClass::Interrupted || !writable(file)
                                || !writable(QFileInfo(file).absolutePath());
            check.state = denied ? DbFileState::NotPermitted : stateOfError(sqlite, undo);
            check.detail = QStringLiteral("an interrupted write cannot be undone: %1").arg(undo.databaseText());
            return check;
        }
        tables.clear();
        error = readOnly(file, &tables);
    }
    if (error.isValid()) {
        check.state = stateOfError(sqlite, error);
        check.detail = error.databaseText();
        return check;
    }
    const bool found = table.isEmpty() || tables.contains(table, Qt::CaseInsensitive);
    check.state = found ? DbFileState::Ok : DbFileState::Damaged;
    if (!found)
        check.detail = QStringLiteral("no table %1").arg(table);
    return check;
}

} // namespace SqliteFileProbe
