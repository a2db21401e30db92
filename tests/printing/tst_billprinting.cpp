/*
 * Prints trade documents through BillPrinting over a TableFixture database and checks each stage.
 * Books writes a document's header and lines into the year's tables for the given DocKind.
 * prepare() builds a PreparedBill of labels and a print table, layout() turns it into a Report,
 * and print() prepares, lays out, sends the Report to a ReportOutput and then sets the document's
 * Printed mark. StandInOutput answers in place of a printer, so a test chooses printed, cancelled
 * or failed and can inspect what was sent; ReportRenderer::layOut splits that Report into pages
 * for the page-level checks. Every test is skipped when the test engine is absent.
 */
#include "TestEngine.h"
#include "TestSupport.h"
#include "../data/TableFixture.h"

#include "data/DataModule.h"
#include "documents/DocumentRules.h"
#include "printing/BillPrinting.h"
#include "printing/MoneyPresets.h"
#include "printing/ReportOutput.h"
#include "printing/ReportRenderer.h"

#include <QDir>
#include <QTemporaryDir>
#include <QtTest>

// Printing a trade document: the print table and labels by kind, the
// layouts' columns, the rows per bill, the printed mark (only after pages
// went out, found by key), long bills over several pages.

namespace {

// Answers as the user would: printed, cancelled (preview closed, dialog
// Cancel) or a printer error; keeps the report it was given.
struct StandInOutput : ReportOutput {
    // Answer defaults to Print, so tests that just need a printed bill set nothing.
    enum Answer { Print, Cancel, Fail } answer = Print;
    Report last;
    // Counts calls to send, so a test can prove that a failure stopped the print before anything
    // reached the output.
    int sent = 0;
    // The report is stored before the answer is chosen, so last holds it even after a failure or a
    // cancel.
    Result send(const Report &report) override
    {
        last = report;
        ++sent;
        if (answer == Fail)
            return Result::failure(QStringLiteral("printer on fire"), QStringLiteral("الطابعة معطلة"));
        // A cancel is not an error: the result succeeds with Printed false and no page count.
        if (answer == Cancel)
            return Result::success().set(QStringLiteral("Printed"), false);
        // A real page count comes from laying out the received report, e.g. 1 for a two-line bill
        // and several pages for the 120-line one.
        const int pages = int(ReportRenderer::layOut(report).pages.size());
        return Result::success().set(QStringLiteral("Printed"), true).set(QStringLiteral("Pages"), pages);
    }
};

// Maps each kind to the name of its header table, which f.year() resolves to the open year's
// table. The empty string after the switch covers values outside the enum.
const char *headerTable(DocKind k)
{
    switch (k) {
    case DocKind::Bill: return "Sales";
    case DocKind::PriceList: return "Plists";
    case DocKind::ToUs: return "BToUsS";
    case DocKind::FromUs: return "BFromUsS";
    case DocKind::Purchase: return "Invoices";
    }
    return "";
}

// Purchase lines are keyed by invoice number and company; the other kinds use InvoiceNoOne, as
// document() writes them.
const char *lineTable(DocKind k)
{
    switch (k) {
    case DocKind::Bill: return "SaleOne";
    case DocKind::PriceList: return "PlistOne";
    case DocKind::ToUs: return "BToUsOne";
    case DocKind::FromUs: return "BFrUsOne";
    case DocKind::Purchase: return "InvOne";
    }
    return "";
}

// Opens the fixture's year, fixes today at 15 March of that year, uses two decimals and the UAE
// money preset, then binds dm's shared tables and then its year tables.
struct Books {
    TableFixture f;
    TDbForm dm{f.db, f.sql, f.state};
    Books()
    {
        f.state.OpenYear = TableFixture::Year;
        f.state.clock.setToday(QDate(TableFixture::Year, 3, 15));
        f.state.DecimalCount = 2;
        // With this format the amounts reach paper as "1,500.00" and "6,000.00", as rowsPerBill
        // and titlesAndMarksByKind expect.
        f.state.AmountFormat = QStringLiteral(",0.00;;0");
        f.state.Money = uaeMoneyPreset();
        dm.bindShared();
        dm.bindYear(TableFixture::Year);
    }

