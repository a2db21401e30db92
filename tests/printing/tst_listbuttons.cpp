#include "TestEngine.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "accounts/gui/StoreTab.h"
#include "accounts/gui/VoucherTab.h"
#include "data/Table.h"
#include "printing/Report.h"
#include "printing/gui/ListOutput.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/Messages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// A list saved from the screen that shows it: the columns the grid shows
// (a hidden one left out) with their titles in the interface language, every
// row, and a failed or cancelled save said or silent as it should be.

namespace {

struct StoreWindow : MainWindowFixture {
    StoreTab *store = nullptr;
    bool open()
    {
        if (!start())
            return false;
        passEdit()->setText(QString());   // manager mode: the Store tab needs it
        store = qobject_cast<StoreTab *>(window->screen(TabPage::Store));
        return store;
    }
    bool item(const QString &code, const QString &description)
    {
        return insertRow(*session, QStringLiteral("CodeTb"),
                         {{QStringLiteral("ItemCode"), code},
                          {QStringLiteral("Discription"), description},
                          {QStringLiteral("NotLes"), 0},
                          {QStringLiteral("IsService"), 0}});
    }
    QAbstractButton *exportButton() const { return store->findChild<QAbstractButton *>(QStringLiteral("ExportStore")); }
    static void clickByKey(QWidget *w)
    {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    }
};

// The chooser answers with `path` and remembers that it was asked.
struct ChosenFile {
    QString path;
    int asked = 0;
    ListOutput::FileChooser before;
    explicit ChosenFile(QString p) : path(std::move(p))
    {
        before = ListOutput::setFileChooser([this](QWidget *, bool, const QString &) {
            ++asked;
            return path;
        });
    }
    ~ChosenFile() { ListOutput::setFileChooser(before); }
};

// The paper stand-in: answers as the user would (printed, or the preview
// closed) and keeps what it was given.
struct Paper {
    bool print = true;
    int sent = 0;
    bool dialog = false;
    QString title;
    QStringList texts;
    ListOutput::ScreenSender before;
    Paper()
    {
        before = ListOutput::setScreenSender([this](const Report &r, QWidget *, bool, bool withDialog) {
            ++sent;
            dialog = withDialog;
            title = r.jobName;
            texts.clear();
            for (const ReportBand *b : {&r.pageHeader, &r.detail, &r.pageFooter})
                for (const ReportElement &e : b->elements)
                    texts << e.text;
            return Result::success().set(QStringLiteral("Printed"), print).set(QStringLiteral("Pages"), print ? 1 : 0);
        });
    }
    ~Paper() { ListOutput::setScreenSender(before); }
};

QStringList csvLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestListButtons : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void savesTheColumnsTheGridShows()
    {
        StoreWindow f;
        QVERIFY(f.open());
        QVERIFY(f.item(QStringLiteral("A1"), QStringLiteral("كابل نحاس")));
        QVERIFY(f.item(QStringLiteral("B2"), QStringLiteral("BOX")));
        f.window->GoTab(TabPage::Store);
        QVERIFY(f.exportButton());
        QVERIFY(f.exportButton()->isVisible());
        // It stands right beside the print button, on the same row.
        QAbstractButton *print = f.store->findChild<QAbstractButton *>(QStringLiteral("PrintStore"));
        QCOMPARE(f.exportButton()->geometry().center().y(), print->geometry().center().y());
        QVERIFY(qAbs(f.exportButton()->geometry().left() - print->geometry().right()) < 20
                || qAbs(print->geometry().left() - f.exportButton()->geometry().right()) < 20);
        // Without the price the grid hides its price column: the file has
        // no price column either.
        StoreWindow::clickByKey(f.store->StorePriceChk);
        QVERIFY(f.store->StoreGrd->isColumnHidden(f.store->StoreGrd->columnOf(QStringLiteral("RateStr"))));

        const ListTable list = ListOutput::listOfGrid(*f.store->StoreGrd, QStringLiteral("المخزن"), QString(), 2);
        QVERIFY(list.rightToLeft);   // the Arabic interface

        ChosenFile chosen(m_dir.filePath(QStringLiteral("store.csv")));
        StoreWindow::clickByKey(f.exportButton());
        QCOMPARE(chosen.asked, 1);
        const QStringList lines = csvLines(chosen.path);
        QCOMPARE(lines.value(0), QStringLiteral("الترميز,الوصف,الكمية,تحت الحد"));
        QCOMPARE(lines.size(), 3);
        QVERIFY2(lines.filter(QRegularExpression(QStringLiteral("^A1,كابل نحاس,0(\\.0+)?,$"))).size() == 1,
                 qPrintable(lines.join(QLatin1Char('|'))));
        QVERIFY(f.window->statusPanels[0]->text().contains(QStringLiteral("حفظت 2")));

        // In English the titles are the English ones; a name without a
        // suffix becomes a workbook.
        f.window->SetMyArabic(false);
        ChosenFile workbook(m_dir.filePath(QStringLiteral("store")));
        StoreWindow::clickByKey(f.exportButton());
        QVERIFY(QFile::exists(workbook.path + QStringLiteral(".xlsx")));
        QVERIFY(!ListOutput::listOfGrid(*f.store->StoreGrd, QString(), QString(), 2).rightToLeft);
    }

