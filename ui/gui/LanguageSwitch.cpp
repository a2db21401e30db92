/*
 * Carries out a whole interface-language change for the main window and the windows around it, and
 * wires the main window's language button and menu items to it. SetMyArabic is the single path. It
 * stores the language in AppState, tells code-driven windows through setArabic(bool), and switches
 * Qt's translation and layout direction. It then toggles one-language labels, applies the language
 * tables, fixes controls the tables cannot express, and finally enables or disables the manager
 * tabs. LanguageSwitch's slots set or flip AppState::MyArabic, call SetMyArabic, then re-enter the
 * current tab. A LanguageKeys filter on the application lets the language shortcuts reach the
 * menus from any focused widget of the main window.
 */
#include "ui/gui/LanguageSwitch.h"

#include "data/AppState.h"
#include "ui/LanguageTable.h"
#include "ui/MenuTable.h"
#include "ui/gui/LanguageApplier.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QLibraryInfo>
#include <QMenu>
#include <QMetaMethod>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableWidget>
#include <QTranslator>

namespace {

// Object name of the translator kept as a child of the application; finding it by this name lets
// repeated switches reuse one loaded translator.
const char *QtArabicTranslator = "MorvaneQtArabicTranslator";

template <typename T = QWidget>
T *child(QWidget *window, const char *name)
{
    for (QObject *o : findLanguageTargets(window, QLatin1String(name)))
        if (auto *t = qobject_cast<T *>(o))
            return t;
    return nullptr;
}

// Every top-level widget other than the main window, menus and tooltips, whether it is shown or
// not.
QList<QWidget *> otherWindows(QWidget *mainWindow)
{
    QList<QWidget *> out;
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w != mainWindow && !qobject_cast<QMenu *>(w) && w->windowType() != Qt::ToolTip)
            out << w;
    return out;
}

// Windows that follow the language by code declare
// Q_INVOKABLE void setArabic(bool) (or make it a slot).
void callSetArabic(QWidget *w, bool arabic)
{
    // The method is looked up by signature at run time, so a window without an invokable or slot
    // setArabic(bool) is skipped silently; the call runs directly on this thread.
    const QMetaObject *mo = w->metaObject();
    const int i = mo->indexOfMethod("setArabic(bool)");
    if (i >= 0)
        mo->method(i).invoke(w, Qt::DirectConnection, Q_ARG(bool, arabic));
}

// Recursive search through nested layouts; a null layout yields false.
bool inLayout(QLayout *layout, QWidget *w)
{
    if (!layout)
        return false;
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w)
            return true;
        if (inLayout(item->layout(), w))
            return true;
    }
    return false;
}

// A control placed by pixels rather than by a layout.
bool placedByHand(QWidget *w)
{
    // Null, a top-level widget, or a widget held by its parent's layout is not counted as placed
    // by hand.
    return w && w->parentWidget() && !inLayout(w->parentWidget()->layout(), w);
}

