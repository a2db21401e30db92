#pragma once
#include "data/Result.h"
#include "documents/DocumentRules.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDbForm;
class Table;

// What a user does with the trade documents, one operation per action. The
// Sale and Purchases tabs, their dialogs and the command line call these
// and nothing else to change a document: each is one unit of work (all of
// it is stored, or nothing), runs the dataset rules through the table
// objects, and returns one Result: success with the values the caller
// shows, or the reason in both languages.
//
// The operations act on the document the kind's tables stand on, as the
// screens leave them: the header current, its lines following it.
class DocumentOperations {
public:
    explicit DocumentOperations(TDbForm &dm);

    // A sales-side document with the next number of its kind (the header
    // navigator's "+"): stored at once, its first line open. Values:
    // InvoiceNo.
    Result newDocument(DocKind kind);
    // A sale bill under the number the user typed (the new-bill dialog):
    // refused when the text is no whole number, when the number is not
    // positive, leaves no next number, or is used already. Values:
    // InvoiceNo.
    Result newBill(const QString &typedNumber);

    // A purchase invoice of a supplier that is already stored, as the
    // new-invoice dialog lists them while the number is typed.
    struct StoredInvoice {
        QString company;
        QDate date;
        QString number;
    };
    // The invoices of `company` carrying `number`; *ok false when the query
    // failed (an empty list then says nothing).
    QList<StoredInvoice> storedInvoices(const QString &company, const QString &number, bool *ok = nullptr);
    // Whether the invoice number reads as a whole number, as the dialog
    // accepts it (the text is stored as typed).
    static bool isInvoiceNumber(const QString &number);
    // The new-invoice dialog's OK: the number reads as a whole number, the
    // date is a date, the supplier's number is new; the invoice is stored
    // whole (supplier, date, number, cash mark) and becomes current, its
    // header left in edit for its lines; with barcode input line 1 waits
    // for the first scan. Values: InvoiceNo, Company.
    Result newPurchaseInvoice(const QString &company, const QDate &date, const QString &number, bool credit = false);

    // The header boxes of a sales-side document (name in capitals, the
    // on-account mark, the date), posted together as the name choice posts
    // them. An unset value leaves the box as it is.
    Result setHeader(DocKind kind, const std::optional<QString> &company, std::optional<bool> credit,
                     const QDate &date);

    // The item chooser's Enter: a line of the catalogue item, numbered after
    // the last line. A sales-side line is stored at once at the item's sale
    // price (for a discount or addition item its rate, the percentage); a
    // purchase line stays open for the quantity and price the user types
    // (a discount or addition line already carries its percentage).
    Result appendItem(DocKind kind, const QString &code);
    // The quantity and rate typed into the current line, then Enter: the
    // line is stored through the line rules and the totals run.
    Result enterLine(DocKind kind, std::optional<double> quantity, std::optional<double> rate);

    // Barcode input, Enter in the grid: the line being typed is stored (its
    // code looked up in the catalogue by the line rules), the totals run and
    // the next line opens after the last one. A line still blank is the one
    // to scan into and stays open.
    Result postScannedLine(DocKind kind);
    // A code as scanned, with what was typed beside it, then Enter.
    Result scanLine(DocKind kind, const QString &code, std::optional<double> quantity = {},
                    std::optional<double> rate = {});

    // What leaving the document does (the tabs on leaving, the command line
    // at its end): a blank line dropped, the line being typed stored, a
    // changed header posted with its lines, the totals run. Values:
    // InvoiceNo, TotalAmount as stored; none when no document is shown.
    Result finishDocument(DocKind kind);

    // A date typed for a document: a date of the open year (a document of
    // another year belongs to that year's books). The failure says so.
    static Result dateInYear(const QDate &date, int openYear);

    // The number the next line of the document gets: one after the last.
    static int nextLineNumber(Table &lines);
    // A new line not begun: no code, no description. It is never stored;
    // leaving it, or choosing an item, drops it.
    static bool isBlankLine(const Table &lines);

private:
    Table *header(DocKind kind) const;
    Table *lines(DocKind kind) const;
    // The rules' own reason when they gave one, else the table's.
    Result failed(const Table *t, const QString &english = QString(), const QString &arabic = QString()) const;
    // Opens the next scan line unless a blank one is open already.
    Result openScanLine(DocKind kind);

    TDbForm &m_dm;
    DocumentRules &m_rules;
};
