#pragma once
#include "data/Result.h"
#include "documents/DocumentRules.h"
#include "printing/PrintDesign.h"
#include "printing/Report.h"

#include <QHash>
#include <QString>
#include <QStringList>

class ReportOutput;
class TDbForm;

// Which paper a document goes on: the bill layout (A4), the layout made for
// a customer's pre-printed stationery, or an 80 mm till receipt.
enum class BillLayoutKind { Standard, Customer, Receipt };

// One document to print, found by its key (never by where a table stands).
struct BillPrintRequest {
    DocKind kind = DocKind::Bill;
    QString number;
    QString company;          // empty: the one document carrying the number
    BillLayoutKind layout = BillLayoutKind::Standard;
    bool arabic = true;       // the interface language the print follows
};

// The print table and the labels of one document, as the layouts print
// them: the lines numbered from 1, the separator row, the blank rows up to
// the rows per bill; titles, marks, footers and the total in words.
struct PreparedBill {
    DocKind kind = DocKind::Bill;
    QString number;           // the document's key
    QString company;
    QString printedMark;      // "T" or "F" as stored (empty for a purchase invoice)
    bool onAccount = false;

    // PrintTable: No, ItemCode, Discription, Size, Quantity, Rate1, Amount1, Note
    ReportTable table;
    int lineCount = 0;        // the document's lines among the rows

    // CrdLb (title), LnSt1, LnSt2 (star marks), ln12 (number caption),
    // ln31, ln32, ln33 (footers after the kind's changes), compqr, InvQR,
    // DatQR, dAMQR (total as displayed), cAMQR, cAMQR1 (words).
    QHash<QString, QString> labels;
    QString jobName;          // title + " " + number + " ـ"
    bool titleInverted = false;

    bool noColumn = true, codeColumn = true, sizeColumn = false, noteColumn = true;
    bool arabic = true;       // the Arabic captions and words are printed
    int rowsPerBill = 30;
};

// Printing a trade document: the Sale tab's and the Purchases tab's print
// button, Ctrl+P there, and `morvane-cli print`. One operation: the print
// table is prepared from what is stored, the layout goes to the output,
// and only when pages really went out (printed, or the PDF written) is a
// sales-side document marked printed ("T"), by its key. Nothing else of the
// document is written, so a document the previous-data lock keeps read-only
// stays as it is, and stays read-only.
class BillPrinting {
public:
    explicit BillPrinting(TDbForm &dm);

    // The print table and labels; the working table PrintTb is filled with
    // the same rows. Fails when the document is not found.
    Result prepare(const BillPrintRequest &request, PreparedBill *out);

    // The layout of a prepared document, with the letterhead of `header`.
    static Report layout(const PreparedBill &bill, BillLayoutKind kind, const AppliedHeader &header);

    // The letterhead the next print takes: the design applied (or the
    // layouts' own texts), the header option, the logo file. Fails when the
    // header option is on and a logo file named by the user cannot be read.
    Result appliedHeader(AppliedHeader *out) const;

    // Prepare, send, mark. Values: InvoiceNo, Pages, Printed (the mark after
    // printing; empty for a purchase invoice, which has none). Closing the
    // preview or cancelling the printer dialog is no failure: Pages 0 and
    // the mark as it was.
    Result print(const BillPrintRequest &request, ReportOutput &output);

    // The numbers of the documents of a sales-side kind marked "F". *ok
    // false when the query failed.
    QStringList notPrinted(DocKind kind, bool *ok = nullptr);

    // The table object of a kind's header (what a screen shows again after
    // the mark changed).
    QString headerObject(DocKind kind) const;

private:
    TDbForm &m_dm;
};

// Words of a kind for messages: "sale bill" / "فاتورة البيع".
QString documentKindWords(DocKind kind, bool arabic);