// Step 6. With layouts the strip mirrors by itself when the direction
// changes; controls placed by pixels are moved here.
void arrangeTab14(QWidget *window, bool arabic)
{
    // The strip is moved only when all three edits exist and none is in a layout.
    QWidget *p = child(window, "P14ED");
    QWidget *c = child(window, "C14Ed");
    QWidget *d = child(window, "D14Ed");
    if (p && c && d && placedByHand(p) && placedByHand(c) && placedByHand(d)) {
        // Example: with widths 80, 60 and 70, Arabic places P, C and D at x 2, 84 and 146; English
        // places D, C and P the same way.
        const QList<QWidget *> order = arabic ? QList<QWidget *>{p, c, d} : QList<QWidget *>{d, c, p};
        int x = 2;
        for (QWidget *e : order) {
            e->move(x, e->y());
            x += e->width() + 2;
        }
        const std::pair<const char *, QWidget *> captions[] = {{"Plb14", p}, {"CLb14", c}, {"Dlb14", d}};
        for (const auto &[name, edit] : captions) {
            QWidget *lb = child(window, name);
            if (!lb || !placedByHand(lb))
                continue;
            // Example: an edit at x 84 of width 60 with a caption of width 40 puts the caption at
            // x 104 in Arabic and at x 84 in English.
            lb->move(arabic ? edit->x() + edit->width() - lb->width() : edit->x(), lb->y());
        }
        QWidget *plb = child(window, "Plb14");
        QWidget *plb2 = child(window, "Plb142");
        if (plb && plb2 && placedByHand(plb2))
            plb2->move(arabic ? plb->x() - plb2->width() - 2 : plb->x() + plb->width() + 2, plb2->y());
    }

    // The address grid's cells and header follow the reading side. AlignAbsolute stops Qt from
    // mirroring the chosen side back under a right-to-left direction.
    if (auto *grid = child<QAbstractItemView>(window, "AddressGrd")) {
        const Qt::Alignment align = (arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
        grid->setProperty("cellAlignment", int(align));
        // Only a QTableWidget's existing items are realigned one by one; a QTableView only gets
        // its header default.
        if (auto *table = qobject_cast<QTableWidget *>(grid)) {
            table->horizontalHeader()->setDefaultAlignment(align);
            for (int r = 0; r < table->rowCount(); ++r)
                for (int col = 0; col < table->columnCount(); ++col)
                    if (QTableWidgetItem *item = table->item(r, col))
                        item->setTextAlignment(align);
        } else if (auto *table = qobject_cast<QTableView *>(grid)) {
            table->horizontalHeader()->setDefaultAlignment(align);
        }
    }
}

void setButtonText(QWidget *w, const QString &text)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
}

QString widgetText(QWidget *w)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        return b->text();
    if (auto *l = qobject_cast<QLabel *>(w))
        return l->text();
    return {};
}

// The text of the chosen item of a radio group, whatever kind of widget
// holds it.
QString currentItemText(QObject *group)
{
    if (!group)
        return {};
    // Declared items/itemIndex properties win over the object's type, and an out-of-range index
    // gives an empty string. Otherwise the text comes from one of three places: a combo box's
    // current text, a button group's checked button, or the first checked descendant radio button.
    const QVariant items = group->property("items");
    const QVariant index = group->property("itemIndex");
    if (items.isValid() && index.isValid()) {
        const QStringList list = items.toStringList();
        const int i = index.toInt();
        return i >= 0 && i < list.size() ? list.at(i) : QString();
    }
    if (auto *c = qobject_cast<QComboBox *>(group))
        return c->currentText();
    if (auto *g = qobject_cast<QButtonGroup *>(group))
        return g->checkedButton() ? g->checkedButton()->text() : QString();
    if (auto *w = qobject_cast<QWidget *>(group))
        for (QRadioButton *r : w->findChildren<QRadioButton *>())
            if (r->isChecked())
                return r->text();
    return {};
}

// The language keys (Ctrl+A, Ctrl+E) switch the language wherever the focus
// is in the main window: an edit box would otherwise take them as "select
// all" and "end of line", and the user, who types most of the time, could
// not switch from the keyboard.
class LanguageKeys : public QObject {
public:
    // Keys come only from the main-menu Arabic and English commands that have a shortcut, and only
    // the first key combination of each sequence is kept. The filter is installed on the whole
    // application so it sees events for every widget, and it is parented to the window.
    explicit LanguageKeys(QWidget *window) : QObject(window), m_window(window)
    {
        setObjectName(QStringLiteral("LanguageKeys"));
        for (const MenuEntry &e : mainMenuTable())
            if ((e.command == MenuCommand::Arabic || e.command == MenuCommand::English) && !e.shortcut.isEmpty())
                m_keys << QKeySequence(e.shortcut)[0];
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // ShortcutOverride is where a focused widget claims a key for itself. Only such events for
        // widgets inside this window carrying one of the language keys are acted on; everything
        // else passes through untouched.
        if (event->type() != QEvent::ShortcutOverride)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || w->window() != m_window)
            return false;
        const QKeyCombination key = static_cast<QKeyEvent *>(event)->keyCombination();
        if (!m_keys.contains(key))
            return false;
        // Not taken by the widget: the shortcut goes to the menu.
        event->ignore();
        // Ignoring the event and filtering it out keeps the edit box from claiming the key, so Qt
        // dispatches it as the menu action's shortcut.
        return true;
    }

