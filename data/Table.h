#pragma once
#include "data/Catalogue.h"
#include "data/KeptStatements.h"
#include "data/TableFilter.h"
#include "data/TableRef.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class Database;

// What went wrong in the last table operation. Operations never throw: they
// return false and leave this behind, in both languages of the interface.
struct TableError {
    enum Code {
        None,
        NotBound,        // no table has been given to the object
        NoTable,         // the table does not exist on disk
        NotActive,       // the object is closed
        NotEditing,      // a field was written outside edit or insert
        EmptyTable,      // nothing to delete / edit
        UnknownField,
        ReadOnlyField,
        InvalidValue,    // the value cannot be read as the field's type
        RequiredField,   // a required field is empty at post time
        KeyViolation,    // another row already has this key
        RecordMissing,   // the row was deleted by someone else
        Aborted,         // a before-hook stopped the operation
        DetailPending,   // a linked detail table could not save its pending row
        BadFilter,       // the filter names an unknown field or holds a bad value
        StorageError,    // any other failure of the storage
    };
    Code code = None;
    QString table;      // object name of the table
    QString field;
    QString english;
    QString arabic;
    QString detail;     // the engine's own words, for the diagnostic log

    bool isError() const { return code != None; }
    QString text(bool arabicText) const { return arabicText ? arabic : english; }
};

struct TableLocateOptions {
    bool caseInsensitive = false;
    bool partial = false;   // text fields: the value is a prefix
};

// Per-field settings of a table object, kept across re-binding.
struct FieldSettings {
    QVariant defaultValue;      // given to every new row
    bool required = false;      // post refused while the field is empty
    bool readOnly = false;      // setValue refused
    bool visible = true;        // shown by grids
    int size = 0;               // text width narrower than the stored column (0: the column's own)
    int displayWidth = 0;       // characters, for grids (0: the view decides)
    QString displayFormat;      // ",0.00;;0", "0.00;;0", "dd/mm/yyyy" ...
    QString displayLabel;       // column title (empty: the field name)
};

