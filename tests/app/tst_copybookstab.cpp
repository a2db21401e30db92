/*
 * Runs the Options tab's copy of the books in the real window and watches it from zero-interval
 * QTimers, because the copy, its progress dialog and the final report all appear while the click
 * on CopyBooksBtn has not yet returned. The timer handlers record what the progress dialog and the
 * report show, click Cancel when the test asks for it, and close the report with OK so the click
 * can return. The destination comes from a replacement chooseCopyDestination. Listings taken
 * before and after show that a refused or cancelled copy leaves the folder unchanged.
 */
#include "ProgramFixture.h"
#include "app/TabPages.h"

#include "data/YearStore.h"

#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDirIterator>
#include <QLabel>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// The Options tab's copy of the books in the real window: offered in
// manager mode only, the destination chosen, the progress shown while it
// runs (and its Cancel button heeded), the comparison shown at the end, a
// refusal or failure shown without claiming anything was copied.
class TestCopyBooksTab : public QObject {
    Q_OBJECT

    static void enterManagerMode(MainWindowFixture &f)
    {
        f.window->GoTab(TabPage::Options);
        f.passEdit()->setText(QString());   // no password set: empty opens
        // A failed QVERIFY here returns from this helper only; the calling test carries on, but it
        // is marked failed.
        QVERIFY(f.tab->managerModeOn());
        f.window->GoTab(TabPage::Options);
    }

    static bool addItem(MainWindowFixture &f, const QString &code, const QString &name, double rate)
    {
        Database &db = f.session->db;
        // The values are bound, so the apostrophe and the Arabic letters in the name reach the
        // shared CodeTb as typed, without passing through the SQL text.
        return f.session->sql.DoSql(QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Rate) VALUES (?, ?, ?)")
                                        .arg(db.sqlName(db.shared(QStringLiteral("CodeTb")))),
                                    {code, name, rate});
    }

    // The comparison dialog at the end, read and closed with its OK button
    // as a user does.
    struct Report {
        // Counts the report dialogs read. OK closes each one, so a single copy gives 1.
        int seen = 0;
        QString said;
        QString table;
        Qt::LayoutDirection direction = Qt::LeftToRight;
    };
    // Runs on every timer tick and does nothing until the active modal widget is the visible
    // CopyBooksReport dialog, so ticks during the copy change nothing. Clicking OK ends the dialog
    // and lets the click on CopyBooksBtn return.
    static void readReport(Report &report)
    {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog->objectName() != QLatin1String("CopyBooksReport") || !dialog->isVisible())
            return;
        ++report.seen;
        report.said = dialog->findChild<QLabel *>(QStringLiteral("CopyBooksReportLb"))->text();
        report.table = dialog->findChild<QPlainTextEdit *>(QStringLiteral("CopyBooksTable"))->toPlainText();
        report.direction = dialog->layoutDirection();
        auto *ok = dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Ok);
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    // Lists every file and folder below folder, hidden ones too, as relative paths. They are
    // sorted so that two listings compare equal whatever order the iterator gives. A folder that
    // does not exist gives an empty list.
    static QStringList entries(const QString &folder)
    {
        QStringList out;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext())
            out << QDir(folder).relativeFilePath(it.next());
        out.sort();
        return out;
    }

