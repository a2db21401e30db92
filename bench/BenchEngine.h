#pragma once
// What the benchmarks need to time the same books on both engines: a
// throwaway PostgreSQL server on this machine (socket only, started and
// stopped by the benchmark), a data directory whose Server.txt points at a
// fresh database on it, and a copy of generated rows from a SQLite data
// directory into such books with plain batched inserts (generating a year
// row by row on the server would take far longer than measuring it).
//
//   bench_x            SQLite only
//   bench_x --server   SQLite and PostgreSQL side by side

#include "PgServer.h"

#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/UnitOfWork.h"

#include <QDir>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QTextStream>

#include <algorithm>

namespace BenchEngine {

inline bool wantsServer(const QStringList &args) { return args.contains(QStringLiteral("--server")); }

// Starts the bench's own server, durable as a shop's is (fsync on); says
// why on `out` when it cannot.
inline bool startServer(PgServer &server, QTextStream &out)
{
    server.setDurable(true);
    if (server.start())
        return true;
    out << "no PostgreSQL server: " << server.error() << "\n";
    return false;
}

// Writes Server.txt into a new data directory, pointing at a fresh database.
inline bool makeServerDataDir(PgServer &server, const QString &dataPath, const QString &database)
{
    QDir().mkpath(dataPath);
    const QString conn = server.createDatabase(database);
    if (conn.isEmpty())
        return false;
    QFile f(dataPath + Database::serverFileName());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    f.write(conn.toUtf8() + "\n");
    return true;
}

// Copies every row of a catalogue table from one set of books to the same
// table of another (both already created), in one unit of work on the
// destination, `batch` rows per INSERT. Returns the rows copied, -1 on a
// failure (printed).
inline qint64 copyRows(Database &from, const TableRef &src, Database &to, const TableRef &dst, int batch = 250)
{
    QTextStream err(stderr);
    const TableDef *def = Catalogue::find(src.table);
    if (!def)
        return -1;
    QStringList cols;
    for (const ColumnDef &c : def->columns)
        if (c.type != ColumnType::AutoInc)
            cols << c.name;
    QStringList srcCols, dstCols;
    for (const QString &c : cols) {
        srcCols << from.dialect().identifier(c);
        dstCols << to.dialect().identifier(c);
    }
    const QString row = QStringLiteral("(") + QStringList(cols.size(), QStringLiteral("?")).join(QStringLiteral(", "))
                        + QStringLiteral(")");
    auto insertOf = [&](int rows) {
        return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
            .arg(to.sqlName(dst), dstCols.join(QStringLiteral(", ")), QStringList(rows, row).join(QStringLiteral(", ")));
    };
    QSqlQuery read(from.connection());
    read.setForwardOnly(true);
    if (!read.exec(QStringLiteral("SELECT %1 FROM %2").arg(srcCols.join(QStringLiteral(", ")), from.sqlName(src)))) {
        err << "cannot read " << src.table << ": " << read.lastError().text() << "\n";
        return -1;
    }
    UnitOfWork unit(to);
    QSqlQuery full(to.connection());
    if (!full.prepare(insertOf(batch))) {
        err << "cannot prepare the copy of " << src.table << ": " << full.lastError().text() << "\n";
        return -1;
    }
    QVariantList pending;
    qint64 copied = 0;
    auto flush = [&](QSqlQuery &q) {
        for (int i = 0; i < pending.size(); ++i)
            q.bindValue(i, pending[i]);
        if (!q.exec()) {
            err << "cannot copy " << src.table << ": " << q.lastError().text() << "\n";
            return false;
        }
        copied += pending.size() / cols.size();
        pending.clear();
        return true;
    };
    while (read.next()) {
        for (int i = 0; i < cols.size(); ++i)
            pending << read.value(i);
        if (pending.size() == batch * cols.size() && !flush(full))
            return -1;
    }
    if (!pending.isEmpty()) {
        QSqlQuery rest(to.connection());
        if (!rest.prepare(insertOf(int(pending.size() / cols.size()))) || !flush(rest))
            return -1;
    }
    full.finish();
    if (!unit.commit()) {
        err << "cannot commit the copy of " << src.table << ": " << to.lastError() << "\n";
        return -1;
    }
    return copied;
}

// "x.xx×" of two medians.
inline QString ratio(double server, double local)
{
    return local > 0 ? QString::number(server / local, 'f', 2) + QStringLiteral("x") : QStringLiteral("-");
}

} // namespace BenchEngine
