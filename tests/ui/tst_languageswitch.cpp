#include "data/AppState.h"
#include "ui/gui/LanguageApplier.h"
#include "ui/gui/LanguageSwitch.h"
#include "ui/gui/MenuBuilder.h"
#include "ui/gui/UiDump.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QVBoxLayout>
#include <QtTest>

// The language switch on a stand-in of the main window: the same object
// names, the real menus and the real TStoreForm language table.

namespace {

// Carries the main window's object name, so the main window's table applies.
class StandInWindow : public QMainWindow {
public:
    QTabWidget *TNote;
    QPushButton *ArEn;
    QCheckBox *QestoChk;
    QLineEdit *PassEdit;
    QMenuBar *EngMenu;
    QMenuBar *ArabMenu;
    QMenu *EPMenu;
    QMenu *APMenu;
    QWidget *AllPayPanel;
    QPushButton *ShowDetBtn;
    QLabel *PayPrtLb;
    QLabel *CrdPrtLb;
    QLabel *SalPrtLb;
    QPushButton *CashDptBtn;
    QLabel *Label1;
    QGroupBox *BillPrice;
    QWidget *strip;   // tab 14's balance strip, placed by pixels
    QList<MenuEntry> ran;

    StandInWindow()
    {
        setObjectName(QStringLiteral("TStoreForm"));
        auto *central = new QWidget(this);
        auto *lay = new QVBoxLayout(central);
        setCentralWidget(central);

        auto *holder = new QWidget(this);
        auto *column = new QVBoxLayout(holder);
        EngMenu = new QMenuBar(holder);
        EngMenu->setObjectName(QStringLiteral("EngMenu"));
        ArabMenu = new QMenuBar(holder);
        ArabMenu->setObjectName(QStringLiteral("ArabMenu"));
        column->addWidget(EngMenu);
        column->addWidget(ArabMenu);
        setMenuWidget(holder);
        EPMenu = new QMenu(this);
        EPMenu->setObjectName(QStringLiteral("EPMenu"));
        APMenu = new QMenu(this);
        APMenu->setObjectName(QStringLiteral("APMenu"));
        auto run = [this](const MenuEntry &e) { ran << e; };
        buildMainMenus(EngMenu, ArabMenu, run);
        buildTabPopups(EPMenu, APMenu, run);

        ArEn = named(new QPushButton(central), "ArEn", lay);
        TNote = named(new QTabWidget(central), "TNote", lay);
        for (int i = 0; i < 15; ++i)
            TNote->addTab(new QWidget, QString::number(i));
        QWidget *options = TNote->widget(6);
        auto *optLay = new QVBoxLayout(options);
        QestoChk = named(new QCheckBox(options), "QestoChk", optLay);
        PassEdit = named(new QLineEdit(options), "PassEdit", optLay);
        PassEdit->setEchoMode(QLineEdit::Password);
        for (const QString &n : arabicOnlyLabels() + englishOnlyLabels())
            named(new QLabel(n, options), n.toLatin1().constData(), optLay);

        AllPayPanel = named(new QWidget(central), "AllPayPanel", lay);
        ShowDetBtn = named(new QPushButton(QStringLiteral("Hide Det."), central), "ShowDetBtn", lay);
        PayPrtLb = named(new QLabel(QStringLiteral("pay"), central), "PayPrtLb", lay);
        CrdPrtLb = named(new QLabel(central), "CrdPrtLb", lay);
        SalPrtLb = named(new QLabel(central), "SalPrtLb", lay);
        CashDptBtn = named(new QPushButton(central), "CashDptBtn", lay);
        Label1 = named(new QLabel(central), "Label1", lay);
        named(new QLabel(central), "Label77", lay);
        named(new QPushButton(central), "Button3", lay);
        BillPrice = named(new QGroupBox(central), "BillPrice", lay);
        auto *bl = new QVBoxLayout(BillPrice);
        for (const char *t : {"Sale Bill", "Price List"}) {
            auto *r = new QRadioButton(QLatin1String(t), BillPrice);
            bl->addWidget(r);
        }
        BillPrice->findChildren<QRadioButton *>().at(1)->setChecked(true);

        strip = new QWidget(TNote->widget(14));
        strip->resize(600, 60);
        placed<QLineEdit>("P14ED", 300, 30, 100);
        placed<QLineEdit>("C14Ed", 100, 30, 90);
        placed<QLineEdit>("D14Ed", 200, 30, 80);
        placed<QLabel>("Plb14", 300, 5, 40);
        placed<QLabel>("CLb14", 100, 5, 30);
        placed<QLabel>("Dlb14", 200, 5, 50);
        placed<QLabel>("Plb142", 350, 5, 20);
    }

