/*
 * Runs the command-line tool against a scratch data directory to check the renumber and copy-lines
 * utilities and the lock on past-year data. initTestCase builds this year's and a past year's
 * books and adds items A1 and B2. Each test then creates documents with sale or purchase and reads
 * their numbers from the "Field=value" lines through value(). It checks the resulting lines
 * through lines(), which reads the table that show prints. All tests share one data directory, so
 * documents made by one test stay there for the tests after it.
 */
#include "CliRunner.h"

#include <QDate>
#include <QTemporaryDir>
#include <QtTest>

// renumber and copy-lines: the bill utilities from the command line, with
// the previous-data lock applied as on the screens.
class TestBillUtilitiesCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Data directory inside m_dir; its config folder "config" sits beside it. Both are set up only
    // in initTestCase.
    QString m_data;
    // The lock follows the real calendar: this year's documents are open,
    // a past year's are not.
    const QString m_thisYear = QString::number(QDate::currentDate().year());
    // The past year is two years back, and initTestCase creates its books as well.
    const QString m_pastYear = QString::number(QDate::currentDate().year() - 2);

    // Every command gets --config, --data and --year first, and the command words follow them.
    CliRun run(const QString &year, QStringList args)
    {
        return runCli(QStringList{QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config")),
                                  QStringLiteral("--data"), m_data, QStringLiteral("--year"), year}
                      + args);
    }
    static QString value(const CliRun &r, const QString &field)
    {
        for (const QString &l : r.out)
            if (l.startsWith(field + QLatin1Char('=')))
                return l.mid(field.size() + 1);
        return QStringLiteral("<none>");
    }
    // The line numbers and codes of a document, as show prints them.
    QStringList lines(const QString &year, const QString &kind, const QString &number)
    {
        // The document is looked up by its kind and its number in the given year.
        const CliRun r = run(year, {"show", "--kind", kind, number});
        QStringList out;
        qsizetype title = -1;
        // The loop stops at the first row that starts with "No\t", which is the title row.
        for (qsizetype i = 0; i < r.out.size() && title < 0; ++i)
            if (r.out[i].startsWith(QLatin1String("No\t")))
                title = i;
        // If no title row was found, title stays -1, the loop never runs, and the list is empty.
        for (qsizetype i = title + 1; title >= 0 && i < r.out.size(); ++i) {
            const QStringList cells = r.out[i].split(QLatin1Char('\t'));
            // Keeps the first two columns, so a row "1\tA1\t..." becomes "1:A1". A missing cell
            // gives an empty string.
            out << cells.value(0) + QLatin1Char(':') + cells.value(1);
        }
        return out;
    }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_data = m_dir.filePath(QStringLiteral("shop"));
        // Both years need books before any test runs, and the lock test writes its sale into the
        // past year.
        for (const QString &y : {m_pastYear, m_thisYear})
            QCOMPARE(runCli({"--config", m_dir.filePath("config"), "--data", m_data, "init", "--year", y}).code, 0);
        // Item rates are A1 at 100 and B2 at 50. Every test uses these two items.
        QCOMPARE(run(m_thisYear, {"item", "add", "A1", "CABLE", "--rate", "100"}).code, 0);
        QCOMPARE(run(m_thisYear, {"item", "add", "B2", "LAMP", "--rate", "50"}).code, 0);
    }

    void copyLinesIntoAPriceList()
    {
        // The bill has A1×2 (200) and B2×3 (150). The price list already holds A1×1 (100).
        const CliRun bill = run(m_thisYear, {"sale", "A1:2", "B2:3"});
        QCOMPARE(bill.code, 0);
        const CliRun list = run(m_thisYear, {"sale", "--kind", "price", "A1:1"});
        QCOMPARE(list.code, 0);
        const CliRun r = run(m_thisYear, {"copy-lines", "--from-kind", "bill", value(bill, "InvoiceNo"), "--to-kind",
                                          "price", value(list, "InvoiceNo")});
        QCOMPARE(r.code, 0);
        // Two lines are copied. The list's total becomes 100+200+150 = 450, and the copied lines
        // follow its own line in order.
        QCOMPARE(value(r, "Lines"), QStringLiteral("2"));
        QCOMPARE(value(r, "TotalAmount").toDouble(), 100 + 200 + 150.0);
        QCOMPARE(lines(m_thisYear, "price", value(list, "InvoiceNo")), (QStringList{"1:A1", "2:A1", "3:B2"}));
    }

    // A purchase invoice is found by number and supplier.
    void renumberAPurchaseInvoice()
    {
        // The purchase has number 7 from supplier SUP, dated today in d/M/yyyy form, with one line
        // of A1.
        QCOMPARE(run(m_thisYear, {"purchase", "--company", "SUP", "--number", "7", "--date",
                                  QDate::currentDate().toString("d/M/yyyy"), "A1:1:5"})
                     .code,
                 0);
        // A purchase is chosen by its number together with --company.
        const CliRun r = run(m_thisYear, {"renumber", "--kind", "purchase", "7", "--company", "SUP"});
        QCOMPARE(r.code, 0);
        QCOMPARE(value(r, "Lines"), QStringLiteral("1"));
        QCOMPARE(lines(m_thisYear, "purchase", "7"), QStringList{"1:A1"});
    }

    void pastYearIsLocked()
    {
        // A new sale in the past year still succeeds. Only the two utilities below are refused.
        const CliRun bill = run(m_pastYear, {"sale", "A1:2"});
        QCOMPARE(bill.code, 0);
        const QString no = value(bill, "InvoiceNo");
        // Each utility is tried on the bill; copy-lines uses the same bill as source and target.
        for (const QStringList &args : {QStringList{"renumber", "--kind", "bill", no},
                                        QStringList{"copy-lines", "--from-kind", "bill", no, "--to-kind", "bill", no}}) {
            const CliRun r = run(m_pastYear, args);
            // Exit 1, with the lock message in either of the two texts the tool may print.
            QCOMPARE(r.code, 1);
            QVERIFY2(r.err.contains(QStringLiteral("You can not Modify Old Data (Options)"))
                         || r.err.contains(QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ")),
                     qPrintable(r.err));
        }
        // The refused commands left the bill as it was: still one line.
        QCOMPARE(lines(m_pastYear, "bill", no), QStringList{"1:A1"});
    }

    void usageErrors()
    {
        // A missing --kind or a non-numeric number gives usage status 2. A well-formed number with
        // no document (999) gives status 1.
        QCOMPARE(run(m_thisYear, {"renumber", "1"}).code, 2);
        QCOMPARE(run(m_thisYear, {"renumber", "--kind", "bill", "x"}).code, 2);
        QCOMPARE(run(m_thisYear, {"renumber", "--kind", "bill", "999"}).code, 1);
        QCOMPARE(run(m_thisYear, {"copy-lines", "--from-kind", "bill", "1"}).code, 2);
        // An unknown target kind is a usage error.
        QCOMPARE(run(m_thisYear, {"copy-lines", "--from-kind", "bill", "1", "--to-kind", "nope", "2"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestBillUtilitiesCli)
#include "tst_billutilitiescli.moc"