private slots:
    // The button stays hidden until manager mode is on, and its text follows each language switch.
    void offeredInManagerModeOnly()
    {
        MainWindowFixture f;
        QVERIFY(f.start());
        f.window->GoTab(TabPage::Options);
        auto *button = f.control<QPushButton>("CopyBooksBtn");
        QVERIFY(!button->isVisible());
        enterManagerMode(f);
        QVERIFY(button->isVisible());
        QVERIFY(button->isEnabled());
        f.window->SetMyArabic(false);
        QCOMPARE(button->text(), QStringLiteral("Copy the Books..."));
        f.window->SetMyArabic(true);
        QCOMPARE(button->text(), QString::fromUtf8("نسخ الدفاتر..."));
    }

    // The copy with its progress and, at the end, the comparison in the
    // interface language.
    void copiesWithProgress_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("said");
        QTest::newRow("English") << false << "The books were copied to";
        QTest::newRow("Arabic") << true << QString::fromUtf8("نُسخت الدفاتر إلى");
    }
    void copiesWithProgress()
    {
        QFETCH(bool, arabic);
        QFETCH(QString, said);
        MainWindowFixture f;
        QVERIFY(f.start());
        QVERIFY(addItem(f, QStringLiteral("A1"), QString::fromUtf8("كابل O'NEIL"), 12.5));
        enterManagerMode(f);
        f.window->SetMyArabic(arabic);
        QTemporaryDir out;
        const QString destination = out.filePath(QStringLiteral("copy"));
        QString offeredFrom;
        // The chooser records the folder it is offered to start from and answers with the
        // destination, in place of asking the user.
        f.tab->chooseCopyDestination = [&](const QString &start) {
            offeredFrom = start;
            return destination;
        };
        QStringList labels;
        bool progressShown = false;
        Report report;
        QTimer watch;
        // Fires on each pass of the event loop while the copy runs. It adds each progress label
        // that differs from the last one, and reads the report once it is up.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto *p = f.window->findChild<QProgressDialog *>(QStringLiteral("CopyBooksProgress"))) {
                progressShown = progressShown || p->isVisible();
                if (labels.isEmpty() || labels.last() != p->labelText())
                    labels << p->labelText();
            }
            readReport(report);
        });
        watch.start(0);
        // The click returns only after readReport has closed the report, so everything has been
        // recorded by the time the checks run.
        QTest::mouseClick(f.tab->CopyBooksBtn, Qt::LeftButton);
        watch.stop();

        QCOMPARE(f.warnings, QStringList());
        QCOMPARE(report.seen, 1);
        QVERIFY2(report.said.startsWith(said), qPrintable(report.said));
        QCOMPARE(report.direction, arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // Columns aligned: table, rows, result, then the sums.
        QVERIFY(report.table.startsWith(QLatin1String("Table ")));
        // The CodeTb line matches with any number of spaces between columns, and Rate may print as
        // 12.50 or 12.500.
        QVERIFY2(report.table.contains(QRegularExpression(QStringLiteral("\nCodeTb +1 +same +Quantiry=0 Rate=12\\.500? NotLes=0\n"))),
                 qPrintable(report.table));
        QVERIFY(!report.table.contains(QLatin1String("DIFFERS")));
        QVERIFY(progressShown);
        QVERIFY(!labels.isEmpty());
        QVERIFY2(labels.first().contains(QDir::toNativeSeparators(destination)), qPrintable(labels.join('\n')));
        QVERIFY(!f.window->findChild<QProgressDialog *>() || !f.window->findChild<QProgressDialog *>()->isVisible());
        // The chooser starts from the folder that holds the data folder: "/tmp/x/data/" cleans to
        // "/tmp/x/data", whose absolute path is "/tmp/x".
        QCOMPARE(QDir(offeredFrom), QDir(QFileInfo(QDir::cleanPath(f.dataPath)).absolutePath()));
        // The copy holds the books.
        QVERIFY(YearStore::checkShared(destination).ok());
        QVERIFY(YearStore::yearExists(destination + QLatin1Char('/'), f.year));
    }

    // A destination holding books is refused with the reason; a copy
    // cancelled from its progress leaves nothing; neither claims a copy.
    void refusedOrCancelled_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("said");
        QTest::newRow("books there") << false << "already holds books";
        QTest::newRow("cancelled") << true << "was stopped before it ended";
    }
    void refusedOrCancelled()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, said);
        MainWindowFixture f;
        QVERIFY(f.start());
        enterManagerMode(f);
        f.window->SetMyArabic(false);
        ShopDataDir other;
        // The refused case points at another data folder that already holds books. The cancelled
        // case points at a subfolder that does not exist yet, so its listing before is empty and
        // has to stay empty.
        const QString destination = cancel ? other.dir.filePath(QStringLiteral("fresh")) : other.dataPath;
        const QStringList before = entries(destination);
        f.tab->chooseCopyDestination = [&](const QString &) { return destination; };
        QTimer canceller;
        connect(&canceller, &QTimer::timeout, this, [&] {
            // Only the cancelled case clicks the progress dialog's button, and only while the
            // dialog is showing.
            if (auto *p = f.window->findChild<QProgressDialog *>(QStringLiteral("CopyBooksProgress")))
                if (auto *b = p->findChild<QPushButton *>(); cancel && b && p->isVisible())
                    QTest::mouseClick(b, Qt::LeftButton);
        });
        Report report;
        connect(&canceller, &QTimer::timeout, this, [&] { readReport(report); });
        canceller.start(0);
        QTest::mouseClick(f.tab->CopyBooksBtn, Qt::LeftButton);
        canceller.stop();
        // No report may appear. The outcome comes as exactly one warning, with the reason in
        // English and a matching Arabic text, both saying nothing was copied.
        QCOMPARE(report.seen, 0);
        QCOMPARE(f.warnings.size(), 1);
        QVERIFY2(f.warnings.first().contains(said), qPrintable(f.warnings.first()));
        QVERIFY(f.warnings.first().contains(QLatin1String("Nothing was copied")));
        QVERIFY2(f.arabicWarnings.first().contains(QString::fromUtf8("لم يُنسخ شيء")), qPrintable(f.arabicWarnings.first()));
        QCOMPARE(entries(destination), before);
    }
};

QTEST_MAIN(TestCopyBooksTab)
#include "tst_copybookstab.moc"
