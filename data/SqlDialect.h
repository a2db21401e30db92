#pragma once
#include "data/Catalogue.h"

#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;

// What an engine's error means to the program, read from the engine's own
// error code (never from its message text, which changes with versions and
// languages).
enum class SqlErrorClass {
    Other,
    KeyClash,       // a row with the same primary or unique key is stored
    Busy,           // another workstation holds the books longer than the wait
    NotPermitted,   // the system denies opening or writing the storage
    Interrupted,    // a write was cut off and must be undone by a connection that may write
    Damaged,        // the storage is not a database of ours or is corrupt
    ConnectionLost, // the server went away (restarted, network cut)
};

// Everything that differs between storage engines: the Qt driver, column
// types in DDL, how a schema is reached and tuned, the write transaction,
// the catalogue queries, the spelling of filter conditions, the order of
// values and the meaning of error codes. Callers never spell these out.
class SqlDialect {
public:
    virtual ~SqlDialect() = default;

    // The Qt SQL driver of the engine.
    virtual QString driverName() const = 0;

    // A double-quoted identifier exactly as given.
    static QString quoteIdentifier(const QString &name);
    // An identifier as this engine stores it, quoted, ready for SQL text.
    virtual QString identifier(const QString &name) const { return quoteIdentifier(name); }
    // "schema"."table".
    QString qualified(const QString &schema, const QString &table) const;

    // -- DDL
    virtual QString columnType(const ColumnDef &c, int decimals) const = 0;
    // ifMissing: a table already there is left as it is, without an error
    // (two workstations creating the shared tables at once).
    virtual QString createTable(const QString &qualifiedName, const TableDef &def, int decimals,
                                bool ifMissing = false) const;
    // Index names are unique per database in SQL engines; two tables of one
    // year may carry the same index name, so the stored name is made unique.
    static QString storedIndexName(const QString &table, const QString &indexName);
    // "CREATE INDEX [IF NOT EXISTS] <index> ON <table>": where each engine
    // puts the schema.
    virtual QString indexHead(const QString &schema, const QString &table, const QString &storedName,
                              bool ifMissing) const = 0;
    QString createIndex(const QString &schema, const QString &table, const IndexDef &index,
                        bool ifMissing = false) const;
    // The highest whole number among the texts of a number column (see
    // TableDef::numberColumn), NULL when there is none, and the index that
    // answers it without reading the table: the column read as
    // textAsInteger over the rows isWholeNumberText takes, in both, so that
    // the engine finds the answer at the index's end. numberOrderIndex makes
    // no statement for a table without a number column.
    QString highestWholeNumberQuery(const QString &qualifiedTable, const QString &column) const;
    QStringList numberOrderIndex(const QString &schema, const QString &table, const TableDef &def,
                                 bool ifMissing = false) const;
    static QString numberOrderIndexName() { return QStringLiteral("NumberOrder"); }

    // -- catalogue queries, each taking the table name as its one bound value
    // A row when `schema` holds the table (names compared case-insensitively).
    virtual QString tableExistsQuery(const QString &schema) const = 0;
    // The names of the tables a schema holds, one per row.
    virtual QString listTablesQuery(const QString &schema) const = 0;

    // The declared columns of a table: rows of (name, declared type, place
    // in the primary key counting from 1, 0 when not part of it), in order.
    virtual QString columnsQuery(const QString &schema) const = 0;
    // The names of the catalogue's indexes created on a table (not those
    // the engine makes for its keys, nor the ones the program adds for its
    // own look-ups), by name.
    virtual QString indexesQuery(const QString &schema) const = 0;
    // A row when `schema` holds the index (its stored name bound).
    virtual QString indexExistsQuery(const QString &schema) const = 0;
    // The columns of an index (its stored name bound), in order.
    virtual QString indexColumnsQuery(const QString &schema) const = 0;