private:
    QWidget *m_window;
    QList<QKeyCombination> m_keys;
};

void ensureLanguageKeys(QWidget *window)
{
    // Searches direct children by name, so calling this on every switch leaves a single filter per
    // window.
    if (!window->findChild<LanguageKeys *>(QStringLiteral("LanguageKeys"), Qt::FindDirectChildrenOnly))
        new LanguageKeys(window);
}

} // namespace

// Names of labels that step 4 shows only in Arabic.
const QStringList &arabicOnlyLabels()
{
    static const QStringList names = {
        QStringLiteral("Opnlar1"), QStringLiteral("Label62"), QStringLiteral("Label65"),
        QStringLiteral("Label28"), QStringLiteral("Label7"), QStringLiteral("Label54"),
        QStringLiteral("Label59"), QStringLiteral("Label75"), QStringLiteral("Label49"),
        QStringLiteral("Label82"), QStringLiteral("Label81"), QStringLiteral("Label61"),
        QStringLiteral("ArabLabel1"), QStringLiteral("Label21"), QStringLiteral("ArabLabel7"),
    };
    return names;
}

// Names of labels that step 4 shows only in English.
const QStringList &englishOnlyLabels()
{
    static const QStringList names = {
        QStringLiteral("Opnlen1"), QStringLiteral("Label63"), QStringLiteral("Label66"),
        QStringLiteral("Label31"), QStringLiteral("Label24"), QStringLiteral("Label53"),
        QStringLiteral("Label60"), QStringLiteral("Label72"), QStringLiteral("Label74"),
        QStringLiteral("Label70"), QStringLiteral("Label68"), QStringLiteral("Label4"),
        QStringLiteral("Label58"),
    };
    return names;
}

const QList<int> &managerTabs()
{
    // TNote page indices that need the manager password; indices at or beyond the tab count are
    // skipped in step 10.
    static const QList<int> tabs = {1, 2, 3, 4, 9, 10, 11, 14};
    return tabs;
}

