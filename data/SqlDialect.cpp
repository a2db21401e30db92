#include "data/SqlDialect.h"

#include <QStringList>

QString SqlDialect::quoteIdentifier(const QString &name)
{
    QString q = name;
    q.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString SqlDialect::createTable(const QString &qualifiedName, const TableDef &def, int decimals) const
{
    QStringList parts;
    for (const auto &c : def.columns)
        parts << quoteIdentifier(c.name) + QLatin1Char(' ') + columnType(c, decimals);
    if (!def.primaryKey.isEmpty()) {
        QStringList k;
        for (const auto &col : def.primaryKey)
            k << quoteIdentifier(col);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(k.join(QLatin1Char(',')));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(qualifiedName, parts.join(QLatin1Char(',')));
}

QString SqlDialect::storedIndexName(const QString &table, const QString &indexName)
{
    return table + QLatin1Char('_') + indexName;
}

QString SqliteDialect::columnType(const ColumnDef &c, int decimals) const
{
    // SQLite keeps the declared type text, so the file itself records
    // char(n) and numeric(p,D); the affinity rules give TEXT, INTEGER and
    // NUMERIC storage, and NUMERIC never rounds a fraction.
    if (c.type == ColumnType::AutoInc)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return c.declaredType(decimals);
}

QString SqliteDialect::createIndex(const QString &schema, const QString &table, const IndexDef &index) const
{
    QStringList cols;
    for (const auto &c : index.columns)
        cols << quoteIdentifier(c);
    return QStringLiteral("CREATE INDEX %1.%2 ON %3 (%4)")
        .arg(quoteIdentifier(schema), quoteIdentifier(storedIndexName(table, index.name)),
             quoteIdentifier(table), cols.join(QLatin1Char(',')));
}

QString SqliteDialect::textAsInteger(const QString &quotedColumn) const
{
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(quotedColumn);
}

QString SqliteDialect::rowIdentityColumn() const
{
    return QStringLiteral("rowid");
}
