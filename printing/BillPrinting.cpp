/*
 * Prepares and prints one stored trade document. prepare reads the header row by its key (an
 * integer for sales-side kinds, trimmed text for purchases) and then its lines, and builds a
 * PreparedBill: the eight-column print table plus the label texts the layouts fill in. It also
 * refills the working table PrintTb with the same rows. print calls appliedHeader, then prepare,
 * then layout, and sends the report to the output; only when pages went out does it write the "T"
 * mark on a sales-side header. All database work goes through the connection and SqlRunner of the
 * TDbForm held by reference.
 */
#include "printing/BillPrinting.h"
#include "data/AmountRounding.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/FieldValue.h"
#include "data/SqlRunner.h"
#include "data/Table.h"
#include "data/TableCreator.h"
#include "printing/AmountInWords.h"
#include "printing/ReportOutput.h"

#include <QDate>
#include <QFileInfo>
#include <QImageReader>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// Every row of bill.table follows these eight positions, and so does the INSERT into PrintTb, so a
// column added here needs a value at the same index in both row builders and in the insert.
const QStringList kPrintColumns{QStringLiteral("No"),       QStringLiteral("ItemCode"), QStringLiteral("Discription"),
                                QStringLiteral("Size"),     QStringLiteral("Quantity"), QStringLiteral("Rate1"),
                                QStringLiteral("Amount1"), QStringLiteral("Note")};

// Texts of one document kind: a title for each interface language, two mark lines printed only on
// non-customer layouts, and whether the title prints inverted.
struct Title {
    QString arabicInterface;
    QString englishInterface;
    QString star1;
    QString star2;
    bool inverted = false;
};

// Titles and star marks by kind, as the stationery has always carried them.
Title titleOf(DocKind kind, bool onAccount)
{
    // Only a credit sale bill sets inverted; the credit and cash variants are chosen by onAccount
    // for bills and purchases only.
    switch (kind) {
    case DocKind::Bill:
        if (onAccount)
            return {QStringLiteral("Credit Invoice فاتورة على الحساب"), QStringLiteral("Credit Invoice"),
                    QStringLiteral("*"), QStringLiteral("*"), true};
        return {QStringLiteral("Cash Invoiceفاتورة نقداً"), QStringLiteral("Cash Invoice"), {}, {}, false};
    case DocKind::PriceList:
        return {QStringLiteral("Price List عرض أسعار"), QStringLiteral("Price List "), {}, {}, false};
    case DocKind::ToUs:
        return {QStringLiteral("Back Pay Memo سند صرف للمرتجعات"), QStringLiteral("Back Pay Memo "),
                QStringLiteral("P"), QStringLiteral("P"), false};
    case DocKind::FromUs:
        return {QStringLiteral("Back Credit Memo سند قبض مرتجعات"), QStringLiteral("Back Credit Memo "),
                QStringLiteral("C"), QStringLiteral("C"), false};
    case DocKind::Purchase:
        if (onAccount)
            return {QStringLiteral("Credit Pur. Invoice فاتورة شراء مؤجلة"), QStringLiteral("Credit Pur. Invoice "),
                    QStringLiteral("شراء*Purchases* شراء*Purchases* شراء*Purchases* "),
                    QStringLiteral("*Purchases* *Purchases* *Purchases* "), false};
        return {QStringLiteral("Cash Pur. Invoiceفاتورة شراء نقداً"), QStringLiteral("Cash Pur. Invoice"),
                QStringLiteral("شراء Purchases شراء Purchases شراء Purchases "),
                QStringLiteral("Purchases Purchases Purchases "), false};
    }
    // A kind outside the switch gets empty texts and no inversion.
    return {};
}

QString quantityText(double q, int decimals)
{
    QString s = QString::number(AmountRounding::rounded(q, decimals), 'f', decimals);
    if (s.contains(QLatin1Char('.'))) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(QLatin1Char('.')))
            s.chop(1);
    }
    // A small negative amount that rounds to zero would otherwise show as "-0".
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