    // A document stored as the rules store it, with `lines` lines of
    // 2 × 1,500.00 each (a description in Arabic on odd lines).
    void document(DocKind k, const QString &number, const QString &company, int lines, bool credit,
                  const QDate &date = QDate(TableFixture::Year, 3, 15))
    {
        // The header total is lines × 3,000, e.g. 2 lines give 6,000, which is the "dAMQR" text
        // checked later.
        const double total = lines * 3000.0;
        // Purchase invoices keep their number as text (e.g. "INV-7") and have no Printed column.
        // The other kinds store the number as an integer and start unprinted with 'F'.
        if (k == DocKind::Purchase) {
            QVERIFY(f.exec(f.year("Invoices"),
                           QStringLiteral("INSERT INTO %1 (Date1, Company, InvoiceNo, TotalAmount, Cash) VALUES (?, ?, ?, ?, ?)"),
                           {date.toString(Qt::ISODate), company, number, total, credit ? "1" : "0"}));
        } else {
            QVERIFY(f.exec(f.year(headerTable(k)),
                           QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                          "VALUES (?, ?, ?, ?, ?, 'F')"),
                           {number.toInt(), company, date.toString(Qt::ISODate), total, credit ? "1" : "0"}));
        }
        // Lines are numbered from 1, each with item code "C" plus its number; odd lines carry an
        // Arabic description, so both scripts reach the print table.
        for (int i = 1; i <= lines; ++i) {
            const QString desc = i % 2 ? QStringLiteral("قلم حبر %1").arg(i) : QStringLiteral("Notebook %1").arg(i);
            if (k == DocKind::Purchase)
                QVERIFY(f.exec(f.year("InvOne"),
                               QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, No, ItemCode, Discription, Quantity, "
                                              "Rate1, Amount1, Note, Date1) VALUES (?, ?, ?, ?, ?, 2, 1500, 3000, 'n', ?)"),
                               {number, company, i, QStringLiteral("C%1").arg(i), desc, date.toString(Qt::ISODate)}));
            else
                QVERIFY(f.exec(f.year(lineTable(k)),
                               QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, "
                                              "Amount1, Note, Date1) VALUES (?, ?, ?, ?, 2, 1500, 3000, 'n', ?)"),
                               {number.toInt(), i, QStringLiteral("C%1").arg(i), desc, date.toString(Qt::ISODate)}));
        }
    }

    // Reads the Printed column by key. "?" means the query failed or no such row exists, which a
    // test can tell apart from 'F'. Only the header tables that have that column are used.
    QString mark(DocKind k, const QString &number)
    {
        QSqlQuery q(f.db.connection());
        q.prepare(QStringLiteral("SELECT Printed FROM %1 WHERE InvoiceNo = ?").arg(f.db.sqlName(f.year(headerTable(k)))));
        q.addBindValue(number.toInt());
        if (!q.exec() || !q.next())
            return QStringLiteral("?");
        return q.value(0).toString();
    }

    // Failures are logged but the possibly empty bill is still returned, so the following
    // comparisons fail and show values.
    PreparedBill prepare(DocKind k, const QString &number, bool arabic = true,
                         BillLayoutKind layout = BillLayoutKind::Standard)
    {
        PreparedBill bill;
        const Result r = BillPrinting(dm).prepare({k, number, QString(), layout, arabic}, &bill);
        if (!r)
            qWarning() << r.text(false);
        return bill;
    }
};

// Only kind and number are set; company, layout and language keep BillPrintRequest's defaults.
BillPrintRequest request(DocKind k, const QString &number)
{
    BillPrintRequest r;
    r.kind = k;
    r.number = number;
    return r;
}

// Missing and hidden elements both count as not shown.
bool shown(const Report &r, const char *name)
{
    const ReportElement *e = r.element(QString::fromLatin1(name));
    return e && e->visible;
}

} // namespace

class TestBillPrinting : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }
    void titlesAndMarksByKind_data();
    void titlesAndMarksByKind();
    void aPriceListThenABillStartFromTheBaseTexts();
    void optionalColumns_data();
    void optionalColumns();
    void englishInterfacePrintsNoArabicLabels();
    void rowsPerBill_data();
    void rowsPerBill();
    void markedPrintedOnlyWhenPagesWentOut_data();
    void markedPrintedOnlyWhenPagesWentOut();
    void markFindsTheDocumentByItsKey();
    void printingWritesNothingButTheMark();
    void purchaseInvoiceHasNoMark();
    void longBillGoesOverPagesWithTheTotalOnTheLast();
    void aLogoTheUserChoseThatIsGoneStopsThePrint();
    void unknownDocumentIsSaid();
    void notPrintedListsTheMarkedF();
    void picturesOfTheLayouts();
};

