/*
 * Carries out the document screens' actions on the headers and lines of sale-side documents and
 * purchase invoices, through the tables that DocumentRules supplies. Each action clears the rules'
 * last failure and drives the table's append, edit, setValue and post steps. A post counts as
 * failed also when the rules recorded a failure during it. failed() picks the message, and a
 * success returns the touched table name and any values. For scanned entry, openScanLine keeps one
 * blank line in insert, numbered after the highest line; scanLine fills it and postScannedLine
 * stores it and opens the next. newPurchaseInvoice checks for a duplicate and inserts inside one
 * UnitOfWork.
 */
#include "documents/Dates.h"
#include "documents/DocumentOperations.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/UnitOfWork.h"
#include "documents/DocumentFields.h"

#include <QSqlQuery>


using namespace DocumentFields;

namespace {

constexpr qint64 highestBillNumber = DocumentRules::highestDocumentNumber;
// A supplier's invoice number is kept as typed, in a column of this width.
constexpr int invoiceNumberWidth = 10;

// A name longer than its column would be cut where it is stored, and two
// parties would then share one name: refused, never cut.
Result nameTooLong(const Table &t, const QString &name)
{
    // The width comes from the Company column. A width of 0 or less accepts any length; with a
    // width of 30, a name of 31 characters is refused.
    const int width = t.effectiveSize(DocumentFields::Company);
    if (width <= 0 || name.size() <= width)
        return Result::success();
    return Result::failure(QStringLiteral("The name is longer than %1 characters.").arg(width),
                           QStringLiteral("الاسم أطول من %1 حرفاً.").arg(width));
}

Result busy()
{
    return Result::failure(QStringLiteral("The books are in use on another workstation; try again."),
                           QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى."));
}

} // namespace

DocumentOperations::DocumentOperations(TDbForm &dm) : m_dm(dm), m_rules(DocumentRules::of(dm)) {}

Table *DocumentOperations::header(DocKind kind) const { return m_rules.headerTable(kind); }
Table *DocumentOperations::lines(DocKind kind) const { return m_rules.lineTable(kind); }

// The rules' message is preferred, then the table's error, then the given text, then a general
// one. So callers must call this before anything that clears the rules' failure.
Result DocumentOperations::failed(const Table *t, const QString &english, const QString &arabic) const
{
    if (!m_rules.lastFailure(false).isEmpty())
        return Result::failure(m_rules.lastFailure(false), m_rules.lastFailure(true));
    if (t && t->lastError().isError())
        return Result::failure(t->lastError().english, t->lastError().arabic);
    if (!english.isEmpty())
        return Result::failure(english, arabic);
    return Result::failure(QStringLiteral("The document could not be stored; nothing of it was kept."),
                           QStringLiteral("تعذر حفظ المستند؛ لم يُحفظ منه شيء."));
}

Result DocumentOperations::dateInYear(const QDate &date, int openYear)
{
    return Dates::dateInOpenYear(date, openYear, {QStringLiteral("مستند"), QStringLiteral("a document")});
}

bool DocumentOperations::isBlankLine(const Table &l)
{
    // A blank line is a row being inserted with no item code and no description; its number may
    // already be set.
    return l.state() == Table::State::Insert && l.asString(ItemCode).isEmpty() && l.asString(Discription).isEmpty();
}

int DocumentOperations::nextLineNumber(Table &l)
{
    // After the last line, wherever the cursor stands: a number taken from
    // the current line would repeat the next line's number, and the same
    // item scanned there would clash with it.
    int highest = 0;
    // With no row in edit, the cursor moves to the last row. An empty table gives 1.
    if (!l.isEditing()) {
        if (!l.isEmpty() && l.last())
            highest = l.asInt(No);
        return highest + 1;
    }
    // A row in edit cannot be left to look at the last one: the rows read
    // so far and the one typed tell it.
    highest = l.asInt(No);
    // For example, loaded rows numbered 1, 2 and 5 with 3 typed in the edited row give 6. Rows not
    // yet loaded are not seen.
    for (int row = 0; row < l.loadedRowCount(); ++row)
        highest = std::max(highest, l.valueAt(row, No).toInt());
    return highest + 1;
}

// ---------------------------------------------------------------------------
// new documents

Result DocumentOperations::newDocument(DocKind kind)
{
    // Purchase invoices are refused here because they begin through newPurchaseInvoice with a
    // supplier and number. The append counts only when it leaves the cursor on a row that is not
    // pending and the rules recorded no failure.
    Table *h = header(kind);
    if (kind == DocKind::Purchase || !h)
        return failed(nullptr);
    m_rules.clearFailure();
    if (!h->isActive() && !h->open())
        return failed(h);
    if (!h->append() || h->currentRow() < 0 || h->isPendingRow(h->currentRow()) || !m_rules.lastFailure(false).isEmpty())
        return failed(h);
    return Result::success().set(InvoiceNo, h->asInt(InvoiceNo)).touch(h->objectName());
}

Result DocumentOperations::newBill(const QString &typedNumber)
{
    bool isNumber = false;
    // Blanks around the number are allowed: "  12 " is accepted, "12a" is refused. numberFits then
    // checks the range against highestBillNumber.
    const qint64 n = typedNumber.trimmed().toLongLong(&isNumber);
    if (!isNumber)
        return Result::failure(QStringLiteral("The bill number must be a whole number."),
                               QStringLiteral("رقم الفاتورة يجب أن يكون عدداً صحيحاً."));
    if (!DocumentRules::numberFits(n))
        return Result::failure(QStringLiteral("The bill number must be from 1 to %1, so that the next bill has a number.")
                                   .arg(highestBillNumber),
                               QStringLiteral("رقم الفاتورة يجب أن يكون من 1 إلى %1 ليبقى للفاتورة التالية رقم.")
                                   .arg(highestBillNumber));
    m_rules.clearFailure();
    // Only Created succeeds. Every other outcome falls through to failed(), which reports the
    // message the rules recorded.
    switch (m_rules.NewBillNumbered(QString::number(n))) {
    case DocumentRules::NewBillResult::Created:
        return Result::success().set(InvoiceNo, int(n)).touch(m_dm.SaleSTable->objectName());
    case DocumentRules::NewBillResult::NotANumber:
    case DocumentRules::NewBillResult::NumberUsed:
    case DocumentRules::NewBillResult::Failed: break;
    }
    return failed(m_dm.SaleSTable);
}

bool DocumentOperations::isInvoiceNumber(const QString &number)
{
    // The number is checked as typed and not trimmed. "0012" passes (four characters), "-5" and
    // "0" fail the sign test, and eleven digits exceed the width.
    bool ok = false;
    const qint64 n = number.toLongLong(&ok);
    return ok && n > 0 && number.size() <= invoiceNumberWidth;
}

QList<DocumentOperations::StoredInvoice> DocumentOperations::storedInvoices(const QString &company,
                                                                            const QString &number, bool *ok)
{
    QList<StoredInvoice> found;
    if (ok)
        *ok = false;
    // ok stays false unless the query ran, so an empty list with ok true means the supplier has no
    // invoice with this number. The company is bound in upper case, as newPurchaseInvoice stores
    // it.
    Table *h = m_dm.InvoiceSTable;
    if (!h || !h->isBound())
        return found;
    // The supplier and number are bound: a name such as O'NEIL is a name.
    QSqlQuery q(m_dm.database().connection());
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT Company, Date1, InvoiceNo FROM %1 WHERE Company = ? AND InvoiceNo = ?")
                       .arg(h->sqlName())))
        return found;
    q.addBindValue(company.toUpper());
    q.addBindValue(number);
    if (!q.exec())
        return found;
    while (q.next())
        found << StoredInvoice{q.value(0).toString(), q.value(1).toDate(), q.value(2).toString()};
    if (ok)
        *ok = true;
    return found;
}