    // Attaching a database file under an alias (its URI bound); empty for an
    // engine that keeps every schema in one database.
    virtual QString attachStatement(const QString &alias) const { Q_UNUSED(alias); return {}; }
    virtual QString detachStatement(const QString &alias) const { Q_UNUSED(alias); return {}; }

    // The version of the program's tables a schema records: a query giving
    // one row whose one value reads as the version (none, or no number, for
    // a schema that never recorded one), and the statement that records
    // one, which belongs to the transaction it runs in.
    virtual QString schemaVersionQuery(const QString &schema) const = 0;
    virtual QString recordSchemaVersion(const QString &schema, int version) const = 0;

    // Statements that tune a schema once it is reached (journal, syncing).
    virtual QStringList schemaSettings(const QString &schema) const { Q_UNUSED(schema); return {}; }
    // Statements that cap how much a schema may grow; empty where the engine
    // has no such limit.
    virtual QStringList sizeLimit(const QString &schema, int pages) const
    {
        Q_UNUSED(schema);
        Q_UNUSED(pages);
        return {};
    }

    // -- transactions
    // The statements that open the outermost write transaction. They take
    // the books' write lock at the start, so that two workstations never
    // both read "the highest number" and store the same one.
    virtual QStringList beginWrite() const = 0;
    // Whether a failing statement spoils the open transaction, so that the
    // caller must fence each statement it lets fail with a savepoint.
    virtual bool failureSpoilsTransaction() const { return false; }

    // -- reading
    // Whether a result of a few rows (a screen, one row, a count) is cheaper
    // taken whole than row by row. Row by row keeps memory flat whatever
    // the size of the result, and is what every other read does.
    virtual bool fewRowsAtOnce() const { return false; }

    // -- conditions
    virtual QString trueCondition() const { return QStringLiteral("TRUE"); }
    virtual QString falseCondition() const { return QStringLiteral("FALSE"); }
    // A condition that is unknown (NULL) read as false.
    virtual QString unknownAsFalse(const QString &condition) const;
    // An operand compared without regard to letter case.
    virtual QString caseFolded(const QString &operand) const = 0;
    // Any value as text (for a prefix match on a number column).
    virtual QString asText(const QString &operand) const;
    // The first `lengthOperand` characters of a text operand.
    virtual QString leading(const QString &operand, const QString &lengthOperand) const;
    // A text column read as a whole number for MAX() (numbers kept in text
    // fields, such as voucher numbers); text that is not a number reads 0.
    virtual QString textAsInteger(const QString &quotedColumn) const = 0;
    // The column that tells stored rows apart in a table without a primary
    // key (an engine's own row handle, or a hidden identity column a server
    // engine adds to such tables), as it is written in a SELECT or WHERE.
    virtual QString rowIdentityColumn() const = 0;
    // Whether a new row's engine-given identity is read back with INSERT
    // ... RETURNING (the driver has no last-insert id for it).
    virtual bool insertReturnsIdentity() const { return false; }
    // A condition: the text, trimmed, is a non-empty run of digits.
    virtual QString isWholeNumberText(const QString &operand) const = 0;
    // A term of ORDER BY that sorts as FieldValue::compare does: empty
    // fields first, text by code point.
    virtual QString orderTerm(const QString &operand, bool text, bool descending = false) const;
    // Statements that make, after the table, an index in exactly that order
    // over the table's key, where the key's own index does not give it (a
    // table's pages are read in its key's order); none by default.
    virtual QStringList keyOrderIndex(const QString &schema, const QString &table, const TableDef &def,
                                      bool ifMissing = false) const
    {
        Q_UNUSED(schema);
        Q_UNUSED(table);
        Q_UNUSED(def);
        Q_UNUSED(ifMissing);
        return {};
    }

    // -- values and errors
    // The order the engine gives ORDER BY on these values.
    virtual int compare(const QVariant &a, const QVariant &b) const;
    virtual SqlErrorClass classify(const QSqlError &error) const = 0;
    bool isKeyClash(const QSqlError &error) const { return classify(error) == SqlErrorClass::KeyClash; }
};

