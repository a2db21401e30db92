#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The layout of every table the program keeps: columns in order with their
// declared types, primary key and secondary indexes. The DDL is generated
// from here (see SqlDialect); nothing else spells out a CREATE TABLE.

enum class ColumnType { Char, Integer, SmallInt, Numeric, Date, Boolean, AutoInc, Blob };

// How a column's values read on screen, whatever the interface language:
// numbers flush right and left to right ("-50.00" never "50.00-"); codes
// (item codes, telephone and fax numbers) left to right ("D-%%" never
// "%%-D") on the reading side; other text as the language reads it. Every
// grid takes it from here.
enum class ColumnReading { Text, Code, Number };

struct ColumnDef {
    QString name;
    ColumnType type = ColumnType::Char;
    int width = 0;          // char(n): n; numeric(p,D): p
    int fixedScale = -1;    // numeric columns whose scale never follows DecimalCount

    bool isNumeric() const { return type == ColumnType::Numeric; }
    bool isText() const { return type == ColumnType::Char; }
    ColumnReading reading() const;
    // The type as the DDL declares it, with D the number of decimals.
    QString declaredType(int decimals) const;
};

struct IndexDef {
    QString name;           // the index name users and repair tools know
    QStringList columns;
};

// Where a table lives: the shared database of the data directory, a year's
// database, or the connection's own working (TEMP) schema.
enum class TableScope { Shared, Year, Work };

struct TableDef {
    QString name;
    TableScope scope = TableScope::Work;
    QList<ColumnDef> columns;
    QStringList primaryKey;
    QList<IndexDef> indexes;
    // A text column of document numbers (voucher numbers are text): the
    // highest whole number in it carries the numbering into the next year,
    // and an index in numeric order over its whole numbers answers that
    // without reading the table. Empty for every other table.
    QString numberColumn;

    const ColumnDef *column(const QString &name) const;   // case-insensitive
    int columnIndex(const QString &name) const;            // -1 when absent
    QStringList columnNames() const;
};

namespace Catalogue {

// Every table, shared ones first in creation order, then the eighteen year
// tables in creation order, then the working tables.
const QList<TableDef> &allTables();

// Case-insensitive look-up by table name. Tables that share a name in two
// scopes (the shared and the working "PayOpt") are told apart by scope.
const TableDef *find(const QString &name);
const TableDef *find(const QString &name, TableScope scope);

QList<const TableDef *> tablesOf(TableScope scope);

// The eighteen year tables in the order a new year creates them.
QStringList yearTableOrder();

} // namespace Catalogue