// The kind travels as an int and is cast back to DocKind in the test.
void TestBillPrinting::titlesAndMarksByKind_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("credit");
    QTest::addColumn<bool>("arabic");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("star");
    QTest::addColumn<bool>("inverted");
    QTest::addColumn<QString>("numberCaption");
    QTest::addColumn<QString>("footer2");

    const QString received = QStringLiteral("Received above goods in good condition.");
    QTest::newRow("cash bill, Arabic") << int(DocKind::Bill) << false << true << QStringLiteral("Cash Invoiceفاتورة نقداً")
                                       << QString() << false << QStringLiteral("No.") << received;
    QTest::newRow("cash bill, English") << int(DocKind::Bill) << false << false << QStringLiteral("Cash Invoice")
                                        << QString() << false << QStringLiteral("No.") << received;
    QTest::newRow("bill on account") << int(DocKind::Bill) << true << true
                                     << QStringLiteral("Credit Invoice فاتورة على الحساب") << QStringLiteral("*") << true
                                     << QStringLiteral("No.") << received;
    QTest::newRow("price list, Arabic") << int(DocKind::PriceList) << false << true << QStringLiteral("Price List عرض أسعار")
                                        << QString() << false << QStringLiteral("Ref.")
                                        << QStringLiteral("السعر قابل للتعديل خلال 5 أيام دون علم مسبق");
    QTest::newRow("price list, English") << int(DocKind::PriceList) << false << false << QStringLiteral("Price List ")
                                         << QString() << false << QStringLiteral("Ref.") << QString();
    QTest::newRow("back to us") << int(DocKind::ToUs) << false << true << QStringLiteral("Back Pay Memo سند صرف للمرتجعات")
                                << QStringLiteral("P") << false << QStringLiteral("No.مسلسل") << QStringLiteral("توقيع المستلم");
    QTest::newRow("back from us, English") << int(DocKind::FromUs) << true << false << QStringLiteral("Back Credit Memo ")
                                           << QStringLiteral("C") << false << QStringLiteral("No.مسلسل")
                                           << QStringLiteral("توقيع المستلم");
    QTest::newRow("purchase, cash") << int(DocKind::Purchase) << false << false << QStringLiteral("Cash Pur. Invoice")
                                    << QStringLiteral("Purchases Purchases Purchases ") << false << QStringLiteral("No.")
                                    << received;
    QTest::newRow("purchase, deferred") << int(DocKind::Purchase) << true << true
                                        << QStringLiteral("Credit Pur. Invoice فاتورة شراء مؤجلة")
                                        << QStringLiteral("*Purchases* *Purchases* *Purchases* ") << false
                                        << QStringLiteral("No.") << received;
}

