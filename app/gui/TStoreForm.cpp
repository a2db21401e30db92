#include "app/gui/TStoreForm.h"

#include "app/gui/OptionsTab.h"
#include "app/gui/StartPage.h"
#include "app/gui/TabScreens.h"
#include "data/Table.h"
#include "app/gui/TNewYearForm.h"
#include "data/DataModule.h"
#include "data/ManagerMode.h"
#include "data/Paths.h"
#include "ui/gui/DbEdit.h"
#include "ui/gui/Messages.h"
#include "ui/gui/Mnemonics.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QEvent>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// The data directory in the top bar: a long path is shown shortened in its
// middle (the whole path in the tool tip) instead of widening the window
// past the screen.
class PathLabel : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override
    {
        return {fontMetrics().averageCharWidth() * 12, QLabel::minimumSizeHint().height()};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const QRect r = contentsRect();
        const QString shown = fontMetrics().elidedText(text(), Qt::ElideMiddle, r.width());
        if (toolTip() != text())
            setToolTip(shown == text() ? QString() : text());
        // A path reads left to right in either interface; its place in the
        // bar follows the window's direction.
        QPainter painter(this);
        painter.setLayoutDirection(Qt::LeftToRight);
        painter.drawText(r, int(QStyle::visualAlignment(layoutDirection(), alignment()) | Qt::AlignAbsolute), shown);
    }
};

} // namespace

void TStoreForm::useOwnDialogs()
{
    askYesNo = [this](const QString &ar, const QString &en) { return Messages::askYesNo(this, state.MyArabic, ar, en); };
    confirmYes = [this](const QString &ar, const QString &en) {
        Messages::confirmYesOnly(this, state.MyArabic, ar, en);
    };
    warnUser = [this](const QString &ar, const QString &en) { Messages::warn(this, state.MyArabic, ar, en); };
    readReport = [](QDialog &report) {
        // Shown again as the one window that takes input until it is
        // closed (its Ok, its close box, Enter or Escape): a window shown
        // before becomes modal only by being shown so.
        report.hide();
        // In front and taking the keys once it is up again.
        QTimer::singleShot(0, &report, [&report] {
            report.raise();
            report.activateWindow();
        });
        report.exec();
    };
}

bool TStoreForm::isProtectedTab(int tab) const
{
    const TabScreen *s = screen(tab);
    return s && s->needsManager();
}

TStoreForm::TStoreForm(AppState &s, Session &sess, TDbForm *dataModule, QWidget *parent)
    : QMainWindow(parent), state(s), session(sess), dm(dataModule)
{
    setObjectName(QStringLiteral("TStoreForm"));
    setWindowTitle(QStringLiteral("Morvane"));

    restartProgram = [] {
        QProcess::startDetached(QCoreApplication::applicationFilePath(), QCoreApplication::arguments().mid(1));
    };
    useOwnDialogs();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("MainPanel"));
    auto *layout = new QVBoxLayout(central);
    layout->setContentsMargins(2, 2, 2, 2);
    buildTopPanel(central);
    buildPages();
    NoModifyLb = new QLabel(central);
    NoModifyLb->setObjectName(QStringLiteral("NoModifyLb"));
    NoModifyLb->setAlignment(Qt::AlignCenter);
    NoModifyLb->setStyleSheet(QStringLiteral("QLabel { color: white; background: #b00000; font-weight: bold; padding: 3px; }"));
    // Shown at the top of the page it locks (ChangePrevDataClick), never
    // above the tab bar.
    NoModifyLb->setVisible(false);
    layout->addWidget(TNote, 1);
    buildDiagnostics(central);
    setCentralWidget(central);
    buildStatusBar();
    buildMenus();
    NewYearForm = new TNewYearForm(this);
    optionsTab->start();

    if (dm) {
        PhoneED->setField(dm->AddressTable, QStringLiteral("Telno1"));
        PhoneED->onError = [this](const TableError &e) { showTableError(e); };
        session.bindSharedObjects = [this] { dm->bindShared(); };
        session.bindYearObjects = [this] {
            dm->bindYear(session.db.boundYear());
            m_placeholdersMayBeLeft = true;
        };
    }
    // Everything the books report (failing statements, refused posts,
    // tables that could not be opened, errors inside rules) is logged here.
    connect(&session.diagnostics, &Diagnostics::reported, SqlErrorMemo,
            [this](const Diagnostic &d) { SqlErrorMemo->appendPlainText(d.logLine()); });
    // A screen naming a table the data module does not know would open
    // nothing on entering and post nothing on leaving: said at start-up.
    const QList<const TabScreen *> screens(std::begin(panels), std::end(panels));
    for (const QString &missing : dm ? unresolvedTableNames(*dm, screens) : QStringList())
        session.diagnostics.report({Diagnostic::Kind::Table, missing.section(QLatin1Char(':'), 1).trimmed(),
                                    QStringLiteral("A screen names an unknown table: %1").arg(missing),
                                    QStringLiteral("شاشة تذكر جدولاً غير معروف: %1").arg(missing), QString()});
    FormCreate();
    // The window is in its language before it is first shown: reading
    // direction, top bar, tab order and captions all follow from the first
    // paint, on the very first start (Arabic) too.
    SetMyArabic(state.MyArabic);
}