// Failure naming the kind and the trimmed number the user gave, in both languages.
Result notFound(DocKind kind, const QString &number)
{
    return Result::failure(QStringLiteral("There is no %1 numbered %2").arg(documentKindWords(kind, false), number),
                           QStringLiteral("لا توجد %1 برقم %2").arg(documentKindWords(kind, true), number));
}

// Used for a missing table, a table without an SQL name, or a failed query; the SQL error itself
// goes to the runner's log, not the message.
Result notReadable(DocKind kind)
{
    return Result::failure(
        QStringLiteral("The %1 could not be read for printing").arg(documentKindWords(kind, false)),
        QStringLiteral("تعذرت قراءة %1 للطباعة").arg(documentKindWords(kind, true)));
}

} // namespace

// Lower-case phrases meant to sit inside a sentence; an unknown kind gives an empty string.
QString documentKindWords(DocKind kind, bool arabic)
{
    switch (kind) {
    case DocKind::Bill:
        return arabic ? QStringLiteral("فاتورة البيع") : QStringLiteral("sale bill");
    case DocKind::PriceList:
        return arabic ? QStringLiteral("عرض الأسعار") : QStringLiteral("price list");
    case DocKind::ToUs:
        return arabic ? QStringLiteral("المرتجعات إلينا") : QStringLiteral("goods returned to us");
    case DocKind::FromUs:
        return arabic ? QStringLiteral("المرتجعات منا") : QStringLiteral("goods returned from us");
    case DocKind::Purchase:
        return arabic ? QStringLiteral("فاتورة الشراء") : QStringLiteral("purchase invoice");
    }
    return {};
}

BillPrinting::BillPrinting(TDbForm &dm) : m_dm(dm) {}

// Empty when the document rules have no header table for the kind.
QString BillPrinting::headerObject(DocKind kind) const
{
    Table *t = DocumentRules::of(m_dm).headerTable(kind);
    return t ? t->objectName() : QString();
}

