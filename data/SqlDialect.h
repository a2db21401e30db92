#pragma once
#include "data/Catalogue.h"

#include <QString>

// Everything that differs between storage engines: column types in DDL,
// attaching a database file, pragmas. Callers never spell these out.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    static QString quoteIdentifier(const QString &name);

    virtual QString columnType(const ColumnDef &c, int decimals) const = 0;
    virtual QString createTable(const QString &qualifiedName, const TableDef &def, int decimals) const;
    // Index names are unique per database in SQL engines; two tables of one
    // year may carry the same index name, so the stored name is made unique.
    static QString storedIndexName(const QString &table, const QString &indexName);
    virtual QString createIndex(const QString &schema, const QString &table, const IndexDef &index) const = 0;
    // A text column read as a whole number for MAX() (numbers kept in text
    // fields, such as voucher numbers); text that is not a number reads 0.
    virtual QString textAsInteger(const QString &quotedColumn) const = 0;
    // The column that tells stored rows apart in a table without a primary
    // key (an engine's own row handle, or a hidden identity column a server
    // engine adds to such tables), as it is written in a SELECT or WHERE.
    virtual QString rowIdentityColumn() const = 0;
};

class SqliteDialect : public SqlDialect {
public:
    QString columnType(const ColumnDef &c, int decimals) const override;
    QString createIndex(const QString &schema, const QString &table, const IndexDef &index) const override;
    QString textAsInteger(const QString &quotedColumn) const override;
    QString rowIdentityColumn() const override;
};
