#include "data/SqlDialect.h"

#include "data/FieldValue.h"

#include <QSqlError>
#include <QStringList>

QString SqlDialect::quoteIdentifier(const QString &name)
{
    // Every statement text is built from these: one allocation each.
    QString q;
    q.reserve(name.size() + 2);
    q += QLatin1Char('"');
    if (name.contains(QLatin1Char('"')))
        q += QString(name).replace(QLatin1Char('"'), QLatin1String("\"\""));
    else
        q += name;
    q += QLatin1Char('"');
    return q;
}

QString SqlDialect::qualified(const QString &schema, const QString &table) const
{
    // A schema name is ours (shared, year, temp, ...), never folded.
    return quoteIdentifier(schema) + QLatin1Char('.') + identifier(table);
}

QString SqlDialect::createTable(const QString &qualifiedName, const TableDef &def, int decimals, bool ifMissing) const
{
    QStringList parts;
    for (const auto &c : def.columns)
        parts << identifier(c.name) + QLatin1Char(' ') + columnType(c, decimals);
    if (!def.primaryKey.isEmpty()) {
        QStringList k;
        for (const auto &col : def.primaryKey)
            k << identifier(col);
        parts << QStringLiteral("PRIMARY KEY (%1)").arg(k.join(QLatin1Char(',')));
    }
    return QStringLiteral("CREATE TABLE %1%2 (%3)")
        .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), qualifiedName, parts.join(QLatin1Char(',')));
}

QString SqlDialect::storedIndexName(const QString &table, const QString &indexName)
{
    return table + QLatin1Char('_') + indexName;
}

QString SqlDialect::createIndex(const QString &schema, const QString &table, const IndexDef &index,
                                bool ifMissing) const
{
    QStringList cols;
    for (const auto &c : index.columns)
        cols << identifier(c);
    return indexHead(schema, table, storedIndexName(table, index.name), ifMissing)
           + QStringLiteral(" (%1)").arg(cols.join(QLatin1Char(',')));
}

QString SqlDialect::highestWholeNumberQuery(const QString &qualifiedTable, const QString &column) const
{
    const QString col = identifier(column);
    return QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3").arg(textAsInteger(col), qualifiedTable, isWholeNumberText(col));
}

QStringList SqlDialect::numberOrderIndex(const QString &schema, const QString &table, const TableDef &def,
                                         bool ifMissing) const
{
    if (def.numberColumn.isEmpty())
        return {};
    // A partial index on the expression of highestWholeNumberQuery, under
    // its condition.
    const QString column = identifier(def.numberColumn);
    return {indexHead(schema, table, storedIndexName(table, numberOrderIndexName()), ifMissing)
            + QStringLiteral(" ((%1)) WHERE %2").arg(textAsInteger(column), isWholeNumberText(column))};
}

QString SqlDialect::unknownAsFalse(const QString &condition) const
{
    return QStringLiteral("COALESCE(%1, %2)").arg(condition, falseCondition());
}

QString SqlDialect::asText(const QString &operand) const
{
    return QStringLiteral("CAST(%1 AS TEXT)").arg(operand);
}

QString SqlDialect::leading(const QString &operand, const QString &lengthOperand) const
{
    return QStringLiteral("substr(%1, 1, %2)").arg(operand, lengthOperand);
}

QString SqlDialect::orderTerm(const QString &operand, bool text, bool descending) const
{
    Q_UNUSED(text);
    return descending ? operand + QStringLiteral(" DESC") : operand;
}

int SqlDialect::compare(const QVariant &a, const QVariant &b) const
{
    return FieldValue::compare(a, b);
}

// ---------------------------------------------------------------------------
// SQLite

QString SqliteDialect::columnType(const ColumnDef &c, int decimals) const
{
    // SQLite keeps the declared type text, so the file itself records
    // char(n) and numeric(p,D); the affinity rules give TEXT, INTEGER and
    // NUMERIC storage, and NUMERIC never rounds a fraction.
    if (c.type == ColumnType::AutoInc)
        return QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT");
    return c.declaredType(decimals);
}

