#include "data/TableCreator.h"

#include "data/AppState.h"
#include "data/Database.h"
#include "data/SqlRunner.h"

#include <QDir>

TableCreator::TableCreator(Database &db, SqlRunner &sql, AppState &state) : m_db(db), m_sql(sql), m_state(state) {}

void TableCreator::createWithLayout(const TableRef &ref, const QString &layout, TableScope scope,
                                    const QString &indexName, bool ifMissing)
{
    const TableDef *def = Catalogue::find(layout, scope);
    if (!def)
        return;
    const QString name = m_db.sqlName(ref, true);
    if (name.isEmpty()) {
        m_sql.logFailure(m_db.dialect().createTable(m_db.dialect().qualified(ref.file, ref.table), *def,
                                                    m_state.DecimalCount),
                         m_db.lastError());
        return;
    }
    const QString schema = m_db.schemaFor(ref.file, true);
    m_sql.DoSql(m_db.dialect().createTable(name, *def, m_state.DecimalCount, ifMissing));
    for (const QString &statement : m_db.dialect().keyOrderIndex(schema, ref.table, *def, ifMissing))
        m_sql.DoSql(statement);
    for (const QString &statement : m_db.dialect().numberOrderIndex(schema, ref.table, *def, ifMissing))
        m_sql.DoSql(statement);
    for (IndexDef index : def->indexes) {
        if (!indexName.isEmpty())
            index.name = indexName;
        m_sql.DoSql(m_db.dialect().createIndex(schema, ref.table, index, ifMissing));
    }
}

void TableCreator::createShared(const QString &name)
{
    // Checked first, and created only if still missing then: another
    // workstation may be creating the same tables at this moment.
    const TableRef ref = m_db.shared(name);
    if (!m_db.tableExists(ref))
        createWithLayout(ref, name, TableScope::Shared, QString(), true);
}

void TableCreator::createWorkingIfMissing(const QString &name)
{
    const TableRef ref = Database::working(name);
    if (!m_db.tableExists(ref))
        createWithLayout(ref, name, TableScope::Work);
}

void TableCreator::recreateWorking(const QString &name)
{
    DelTable(Database::working(name));
    createWithLayout(Database::working(name), name, TableScope::Work);
}

void TableCreator::CreateData()
{
    QDir().mkpath(m_db.dataPath());
    CreateAddress();
    CreateCodeTb();
    CreateNames();
    CreateNames1();
    CreatePayOpt();
    if (writeMissingOptionsFiles)
        writeMissingOptionsFiles();
}

void TableCreator::CreateTemp()
{
    // The working schema needs no folder; "temp/" still holds codes.txt.
    QDir().mkpath(m_db.dataPath() + QStringLiteral("temp"));
    if (!m_db.tableExists(Database::working(QStringLiteral("DelInvNo"))))
        CorrDelInvNo();
    if (!m_db.tableExists(Database::working(QStringLiteral("EmpTmp"))))
        CreateEmpTmp();
    const char *once[] = {"PICT", "PrintTb", "Store", "Store1", "Th1Tmp", "ThemaOne"};
    for (const char *name : once)
        createWorkingIfMissing(QString::fromLatin1(name));
}

void TableCreator::createYearTable(const QString &yearFile, const QString &name)
{
    const TableRef ref{yearFile, name};
    struct Header {
        const char *table;
        const char *index;
    };
    for (const Header &h : {Header{"Sales", "SaleS"}, Header{"Plists", "PListS"}, Header{"BFromUsS", "FN"},
                            Header{"BToUsS", "TN"}})
        if (name.compare(QLatin1String(h.table), Qt::CaseInsensitive) == 0)
            return CreateSales(ref, QString::fromLatin1(h.index));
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
    createWithLayout(ref, name, TableScope::Year);
}

