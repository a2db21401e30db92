/*
 * Builds the program's SQL tables from named layouts in a catalogue, in three scopes: shared
 * tables, tables inside a year file, and working tables. Every creator ends in createWithLayout,
 * which finds the layout, resolves the table's SQL name, and runs the dialect's CREATE TABLE and
 * then its index statements through the SQL runner. Results are gathered rather than stopping at
 * the first failure: each step runs and its result is ANDed into a flag. Later tables are
 * therefore still attempted after an earlier one fails. Working tables are either created only
 * when absent or dropped and made again.
 */
#include "data/TableCreator.h"

#include "data/AppState.h"
#include "data/Database.h"
#include "data/SqlRunner.h"

#include <QDir>

// Keeps references only, so the creator must not outlive the database, runner or state it was
// given.
TableCreator::TableCreator(Database &db, SqlRunner &sql, AppState &state) : m_db(db), m_sql(sql), m_state(state) {}

// Returns false without running any SQL if the layout is unknown or the name cannot be resolved.
// Otherwise it returns true only if every statement succeeded. A non-empty indexName replaces the
// name of each catalogue index.
bool TableCreator::createWithLayout(const TableRef &ref, const QString &layout, TableScope scope,
                                    const QString &indexName, bool ifMissing)
{
    const TableDef *def = Catalogue::find(layout, scope);
    if (!def) {
        m_sql.logFailure(QStringLiteral("CREATE TABLE %1").arg(ref.table),
                         QStringLiteral("no layout %1 in the catalogue").arg(layout));
        return false;
    }
    const QString name = m_db.sqlName(ref, true);
    // An empty name means the table could not be resolved. The statement that would have run is
    // built with the plain qualified name so the log shows it beside the database's last error.
    if (name.isEmpty()) {
        m_sql.logFailure(m_db.dialect().createTable(m_db.dialect().qualified(ref.file, ref.table), *def,
                                                    m_state.DecimalCount),
                         m_db.lastError());
        return false;
    }
    const QString schema = m_db.schemaFor(ref.file, true);
    bool ok = m_sql.DoSql(m_db.dialect().createTable(name, *def, m_state.DecimalCount, ifMissing));
    // DoSql comes before && so each statement still runs when ok is already false; the reverse
    // order would skip every index after the first failure.
    for (const QString &statement : m_db.dialect().keyOrderIndex(schema, ref.table, *def, ifMissing))
        ok = m_sql.DoSql(statement) && ok;
    for (const QString &statement : m_db.dialect().numberOrderIndex(schema, ref.table, *def, ifMissing))
        ok = m_sql.DoSql(statement) && ok;
    // Taken by value so renaming the index leaves the catalogue's definition unchanged for later
    // calls.
    for (IndexDef index : def->indexes) {
        if (!indexName.isEmpty())
            index.name = indexName;
        ok = m_sql.DoSql(m_db.dialect().createIndex(schema, ref.table, index, ifMissing)) && ok;
    }
    return ok;
}

bool TableCreator::createShared(const QString &name)
{
    // Checked first, and created only if still missing then: another
    // workstation may be creating the same tables at this moment.
    const TableRef ref = m_db.shared(name);
    return m_db.tableExists(ref) || createWithLayout(ref, name, TableScope::Shared, QString(), true);
}

// Returns true without running SQL when the working table already exists, so its rows are kept.
bool TableCreator::createWorkingIfMissing(const QString &name)
{
    const TableRef ref = Database::working(name);
    return m_db.tableExists(ref) || createWithLayout(ref, name, TableScope::Work);
}

// The old table is dropped first so the new one takes the catalogue layout. Creation is still
// tried if the drop failed, but the result is then false.
bool TableCreator::recreateWorking(const QString &name)
{
    const bool dropped = DelTable(Database::working(name));
    return createWithLayout(Database::working(name), name, TableScope::Work) && dropped;
}

// A directory failure is logged, yet the shared tables are still attempted.
// writeMissingOptionsFiles is called only when it is set, and it receives the caller's error
// pointer.
bool TableCreator::CreateData(QString *error)
{
    bool ok = QDir().mkpath(m_db.dataPath());
    if (!ok)
        m_sql.logFailure(QStringLiteral("mkdir %1").arg(m_db.dataPath()),
                         QStringLiteral("the data directory cannot be created"));
    ok = CreateAddress() && ok;
    ok = CreateCodeTb() && ok;
    ok = CreateNames() && ok;
    ok = CreateNames1() && ok;
    ok = CreatePayOpt() && ok;
    if (writeMissingOptionsFiles)
        ok = writeMissingOptionsFiles(error) && ok;
    return ok;
}

