#pragma once
#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>

class Database;
class SqlRunner;
class TDbForm;
class Table;
class UnitOfWork;
struct AppState;

// The five document kinds. The first four share one layout and the Sale
// tab (their index is the item of BillPrice); purchase invoices have their
// own tables and tab.
enum class DocKind { Bill = 0, PriceList = 1, ToUs = 2, FromUs = 3, Purchase = 4 };

// The dataset rules of the trade documents and the item catalogue, attached
// to the table objects of the data module when it is built. Each rule is a
// method named after the table object and the event it serves. Screens and
// the command line drive the same table objects and never repeat a rule;
// conditions that depend on the screen come from AppState::Screen, the
// current tab and the input modes of the options.
//
// What one user action writes is one unit of work (UnitOfWork.h): a header
// post with its line re-posts and totals, a line post with its totals, a
// delete with what it takes along, the numbering of a new document with its
// insert. A rule that cannot finish refuses the operation that raised it;
// nothing of the action then stays on disk, the tables show again what is
// stored, and lastFailure() says why.
class DocumentRules : public QObject {
    Q_OBJECT
public:
    explicit DocumentRules(TDbForm &dm);
    ~DocumentRules() override;

    // The rules attached to the data module `dm` (attached when it is built).
    static DocumentRules &of(TDbForm &dm);

    // ---- kinds -----------------------------------------------------------
    Table *headerTable(DocKind kind) const;
    Table *lineTable(DocKind kind) const;
    // The kind whose header (or line) object `t` is; -1 when none.
    int kindOf(const Table &t) const;
    // The Sale tab's kind choice: the header source and the kind mark follow.
    void selectSaleKind(DocKind kind);
    DocKind saleKind() const;

    // ---- numbering -------------------------------------------------------
    // The number a new sales-side document gets now: the larger of the
    // highest number of the open year + 1 and the kind's continuation
    // number. Read from storage (call inside a write transaction to keep
    // it).
    qint64 nextNumber(DocKind kind);
    // Sales-side numbers live in a whole-number column: the highest a
    // document may take still leaves room for the next one to be refused
    // cleanly rather than wrapped.
    static constexpr qint64 highestDocumentNumber = 2147483646;
    static bool numberFits(qint64 number);
    // Whether a stored header of the kind carries the number.
    bool numberUsed(DocKind kind, int number);

    // NewBill: initialises the sale bill just inserted in SaleSTable with
    // `number` (number, total 0, cash, today, no company), stores it at
    // once and opens its first line. false when it could not be stored.
    bool NewBill(int number);

    // The new-bill dialog's path: a sale bill under a number the user typed.
    enum class NewBillResult { Created, NumberUsed, NotANumber, Failed };
    NewBillResult NewBillNumbered(const QString &typed);

    // ---- adding a chosen item ---------------------------------------------
    // The item chooser of the Sale tab: a line numbered after the last line
    // of the current document, with the item's description, kind, size,
    // sale price (Rate1) and location (Note), posted with the rate's
    // required check lifted. false when the code is not in the catalogue or
    // the line could not be stored (lastFailure()).
    bool addChosenSaleItem(const QString &code);
    // The item chooser of the Purchases tab: a line numbered after the
    // current line, with the item's description, kind and size and rate 0,
    // left in edit for the quantity and price typed by the user.
    bool addChosenPurchaseItem(const QString &code);

    // ---- totals ----------------------------------------------------------
    // While one lives, line posts leave the document's totals to the end of
    // the entry (finishing the document runs them once): a document entered
    // whole (the command line, a copy) costs in proportion to its lines.
    class TotalsAtEnd {
    public:
        explicit TotalsAtEnd(DocumentRules &rules) : m_rules(rules), m_was(rules.m_deferTotals)
        {
            rules.m_deferTotals = true;
        }
        ~TotalsAtEnd() { m_rules.m_deferTotals = m_was; }
        TotalsAtEnd(const TotalsAtEnd &) = delete;
        TotalsAtEnd &operator=(const TotalsAtEnd &) = delete;

    private:
        DocumentRules &m_rules;
        bool m_was;
    };
    // The five statements of the sales-side totals for the current document
    // of the Sale tab, and of the purchase totals for the current invoice.
    // false when a statement failed (the unit around them then fails).
    bool FindSumBtnSaleClick();
    bool SumBtnClick();

    // ---- catalogue (CodeTable) -------------------------------------------
    void CodeTableItemCodeChange(Table &t, const QString &field);
    void CodeTableBeforePost(Table &t);
    void CodeTableAfterPost(Table &t);
    void CodeTableBeforeClose(Table &t);
    // The item count shown by the Codes tab's label CodesCount.
    int CodesCount() const { return m_codesCount; }

    // ---- sales-side headers (SaleSTable, PriceSTable, BToUsSTable, BFromUsSTable)
    void SaleSTableBeforeInsert(Table &t);
    void SaleSTableAfterInsert(Table &t);
    void SaleSTableBeforePost(Table &t);
    void SaleSTableAfterPost(Table &t);
    void SaleSTableBeforeDelete(Table &t);
    void SaleSTableAfterDelete(Table &t);
    void SaleSTableBeforeClose(Table &t);

