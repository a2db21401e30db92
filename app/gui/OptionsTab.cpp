/*
 * Builds the options tab in code, shows the state's OptionsValues in its controls and writes each
 * edit back at once, emitting optionsEdited. Two tables of member pointers tie each check box and
 * first-number edit to its option field, so building, connecting and showing all loop over the
 * same lists. While showOptions fills the widgets, m_showing is set, and the change handlers
 * return without writing back. The password edit drives manager mode through PassEditChange, which
 * may rebind the data directory and revisit a pending protected tab. The tab also holds the money,
 * print-design and password dialogs, and the copy of the books with its progress and comparison
 * report.
 */
#include "app/gui/OptionsTab.h"
#include "app/gui/TabScreens.h"
#include "data/Paths.h"
#include "app/Session.h"
#include "data/BooksCopy.h"

#include "ui/LanguageTable.h"
#include "ui/gui/LanguageApplier.h"
#include "app/gui/TChangePassForm.h"
#include "app/gui/TStoreForm.h"
#include "data/DataModule.h"
#include "data/ManagerMode.h"
#include "app/FirstNumbers.h"
#include "printing/gui/TDesForm.h"
#include "printing/gui/TMoneyForm.h"
#include "data/Table.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/DbNavigator.h"

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QPlainTextEdit>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimeEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The resource table the captions come from, used by applyLanguage and returned by
// languageTable().
const QString LanguageTableName = QStringLiteral("TStoreForm-OptionsTab");
const QString TimeFormat = QStringLiteral("HH:mm");

// The check boxes of the tab and the option each one shows.
struct CheckBinding {
    // Resolved against this tab (the box) and against window.state.Options (the flag), so one
    // entry serves building, connecting and showing.
    QCheckBox *OptionsTab::*widget;
    const char *name;
    bool OptionsValues::*option;
};
// NoPrintChk shows ShowUnprinted rather than a field of its own name. QestoChk is not in this
// table and is handled separately in connectControls and showOptions.
const CheckBinding CheckBindings[] = {
    {&OptionsTab::NoChk, "NoChk", &OptionsValues::NoChk},
    {&OptionsTab::CodeChk, "CodeChk", &OptionsValues::CodeChk},
    {&OptionsTab::KindChk, "KindChk", &OptionsValues::KindChk},
    {&OptionsTab::NoteChk, "NoteChk", &OptionsValues::NoteChk},
    {&OptionsTab::SizeChk, "SizeChk", &OptionsValues::SizeChk},
    {&OptionsTab::PrintHeader, "PrintHeader", &OptionsValues::PrintHeader},
    {&OptionsTab::preview, "preview", &OptionsValues::preview},
    {&OptionsTab::NoPrintChk, "NoPrintChk", &OptionsValues::ShowUnprinted},
    {&OptionsTab::ChangePrevData, "ChangePrevData", &OptionsValues::ChangePrevData},
    {&OptionsTab::DeptListChk, "DeptListChk", &OptionsValues::DeptListChk},
    {&OptionsTab::EngCodeChk, "EngCodeChk", &OptionsValues::EngCodeChk},
    {&OptionsTab::EngSaleChk, "EngSaleChk", &OptionsValues::EngSaleChk},
    {&OptionsTab::EngPurChk, "EngPurChk", &OptionsValues::EngPurChk},
    {&OptionsTab::AutoSaveChk, "AutoSaveChk", &OptionsValues::AutoSaveChk},
};

// The first-number edits, their option and the year table whose emptiness
// lets the manager change them.
struct FirstNumber {
    QLineEdit *OptionsTab::*widget;
    const char *name;
    QString OptionsValues::*option;
    // A year table name passed to firstNumberMayChange when manager mode enables the edits.
    const char *table;
};
// The name becomes the edit's object name, and with "Lb" appended its label's. The order sets the
// place in NoPanel's grid.
const FirstNumber FirstNumbers[] = {
    {&OptionsTab::FirstBillNo, "FirstBillNo", &OptionsValues::FirstBillNo, "Sales"},
    {&OptionsTab::FirstPriceListNo, "FirstPriceListNo", &OptionsValues::FirstPriceListNo, "Plists"},
    {&OptionsTab::FirstToUsNo, "FirstToUsNo", &OptionsValues::FirstToUsNo, "BToUsS"},
    {&OptionsTab::FirstFromUsNo, "FirstFromUsNo", &OptionsValues::FirstFromUsNo, "BFromUsS"},
    {&OptionsTab::FirstPayNo, "FirstPayNo", &OptionsValues::FirstPayNo, "Pay"},
    {&OptionsTab::FirstCreditNo, "FirstCreditNo", &OptionsValues::FirstCreditNo, "Credit"},
    {&OptionsTab::FirstIndNo, "FirstIndNo", &OptionsValues::FirstIndNo, "IndTb"},
};

