#include "app/FirstNumbers.h"

#include "data/Database.h"

#include <QSqlQuery>

bool firstNumberMayChange(Database &db, const QString &yearTable)
{
    if (db.boundYear() == 0)
        return false;
    const TableRef ref = db.year(yearTable);
    if (!db.tableExists(ref))
        return false;
    const QString name = db.sqlName(ref);
    if (name.isEmpty())
        return false;
    QSqlQuery q(db.connection());
    if (!q.exec(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(name)))
        return false;
    return !q.next();
}