class SqliteDialect : public SqlDialect {
public:
    QString driverName() const override { return QStringLiteral("QSQLITE"); }
    QString columnType(const ColumnDef &c, int decimals) const override;
    QString indexHead(const QString &schema, const QString &table, const QString &storedName,
                      bool ifMissing) const override;
    QString tableExistsQuery(const QString &schema) const override;
    QString listTablesQuery(const QString &schema) const override;
    QString columnsQuery(const QString &schema) const override;
    QString indexesQuery(const QString &schema) const override;
    QString indexExistsQuery(const QString &schema) const override;
    QString indexColumnsQuery(const QString &schema) const override;
    QString schemaVersionQuery(const QString &schema) const override;
    QString recordSchemaVersion(const QString &schema, int version) const override;
    QString attachStatement(const QString &alias) const override;
    QString detachStatement(const QString &alias) const override;
    QStringList schemaSettings(const QString &schema) const override;
    QStringList sizeLimit(const QString &schema, int pages) const override;
    QStringList beginWrite() const override;
    QString caseFolded(const QString &operand) const override;
    QString textAsInteger(const QString &quotedColumn) const override;
    QString rowIdentityColumn() const override;
    QString isWholeNumberText(const QString &operand) const override;
    SqlErrorClass classify(const QSqlError &error) const override;
};

// PostgreSQL keeps the same catalogue with every name in lower case (the
// server folds unquoted names, and rule SQL writes column names unquoted),
// numeric columns as double precision so that amounts behave exactly as
// on SQLite, dates as ISO text and booleans as 0/1, as on SQLite. Text
// columns compare by code point whatever the server's own locale, as on
// SQLite, so that the keys' indexes give the program's order.
class PostgresDialect : public SqlDialect {
public:
    QString driverName() const override { return QStringLiteral("QPSQL"); }
    QString identifier(const QString &name) const override;
    QString columnType(const ColumnDef &c, int decimals) const override;
    QString createTable(const QString &qualifiedName, const TableDef &def, int decimals,
                        bool ifMissing = false) const override;
    QString indexHead(const QString &schema, const QString &table, const QString &storedName,
                      bool ifMissing) const override;
    QString tableExistsQuery(const QString &schema) const override;
    QString listTablesQuery(const QString &schema) const override;
    QString columnsQuery(const QString &schema) const override;
    QString indexesQuery(const QString &schema) const override;
    QString indexExistsQuery(const QString &schema) const override;
    QString indexColumnsQuery(const QString &schema) const override;
    // The version is the comment of the year's schema: a server keeps every
    // year in one database, and a comment is the schema's own free slot of
    // data, as user_version is a database file's.
    QString schemaVersionQuery(const QString &schema) const override;
    QString recordSchemaVersion(const QString &schema, int version) const override;
    QStringList beginWrite() const override;
    bool failureSpoilsTransaction() const override { return true; }
    // Row by row, the driver makes a result of its own for every row (and
    // copies the column descriptions into each): more work than a screen of
    // rows taken whole.
    bool fewRowsAtOnce() const override { return true; }
    QString caseFolded(const QString &operand) const override;
    QString textAsInteger(const QString &quotedColumn) const override;
    QString rowIdentityColumn() const override;
    bool insertReturnsIdentity() const override { return true; }
    QString isWholeNumberText(const QString &operand) const override;
    QString orderTerm(const QString &operand, bool text, bool descending = false) const override;
    QStringList keyOrderIndex(const QString &schema, const QString &table, const TableDef &def,
                              bool ifMissing = false) const override;
    SqlErrorClass classify(const QSqlError &error) const override;

    // The schema of the working tables of a connection.
    static QString workingSchema() { return QStringLiteral("pg_temp"); }
    // The index keyOrderIndex makes (not one of the catalogue's).
    static QString keyOrderIndexName() { return QStringLiteral("KeyOrder"); }
    // The advisory lock every writer of one database takes first.
    static constexpr qint64 WriteLockKey = 0x4d6f7276;
};