QString SqliteDialect::indexHead(const QString &schema, const QString &table, const QString &storedName,
                                 bool ifMissing) const
{
    return QStringLiteral("CREATE INDEX %1%2.%3 ON %4")
        .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), quoteIdentifier(schema), quoteIdentifier(storedName),
             identifier(table));
}

QString SqliteDialect::tableExistsQuery(const QString &schema) const
{
    return QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='table' AND name = ? COLLATE NOCASE")
        .arg(quoteIdentifier(schema));
}

QString SqliteDialect::listTablesQuery(const QString &schema) const
{
    return QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='table' AND name NOT LIKE 'sqlite_%' "
                          "ORDER BY name")
        .arg(quoteIdentifier(schema));
}

QString SqliteDialect::columnsQuery(const QString &schema) const
{
    return QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?, '%1') ORDER BY cid")
        .arg(QString(schema).replace(QLatin1Char('\''), QLatin1String("''")));
}

QString SqliteDialect::indexesQuery(const QString &schema) const
{
    return QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type='index' AND sql IS NOT NULL "
                          "AND tbl_name = ? COLLATE NOCASE AND lower(name) <> lower(tbl_name || '_%2') ORDER BY name")
        .arg(quoteIdentifier(schema), numberOrderIndexName());
}

QString SqliteDialect::indexExistsQuery(const QString &schema) const
{
    return QStringLiteral("SELECT 1 FROM %1.sqlite_master WHERE type='index' AND name = ? COLLATE NOCASE")
        .arg(quoteIdentifier(schema));
}

QString SqliteDialect::indexColumnsQuery(const QString &schema) const
{
    return QStringLiteral("SELECT name FROM pragma_index_info(?, '%1') ORDER BY seqno")
        .arg(QString(schema).replace(QLatin1Char('\''), QLatin1String("''")));
}

QString SqliteDialect::attachStatement(const QString &alias) const
{
    return QStringLiteral("ATTACH DATABASE ? AS %1").arg(quoteIdentifier(alias));
}

QString SqliteDialect::detachStatement(const QString &alias) const
{
    return QStringLiteral("DETACH DATABASE %1").arg(quoteIdentifier(alias));
}

QString SqliteDialect::schemaVersionQuery(const QString &schema) const
{
    return QStringLiteral("PRAGMA %1.user_version").arg(quoteIdentifier(schema));
}

QString SqliteDialect::recordSchemaVersion(const QString &schema, int version) const
{
    return QStringLiteral("PRAGMA %1.user_version = %2").arg(quoteIdentifier(schema)).arg(version);
}

QStringList SqliteDialect::schemaSettings(const QString &schema) const
{
    // Rollback journal: safe on a shared network folder, where WAL is not.
    const QString s = quoteIdentifier(schema);
    return {QStringLiteral("PRAGMA %1.journal_mode=DELETE").arg(s), QStringLiteral("PRAGMA %1.synchronous=FULL").arg(s)};
}

QStringList SqliteDialect::sizeLimit(const QString &schema, int pages) const
{
    return {QStringLiteral("PRAGMA %1.max_page_count = %2").arg(quoteIdentifier(schema)).arg(pages)};
}

QStringList SqliteDialect::beginWrite() const
{
    // IMMEDIATE takes the write lock now rather than at the first write.
    return {QStringLiteral("BEGIN IMMEDIATE")};
}

QString SqliteDialect::caseFolded(const QString &operand) const
{
    return operand + QStringLiteral(" COLLATE NOCASE");
}

QString SqliteDialect::textAsInteger(const QString &quotedColumn) const
{
    return QStringLiteral("CAST(%1 AS INTEGER)").arg(quotedColumn);
}

QString SqliteDialect::rowIdentityColumn() const
{
    return QStringLiteral("rowid");
}

QString SqliteDialect::isWholeNumberText(const QString &operand) const
{
    return QStringLiteral("(TRIM(%1) <> '' AND TRIM(%1) NOT GLOB '*[^0-9]*')").arg(operand);
}