Result DocumentOperations::newPurchaseInvoice(const QString &companyTyped, const QDate &date, const QString &number,
                                              bool credit)
{
    // The name is trimmed and upper-cased before every check, so the duplicate test and the stored
    // name agree.
    const QString company = companyTyped.trimmed().toUpper();
    if (!isInvoiceNumber(number) || !date.isValid())
        return Result::failure(QStringLiteral("Erro No  or date "), QStringLiteral("خطأ في الرقم أو التاريخ"));
    // An invoice without a supplier is taken for one left unfinished and
    // removed when the next is begun.
    if (company.isEmpty())
        return Result::failure(QStringLiteral("Enter the supplier's name."), QStringLiteral("أدخل اسم المورد."));
    if (const Result inYear = dateInYear(date, m_dm.appState().OpenYear); !inYear)
        return inYear;
    Table *h = m_dm.InvoiceSTable;
    Table *l = m_dm.InvoiceOneTable;
    if (const Result fits = nameTooLong(*h, company); !fits)
        return fits;
    m_rules.clearFailure();
    if ((!h->isActive() && !h->open()) || (!l->isActive() && !l->open()))
        return failed(h);

    // The check and the insert in one unit: nobody takes the number between.
    UnitOfWork unit(m_dm.database());
    if (!unit.isActive())
        return busy();
    bool queried = false;
    // This query runs inside the unit, so its answer still holds when the insert below is posted.
    const bool used = !storedInvoices(company, number, &queried).isEmpty();
    if (!queried)
        return failed(h, QStringLiteral("The supplier's invoices could not be read; nothing was stored."),
                      QStringLiteral("تعذرت قراءة فواتير المورد؛ لم يُحفظ شيء."));
    if (used)
        return Result::failure(QStringLiteral("There is same Invoice "), QStringLiteral("هناك فاتورة مشابهة"));
    // Stored whole in one post (number, supplier and date together): never
    // a half-made invoice numbered "0".
    const bool stored = h->append() && h->setValue(Company, company) && h->setValue(Date1, date)
                        && h->setValue(InvoiceNo, number)
                        && h->setValue(Cash, credit ? QStringLiteral("1") : QStringLiteral("0")) && h->post()
                        && m_rules.lastFailure(false).isEmpty();
    // The message is read before the rollback. A header row still in edit is cancelled, so no
    // unsaved invoice stays shown.
    if (!stored || !unit.commit()) {
        const Result why = failed(h);
        unit.rollback();
        if (h->isEditing())
            h->cancel();
        return why;
    }
    // The cursor is moved to the new invoice by its number and supplier, since the row stored may
    // not be where the cursor stands.
    h->locate({InvoiceNo, Company}, {number, company});
    if (l->isEditing() && !l->isModified())
        l->cancel();
    // The header stays in edit while its lines are entered.
    h->edit();
    if (m_dm.appState().Options.MainInputInvRG == 1) {
        // Barcode input: line 1 waits for the first scan.
        if (l->append())
            l->setValue(No, 1);
    } else if (l->state() == Table::State::Insert && isBlankLine(*l)) {
        // Keyboard input: lines come through the item chooser only.
        l->cancel();
    }
    return Result::success().set(InvoiceNo, number).set(Company, company).touch(h->objectName());
}

