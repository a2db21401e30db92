#include "ProgramFixture.h"
#include "app/TabPages.h"
#include "TestSupport.h"
#include "app/gui/TNewYearForm.h"
#include "ui/gui/Mnemonics.h"

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTextBlock>
#include <QToolButton>
#include <QtTest>

// The main window on common laptop screens, in both languages: every tab
// caption readable without scrolling, nothing in the top bar cut, the Arabic
// window right to left from its first paint. Pictures of each case are left
// in the test output folder for a person to look at.

namespace {

// The tab bar's scroll arrows (Qt makes them tool buttons of the bar).
bool scrollButtonsShown(QTabBar *bar)
{
    for (QToolButton *b : bar->findChildren<QToolButton *>(Qt::FindDirectChildrenOnly))
        if (b->isVisible())
            return true;
    return false;
}

// Problems that make a caption or a top-bar control unreadable.
QStringList fitProblems(TStoreForm &w)
{
    QStringList problems;
    QTabBar *bar = w.TNote->tabBar();
    if (scrollButtonsShown(bar))
        problems << QStringLiteral("the tab bar scrolls");
    if (bar->sizeHint().width() > w.TNote->width())
        problems << QStringLiteral("the tabs need %1 px, %2 px available").arg(bar->sizeHint().width()).arg(w.TNote->width());
    const QRect barRect = bar->rect();
    for (int i = 0; i < bar->count(); ++i) {
        const QRect r = bar->tabRect(i);
        if (!barRect.contains(r))
            problems << QStringLiteral("tab %1 lies outside the bar").arg(i);
        const int textWidth = bar->fontMetrics().horizontalAdvance(QString(bar->tabText(i)).remove(QLatin1Char('&')));
        if (r.width() < textWidth)
            problems << QStringLiteral("tab %1 is %2 px for a caption of %3 px").arg(i).arg(r.width()).arg(textWidth);
    }
    QWidget *top = w.findChild<QWidget *>(QStringLiteral("TopPanel"));
    for (QWidget *c : top->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (!c->isVisible())
            continue;
        if (!top->rect().contains(c->geometry()))
            problems << c->objectName() + QStringLiteral(" lies outside the top bar");
        // A label narrower than it needs, or a button narrower than its
        // caption and margins, is cut.
        if (qobject_cast<QLabel *>(c) && c->width() < c->minimumSizeHint().width())
            problems << c->objectName() + QStringLiteral(" is cut");
        if (auto *b = qobject_cast<QAbstractButton *>(c)) {
            const int needed = b->fontMetrics().horizontalAdvance(captionWithoutMark(b->text()))
                             + 2 * b->style()->pixelMetric(QStyle::PM_ButtonMargin);
            if (b->width() < needed)
                problems << c->objectName() + QStringLiteral(" is cut");
        }
    }
    return problems;
}

// The first tab at the right end of the bar: the bar reads right to left.
bool tabsRunRightToLeft(QTabBar *bar) { return bar->tabRect(0).left() > bar->tabRect(1).left(); }

// ArEn, the first control of the top bar, at its right end.
bool topBarRunsRightToLeft(TStoreForm &w)
{
    QWidget *top = w.findChild<QWidget *>(QStringLiteral("TopPanel"));
    return w.ArEn->geometry().center().x() > top->width() / 2;
}

// Records what the tab bar looked like when it was first painted.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QTabBar *bar) : m_bar(bar) { bar->installEventFilter(this); }
    bool painted = false;
    bool rightToLeft = false;
    bool tabsMirrored = false;
    QString firstCaption;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (o == m_bar && e->type() == QEvent::Paint && !painted) {
            painted = true;
            rightToLeft = m_bar->isRightToLeft();
            tabsMirrored = tabsRunRightToLeft(m_bar);
            firstCaption = m_bar->tabText(0);
        }
        return false;
    }

private:
    QTabBar *m_bar;
};

QString shot(const QString &name) { return testOutputDir() + QLatin1Char('/') + name + QStringLiteral(".png"); }

} // namespace