    template <typename T>
    T *named(T *w, const char *name, QVBoxLayout *lay)
    {
        w->setObjectName(QLatin1String(name));
        lay->addWidget(w);
        return w;
    }

    template <typename T>
    T *placed(const char *name, int x, int y, int width)
    {
        auto *w = new T(strip);
        w->setObjectName(QLatin1String(name));
        w->setGeometry(x, y, width, 20);
        return w;
    }

    QWidget *at(const char *name) { return findChild<QWidget *>(QLatin1String(name)); }
    QAction *action(const char *name) { return findChild<QAction *>(QLatin1String(name)); }
};

QString plain(QString s)
{
    return s.remove(QLatin1Char('&'));
}

} // namespace

class TestLanguageSwitch : public QObject {
    Q_OBJECT

private slots:
    void cleanup()
    {
        // Leave the application as it starts: left to right, English Qt.
        QApplication::setLayoutDirection(Qt::LeftToRight);
        setQtArabicTranslation(false);
    }

    void tableFitsTheMainWindowNames()
    {
        // The frame's own rows; the screens built into the window bring
        // theirs in "TStoreForm-<part>.tsv", checked on the real window.
        StandInWindow w;
        QCOMPARE(languageTableName(&w), QStringLiteral("TStoreForm"));
        QFile f(QStringLiteral(":/lang/TStoreForm.tsv"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        const LanguageTable frameRows = LanguageTable::fromText(QString::fromUtf8(f.readAll()));
        QVERIFY(!frameRows.rows().isEmpty());
        QCOMPARE(missingTargets(&w, frameRows), QStringList());
        QCOMPARE(unappliedRows(&w, frameRows), QStringList());
    }

    void appliesEveryStep_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic") << true;
        QTest::newRow("English") << false;
    }

    void appliesEveryStep()
    {
        QFETCH(bool, arabic);
        StandInWindow w;
        AppState state;
        state.MyArabic = !arabic;
        SetMyArabic(&w, state, arabic, [] { return false; });

        QCOMPARE(state.MyArabic, arabic);
        const Qt::LayoutDirection dir = arabic ? Qt::RightToLeft : Qt::LeftToRight;
        QCOMPARE(w.layoutDirection(), dir);
        QCOMPARE(QApplication::layoutDirection(), dir);
        QCOMPARE(w.ArEn->text(), arabic ? QStringLiteral("Ar") : QStringLiteral("En"));
        QCOMPARE(w.TNote->tabText(0), arabic ? QStringLiteral("م&بيعات") : QStringLiteral("&Sale"));
        QCOMPARE(w.TNote->tabText(14), arabic ? QStringLiteral("صندوق و&ذمم") : QStringLiteral("Cash/Dep&t"));
        QCOMPARE(w.ArabMenu->isVisibleTo(&w), arabic);
        QCOMPARE(w.EngMenu->isVisibleTo(&w), !arabic);
        QCOMPARE(languagePopupMenu(w.TNote), arabic ? w.APMenu : w.EPMenu);
        for (const QString &n : arabicOnlyLabels())
            QVERIFY2(w.at(n.toLatin1())->isHidden() == !arabic, qPrintable(n));
        for (const QString &n : englishOnlyLabels())
            QVERIFY2(w.at(n.toLatin1())->isHidden() == arabic, qPrintable(n));
        QCOMPARE(w.ShowDetBtn->text(), arabic ? QStringLiteral("إخفاء التفاصيل") : QStringLiteral("Hide Det."));
        QCOMPARE(w.CrdPrtLb->text(), w.PayPrtLb->text());
        QCOMPARE(w.SalPrtLb->text(), w.PayPrtLb->text());
        QCOMPARE(w.CashDptBtn->toolTip(), w.TNote->tabText(14));
        QCOMPARE(w.Label1->text(), QStringLiteral("Price List"));
    }

    // The details button keeps saying what it will do, in the new language.
    void detailsButtonKeepsItsMeaning()
    {
        StandInWindow w;
        AppState state;
        w.ShowDetBtn->setText(QStringLiteral("عرض التفاصيل"));
        SetMyArabic(&w, state, false, {});
        QCOMPARE(w.ShowDetBtn->text(), QStringLiteral("Show Det."));
        SetMyArabic(&w, state, true, {});
        QCOMPARE(w.ShowDetBtn->text(), QStringLiteral("عرض التفاصيل"));
    }

    // Controls placed by pixels on tab 14 are mirrored by hand.
    void tab14Strip()
    {
        StandInWindow w;
        AppState state;
        auto x = [&w](const char *n) { return w.at(n)->x(); };
        auto right = [&w](const char *n) { return w.at(n)->x() + w.at(n)->width(); };

        SetMyArabic(&w, state, true, {});
        QCOMPARE(x("P14ED"), 2);
        QCOMPARE(x("C14Ed"), 2 + 100 + 2);
        QCOMPARE(x("D14Ed"), 2 + 100 + 2 + 90 + 2);
        QCOMPARE(right("Plb14"), right("P14ED"));
        QCOMPARE(right("CLb14"), right("C14Ed"));
        QCOMPARE(right("Dlb14"), right("D14Ed"));
        QVERIFY(right("Plb142") <= x("Plb14"));

        SetMyArabic(&w, state, false, {});
        QCOMPARE(x("D14Ed"), 2);
        QCOMPARE(x("C14Ed"), 2 + 80 + 2);
        QCOMPARE(x("P14ED"), 2 + 80 + 2 + 90 + 2);
        QCOMPARE(x("Plb14"), x("P14ED"));
        QCOMPARE(x("CLb14"), x("C14Ed"));
        QCOMPARE(x("Dlb14"), x("D14Ed"));
        QVERIFY(x("Plb142") >= right("Plb14"));
    }

    void managerTabs_data()
    {
        QTest::addColumn<bool>("manager");
        QTest::newRow("manager") << true;
        QTest::newRow("not manager") << false;
    }

    // After a switch every tab is enabled, and without the password the
    // protected ones are disabled again; the current page does not move.
    void managerTabs()
    {
        QFETCH(bool, manager);
        StandInWindow w;
        AppState state;
        w.TNote->setCurrentIndex(2);
        for (int i = 0; i < 15; ++i)
            w.TNote->setTabEnabled(i, i % 2 == 0);   // any earlier state
        w.TNote->setCurrentIndex(2);
        QSignalSpy changed(w.TNote, &QTabWidget::currentChanged);
        SetMyArabic(&w, state, true, [manager] { return manager; });
        const QList<int> locked = {1, 2, 3, 4, 9, 10, 11, 14};
        for (int i = 0; i < 15; ++i)
            QVERIFY2(w.TNote->isTabEnabled(i) == (manager || !locked.contains(i)), qPrintable(QString::number(i)));
        QCOMPARE(w.TNote->currentIndex(), 2);
        QCOMPARE(changed.count(), 0);
    }

    // Switching there and back gives back exactly the first interface.
    void roundTrip_data()
    {
        QTest::addColumn<bool>("first");
        QTest::newRow("Arabic, English, Arabic") << true;
        QTest::newRow("English, Arabic, English") << false;
    }

    void roundTrip()
    {
        QFETCH(bool, first);
        StandInWindow w;
        AppState state;
        auto manager = [] { return false; };
        SetMyArabic(&w, state, first, manager);
        const QStringList before = uiDumpLines({&w});
        SetMyArabic(&w, state, !first, manager);
        const QStringList other = uiDumpLines({&w});
        SetMyArabic(&w, state, first, manager);
        const QStringList after = uiDumpLines({&w});
        QVERIFY(before != other);
        QCOMPARE(after, before);
    }

    void ArEn_data()
    {
        QTest::addColumn<bool>("startArabic");
        QTest::addColumn<bool>("qesto");
        QTest::addColumn<QString>("how");   // button, or a menu item's name
        QTest::addColumn<bool>("endArabic");

        QTest::newRow("button from Arabic") << true << false << "ArEn" << false;
        QTest::newRow("button from English") << false << false << "ArEn" << true;
        QTest::newRow("Arabic1 from English") << false << false << "Arabic1" << true;
        QTest::newRow("Arabic1 from Arabic") << true << false << "Arabic1" << true;
        QTest::newRow("ArMenu from English") << false << false << "ArMenu" << true;
        QTest::newRow("English1 from Arabic") << true << false << "English1" << false;
        QTest::newRow("EnMenu from Arabic") << true << false << "EnMenu" << false;
        QTest::newRow("EnMenu from English") << false << false << "EnMenu" << false;
        QTest::newRow("Qesto: button from English") << false << true << "ArEn" << false;
        QTest::newRow("Qesto: button from Arabic") << true << true << "ArEn" << false;
        QTest::newRow("Qesto: Arabic1") << false << true << "Arabic1" << false;
        QTest::newRow("Qesto: ArMenu") << true << true << "ArMenu" << false;
    }

    void ArEn()
    {
        QFETCH(bool, startArabic);
        QFETCH(bool, qesto);
        QFETCH(QString, how);
        QFETCH(bool, endArabic);

        StandInWindow w;
        AppState state;
        int reentered = 0;
        LanguageSwitch sw(&w, state, [] { return false; }, [&reentered] { ++reentered; });
        QCOMPARE(sw.wire(), QStringList());
        sw.wire();   // a second wiring must not switch twice
        sw.apply(startArabic);
        w.QestoChk->setChecked(qesto);

        if (how == QLatin1String("ArEn"))
            w.ArEn->click();
        else
            w.action(how.toLatin1())->trigger();

        QCOMPARE(state.MyArabic, endArabic);
        QCOMPARE(w.ArEn->text(), endArabic ? QStringLiteral("Ar") : QStringLiteral("En"));
        QCOMPARE(w.layoutDirection(), endArabic ? Qt::RightToLeft : Qt::LeftToRight);
        QCOMPARE(reentered, 1);
    }

    // The all-vouchers panel is closed before switching.
    void switchClosesAllVouchersPanel()
    {
        StandInWindow w;
        AppState state;
        LanguageSwitch sw(&w, state, {}, {});
        int closed = 0;
        sw.closeAllPayPanel = [&] { ++closed; w.AllPayPanel->hide(); };
        sw.ArEnClick();
        QCOMPARE(closed, 1);
        sw.ArEnClick();   // already closed: not again
        QCOMPARE(closed, 1);

        LanguageSwitch plainSwitch(&w, state, {}, {});
        w.AllPayPanel->show();
        plainSwitch.ArEnClick();
        QVERIFY(!w.AllPayPanel->isVisibleTo(&w));
    }

    // The shortcuts of the hidden menu do nothing; the shown menu's do. Exit
    // by Alt+X works from both menus.
    void shortcutsFollowTheShownMenu_data()
    {
        QTest::addColumn<bool>("arabic");
        QTest::newRow("Arabic menu") << true;
        QTest::newRow("English menu") << false;
    }

    void shortcutsFollowTheShownMenu()
    {
        QFETCH(bool, arabic);
        StandInWindow w;
        AppState state;
        SetMyArabic(&w, state, arabic, {});
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QSignalSpy arabicExit(w.action("AExit"), &QAction::triggered);
        QSignalSpy englishExit(w.action("Exit2"), &QAction::triggered);
        QTest::keyClick(&w, Qt::Key_X, Qt::AltModifier);
        QCOMPARE(arabicExit.count(), arabic ? 1 : 0);
        QCOMPARE(englishExit.count(), arabic ? 0 : 1);
        QCOMPARE(w.ran.size(), 1);
        QCOMPARE(w.ran.first().command, MenuCommand::Exit);
    }

    // Ctrl+A and Ctrl+E from the keyboard, wired by LanguageSwitch.
    void languageShortcuts_data()
    {
        QTest::addColumn<bool>("startArabic");
        QTest::addColumn<bool>("qesto");
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("endArabic");
        QTest::addColumn<bool>("inEditBox");
        QTest::newRow("Ctrl+E in Arabic") << true << false << int(Qt::Key_E) << false << false;
        QTest::newRow("Ctrl+A in English") << false << false << int(Qt::Key_A) << true << false;
        QTest::newRow("Qesto: Ctrl+A in English") << false << true << int(Qt::Key_A) << false << false;
        QTest::newRow("Qesto: Ctrl+E in Arabic") << true << true << int(Qt::Key_E) << false << false;
        // An edit box would take these as "select all" and "end of line".
        QTest::newRow("Ctrl+A in an edit box") << false << false << int(Qt::Key_A) << true << true;
        QTest::newRow("Ctrl+E in an edit box") << true << false << int(Qt::Key_E) << false << true;
    }

    void languageShortcuts()
    {
        QFETCH(bool, startArabic);
        QFETCH(bool, qesto);
        QFETCH(int, key);
        QFETCH(bool, endArabic);
        QFETCH(bool, inEditBox);
        StandInWindow w;
        AppState state;
        LanguageSwitch sw(&w, state, {}, {});
        sw.wire();
        sw.apply(startArabic);
        w.QestoChk->setChecked(qesto);
        w.show();
        QApplication::setActiveWindow(&w);
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QWidget *focus = w.ArEn;
        if (inEditBox) {
            w.TNote->setCurrentIndex(6);
            w.PassEdit->setEchoMode(QLineEdit::Normal);
            w.PassEdit->setText(QStringLiteral("abc"));
            focus = w.PassEdit;
        }
        focus->setFocus();
        QVERIFY(QTest::qWaitFor([focus] { return focus->hasFocus(); }, 2000));
        QTest::keyClick(focus, Qt::Key(key), Qt::ControlModifier);
        if (inEditBox)
            QVERIFY(!w.PassEdit->hasSelectedText());
        QCOMPARE(state.MyArabic, endArabic);
    }

    // Qt's own buttons read in the interface language.
    void qtButtonsFollowTheLanguage()
    {
        StandInWindow w;
        AppState state;
        QDialogButtonBox box(QDialogButtonBox::Yes | QDialogButtonBox::No);
        SetMyArabic(&w, state, true, {});
        QCOMPARE(plain(box.button(QDialogButtonBox::Yes)->text()), QStringLiteral("نعم"));
        QCOMPARE(plain(box.button(QDialogButtonBox::No)->text()), QStringLiteral("لا"));
        SetMyArabic(&w, state, false, {});
        QCOMPARE(plain(box.button(QDialogButtonBox::Yes)->text()), QStringLiteral("Yes"));
        // Asked twice for Arabic, the translation is installed once: one
        // removal brings English back.
        QVERIFY(setQtArabicTranslation(true));
        QVERIFY(setQtArabicTranslation(true));
        QVERIFY(!setQtArabicTranslation(false));
        QCOMPARE(plain(QDialogButtonBox(QDialogButtonBox::Yes).button(QDialogButtonBox::Yes)->text()), QStringLiteral("Yes"));
    }

    // The main window's tables are not applied to its dialogs' controls, but
    // every window with a table follows the switch.
    void dialogsFollowWithTheirOwnTables()
    {
        StandInWindow w;
        AppState state;
        // A window whose class has a table of its own.
        QWidget dialog(&w, Qt::Dialog);
        dialog.setObjectName(QStringLiteral("MoneyForm"));
        auto *lay = new QVBoxLayout(&dialog);
        auto *label1 = new QLabel(&dialog);
        label1->setObjectName(QStringLiteral("Label1"));
        lay->addWidget(label1);
        SetMyArabic(&w, state, false, {});
        QCOMPARE(label1->text(), QStringLiteral("Arabic"));   // TMoneyForm's Label1
        QCOMPARE(dialog.windowTitle(), QStringLiteral("money Type"));
        QCOMPARE(w.Label1->text(), QStringLiteral("Price List"));
    }

    void interfaceFontHasArabicGlyphs()
    {
        if (!QFontDatabase::families().contains(QStringLiteral("Noto Sans Arabic")))
            QSKIP("Noto Sans Arabic is not installed");
        const QFont f = interfaceFont(QFont());
        QVERIFY(f.families().contains(QStringLiteral("Noto Sans Arabic")));
        const QFont none = interfaceFont(QFont(QStringLiteral("Some Font")));
        QCOMPARE(none.pointSize(), QFont(QStringLiteral("Some Font")).pointSize());
    }
};

QTEST_MAIN(TestLanguageSwitch)
#include "tst_languageswitch.moc"