// These helpers give each control the object name that the language table's rows address.
QCheckBox *makeCheck(QWidget *parent, const char *name)
{
    auto *c = new QCheckBox(parent);
    c->setObjectName(QLatin1String(name));
    return c;
}

QPushButton *makeButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

QLabel *makeLabel(QWidget *parent, const QString &name, QWidget *buddy)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    // The buddy lets the label's mnemonic move focus to the control.
    l->setBuddy(buddy);
    return l;
}

QGroupBox *makeGroup(QWidget *parent, const char *name)
{
    auto *g = new QGroupBox(parent);
    g->setObjectName(QLatin1String(name));
    return g;
}

// The texts the program itself puts into the password box (its designed
// text at start, the exit text of "Exit as Admn.") are nobody's password:
// the box looks empty while it holds one, and the first key typed into it
// replaces it, as it would in an empty box (Backspace or Delete leave it
// empty, which is the way in while no password is set).
class ProgramTextInPassBox : public QObject {
public:
    // Parented to the box, so it is deleted with it. Echo is refreshed on every text change and
    // once here, so a design text already in the box is hidden at once.
    explicit ProgramTextInPassBox(QLineEdit *box) : QObject(box), m_box(box)
    {
        box->installEventFilter(this);
        connect(box, &QLineEdit::textChanged, this, [this] { show(); });
        show();
    }

    static bool isProgramText(const QString &text) { return text == PassEditDesignText || text == PassBtnText; }

    // Acts only on key presses while the box holds program text. Backspace and Delete clear it and
    // are consumed, so they do not also edit the emptied box. A printable key clears it and passes
    // on to type its character. Other keys, such as arrows or Tab, pass unchanged and leave the
    // text.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress || !isProgramText(m_box->text()))
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete) {
            m_box->clear();
            return true;
        }
        if (!key->text().isEmpty() && key->text().at(0).isPrint())
            m_box->clear();   // the key then types into the empty box
        return false;
    }

private:
    void show()
    {
        // NoEcho hides program text entirely rather than showing it as password dots.
        m_box->setEchoMode(isProgramText(m_box->text()) ? QLineEdit::NoEcho : QLineEdit::Password);
    }

    QLineEdit *m_box;
};

} // namespace

OptionsTab::OptionsTab(TStoreForm &w)
    : TabScreen(w, {TabPage::Options, QStringLiteral("OptPanel"), QStringLiteral("&خيارات"), false,
                    {QStringLiteral("PayOptTB")}, {}, {}, {}}),
      window(w)
{
    // SpeedButton25Click and CopyBooksBtnClick go through these callables and do nothing when the
    // chosen path is empty (a cancelled dialog).
    chooseDirectory = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(&window, QString(), start);
    };
    chooseCopyDestination = [this](const QString &start) {
        return QFileDialog::getExistingDirectory(&window,
                                                 window.state.MyArabic
                                                     ? QStringLiteral("اختر مجلداً فارغاً لنسخة الدفاتر")
                                                     : QStringLiteral("Choose an empty folder for the copy of the books"),
                                                 start);
    };

    // The controls must exist before the dialogs are wired, govern() is called and the handlers
    // are connected. showOptions comes last, with its write-back suppressed by m_showing.
    buildControls();

    // A TMoneyForm already under the window is reused rather than duplicated; otherwise the window
    // owns a new one. The design form is found the same way.
    m_moneyForm = window.findChild<TMoneyForm *>();
    if (!m_moneyForm)
        m_moneyForm = new TMoneyForm(window.state.Money, &window);
    connect(m_moneyForm, &TMoneyForm::moneyChanged, this, &OptionsTab::optionsEdited);
    m_desForm = window.findChild<TDesForm *>();
    if (!m_desForm)
        m_desForm = new TDesForm(window.state, &window);
    connect(m_desForm, &TDesForm::designApplied, this, [this] {
        emit optionsEdited();
        // A design confirmed is stored at once, not only at the exit.
        QString why;
        // The reason returned by SaveOptions is shown in both languages.
        if (!window.SaveOptions(&why))
            window.warnUser(QStringLiteral("لم يمكن حفظ تصميم الطباعة (%1)").arg(why),
                            QStringLiteral("The print design could not be saved (%1)").arg(why));
    });

    m_changePassForm = new TChangePassForm(window.state, &window);
    // Text put into PassEdit runs PassEditChange through its textChanged connection. The dialog's
    // permission follows m_managerMode at the moment it asks.
    m_changePassForm->putIntoPassEdit = [this](const QString &typed) { PassEdit->setText(typed); };
    m_changePassForm->saveOptions = [this](QString *error) { return window.SaveOptions(error); };
    m_changePassForm->allowed = [this] { return m_managerMode; };

    // Each control is handed to manager-mode handling. ChangePrevData is governed by Enable; the
    // others by Show.
    govern(MaintDataBtn, ManagerEffect::Show);
    govern(NewBillBtn, ManagerEffect::Show);
    govern(CopyBooksBtn, ManagerEffect::Show);
    govern(DeptListChk, ManagerEffect::Show);
    govern(NewYearPanel, ManagerEffect::Show);
    govern(DesBtn, ManagerEffect::Show);
    govern(MoneyBtn, ManagerEffect::Show);
    govern(ChangePassWordBtn, ManagerEffect::Show);
    govern(PassBtn, ManagerEffect::Show);
    govern(ChangePrevData, ManagerEffect::Enable);
    addDiagnostic(NoPanel);

    connectControls();
    showOptions();
}