void TableCreator::CreatAllNewTables(const QString &yearDir)
{
    const QString file = Database::yearFileIn(yearDir);
    auto ref = [&](const char *name) { return TableRef{file, QString::fromLatin1(name)}; };

    CreateSales(ref("Sales"), QStringLiteral("SaleS"));
    CreateSales(ref("Plists"), QStringLiteral("PListS"));
    CreateSales(ref("BFromUsS"), QStringLiteral("FN"));
    CreateSales(ref("BToUsS"), QStringLiteral("TN"));
    CreateSaleOne(ref("SaleOne"), QStringLiteral("SaleOneL"));
    CreateSaleOne(ref("PlistOne"), QStringLiteral("SaleOneL"));
    CreateSaleOne(ref("BFrUsOne"), QStringLiteral("SaleOneL"));
    CreateSaleOne(ref("BToUsOne"), QStringLiteral("SaleOneL"));
    createWithLayout(ref("Invoices"), QStringLiteral("Invoices"), TableScope::Year);
    createWithLayout(ref("InvOne"), QStringLiteral("InvOne"), TableScope::Year);
    createWithLayout(ref("Pay"), QStringLiteral("Pay"), TableScope::Year);
    createWithLayout(ref("Credit"), QStringLiteral("Credit"), TableScope::Year);
    createWithLayout(ref("Olddept"), QStringLiteral("Olddept"), TableScope::Year);
    CreateCashOne();
    createWithLayout(ref("EmpS"), QStringLiteral("EmpS"), TableScope::Year);
    // The new year starts with the employees of the year bound right now.
    // A first year has none to take.
    const TableRef employees = m_db.year(QStringLiteral("EmpS"));
    if (m_db.boundYear() > 0 && m_db.tableExists(employees))
        m_sql.DoSql(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(m_db.sqlName(ref("EmpS")), m_db.sqlName(employees)));
    CreateFGOOD(ref("FGood"));
    CreateIndS(ref("IndTb"));
    CreateIndIn(ref("IndInTb"));
    CreateIndOut(ref("IndOutTb"));
    CreateEmpTmp();
}

void TableCreator::CreateSales(const TableRef &ref, const QString &indexName)
{
    createWithLayout(ref, QStringLiteral("Sales"), TableScope::Year, indexName);
}

void TableCreator::CreateSaleOne(const TableRef &ref, const QString &indexName)
{
    createWithLayout(ref, QStringLiteral("SaleOne"), TableScope::Year, indexName);
}

void TableCreator::CreateFGOOD(const TableRef &ref) { createWithLayout(ref, QStringLiteral("FGood"), TableScope::Year); }
void TableCreator::CreateIndS(const TableRef &ref) { createWithLayout(ref, QStringLiteral("IndTb"), TableScope::Year); }
void TableCreator::CreateIndIn(const TableRef &ref) { createWithLayout(ref, QStringLiteral("IndInTb"), TableScope::Year); }
void TableCreator::CreateIndOut(const TableRef &ref) { createWithLayout(ref, QStringLiteral("IndOutTb"), TableScope::Year); }

void TableCreator::CreateCodeTb() { createShared(QStringLiteral("CodeTb")); }
void TableCreator::CreateNames() { createShared(QStringLiteral("Names")); }
void TableCreator::CreateNames1() { createShared(QStringLiteral("Names1")); }
void TableCreator::CreateAddress() { createShared(QStringLiteral("Address")); }
void TableCreator::CreatePayOpt() { createShared(QStringLiteral("PayOpt")); }

void TableCreator::CreateThemaOne() { createWithLayout(Database::working(QStringLiteral("ThemaOne")), QStringLiteral("ThemaOne"), TableScope::Work); }
void TableCreator::CreateTh1Tmp() { createWithLayout(Database::working(QStringLiteral("Th1Tmp")), QStringLiteral("Th1Tmp"), TableScope::Work); }
void TableCreator::CreateStore() { createWithLayout(Database::working(QStringLiteral("Store")), QStringLiteral("Store"), TableScope::Work); }
void TableCreator::CreateStore1() { createWithLayout(Database::working(QStringLiteral("Store1")), QStringLiteral("Store1"), TableScope::Work); }
void TableCreator::CreatePrintTb() { createWithLayout(Database::working(QStringLiteral("PrintTb")), QStringLiteral("PrintTb"), TableScope::Work); }
void TableCreator::CreatePICT() { createWithLayout(Database::working(QStringLiteral("PICT")), QStringLiteral("PICT"), TableScope::Work); }

void TableCreator::CreateEmpTmp() { recreateWorking(QStringLiteral("EmpTmp")); }
void TableCreator::CreateCashOne() { recreateWorking(QStringLiteral("CashOne")); }
void TableCreator::CorrDelInvNo() { recreateWorking(QStringLiteral("DelInvNo")); }

void TableCreator::DelTable(const TableRef &ref)
{
    if (m_db.tableExists(ref))
        m_sql.DoSql(QStringLiteral("DROP TABLE %1").arg(m_db.sqlName(ref)));
}

void TableCreator::DelCreatTb()
{
    const char *names[] = {"DelInvNo", "thall", "PayOpt", "PaySum", "slsmnth", "thima", "prices", "prices1", "CashOne"};
    for (const char *name : names)
        DelTable(Database::working(QString::fromLatin1(name)));
}
