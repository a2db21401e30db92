#include "data/YearUpgrade.h"

#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/SqlRunner.h"

#include <QDir>

#include <algorithm>
#include <iterator>

namespace YearUpgrade {

namespace {

// Version 1: the look-up of the highest voucher number goes through an
// index in numeric order instead of reading every voucher of the year. A
// table the year lacks gets the index when it is made again; a table that
// has it (a year this program built) is passed over, asked first rather than
// left to IF NOT EXISTS, which the server answers with a notice on standard
// error.
bool addNumberOrderIndexes(Database &db, SqlRunner &sql, int year)
{
    for (const TableDef *def : Catalogue::tablesOf(TableScope::Year)) {
        if (def->numberColumn.isEmpty())
            continue;
        const TableRef ref = db.yearOf(year, def->name);
        if (!db.tableExists(ref) || db.indexExists(ref, SqlDialect::numberOrderIndexName()))
            continue;
        const QString schema = db.schemaFor(ref.file, false);
        for (const QString &statement : db.dialect().numberOrderIndex(schema, ref.table, *def))
            if (!sql.DoSql(statement))
                return false;
    }
    return true;
}

// Version 2: the stock of one item ("In Store" on the sale screen) and the
// latest purchase price of an item are looked up by item code in every line
// table that moves stock; without an index each look-up reads the year.
bool addItemCodeIndexes(Database &db, SqlRunner &sql, int year)
{
    // The purchase lines' index also holds the date and the price: the
    // latest price of every item is then read from the index alone.
    static const struct {
        const char *table;
        QStringList columns;
    } lines[] = {{"SaleOne", {QStringLiteral("ItemCode")}},
                 {"BToUsOne", {QStringLiteral("ItemCode")}},
                 {"BFrUsOne", {QStringLiteral("ItemCode")}},
                 {"InvOne", {QStringLiteral("ItemCode"), QStringLiteral("Date1"), QStringLiteral("Rate1")}},
                 {"IndInTb", {QStringLiteral("Code")}},
                 {"IndOutTb", {QStringLiteral("Code")}}};
    for (const auto &l : lines) {
        const TableRef ref = db.yearOf(year, QString::fromLatin1(l.table));
        const IndexDef index{itemCodeIndexName(), l.columns};
        if (!db.tableExists(ref) || db.indexExists(ref, index.name))
            continue;
        const QString schema = db.schemaFor(ref.file, false);
        if (!sql.DoSql(db.dialect().createIndex(schema, ref.table, index)))
            return false;
    }
    return true;
}

struct Step {
    int version;   // the version the step reaches
    bool (*run)(Database &db, SqlRunner &sql, int year);
};

// Oldest first; a new step gets the next version and CurrentVersion with it.
const Step steps[] = {
    {1, &addNumberOrderIndexes},
    {2, &addItemCodeIndexes},
};
static_assert(std::size(steps) == CurrentVersion, "one step per version");

QString schemaOf(Database &db, int year)
{
    const QString file = db.yearFile(year);
    return db.storageExists(file) ? db.schemaFor(file, false) : QString();
}

} // namespace

int storedVersion(Database &db, SqlRunner &sql, int year)
{
    const QString schema = schemaOf(db, year);
    if (schema.isEmpty())
        return -1;
    bool ok = false;
    const QVariantList values = sql.column(db.dialect().schemaVersionQuery(schema), {}, &ok);
    if (!ok)
        return -1;
    // A server schema without a comment, or with one of someone else's,
    // has recorded no version.
    return std::max(0, values.value(0).toString().trimmed().toInt());
}

Outcome bringUpToDate(Database &db, SqlRunner &sql, int year)
{
    if (!db.storageExists(db.yearFile(year)))
        return Outcome::Missing;
    const int stored = storedVersion(db, sql, year);
    if (stored < 0)
        return Outcome::Failed;
    if (stored > CurrentVersion)
        return Outcome::Newer;
    if (stored == CurrentVersion)
        return Outcome::UpToDate;
    const QString schema = schemaOf(db, year);
    for (const Step &step : steps) {
        if (step.version <= stored)
            continue;
        UnitOfWork unit(db);
        if (!unit.isActive() || !step.run(db, sql, year)
            || !sql.DoSql(db.dialect().recordSchemaVersion(schema, step.version)) || !unit.commit())
            return Outcome::Failed;
    }
    return Outcome::Upgraded;
}

Notice newerYearNotice(const QString &file)
{
    const QString shown = QDir::toNativeSeparators(file);
    return {QStringLiteral("الملف %1 كتبه إصدار أحدث من هذا البرنامج، فلم يُفتح ولم يتغير فيه شيء. افتحه بالإصدار "
                           "الأحدث.").arg(shown),
            QStringLiteral("The file %1 was written by a newer version of the program; it has not been opened and "
                           "nothing in it was changed. Open it with the newer version.").arg(shown)};
}

} // namespace YearUpgrade