// ---------------------------------------------------------------------------
// header boxes

Result DocumentOperations::setHeader(DocKind kind, const std::optional<QString> &company, std::optional<bool> credit,
                                     const QDate &date)
{
    // Each optional box is applied only when given, and an invalid date is neither checked against
    // the open year nor set. The name's length is checked before the header is put in edit.
    Table *h = header(kind);
    Table *l = lines(kind);
    if (!h || h->currentRow() < 0)
        return failed(h);
    if (company)
        if (const Result fits = nameTooLong(*h, company->toUpper()); !fits)
            return fits;
    if (const Result inYear = dateInYear(date, m_dm.appState().OpenYear); !inYear)
        return inYear;
    m_rules.clearFailure();
    if (!h->isEditing() && !h->edit())
        return failed(h);
    // Purchase headers keep credit in Cash and sale-side headers in CASH; both hold "1" for credit
    // and "0" otherwise.
    const QString cashField = kind == DocKind::Purchase ? Cash : CASH;
    if (company && !h->setValue(Company, company->toUpper()))
        return failed(h);
    if (credit && !h->setValue(cashField, *credit ? QStringLiteral("1") : QStringLiteral("0")))
        return failed(h);
    if (date.isValid() && !h->setValue(Date1, date))
        return failed(h);
    // A line still blank is not a line: the header's post would store it.
    const bool reopen = l && l->isActive() && l->isEditing() && isBlankLine(*l);
    // The blank line's number is kept and a new blank line with that number is opened after the
    // header post, so the user still has a line to type into.
    const int reopenNo = reopen ? l->asInt(No) : 0;
    if (reopen)
        l->cancel();
    if (!h->post() || !m_rules.lastFailure(false).isEmpty())
        return failed(h);
    if (reopen && l->append())
        l->setValue(No, reopenNo);
    return Result::success().touch(h->objectName());
}

// ---------------------------------------------------------------------------
// lines

Result DocumentOperations::appendItem(DocKind kind, const QString &code)
{
    Table *l = lines(kind);
    m_rules.clearFailure();
    // On success, the number of the line where the rules left the cursor is returned.
    const bool ok = kind == DocKind::Purchase ? m_rules.addChosenPurchaseItem(code) : m_rules.addChosenSaleItem(code);
    if (!ok)
        return failed(l);
    return Result::success().set(No, l->asInt(No)).touch(l->objectName());
}