    // The Store tab's print button: the stock list on its own layout, the
    // printer dialog asked first (as for vouchers).
    void storePrintButton()
    {
        StoreWindow f;
        QVERIFY(f.open());
        QVERIFY(f.item(QStringLiteral("A1"), QStringLiteral("كابل نحاس")));
        f.window->GoTab(TabPage::Store);
        Paper paper;
        QAbstractButton *print = f.store->findChild<QAbstractButton *>(QStringLiteral("PrintStore"));
        QVERIFY(print && print->isEnabled());
        StoreWindow::clickByKey(print);
        QCOMPARE(paper.sent, 1);
        QVERIFY(paper.dialog);
        QCOMPARE(paper.title, QStringLiteral("المخزن"));
        QVERIFY(paper.texts.contains(QStringLiteral("Total amount")));
    }

    // A voucher's print button: what is typed is saved first; the mark
    // becomes "T" only when the pages went out.
    void voucherPrintButtonMarksOnlyAfterPrinting()
    {
        StoreWindow f;
        QVERIFY(f.start());
        f.window->SetMyArabic(false);
        QVERIFY(insertRow(*f.session, QStringLiteral("Credit"),
                          {{QStringLiteral("No1"), QStringLiteral("1")},
                           {QStringLiteral("Name"), QStringLiteral("ALI")},
                           {QStringLiteral("Bayan"), QStringLiteral("PART")},
                           {QStringLiteral("Amount"), 20},
                           {QStringLiteral("Date1"), f.window->state.clock.today().toString(Qt::ISODate)},
                           {QStringLiteral("Star"), QStringLiteral(" ")},
                           {QStringLiteral("Printed"), QStringLiteral("F")}},
                          testYear()));
        VoucherTab *credit = VoucherTab::of(*f.window, VoucherKind::Credit);
        f.window->GoTab(TabPage::Credit);
        Paper paper;
        paper.print = false;   // the preview closed without printing
        credit->PrintBtn->click();
        QCOMPARE(paper.sent, 1);
        QCOMPARE(paper.title, QStringLiteral("Credit قبض 1 ـ"));
        QCOMPARE(storedValue(*f.session, QStringLiteral("Credit"), QStringLiteral("Printed"), QStringLiteral("No1"),
                             QStringLiteral("1"), testYear())
                     .toString()
                     .trimmed(),
                 QStringLiteral("F"));
        paper.print = true;
        credit->PrintBtn->click();
        QCOMPARE(storedValue(*f.session, QStringLiteral("Credit"), QStringLiteral("Printed"), QStringLiteral("No1"),
                             QStringLiteral("1"), testYear())
                     .toString()
                     .trimmed(),
                 QStringLiteral("T"));
    }

    void failureIsSaidCancelIsSilent()
    {
        StoreWindow f;
        QVERIFY(f.open());
        QVERIFY(f.item(QStringLiteral("A1"), QStringLiteral("CABLE")));
        f.window->GoTab(TabPage::Store);
        {
            Messages::AutoAnswer answers;
            ChosenFile nowhere(m_dir.filePath(QStringLiteral("no/such/folder/store.csv")));
            StoreWindow::clickByKey(f.exportButton());
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.last().kind, Messages::Kind::Warning);
            QVERIFY(answers.last().text.contains(QStringLiteral("تعذرت كتابة الملف")));
        }
        {
            Messages::AutoAnswer answers;
            ChosenFile cancelled{QString()};
            StoreWindow::clickByKey(f.exportButton());
            QCOMPARE(cancelled.asked, 1);
            QCOMPARE(answers.count(), 0);
        }
    }
};

QTEST_MAIN(TestListButtons)
#include "tst_listbuttons.moc"