    // ---- sales-side lines ------------------------------------------------
    void SaleOneBPOST(Table &t);
    void SaleOneTableAfterPost(Table &t);
    void SaleOneTableBeforeDelete(Table &t);
    void SaleOneTableAfterDelete(Table &t);
    void SaleOneTableItemCodeChange(Table &t);
    QString SaleOneTableItemCodeGetText(const Table &t, int row, const QString &text);
    void SaleOneTableBeforeClose(Table &t);
    // The stock cost of the code most recently shown (PriceLb).
    QString lastCostText() const { return m_lastCost; }

    // ---- purchase invoices -----------------------------------------------
    void InvoiceSTableBeforeInsert(Table &t);
    void InvoiceSTableAfterInsert(Table &t);
    void InvoiceSTableBeforePost(Table &t);
    void InvoiceSTableAfterPost(Table &t);
    void InvoiceSTableBeforeDelete(Table &t);
    void InvoiceSTableAfterDelete(Table &t);
    void InvoiceSTableBeforeClose(Table &t);
    void InvoiceOneTableBeforePost(Table &t);
    void InvoiceOneTableAfterPost(Table &t);
    void InvoiceOneTableBeforeDelete(Table &t);
    void InvoiceOneTableAfterDelete(Table &t);
    void InvoiceOneTableItemCodeChange(Table &t);
    void InvoiceOneTableBeforeClose(Table &t);
    // Whether the purchase line grid may be used for the invoice being
    // posted: a number other than "0", a date and a supplier.
    bool purchaseLinesEnabled() const { return m_purchaseLinesEnabled; }

    // ---- change marks ------------------------------------------------------
    // Writes YearChanged and the month marks of the open year to its
    // "Ychanged.txt". Inside a unit the write happens once, when the unit
    // ends. False when the file could not be written (lastFailure() says
    // why, naming it; the old marks stay).
    bool SaveYearChanged();

    // ---- failures ----------------------------------------------------------
    // The last unit that failed, in both languages; empty when none since
    // clearFailure().
    QString lastFailure(bool arabic) const { return arabic ? m_failureArabic : m_failureEnglish; }
    void clearFailure();

    // The special line codes.
    static bool isDiscountCode(const QString &code) { return code.contains(QLatin1String("-%%")); }
    static bool isAdditionCode(const QString &code) { return code.contains(QLatin1String("+%%")); }
    static QString separatorText() { return QStringLiteral("***********************"); }

signals:
    void CodesCountChanged(int count);
    // The unprinted-documents list should be refreshed (SalNoPrintBtnClick).
    void unprintedListChanged();
    // A new sales-side document is stored with its first line open: the
    // screen re-reads its navigator and moves the focus.
    void newDocumentReady(int kind);
    // The stock cost of the code most recently shown changed (PriceLb).
    void lastCostChanged(const QString &text);
    // Sales lines were deleted while the page control was shown: the screen
    // shows the unprinted memo when it holds text and focuses the grid.
    void saleLineDeleted();

private:
    void attachCatalogue();
    void attachSales();
    void attachPurchases();
    static void postBeforeClose(Table &t);

    // A rule that cannot finish: the operation that raised it fails, its
    // unit of work rolls back, lastFailure() says why.
    void refuse(Table &t, const QString &english, const QString &arabic);
    // Counts the rules running, one inside another: the change marks are
    // written once, when the outermost rule is done. Marks that cannot be
    // written refuse the operation of `table` that raised the rule.
    class RuleScope {
    public:
        RuleScope(DocumentRules &rules, Table &table);
        ~RuleScope();
    private:
        DocumentRules &m_rules;
        Table &m_table;   // the table whose operation fails when the marks cannot be written
    };
    // Shows again what is stored after a roll-back.
    void reread(Table *t);
    // Re-reads the current row of a table from storage without posting it.
    void rereadCurrentRow(Table *t);

    void markMonth(const QDate &date);
    // Discount, addition and goods marks of a line being posted; the
    // amount of a goods line.
    void applyLineKind(Table &line);
    bool lookUpItem(const QString &code, QVariantList *values);
    // A line's descriptive fields from the catalogue item `item` (as
    // lookUpItem reads it; empty when the code is not in the catalogue).
    static void fillFromCatalogue(Table &line, const QVariantList &item);
    // A new line of the chosen catalogue item, numbered after the last
    // line, left in insert; false
    // (with the failure) when the code is not in the catalogue or the line
    // could not be begun. `item` receives the catalogue item.
    bool appendChosenLine(Table &lines, const QString &code, QVariantList *item);
    // The rate a purchase line of the item starts with.
    static double percentageOrZero(const QString &code, const QVariantList &item);
    void learnName(Table *names, const QString &name);
    bool initNewDocument(Table &header, DocKind kind, int number);
    bool deleteLinesOf(Table &header, DocKind kind);
    bool runTotals(DocKind kind, Table *header, Table *lines);
    bool renumberPurchaseLines(Table &lines);

    TDbForm &m_dm;
    Database &m_db;
    SqlRunner &m_sql;
    AppState &m_state;
    int m_codesCount = 0;
    QString m_lastCost;
    QString m_lastCostCode;   // the grid draws a code many times: one query per code drawn
    bool m_purchaseLinesEnabled = false;
    bool m_deferTotals = false;
    bool m_marksPending = false;
    int m_ruleDepth = 0;
    QString m_failureEnglish;
    QString m_failureArabic;
    // The stored key of a purchase header while it is posted, so that its
    // lines follow a changed number or supplier.
    QVariantList m_invoiceOldKey;
};
