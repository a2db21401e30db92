/*
 * Drives the command-line program through runCli against one shared data directory and judges each
 * command by its exit code, its standard error and the key=value lines on standard output. In
 * these checks exit 0 means the document was stored, 1 is a refusal with one message line, and 2
 * is a usage error that adds the usage line. QtTest runs the slots in the order they are declared,
 * so later slots rely on what earlier ones stored: the three catalogue items from initTestCase,
 * bill 900 and purchase 0012 from documents. Tests that need a fresh year or a bill at the top
 * number build their own temporary directory instead.
 */
#include "CliRunner.h"
#include "ScratchMount.h"
#include "data/YearStore.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

// item add, sale, purchase, show and delete: documents from the command
// line through the rules of the screens, with their errors.
class TestDocumentsCli : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Path of the data directory inside m_dir; it is empty until initTestCase sets it, so no slot
    // may call run before then.
    QString m_data;

    // Puts the shared config, the data directory and year 2024 in front of every command, so each
    // slot passes only the command and its arguments.
    CliRun run(QStringList args)
    {
        return runCli(QStringList{QStringLiteral("--config"), m_dir.filePath(QStringLiteral("config")),
                                  QStringLiteral("--data"), m_data, QStringLiteral("--year"), QStringLiteral("2024")}
                      + args);
    }
    static QString value(const CliRun &r, const QString &field)
    {
        for (const QString &l : r.out)
            if (l.startsWith(field + QLatin1Char('=')))
                return l.mid(field.size() + 1);
        return QStringLiteral("<none>");
    }