// One use of one stored table: the dataset every rule and grid works
// through, with a current row, the browse / edit / insert states, field
// settings, event hooks and a master-detail link.
//
// It reads what is shown, not what is stored: the rows held in memory are a
// window of the rows in display order, a page at a time, read again on
// Refresh and whenever the filter, the order or the master row changes, and
// widened as the cursor or a view moves past its ends. Jumping to the last
// row reads the last page, locating a row reads the page from it (the rows
// above come when something moves or scrolls up); the record count and a
// locate outside the window are questions put to the storage. Each shape
// of question is prepared once and kept for the next.
//
// Rows are written by their identity: the primary key where the table has
// one, otherwise the engine's row identity column (SqlDialect). An edited
// key is updated in place (the row is then known by its new key), and a
// post or delete keeps the cursor on the same record.
//
// Post, delete and emptying each run as one unit of work (UnitOfWork.h)
// together with their hooks: a hook that aborts, even after the write,
// leaves nothing stored, and the row as typed stays in edit.
class Table : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    Q_ENUM(State)

    // Raised in this order around the operations: BeforeInsert, AfterInsert,
    // BeforePost, AfterPost; BeforeDelete, AfterDelete; BeforeClose;
    // AfterOpen; AfterScroll whenever the current record may have changed
    // by navigation, opening, deleting, re-reading or a master move.
    enum class Event { BeforeInsert, AfterInsert, BeforePost, AfterPost, BeforeDelete, AfterDelete,
                       BeforeClose, AfterOpen, AfterScroll };
    Q_ENUM(Event)

    using Hook = std::function<void(Table &)>;
    using FieldHook = std::function<void(Table &, const QString &field)>;
    // Display hook: receives the formatted text of the field in `row` and
    // returns the text to show.
    using TextHook = std::function<QString(const Table &, int row, const QString &text)>;

    using LocateOptions = TableLocateOptions;

    explicit Table(Database &db, const QString &objectName = QString(), QObject *parent = nullptr);
    ~Table() override;

    // ---- binding ----------------------------------------------------------
    // Binds to a stored table, closing the object first. The layout comes
    // from the catalogue by table name; an empty file means the working
    // (TEMP) schema and takes the working layout. false when the catalogue
    // has no such table.
    bool bind(const TableRef &ref);
    bool bind(const TableRef &ref, const TableDef &def);
    // Gives the layout before a file is known, so that field settings can be
    // checked early; bind() keeps it when the table names agree.
    void setDefinition(const TableDef &def);
    const TableRef &ref() const { return m_ref; }
    const TableDef &definition() const { return m_def; }
    bool hasDefinition() const { return m_hasDef; }
    bool isBound() const { return m_hasDef && m_ref.isValid(); }
    // "schema"."table" for SQL texts about this table; empty when unreachable.
    QString sqlName() const;

    // ---- open / close -----------------------------------------------------
    bool open();
    // Runs the BeforeClose hooks (which may post a pending row or abort);
    // a row still pending afterwards is discarded.
    bool close();
    bool setActive(bool active) { return active ? open() : close(); }
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }
    bool isModified() const { return m_modified; }

    // ---- order ------------------------------------------------------------
    // Primary-key order (row order for tables without a key).
    void setPrimaryOrder();
    // Order by a field list; "InvoiceNo;Company" or {"InvoiceNo", "Company"}.
    bool setOrderFields(const QStringList &fields);
    bool setIndexFieldNames(const QString &semicolonList);
    QStringList orderFields() const;   // the effective list

    // ---- master link ------------------------------------------------------
    // The table shows only the rows whose detailFields equal masterFields of
    // the master's current row, follows the master when it moves or its
    // link fields change, and new rows get the link values. While the master
    // is closed the link does not restrict; while the master is open but
    // empty no row matches. detailFields empty: the same names.
    bool setMaster(Table *master, const QStringList &masterFields, const QStringList &detailFields = {});
    void clearMaster();
    Table *master() const { return m_master; }
    QStringList masterFields() const { return m_masterFields; }
    QStringList detailFields() const { return m_detailFields; }

    // ---- filter -----------------------------------------------------------
    bool setFilter(const TableFilter &filter);
    const TableFilter &filter() const { return m_filter; }
    bool setFiltered(bool on);
    bool isFiltered() const { return m_filtered; }
    bool setFilterCaseInsensitive(bool on);
    bool filterCaseInsensitive() const { return m_filterCI; }

    // ---- navigation -------------------------------------------------------
    // Moving first saves a modified pending row (an untouched new row is
    // dropped) and the pending rows of linked details; when that fails the
    // cursor stays and the call returns false.
    bool first();
    bool prior();
    bool next();
    bool last();
    int moveBy(int distance);   // returns how far it moved
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    bool isEmpty() const { return m_rows.isEmpty(); }
    // Stored rows shown (a new row not yet posted is not counted).
    int recordCount() const;
    // 1-based position of the current row; 0 when there is none.
    int recNo() const;
    bool setRecNo(int recNo);
    bool locate(const QStringList &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});
    // Locate on the leading fields of the current order.
    bool findKey(const QVariantList &values);

    // Every row (a new row not yet posted included), 0-based: the rows not
    // read yet are read first. Views use the window instead.
    int rowCount() const;
    // The window: the rows read so far, indexed as rowCount's are once the
    // window holds every row; row indexes below are into the window.
    int loadedRowCount() const { return int(m_rows.size()); }
    bool canFetchMore() const { return m_moreAfter; }
    bool canFetchBefore() const { return m_moreBefore; }
    bool fetchMore();     // the page after the window
    bool fetchBefore();   // the page before it
    bool fetchAll();
    // A view tells how many rows one screen of it shows: opening, a master
    // move or a far locate then read that many (the most any view asked
    // for), not more than a screen's worth of values.
    void noteScreenRows(int rows);
    int screenRows() const { return m_screenRows > 0 ? m_screenRows : FirstPageRows; }
    // The cursor is on the last row of the table.
    bool atLastRow() const { return m_cur >= 0 && m_cur == int(m_rows.size()) - 1 && !m_moreAfter; }
    int currentRow() const { return m_cur; }
    bool goToRow(int row);
    // The stored identity of a row (its primary key values, or the engine's
    // row identity where the table has no key); empty for a row not yet
    // stored.
    QVariantList rowKeyAt(int row) const;
    // An SQL condition true for exactly the stored row `key` names; its
    // values are appended to `binds`.
    QString keyCondition(const QVariantList &key, QVariantList &binds) const;
    bool isPendingRow(int row) const;

    // ---- editing ----------------------------------------------------------
    bool insert();   // a new row before the current one
    bool append();   // a new row at the end
    // Edit on an empty table opens a new row (as insert does), link fields
    // filled from the master. Re-reads the current row first.
    bool edit();
    bool post();
    // Stores the row being inserted under a number no other workstation can
    // take: inside one write transaction the highest stored value of
    // `field` in the whole table (0 when there is none; text fields read as
    // numbers) is handed to `number`, whose result is written into the row,
    // and the row is posted. When the post fails the number is left in the
    // row and nothing is stored.
    bool postNumbered(const QString &field, const std::function<qint64(qint64 highest)> &number);
    // The next post (only) skips the required checks.
    void liftRequiredChecksOnce() { m_liftRequired = true; }
    bool postWithoutRequiredChecks();
    // Restores the values the row had before Edit, or drops the new row.
    void cancel();
    bool deleteRecord();
    // Deletes every stored row of the table (whatever the filter shows).
    bool emptyTable();
    // Re-reads the rows from disk, keeping the current record.
    bool refresh();

    // ---- batches ----------------------------------------------------------
    // A rule that edits and posts many stored rows of this table inside one
    // unit of work (a header post re-posting every line) runs them as one
    // batch. The rows are read once when the batch begins; edit() then
    // starts from them instead of reading each row again, and an updated
    // row is not read back after its post; when the batch ends the rows are
    // read once more (unless a refresh inside the batch already did it), so
    // what is shown is what is stored. A batch needs an
    // open unit of work: its write lock keeps other workstations from
    // changing the rows meanwhile. A rule that writes the rows by another
    // path (an SQL statement) inside the batch refreshes the table after it.
    class Batch {
    public:
        explicit Batch(Table &table);
        ~Batch();   // reads the rows again
        Batch(const Batch &) = delete;
        Batch &operator=(const Batch &) = delete;
        // false when the rows could not be read at the start (the table's
        // error says why) or there is no unit of work to hold them.
        bool isActive() const { return m_active; }
    private:
        Table &m_table;
        bool m_active = false;
    };

    // ---- fields -----------------------------------------------------------
    bool hasField(const QString &name) const { return fieldIndex(name) >= 0; }
    int fieldIndex(const QString &name) const;   // case-insensitive; -1 when absent
    QStringList fieldNames() const { return m_def.columnNames(); }
    QVariant value(const QString &name) const;
    QVariant valueAt(int row, const QString &name) const;
    bool isNull(const QString &name) const;
    QString asString(const QString &name) const;
    double asDouble(const QString &name) const;
    int asInt(const QString &name) const;
    QDate asDate(const QString &name) const;
    bool asBool(const QString &name) const;
    // Writes a field of the row being edited or inserted. Text is cut to the
    // field's width; a value that does not fit the type is refused.
    bool setValue(const QString &name, const QVariant &value);
    // Formatted with the field's display format, then passed to the
    // field's display hooks.
    QString displayText(const QString &name) const;
    QString displayTextAt(int row, const QString &name) const;

    // ---- field settings ---------------------------------------------------
    FieldSettings fieldSettings(const QString &name) const;
    bool setFieldSettings(const QString &name, const FieldSettings &settings);
    bool setDefault(const QString &name, const QVariant &value);
    bool setRequired(const QString &name, bool on);
    bool setReadOnly(const QString &name, bool on);
    bool setVisible(const QString &name, bool on);
    bool setSize(const QString &name, int width);
    bool setDisplayWidth(const QString &name, int width);
    bool setDisplayFormat(const QString &name, const QString &format);
    // The currency's decimals (2 or 3): a numeric(p, D) field takes no value
    // of p - D whole digits or more, so that no amount outgrows its column.
    void setDecimalCount(int decimals) { m_decimalCount = decimals; }
    bool setDisplayLabel(const QString &name, const QString &label);
    // The width a text written through the field is cut to (0: no limit).
    int effectiveSize(const QString &name) const;

    // ---- events -----------------------------------------------------------
    int addHook(Event event, Hook hook);
    int onFieldChange(const QString &field, FieldHook hook);
    int onFieldText(const QString &field, TextHook hook);
    void removeHook(int id);
    // Called by a Before* hook to stop the operation.
    void abort(const QString &english = QString(), const QString &arabic = QString());

    // ---- views ------------------------------------------------------------
    // Counted: bound views stop following the table until the last
    // enableControls, which then resets them once.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_disableCount > 0; }

    const TableError &lastError() const { return m_error; }
    void clearError() { m_error = TableError(); }

    // Called by the database after a unit of work rolled back something
    // written, `depth` being the number of units still open: the rows are
    // read again as committed. A row the user was editing before the unit
    // began stays as typed; one a rule put into edit inside it is dropped.
    void storageRolledBack(int depth);
    // Called by the database before its connection closes: the prepared
    // statements kept for this object belong to it.
    void forgetStatements();