Result DocumentOperations::enterLine(DocKind kind, std::optional<double> quantity, std::optional<double> rate)
{
    Table *l = lines(kind);
    if (!l || l->currentRow() < 0)
        return failed(l);
    m_rules.clearFailure();
    // A row not already in edit is put in edit; only the quantity and rate given are set before
    // the post.
    if (!l->isEditing() && !l->edit())
        return failed(l);
    if (quantity && !l->setValue(Quantity, *quantity))
        return failed(l);
    if (rate && !l->setValue(Rate1, *rate))
        return failed(l);
    if (!l->post() || !m_rules.lastFailure(false).isEmpty())
        return failed(l);
    return Result::success().touch(l->objectName());
}

Result DocumentOperations::openScanLine(DocKind kind)
{
    Table *l = lines(kind);
    // A blank line already in insert is used as it is instead of appending another.
    if (l->isEditing() && isBlankLine(*l)) {
        // A first line the header opened still carries no number.
        if (l->asInt(No) == 0)
            l->setValue(No, 1);
        return Result::success();
    }
    // Otherwise a new line is appended with the number after the highest one.
    const int next = nextLineNumber(*l);
    if (!l->append() || !l->setValue(No, next))
        return failed(l);
    return Result::success();
}

Result DocumentOperations::postScannedLine(DocKind kind)
{
    Table *l = lines(kind);
    if (!l || !l->isActive())
        return failed(l);
    m_rules.clearFailure();
    // A blank line is never posted; it is only kept open for the next scan.
    if (l->isEditing() && isBlankLine(*l))
        return openScanLine(kind);
    // A changed line is stored and an unchanged edit is dropped before the next blank line is
    // opened.
    if (l->isEditing() && l->isModified()) {
        if (!l->post() || !m_rules.lastFailure(false).isEmpty())
            return failed(l);
    } else if (l->isEditing()) {
        l->cancel();
    }
    const Result opened = openScanLine(kind);
    if (!opened)
        return opened;
    return Result::success().touch(l->objectName());
}

Result DocumentOperations::scanLine(DocKind kind, const QString &code, std::optional<double> quantity,
                                    std::optional<double> rate)
{
    Table *l = lines(kind);
    // A line can only be scanned into a document whose header stands on a row.
    if (!l || !header(kind) || header(kind)->currentRow() < 0)
        return failed(l);
    m_rules.clearFailure();
    if (!(l->isEditing() && isBlankLine(*l))) {
        if (l->isEditing() && l->isModified() && !l->post())
            return failed(l);
        if (const Result opened = openScanLine(kind); !opened)
            return opened;
    } else if (l->asInt(No) == 0) {
        l->setValue(No, 1);
    }
    if (!l->setValue(ItemCode, code))
        return failed(l);
    if (quantity && !l->setValue(Quantity, *quantity))
        return failed(l);
    if (rate && !l->setValue(Rate1, *rate))
        return failed(l);
    return postScannedLine(kind);
}

Result DocumentOperations::finishDocument(DocKind kind)
{
    Table *h = header(kind);
    Table *l = lines(kind);
    m_rules.clearFailure();
    // What leaving the tab does: a blank line is dropped, a line typed is
    // stored, then the header (which stores its lines again and totals).
    if (l && l->isEditing()) {
        if (isBlankLine(*l) || !l->isModified())
            l->cancel();
        else if (!l->post() || !m_rules.lastFailure(false).isEmpty())
            return failed(l);
    }
    if (h && h->isEditing()) {
        // An unchanged header is not stored again: its post stores every
        // line again.
        if (!h->isModified())
            h->cancel();
        else if (!h->post() || !m_rules.lastFailure(false).isEmpty())
            return failed(h);
    }
    // Nothing shown, nothing to finish.
    if (!h || !h->isActive() || h->currentRow() < 0)
        return Result::success();
    // Purchases are totalled through SumBtnClick and sale-side documents through
    // FindSumBtnSaleClick.
    const bool totalled = kind == DocKind::Purchase ? m_rules.SumBtnClick() : m_rules.FindSumBtnSaleClick();
    if (!totalled)
        return failed(h);
    // The total as stored, which the totals statements wrote.
    QString sql = QStringLiteral("SELECT TotalAmount FROM %1 WHERE InvoiceNo = ?").arg(h->sqlName());
    QVariantList binds{h->value(InvoiceNo)};
    if (kind == DocKind::Purchase) {
        sql += QStringLiteral(" AND Company = ?");
        binds << h->value(Company);
    }
    const QVariant total = m_dm.sqlRunner().scalar(sql, binds);
    if (!total.isValid())
        return failed(h, QStringLiteral("The document's total could not be read."),
                      QStringLiteral("تعذرت قراءة مجموع المستند."));
    return Result::success()
        .set(InvoiceNo, h->value(InvoiceNo))
        .set(TotalAmount, total.toDouble())
        .touch(h->objectName());
}