private slots:
    // Builds year 2024 and the catalogue that later slots sell from: A1 at 100, with the location,
    // size and kind that showAndDelete reads back; B2 at 50; and the service item D-%%, whose rate
    // 10 acts as a percentage taken off the bill.
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_data = m_dir.filePath(QStringLiteral("shop"));
        // Here init takes --year after the command, whereas run places it before.
        QCOMPARE(runCli({"--config", m_dir.filePath("config"), "--data", m_data, "init", "--year", "2024"}).code, 0);
        QCOMPARE(run({"item", "add", "A1", "CABLE", "--rate", "100", "--location", "SHELF-1", "--size", "2M", "--kind",
                      "ELEC"})
                     .code,
                 0);
        QCOMPARE(run({"item", "add", "B2", "LAMP", "--rate", "50"}).code, 0);
        QCOMPARE(run({"item", "add", "D-%%", "DISCOUNT", "--rate", "10", "--service"}).code, 0);
    }

    // For item add, exit 0 means stored and 1 means refused by the catalogue rules (a code already
    // there, a code too long). Exit 2 means the call cannot be read (no description, a rate that
    // is not a number).
    void itemAdd()
    {
        const CliRun quote = run({"item", "add", "P12", "PIPE 12\""});
        QCOMPARE(quote.code, 0);
        // A double quote in the description is stored as the word Inch.
        QCOMPARE(quote.out, (QStringList{"ItemCode=P12", "Discription=PIPE 12 Inch"}));
        const CliRun twice = run({"item", "add", "P12", "PIPE"});
        QCOMPARE(twice.code, 1);
        // The duplicate refusal is exactly one line on standard error.
        QCOMPARE(twice.err.count(QLatin1Char('\n')), 1);
        QCOMPARE(run({"item", "add", "TOO-LONG-A-CODE-FOR-IT", "X"}).code, 1);
        QCOMPARE(run({"item", "add", "P13"}).code, 2);
        QCOMPARE(run({"item", "add", "P13", "X", "--rate", "ten"}).code, 2);
    }

    // Each line argument reads CODE[:QUANTITY[:RATE]], and a missing rate comes from the
    // catalogue. The rows share one data directory, so the second bill 900 is refused only because
    // the row before it stored one.
    void documents_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("total");   // TotalAmount, or a text standard error holds
        // Worked total: A1 4 × 100 = 400, plus B2 at 50 gives 450; D-%% at 10% takes off 45,
        // leaving 405.
        QTest::newRow("bill: rates from the catalogue, discount 10%")
            << QStringList{"sale", "--company", "acme", "--credit", "A1:4", "B2", "D-%%"} << 0 << "405";
        // The typed rate 11 replaces the catalogue's 100: 2 × 11 = 22.
        QTest::newRow("price list with typed rate") << QStringList{"sale", "--kind", "price", "A1:2:11"} << 0 << "22";
        // B2 quantity 2 at 50 = 100.
        QTest::newRow("return to us") << QStringList{"sale", "--kind", "to-us", "B2:2"} << 0 << "100";
        // ZZ is not in the catalogue, yet barcode input keeps it at its typed rate: 1 × 5 plus A1
        // at 100 gives 105.
        QTest::newRow("barcode: unknown code kept at its rate")
            << QStringList{"sale", "--input", "barcode", "ZZ:1:5", "A1"} << 0 << "105";
        // Keyboard input, the default, refuses the unknown NOPE with exit 1 and a message that
        // names it.
        QTest::newRow("keyboard: unknown code refused")
            << QStringList{"sale", "A1", "NOPE"} << 1 << QString::fromUtf8("رمز المادة NOPE غير موجود في الترميز.");
        QTest::newRow("bill under a chosen number") << QStringList{"sale", "--number", "900", "B2"} << 0 << "50";
        QTest::newRow("chosen number already used")
            << QStringList{"sale", "--number", "900", "B2"} << 1
            << QString::fromUtf8("الرقم موجود مسبقاً أو لا يمكن ادراجه");
        // A1 10 × 100 = 1000; D-%% with typed rate 2 takes off 2%, which is 20, leaving 980.
        QTest::newRow("purchase: discount 2% typed")
            << QStringList{"purchase", "--company", "supplier", "--number", "0012", "--date", "5/1/2024", "A1:10:100",
                           "D-%%:1:2"}
            << 0 << "980";
        // Company names are stored in upper case (this supplier later shows as SUPPLIER), so this
        // call meets the stored number 0012 and is refused even though its date differs.
        QTest::newRow("purchase: same supplier and number")
            << QStringList{"purchase", "--company", "SUPPLIER", "--number", "0012", "--date", "6/1/2024", "A1"} << 1
            << QString::fromUtf8("هناك فاتورة مشابهة");
        QTest::newRow("purchase: number with a letter")
            << QStringList{"purchase", "--company", "X", "--number", "12a", "--date", "5/1/2024", "A1"} << 1
            << QString::fromUtf8("خطأ في الرقم أو التاريخ");
        // 31/2/2024 is not a calendar date, and it gets the same message as a bad number.
        QTest::newRow("purchase: no such date")
            << QStringList{"purchase", "--company", "X", "--number", "12", "--date", "31/2/2024", "A1"} << 1
            << QString::fromUtf8("خطأ في الرقم أو التاريخ");
        // From here on the rows are usage errors, and the only check on their text is that
        // standard error holds "usage:".
        QTest::newRow("purchase without supplier") << QStringList{"purchase", "--number", "1", "--date", "5/1/2024", "A1"}
                                                   << 2 << "usage:";
        QTest::newRow("no line") << QStringList{"sale", "--company", "X"} << 2 << "usage:";
        QTest::newRow("bad quantity") << QStringList{"sale", "A1:x"} << 2 << "usage:";
        QTest::newRow("unknown kind") << QStringList{"sale", "--kind", "gift", "A1"} << 2 << "usage:";
        // --number is taken for bills, not for a price list.
        QTest::newRow("number on a price list") << QStringList{"sale", "--kind", "price", "--number", "5", "A1"} << 2
                                                << "usage:";
    }

    // For exit 0, the row's third column is the expected total and is compared as a number, so a
    // form such as 405.000 still passes. Otherwise it is text that standard error must contain,
    // and standard output must stay empty.
    void documents()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, total);
        const CliRun r = run(args);
        QCOMPARE(r.code, code);
        if (code == 0) {
            QCOMPARE(value(r, QStringLiteral("TotalAmount")).toDouble(), total.toDouble());
            QVERIFY(r.err.isEmpty());
        } else {
            // Standard error is printed when the check fails.
            QVERIFY2(r.err.contains(total), qPrintable(r.err));
            QVERIFY(r.out.isEmpty());
        }
    }

    void aFailedCommandStoresNothing()
    {
        // A1 is stored before NOPE is refused: nothing of that bill stays,
        // and the next bill takes the number it would have had.
        const CliRun first = run({"sale", "B2"});
        QCOMPARE(first.code, 0);
        QCOMPARE(run({"sale", "A1", "NOPE"}).code, 1);
        const CliRun next = run({"sale", "B2"});
        QCOMPARE(next.code, 0);
        // The next bill is first + 1 only if the failed command used up no number.
        QCOMPARE(value(next, "InvoiceNo").toInt(), value(first, "InvoiceNo").toInt() + 1);
    }

    // Bad input is refused whole: nothing of the document is stored, and a
    // retry by a script does not enter it twice.
    void badInputStoresNothing_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("said");   // a text standard error holds
        // Non-finite quantities and rates are usage errors (exit 2), for sales and purchases
        // alike.
        QTest::newRow("quantity nan") << QStringList{"sale", "A1:nan"} << 2 << "usage:";
        QTest::newRow("quantity inf") << QStringList{"sale", "A1:inf"} << 2 << "usage:";
        QTest::newRow("rate -inf") << QStringList{"sale", "A1:1:-inf"} << 2 << "usage:";
        QTest::newRow("purchase rate nan")
            << QStringList{"purchase", "--company", "x", "--number", "7", "--date", "5/1/2024", "A1:1:nan"} << 2
            << "usage:";
        // The field named by its title in the message's language.
        QTest::newRow("quantity beyond its column")
            << QStringList{"sale", "A1:1e308"} << 1 << QString::fromUtf8("للحقل 'الكمية'");
        QTest::newRow("rate beyond its column")
            << QStringList{"sale", "A1:1:1e12"} << 1 << QString::fromUtf8("للحقل 'السعر'");
        // 2147483647 is the largest 32-bit int, and the message names 2147483646 as the highest
        // bill number accepted, so one number above it stays free for the automatic next one. 0
        // and negative numbers get the same message.
        QTest::newRow("bill number 0") << QStringList{"sale", "--number", "0", "B2"} << 1 << "2147483646";
        QTest::newRow("bill number -5") << QStringList{"sale", "--number", "-5", "B2"} << 1 << "2147483646";
        QTest::newRow("bill number leaving no next") << QStringList{"sale", "--number", "2147483647", "B2"} << 1
                                                     << "2147483646";
        // Dates outside --year 2024 are refused with a message naming 2024, for bills and
        // purchases alike.
        QTest::newRow("date in year 1") << QStringList{"sale", "--date", "1/1/0001", "B2"} << 1 << "2024";
        QTest::newRow("date in year 9999") << QStringList{"sale", "--date", "1/1/9999", "B2"} << 1 << "2024";
        QTest::newRow("purchase dated in another year")
            << QStringList{"purchase", "--company", "x", "--number", "8", "--date", "5/1/2023", "A1"} << 1 << "2024";
        // 0 is not a valid purchase number and gets the same message as 12a.
        QTest::newRow("purchase number 0")
            << QStringList{"purchase", "--company", "x", "--number", "0", "--date", "5/1/2024", "A1"} << 1
            << QString::fromUtf8("خطأ في الرقم أو التاريخ");
        // 51 characters for a column whose limit the message gives as 50.
        QTest::newRow("name longer than its column")
            << QStringList{"sale", "--company", QString(51, QLatin1Char('N')), "B2"} << 1 << "50";
    }

    // Each row runs between two good bills, so the text, the line count and the unbroken numbering
    // together show that the bad command stored nothing.
    void badInputStoresNothing()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QFETCH(QString, said);
        const CliRun before = run({"sale", "B2"});
        QCOMPARE(before.code, 0);
        const CliRun r = run(args);
        QCOMPARE(r.code, code);
        QVERIFY2(r.err.contains(said), qPrintable(r.err));
        // A failure is one line; a usage error adds the usage line.
        QCOMPARE(r.err.count(QLatin1Char('\n')), code == 1 ? 1 : 2);
        QVERIFY(r.out.isEmpty());
        // The next bill takes the number right after the one before.
        const CliRun after = run({"sale", "B2"});
        QCOMPARE(after.code, 0);
        QCOMPARE(value(after, "InvoiceNo").toInt(), value(before, "InvoiceNo").toInt() + 1);
    }

    // A typed bill number may be the highest there is; the automatic
    // number after it is refused clearly, never wrapped.
    void theHighestNumberIsRefusedNotWrapped()
    {
        // This slot uses a directory of its own, because after 2147483646 the automatic number has
        // nowhere to go, and that would break every later slot that sells from m_data.
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("top"));
        const QStringList at{"--config", dir.filePath("config"), "--data", data, "--year", "2024"};
        QCOMPARE(runCli(QStringList{"--config", dir.filePath("config"), "--data", data, "init", "--year", "2024"}).code, 0);
        QCOMPARE(runCli(at + QStringList{"item", "add", "B2", "LAMP", "--rate", "50"}).code, 0);
        const CliRun top = runCli(at + QStringList{"sale", "--number", "2147483646", "B2"});
        QCOMPARE(top.code, 0);
        QCOMPARE(value(top, "InvoiceNo"), QStringLiteral("2147483646"));
        const CliRun next = runCli(at + QStringList{"sale", "B2"});
        QCOMPARE(next.code, 1);
        // Exit 1 with the refusal message, where a wrapped number would instead have given exit 0.
        QVERIFY2(next.err.contains(QString::fromUtf8("لم يبقَ رقم")), qPrintable(next.err));
        // Bills under chosen numbers still go in.
        QCOMPARE(runCli(at + QStringList{"sale", "--number", "5", "B2"}).code, 0);
    }

    // An item code holding ':' is sold by writing it "\:" in a line; texts
    // longer than their columns and rates that are no numbers are refused.
    void catalogueEdges()
    {
        // The code itself holds a colon, written \: in a sale line, so X\:1:2:3 means code X:1,
        // quantity 2 and rate 3, a total of 6.
        QCOMPARE(run({"item", "add", "X:1", "ODD"}).code, 0);
        const CliRun sold = run({"sale", "X\\:1:2:3"});
        QVERIFY2(sold.code == 0, qPrintable(sold.err));
        QCOMPARE(value(sold, "TotalAmount").toDouble(), 6.0);
        // A rate that is not a number gives exit 2; texts longer than their columns and a rate too
        // large to store give exit 1.
        QCOMPARE(run({"item", "add", "N1", "X", "--rate", "nan"}).code, 2);
        QCOMPARE(run({"item", "add", "N2", "X", "--kind", "TOOLONG"}).code, 1);
        QCOMPARE(run({"item", "add", "N3", "X", "--size", "1234567"}).code, 1);
        QCOMPARE(run({"item", "add", "N4", "X", "--rate", "1e300"}).code, 1);
        // items is called without --year and lists only the codes starting with N.
        const CliRun items = runCli({"--config", m_dir.filePath("config"), "--data", m_data, "items", "--prefix", "N"});
        QCOMPARE(items.code, 0);
        QCOMPARE(items.out.size(), 1);   // the title row alone: nothing was stored
    }

    // Starts four processes together on the same data. Each must exit 0, and the InvoiceNo values
    // read from their output must form a set of four.
    void workstationsNumberingAtOnce()
    {
        // Several programs enter bills into one data directory at the same
        // moment: each waits for the others' writes, none fails, and no
        // number is given twice.
        const QString cli = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_CLI"));
        QList<QProcess *> runs;
        for (int i = 0; i < 4; ++i) {
            // Each process is parented to the test object, so any left behind by a failed check
            // are still freed with it.
            auto *p = new QProcess(this);
            p->start(cli, {"--config", m_dir.filePath("config"), "--data", m_data, "--year", "2024", "sale", "A1", "B2"});
            runs << p;
        }
        QSet<int> numbers;
        for (QProcess *p : runs) {
            // Waits up to 60 seconds for each process.
            QVERIFY(p->waitForFinished(60000));
            QCOMPARE(p->exitCode(), 0);
            const QStringList out = QString::fromUtf8(p->readAllStandardOutput()).split(QLatin1Char('\n'));
            // The first output line is taken as InvoiceNo=N, and the text after its first '='
            // becomes the number.
            numbers << out.value(0).section(QLatin1Char('='), 1).toInt();
            delete p;
        }
        // A number given twice would shrink the set below 4.
        QCOMPARE(numbers.size(), 4);
    }

    // On a full disk the change marks of a sale cannot be written: the sale
    // is refused, the command names "Ychanged.txt", the marks keep their
    // bytes and nothing of the bill is stored.
    void fullDiskRefusesTheSale()
    {
        // This slot uses its own directory because it moves the year folder onto a mount.
        QTemporaryDir dir;
        const QString data = dir.filePath(QStringLiteral("shop"));
        const QStringList at{"--config", dir.filePath("config"), "--data", data, "--year", "2024"};
        QCOMPARE(runCli(at + QStringList{"init"}).code, 0);
        QCOMPARE(runCli(at + QStringList{"item", "add", "A1", "CABLE", "--rate", "100"}).code, 0);
        const CliRun first = runCli(at + QStringList{"sale", "A1"});
        QCOMPARE(first.code, 0);
        // The year's folder moves onto a small disk of its own, then filled.
        const QString year = data + QStringLiteral("/2024");
        // The marks were cleared since (the figures worked out again): the
        // next sale must write them.
        YearStore::ChangeMarks cleared;
        // Both kinds of mark are set to false, so the coming sale has to set them and write them.
        cleared.yearChanged = false;
        cleared.monthChanged.fill(false);
        QVERIFY(YearStore::saveChangeMarks(year, cleared));
        // The year folder moves aside to kept, and the mount point takes its old path, so the
        // program finds the year where it was.
        QVERIFY(QDir().rename(year, data + QStringLiteral("/kept")));
        // A small scratch disk; the test is skipped with the mount's own reason where none can be
        // made.
        ScratchMount disk(year, 1024);
        if (!disk.mounted())
            QSKIP(qPrintable(disk.why()));
        // Only Year.db and Ychanged.txt are copied onto the small disk.
        for (const char *name : {"Year.db", "Ychanged.txt"})
            QVERIFY(QFile::copy(data + "/kept/" + name, year + "/" + name));
        QFile marksFile(year + QStringLiteral("/Ychanged.txt"));
        QVERIFY(marksFile.open(QIODevice::ReadOnly));
        // These bytes are kept to show later that the failed sale left the marks file as it was.
        const QByteArray marks = marksFile.readAll();
        marksFile.close();
        QVERIFY(!marks.isEmpty());
        // The disk is filled only after the copies, so both files are complete.
        QVERIFY(disk.fill());

        // A1:3 would come to 300; the sale must fail on writing the marks and name their path.
        const CliRun r = runCli(at + QStringList{"sale", "A1:3"});
        QCOMPARE(r.code, 1);
        QVERIFY2(r.err.contains(year + QStringLiteral("/Ychanged.txt")), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(marksFile.open(QIODevice::ReadOnly));
        QCOMPARE(marksFile.readAll(), marks);
        // The number after the first bill must not exist.
        const QString next = QString::number(value(first, QStringLiteral("InvoiceNo")).toInt() + 1);
        QCOMPARE(runCli(at + QStringList{"show", "--kind", "bill", next}).code, 1);
    }

    // Reads a bill back through show and removes it with delete; it also reads purchase 0012,
    // stored by documents.
    void showAndDelete()
    {
        // The company is given in lower case and the date without leading zeros.
        const CliRun bill = run({"sale", "--company", "o'neil", "--date", "9/3/2024", "A1:2", "D-%%"});
        QCOMPARE(bill.code, 0);
        const QString no = value(bill, "InvoiceNo");
        const CliRun shown = run({"show", "--kind", "bill", no});
        QCOMPARE(shown.code, 0);
        // Names come back upper-cased and date parts come back as two digits.
        QCOMPARE(value(shown, "Company"), QStringLiteral("O'NEIL"));
        QCOMPARE(value(shown, "Date1"), QStringLiteral("09/03/2024"));
        QCOMPARE(value(shown, "CASH"), QStringLiteral("0"));
        // Finds the header of the line table; an index above 0 means the header fields come before
        // it.
        const qsizetype title = shown.out.indexOf(QStringLiteral("No\tItemCode\tDiscription\tKind\tSize\tQuantity\tRate1\tAmount1\tNote\tDate1"));
        QVERIFY(title > 0);
        const QStringList first = shown.out.value(title + 1).split(QLatin1Char('\t'));
        QCOMPARE(first.size(), 10);
        // The kind, size and location given to A1 in initTestCase fill the Kind, Size and Note
        // columns.
        QCOMPARE(first.mid(0, 6), (QStringList{"1", "A1", "CABLE", "ELEC", "2M", "2"}));
        QCOMPARE(first[6].toDouble(), 100.0);
        QCOMPARE(first[7].toDouble(), 200.0);
        QCOMPARE(first[8], QStringLiteral("SHELF-1"));
        QCOMPARE(first[9], QStringLiteral("09/03/2024"));
        const QStringList second = shown.out.value(title + 2).split(QLatin1Char('\t'));
        // The discount line: 10% of 200 taken off as -20.
        QCOMPARE(second.value(7).toDouble(), -20.0);
        QCOMPARE(second.value(8), QStringLiteral("-%-%-%-%-%-%-%"));
        // Exactly two lines follow the header.
        QCOMPARE(shown.out.size(), title + 3);

        const CliRun purchase = run({"show", "--kind", "purchase", "0012"});
        QCOMPARE(purchase.code, 0);
        QCOMPARE(value(purchase, "Company"), QStringLiteral("SUPPLIER"));
        QCOMPARE(value(purchase, "Date1"), QStringLiteral("05/01/2024"));

        // After delete, show fails with 1, and deleting again is a refusal rather than a usage
        // error.
        QCOMPARE(run({"delete", "--kind", "bill", no}).code, 0);
        QCOMPARE(run({"show", "--kind", "bill", no}).code, 1);
        QCOMPARE(run({"delete", "--kind", "bill", no}).code, 1);
        // A number that is not numeric and a missing --kind are usage errors.
        QCOMPARE(run({"show", "--kind", "bill", "x"}).code, 2);
        QCOMPARE(run({"show", "500"}).code, 2);
    }
};

QTEST_GUILESS_MAIN(TestDocumentsCli)
#include "tst_documentscli.moc"