void TestBillPrinting::titlesAndMarksByKind()
{
    QFETCH(int, kind);
    QFETCH(bool, credit);
    QFETCH(bool, arabic);
    QFETCH(QString, title);
    QFETCH(QString, star);
    QFETCH(bool, inverted);
    QFETCH(QString, numberCaption);
    QFETCH(QString, footer2);
    Books b;
    b.f.state.PrintDesignApplied = true;   // the design's footers: "توقيع المستلم" is ed32
    const DocKind k = DocKind(kind);
    b.document(k, QStringLiteral("7"), QStringLiteral("ALNOOR"), 2, credit);
    const PreparedBill bill = b.prepare(k, QStringLiteral("7"), arabic);
    // CrdLb holds the title, LnSt2 the star marks, ln12 the number caption and ln32 the second
    // footer.
    QCOMPARE(bill.labels.value("CrdLb"), title);
    QCOMPARE(bill.labels.value("LnSt2"), star);
    QCOMPARE(bill.titleInverted, inverted);
    QCOMPARE(bill.labels.value("ln12"), numberCaption);
    QCOMPARE(bill.labels.value("ln32"), footer2);
    // The print job's name is the title, the number and a trailing tatweel.
    QCOMPARE(bill.jobName, title + QStringLiteral(" 7 ـ"));
    QCOMPARE(bill.labels.value("InvQR"), QStringLiteral("7"));
    // Two lines of 3,000 give 6,000.00, shown as digits and in words in both languages; the date
    // prints as dd/MM/yyyy.
    QCOMPARE(bill.labels.value("DatQR"), QStringLiteral("Date: 15/03/%1").arg(TableFixture::Year));
    QCOMPARE(bill.labels.value("dAMQR"), QStringLiteral("6,000.00"));
    QVERIFY(bill.labels.value("cAMQR").contains(QStringLiteral("Six Thousand")));
    QVERIFY(bill.labels.value("cAMQR1").contains(QStringLiteral("ستة آلاف")));
    // The inverted title: white on black.
    const Report r = BillPrinting::layout(bill, BillLayoutKind::Standard, AppliedHeader{PrintDesign::layoutOwn(), {}, Qt::black});
    // Only the credit bill is inverted, so only its title gets a black background.
    QCOMPARE(r.element("CrdLb")->background == QColor(Qt::black), inverted);
    // On the customer's stationery there are no star marks.
    QCOMPARE(b.prepare(k, QStringLiteral("7"), arabic, BillLayoutKind::Customer).labels.value("LnSt1"), QString());
}

// Prints a price list and then a return for the same number, so texts set for the first kind must
// not carry over into the second.
void TestBillPrinting::aPriceListThenABillStartFromTheBaseTexts()
{
    Books b;
    b.document(DocKind::PriceList, QStringLiteral("1"), QStringLiteral("A"), 1, false);
    b.document(DocKind::ToUs, QStringLiteral("1"), QStringLiteral("A"), 1, false);
    QCOMPARE(b.prepare(DocKind::PriceList, QStringLiteral("1")).labels.value("ln31"),
             QStringLiteral("Price to be changed without notice/5 days"));
    // The layout's own first footer again, and its own number caption.
    const PreparedBill back = b.prepare(DocKind::ToUs, QStringLiteral("1"));
    // The return takes its first footer and number caption from the layout, not the price list's.
    QCOMPARE(back.labels.value("ln31"), PrintDesign::layoutOwn().footer[0]);
    QCOMPARE(back.labels.value("ln12"), QStringLiteral("No.مسلسل"));
}

void TestBillPrinting::optionalColumns_data()
{
    QTest::addColumn<bool>("no");
    QTest::addColumn<bool>("code");
    QTest::addColumn<bool>("size");
    QTest::addColumn<bool>("note");
    QTest::newRow("defaults") << true << true << false << true;
    QTest::newRow("all off") << false << false << false << false;
    QTest::newRow("all on") << true << true << true << true;
    QTest::newRow("number off") << false << true << true << true;
}

void TestBillPrinting::optionalColumns()
{
    QFETCH(bool, no);
    QFETCH(bool, code);
    QFETCH(bool, size);
    QFETCH(bool, note);
    Books b;
    b.f.state.Options.NoChk = no;
    b.f.state.Options.CodeChk = code;
    b.f.state.Options.SizeChk = size;
    b.f.state.Options.NoteChk = note;
    b.document(DocKind::Bill, QStringLiteral("3"), QStringLiteral("A"), 2, false);
    const Report r = BillPrinting::layout(b.prepare(DocKind::Bill, QStringLiteral("3")), BillLayoutKind::Standard,
                                          AppliedHeader{PrintDesign::layoutOwn(), {}, Qt::black});
    // Each option governs three elements: the English heading, the Arabic heading and the data
    // column. All three must be shown exactly when the flag is on.
    for (const auto &[names, on] : {std::pair{std::array{"NoLb", "NoLbar", "NoQr"}, no},
                                    std::pair{std::array{"CodeLb", "CodeLbar", "cqr"}, code},
                                    std::pair{std::array{"SizeLb", "SizeLbar", "sqr"}, size},
                                    std::pair{std::array{"NoteLB", "NoteLbar", "NtQr"}, note}})
        for (const char *name : names)
            QVERIFY2(shown(r, name) == on, name);
    // What is off is not on paper either.
    const ReportLayout laid = ReportRenderer::layOut(r);
    QCOMPARE(laid.pages[0].item(QStringLiteral("NoQr")) != nullptr, no);
    // "C1" is the first line's item code, so it appears on the page only while the code column is
    // on.
    QCOMPARE(laid.pages[0].texts().contains(QStringLiteral("C1")), code);
}