bool TableCreator::CreateTemp()
{
    // The working schema needs no folder; "temp/" still holds codes.txt.
    bool ok = QDir().mkpath(m_db.dataPath() + QStringLiteral("temp"));
    // DelInvNo and EmpTmp are made through the drop-and-recreate path, but only when absent, so
    // existing rows survive.
    if (!m_db.tableExists(Database::working(QStringLiteral("DelInvNo"))))
        ok = CorrDelInvNo() && ok;
    if (!m_db.tableExists(Database::working(QStringLiteral("EmpTmp"))))
        ok = CreateEmpTmp() && ok;
    const char *once[] = {"PICT", "PrintTb", "Store", "Store1", "Th1Tmp", "ThemaOne"};
    for (const char *name : once)
        ok = createWorkingIfMissing(QString::fromLatin1(name)) && ok;
    return ok;
}

// Maps a table name, ignoring case, to its creator. Names found in none of the lists below are
// used as their own layout name in year scope.
bool TableCreator::createYearTable(const QString &yearFile, const QString &name)
{
    const TableRef ref{yearFile, name};
    struct Header {
        const char *table;
        const char *index;
    };
    // For example, "plists" matches "Plists" and calls CreateSales(ref, "PListS"), which builds
    // the Sales layout under the name plists.
    for (const Header &h : {Header{"Sales", "SaleS"}, Header{"Plists", "PListS"}, Header{"BFromUsS", "FN"},
                            Header{"BToUsS", "TN"}})
        if (name.compare(QLatin1String(h.table), Qt::CaseInsensitive) == 0)
            return CreateSales(ref, QString::fromLatin1(h.index));
    // The four line tables share the SaleOne layout and the index name "SaleOneL".
    for (const char *lines : {"SaleOne", "PlistOne", "BFrUsOne", "BToUsOne"})
        if (name.compare(QLatin1String(lines), Qt::CaseInsensitive) == 0)
            return CreateSaleOne(ref, QStringLiteral("SaleOneL"));
    if (name.compare(QLatin1String("FGood"), Qt::CaseInsensitive) == 0)
        return CreateFGOOD(ref);
    if (name.compare(QLatin1String("IndTb"), Qt::CaseInsensitive) == 0)
        return CreateIndS(ref);
    if (name.compare(QLatin1String("IndInTb"), Qt::CaseInsensitive) == 0)
        return CreateIndIn(ref);
    if (name.compare(QLatin1String("IndOutTb"), Qt::CaseInsensitive) == 0)
        return CreateIndOut(ref);
    return createWithLayout(ref, name, TableScope::Year);
}

// Creates the full set of year tables in the year file derived from yearDir.
bool TableCreator::CreatAllNewTables(const QString &yearDir)
{
    const QString file = Database::yearFileIn(yearDir);
    auto ref = [&](const char *name) { return TableRef{file, QString::fromLatin1(name)}; };
    bool ok = true;

    ok = CreateSales(ref("Sales"), QStringLiteral("SaleS")) && ok;
    ok = CreateSales(ref("Plists"), QStringLiteral("PListS")) && ok;
    ok = CreateSales(ref("BFromUsS"), QStringLiteral("FN")) && ok;
    ok = CreateSales(ref("BToUsS"), QStringLiteral("TN")) && ok;
    ok = CreateSaleOne(ref("SaleOne"), QStringLiteral("SaleOneL")) && ok;
    ok = CreateSaleOne(ref("PlistOne"), QStringLiteral("SaleOneL")) && ok;
    ok = CreateSaleOne(ref("BFrUsOne"), QStringLiteral("SaleOneL")) && ok;
    ok = CreateSaleOne(ref("BToUsOne"), QStringLiteral("SaleOneL")) && ok;
    ok = createWithLayout(ref("Invoices"), QStringLiteral("Invoices"), TableScope::Year) && ok;
    ok = createWithLayout(ref("InvOne"), QStringLiteral("InvOne"), TableScope::Year) && ok;
    ok = createWithLayout(ref("Pay"), QStringLiteral("Pay"), TableScope::Year) && ok;
    ok = createWithLayout(ref("Credit"), QStringLiteral("Credit"), TableScope::Year) && ok;
    ok = createWithLayout(ref("Olddept"), QStringLiteral("Olddept"), TableScope::Year) && ok;
    // CashOne is a working table, not part of the year file; it is emptied by dropping and
    // recreating it.
    ok = CreateCashOne() && ok;
    ok = createWithLayout(ref("EmpS"), QStringLiteral("EmpS"), TableScope::Year) && ok;
    // The new year starts with the employees of the year bound right now.
    // A first year has none to take.
    const TableRef employees = m_db.year(QStringLiteral("EmpS"));
    // SELECT * copies by column position, so both EmpS tables need the same columns in the same
    // order.
    if (m_db.boundYear() > 0 && m_db.tableExists(employees))
        ok = m_sql.DoSql(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(m_db.sqlName(ref("EmpS")), m_db.sqlName(employees)))
             && ok;
    ok = CreateFGOOD(ref("FGood")) && ok;
    ok = CreateIndS(ref("IndTb")) && ok;
    ok = CreateIndIn(ref("IndInTb")) && ok;
    ok = CreateIndOut(ref("IndOutTb")) && ok;
    // EmpTmp is recreated each time, unlike in CreateTemp, where it is only made when absent.
    ok = CreateEmpTmp() && ok;
    return ok;
}

