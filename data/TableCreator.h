#pragma once
#include "data/Catalogue.h"
#include "data/TableRef.h"

#include <QString>
#include <functional>

class Database;
class SqlRunner;
struct AppState;

// Creates the tables of a data directory, a year and the working schema
// from the catalogue. Every statement goes through SqlRunner, so a creator
// called for a table that already exists logs the failing statement and
// leaves the table and its rows untouched. Numeric columns are declared with
// the application's DecimalCount at the moment of the call.
class TableCreator {
public:
    TableCreator(Database &db, SqlRunner &sql, AppState &state);

    // Called by CreateData after the shared tables, to write the options
    // files that are missing; false, with the reason in `error`, when one
    // could not be written.
    std::function<bool(QString *error)> writeMissingOptionsFiles;

    // Data directory with its shared tables, each only when missing. False,
    // with the reason in `error`, when a missing options file could not be
    // written; the tables are looked at by the caller.
    bool CreateData(QString *error = nullptr);
    // The working-table pass run at every binding.
    void CreateTemp();
    // The eighteen year tables in a year folder (a trailing separator is
    // added when missing). Existing tables are not tested for.
    void CreatAllNewTables(const QString &yearDir);

    // One year table by catalogue name in a year database file, with the
    // indexes CreatAllNewTables gives it (a damaged year lacking it gets it
    // back without the others being touched).
    void createYearTable(const QString &yearFile, const QString &name);

    void CreateSales(const TableRef &ref, const QString &indexName);
    void CreateSaleOne(const TableRef &ref, const QString &indexName);
    void CreateFGOOD(const TableRef &ref);
    void CreateIndS(const TableRef &ref);
    void CreateIndIn(const TableRef &ref);
    void CreateIndOut(const TableRef &ref);

    // Shared tables, each only when missing.
    void CreateCodeTb();
    void CreateNames();
    void CreateNames1();
    void CreateAddress();
    void CreatePayOpt();

    // Working tables, unconditionally (the caller tests for the table).
    void CreateThemaOne();
    void CreateTh1Tmp();
    void CreateStore();
    void CreateStore1();
    void CreatePrintTb();
    void CreatePICT();
    // Working tables dropped first when present.
    void CreateEmpTmp();
    void CreateCashOne();
    void CorrDelInvNo();

    void DelTable(const TableRef &ref);
    // Drops the working tables that their users recreate on demand.
    void DelCreatTb();

    // Creates one table with the catalogue layout `layout` (and its
    // secondary indexes, or only `onlyIndex` when given) at ref.
    // ifMissing: a table (or index) already there is kept, without an error.
    void createWithLayout(const TableRef &ref, const QString &layout, TableScope scope,
                          const QString &indexName = QString(), bool ifMissing = false);
    // A working table by catalogue name, only when missing.
    void createWorkingIfMissing(const QString &name);

private:
    void createShared(const QString &name);
    void recreateWorking(const QString &name);

    Database &m_db;
    SqlRunner &m_sql;
    AppState &m_state;
};
