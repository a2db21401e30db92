/*
 * Tests that vouchers, account statements and grid lists come out right on paper, each test
 * working on its own database fixture opened for one year. Books wraps a TableFixture and a
 * TDbForm bound to its shared and year tables, inserts voucher rows and reads back their Printed
 * column. AnsweringOutput keeps every report it is sent and answers with a Printed flag and page
 * count taken from its print field. Each test prepares a voucher or builds a ListTable, turns it
 * into a Report, and checks the named elements, the laid-out pages or a rendered PDF. keepPicture
 * keeps a copy of each PDF, with a first-page image, for looking at by eye.
 */
#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "accounts/AccountBalances.h"
#include "accounts/StatementList.h"
#include "data/DataModule.h"
#include "printing/ArabicText.h"
#include "printing/GridPrinting.h"
#include "printing/ListRegistry.h"
#include "printing/ListTable.h"
#include "printing/ReportOutput.h"
#include "printing/ReportRenderer.h"
#include "printing/VoucherPrinting.h"

#include <QDir>
#include <QGuiApplication>
#include <QProcess>
#include <QtTest>

#include <tuple>

// Vouchers, statements and lists on paper: what a voucher prints and how
// its names stand, the printed mark only after a real print and found by
// the voucher's key, the statement's title and balance footer in both
// languages, and the grid layout (mirrored right to left, every column
// kept, long lists over several pages with the totals on the last).

namespace {

// Taken from the fixture, so every date written here falls inside the year the books are opened
// for.
constexpr int Year = TableFixture::Year;

// One set of books per test: the fixture's database and state, plus the data module the printing
// code reads from.
struct Books {
    TableFixture f;
    // Built from members of f, so f must stay declared above it; members are constructed in
    // declaration order.
    TDbForm dm{f.db, f.sql, f.state};

    // The state is filled in before binding, so the module binds with the open year, language and
    // amount format already set. The format turns 1234.5 into "1,234.50", as the voucher test
    // expects. Today is 15 March, after the 1 March date given to every voucher.
    explicit Books(bool arabic)
    {
        f.state.OpenYear = Year;
        f.state.MyArabic = arabic;
        f.state.AmountFormat = QStringLiteral(",0.00;;0");
        f.state.clock.setToday(QDate(Year, 3, 15));
        dm.bindShared();
        dm.bindYear(Year);
    }
    // Inserts a voucher dated 1 March into the year's table with a blank Star. Printed defaults to
    // "F", not yet printed. The result is whether the insert succeeded.
    bool voucher(const char *table, const QString &no, const QString &name, const QString &about, double amount,
                 const QString &printed = QStringLiteral("F"))
    {
        return f.exec(f.year(table),
                      QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ' ')"),
                      {no, name, about, amount, QDate(Year, 3, 1), printed});
    }
    // Reads the Printed mark of the voucher with number no. The mark is trimmed, so padding around
    // it does not affect the comparison.
    QString printed(const char *table, const QString &no)
    {
        return f.sql.scalar(QStringLiteral("SELECT Printed FROM %1 WHERE No1 = ?").arg(f.db.sqlName(f.year(table))), {no})
            .toString()
            .trimmed();
    }
};

// An output that answers as the user would, without paper.
struct AnsweringOutput : ReportOutput {
    // Whether the user "prints" rather than cancels; it decides both the Printed answer and the
    // page count.
    bool print = true;
    // Counts calls to send, so a test can tell when nothing was sent at all.
    int sent = 0;
    // The most recent report sent, so a test can read the fields that were printed.
    Report last;
    Result send(const Report &report) override
    {
        ++sent;
        last = report;
        // One page when printed, none when cancelled.
        return Result::success().set(QStringLiteral("Printed"), print).set(QStringLiteral("Pages"), print ? 1 : 0);
    }
};

// Returns null when the report has no element of that name; the tests use this to check an element
// is absent.
const ReportElement *element(const Report &r, const char *name) { return r.element(QString::fromLatin1(name)); }