signals:
    // For views (TableModel); emitted around every change of the rows, in
    // the begin/end pairs Qt's item models need.
    void rowsAboutToReset();
    void rowsReset();
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowsAboutToBeRemoved(int first, int last);
    void rowsRemoved(int first, int last);
    void rowAboutToBeMoved(int from, int to);
    void rowMoved(int from, int to);
    void rowChanged(int row);
    void allRowsChanged();
    void currentRowChanged(int row);
    void stateChanged(Table::State state);
    void errorOccurred(const QString &english, const QString &arabic);

private:
    struct Row {
        QVariantList key;       // stored identity; empty while pending
        bool pending = false;   // a new row not yet stored
        QVariantList values;
    };
    enum class LinkKind { Unrestricted, NoMasterRow, Values };
    struct Link {
        LinkKind kind = LinkKind::Unrestricted;
        QVariantList values;
        bool operator==(const Link &o) const;
    };
    struct HookEntry {
        int id;
        Hook hook;
    };
    struct FieldHookEntry {
        int id;
        FieldHook hook;
    };
    struct TextHookEntry {
        int id;
        TextHook hook;
    };

    bool fail(TableError::Code code, const QString &field = QString(), const QString &detail = QString(),
              const QString &value = QString());
    bool ensureActive();
    bool checkBrowseMode();
    bool postDetails();
    bool prepareMove();
    bool runBefore(Event e);
    // false when a hook aborted or threw; the error is then set.
    bool runAfter(Event e);
    bool fieldChanged(int column);

    QString whereClause(QVariantList &binds, bool *ok);
    QString orderClause(bool descending = false) const;
    QStringList orderNames() const;   // the ORDER BY list, quoted
    QVariantList orderValues(const Row &r) const;
    // Rows after (or before) `anchor` in display order.
    QString keysetCondition(const Row &anchor, bool after, QVariantList &binds, bool leadRange = false) const;
    // Up to `limit` rows right after (or before) `anchor`, in display order.
    bool readBeside(const Row &anchor, bool after, int limit, QList<Row> *rows, bool *more);
    // Reads up to `limit` rows (all when negative) that pass the filter, the
    // link and `extra`, in display order or its reverse; `more`: rows are left.
    bool readRows(const QString &extra, const QVariantList &extraBinds, bool descending, int limit, QList<Row> *rows,
                  bool *more);
    // Puts rows into the window at `at`, keeping the cursor on its row.
    void spliceRows(int at, QList<Row> rows);
    int firstStoredRow() const;
    int lastStoredRow() const;
    bool fetchAfterWindow(int limit);
    bool fetchBeforeWindow(int limit);
    bool loadLastPage();
    bool locateInStorage(const QList<int> &cols, const QVariantList &wanted, LocateOptions options, bool *found);
    QString selectList() const;
    // The identity columns as written in SQL: the key's, or the engine's row
    // identity for a table without a key.
    QStringList identityColumns() const;
    bool keyedByPrimary() const;
    // Takes a definition and finds its key's columns once (m_keyIndexes).
    void takeDefinition(const TableDef &def);
    static bool sameKey(const QVariantList &a, const QVariantList &b);
    int rowOfKey(const QVariantList &key) const;   // -1 when not among the rows
    // The identity a row written with `values` has (primary-key tables).
    QVariantList keyOfValues(const QVariantList &storedValues) const;
    Row readRow(const QSqlQuery &q) const;
    // Runs `sql` with `binds` on the statement prepared for that text (kept
    // for the next question of the same shape); nullptr, the error set, when
    // it fails. The caller reads it, then calls finish() on it. fewRows:
    // the statement returns a screen of rows at most (a LIMIT, one row by
    // its key, a count).
    QSqlQuery *runStatement(const QString &sql, const QVariantList &binds, bool fewRows = false);
    // A statement's failure: reported, or held for open() to report once it
    // knows whether the table is still there.
    void storageFailure(const QString &error);
    // The rows from the first one whose leading order fields equal
    // `values` on, as a condition (the leading fields bounded from below,
    // so that the engine reads one range of the order's index).
    QString fromLeadingValues(const QVariantList &values, QVariantList &binds) const;
    // Makes `rows` (read from storage in display order, the first of them
    // the wanted one, `more` rows after them) the window; rows before them
    // are read when a move or a view reaches up.
    void startWindowAt(QList<Row> rows, bool more);
    // Reads the first page, or the page around the row `around` names.
    bool load(const QVariantList &around = {});
    // Reads the page around `anchor`, a row just read that passes the
    // filter and the link as they stand (m_link current).
    bool loadAround(Row anchor);
    bool requery(const QVariantList &keepKey, bool toFirst);
    // Re-reads the rows and puts `pending` (a row as typed, in the state
    // `pendingState`) back among them.
    void relist(const Row *pending, State pendingState);
    bool keyChanged(const QVariantList &before, const QVariantList &after) const;
    // Whether another stored row has the same primary key, counting an
    // unset column as equal to an unset one (the engine would let both in).
    bool duplicateKeyWithUnset(const QVariantList &values, const QVariantList &self, bool *clash);
    bool fetchRow(const QVariantList &key, bool withWhere, Row *row, bool *found);
    int positionFor(const Row &row, int exclude) const;
    int compareRows(const Row &a, const Row &b) const;
    QList<int> orderColumns() const;
    bool insertRow(bool atEnd);
    bool reapply(bool toFirst);
    bool viewsLive() const { return m_disableCount == 0; }
    static bool sameValue(const QVariant &a, const QVariant &b);

    Link computeLink() const;
    void masterChanged();
    void notifyDetails();
    void afterCurrentChanged(bool scroll);
    void setCursor(int row);

    // view notifications
    void beginSilentReset();
    void notifyAboutToReset();
    void notifyReset();
    void notifyAboutToInsert(int row, int count = 1);
    void notifyInserted(int row, int count = 1);
    void notifyAboutToRemove(int row);
    void notifyRemoved(int row);
    void notifyAboutToMove(int from, int to);
    void notifyMoved(int from, int to);
    void notifyRowChanged(int row);
    void notifyCurrent();
    void setState(State s);

    Database &m_db;
    TableRef m_ref;
    TableDef m_def;
    bool m_hasDef = false;
    // The key's columns by index, when every key column is one of the
    // table's; empty when the engine's row identity stands in for a key.
    QList<int> m_keyIndexes;

    State m_state = State::Inactive;
    static constexpr int PageRows = 100;
    // What opening, a master move or a far locate reads when no view has
    // told its screen: about one screen of a grid. A view scrolling on
    // reads PageRows at a time.
    static constexpr int FirstPageRows = 40;
    int m_screenRows = 0;   // what the views asked for; 0 until one does
    int m_decimalCount = 2;
    KeptStatements m_statements{24};
    bool m_knownToExist = false;   // the bound table was found since the last bind
    std::optional<QString> *m_heldFailure = nullptr;   // while open() reads: where a failure waits
    QList<Row> m_rows;
    // Stored rows (may) come before the window: after a far locate that is
    // settled by the first read above it.
    bool m_moreBefore = false;
    bool m_moreAfter = false;    // and after it
    // The storage's count of the rows shown, kept from one change of the
    // rows or the state to the next: screens ask for it on each of the
    // signals one opening sends.
    mutable int m_countKept = -1;
    int m_cur = -1;
    bool m_bof = true;
    bool m_eof = true;
    QVariantList m_oldValues;
    QVariantList m_keyBeforeInsert;
    bool m_modified = false;
    bool m_liftRequired = false;

    bool m_primaryOrder = true;
    QStringList m_orderFields;

    QPointer<Table> m_master;
    QStringList m_masterFields;
    QStringList m_detailFields;
    QList<QPointer<Table>> m_details;
    Link m_link;

    TableFilter m_filter;
    bool m_filtered = false;
    bool m_filterCI = false;

    QHash<QString, FieldSettings> m_settings;   // by lower-case field name
    QHash<int, QList<HookEntry>> m_hooks;       // by Event
    QHash<QString, QList<FieldHookEntry>> m_changeHooks;
    QHash<QString, QList<TextHookEntry>> m_textHooks;
    int m_nextHookId = 1;
    QSet<int> m_changing;   // fields whose change hooks are running

    bool m_abort = false;
    bool m_givingBack = false;   // a failed post is putting its row back
    int m_editLevel = 0;          // units open when the current edit began
    QString m_abortEnglish;
    QString m_abortArabic;

    int m_batch = 0;              // open batches (rows trusted as read)
    bool m_batchUnread = false;   // a batch post was not read back since the last refresh

    int m_disableCount = 0;
    bool m_silentReset = false;
    bool m_changedWhileDisabled = false;

    TableError m_error;
};
