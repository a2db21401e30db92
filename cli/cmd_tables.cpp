#include "app/Session.h"
#include "cli/CliSupport.h"
#include "data/YearStore.h"

#include <QDate>
#include <QDir>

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
        QString shown = stored.startsWith(prefix, Qt::CaseInsensitive) ? stored.mid(prefix.size()) : stored;
        ctx.out << "  index " << shown << " (" << db.storedIndexColumns(ref, stored).join(QStringLiteral(", "))
                << ")\n";
    }
}

static int runTables(CliContext &ctx)
{
    int year = ctx.clock.currentYear();
    if (!CliSupport::takeYearOnly(ctx, "tables", year))
        return 2;
    const QString dataPath = CliSupport::dataDir(ctx);
    if (dataPath.isEmpty())
        return 2;
    if (!QDir(dataPath).exists()) {
        ctx.err << "morvane-cli tables: no such directory: " << dataPath << "\n";
        return 1;
    }
    if (!Session::holdsSharedTables(dataPath)) {
        ctx.err << "morvane-cli tables: not a Morvane data directory: " << dataPath << "\n";
        return 1;
    }
    Database db;
    db.setDataPath(dataPath);
    ctx.out << "shared: " << db.sharedFile() << "\n";
    for (const auto *def : Catalogue::tablesOf(TableScope::Shared))
        if (db.tableExists(db.shared(def->name)))
            printTable(ctx, db, db.shared(def->name));
    if (!YearStore::yearExists(dataPath, year)) {
        ctx.err << "morvane-cli tables: the year " << year << " does not exist in " << dataPath << "\n";
        return 1;
    }
    ctx.out << "year " << year << ": " << db.yearFile(year) << "\n";
    for (const auto &name : Catalogue::yearTableOrder())
        if (db.tableExists(db.yearOf(year, name)))
            printTable(ctx, db, db.yearOf(year, name));
    return 0;
}

static CliRegistration reg(QStringLiteral("tables"),
                           QStringLiteral("tables [--year YYYY]  list the tables with columns, key and indexes"),
                           &runTables);