void TestBillPrinting::englishInterfacePrintsNoArabicLabels()
{
    Books b;
    b.document(DocKind::Bill, QStringLiteral("3"), QStringLiteral("A"), 2, false);
    const AppliedHeader h{PrintDesign::layoutOwn(), {}, Qt::black};
    const Report en = BillPrinting::layout(b.prepare(DocKind::Bill, QStringLiteral("3"), false), BillLayoutKind::Standard, h);
    const Report ar = BillPrinting::layout(b.prepare(DocKind::Bill, QStringLiteral("3"), true), BillLayoutKind::Standard, h);
    // The Arabic headings and Arabic amount words are hidden in English and shown in Arabic, while
    // the English words "cAMQR" show in both.
    for (const char *name : {"NoLbar", "CodeLbar", "DescLbar", "AmountLbar", "QRLabel6", "QRLabel17", "cAMQR1"}) {
        QVERIFY2(!shown(en, name), name);
        QVERIFY2(shown(ar, name), name);
    }
    QVERIFY(shown(en, "cAMQR"));
}

void TestBillPrinting::rowsPerBill_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("rowsPerBill");
    QTest::addColumn<int>("layout");
    QTest::addColumn<int>("blanks");
    // blanks pad the table up to the rows per bill: 5 lines, 1 separator and 24 blanks make 30. 28
    // lines need 1 blank, 29 none, and 40 lines exceed 30 and print in full with no blanks.
    QTest::newRow("5 of 30") << 5 << 30 << int(BillLayoutKind::Standard) << 24;
    QTest::newRow("40 of 30") << 40 << 30 << int(BillLayoutKind::Standard) << 0;
    QTest::newRow("29 of 30") << 29 << 30 << int(BillLayoutKind::Standard) << 0;
    QTest::newRow("28 of 30") << 28 << 30 << int(BillLayoutKind::Standard) << 1;
    // With no lines the separator alone fills the single row.
    QTest::newRow("empty of 1") << 0 << 1 << int(BillLayoutKind::Standard) << 0;
    // The customer's stationery prints every line too (never stops at 30).
    QTest::newRow("customer 40 of 30") << 40 << 30 << int(BillLayoutKind::Customer) << 0;
}

void TestBillPrinting::rowsPerBill()
{
    QFETCH(int, lines);
    QFETCH(int, rowsPerBill);
    QFETCH(int, layout);
    QFETCH(int, blanks);
    Books b;
    b.f.state.Options.EdRecS = rowsPerBill;
    b.document(DocKind::Bill, QStringLiteral("4"), QStringLiteral("A"), lines, false);
    const PreparedBill bill = b.prepare(DocKind::Bill, QStringLiteral("4"), true, BillLayoutKind(layout));
    QCOMPARE(bill.lineCount, lines);
    // Rows are the lines, then one separator, then the blank rows, so the separator sits at index
    // lines.
    QCOMPARE(int(bill.table.rows.size()), lines + 1 + blanks);
    for (int i = 0; i < lines; ++i)
        QCOMPARE(bill.table.rows[i][0], QString::number(i + 1));
    const QStringList separator = bill.table.rows[lines];
    QCOMPARE(separator[0], QString());
    // Column 1 holds 30 '=' signs and column 2 holds 24 runs of "===".
    QCOMPARE(separator[1], QString(30, QLatin1Char('=')));
    QCOMPARE(separator[2].count(QStringLiteral("===")), 24);
    QCOMPARE(separator[6], QString());
    for (int i = lines + 1; i < bill.table.rows.size(); ++i)
        QCOMPARE(bill.table.rows[i], (QStringList{QString(), " ", " ", " ", QString(), QString(), QString(), QString()}));
    // Amounts on paper are the displayed texts.
    if (lines > 0) {
        QCOMPARE(bill.table.rows[0][4], QStringLiteral("2"));
        QCOMPARE(bill.table.rows[0][5], QStringLiteral("1,500.00"));
        QCOMPARE(bill.table.rows[0][6], QStringLiteral("3,000.00"));
    }
    // The working print table holds the same rows.
    QCOMPARE(b.f.count(Database::working(QStringLiteral("PrintTb"))), int(bill.table.rows.size()));
}