class TestWindowFit : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { QApplication::setLayoutDirection(Qt::LeftToRight); }

    void fitsTheScreen_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("arabic");
        QTest::addColumn<int>("fontSize");   // the desktop's font size in points; 0: Qt's own
        for (const QSize size : {QSize(1280, 800), QSize(1366, 768)})
            for (bool arabic : {true, false})
                for (int points : {0, 11, 12})
                    QTest::addRow("%dx%d %s %dpt", size.width(), size.height(), arabic ? "Arabic" : "English", points)
                        << size << arabic << points;
    }

    // A normal start on a screen of that size: the tab bar and the top bar
    // fit, on the start page and on the Options tab.
    void fitsTheScreen()
    {
        QFETCH(QSize, size);
        QFETCH(bool, arabic);
        QFETCH(int, fontSize);
        // The desktop's font is there before the program builds its window.
        const QFont qtFont = QApplication::font();
        const auto restoreFont = qScopeGuard([qtFont] { QApplication::setFont(qtFont); });
        if (fontSize > 0) {
            QFont desktop = qtFont;
            desktop.setPointSize(fontSize);
            QApplication::setFont(desktop);
        }
        MainWindowFixture m([arabic](AppState &s) { s.MyArabic = arabic; });
        m.startSize = size;
        QVERIFY(m.start());
        QApplication::processEvents();   // layouts settle as they do before the first paint
        // The captions stay large enough to read.
        QVERIFY(m.window->TNote->tabBar()->font().pointSizeF() >= QApplication::font().pointSizeF() * 0.75);
        QCOMPARE(m.window->size(), size);
        QCOMPARE(m.state.MyArabic, arabic);
        QCOMPARE(tabsRunRightToLeft(m.window->TNote->tabBar()), arabic);
        QCOMPARE(topBarRunsRightToLeft(*m.window), arabic);

        const QString lang = arabic ? QStringLiteral("ar") : QStringLiteral("en");
        const QString sizeName = QStringLiteral("%1x%2%3").arg(size.width()).arg(size.height())
                                     .arg(fontSize ? QStringLiteral("-%1pt").arg(fontSize) : QString());
        QVERIFY(m.window->grab().save(shot(QStringLiteral("start-%1-%2").arg(lang, sizeName))));
        QVERIFY2(fitProblems(*m.window).isEmpty(), qPrintable(fitProblems(*m.window).join(QLatin1String("; "))));

        // A data directory deep in the folders does not widen the window.
        const QString path = m.window->DataPathLB->text();
        m.window->DataPathLB->setText(QStringLiteral("/home/shop/") + QStringLiteral("a long folder name/").repeated(20));
        QVERIFY(m.window->minimumSizeHint().width() <= size.width());
        m.window->DataPathLB->setText(path);

        m.window->GoTab(TabPage::Options);
        QApplication::processEvents();
        QCOMPARE(m.window->TNote->currentIndex(), int(TabPage::Options));
        QVERIFY(m.window->grab().save(shot(QStringLiteral("options-%1-%2").arg(lang, sizeName))));
        QVERIFY2(fitProblems(*m.window).isEmpty(), qPrintable(fitProblems(*m.window).join(QLatin1String("; "))));
    }

    // The very first start (no data directory, no options) is Arabic: the
    // window is right to left from its first paint, and the new-year window
    // it shows reads in Arabic, its memo at the right edge.
    void firstStartIsRightToLeftFromItsFirstPaint()
    {
        QTemporaryDir tmp;
        ProgramFixture p(tmp.path() + QStringLiteral("/exe/"), tmp.path() + QStringLiteral("/cfg"));
        p.startSize = QSize(1280, 800);
        FirstPaint first(p.window->TNote->tabBar());
        TNewYearForm *form = p.window->NewYearForm;
        bool checkedAtConfirmation = false;
        p.window->confirmYes = [&](const QString &, const QString &) {
            // The program is about to restart: this is what the user sees.
            QApplication::processEvents();
            QVERIFY(p.window->isVisible());
            QVERIFY(p.window->isRightToLeft());
            QVERIFY(tabsRunRightToLeft(p.window->TNote->tabBar()));
            QVERIFY(topBarRunsRightToLeft(*p.window));
            QVERIFY(p.window->grab().save(shot(QStringLiteral("first-start-ar-1280x800"))));
            QVERIFY2(fitProblems(*p.window).isEmpty(), qPrintable(fitProblems(*p.window).join(QLatin1String("; "))));

            QVERIFY(form->isVisible());
            QVERIFY(form->isRightToLeft());
            QCOMPARE(form->OkNewBtn->text(), QStringLiteral("موافق"));
            QCOMPARE(form->BitBtn1->text(), QStringLiteral("طباعة"));
            // The first memo line ends at the right edge of the memo.
            QPlainTextEdit *memo = form->ArMemo;
            QTextCursor lineStart(memo->document()->firstBlock());
            QTextCursor lineEnd(lineStart);
            lineEnd.movePosition(QTextCursor::EndOfBlock);
            const int right = std::max(memo->cursorRect(lineStart).right(), memo->cursorRect(lineEnd).right());
            QVERIFY2(right > memo->viewport()->width() * 3 / 4, qPrintable(QString::number(right)));
            QVERIFY(form->grab().save(shot(QStringLiteral("first-start-newyear-ar"))));
            checkedAtConfirmation = true;
        };
        QVERIFY(p.start());
        QVERIFY(checkedAtConfirmation);
        QVERIFY(first.painted);
        QVERIFY(first.rightToLeft);
        QVERIFY(first.tabsMirrored);
        QCOMPARE(first.firstCaption, QStringLiteral("مبيعات"));
    }

    // The new-year window follows the interface language when the build
    // ends in English.
    void newYearWindowInEnglish()
    {
        TNewYearForm form;
        form.finish(false);
        QVERIFY(!form.isRightToLeft());
        QCOMPARE(form.OkNewBtn->text(), QStringLiteral("Ok"));
        QCOMPARE(form.BitBtn1->text(), QStringLiteral("Print"));
        QVERIFY(form.EnMemo->isVisibleTo(&form));
        QVERIFY(!form.ArMemo->isVisibleTo(&form));
        form.finish(true);
        QVERIFY(form.isRightToLeft());
        QCOMPARE(form.OkNewBtn->text(), QStringLiteral("موافق"));
    }
};

QTEST_MAIN(TestWindowFit)
#include "tst_windowfit.moc"
