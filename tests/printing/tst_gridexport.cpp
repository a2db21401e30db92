/*
 * Checks the Store tab's export button on a started main window. Items are inserted into CodeTb,
 * the file chooser is swapped for one that returns a fixed path, and the button is pressed from
 * the keyboard. The saved CSV is read back and compared with the grid's visible columns and rows.
 * The test then switches to English with a name that has no suffix and expects an .xlsx file. A
 * second test expects one warning for an unwritable path and no message at all when the chooser
 * returns an empty path.
 */
#include "TestEngine.h"
#include "app/TabPages.h"
#include "GridDriver.h"
#include "ProgramFixture.h"
#include "TestSupport.h"
#include "accounts/gui/StoreTab.h"
#include "printing/gui/ListOutput.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/Messages.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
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
        // Fails if the window does not start, or if the Store screen is missing or is not a
        // StoreTab.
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
        // Focus comes first so the Space press reaches this widget, which presses a button or
        // toggles a checkbox as a user would.
        w->setFocus();
        QTest::keyClick(w, Qt::Key_Space);
    }
};

// The chooser answers with `path` and remembers that it was asked.
struct ChosenFile {
    QString path;
    int asked = 0;
    // Holds the chooser that was in place before, which the destructor puts back, so each
    // replacement lasts only for its object's scope.
    ListOutput::FileChooser before;
    explicit ChosenFile(QString p) : path(std::move(p))
    {
        // The lambda captures this, so any click that reaches the chooser must happen while the
        // ChosenFile still lives.
        before = ListOutput::setFileChooser([this](QWidget *, bool, const QString &) {
            ++asked;
            return path;
        });
    }
    ~ChosenFile() { ListOutput::setFileChooser(before); }
};

// A missing file gives an empty list, so the comparisons that follow fail instead of crashing.
QStringList csvLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    // The file ends with CRLF, so splitting "a\r\nb\r\n" gives "a", "b" and an empty last piece,
    // which is dropped next.
    QStringList lines = QString::fromUtf8(bytes).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

class TestGridExport : public QObject {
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
        // Without the price the grid hides its price column: the file has
        // no price column either.
        StoreWindow::clickByKey(f.store->StorePriceChk);
        // The column is found by its field name, so the check does not depend on column order.
        QVERIFY(f.store->StoreGrd->isColumnHidden(f.store->StoreGrd->columnOf(QStringLiteral("RateStr"))));

        // Called directly only to learn the text direction the export will use.
        const ListTable list = ListOutput::listOfGrid(*f.store->StoreGrd, QStringLiteral("المخزن"), QString(), 2);
        QVERIFY(list.rightToLeft);   // the Arabic interface

        ChosenFile chosen(m_dir.filePath(QStringLiteral("store.csv")));
        StoreWindow::clickByKey(f.exportButton());
        QCOMPARE(chosen.asked, 1);
        const QStringList lines = csvLines(chosen.path);
        QCOMPARE(lines.value(0), QStringLiteral("الترميز,الوصف,الكمية,تحت الحد"));
        // One header line plus the two items inserted above.
        QCOMPARE(lines.size(), 3);
        // Accepts "0" or "0.00"-style quantities and an empty last cell; on failure all lines
        // joined by '|' are printed.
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

    void failureIsSaidCancelIsSilent()
    {
        StoreWindow f;
        QVERIFY(f.open());
        QVERIFY(f.item(QStringLiteral("A1"), QStringLiteral("CABLE")));
        f.window->GoTab(TabPage::Store);
        {
            Messages::AutoAnswer answers;
            // The folder does not exist, so the write must fail and be reported.
            ChosenFile nowhere(m_dir.filePath(QStringLiteral("no/such/folder/store.csv")));
            StoreWindow::clickByKey(f.exportButton());
            QCOMPARE(answers.count(), 1);
            QCOMPARE(answers.last().kind, Messages::Kind::Warning);
            QVERIFY(answers.last().text.contains(QStringLiteral("تعذرت كتابة الملف")));
        }
        {
            Messages::AutoAnswer answers;
            // An empty path stands for a cancelled chooser; asked == 1 shows it was still
            // consulted.
            ChosenFile cancelled{QString()};
            StoreWindow::clickByKey(f.exportButton());
            QCOMPARE(cancelled.asked, 1);
            QCOMPARE(answers.count(), 0);
        }
    }
};

QTEST_MAIN(TestGridExport)
#include "tst_gridexport.moc"