Result BillPrinting::prepare(const BillPrintRequest &request, PreparedBill *out)
{
    DocumentRules &rules = DocumentRules::of(m_dm);
    Table *header = rules.headerTable(request.kind);
    Table *lines = rules.lineTable(request.kind);
    // Both the header and the line tables must exist and carry SQL names before any query is built
    // from them.
    if (!header || !lines || header->sqlName().isEmpty() || lines->sqlName().isEmpty())
        return notReadable(request.kind);
    const bool purchase = request.kind == DocKind::Purchase;
    const QString number = request.number.trimmed();
    // A purchase key stays the trimmed text. Other kinds must parse as an integer: " 0042 " binds
    // 42, while "12a" fails here before any query runs.
    QVariant key = number;
    if (!purchase) {
        bool isNumber = false;
        const qlonglong n = number.toLongLong(&isNumber);
        if (!isNumber)
            return Result::failure(QStringLiteral("\"%1\" is not a document number").arg(number),
                                   QStringLiteral("\"%1\" ليس رقم مستند").arg(number));
        key = n;
    }

    // The header, found by its key.
    const AppState &state = m_dm.appState();
    QSqlQuery q(m_dm.database().connection());
    // The purchase header spells its cash column differently and has no Printed column, so field 5
    // exists only for sales-side kinds; the read of the printed mark below depends on that.
    QString sql = QStringLiteral("SELECT InvoiceNo, Company, Date1, TotalAmount, %1 %2 FROM %3 WHERE InvoiceNo = ?")
                      .arg(purchase ? QStringLiteral("Cash") : QStringLiteral("CASH"),
                           purchase ? QString() : QStringLiteral(", Printed"), header->sqlName());
    QVariantList binds{key};
    // COALESCE lets an empty company name match a header whose Company is NULL.
    if (!request.company.isEmpty()) {
        sql += QStringLiteral(" AND COALESCE(Company, '') = ?");
        binds << request.company;
    }
    q.prepare(sql);
    for (const QVariant &v : binds)
        q.addBindValue(v);
    if (!q.exec()) {
        m_dm.sqlRunner().logFailure(sql, q.lastError().text());
        return notReadable(request.kind);
    }
    // No row means not found; the number in the message is the trimmed input, not the stored one.
    if (!q.next())
        return notFound(request.kind, number);
    PreparedBill bill;
    bill.kind = request.kind;
    bill.number = q.value(0).toString().trimmed();
    // A document without a name is matched as '' (a null text would bind
    // NULL, which matches nothing).
    bill.company = q.value(1).isNull() ? QStringLiteral("") : q.value(1).toString();
    // Only the first ten characters are parsed as an ISO date, so a stored time part is dropped;
    // an unparsable value gives an invalid QDate.
    const QDate date = QDate::fromString(q.value(2).toString().left(10), Qt::ISODate);
    const double total = q.value(3).toDouble();
    // onAccount is true only when the fourth field, trimmed, is exactly "1".
    bill.onAccount = q.value(4).toString().trimmed() == QLatin1String("1");
    if (!purchase)
        bill.printedMark = q.value(5).toString().trimmed();
    // A second matching row means the number alone is ambiguous. The call fails instead of picking
    // one, and the caller must supply the company.
    if (q.next())
        return Result::failure(
            QStringLiteral("Several documents carry the number %1: name the company too").arg(number),
            QStringLiteral("يحمل الرقم %1 أكثر من مستند: اذكر اسم الجهة أيضاً").arg(number));
    q.finish();

    bill.arabic = request.arabic;
    const OptionsValues &o = state.Options;
    // Rows per bill is kept between 1 and 40: an option of 0 gives 1, and 55 gives 40.
    bill.rowsPerBill = std::clamp(o.EdRecS, 1, 40);
    const bool customer = request.layout == BillLayoutKind::Customer;
    // The customer layout never shows the No column, whatever the option says.
    bill.noColumn = customer ? false : o.NoChk;
    bill.codeColumn = o.CodeChk;
    bill.sizeColumn = o.SizeChk;
    bill.noteColumn = o.NoteChk;

    // Title, marks, number caption and footers by kind.
    const Title t = titleOf(request.kind, bill.onAccount);
    const QString title = request.arabic ? t.arabicInterface : t.englishInterface;
    bill.titleInverted = t.inverted;
    auto &L = bill.labels;
    L[QStringLiteral("CrdLb")] = title;
    L[QStringLiteral("LnSt1")] = customer ? QString() : t.star1;
    L[QStringLiteral("LnSt2")] = customer ? QString() : t.star2;
    // When no design is applied, the layouts' own footer texts are used.
    const PrintDesign design = state.PrintDesignApplied ? PrintDesign::fromOptions(o) : PrintDesign::layoutOwn();
    // The serial caption and the design footers remain only for the two return kinds. Bills and
    // purchases keep ln31 from the design, and price lists keep ln33.
    L[QStringLiteral("ln12")] = QStringLiteral("No.مسلسل");
    L[QStringLiteral("ln31")] = design.footer[0];
    L[QStringLiteral("ln32")] = design.footer[1];
    L[QStringLiteral("ln33")] = design.footer[2];
    if (request.kind == DocKind::Bill || request.kind == DocKind::Purchase) {
        L[QStringLiteral("ln12")] = QStringLiteral("No.");
        L[QStringLiteral("ln32")] = QStringLiteral("Received above goods in good condition.");
        L[QStringLiteral("ln33")] =
            request.arabic ? QStringLiteral("Buyers Signatureتوقيع المستلم") : QStringLiteral("Buyers Signature");
    } else if (request.kind == DocKind::PriceList) {
        L[QStringLiteral("ln12")] = QStringLiteral("Ref.");
        L[QStringLiteral("ln31")] = QStringLiteral("Price to be changed without notice/5 days");
        L[QStringLiteral("ln32")] =
            request.arabic ? QStringLiteral("السعر قابل للتعديل خلال 5 أيام دون علم مسبق") : QString();
    }

    // Customer and telephone, number, date, total and its words.
    QString party = bill.company.trimmed();
    // When an address table exists, the first non-empty Telno1 in sort order for the exact company
    // name is appended after seven spaces; with no match, only the name prints.
    if (m_dm.AddressTable && !m_dm.AddressTable->sqlName().isEmpty()) {
        const QVariant phone = m_dm.sqlRunner().scalar(
            QStringLiteral("SELECT Telno1 FROM %1 WHERE Name = ? AND Telno1 IS NOT NULL AND Telno1 <> '' ORDER BY Telno1")
                .arg(m_dm.AddressTable->sqlName()),
            {bill.company});
        if (phone.isValid() && !phone.toString().trimmed().isEmpty())
            party += QStringLiteral("       ") + phone.toString().trimmed();
    }
    L[QStringLiteral("compqr")] = party;
    L[QStringLiteral("InvQR")] = bill.number;
    const QString dateText = DisplayFormat::formatDate(date, QString());
    L[QStringLiteral("DatQR")] = customer ? dateText : QStringLiteral("Date: ") + dateText;
    // A decimal count of zero or below falls back to 2 places.
    const int decimals = state.DecimalCount > 0 ? state.DecimalCount : 2;
    const QString totalText = DisplayFormat::formatNumber(AmountRounding::rounded(total, decimals), state.AmountFormat);
    L[QStringLiteral("dAMQR")] = totalText;
    // The words are built from the formatted total text, so they match dAMQR digit for digit. Too
    // large an amount prints the fixed message in both word labels.
    const AmountWordsText words = AmountInWords(totalText, state.Money);
    if (words.tooLarge) {
        L[QStringLiteral("cAMQR")] = amountTooLargeText(false);
        L[QStringLiteral("cAMQR1")] = amountTooLargeText(true);
    } else {
        L[QStringLiteral("cAMQR")] = words.english;
        L[QStringLiteral("cAMQR1")] = words.arabic;
    }
    bill.jobName = title + QLatin1Char(' ') + bill.number + QStringLiteral(" ـ");

    // Lines, every one of them, numbered from 1 in the document's order.
    const QString lineSql =
        purchase ? QStringLiteral("SELECT ItemCode, Discription, Size, Quantity, Rate1, Amount1, Note FROM %1 "
                                  "WHERE InvoiceNo = ? AND COALESCE(Company, '') = ? ORDER BY No, ItemCode")
                       .arg(lines->sqlName())
                 : QStringLiteral("SELECT ItemCode, Discription, Size, Quantity, Rate1, Amount1, Note FROM %1 "
                                  "WHERE InvoiceNoOne = ? ORDER BY No, ItemCode")
                       .arg(lines->sqlName());
    QSqlQuery lq(m_dm.database().connection());
    lq.prepare(lineSql);
    // Purchase lines are matched by the number text and the company as read from the header; other
    // kinds are matched by the numeric key in InvoiceNoOne.
    lq.addBindValue(purchase ? QVariant(bill.number) : key);
    if (purchase)
        lq.addBindValue(bill.company);
    if (!lq.exec()) {
        m_dm.sqlRunner().logFailure(lineSql, lq.lastError().text());
        return notReadable(request.kind);
    }
    bill.table.columns = kPrintColumns;
    // A NULL rate or amount gives an empty cell rather than a formatted zero.
    auto money = [&](const QVariant &v) {
        return v.isNull() ? QString()
                          : DisplayFormat::formatNumber(AmountRounding::rounded(v.toDouble(), decimals), state.AmountFormat);
    };
    // The No cell is this running count from 1, not the stored No, which only orders the rows.
    while (lq.next()) {
        ++bill.lineCount;
        bill.table.rows.append({QString::number(bill.lineCount), lq.value(0).toString().trimmed(),
                                lq.value(1).toString().trimmed(), lq.value(2).toString().trimmed(),
                                lq.value(3).isNull() ? QString() : quantityText(lq.value(3).toDouble(), decimals),
                                money(lq.value(4)), money(lq.value(5)), lq.value(6).toString().trimmed()});
    }
    lq.finish();

    // The separator, then blank rows up to the rows per bill.
    bill.table.rows.append({QString(), QString(30, QLatin1Char('=')),
                            purchase ? QString(60, QLatin1Char('='))
                                     : QStringList(24, QStringLiteral("===")).join(QLatin1Char(' ')),
                            QString(20, QLatin1Char('=')), QString(), QString(), QString(),
                            QString(40, QLatin1Char('='))});
    // Blank rows fill up to rowsPerBill counting the separator. With 5 lines and 30 rows per bill,
    // n runs from 5 to 28, giving 24 blanks for 30 rows in all. When lineCount + 1 already reaches
    // rowsPerBill, no blanks are added.
    for (int n = bill.lineCount; n + 1 < bill.rowsPerBill; ++n)
        bill.table.rows.append({QString(), QStringLiteral(" "), QStringLiteral(" "), QStringLiteral(" "), QString(),
                                QString(), QString(), QString()});

    // The working print table holds the same rows (what an export or a
    // look at the last print reads); it is rebuilt on every print.
    if (m_dm.PrintTable) {
        SqlRunner &sql = m_dm.sqlRunner();
        // The working table is created when absent before it is cleared; whether any of this step
        // succeeds does not change the result of prepare.
        TableCreator(m_dm.database(), sql, m_dm.appState()).createWorkingIfMissing(QStringLiteral("PrintTb"));
        const QString printTb = m_dm.PrintTable->sqlName();
        // The inserts run only after the DELETE succeeds, so rows from an earlier print are never
        // mixed with these.
        if (!printTb.isEmpty() && sql.DoSql(QStringLiteral("DELETE FROM %1").arg(printTb))) {
            const QString insert = QStringLiteral("INSERT INTO %1 (No, ItemCode, Discription, Size, Quantity, Rate1, "
                                                  "Amount1, Note) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")
                                       .arg(printTb);
            // Removes grouping commas before parsing: "1,234.50" stores 1234.5. Empty, blank or
            // separator cells become NULL.
            auto number = [](const QString &text) {
                QString s = text;
                s.remove(QLatin1Char(','));
                bool ok = false;
                const double v = s.toDouble(&ok);
                return ok ? QVariant(v) : QVariant();
            };
            // The first failed insert stops the loop and leaves the rows written so far.
            for (const QStringList &r : std::as_const(bill.table.rows))
                if (!sql.DoSql(insert, {r[0].isEmpty() ? QVariant() : QVariant(r[0].toInt()), r[1], r[2], r[3],
                                        number(r[4]), number(r[5]), number(r[6]), r[7]}))
                    break;
        }
    }
    *out = bill;
    return Result::success();
}