namespace {

// SQLite's primary result codes (the low byte of an extended code).
enum : int { SqlitePerm = 3, SqliteBusy = 5, SqliteLocked = 6, SqliteReadOnly = 8, SqliteCorrupt = 11,
             SqliteCantOpen = 14, SqliteConstraint = 19, SqliteAuth = 23, SqliteNotADb = 26 };
// Extended codes of a constraint failure that are key clashes.
enum : int { SqliteConstraintPrimaryKey = 1555, SqliteConstraintUnique = 2067 };
// Extended codes of a read-only connection that met a write cut off in the
// middle (a journal to roll back, a log to recover): nothing denies access,
// the file only waits for a connection that may write to undo it.
enum : int { SqliteReadOnlyRecovery = 264, SqliteReadOnlyRollback = 776 };

} // namespace

SqlErrorClass SqliteDialect::classify(const QSqlError &error) const
{
    bool ok = false;
    const int code = error.nativeErrorCode().toInt(&ok);
    if (!ok)
        return SqlErrorClass::Other;
    if (code == SqliteConstraintPrimaryKey || code == SqliteConstraintUnique)
        return SqlErrorClass::KeyClash;
    if (code == SqliteReadOnlyRollback || code == SqliteReadOnlyRecovery)
        return SqlErrorClass::Interrupted;
    switch (code & 0xFF) {
    case SqliteConstraint:
        // Without the extended code a constraint failure is a key clash: the
        // catalogue declares no other constraint.
        return code == SqliteConstraint ? SqlErrorClass::KeyClash : SqlErrorClass::Other;
    case SqliteBusy:
    case SqliteLocked: return SqlErrorClass::Busy;
    case SqlitePerm:
    case SqliteCantOpen:
    case SqliteAuth:
    case SqliteReadOnly: return SqlErrorClass::NotPermitted;
    case SqliteCorrupt:
    case SqliteNotADb: return SqlErrorClass::Damaged;
    default: return SqlErrorClass::Other;
    }
}

// ---------------------------------------------------------------------------
// PostgreSQL

QString PostgresDialect::identifier(const QString &name) const
{
    return quoteIdentifier(name.toLower());
}

QString PostgresDialect::columnType(const ColumnDef &c, int decimals) const
{
    Q_UNUSED(decimals);
    switch (c.type) {
    case ColumnType::Char:
    case ColumnType::Date:   // ISO text, as on SQLite
        // Code point order in comparisons, ORDER BY and the indexes alike:
        // a page read after a row (a > ?) must meet the order it was
        // sorted in, and the key's index must serve that order.
        return QStringLiteral("text COLLATE \"C\"");
    case ColumnType::Integer: return QStringLiteral("integer");
    case ColumnType::SmallInt:
    case ColumnType::Boolean:   // 0/1, as on SQLite
        return QStringLiteral("smallint");
    case ColumnType::Numeric:
        // Doubles, never rounded to the declared scale: an amount must come
        // out the same on both engines.
        return QStringLiteral("double precision");
    case ColumnType::AutoInc: return QStringLiteral("integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
    case ColumnType::Blob: return QStringLiteral("bytea");
    }
    return QStringLiteral("text");
}

QString PostgresDialect::createTable(const QString &qualifiedName, const TableDef &def, int decimals,
                                     bool ifMissing) const
{
    TableDef withIdentity = def;
    // The key is a unique constraint rather than a primary key: a primary
    // key forbids unset columns, and a line without an item code (or any
    // row with a blank key column) is stored here as on SQLite. It is the
    // table's one unique constraint, which the catalogue queries read as
    // its key.
    withIdentity.primaryKey.clear();
    if (def.primaryKey.isEmpty()) {
        // The server has no row handle of its own that survives an update:
        // a table without a key gets a hidden identity column.
        ColumnDef hidden;
        hidden.name = rowIdentityColumn();
        hidden.type = ColumnType::AutoInc;
        withIdentity.columns << hidden;
    }
    QString sql = SqlDialect::createTable(qualifiedName, withIdentity, decimals, ifMissing);
    if (!def.primaryKey.isEmpty()) {
        QStringList k;
        for (const auto &col : def.primaryKey)
            k << identifier(col);
        sql.chop(1);
        sql += QStringLiteral(",UNIQUE (%1))").arg(k.join(QLatin1Char(',')));
    }
    if (def.primaryKey.isEmpty())
        sql.replace(identifier(rowIdentityColumn()) + QStringLiteral(" integer GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY"),
                    identifier(rowIdentityColumn()) + QStringLiteral(" bigint GENERATED ALWAYS AS IDENTITY"));
    // Working tables belong to the connection, as SQLite's TEMP schema.
    if (qualifiedName.startsWith(quoteIdentifier(workingSchema()) + QLatin1Char('.')))
        sql.replace(0, int(qstrlen("CREATE TABLE")), QStringLiteral("CREATE TEMPORARY TABLE"));
    return sql;
}

QString PostgresDialect::indexHead(const QString &schema, const QString &table, const QString &storedName,
                                   bool ifMissing) const
{
    return QStringLiteral("CREATE INDEX %1%2 ON %3")
        .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), identifier(storedName), qualified(schema, table));
}