void TestBillPrinting::markedPrintedOnlyWhenPagesWentOut_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("mark");
    // Only a print that sent pages sets 'T'. A cancel succeeds but leaves 'F', and a printer error
    // fails and leaves 'F'.
    QTest::newRow("printed") << int(StandInOutput::Print) << true << QStringLiteral("T");
    QTest::newRow("cancel or preview closed") << int(StandInOutput::Cancel) << true << QStringLiteral("F");
    QTest::newRow("printer error") << int(StandInOutput::Fail) << false << QStringLiteral("F");
}

void TestBillPrinting::markedPrintedOnlyWhenPagesWentOut()
{
    QFETCH(int, answer);
    QFETCH(bool, ok);
    QFETCH(QString, mark);
    Books b;
    b.document(DocKind::Bill, QStringLiteral("5"), QStringLiteral("A"), 3, true);
    StandInOutput out;
    out.answer = StandInOutput::Answer(answer);
    // A credit bill with three lines, printed through the replacement output.
    const Result r = BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("5")), out);
    QCOMPARE(r.ok(), ok);
    QCOMPARE(out.sent, 1);
    QCOMPARE(b.mark(DocKind::Bill, QStringLiteral("5")), mark);
    if (ok) {
        // The result's "Printed" value is the same letter as the stored mark; "Pages" is 1 when
        // printed and 0 on a cancel.
        QCOMPARE(r.value(QStringLiteral("Printed")).toString(), mark);
        QCOMPARE(r.value(QStringLiteral("Pages")).toInt(), mark == QLatin1String("T") ? 1 : 0);
    } else {
        // The output's English error text is passed on unchanged.
        QCOMPARE(r.text(false), QStringLiteral("printer on fire"));
    }
}

void TestBillPrinting::markFindsTheDocumentByItsKey()
{
    // "10" sorts before "9" as text: the mark must land on the one printed.
    Books b;
    for (const char *n : {"9", "10", "11"})
        b.document(DocKind::Bill, QString::fromLatin1(n), QStringLiteral("A"), 1, false);
    // The table's cursor is left on its first row, so a mark written at the cursor instead of by
    // key would land on the wrong bill.
    b.dm.SaleSTable->open();
    b.dm.SaleSTable->first();
    StandInOutput out;
    QVERIFY(BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("10")), out));
    QCOMPARE(b.mark(DocKind::Bill, QStringLiteral("9")), QStringLiteral("F"));
    QCOMPARE(b.mark(DocKind::Bill, QStringLiteral("10")), QStringLiteral("T"));
    QCOMPARE(b.mark(DocKind::Bill, QStringLiteral("11")), QStringLiteral("F"));
    // The sent report's values map is empty, and the number 10 still shows on the first laid-out
    // page.
    QCOMPARE(out.last.values.isEmpty(), true);
    QVERIFY(ReportRenderer::layOut(out.last).pages[0].texts().contains(QStringLiteral("10")));
}

void TestBillPrinting::printingWritesNothingButTheMark()
{
    // A bill of a past day (read-only under the previous-data lock): its
    // fields, its lines and the change marks of the books stay as they were.
    Books b;
    // Dated 2 January, before the fixture's today of 15 March, so the bill belongs to a past day.
    b.document(DocKind::Bill, QStringLiteral("2"), QStringLiteral("A"), 3, false, QDate(TableFixture::Year, 1, 2));
    auto snapshot = [&] {
        QStringList rows;
        QSqlQuery q(b.f.db.connection());
        q.exec(QStringLiteral("SELECT InvoiceNo, Company, Date1, TotalAmount, CASH, RealDate FROM %1")
                   .arg(b.f.db.sqlName(b.f.year("Sales"))));
        while (q.next())
            rows << q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString()
                        + q.value(4).toString() + q.value(5).toString();
        q.exec(QStringLiteral("SELECT No, ItemCode, Quantity, Amount1 FROM %1 ORDER BY No").arg(b.f.db.sqlName(b.f.year("SaleOne"))));
        while (q.next())
            rows << q.value(0).toString() + q.value(1).toString() + q.value(2).toString() + q.value(3).toString();
        return rows;
    };
    const QStringList before = snapshot();
    // The flags are cleared after the setup writes, so any flag found set afterwards was set by
    // the print.
    b.f.state.YearChanged = false;
    b.f.state.StockDirty = false;
    StandInOutput out;
    QVERIFY(BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("2")), out));
    // Header fields, RealDate and the lines must be unchanged; only the mark moves to 'T'.
    QCOMPARE(snapshot(), before);
    QCOMPARE(b.mark(DocKind::Bill, QStringLiteral("2")), QStringLiteral("T"));
    QVERIFY(!b.f.state.YearChanged);
    QVERIFY(!b.f.state.StockDirty);
}