TStoreForm::~TStoreForm() = default;

void TStoreForm::buildTopPanel(QWidget *parent)
{
    auto *top = new QWidget(parent);
    top->setObjectName(QStringLiteral("TopPanel"));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);

    YearSp = new QComboBox(top);
    YearSp->setObjectName(QStringLiteral("YearSp"));
    YearSp->setMinimumWidth(80);
    YearED = new QLineEdit(top);
    YearED->setObjectName(QStringLiteral("YearED"));
    YearED->setVisible(false);
    DataPathED = new QLineEdit(top);
    DataPathED->setObjectName(QStringLiteral("DataPathED"));
    DataPathED->setEnabled(false);   // changed only through the chooser
    SpeedButton26 = new QToolButton(top);
    SpeedButton26->setObjectName(QStringLiteral("SpeedButton26"));
    SpeedButton26->setText(QStringLiteral("..."));
    DataPathLB = new PathLabel(top);
    DataPathLB->setObjectName(QStringLiteral("DataPathLB"));
    LanLb = new QLabel(QStringLiteral("Local"), top);
    LanLb->setObjectName(QStringLiteral("LanLb"));
    NetLb = new QLabel(top);
    NetLb->setObjectName(QStringLiteral("NetLb"));
    NetLb->setVisible(false);
    Label100 = new QLabel(top);
    Label100->setObjectName(QStringLiteral("Label100"));
    Label100->setVisible(false);
    ArEn = new QPushButton(QStringLiteral("Ar"), top);
    ArEn->setObjectName(QStringLiteral("ArEn"));

    CompPathBtn = new QPushButton(QStringLiteral("data"), top);
    CompPathBtn->setObjectName(QStringLiteral("CompPathBtn"));
    CompPathBtn->setVisible(false);
    ChPathBtn = new QPushButton(QStringLiteral("RiduData"), top);
    ChPathBtn->setObjectName(QStringLiteral("ChPathBtn"));
    ChPathBtn->setVisible(false);

    PhoneED = new DbEdit(QStringLiteral("PhoneED"), top);
    PhoneED->setMaxLength(15);
    PhoneED->setMaximumWidth(150);
    PhoneED->setVisible(false);
    // Telephone numbers are typed with Latin digits.
    KeyboardOnFocus::attach(PhoneED, keyboard, false);

    CopyBtn = new QPushButton(top);
    CopyBtn->setObjectName(QStringLiteral("CopyBtn"));
    CopyBtn->setVisible(false);
    // As high as the language button beside it: the Arabic caption's taller
    // glyphs would otherwise make the bar taller on the document tabs and
    // push the tabs down when the button shows.
    CopyBtn->setFixedHeight(ArEn->sizeHint().height());

    row->addWidget(ArEn);
    row->addWidget(PhoneED);
    row->addWidget(CopyBtn);
    row->addWidget(YearSp);
    row->addWidget(YearED);
    row->addWidget(LanLb);
    row->addWidget(DataPathLB, 1);
    row->addWidget(DataPathED, 1);
    row->addWidget(SpeedButton26);
    row->addWidget(NetLb);
    row->addWidget(Label100);
    row->addWidget(CompPathBtn);
    row->addWidget(ChPathBtn);
    DataPathED->setVisible(false);   // shown with the diagnostics only
    parent->layout()->addWidget(top);

    connect(DataPathED, &QLineEdit::textChanged, this, [this] { DataPathEDChange(); });
    connect(YearED, &QLineEdit::textChanged, this, [this] { YearEdChange(); });
    connect(YearSp, &QComboBox::activated, this, [this] { YearSpChange(); });
    connect(ArEn, &QPushButton::clicked, this, [this] { ArEnClick(); });
    connect(CopyBtn, &QPushButton::clicked, this, [this] { runMenuCommand(MenuCommand::CopyBillItems, -1); });
    connect(CompPathBtn, &QPushButton::clicked, this,
            [this] { DataPathED->setText(state.ExeDir + QStringLiteral("data/")); });
    connect(ChPathBtn, &QPushButton::clicked, this,
            [this] { DataPathED->setText(state.ExeDir + QStringLiteral("RiduData/")); });
    connect(SpeedButton26, &QToolButton::clicked, this, [this] {
        const QString dir = QFileDialog::getExistingDirectory(this, QString(), state.DataPath);
        if (dir.isEmpty())
            return;
        DataPathED->setText(Paths::withSeparator(dir));
    });
}