void SetMyArabic(QWidget *mainWindow, AppState &state, bool arabic,
                 const std::function<bool()> &managerMode)
{
    // 1.
    state.MyArabic = arabic;
    // The language is stored even without a window, so later windows and callers read the right
    // value.
    if (!mainWindow)
        return;
    // Collected once, before anything changes, and used for both step 2 and step 5.
    const QList<QWidget *> others = otherWindows(mainWindow);

    // 2.
    for (QWidget *w : others)
        callSetArabic(w, arabic);

    // 3.
    const Qt::LayoutDirection direction = arabic ? Qt::RightToLeft : Qt::LeftToRight;
    setQtArabicTranslation(arabic);
    QApplication::setLayoutDirection(direction);
    // The main window gets its direction set explicitly as well as the application default,
    // because a widget whose direction was set explicitly does not follow the application's.
    mainWindow->setLayoutDirection(direction);
    // Creates the key filter only on the first switch; later calls find it already present.
    ensureLanguageKeys(mainWindow);

    // 4.
    for (const QString &name : arabicOnlyLabels())
        for (QObject *o : findLanguageTargets(mainWindow, name))
            if (auto *w = qobject_cast<QWidget *>(o))
                w->setVisible(arabic);
    for (const QString &name : englishOnlyLabels())
        for (QObject *o : findLanguageTargets(mainWindow, name))
            if (auto *w = qobject_cast<QWidget *>(o))
                w->setVisible(!arabic);

    // 5.
    applyLanguage(mainWindow, arabic);
    // The other windows' tables are applied with the same list collected above.
    applyLanguageToWindows(others, arabic);

    // 6.
    arrangeTab14(mainWindow, arabic);

    // 7. The button's caption tells whether the details are shown.
    if (QWidget *det = child(mainWindow, "ShowDetBtn")) {
        const QString now = widgetText(det);
        // Any caption other than the two "show" captions counts as shown, so the button keeps
        // meaning "hide" in the new language.
        const bool shown = !(now == QStringLiteral("عرض التفاصيل") || now == QStringLiteral("Show Det."));
        if (shown)
            setButtonText(det, arabic ? QStringLiteral("إخفاء التفاصيل") : QStringLiteral("Hide Det."));
        else
            setButtonText(det, arabic ? QStringLiteral("عرض التفاصيل") : QStringLiteral("Show Det."));
    }

    // 8.
    if (QWidget *pay = child(mainWindow, "PayPrtLb")) {
        // PayPrtLb is read after step 5 has translated it, so the two copies take its new caption.
        const QString text = widgetText(pay);
        for (const char *name : {"CrdPrtLb", "SalPrtLb"})
            if (QWidget *w = child(mainWindow, name))
                setButtonText(w, text);
    }

    // 9.
    auto *tabs = child<QTabWidget>(mainWindow, "TNote");
    // Tab 14 exists only when there are at least 15 tabs; its caption is already translated by
    // step 5.
    if (tabs && tabs->count() > 14)
        if (QWidget *cashDpt = child(mainWindow, "CashDptBtn"))
            cashDpt->setToolTip(tabs->tabText(14));
    if (QWidget *label1 = child(mainWindow, "Label1")) {
        QObject *billPrice = nullptr;
        const QList<QObject *> found = findLanguageTargets(mainWindow, QStringLiteral("BillPrice"));
        // Only the first object named BillPrice is used. When no item is chosen, Label1 is set to
        // empty text.
        if (!found.isEmpty())
            billPrice = found.first();
        if (billPrice)
            setButtonText(label1, currentItemText(billPrice));
    }

    // 10. Disabling the current page would make Qt move to another page
    // behind the tab switch's back; the page stays where it was.
    if (tabs) {
        // Blocks TNote's signals, such as currentChanged, while tabs are enabled and disabled, and
        // while the current page is restored below.
        const QSignalBlocker block(tabs);
        const int current = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i)
            tabs->setTabEnabled(i, true);
        // A missing managerMode callback counts as not in manager mode, so the manager tabs are
        // disabled.
        if (!(managerMode && managerMode()))
            for (int i : managerTabs())
                if (i < tabs->count())
                    tabs->setTabEnabled(i, false);
        // If disabling moved the current page, it is put back; the blocker keeps this from
        // reaching listeners as a page change.
        if (tabs->currentIndex() != current)
            tabs->setCurrentIndex(current);
    }
}