void TestBillPrinting::purchaseInvoiceHasNoMark()
{
    Books b;
    b.document(DocKind::Purchase, QStringLiteral("INV-7"), QStringLiteral("SUPPLIER"), 2, true);
    StandInOutput out;
    // The company is passed because purchase invoices are found by number and company.
    const Result r = BillPrinting(b.dm).print({DocKind::Purchase, QStringLiteral("INV-7"), QStringLiteral("SUPPLIER")}, out);
    QVERIFY2(r.ok(), qPrintable(r.text(false)));
    // Purchase invoices have no Printed column, so the result carries an empty mark.
    QCOMPARE(r.value(QStringLiteral("Printed")).toString(), QString());
    // Its separator is one run of 60 signs.
    QCOMPARE(out.last.data.rows[2][2], QString(60, QLatin1Char('=')));
}

void TestBillPrinting::longBillGoesOverPagesWithTheTotalOnTheLast()
{
    Books b;
    // 120 lines of 3,000 total 360,000.00 and need at least three pages.
    b.document(DocKind::Bill, QStringLiteral("8"), QStringLiteral("A"), 120, false);
    StandInOutput out;
    QVERIFY(BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("8")), out));
    const ReportLayout laid = ReportRenderer::layOut(out.last);
    QVERIFY(laid.pages.size() >= 3);
    int rows = 0;
    for (int p = 0; p < laid.pages.size(); ++p) {
        const LaidPage &page = laid.pages[p];
        const bool last = p == laid.pages.size() - 1;
        rows += page.rowCount;
        // Header and footer on every page; total and words on the last.
        QVERIFY(page.item(QStringLiteral("CrdLb")));
        QVERIFY(page.item(QStringLiteral("ln33")));
        QCOMPARE(page.item(QStringLiteral("dAMQR")) != nullptr, last);
        QCOMPARE(page.item(QStringLiteral("cAMQR")) != nullptr, last);
        QCOMPARE(page.item(QStringLiteral("cAMQR1")) != nullptr, last);
        // Every page but the last carries "Continued"; the amount in digits and in both languages
        // appears only on the last page.
        QCOMPARE(page.item(QStringLiteral("Continued")) != nullptr, !last);
    }
    // Row counts summed over all pages give 121: the 120 lines plus the separator, each printed
    // once.
    QCOMPARE(rows, 121);   // every line and the separator
    QCOMPARE(laid.pages.last().item(QStringLiteral("dAMQR"))->text, QStringLiteral("360,000.00"));
    QCOMPARE(b.mark(DocKind::Bill, QStringLiteral("8")), QStringLiteral("T"));
}

void TestBillPrinting::aLogoTheUserChoseThatIsGoneStopsThePrint()
{
    Books b;
    b.document(DocKind::Bill, QStringLiteral("6"), QStringLiteral("A"), 1, false);
    // A logo path that does not exist: print must fail before sending, name the file and leave the
    // mark at 'F'.
    b.f.state.Options.LogoFile = QStringLiteral("/nowhere/shop-logo.png");
    StandInOutput out;
    Result r = BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("6")), out);
    QVERIFY(!r.ok());
    QVERIFY(r.text(false).contains(QStringLiteral("shop-logo.png")));
    QCOMPARE(out.sent, 0);
    QCOMPARE(b.mark(DocKind::Bill, QStringLiteral("6")), QStringLiteral("F"));
    // Without the letterhead the logo is not needed, and its lines go white.
    b.f.state.Options.PrintHeader = false;
    // out is reused, so last now holds this second report.
    r = BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("6")), out);
    QVERIFY(r.ok());
    QCOMPARE(out.last.element("LN1")->color, QColor(Qt::white));
    QCOMPARE(out.last.element("ln33")->color, QColor(Qt::white));
    // LN1 and ln33 turn white while ln5 stays black.
    QCOMPARE(out.last.element("ln5")->color, QColor(Qt::black));
}