Result BillPrinting::appliedHeader(AppliedHeader *out) const
{
    const AppState &state = m_dm.appState();
    AppliedHeader h;
    h.design = state.PrintDesignApplied ? PrintDesign::fromOptions(state.Options) : PrintDesign::layoutOwn();
    // With the header option off, the logo is never looked at and the line colour is white.
    if (state.Options.PrintHeader) {
        h.lineColor = Qt::black;
        const QString name = state.Options.LogoFile;
        const QString path = logoFilePath(name, state.DataPath, state.ExeDir);
        // A path that resolves must decode to an image; otherwise the failure carries the path and
        // the reader's error.
        if (!path.isEmpty()) {
            QImageReader reader(path);
            h.logo = reader.read();
            if (h.logo.isNull())
                return Result::failure(
                    QStringLiteral("The logo %1 cannot be read (%2): choose another in the print design or untick "
                                   "Print Header")
                        .arg(path, reader.errorString()),
                    QStringLiteral("تعذرت قراءة الشعار %1 (%2): اختر غيره في تصميم الطباعة أو ألغِ طباعة الترويسة")
                        .arg(path, reader.errorString()));
        } else if (name.trimmed().compare(OptionsValues().LogoFile, Qt::CaseInsensitive) != 0 &&
                   !name.trimmed().isEmpty()) {
            // The stock logo may be absent on a new machine; a logo the user
            // chose and that is gone is said.
            return Result::failure(
                QStringLiteral("The logo %1 is not found: choose another in the print design or untick Print Header")
                    .arg(name),
                QStringLiteral("لم يوجد الشعار %1: اختر غيره في تصميم الطباعة أو ألغِ طباعة الترويسة").arg(name));
        }
    } else {
        h.lineColor = Qt::white;
    }
    *out = h;
    return Result::success();
}

