/*
 * Prints documents to PDF through the command-line program and reads the Printed mark back with
 * show. initTestCase builds two years from today's date, the current one and the one two years
 * back, and stores bill 1, price list 1 and purchase 12 in the current year and bill 1 in the past
 * year. The slots share that data and run in declaration order;
 * aFileThatCannotBeWrittenLeavesTheMark adds bill 2 for its own use. In these checks exit 0 means
 * the PDF was written, 1 a refusal naming what failed, and 2 a call that cannot be read.
 */
#include "CliRunner.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// print: a document to PDF from the command line, marked printed only when
// the file was written; a past year's document is printed and marked
// without being opened to changes.
class TestPrintCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    QString m_data;
    // Both years come from today's date, so the data always has a current year and a past one.
    const QString m_thisYear = QString::number(QDate::currentDate().year());
    const QString m_pastYear = QString::number(QDate::currentDate().year() - 2);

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
    // Returns the Printed field that show reports: T once printed, F before.
    QString mark(const QString &year, const QString &kind, const QString &number)
    {
        return value(run(year, {"show", "--kind", kind, number}), QStringLiteral("Printed"));
    }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_data = m_dir.filePath(QStringLiteral("shop"));
        for (const QString &y : {m_pastYear, m_thisYear})
            QCOMPARE(runCli({"--config", m_dir.filePath("config"), "--data", m_data, "init", "--year", y}).code, 0);
        QCOMPARE(run(m_thisYear, {"item", "add", "A1", "CABLE", "--rate", "100"}).code, 0);
        QCOMPARE(run(m_thisYear, {"sale", "--company", "ALI", "--credit", "A1:3"}).code, 0);
        QCOMPARE(run(m_thisYear, {"sale", "--kind", "price", "A1:1"}).code, 0);
        QCOMPARE(run(m_thisYear, {"purchase", "--company", "SUPPLIER", "--number", "12", "--date",
                                  QStringLiteral("1/1/%1").arg(m_thisYear), "A1:10:80"})
                     .code,
                 0);
        // The past-year bill types its own rate, 5, in the line.
        QCOMPARE(run(m_pastYear, {"sale", "--company", "OLD", "--date", QStringLiteral("3/3/%1").arg(m_pastYear), "A1:1:5"}).code,
                 0);
    }

    void printsAndMarks_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("extra");
        QTest::addColumn<QString>("printed");
        QTest::addColumn<QString>("pages");
        QTest::newRow("bill") << "bill" << QStringList{} << "T" << "1";
        QTest::newRow("price list in English, no company") << "price" << QStringList{"--lang", "en"} << "T" << "1";
        QTest::newRow("receipt") << "bill" << QStringList{"--layout", "receipt"} << "T" << "1";
        // 30 rows of 8.2 mm under a 75 mm header take two sheets.
        QTest::newRow("customer stationery") << "bill" << QStringList{"--layout", "customer"} << "T" << "2";
    }
    void printsAndMarks()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, extra);
        QFETCH(QString, printed);
        QFETCH(QString, pages);
        // Every row prints document 1, and each PDF is named after its row tag so the rows do not
        // overwrite each other's files.
        const QString file = m_dir.filePath(QStringLiteral("%1.pdf").arg(QTest::currentDataTag()));
        const CliRun r = run(m_thisYear, QStringList{"print", "--kind", kind, "1", "--pdf", file} + extra);
        QVERIFY2(r.code == 0, qPrintable(r.err));
        // Pages and Printed come from the print output; the mark is then read again through show
        // to confirm it was stored.
        QCOMPARE(value(r, "Pages"), pages);
        QCOMPARE(value(r, "Printed"), printed);
        QCOMPARE(mark(m_thisYear, kind, "1"), printed);
        QFile pdf(file);
        QVERIFY(pdf.open(QIODevice::ReadOnly));
        // The file starts with the PDF signature.
        QVERIFY(pdf.read(4) == "%PDF");
    }

    // A purchase is found by supplier and number, and its print reports an empty Printed field.
    void purchaseInvoiceHasNoMark()
    {
        const CliRun r = run(m_thisYear, {"print", "--kind", "purchase", "12", "--company", "SUPPLIER", "--pdf",
                                          m_dir.filePath("purchase.pdf")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(value(r, "Pages"), QStringLiteral("1"));
        QCOMPARE(value(r, "Printed"), QString());
    }

    void aFileThatCannotBeWrittenLeavesTheMark()
    {
        QCOMPARE(run(m_thisYear, {"sale", "--company", "ZED", "A1:1"}).code, 0);   // bill 2, "F"
        // A path under /proc cannot be created: exit 1 naming the path, and bill 2 stays F.
        const CliRun r = run(m_thisYear, {"print", "--kind", "bill", "2", "--pdf", "/proc/nowhere/bill.pdf"});
        QCOMPARE(r.code, 1);
        QVERIFY(r.err.contains(QStringLiteral("/proc/nowhere/bill.pdf")));
        QCOMPARE(mark(m_thisYear, "bill", "2"), QStringLiteral("F"));
    }

    void aPastYearsBillIsMarkedAndStaysLocked()
    {
        // Printing a past year's bill still marks it T.
        const CliRun r = run(m_pastYear, {"print", "--kind", "bill", "1", "--pdf", m_dir.filePath("old.pdf")});
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(mark(m_pastYear, "bill", "1"), QStringLiteral("T"));
        // Still read-only: a change is refused as before the print.
        QCOMPARE(run(m_pastYear, {"renumber", "--kind", "bill", "1"}).code, 1);
    }

    void badArguments_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        // Usage errors exit 2; a bill that does not exist exits 1 with a message naming its
        // number, 77.
        QTest::newRow("no --pdf") << QStringList{"print", "--kind", "bill", "1"} << 2;
        QTest::newRow("unknown layout") << QStringList{"print", "--kind", "bill", "1", "--layout", "a5", "--pdf", "x.pdf"} << 2;
        QTest::newRow("unknown language") << QStringList{"print", "--kind", "bill", "1", "--lang", "fr", "--pdf", "x.pdf"} << 2;
        QTest::newRow("no such bill") << QStringList{"print", "--kind", "bill", "77", "--pdf", "x.pdf"} << 1;
    }
    void badArguments()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        const CliRun r = run(m_thisYear, args);
        QCOMPARE(r.code, code);
        QVERIFY(!r.err.isEmpty());
        if (code == 1)
            QVERIFY(r.err.contains(QStringLiteral("77")));
    }
};

QTEST_MAIN(TestPrintCli)
#include "tst_printcli.moc"