// Manager mode is applied once the frame holds every screen.
void OptionsTab::start() { applyManagerMode(opensManagerMode(window.state.Options, PassEdit->text())); }

QString OptionsTab::languageTable() const { return LanguageTableName; }

// Options are shown again on every entry, since other screens may have changed the state; focus
// goes to the password.
void OptionsTab::enter()
{
    showOptions();
    PassEdit->setFocus();
}

OptionsTab::~OptionsTab() = default;

TMoneyForm *OptionsTab::moneyForm() const { return m_moneyForm; }

TDesForm *OptionsTab::desForm() const { return m_desForm; }

TChangePassForm *OptionsTab::changePassForm() const { return m_changePassForm; }

// Every group goes into one scrolled content widget, added to the tab's own box layout. The grid
// has two columns and rows 0 to 5, and row 6 stretches to keep the groups at the top.
void OptionsTab::buildControls()
{
    QWidget *panel = this;
    auto *column = qobject_cast<QBoxLayout *>(panel->layout());

    // A small screen scrolls the options rather than squeezing them.
    auto *scroll = new QScrollArea(panel);
    scroll->setObjectName(QStringLiteral("OptScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    content->setObjectName(QStringLiteral("OptContent"));
    content->setAutoFillBackground(false);
    // With no fill on the content or the viewport, the tab's own background shows through.
    scroll->viewport()->setAutoFillBackground(false);
    auto *grid = new QGridLayout(content);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(8);

    // Manager password.
    auto *passGroup = makeGroup(content, "PassGroup");
    {
        auto *row = new QHBoxLayout(passGroup);
        PassEdit = new QLineEdit(passGroup);
        PassEdit->setObjectName(QStringLiteral("PassEdit"));
        PassEdit->setEchoMode(QLineEdit::Password);
        // Manager mode stays off until the user types into the edit.
        PassEdit->setText(PassEditDesignText);
        // Installed after the design text is set, so the filter's first show() hides that text.
        new ProgramTextInPassBox(PassEdit);
        PassEdit->setMaximumWidth(220);
        auto *label = makeLabel(passGroup, QStringLiteral("PassLb"), PassEdit);
        PassBtn = makeButton(passGroup, "PassBtn");
        ChangePassWordBtn = makeButton(passGroup, "ChangePassWordBtn");
        row->addWidget(label);
        row->addWidget(PassEdit, 1);
        row->addWidget(ChangePassWordBtn);
        row->addWidget(PassBtn);
        row->addStretch(1);
    }

    // What a printed bill holds.
    auto *printGroup = makeGroup(content, "PrintGroup");
    {
        auto *g = new QGridLayout(printGroup);
        NoChk = makeCheck(printGroup, "NoChk");
        CodeChk = makeCheck(printGroup, "CodeChk");
        NoteChk = makeCheck(printGroup, "NoteChk");
        SizeChk = makeCheck(printGroup, "SizeChk");
        KindChk = makeCheck(printGroup, "KindChk");
        // KindChk and QestoChk are built hidden. revealAccessCode can show QestoChk.
        KindChk->setVisible(false);
        PrintHeader = makeCheck(printGroup, "PrintHeader");
        preview = makeCheck(printGroup, "preview");
        NoPrintChk = makeCheck(printGroup, "NoPrintChk");
        QestoChk = makeCheck(printGroup, "QestoChk");
        QestoChk->setVisible(false);
        g->addWidget(NoChk, 0, 0);
        g->addWidget(CodeChk, 0, 1);
        g->addWidget(NoteChk, 1, 0);
        g->addWidget(SizeChk, 1, 1);
        g->addWidget(KindChk, 2, 0);
        g->addWidget(PrintHeader, 3, 0, 1, 2);
        g->addWidget(preview, 4, 0, 1, 2);
        g->addWidget(NoPrintChk, 5, 0, 1, 2);
        g->addWidget(QestoChk, 6, 0, 1, 2);
        g->setRowStretch(7, 1);
    }

    // Data entry and the keyboard.
    auto *generalGroup = makeGroup(content, "GeneralGroup");
    {
        auto *g = new QVBoxLayout(generalGroup);
        ChangePrevData = makeCheck(generalGroup, "ChangePrevData");
        DeptListChk = makeCheck(generalGroup, "DeptListChk");
        EngCodeChk = makeCheck(generalGroup, "EngCodeChk");
        EngSaleChk = makeCheck(generalGroup, "EngSaleChk");
        EngPurChk = makeCheck(generalGroup, "EngPurChk");
        for (QWidget *c : {static_cast<QWidget *>(ChangePrevData), static_cast<QWidget *>(DeptListChk),
                           static_cast<QWidget *>(EngCodeChk), static_cast<QWidget *>(EngSaleChk),
                           static_cast<QWidget *>(EngPurChk)})
            g->addWidget(c);
        g->addStretch(1);
    }

    // Main input of the sales and purchase lines: keyboard or barcode.
    auto *inputPanel = new QWidget(content);
    inputPanel->setObjectName(QStringLiteral("InputPanel"));
    {
        auto *row = new QHBoxLayout(inputPanel);
        row->setContentsMargins(0, 0, 0, 0);
        // Both radio groups offer the same two items: index 0 is the keyboard and index 1 the
        // barcode.
        const QStringList items = {QStringLiteral("لوحة المفاتيح"), QStringLiteral("البار كود")};
        MainInputSaleRG = new MoneyRadioGroup(QStringLiteral("MainInputSaleRG"), items, inputPanel);
        MainInputInvRG = new MoneyRadioGroup(QStringLiteral("MainInputInvRG"), items, inputPanel);
        row->addWidget(MainInputSaleRG);
        row->addWidget(MainInputInvRG);
    }

    // The daily automatic backup.
    auto *autoSaveGroup = makeGroup(content, "AutoSaveGroup");
    {
        auto *g = new QGridLayout(autoSaveGroup);
        AutoSaveChk = makeCheck(autoSaveGroup, "AutoSaveChk");
        AutoSaveTimeEd = new QTimeEdit(autoSaveGroup);
        AutoSaveTimeEd->setObjectName(QStringLiteral("AutoSaveTimeEd"));
        // Times read "14:00" in both languages. A time edit also keeps its
        // sections in the order of the direction it had when its format was
        // set, so a language switch would turn "14:00" into "00:14": its
        // direction is fixed here and never follows the panel.
        AutoSaveTimeEd->setLayoutDirection(Qt::LeftToRight);
        AutoSaveTimeEd->setDisplayFormat(TimeFormat);
        AutoSavePathEd = new QLineEdit(autoSaveGroup);
        AutoSavePathEd->setObjectName(QStringLiteral("AutoSavePathEd"));
        SpeedButton25 = new QToolButton(autoSaveGroup);
        SpeedButton25->setObjectName(QStringLiteral("SpeedButton25"));
        SpeedButton25->setText(QStringLiteral("..."));
        g->addWidget(AutoSaveChk, 0, 0, 1, 3);
        g->addWidget(makeLabel(autoSaveGroup, QStringLiteral("AutoSaveTimeLb"), AutoSaveTimeEd), 1, 0);
        auto *timeRow = new QHBoxLayout;
        timeRow->addWidget(AutoSaveTimeEd);
        timeRow->addStretch(1);
        g->addLayout(timeRow, 1, 1, 1, 2);
        g->addWidget(makeLabel(autoSaveGroup, QStringLiteral("AutoSavePathLb"), AutoSavePathEd), 2, 0);
        g->addWidget(AutoSavePathEd, 2, 1);
        g->addWidget(SpeedButton25, 2, 2);
        g->setColumnStretch(1, 1);
        g->setRowStretch(3, 1);
    }

    // First numbers of a year without earlier numbers; a diagnostic panel.
    NoPanel = makeGroup(content, "NoPanel");
    {
        auto *g = new QGridLayout(NoPanel);
        // One validator for all seven edits; it accepts an empty box or up to nine digits.
        auto *digits = new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), NoPanel);
        int i = 0;
        for (const FirstNumber &f : FirstNumbers) {
            auto *edit = new QLineEdit(NoPanel);
            edit->setObjectName(QLatin1String(f.name));
            edit->setValidator(digits);
            edit->setMaximumWidth(110);
            // Stored in the member the entry names, so later loops reach the edit through the same
            // pointer.
            this->*f.widget = edit;
            // Four rows per group. For i = 5: row 1, col 3, so the label is in column 3 and the
            // edit in column 4. Column 2 is the 24-pixel gap and column 5 takes the slack.
            const int row = i % 4, col = (i / 4) * 3;
            g->addWidget(makeLabel(NoPanel, QLatin1String(f.name) + QStringLiteral("Lb"), edit), row, col);
            g->addWidget(edit, row, col + 1);
            ++i;
        }
        g->setColumnMinimumWidth(2, 24);
        g->setColumnStretch(5, 1);
        NoPanel->setVisible(false);
    }

    // Administrative commands.
    auto *adminGroup = makeGroup(content, "AdminGroup");
    {
        auto *row = new QHBoxLayout(adminGroup);
        MoneyBtn = makeButton(adminGroup, "MoneyBtn");
        DesBtn = makeButton(adminGroup, "DesBtn");
        NewYearPanel = new QWidget(adminGroup);
        NewYearPanel->setObjectName(QStringLiteral("NewYearPanel"));
        auto *yearRow = new QHBoxLayout(NewYearPanel);
        yearRow->setContentsMargins(0, 0, 0, 0);
        MkNewYear = makeButton(NewYearPanel, "MkNewYear");
        yearRow->addWidget(MkNewYear);
        MaintDataBtn = makeButton(adminGroup, "MaintDataBtn");
        NewBillBtn = makeButton(adminGroup, "NewBillBtn");
        // NewBillBtn and CopyBooksBtn start hidden.
        NewBillBtn->setVisible(false);
        CopyBooksBtn = makeButton(adminGroup, "CopyBooksBtn");
        CopyBooksBtn->setVisible(false);
        // Their screens are not part of the program yet.
        MkNewYear->setEnabled(false);
        MaintDataBtn->setEnabled(false);
        row->addWidget(MoneyBtn);
        row->addWidget(DesBtn);
        row->addWidget(NewYearPanel);
        row->addWidget(MaintDataBtn);
        row->addWidget(NewBillBtn);
        row->addWidget(CopyBooksBtn);
        row->addStretch(1);
    }

    grid->addWidget(passGroup, 0, 0, 1, 2);
    grid->addWidget(printGroup, 1, 0);
    grid->addWidget(generalGroup, 1, 1);
    grid->addWidget(inputPanel, 2, 0);
    grid->addWidget(autoSaveGroup, 2, 1);
    grid->addWidget(adminGroup, 3, 0, 1, 2);
    grid->addWidget(NoPanel, 4, 0, 1, 2);
    grid->addWidget(buildPayHeadings(content), 5, 0, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    scroll->setWidget(content);
    column->addWidget(scroll);
}

QWidget *OptionsTab::buildPayHeadings(QWidget *parent)
{
    // The payment headings: the standard About texts the payment vouchers
    // offer, kept in the shared books.
    auto *group = makeGroup(parent, "PayOptGroup");
    // The grid shows only the Bayan column of PayOptTB, the table named in the constructor's
    // TabScreen arguments. The grid and the navigator share that table, one delete question and
    // one error report.
    auto *g = new QVBoxLayout(group);
    PayLable1 = new QLabel(group);
    PayLable1->setObjectName(QStringLiteral("PayLable1"));
    PayOptGrd = new DbGrid(QStringLiteral("PayOptGrd"), group);
    PayOptGrd->setMinimumHeight(140);
    PayOptNav = new DbNavigator(QStringLiteral("PayOptNav"),
                                {DbNavigator::First, DbNavigator::Prior, DbNavigator::Next, DbNavigator::Last,
                                 DbNavigator::Insert, DbNavigator::Delete, DbNavigator::Post, DbNavigator::Cancel},
                                group);
    g->addWidget(PayLable1);
    g->addWidget(PayOptGrd, 1);
    g->addWidget(PayOptNav);
    Table *t = table(QStringLiteral("PayOptTB"));
    PayOptGrd->setTable(t, {QStringLiteral("Bayan")});
    PayOptGrd->horizontalHeader()->setStretchLastSection(true);
    PayOptNav->setTable(t);
    auto ask = [this] {
        return window.askYesNo(QStringLiteral("هل تريد حذف السجل؟"), QStringLiteral("Delete record?"));
    };
    auto report = [this](const TableError &e) { reportTableError(e); };
    PayOptGrd->confirmDelete = ask;
    PayOptGrd->onError = report;
    PayOptNav->confirmDelete = ask;
    PayOptNav->onError = report;
    return group;
}

void OptionsTab::connectControls()
{
    // o refers to window.state.Options and is captured by reference. Each box's lambda captures
    // its own member pointer, so one loop writes the right flag for every box.
    OptionsValues &o = window.state.Options;
    for (const CheckBinding &b : CheckBindings) {
        QCheckBox *box = this->*b.widget;
        bool OptionsValues::*option = b.option;
        connect(box, &QCheckBox::toggled, this, [this, &o, option](bool on) {
            if (m_showing)
                return;
            o.*option = on;
            emit optionsEdited();
        });
    }
    connect(QestoChk, &QCheckBox::toggled, this, [this, &o](bool on) {
        if (m_showing)
            return;
        o.QestoChk = on;
        emit optionsEdited();
    });
    for (const FirstNumber &f : FirstNumbers) {
        QString OptionsValues::*option = f.option;
        QLineEdit *edit = this->*f.widget;
        connect(edit, &QLineEdit::textChanged, this, [this, &o, option, edit](const QString &text) {
            if (m_showing)
                return;
            o.*option = text;
            // Besides storing the text, a change to FirstIndNo rebinds the data directory on every
            // keystroke.
            if (edit == FirstIndNo)
                firstIndNoChanged();
            emit optionsEdited();
        });
    }
    // These write on itemClicked and have no m_showing check.
    connect(MainInputSaleRG, &MoneyRadioGroup::itemClicked, this, [this, &o](int i) {
        o.MainInputSaleRG = i;
        emit optionsEdited();
    });
    connect(MainInputInvRG, &MoneyRadioGroup::itemClicked, this, [this, &o](int i) {
        o.MainInputInvRG = i;
        emit optionsEdited();
    });
    connect(AutoSaveTimeEd, &QTimeEdit::timeChanged, this, [this, &o](QTime t) {
        if (m_showing)
            return;
        o.AutoSaveTimeEd = t;
        emit optionsEdited();
    });
    connect(AutoSavePathEd, &QLineEdit::textChanged, this, [this, &o](const QString &text) {
        if (m_showing)
            return;
        o.AutoSavePathEd = text;
        emit optionsEdited();
    });

    connect(PassEdit, &QLineEdit::textChanged, this, &OptionsTab::PassEditChange);
    connect(PassBtn, &QPushButton::clicked, this, &OptionsTab::PassBtnClick);
    connect(ChangePassWordBtn, &QPushButton::clicked, this, &OptionsTab::ChangePassWordBtnClick);
    connect(MoneyBtn, &QPushButton::clicked, this, &OptionsTab::MoneyBtnClick);
    connect(DesBtn, &QPushButton::clicked, this, [this] { m_desForm->DesBtnClick(); });
    connect(NewBillBtn, &QPushButton::clicked, this, &OptionsTab::NewBillBtnClick);
    connect(CopyBooksBtn, &QPushButton::clicked, this, &OptionsTab::CopyBooksBtnClick);
    // The ChangePrevData box also has its CheckBindings handler, connected earlier. Qt runs slots
    // in connection order, so the flag is stored before ChangePrevDataClick runs.
    connect(ChangePrevData, &QCheckBox::toggled, this, [this] {
        if (!m_showing)
            window.ChangePrevDataClick();
    });
    connect(SpeedButton25, &QToolButton::clicked, this, &OptionsTab::SpeedButton25Click);
    // Nobody may set a password once manager mode has ended.
    connect(this, &OptionsTab::managerModeChanged, this, [this](bool on) {
        if (!on && m_changePassForm)
            m_changePassForm->close();
    });
}

void OptionsTab::showOptions()
{
    const OptionsValues &o = window.state.Options;
    // While set, the toggled and textChanged handlers return, so filling the widgets neither
    // writes back nor emits optionsEdited.
    m_showing = true;
    for (const CheckBinding &b : CheckBindings)
        (this->*b.widget)->setChecked(o.*b.option);
    QestoChk->setChecked(o.QestoChk);
    // Texts are set only when they differ, so an edit that already matches keeps its cursor.
    for (const FirstNumber &f : FirstNumbers)
        if ((this->*f.widget)->text() != o.*f.option)
            (this->*f.widget)->setText(o.*f.option);
    MainInputSaleRG->setItemIndex(o.MainInputSaleRG);
    MainInputInvRG->setItemIndex(o.MainInputInvRG);
    AutoSaveTimeEd->setTime(o.AutoSaveTimeEd);
    if (AutoSavePathEd->text() != o.AutoSavePathEd)
        AutoSavePathEd->setText(o.AutoSavePathEd);
    m_showing = false;
    // The language is applied after the widgets are filled.
    applyLanguage(window.state.MyArabic);
}

void OptionsTab::applyLanguage(bool arabic)
{
    ::applyLanguage(this, LanguageTable::fromResource(LanguageTableName), arabic);
}

void OptionsTab::firstIndNoChanged()
{
    // The manufacturing numbers continue from the new first number at once.
    // The user is typing on this tab: the binding must not leave it.
    if (!Session::holdsSharedTables(window.state.DataPath))
        return;
    window.state.KeepCurrentTab = true;
    window.ChangeDataDir();
}

void OptionsTab::revealAccessCode(const QString &text)
{
    switch (accessCodeOf(text)) {
    case AccessCode::CustomerLayout:
        QestoChk->setVisible(true);
        break;
    case AccessCode::Diagnostics:
        window.revealDiagnostics();
        break;
    case AccessCode::None:
        break;
    }
}

void OptionsTab::applyManagerMode(bool on)
{
    window.applyManagerMode(on);
    // The window always gets the mode; the signal fires only on a change. Going from on to on
    // reapplies the window's mode but emits nothing.
    const bool changed = on != m_managerMode;
    m_managerMode = on;
    if (changed)
        emit managerModeChanged(on);
}

void OptionsTab::managerModeSet(bool on)
{
    if (on) {
        // With manager mode on, each first number is enabled according to its year table. With it
        // off, all seven are disabled.
        enableFirstNumbers();
    } else {
        for (const FirstNumber &f : FirstNumbers)
            (this->*f.widget)->setEnabled(false);
    }
}

void OptionsTab::enableFirstNumbers()
{
    // A first number matters only while its year holds no document yet.
    for (const FirstNumber &f : FirstNumbers)
        (this->*f.widget)->setEnabled(firstNumberMayChange(window.session.sql, QLatin1String(f.table)));
}

void OptionsTab::PassEditChange()
{
    // A change made while the evaluation runs (the tab steps may touch the
    // edit) is evaluated once more afterwards rather than half-way through.
    if (m_evaluating) {
        m_evaluateAgain = true;
        return;
    }
    m_evaluating = true;
    do {
        m_evaluateAgain = false;
        AppState &state = window.state;
        const QString text = PassEdit->text();
        revealAccessCode(text);
        const bool on = opensManagerMode(state.Options, text);
        applyManagerMode(on);
        if (on) {
            // The tab last asked for without the password is shown now,
            // and again after the binding (which goes to the start page).
            const int pending = state.PendingTab;
            // Only a protected tab counts as pending. It is visited before and after
            // ChangeDataDir, because the binding returns to the start page.
            const bool hasPending = window.isProtectedTab(pending);
            if (hasPending)
                window.GoTab(pending);
            if (Session::holdsSharedTables(state.DataPath))
                window.ChangeDataDir();
            if (hasPending)
                window.GoTab(pending);
        }
        // The language is applied again; it re-enters the current tab.
        window.SetMyArabic(state.MyArabic);
        applyLanguage(state.MyArabic);
        window.TNoteChange();
        window.enableProtectedTabs(m_managerMode);
    } while (m_evaluateAgain);
    m_evaluating = false;
}

void OptionsTab::PassBtnClick()
{
    // The exit text goes in through setText, so PassEditChange evaluates it and the filter hides
    // it.
    PassEdit->setText(PassBtnText);
    window.TNoteChange();
}

void OptionsTab::ChangePassWordBtnClick()
{
    m_changePassForm->show();
    m_changePassForm->raise();
    m_changePassForm->activateWindow();
    // Manager mode is evaluated again with the edit's current text once the dialog is up.
    PassEditChange();
}

void OptionsTab::NewBillBtnClick()
{
    // The sale bill under a chosen number is the Sale tab's to make.
    window.runScreenCommand(MenuCommand::NewNumberedBill);
}

void OptionsTab::MoneyBtnClick()
{
    // The dialog takes the current language each time it opens.
    m_moneyForm->setArabic(window.state.MyArabic);
    m_moneyForm->openFor();
}

void OptionsTab::SpeedButton25Click()
{
    const QString dir = chooseDirectory ? chooseDirectory(AutoSavePathEd->text()) : QString();
    if (dir.isEmpty())
        return;
    // The chosen folder is stored with a trailing separator. Cancelling leaves the path as it was.
    AutoSavePathEd->setText(Paths::withSeparator(dir));
}

void OptionsTab::CopyBooksBtnClick()
{
    const bool arabic = window.state.MyArabic;
    const QString source = window.state.DataPath;
    if (!Session::holdsSharedTables(source))
        return;
    // cleanPath drops the trailing separator, so absolutePath gives the parent: "D:/Books/"
    // becomes "D:/Books", and the dialog starts in "D:/".
    const QString chosen = chooseCopyDestination ? chooseCopyDestination(QFileInfo(QDir::cleanPath(source)).absolutePath())
                                                 : QString();
    if (chosen.isEmpty())
        return;
    // The copy takes the options as the tab shows them now, not as they
    // were last written.
    QString why;
    if (!window.SaveOptions(&why)) {
        window.warnUser(QStringLiteral("لم يمكن حفظ الخيارات قبل النسخ (%1). لم يُنسخ شيء.").arg(why),
                        QStringLiteral("The options could not be saved before the copy (%1). Nothing was copied.").arg(why));
        return;
    }
    const QString where = QDir::toNativeSeparators(chosen);
    // A path reads left to right inside an Arabic sentence.
    const QString whereAr = QChar(0x2066) + where + QChar(0x2069);
    QProgressDialog progress(&window);
    progress.setObjectName(QStringLiteral("CopyBooksProgress"));
    progress.setWindowTitle(arabic ? QStringLiteral("نسخ الدفاتر") : QStringLiteral("Copy the Books"));
    progress.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    progress.setCancelButtonText(arabic ? QStringLiteral("إلغاء") : QStringLiteral("Cancel"));
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    // With automatic close and reset off, reaching the maximum neither hides nor resets the dialog
    // before the report is built.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    // Progress is counted in thousandths of the whole: 30 of 120 units done gives 250. A zero
    // total shows 0.
    progress.setRange(0, 1000);
    progress.setValue(0);
    progress.show();

    BooksCopy copy(source, chosen);
    copy.progress = [&](const BooksCopy::Progress &p) {
        progress.setLabelText(arabic ? QStringLiteral("نسخ الدفاتر إلى %1: %2 (%3 من %4)")
                                           .arg(whereAr, p.table)
                                           .arg(p.tableDone)
                                           .arg(p.tableRows)
                                     : QStringLiteral("Copying the books to %1: %2 (%3 of %4)")
                                           .arg(where, p.table)
                                           .arg(p.tableDone)
                                           .arg(p.tableRows));
        progress.setValue(p.total > 0 ? int(p.done * 1000 / p.total) : 0);
        // The copy runs in this call, so events are processed on each report to repaint the dialog
        // and register Cancel. The callback returns false once Cancel was pressed.
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    };
    const BooksCopy::Result result = copy.run();
    progress.close();

    if (!result.copied) {
        window.warnUser(result.error.arabic, result.error.english);
        return;
    }
    // Counts the tables whose comparison does not match, which chooses between the two messages.
    int differ = 0;
    for (const auto &t : result.tables)
        differ += t.matches ? 0 : 1;
    const Notice said =
        differ == 0
            ? Notice{QStringLiteral("نُسخت الدفاتر إلى %1. في كل جدول العدد نفسه من السجلات والمجاميع نفسها كما في "
                                    "الدفاتر هنا:")
                         .arg(whereAr),
                     QStringLiteral("The books were copied to %1. Every table holds the same number of rows and the "
                                    "same sums as the books here:")
                         .arg(where)}
            : Notice{QStringLiteral("نُسخت الدفاتر إلى %1، لكن %2 من الجداول تختلف عن الدفاتر هنا؛ لا تعمل على "
                                    "النسخة قبل معرفة السبب:")
                         .arg(whereAr)
                         .arg(differ),
                     QStringLiteral("The books were copied to %1, but %2 table(s) differ from the books here; do not "
                                    "work on the copy before finding out why:")
                         .arg(where)
                         .arg(differ)};
    // One line per table of every year: a list that scrolls, not a box
    // taller than the screen.
    QDialog report(&window);
    report.setObjectName(QStringLiteral("CopyBooksReport"));
    report.setWindowTitle(arabic ? QStringLiteral("نسخ الدفاتر") : QStringLiteral("Copy the Books"));
    report.setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    auto *layout = new QVBoxLayout(&report);
    auto *label = new QLabel(arabic ? said.arabic : said.english, &report);
    label->setObjectName(QStringLiteral("CopyBooksReportLb"));
    label->setWordWrap(true);
    auto *table = new QPlainTextEdit(&report);
    table->setObjectName(QStringLiteral("CopyBooksTable"));
    table->setReadOnly(true);
    table->setLineWrapMode(QPlainTextEdit::NoWrap);
    table->setLayoutDirection(Qt::LeftToRight);
    table->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The result column before the sums, which may run wide, and every
    // column padded to its widest cell.
    QList<QStringList> cells;
    QList<qsizetype> widths(3, 0);
    for (const QString &line : BooksCopy::comparisonLines(result)) {
        const QStringList c = line.split(QLatin1Char('\t'));
        // comparisonLines are tab-separated. Columns 3 and 2 are swapped so the result column
        // comes before the sums. Only the first three are padded: widths 5, 8 and 2 pad to 7, 10
        // and 4, and the last column runs free.
        cells << QStringList{c.value(0), c.value(1), c.value(3), c.value(2)};
        for (int i = 0; i < 3; ++i)
            widths[i] = std::max(widths[i], cells.last()[i].size());
    }
    QStringList lines;
    for (const QStringList &c : std::as_const(cells))
        lines << c[0].leftJustified(widths[0] + 2) + c[1].leftJustified(widths[1] + 2) + c[2].leftJustified(widths[2] + 2) + c[3];
    table->setPlainText(lines.join(QLatin1Char('\n')));
    table->setMinimumSize(640, 320);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok, &report);
    buttons->button(QDialogButtonBox::Ok)->setText(arabic ? QStringLiteral("موافق") : QStringLiteral("OK"));
    connect(buttons, &QDialogButtonBox::accepted, &report, &QDialog::accept);
    layout->addWidget(label);
    layout->addWidget(table);
    layout->addWidget(buttons);
    report.exec();
}

namespace {
// Registers OptionsTab as the screen of TabPage::Options.
const TabScreenRegistration page(TabPage::Options, screen<OptionsTab>());
} // namespace