bool setQtArabicTranslation(bool arabic)
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!app)
        return false;
    // The "installed" dynamic property on the translator records whether it is currently
    // installed, so repeated calls neither reload the file nor install it twice.
    auto *tr = app->findChild<QTranslator *>(QLatin1String(QtArabicTranslator), Qt::FindDirectChildrenOnly);
    const bool installed = tr && tr->property("installed").toBool();
    // Qt posts the language change to every window; delivering it now lets
    // the open windows' Qt texts change with the rest of the switch.
    auto deliver = [] { QCoreApplication::sendPostedEvents(nullptr, QEvent::LanguageChange); };
    // For English, the translator is removed and the change delivered only if it was installed;
    // the result is false either way.
    if (!arabic) {
        if (installed) {
            QCoreApplication::removeTranslator(tr);
            tr->setProperty("installed", false);
            deliver();
        }
        return false;
    }
    if (installed)
        return true;
    // A translator left uninstalled by an earlier English switch is reused without loading the
    // file again.
    if (!tr) {
        tr = new QTranslator(app);
        tr->setObjectName(QLatin1String(QtArabicTranslator));
        // If loading fails, the object is deleted, so the next Arabic switch tries to load again.
        if (!tr->load(QStringLiteral("qtbase_ar"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
            // Without the translation package Qt's buttons stay English;
            // everything of our own is still Arabic.
            delete tr;
            return false;
        }
    }
    // The property follows the install result, and the language change is delivered even when
    // installing failed.
    const bool ok = QCoreApplication::installTranslator(tr);
    tr->setProperty("installed", ok);
    deliver();
    return ok;
}

QFont interfaceFont(const QFont &base)
{
    // Families are kept in this preference order, matched without regard to case. For example,
    // with only Amiri and Noto Sans installed, the list is Noto Sans, Amiri.
    const QStringList wanted = {QStringLiteral("Noto Sans"), QStringLiteral("Noto Sans Arabic"),
                                QStringLiteral("Noto Naskh Arabic"), QStringLiteral("Amiri")};
    const QStringList installed = QFontDatabase::families();
    QStringList families;
    for (const QString &f : wanted)
        if (installed.contains(f, Qt::CaseInsensitive))
            families << f;
    if (families.isEmpty())
        return base;
    QFont font = base;
    font.setFamilies(families);
    return font;
}

void applyInterfaceFont()
{
    // Only a widget application gets the font; a plain QCoreApplication, or none, leaves fonts
    // alone.
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::setFont(interfaceFont(QApplication::font()));
}

// ------------------------------------------------------------ LanguageSwitch

LanguageSwitch::LanguageSwitch(QWidget *mainWindow, AppState &state, std::function<bool()> managerMode,
                               std::function<void()> reenterTab, QObject *parent)
    : QObject(parent), m_window(mainWindow), m_state(state),
      m_managerMode(std::move(managerMode)), m_reenterTab(std::move(reenterTab))
{
    setObjectName(QStringLiteral("LanguageSwitch"));
}

QStringList LanguageSwitch::wire()
{
    QStringList missing;
    // Without a window nothing is connected and no names are reported missing.
    if (!m_window)
        return missing;
    if (auto *b = child<QAbstractButton>(m_window, "ArEn"))
        connect(b, &QAbstractButton::clicked, this, &LanguageSwitch::ArEnClick, Qt::UniqueConnection);
    else
        missing << QStringLiteral("ArEn");
    const std::pair<const char *, bool> items[] = {
        {"Arabic1", true}, {"ArMenu", true}, {"English1", false}, {"EnMenu", false}};
    // Arabic1 and ArMenu go to ArabicMenuClick, English1 and EnMenu to EnglishMenuClick. Each
    // missing action is reported by name, and the others are still connected.
    for (const auto &[name, arabic] : items) {
        auto *a = child<QAction>(m_window, name);
        if (!a) {
            missing << QLatin1String(name);
            continue;
        }
        if (arabic)
            connect(a, &QAction::triggered, this, &LanguageSwitch::ArabicMenuClick, Qt::UniqueConnection);
        else
            connect(a, &QAction::triggered, this, &LanguageSwitch::EnglishMenuClick, Qt::UniqueConnection);
    }
    return missing;
}

void LanguageSwitch::apply(bool arabic)
{
    SetMyArabic(m_window, m_state, arabic, m_managerMode);
}

void LanguageSwitch::ArEnClick()
{
    if (m_window) {
        // isVisibleTo(m_window) counts the panel as shown even while the window itself is hidden.
        if (QWidget *allPay = child(m_window, "AllPayPanel"); allPay && allPay->isVisibleTo(m_window)) {
            if (closeAllPayPanel)
                closeAllPayPanel();
            else
                allPay->hide();
        }
        auto *qesto = child<QCheckBox>(m_window, "QestoChk");
        // The customer-specific bill layout prints English only.
        m_state.MyArabic = (qesto && qesto->isChecked()) ? false : !m_state.MyArabic;
    } else {
        m_state.MyArabic = !m_state.MyArabic;
    }
    apply(m_state.MyArabic);
    // The current tab is entered again only after the whole language change has been applied.
    if (m_reenterTab)
        m_reenterTab();
}

void LanguageSwitch::ArabicMenuClick()
{
    // Setting false first makes ArEnClick's flip land on Arabic; a checked QestoChk still forces
    // English.
    m_state.MyArabic = false;
    ArEnClick();
}

void LanguageSwitch::EnglishMenuClick()
{
    // Setting true first makes ArEnClick's flip land on English.
    m_state.MyArabic = true;
    ArEnClick();
}
