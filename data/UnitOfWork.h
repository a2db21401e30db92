#pragma once

class Database;

// Everything one user action writes happens whole or not at all: a sale
// bill's header post with the re-post of its lines and its totals, a line
// post with its totals, a header delete with its lines.
//
// The outermost unit is one write transaction (BEGIN IMMEDIATE on SQLite:
// the write lock is taken at the start, so two workstations never both read
// "the highest number" and store the same one). A unit opened while another
// is open joins it as a savepoint: its own writes can be undone alone, and
// they become permanent only when the outermost unit commits.
//
// Table::post and Table::deleteRecord open a unit around their before-hooks,
// the write and their after-hooks, so a rule attached to those events is
// inside the unit of the action that raised it, and the tables it posts join
// that unit. A rule that cannot finish says so with Table::abort (or by
// throwing); the operation that raised it then fails, the unit rolls back,
// and every open table shows again what is committed. The table whose post
// failed keeps the row as the user typed it, still in edit.
//
// How a rule uses it (the header's after-post re-posts its lines):
//
//     dm.SaleSTable->addHook(Table::Event::AfterPost, [&](Table &header) {
//         Table &lines = *dm.SaleOneTable;
//         for (lines.first(); !lines.eof(); lines.next()) {
//             if (!lines.edit() || !lines.setValue("Date1", header.value("Date1")) || !lines.post()) {
//                 header.abort(lines.lastError().english, lines.lastError().arabic);
//                 return;   // nothing of this post is stored
//             }
//         }
//         if (!dm.sqlRunner().DoSql(totalsStatement, {no}))
//             header.abort(...);   // the totals belong to the same unit
//     });
//
// An action made of several operations opens its own unit around them:
//
//     UnitOfWork unit(db);
//     ... header.deleteRecord() for each line, then the header ...
//     if (everything went well) unit.commit();   // otherwise the scope rolls back
//
// Files are attached when the data directory and the year are bound, never
// inside a unit. Numbering a new document and storing it belong to one unit:
// see Table::postNumbered.
class UnitOfWork {
public:
    explicit UnitOfWork(Database &db);
    ~UnitOfWork();   // rolls back unless committed, also when an exception leaves the scope
    UnitOfWork(const UnitOfWork &) = delete;
    UnitOfWork &operator=(const UnitOfWork &) = delete;

    // false when the write transaction could not be started (another
    // workstation held the books longer than the busy time-out).
    bool isActive() const { return m_active; }
    // Whether this unit joined one already open.
    bool isNested() const { return m_nested; }
    bool commit();
    void rollback();

private:
    Database &m_db;
    bool m_active = false;
    bool m_nested = false;
};

// The same scope under the name the storage code has always used.
using Transaction = UnitOfWork;
