#include "TestEngine.h"
#include "../data/TableFixture.h"

#include "accounts/CashBox.h"
#include "data/DataModule.h"
#include "printing/ListExport.h"
#include "printing/ListRegistry.h"
#include "printing/ListTable.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

// Lists out to spreadsheet files: what CSV and XLSX hold (read back, the
// XLSX by another library's reader), that a failed write keeps the file it
// would have replaced, and that the registered lists give the rows and
// footers of the figures they come from.
class TestListExport : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A list with every kind of column and the cells that break naive
    // writers: a comma, a quote, a line break, a formula, Arabic text.
    static ListTable sample(bool rightToLeft)
    {
        ListTable t;
        t.title = rightToLeft ? QStringLiteral("الذمم") : QStringLiteral("Accounts");
        t.rightToLeft = rightToLeft;
        t.columns = {{QStringLiteral("الاسم"), ListColumn::Kind::Text, -1},
                     {QStringLiteral("Code"), ListColumn::Kind::Code, -1},
                     {QStringLiteral("Amount"), ListColumn::Kind::Number, 2},
                     {QStringLiteral("Date"), ListColumn::Kind::Date, -1}};
        t.rows = {{QStringLiteral("محمد علي"), QStringLiteral("A1"), -1234.5, QDate(2024, 3, 9)},
                  {QStringLiteral("O'NEIL, \"SONS\""), QStringLiteral("=1+2"), 0.005, QVariant()},
                  {QStringLiteral("TWO\nLINES"), QStringLiteral("-%%"), QVariant(), QDate(2024, 12, 31)}};
        return t;
    }

    // The cells of an XLSX file as openpyxl reads them: {"rtl": bool,
    // "title": sheet name, "rows": [[{"t": type, "v": value}...]...]}.
    static QJsonObject readXlsx(const QString &path)
    {
        const QString python = QStringLiteral("/usr/bin/python3");
        const char *script = R"(
import json, sys, datetime, openpyxl
wb = openpyxl.load_workbook(sys.argv[1])
ws = wb.active
rows = []
for r in ws.iter_rows():
    cells = []
    for c in r:
        v = c.value
        t = type(v).__name__
        if isinstance(v, datetime.datetime): v = v.date().isoformat()
        cells.append({"t": t, "v": v})
    rows.append(cells)
print(json.dumps({"rtl": bool(ws.sheet_view.rightToLeft), "title": ws.title, "rows": rows}))
)";
        QProcess p;
        p.start(python, {QStringLiteral("-c"), QString::fromUtf8(script), path});
        if (!p.waitForFinished(60000) || p.exitCode() != 0) {
            qWarning("openpyxl: %s", p.readAllStandardError().constData());
            return {};
        }
        return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
    }

    void csvHoldsTheListAsItIs()
    {
        const QString path = m_dir.filePath(QStringLiteral("list.csv"));
        const Result r = ListExport::writeCsv(sample(true), path);
        QVERIFY2(r, qPrintable(r.text(false)));
        QCOMPARE(r.value(QStringLiteral("Rows")).toInt(), 3);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QVERIFY(bytes.startsWith("\xEF\xBB\xBF"));
        const QString text = QString::fromUtf8(bytes.mid(3));
        QCOMPARE(text,
                 QStringLiteral("الاسم,Code,Amount,Date\r\n"
                                "محمد علي,A1,-1234.50,2024-03-09\r\n"
                                "\"O'NEIL, \"\"SONS\"\"\",'=1+2,0.01,\r\n"
                                "\"TWO\nLINES\",'-%%,,2024-12-31\r\n"));
    }

    void xlsxIsReadBackByAnotherReader_data()
    {
        QTest::addColumn<bool>("rightToLeft");
        QTest::newRow("Arabic interface") << true;
        QTest::newRow("English interface") << false;
    }
    void xlsxIsReadBackByAnotherReader()
    {
        QFETCH(bool, rightToLeft);
        if (!QFile::exists(QStringLiteral("/usr/bin/python3")))
            QFAIL("/usr/bin/python3 with openpyxl is needed (scripts/install-deps.sh installs it)");
        const QString path = m_dir.filePath(QStringLiteral("list%1.xlsx").arg(rightToLeft));
        const Result r = ListExport::writeXlsx(sample(rightToLeft), path);
        QVERIFY2(r, qPrintable(r.text(false)));
        QVERIFY(!QFile::exists(path + QStringLiteral(".part")));
        const QJsonObject sheet = readXlsx(path);
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(sheet[QStringLiteral("rtl")].toBool(), rightToLeft);
        QCOMPARE(sheet[QStringLiteral("title")].toString(), sample(rightToLeft).title);
        const QJsonArray rows = sheet[QStringLiteral("rows")].toArray();
        QCOMPARE(rows.size(), 4);
        auto cell = [&](int row, int col) { return rows[row].toArray()[col].toObject(); };
        QCOMPARE(cell(0, 0)[QStringLiteral("v")].toString(), QStringLiteral("الاسم"));
        QCOMPARE(cell(1, 0)[QStringLiteral("v")].toString(), QStringLiteral("محمد علي"));
        // Numbers stay numbers (not their display text), dates stay dates.
        QCOMPARE(cell(1, 2)[QStringLiteral("t")].toString(), QStringLiteral("float"));
        QCOMPARE(cell(1, 2)[QStringLiteral("v")].toDouble(), -1234.5);
        QCOMPARE(cell(1, 3)[QStringLiteral("t")].toString(), QStringLiteral("datetime"));
        QCOMPARE(cell(1, 3)[QStringLiteral("v")].toString(), QStringLiteral("2024-03-09"));
        // A text that looks like a formula is text, never a formula.
        QCOMPARE(cell(2, 1)[QStringLiteral("v")].toString(), QStringLiteral("=1+2"));
        QCOMPARE(cell(3, 0)[QStringLiteral("v")].toString(), QStringLiteral("TWO\nLINES"));
        QCOMPARE(cell(3, 2)[QStringLiteral("t")].toString(), QStringLiteral("NoneType"));
    }

    // The file a failed write would have replaced is kept whole, and the
    // failure is reported, never a success.
    void failedWriteKeepsTheOldFile_data()
    {
        QTest::addColumn<bool>("xlsx");
        QTest::newRow("csv") << false;
        QTest::newRow("xlsx") << true;
    }
    void failedWriteKeepsTheOldFile()
    {
        QFETCH(bool, xlsx);
        const QString path = m_dir.filePath(xlsx ? QStringLiteral("kept.xlsx") : QStringLiteral("kept.csv"));
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("yesterday's list");
        }
        // A folder where the writer puts its scratch file: it cannot write.
        QVERIFY(QDir().mkpath(xlsx ? path + QStringLiteral(".part") : m_dir.filePath(QStringLiteral("nowhere"))));
        const QString target = xlsx ? path : m_dir.filePath(QStringLiteral("nowhere"));
        const Result r = xlsx ? ListExport::writeXlsx(sample(false), target) : ListExport::writeCsv(sample(false), target);
        QVERIFY(!r);
        QVERIFY(r.text(false).contains(QStringLiteral("could not be written")));
        QVERIFY(r.text(true).contains(QStringLiteral("تعذرت كتابة الملف")));
        QFile old(path);
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("yesterday's list"));
    }

    // The registered lists take their rows and footers from the figures of
    // their screens, on both engines; names are bound, never pasted.
    void registeredListsFollowTheirFigures()
    {
        SKIP_WITHOUT_TEST_ENGINE();
        TableFixture f;
        f.state.OpenYear = TableFixture::Year;
        f.state.MyArabic = false;
        f.state.clock.setToday(QDate(TableFixture::Year, 3, 15));
        TDbForm dm(f.db, f.sql, f.state);
        dm.bindShared();
        dm.bindYear(TableFixture::Year);
        const QString oneil = QStringLiteral("O'NEIL & SONS");
        const QDate day(TableFixture::Year, 3, 1);
        QVERIFY(f.exec(f.year("Sales"),
                       QStringLiteral("INSERT INTO %1 (InvoiceNo, Company, Date1, TotalAmount, CASH, Printed) "
                                      "VALUES (1, ?, ?, 500, '1', 'F'), (2, '', ?, 250, '0', 'F')"),
                       {oneil, day, day}));
        QVERIFY(f.exec(f.year("Credit"),
                       QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) "
                                      "VALUES ('1', ?, 'PART', 200, ?, 'F', ' ')"),
                       {oneil, day}));
        QVERIFY(f.exec(f.year("Credit"),
                       QStringLiteral("INSERT INTO %1 (No1, Name, Bayan, Amount, Date1, Printed, Star) "
                                      "VALUES ('2', 'ZED', 'ALL', 40, ?, 'F', ' ')"),
                       {day}));

        ListTable accounts;
        Result r = ListRegistration::find(QStringLiteral("accounts"))->build(dm, {}, accounts);
        QVERIFY2(r, qPrintable(r.text(false)));
        QCOMPARE(accounts.columns.size(), 2);
        QCOMPARE(accounts.columns[1].kind, ListColumn::Kind::Number);
        QCOMPARE(accounts.rowCount(), 2);
        QCOMPARE(accounts.rows[0].value(0).toString(), oneil);
        QCOMPARE(accounts.rows[0].value(1).toDouble(), -300.0);
        QCOMPARE(accounts.footer, QStringLiteral("Total Amount -260.00"));
        ListTable one;
        r = ListRegistration::find(QStringLiteral("accounts"))
                ->build(dm, {{{QStringLiteral("--prefix"), QStringLiteral("O'N")}}, {}}, one);
        QVERIFY(r);
        QCOMPARE(one.rowCount(), 1);

        // The cash list: every row the figures count, and the figures'
        // balance under them (the walk-in cash sale included).
        ListTable cash;
        r = ListRegistration::find(QStringLiteral("cash"))->build(dm, {}, cash);
        QVERIFY2(r, qPrintable(r.text(false)));
        CashBox box(dm);
        CashBox::Figures figures;
        QVERIFY(box.figures(CashBox::Period::All, f.state.clock.today(), &figures));
        double deposits = 0;
        for (const QVariantList &row : cash.rows)
            deposits += row.value(5).toDouble();
        QCOMPARE(deposits, figures.receipts + figures.sales + figures.fromUs);
        QCOMPARE(cash.footer, QStringLiteral("Balance %1").arg(figures.balance(), 0, 'f', 2));
        ListTable none;
        r = ListRegistration::find(QStringLiteral("cash"))->build(dm, {{{QStringLiteral("--period"), QStringLiteral("week")}}, {}}, none);
        QVERIFY(!r);

        f.state.MyArabic = true;
        ListTable receipts;
        r = ListRegistration::find(QStringLiteral("vouchers-credit"))->build(dm, {}, receipts);
        QVERIFY2(r, qPrintable(r.text(false)));
        QCOMPARE(receipts.title, QStringLiteral("سندات القبض"));
        QVERIFY(receipts.rightToLeft);
        QCOMPARE(receipts.columns.value(4).title, QStringLiteral("المبلغ"));
        QCOMPARE(receipts.rowCount(), 2);
        QCOMPARE(receipts.footer, QStringLiteral("المبلغ الإجمالي 240.00 ـ"));
        QCOMPARE(receipts.rows[0].value(2).toDate(), day);

        // The monthly figures: twelve months and the totals; March holds
        // the sales of the year (the walk-in one and O'NEIL's).
        ListTable months;
        r = ListRegistration::find(QStringLiteral("monthly"))->build(dm, {}, months);
        QVERIFY2(r, qPrintable(r.text(false)));
        QCOMPARE(months.rowCount(), 13);
        QCOMPARE(months.rows[2].value(2).toDouble(), 750.0);
        QCOMPARE(months.rows[12].value(2).toDouble(), 750.0);
        QCOMPARE(months.columns[0].title, QStringLiteral("الشهر"));
    }
};

QTEST_GUILESS_MAIN(TestListExport)
#include "tst_listexport.moc"