void TStoreForm::buildPages()
{
    TNote = new QTabWidget(this);
    TNote->setObjectName(QStringLiteral("TNote"));
    for (const auto &[index, make] : tabScreens()) {
        if (index < 0 || index >= TabCount)
            continue;
        TabScreen *s = make(*this);
        Q_ASSERT_X(s->index() == index, "TStoreForm", "a screen registers under its own page");
        panels[index] = s;
    }
    for (int i = 0; i < TabCount; ++i) {
        auto *page = new QWidget(TNote);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i));
        auto *pageLayout = new QVBoxLayout(page);
        pageLayout->setContentsMargins(0, 0, 0, 0);
        if (!panels[i])   // a registration missing: an empty page keeps the indexes
            panels[i] = new TabScreen(*this, {i, QStringLiteral("Panel%1").arg(i), QString::number(i), false,
                                              {}, {}, {}, {}});
        panels[i]->setParent(page);
        pageLayout->addWidget(panels[i]);
        TNote->addTab(page, QString());
        setTabCaption(TNote->tabBar(), i, panels[i]->info().caption);
    }
    startPage = qobject_cast<StartPage *>(panels[TabPage::About]);
    optionsTab = qobject_cast<::OptionsTab *>(panels[TabPage::Options]);
    PassEdit = optionsTab->PassEdit;
    QestoChk = optionsTab->QestoChk;

    m_currentTab = TabPage::About;
    TNote->setCurrentIndex(TabPage::About);
    connect(TNote, &QTabWidget::currentChanged, this, &TStoreForm::onTabChanged);
    TNote->installEventFilter(this);
}

bool TStoreForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == TNote && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange))
        fitTabBar();
    return QMainWindow::eventFilter(watched, event);
}

void TStoreForm::fitTabBar()
{
    QTabBar *bar = TNote->tabBar();
    const QFont base = TNote->font();
    const int available = TNote->width();
    // Down to three quarters of the interface font, in small steps; a
    // caption smaller than that would no longer be easy to read.
    for (int step = 0; step <= 5; ++step) {
        QFont font = base;
        if (step > 0 && base.pointSizeF() > 0)
            font.setPointSizeF(base.pointSizeF() * (1.0 - 0.05 * step));
        bar->setFont(font);
        if (bar->sizeHint().width() <= available)
            return;
    }
}