// The header tables share the Sales layout and differ only in the name given to their indexes.
bool TableCreator::CreateSales(const TableRef &ref, const QString &indexName)
{
    return createWithLayout(ref, QStringLiteral("Sales"), TableScope::Year, indexName);
}

bool TableCreator::CreateSaleOne(const TableRef &ref, const QString &indexName)
{
    return createWithLayout(ref, QStringLiteral("SaleOne"), TableScope::Year, indexName);
}

bool TableCreator::CreateFGOOD(const TableRef &ref) { return createWithLayout(ref, QStringLiteral("FGood"), TableScope::Year); }
bool TableCreator::CreateIndS(const TableRef &ref) { return createWithLayout(ref, QStringLiteral("IndTb"), TableScope::Year); }
bool TableCreator::CreateIndIn(const TableRef &ref) { return createWithLayout(ref, QStringLiteral("IndInTb"), TableScope::Year); }
bool TableCreator::CreateIndOut(const TableRef &ref) { return createWithLayout(ref, QStringLiteral("IndOutTb"), TableScope::Year); }

// Each shared table is created only if no other workstation has made it already.
bool TableCreator::CreateCodeTb() { return createShared(QStringLiteral("CodeTb")); }
bool TableCreator::CreateNames() { return createShared(QStringLiteral("Names")); }
bool TableCreator::CreateNames1() { return createShared(QStringLiteral("Names1")); }
bool TableCreator::CreateAddress() { return createShared(QStringLiteral("Address")); }
bool TableCreator::CreatePayOpt() { return createShared(QStringLiteral("PayOpt")); }

// These do not check for the table first, unlike createWorkingIfMissing.
bool TableCreator::CreateThemaOne() { return createWithLayout(Database::working(QStringLiteral("ThemaOne")), QStringLiteral("ThemaOne"), TableScope::Work); }
bool TableCreator::CreateTh1Tmp() { return createWithLayout(Database::working(QStringLiteral("Th1Tmp")), QStringLiteral("Th1Tmp"), TableScope::Work); }
bool TableCreator::CreateStore() { return createWithLayout(Database::working(QStringLiteral("Store")), QStringLiteral("Store"), TableScope::Work); }
bool TableCreator::CreateStore1() { return createWithLayout(Database::working(QStringLiteral("Store1")), QStringLiteral("Store1"), TableScope::Work); }
bool TableCreator::CreatePrintTb() { return createWithLayout(Database::working(QStringLiteral("PrintTb")), QStringLiteral("PrintTb"), TableScope::Work); }
bool TableCreator::CreatePICT() { return createWithLayout(Database::working(QStringLiteral("PICT")), QStringLiteral("PICT"), TableScope::Work); }

// Each drops any existing table, so it starts empty.
bool TableCreator::CreateEmpTmp() { return recreateWorking(QStringLiteral("EmpTmp")); }
bool TableCreator::CreateCashOne() { return recreateWorking(QStringLiteral("CashOne")); }
bool TableCreator::CorrDelInvNo() { return recreateWorking(QStringLiteral("DelInvNo")); }

bool TableCreator::DelTable(const TableRef &ref)
{
    // A table that is not there is already gone: no failure, nothing logged.
    return !m_db.tableExists(ref) || m_sql.DoSql(QStringLiteral("DROP TABLE %1").arg(m_db.sqlName(ref)));
}

// Attempts every drop even after a failure. The PayOpt dropped here is the working-scope table,
// not the shared one that CreatePayOpt makes.
bool TableCreator::DelCreatTb()
{
    const char *names[] = {"DelInvNo", "thall", "PayOpt", "PaySum", "slsmnth", "thima", "prices", "prices1", "CashOne"};
    bool ok = true;
    for (const char *name : names)
        ok = DelTable(Database::working(QString::fromLatin1(name))) && ok;
    return ok;
}