void TestBillPrinting::unknownDocumentIsSaid()
{
    Books b;
    StandInOutput out;
    // No documents were written, so number 99 is unknown for every kind.
    const Result r = BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("99")), out);
    QVERIFY(!r.ok());
    // The English message is exact and the Arabic text must be non-empty.
    QCOMPARE(r.text(false), QStringLiteral("There is no sale bill numbered 99"));
    QVERIFY(!r.text(true).isEmpty());
    QCOMPARE(out.sent, 0);
}

void TestBillPrinting::notPrintedListsTheMarkedF()
{
    Books b;
    for (const char *n : {"9", "10", "11"})
        b.document(DocKind::Bill, QString::fromLatin1(n), QStringLiteral("A"), 1, false);
    StandInOutput out;
    QVERIFY(BillPrinting(b.dm).print(request(DocKind::Bill, QStringLiteral("10")), out));
    bool ok = false;
    // After 10 is printed, the numbers still marked 'F' come back in numeric order, 9 then 11,
    // with ok set.
    QCOMPARE(BillPrinting(b.dm).notPrinted(DocKind::Bill, &ok), (QStringList{"9", "11"}));
    QVERIFY(ok);
}

void TestBillPrinting::picturesOfTheLayouts()
{
    // Pages for a person to look at: a bill on account with a discount in
    // Arabic, a price list in English, a purchase invoice, a receipt.
    Books b;
    b.f.state.PrintDesignApplied = true;
    // Four goods lines and a discount of 10 percent.
    b.document(DocKind::Bill, QStringLiteral("12"), QStringLiteral("شركة النور"), 4, true);
    // Adds a fifth line of -1,200, 10 percent of the four lines' 12,000, and lowers the header
    // total to 10,800 to match.
    QVERIFY(b.f.exec(b.f.year("SaleOne"),
                     QStringLiteral("INSERT INTO %1 (InvoiceNoOne, No, ItemCode, Discription, Quantity, Rate1, Amount1, "
                                    "Note, Date1) VALUES (12, 5, 'D-%%', 'خصم نقدي', 1, 10, -1200, '', ?)"),
                     {QDate(TableFixture::Year, 3, 15).toString(Qt::ISODate)}));
    QVERIFY(b.f.exec(b.f.year("Sales"), QStringLiteral("UPDATE %1 SET TotalAmount = 10800 WHERE InvoiceNo = 12")));
    b.document(DocKind::PriceList, QStringLiteral("3"), QStringLiteral("Al Amal Trading"), 4, false);
    b.document(DocKind::Purchase, QStringLiteral("P-77"), QStringLiteral("مؤسسة الفجر"), 3, false);
    // Files go to the test output directory for a person to open.
    const QDir out(testOutputDir());
    struct Case {
        DocKind kind;
        QString number;
        bool arabic;
        BillLayoutKind layout;
        const char *file;
    };
    for (const Case &c : {Case{DocKind::Bill, "12", true, BillLayoutKind::Standard, "bill-credit-ar.pdf"},
                          Case{DocKind::PriceList, "3", false, BillLayoutKind::Standard, "pricelist-en.pdf"},
                          Case{DocKind::Purchase, "P-77", true, BillLayoutKind::Standard, "purchase-ar.pdf"},
                          Case{DocKind::Bill, "12", true, BillLayoutKind::Receipt, "receipt-ar.pdf"},
                          Case{DocKind::PriceList, "3", false, BillLayoutKind::Receipt, "receipt-en.pdf"}}) {
        // Each case writes its own PDF; every layout must fit its document on one page.
        PdfOutput pdf(out.filePath(QString::fromLatin1(c.file)));
        const Result r = BillPrinting(b.dm).print({c.kind, c.number, QString(), c.layout, c.arabic}, pdf);
        QVERIFY2(r.ok(), qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Pages")).toInt(), 1);
    }
}

QTEST_MAIN(TestBillPrinting)
#include "tst_billprinting.moc"