namespace {

// The condition on a namespace alias that picks our schema; the working
// tables live in the connection's own temporary schema.
QString inSchema(const QString &alias, const QString &schema)
{
    if (schema == PostgresDialect::workingSchema())
        return QStringLiteral("%1.oid = pg_catalog.pg_my_temp_schema()").arg(alias);
    return QStringLiteral("%1.nspname = '%2'").arg(alias, QString(schema).replace(QLatin1Char('\''), QLatin1String("''")));
}

} // namespace

QString PostgresDialect::columnsQuery(const QString &schema) const
{
    return QStringLiteral(
               "SELECT a.attname, pg_catalog.format_type(a.atttypid, a.atttypmod), "
               "COALESCE(array_position(k.conkey, a.attnum), 0) "
               "FROM pg_catalog.pg_attribute a JOIN pg_catalog.pg_class c ON c.oid = a.attrelid "
               "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
               "LEFT JOIN LATERAL (SELECT conkey FROM pg_catalog.pg_constraint WHERE conrelid = c.oid "
               "AND contype IN ('p', 'u') ORDER BY contype, oid LIMIT 1) k ON TRUE "
               "WHERE %1 AND c.relname = lower(?) AND a.attnum > 0 AND NOT a.attisdropped ORDER BY a.attnum")
        .arg(inSchema(QStringLiteral("n"), schema));
}

QString PostgresDialect::indexesQuery(const QString &schema) const
{
    return QStringLiteral("SELECT ci.relname FROM pg_catalog.pg_index i "
                          "JOIN pg_catalog.pg_class ci ON ci.oid = i.indexrelid "
                          "JOIN pg_catalog.pg_class c ON c.oid = i.indrelid "
                          "JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE %1 AND c.relname = lower(?) AND NOT i.indisprimary AND NOT i.indisunique "
                          "AND ci.relname NOT IN (c.relname || '_%2', c.relname || '_%3') ORDER BY 1")
        .arg(inSchema(QStringLiteral("n"), schema), keyOrderIndexName().toLower(), numberOrderIndexName().toLower());
}

QString PostgresDialect::indexExistsQuery(const QString &schema) const
{
    return QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE c.relkind = 'i' AND %1 AND c.relname = lower(?)")
        .arg(inSchema(QStringLiteral("n"), schema));
}

QString PostgresDialect::schemaVersionQuery(const QString &schema) const
{
    return QStringLiteral("SELECT pg_catalog.obj_description(n.oid, 'pg_namespace') FROM pg_catalog.pg_namespace n "
                          "WHERE %1")
        .arg(inSchema(QStringLiteral("n"), schema));
}

QString PostgresDialect::recordSchemaVersion(const QString &schema, int version) const
{
    return QStringLiteral("COMMENT ON SCHEMA %1 IS '%2'").arg(quoteIdentifier(schema)).arg(version);
}

QString PostgresDialect::indexColumnsQuery(const QString &schema) const
{
    return QStringLiteral("SELECT a.attname FROM pg_catalog.pg_index i "
                          "JOIN pg_catalog.pg_class ci ON ci.oid = i.indexrelid "
                          "JOIN pg_catalog.pg_namespace n ON n.oid = ci.relnamespace "
                          "CROSS JOIN LATERAL unnest(i.indkey::int2[]) WITH ORDINALITY AS k(attnum, ord) "
                          "JOIN pg_catalog.pg_attribute a ON a.attrelid = i.indrelid AND a.attnum = k.attnum "
                          "WHERE %1 AND ci.relname = lower(?) ORDER BY k.ord")
        .arg(inSchema(QStringLiteral("n"), schema));
}

