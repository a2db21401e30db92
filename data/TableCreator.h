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
// leaves the table and its rows untouched. Each step returns false when a
// statement of it failed (the log says which); the caller decides what the
// user is told. Numeric columns are declared with
// the application's DecimalCount at the moment of the call.
class TableCreator {
public:
    TableCreator(Database &db, SqlRunner &sql, AppState &state);

    // Called by CreateData after the shared tables, to write the options
    // files that are missing; false, with the reason in `error`, when one
    // could not be written.
    std::function<bool(QString *error)> writeMissingOptionsFiles;

    // Data directory with its shared tables, each only when missing. False
    // when a table could not be made (the log says why) or a missing
    // options file could not be written (the reason in `error`).
    bool CreateData(QString *error = nullptr);
    // The working-table pass run at every binding.
    bool CreateTemp();
    // The eighteen year tables in a year folder (a trailing separator is
    // added when missing). Existing tables are not tested for.
    bool CreatAllNewTables(const QString &yearDir);

    // One year table by catalogue name in a year database file, with the
    // indexes CreatAllNewTables gives it (a damaged year lacking it gets it
    // back without the others being touched).
    bool createYearTable(const QString &yearFile, const QString &name);

    bool CreateSales(const TableRef &ref, const QString &indexName);
    bool CreateSaleOne(const TableRef &ref, const QString &indexName);
    bool CreateFGOOD(const TableRef &ref);
    bool CreateIndS(const TableRef &ref);
    bool CreateIndIn(const TableRef &ref);
    bool CreateIndOut(const TableRef &ref);

    // Shared tables, each only when missing.
    bool CreateCodeTb();
    bool CreateNames();
    bool CreateNames1();
    bool CreateAddress();
    bool CreatePayOpt();

    // Working tables, unconditionally (the caller tests for the table).
    bool CreateThemaOne();
    bool CreateTh1Tmp();
    bool CreateStore();
    bool CreateStore1();
    bool CreatePrintTb();
    bool CreatePICT();
    // Working tables dropped first when present.
    bool CreateEmpTmp();
    bool CreateCashOne();
    bool CorrDelInvNo();

    bool DelTable(const TableRef &ref);
    // Drops the working tables that their users recreate on demand.
    bool DelCreatTb();

    // Creates one table with the catalogue layout `layout` (and its
    // secondary indexes, or only `onlyIndex` when given) at ref.
    // ifMissing: a table (or index) already there is kept, without an error.
    bool createWithLayout(const TableRef &ref, const QString &layout, TableScope scope,
                          const QString &indexName = QString(), bool ifMissing = false);
    // A working table by catalogue name, only when missing.
    bool createWorkingIfMissing(const QString &name);

private:
    bool createShared(const QString &name);
    bool recreateWorking(const QString &name);

    Database &m_db;
    SqlRunner &m_sql;
    AppState &m_state;
};