// appliedHeader runs first, so an unreadable logo fails before any query or any write to PrintTb.
Result BillPrinting::print(const BillPrintRequest &request, ReportOutput &output)
{
    AppliedHeader header;
    if (Result r = appliedHeader(&header); !r)
        return r;
    PreparedBill bill;
    if (Result r = prepare(request, &bill); !r)
        return r;
    const Report report = layout(bill, request.layout, header);
    Result sent = output.send(report);
    // A send failure is returned unchanged, and nothing is marked.
    if (!sent)
        return sent;
    // Pages is reported only when the output says pages went out. A closed preview or a cancelled
    // dialog gives 0 and leaves the mark untouched.
    const bool printed = sent.value(QStringLiteral("Printed")).toBool();
    Result r = Result::success();
    r.set(QStringLiteral("InvoiceNo"), bill.number);
    r.set(QStringLiteral("Pages"), printed ? sent.value(QStringLiteral("Pages")).toInt() : 0);
    // Purchase invoices carry no mark, so Printed is returned empty and nothing is written.
    if (request.kind == DocKind::Purchase) {
        r.set(QStringLiteral("Printed"), QString());
        return r;
    }
    QString mark = bill.printedMark;
    if (printed) {
        // The mark alone is written, by the document's key: no rule runs, so
        // no other field changes, the previous-data lock is not touched and
        // the change marks of the books stay as they are.
        Table *h = DocumentRules::of(m_dm).headerTable(request.kind);
        SqlRunner &sql = m_dm.sqlRunner();
        const QString update =
            QStringLiteral("UPDATE %1 SET Printed = ? WHERE InvoiceNo = ? AND COALESCE(Company, '') = ?").arg(h->sqlName());
        // The key is converted back to an integer, and the company is matched as read, so a NULL
        // company row is found by the empty string.
        const bool wrote = sql.DoSql(update, {QStringLiteral("T"), bill.number.toLongLong(), bill.company});
        // The mark is read back rather than trusting the update's success, since an update
        // matching no row would still succeed.
        const QVariant stored = wrote ? sql.scalar(QStringLiteral("SELECT Printed FROM %1 WHERE InvoiceNo = ? AND COALESCE(Company, '') = ?")
                                                       .arg(h->sqlName()),
                                                   {bill.number.toLongLong(), bill.company})
                                      : QVariant();
        // Pages have already gone out at this point, so the message says printed but not marked.
        if (!stored.isValid() || stored.toString().trimmed() != QLatin1String("T"))
            return Result::failure(
                QStringLiteral("The %1 %2 was printed but could not be marked printed").arg(documentKindWords(request.kind, false), bill.number),
                QStringLiteral("طُبعت %1 %2 ولكن تعذر تعليمها مطبوعة").arg(documentKindWords(request.kind, true), bill.number));
        mark = QStringLiteral("T");
        // Reports the header table object as changed so a screen showing it can refresh.
        r.touch(h->objectName());
    }
    r.set(QStringLiteral("Printed"), mark);
    return r;
}

// Purchase invoices have no mark, so they give an empty list with *ok false. The same number can
// appear twice for different companies, since rows are ordered by number, then company.
QStringList BillPrinting::notPrinted(DocKind kind, bool *ok)
{
    bool read = false;
    QStringList numbers;
    Table *t = kind == DocKind::Purchase ? nullptr : DocumentRules::of(m_dm).headerTable(kind);
    if (t && !t->sqlName().isEmpty()) {
        const QVariantList rows = m_dm.sqlRunner().column(
            QStringLiteral("SELECT InvoiceNo FROM %1 WHERE Printed = ? ORDER BY InvoiceNo, Company").arg(t->sqlName()),
            {QStringLiteral("F")}, &read);
        for (const QVariant &v : rows)
            numbers << v.toString();
    }
    // ok is false both when the query failed and when the kind has no usable header table.
    if (ok)
        *ok = read;
    return numbers;
}
