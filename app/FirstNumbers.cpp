/*
 * Tells whether a year table is still empty by asking for one row. No bound year, a missing table,
 * a table without an SQL name or a failed query all give false.
 */
#include "app/FirstNumbers.h"

#include "data/Database.h"
#include "data/SqlRunner.h"

bool firstNumberMayChange(SqlRunner &sql, const QString &yearTable)
{
    Database &db = sql.database();
    if (db.boundYear() == 0)
        return false;
    const TableRef ref = db.year(yearTable);
    if (!db.tableExists(ref))
        return false;
    const QString name = db.sqlName(ref);
    if (name.isEmpty())
        return false;
    bool ok = false;
    const QVariantList rows = sql.column(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(name), {}, &ok);
    return ok && rows.isEmpty();
}