QString PostgresDialect::tableExistsQuery(const QString &schema) const
{
    return QStringLiteral("SELECT 1 FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n ON n.oid = c.relnamespace "
                          "WHERE c.relkind = 'r' AND %1 AND c.relname = lower(?)")
        .arg(inSchema(QStringLiteral("n"), schema));
}

QString PostgresDialect::listTablesQuery(const QString &schema) const
{
    return QStringLiteral("SELECT c.relname FROM pg_catalog.pg_class c JOIN pg_catalog.pg_namespace n "
                          "ON n.oid = c.relnamespace WHERE c.relkind = 'r' AND %1 ORDER BY 1")
        .arg(inSchema(QStringLiteral("n"), schema));
}

QStringList PostgresDialect::beginWrite() const
{
    // One advisory lock per database: writers queue as on SQLite, so the
    // highest number read inside the unit is still the highest at commit.
    return {QStringLiteral("BEGIN"), QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(WriteLockKey)};
}

QString PostgresDialect::rowIdentityColumn() const
{
    return QStringLiteral("morvane_row");
}

QString PostgresDialect::caseFolded(const QString &operand) const
{
    return QStringLiteral("lower(%1)").arg(operand);
}

QString PostgresDialect::textAsInteger(const QString &quotedColumn) const
{
    return QStringLiteral("(CASE WHEN %1 THEN CAST(TRIM(%2) AS bigint) ELSE 0 END)")
        .arg(isWholeNumberText(quotedColumn), quotedColumn);
}

QString PostgresDialect::isWholeNumberText(const QString &operand) const
{
    return QStringLiteral("(TRIM(%1) ~ '^[0-9]{1,18}$')").arg(operand);
}

QString PostgresDialect::orderTerm(const QString &operand, bool text, bool descending) const
{
    // Text columns are declared to compare by code point; empty fields come
    // first, as the program compares.
    Q_UNUSED(text);
    return operand + (descending ? QStringLiteral(" DESC NULLS LAST") : QStringLiteral(" NULLS FIRST"));
}

QStringList PostgresDialect::keyOrderIndex(const QString &schema, const QString &table, const TableDef &def,
                                           bool ifMissing) const
{
    // The key's own index sorts unset values last; the pages are read with
    // them first. Without an index in that order every page read sorts the
    // whole table.
    if (def.primaryKey.isEmpty())
        return {};
    QStringList cols;
    for (const auto &c : def.primaryKey)
        cols << identifier(c) + QStringLiteral(" NULLS FIRST");
    return {QStringLiteral("CREATE INDEX %1%2 ON %3 (%4)")
                .arg(ifMissing ? QStringLiteral("IF NOT EXISTS ") : QString(), identifier(storedIndexName(table, keyOrderIndexName())),
                     qualified(schema, table), cols.join(QLatin1Char(',')))};
}

SqlErrorClass PostgresDialect::classify(const QSqlError &error) const
{
    const QString state = error.nativeErrorCode();
    if (state == QLatin1String("23505"))
        return SqlErrorClass::KeyClash;
    if (state == QLatin1String("55P03") || state == QLatin1String("40P01") || state == QLatin1String("40001"))
        return SqlErrorClass::Busy;
    if (state == QLatin1String("42501") || state.startsWith(QLatin1String("28")))
        return SqlErrorClass::NotPermitted;
    if (state == QLatin1String("XX001") || state == QLatin1String("XX002"))
        return SqlErrorClass::Damaged;
    if (state.startsWith(QLatin1String("08")) || state == QLatin1String("57P01") || state == QLatin1String("57P02")
        || state == QLatin1String("57P03"))
        return SqlErrorClass::ConnectionLost;
    if (state.isEmpty() && error.type() == QSqlError::ConnectionError)
        return SqlErrorClass::ConnectionLost;
    return SqlErrorClass::Other;
}