// The directory comes from MORVANE_TEST_OUTPUT, or falls back to a fixed path under /tmp. The old
// copy is removed first because QFile::copy does not overwrite an existing file. pdftoppm renders
// only page 1 at 60 dpi to a PNG named after the PDF. Its exit status is not checked, so a missing
// tool does not fail the test.
void keepPicture(const QString &pdf, const QString &name)
{
    const QString dir = qEnvironmentVariable("MORVANE_TEST_OUTPUT", QStringLiteral("/tmp/morvane-test-output"));
    QDir().mkpath(dir);
    QFile::remove(dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    QFile::copy(pdf, dir + QLatin1Char('/') + name + QStringLiteral(".pdf"));
    QProcess::execute(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                                                   QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"),
                                                   QStringLiteral("1"), pdf, dir + QLatin1Char('/') + name});
}

} // namespace

// m_dir holds the PDFs written by the tests and is deleted together with the test object.
class TestListPrinting : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    // Every test needs the engine, so the whole case is skipped when it is not available.
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    // The rows show that only the first three characters decide: "12م" counts as Arabic, but
    // "123م" does not. An empty string is not Arabic.
    void arabicTextStandsRight_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic name") << QStringLiteral("محمد علي") << true;
        QTest::newRow("Latin name") << QStringLiteral("ALI HASSAN") << false;
        QTest::newRow("third character Arabic") << QStringLiteral("12م") << true;
        QTest::newRow("fourth character Arabic") << QStringLiteral("123م") << false;
        QTest::newRow("alef with hamza") << QStringLiteral("أحمد") << true;
        QTest::newRow("empty") << QString() << false;
    }
    void arabicTextStandsRight()
    {
        QFETCH(QString, text);
        QFETCH(bool, arabic);
        QCOMPARE(isArabicText(text), arabic);
    }

    void voucherPrintsItsFields_data()
    {
        QTest::addColumn<bool>("pay");
        QTest::addColumn<bool>("arabicInterface");
        QTest::newRow("payment, Arabic") << true << true;
        QTest::newRow("receipt, Arabic") << false << true;
        QTest::newRow("payment, English") << true << false;
        QTest::newRow("receipt, English") << false << false;
    }
    // Runs both voucher kinds in both interfaces against one voucher, number 7. The voucher has an
    // Arabic name, which stands right, and a Latin description "RENT", which stands left. Its
    // amount 1234.5 prints as "1,234.50" and reads in words starting "Only One Thousand".
    void voucherPrintsItsFields()
    {
        QFETCH(bool, pay);
        QFETCH(bool, arabicInterface);
        Books b(arabicInterface);
        const char *table = pay ? "Pay" : "Credit";
        QVERIFY(b.voucher(table, QStringLiteral("7"), QStringLiteral("محمد علي"), QStringLiteral("RENT"), 1234.5));
        VoucherPrinting printing(b.dm);
        PreparedVoucher v;
        const VoucherKind kind = pay ? VoucherKind::Pay : VoucherKind::Credit;
        QVERIFY(printing.prepare({kind, QStringLiteral("7"), QString(), arabicInterface}, &v));
        QCOMPARE(v.name, QStringLiteral("محمد علي"));
        QCOMPARE(v.amount, QStringLiteral("1,234.50"));
        QVERIFY(v.nameRight);
        QVERIFY(!v.aboutRight);
        // The job name holds the kind in English and in Arabic, then the voucher number, then a
        // closing "ـ".
        QCOMPARE(v.jobName, (pay ? QStringLiteral("Pay صرف 7 ـ") : QStringLiteral("Credit قبض 7 ـ")));
        // layoutOwn lays the voucher out without a background image, in black.
        const Report r = VoucherPrinting::layout(v, {PrintDesign::layoutOwn(), QImage(), Qt::black});
        QCOMPARE(element(r, "P1Name")->alignment & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(element(r, "P1About")->alignment & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
        QCOMPARE(element(r, "P1Amount")->text, QStringLiteral("1,234.50"));
        QVERIFY(element(r, "P1TAmount")->text.startsWith(QStringLiteral("Only One Thousand")));
        // Signatory lines on a payment only; Arabic labels and words in the
        // Arabic interface only.
        QCOMPARE(element(r, "ln36") != nullptr, pay);
        QCOMPARE(element(r, "ln37") != nullptr, pay);
        QCOMPARE(element(r, "P1TAmount1") != nullptr, arabicInterface);
        QCOMPARE(element(r, "NameArLb") != nullptr, arabicInterface);
        const QString title = element(r, "Ln6")->text;
        // The titles are compared exactly, including the trailing space the English credit title
        // is expected to have.
        if (pay)
            QCOMPARE(title, arabicInterface ? QStringLiteral("Pay Voucher سند صرف") : QStringLiteral("Pay Voucher"));
        else
            QCOMPARE(title, arabicInterface ? QStringLiteral("Credit Voucher سند قبض") : QStringLiteral("Credit Voucher "));

        const QString pdf = m_dir.filePath(QStringLiteral("voucher.pdf"));
        PdfOutput output(pdf);
        // Printing to a real PDF must succeed with exactly one page; on failure the result's own
        // text is shown.
        const Result printed = printing.print({kind, QStringLiteral("7"), QString(), arabicInterface}, output);
        QVERIFY2(printed, qPrintable(printed.text(false)));
        QCOMPARE(printed.value(QStringLiteral("Pages")).toInt(), 1);
        keepPicture(pdf, QStringLiteral("voucher-%1-%2").arg(pay ? "pay" : "credit", arabicInterface ? "ar" : "en"));
    }

    // The mark becomes "T" only when pages went out, on the voucher the
    // number names ("9" while "10" sorts before it), and on no other.
    void printedMarkOnlyAfterARealPrint()
    {
        // Voucher "10" is inserted before "9", so a lookup that took the first row in text order
        // would find the wrong one.
        Books b(true);
        QVERIFY(b.voucher("Credit", QStringLiteral("10"), QStringLiteral("ZED"), QString(), 5));
        QVERIFY(b.voucher("Credit", QStringLiteral("9"), QStringLiteral("ALI"), QString(), 3));
        VoucherPrinting printing(b.dm);
        AnsweringOutput cancelled;
        cancelled.print = false;
        // A cancelled print still sends the report once, but the mark stays "F" in both the result
        // and the table.
        Result r = printing.print({VoucherKind::Credit, QStringLiteral("9"), QString(), true}, cancelled);
        QVERIFY(r);
        QCOMPARE(cancelled.sent, 1);
        QCOMPARE(r.value(QStringLiteral("Printed")).toString(), QStringLiteral("F"));
        QCOMPARE(b.printed("Credit", QStringLiteral("9")), QStringLiteral("F"));

        AnsweringOutput printedOut;
        r = printing.print({VoucherKind::Credit, QStringLiteral("9"), QString(), true}, printedOut);
        QVERIFY(r);
        QCOMPARE(r.value(QStringLiteral("Printed")).toString(), QStringLiteral("T"));
        // The name printed, "ALI", shows the report was built from voucher 9 and not from voucher
        // 10.
        QCOMPARE(element(printedOut.last, "P1Name")->text, QStringLiteral("ALI"));
        QCOMPARE(b.printed("Credit", QStringLiteral("9")), QStringLiteral("T"));
        QCOMPARE(b.printed("Credit", QStringLiteral("10")), QStringLiteral("F"));

        // No such voucher: said, nothing sent.
        AnsweringOutput none;
        // Voucher 11 does not exist: the print fails, sends nothing, and the message names the
        // missing number.
        r = printing.print({VoucherKind::Credit, QStringLiteral("11"), QString(), false}, none);
        QVERIFY(!r);
        QCOMPARE(none.sent, 0);
        QVERIFY(r.text(false).contains(QStringLiteral("11")));
    }

    void statementTitleAndFooter_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("footer");
        // The title carries the company name whole, quote and ampersand included. The balance
        // comes from the sale of 500 less the credit voucher of 200: 300. Spacing and the closing
        // "ـ" are compared exactly.
        QTest::newRow("Arabic") << true << QStringLiteral("ذمة O'NEIL & SONS") << QStringLiteral("الرصيد:    مدين   300.00 ـ");
        QTest::newRow("English") << false << QStringLiteral("Dept of O'NEIL & SONS") << QStringLiteral("Palance:   Dept  300.00");
    }
    void statementTitleAndFooter()
    {
        QFETCH(bool, arabic);
        QFETCH(QString, title);
        QFETCH(QString, footer);
        Books b(arabic);
        const QString name = QStringLiteral("O'NEIL & SONS");
        QVERIFY(b.f.exec(b.f.year("Sales"),
                         QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                        "VALUES (1, ?, ?, 500, '1', 'F')"),
                         {name, QDate(Year, 3, 1)}));
        QVERIFY(b.voucher("Credit", QStringLiteral("1"), name, QStringLiteral("PART"), 200));
        // The balances are rebuilt after both entries are written, so the statement reads the 300.
        QVERIFY(AccountBalances(b.dm).rebuild());
        ListTable list;
        const Result r = statementList(b.dm, name, list);
        QVERIFY2(r, qPrintable(r.text(false)));
        QCOMPARE(list.title, title);
        QCOMPARE(list.footer, footer);
        QCOMPARE(list.rightToLeft, arabic);
        // The statement is laid out into pages: the title must appear on the first page and the
        // footer on the last.
        const Report report = GridPrinting::gridReport(list, QDate(Year, 3, 15));
        const ReportLayout laid = ReportRenderer::layOut(report);
        QVERIFY(laid.ok());
        QVERIFY(laid.pages.last().texts().contains(footer));
        QVERIFY(laid.pages.first().texts().contains(title));
        const QString pdf = m_dir.filePath(QStringLiteral("statement.pdf"));
        QVERIFY(ReportRenderer::renderToPdf(report, pdf));
        keepPicture(pdf, QStringLiteral("statement-%1").arg(arabic ? "ar" : "en"));
    }

    // A right-to-left list has its first column at the right edge; a list
    // of more columns than an upright page holds turns to landscape and
    // keeps them all.
    void gridLayoutMirrorsAndKeepsEveryColumn()
    {
        // Two columns, text then number. The number column has a 2 where the text column has -1,
        // and its sum under the grid, f1, reads "5.00".
        ListTable rtl;
        rtl.rightToLeft = true;
        rtl.columns = {{QStringLiteral("الاسم"), ListColumn::Kind::Text, -1, 100},
                       {QStringLiteral("المبلغ"), ListColumn::Kind::Number, 2, 60}};
        rtl.rows = {{QStringLiteral("علي"), 5.0}};
        Report r = GridPrinting::gridReport(rtl, QDate(Year, 1, 1));
        // Mirrored: column 0's title and element sit further right than column 1's.
        QVERIFY(element(r, "t0")->mm.left() > element(r, "t1")->mm.left());
        QVERIFY(element(r, "e0")->mm.right() > element(r, "e1")->mm.right());
        QCOMPARE(r.values.value(QStringLiteral("f1")), QStringLiteral("5.00"));
        QVERIFY(r.values.value(QStringLiteral("f0")).isEmpty());   // no sum under text
        // The same list left to right puts column 0 on the left again.
        rtl.rightToLeft = false;
        r = GridPrinting::gridReport(rtl, QDate(Year, 1, 1));
        QVERIFY(element(r, "t0")->mm.left() < element(r, "t1")->mm.left());

        // Fifteen columns 80 wide do not fit an upright page, so the grid turns to landscape and
        // keeps them all. The last title, t14, still ends within the printable width; the 0.01 mm
        // allows for rounding.
        ListTable wide;
        for (int i = 0; i < 15; ++i)
            wide.columns.append({QStringLiteral("C%1").arg(i), ListColumn::Kind::Number, 2, 80});
        wide.rows = {QVariantList(15, 1.0)};
        r = GridPrinting::gridReport(wide, QDate(Year, 1, 1));
        QCOMPARE(r.page.orientation, QPageLayout::Landscape);
        QVERIFY(element(r, "t14"));
        QVERIFY(element(r, "t14")->mm.right() <= r.page.printableWidthMm() + 0.01);
        const ReportLayout laid = ReportRenderer::layOut(r);
        QVERIFY(laid.ok());
        QVERIFY(laid.pages.first().texts().contains(QStringLiteral("C14")));
    }

    // Five hundred rows with no widths given must spread over more than five pages. Every page
    // repeats the column titles and the footer. The row counts of all pages add up to 500, so no
    // row is lost or repeated.
    void longListGoesOverPages()
    {
        ListTable list;
        list.title = QStringLiteral("Store");
        list.footer = QStringLiteral("Total amount 500.00");
        list.columns = {{QStringLiteral("Code"), ListColumn::Kind::Code, -1, 0},
                        {QStringLiteral("Amount"), ListColumn::Kind::Number, 2, 0}};
        for (int i = 1; i <= 500; ++i)
            list.rows.append({QStringLiteral("A%1").arg(i), 1.0});
        const Report r = GridPrinting::gridReport(list, QDate(Year, 1, 1));
        const ReportLayout laid = ReportRenderer::layOut(r);
        QVERIFY(laid.ok());
        QVERIFY(laid.pages.size() > 5);
        int rows = 0;
        for (const LaidPage &p : laid.pages) {
            rows += p.rowCount;
            QVERIFY(p.texts().contains(QStringLiteral("Code")));               // titles on every page
            QVERIFY(p.texts().contains(QStringLiteral("Total amount 500.00")));   // footer on every page
        }
        QCOMPARE(rows, 500);
        // The sum of 500 rows of 1.0 is "500.00". Field f1 is laid only on the last page.
        QVERIFY(laid.pages.last().texts().contains(QStringLiteral("500.00")));
        QVERIFY(laid.pages.last().item(QStringLiteral("f1")));
        QVERIFY(!laid.pages.first().item(QStringLiteral("f1")));   // the totals under the last row only
    }

    // The stock list printed from the books, in both languages.
    void stockListPrints_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }
    // Adds two stock items to the shared item table, one with an Arabic description and one Latin.
    // Builds the registered "stock" list from them, then prints it in each language. Passing true
    // or false to stockReport decides whether element "rqr" is present. TotalQR shows the total
    // the list computed.
    void stockListPrints()
    {
        QFETCH(bool, arabic);
        Books b(arabic);
        // The literals are char strings, so the code and description are converted from UTF-8
        // before binding.
        for (const auto &[code, text, min] : {std::tuple{"A1", "كابل نحاس", 0}, std::tuple{"B2", "BOX", 5}})
            QVERIFY(b.f.exec(b.f.shared("CodeTb"),
                             QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Quantiry, Rate, NotLes, IsService) "
                                            "VALUES (?, ?, 0, 3, ?, 0)"),
                             {QString::fromUtf8(code), QString::fromUtf8(text), min}));
        ListTable list;
        const Result r = ListRegistration::find(QStringLiteral("stock"))->build(b.dm, {}, list);
        QVERIFY2(r, qPrintable(r.text(false)));
        QCOMPARE(list.rowCount(), 2);
        const Report report = GridPrinting::stockReport(list, QDate(Year, 3, 15), true, arabic);
        QCOMPARE(element(report, "QRLabel3")->text, arabic ? QStringLiteral("المخزن") : QStringLiteral("Store"));
        QCOMPARE(element(report, "TotalQR")->text, list.total);
        QVERIFY(element(report, "rqr"));
        QVERIFY(!element(GridPrinting::stockReport(list, QDate(Year, 3, 15), false, arabic), "rqr"));
        const QString pdf = m_dir.filePath(QStringLiteral("stock.pdf"));
        QVERIFY(ReportRenderer::renderToPdf(report, pdf));
        keepPicture(pdf, QStringLiteral("stock-%1").arg(arabic ? "ar" : "en"));
    }
};

// Forces the offscreen platform only when QT_QPA_PLATFORM is unset, so a platform set from outside
// is kept.
int main(int argc, char **argv)
{
    // Pages are painted: fonts need a GUI application (no window is shown).
    qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? QByteArray("offscreen") : qgetenv("QT_QPA_PLATFORM"));
    QGuiApplication app(argc, argv);
    TestListPrinting t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_listprinting.moc"
