/*
 * Tests the new-bill dialog against a fixture database that already holds one sale bill numbered
 * 500. Each test builds a Books object, which opens the year, selects the Bill kind, opens the
 * sale tables and shows the form with its message hook redirected into a list. The test then types
 * a number and presses OK. It checks the recorded messages, the invoice numbers stored in the
 * year's Sales table, the billCreated signal, whether the dialog is still visible and the
 * AutoBillNo flag. The cases are captions in both languages, a used number, a free number, text
 * that is not a whole number, a refused insert and Cancel.
 */
#include "../data/TableFixture.h"
#include "app/TabPages.h"

#include "data/DataModule.h"
#include "documents/DocumentRules.h"
#include "documents/gui/TNewBillForm.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest>

// The new-bill dialog: a sale bill under a typed number.
class TestNewBillForm : public QObject {
    Q_OBJECT

    struct Books {
        // Declared first because members are built in declaration order: dm takes the fixture's
        // database, SQL helper and state, and the form takes dm, so reordering these three fields
        // would hand half-built objects to the constructors.
        TableFixture f;
        TDbForm dm{f.db, f.sql, f.state};
        TNewBillForm form{dm};
        // Each entry is the title, a pipe, then the text. A box with an empty text is recorded as
        // "Wrong No|", which notANumberCreatesNothing compares exactly.
        QStringList messages;   // "title|text"
        // The state is set before the shared and year tables are bound and before FormShow, so the
        // captions and the date a new bill receives come from these values.
        explicit Books(bool arabic = false)
        {
            f.state.MyArabic = arabic;
            f.state.OpenYear = TableFixture::Year;
            // The fixed clock gives a new bill a known date, which freeNumberMakesTheBill finds in
            // the stored Date1 column.
            f.state.clock.setToday(QDate(TableFixture::Year, 3, 15));
            f.state.CurrentTab = TabPage::Sale;
            dm.bindShared();
            dm.bindYear(TableFixture::Year);
            // Seeds a bill numbered 500 with total 0, so numbers() starts as {500} and typing 500
            // hits a used number.
            f.exec(f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Date1, TotalAmount) VALUES (500, '2024-01-02', 0)"));
            // The kind is chosen before the sale tables are opened, so the header and line tables
            // open on bills.
            DocumentRules::of(dm).selectSaleKind(DocKind::Bill);
            dm.SaleSTable->open();
            dm.SaleOneTable->open();
            // Replaces the message box with a recorder. The form passes text first and title
            // second, and the recorder stores them title-first.
            form.showMessage = [this](const QString &text, const QString &title) { messages << title + '|' + text; };
            // FormShow is called before any test shows the window, so captions and layout
            // direction can be checked without displaying it.
            form.FormShow();
        }
        void type(const QString &text)
        {
            // Sets the number box and clicks BitBtn2, the OK button, in one step, which is how
            // every case below submits a number.
            form.NewBillEd->setText(text);
            form.BitBtn2->click();
        }
        // Reads the InvoiceNo column of the year's Sales table. The expected lists are written in
        // ascending order, for example {500, 900}.
        QVariantList numbers() { return f.column(f.year("Sales"), QStringLiteral("InvoiceNo"), QStringLiteral("InvoiceNo")); }
    };

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void captions_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("English") << false;
        QTest::newRow("Arabic") << true;
    }

    void captions()
    {
        QFETCH(bool, arabic);
        Books b(arabic);
        // The window title and the prompt label hold both languages in either mode. Only the two
        // button captions and the reading direction switch with the language.
        QCOMPARE(b.form.windowTitle(), QStringLiteral("New Bill فاتورة جديدة"));
        QCOMPARE(b.form.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
                 QStringLiteral("أدخل رقم الفاتورةInput Bill No. "));
        QCOMPARE(b.form.BitBtn2->text(), arabic ? QStringLiteral("موافق") : QStringLiteral("OK"));
        QCOMPARE(b.form.BitBtn1->text(), arabic ? QStringLiteral("تجاهل") : QStringLiteral("Cancel"));
        QCOMPARE(b.form.layoutDirection(), arabic ? Qt::RightToLeft : Qt::LeftToRight);
        // Pictures of the dialog for the developers' notes, when asked for.
        const QString shots = qEnvironmentVariable("MORVANE_SHOTS");
        // Pictures are taken only when the environment variable names a folder. Otherwise the
        // dialog is never shown in this test.
        if (!shots.isEmpty()) {
            b.form.NewBillEd->setText(QStringLiteral("900"));
            b.form.show();
            // Waiting for exposure makes grab() capture a drawn window instead of an empty
            // surface.
            QVERIFY(QTest::qWaitForWindowExposed(&b.form));
            b.form.grab().save(shots + (arabic ? "/h16-newbill-ar.png" : "/h16-newbill-en.png"));
        }
    }

    void usedNumberIsRefused_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<QString>("message");
        // Title and text are joined as the recorder stores them, so one comparison covers both
        // parts of the box.
        QTest::newRow("English") << false << "Wrong No|Old Bill has This No. or I can not insert it.";
        QTest::newRow("Arabic") << true << "رقم خاطئ|الرقم موجود مسبقاً أو لا يمكن ادراجه";
    }

    // A used number must be refused without side effects. That means exactly one message, no new
    // row, the dialog still open with the typed text kept, no billCreated signal and automatic
    // numbering left on.
    void usedNumberIsRefused()
    {
        QFETCH(bool, arabic);
        QFETCH(QString, message);
        Books b(arabic);
        b.form.show();
        QSignalSpy created(&b.form, &TNewBillForm::billCreated);
        b.type(QStringLiteral("500"));
        QCOMPARE(b.messages, QStringList{message});
        QCOMPARE(b.numbers(), QVariantList{500});
        QVERIFY(b.form.isVisible());
        QCOMPARE(b.form.NewBillEd->text(), QStringLiteral("500"));
        QCOMPARE(created.count(), 0);
        // AutoBillNo is still true after the refusal, so the next append numbers itself.
        QVERIFY(b.f.state.AutoBillNo);
        // The Sale tab is usable after the refusal: a new bill numbers itself.
        QVERIFY(b.dm.SaleSTable->isActive());
        // Appending after the refusal gives 501, the highest stored number 500 plus one, which
        // shows that the header table was left open and usable.
        QVERIFY(b.dm.SaleSTable->append());
        QCOMPARE(b.numbers(), (QVariantList{500, 501}));
    }

    void freeNumberMakesTheBill()
    {
        Books b;
        b.form.show();
        QSignalSpy created(&b.form, &TNewBillForm::billCreated);
        // The spaces around the number are ignored. The bill is stored as 900, not refused.
        b.type(QStringLiteral(" 900 "));
        QVERIFY(b.messages.isEmpty());
        QCOMPARE(b.numbers(), (QVariantList{500, 900}));
        // Exactly one row has number 900, the fixed clock's date and a zero total, so the bill is
        // stored with today's date and no amount.
        QCOMPARE(b.f.count(b.f.year("Sales"), QStringLiteral("InvoiceNo = 900 AND Date1 = '2024-03-15' AND TotalAmount = 0")), 1);
        QCOMPARE(created.count(), 1);
        // The signal's first argument carries the new number as an int.
        QCOMPARE(created.first().first().toInt(), 900);
        // The header table's current record is moved onto the new bill, so the Sale tab shows it.
        QCOMPARE(b.dm.SaleSTable->asInt(QStringLiteral("InvoiceNo")), 900);
        // A successful number closes the dialog as accepted.
        QCOMPARE(b.form.result(), int(QDialog::Accepted));
        QVERIFY(!b.form.isVisible());
        QVERIFY(b.f.state.AutoBillNo);
    }

    void notANumberCreatesNothing_data()
    {
        QTest::addColumn<QString>("typed");
        // Letters, an empty box and a fraction are all refused, so only a whole number gets
        // through.
        QTest::newRow("letters") << "12a";
        QTest::newRow("empty") << "";
        QTest::newRow("fraction") << "9.5";
    }

    void notANumberCreatesNothing()
    {
        QFETCH(QString, typed);
        Books b;
        b.form.show();
        b.type(typed);
        // The refusal box has the title and an empty text, unlike the used-number refusal, which
        // carries an explanation.
        QCOMPARE(b.messages, QStringList{QStringLiteral("Wrong No|")});
        QCOMPARE(b.numbers(), QVariantList{500});
        QVERIFY(b.form.isVisible());
    }

    // A bill that cannot be stored leaves nothing behind: no half-made
    // bill, numbering by itself again.
    void failedBillLeavesNothing()
    {
        Books b;
        // The fixture rejects INSERT statements on the year's Sales table, so the bill fails at
        // the moment it would be stored.
        QVERIFY(b.f.refuseWrites(b.f.year("Sales"), QStringLiteral("INSERT")));
        b.form.show();
        b.type(QStringLiteral("900"));
        QCOMPARE(b.messages.size(), 1);
        // Only the title is checked. The text of this refusal is not fixed by the test.
        QVERIFY(b.messages.first().startsWith(QStringLiteral("Wrong No|")));
        QCOMPARE(b.numbers(), QVariantList{500});
        // The header table is back in Browse with its single seeded row, so the failed insert was
        // cancelled and not left pending in edit.
        QCOMPARE(b.dm.SaleSTable->state(), Table::State::Browse);
        QCOMPARE(b.dm.SaleSTable->rowCount(), 1);
        QVERIFY(b.f.state.AutoBillNo);
        QVERIFY(b.form.isVisible());
    }

    void cancelCloses()
    {
        Books b;
        b.form.show();
        b.form.NewBillEd->setText(QStringLiteral("900"));
        // BitBtn1 is Cancel. It hides the dialog without storing the 900 that was typed.
        b.form.BitBtn1->click();
        QVERIFY(!b.form.isVisible());
        QCOMPARE(b.numbers(), QVariantList{500});
    }
};

QTEST_MAIN(TestNewBillForm)
#include "tst_newbillform.moc"