void TStoreForm::setScreen(TabScreen *s)
{
    const int i = s->index();
    Q_ASSERT(i >= 0 && i < TabCount);
    QWidget *page = TNote->widget(i);
    TabScreen *old = panels[i];
    // The previous-data banner stands on the page it locks: it outlives the
    // screen it stood on.
    if (old && NoModifyLb && old->isAncestorOf(NoModifyLb)) {
        if (old->layout())
            old->layout()->removeWidget(NoModifyLb);
        NoModifyLb->setVisible(false);
        NoModifyLb->setParent(centralWidget());
    }
    s->setParent(page);
    delete page->layout()->replaceWidget(old, s);
    panels[i] = s;
    delete old;
}

void TStoreForm::makeOnDemandDialogs()
{
    for (TabScreen *s : panels)
        if (s)
            s->makeOnDemandDialogs();
}

void TStoreForm::buildDiagnostics(QWidget *parent)
{
    WaitPanel = new QWidget(parent);
    WaitPanel->setObjectName(QStringLiteral("WaitPanel"));
    auto *row = new QHBoxLayout(WaitPanel);
    row->setContentsMargins(0, 0, 0, 0);
    PBar1 = new QProgressBar(WaitPanel);
    PBar1->setObjectName(QStringLiteral("PBar1"));
    PBar1->setRange(0, 100);
    PBar1->setValue(0);
    WaitNoLb = new QLabel(WaitPanel);
    WaitNoLb->setObjectName(QStringLiteral("WaitNoLb"));
    WaitNoLb1 = new QLabel(WaitPanel);
    WaitNoLb1->setObjectName(QStringLiteral("WaitNoLb1"));
    row->addWidget(PBar1, 1);
    row->addWidget(WaitNoLb);
    row->addWidget(WaitNoLb1);
    WaitPanel->setVisible(false);
    parent->layout()->addWidget(WaitPanel);

    SqlErrorMemo = new QPlainTextEdit(parent);
    SqlErrorMemo->setObjectName(QStringLiteral("SqlErrorMemo"));
    SqlErrorMemo->setReadOnly(true);
    SqlErrorMemo->setVisible(false);
    Button3 = new QPushButton(QStringLiteral("Save To c:\\ee.txt"), parent);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setVisible(false);
    parent->layout()->addWidget(SqlErrorMemo);
    parent->layout()->addWidget(Button3);
    connect(Button3, &QPushButton::clicked, this, [this] { Button3Click(); });
}

void TStoreForm::buildStatusBar()
{
    for (int i = 0; i < 3; ++i) {
        statusPanels[i] = new QLabel(this);
        statusPanels[i]->setObjectName(QStringLiteral("StatusPanel%1").arg(i));
        statusBar()->addWidget(statusPanels[i], i == 0 ? 1 : 0);
    }
    // The date panel keeps room for a whole date: a narrow window would
    // otherwise cut it to its first digit.
    statusPanels[2]->setMinimumWidth(statusPanels[2]->fontMetrics().horizontalAdvance(QStringLiteral("00/00/0000")) + 8);
    statusBar()->setObjectName(QStringLiteral("StatusBar1"));
}

void TStoreForm::setStatusText(const QString &arabic, const QString &english)
{
    statusPanels[0]->setText(state.MyArabic ? arabic : english);
}

void TStoreForm::showwait(int n)
{
    // The new-year window shows its own progress while it is up.
    if (NewYearForm && NewYearForm->isVisible()) {
        NewYearForm->step();
        return;
    }
    PBar1->setValue(PBar1->value() >= 100 ? 1 : PBar1->value() + 1);
    WaitNoLb->setText(QString::number(PBar1->value()));
    WaitNoLb1->setText(QString::number(n));
    WaitPanel->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TStoreForm::restart()
{
    state.NoExitPrompt = true;
    if (restartProgram)
        restartProgram();
    close();
}

void TStoreForm::Exit2Click() { close(); }
