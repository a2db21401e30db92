/*
 * Lists the stored layout of the books for the chosen data path and year, opening a Database on
 * ctx.dataPath directly rather than through CliBooks. The shared file's catalogue tables come
 * first, then the year file's tables in Catalogue::yearTableOrder. A catalogue table missing from
 * its file is skipped silently. For each table that exists, printTable prints its columns with
 * declared types, its primary key, and its secondary indexes.
 */
#include "app/Session.h"
#include "cli/CliSupport.h"

// tables: every shared and year table as stored, with columns, declared
// types, primary key and secondary indexes.
static void printTable(CliContext &ctx, Database &db, const TableRef &ref)
{
    ctx.out << ref.table << "\n";
    for (const auto &[name, type] : db.storedColumns(ref))
        ctx.out << "  " << name << " " << type << "\n";
    const QStringList key = db.storedPrimaryKey(ref);
    ctx.out << "  key: " << (key.isEmpty() ? QStringLiteral("none") : key.join(QStringLiteral(", "))) << "\n";
    const QString prefix = ref.table + QLatin1Char('_');
    for (const auto &stored : db.storedIndexes(ref)) {
        // An index name that begins with the table name and an underscore, in any case, is shown
        // without that prefix.
        QString shown = stored.startsWith(prefix, Qt::CaseInsensitive) ? stored.mid(prefix.size()) : stored;
        ctx.out << "  index " << shown << " (" << db.storedIndexColumns(ref, stored).join(QStringLiteral(", "))
                << ")\n";
    }
}

static int runTables(CliContext &ctx)
{
    Database db;
    db.setDataPath(ctx.dataPath);
    ctx.out << "shared: " << CliSupport::shownPath(db.sharedFile()) << "\n";
    for (const auto *def : Catalogue::tablesOf(TableScope::Shared))
        if (db.tableExists(db.shared(def->name)))
            printTable(ctx, db, db.shared(def->name));
    ctx.out << "year " << ctx.year << ": " << CliSupport::shownPath(db.yearFile(ctx.year)) << "\n";
    for (const auto &name : Catalogue::yearTableOrder())
        if (db.tableExists(db.yearOf(ctx.year, name)))
            printTable(ctx, db, db.yearOf(ctx.year, name));
    return 0;
}

static CliRegistration reg({.name = QStringLiteral("tables"),
                            .summary = QStringLiteral("the tables with columns, key and indexes"),
                            .data = CliData::Books,
                            .year = CliYear::Existing,
                            .handler = &runTables});
