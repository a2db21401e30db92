/*
 * Applies the rows of a window's language table to the window's objects. Each row's object name is
 * resolved by a Finder (the window's own name, a dotted path, or a lookup in an index of named
 * objects built once per Finder), then handleRow dispatches on the lower-cased property to a
 * setter for that kind of value. Every setter takes an `apply` flag: with false it only reports
 * whether the target would take the value, which lets missingTargets and unappliedRows check a
 * table without changing the window. Pop-up rows store the menu name on the target and wire a
 * context-menu handler once; the menu is looked up again each time it is requested.
 */
#include "ui/gui/LanguageApplier.h"

#include "ui/gui/Mnemonics.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMetaProperty>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QTreeWidget>

namespace {

// Titles a columns row set on a view, kept so that a model given to the view later can receive
// them through reapplyColumnTitles.
const char *ColumnsProperty = "columns";
// The menu name a popup row gave the target; read at request time, so a later row changes the menu
// without rewiring.
const char *PopupProperty = "popupMenu";
// Set once the context-menu connection exists, so that applying the table again on each language
// switch does not connect a second handler.
const char *PopupWiredProperty = "_languagePopupWired";

// A window's own widgets, actions and menus: the search does not go into
// other windows (dialogs parented to the main window have their own tables),
// but it does go into pop-up menus, which Qt also makes windows.
bool searchable(QObject *o)
{
    // Non-widgets (actions, models, button groups) are always searched; a widget that is a window
    // is skipped unless it is a menu.
    auto *w = qobject_cast<QWidget *>(o);
    return !w || !w->isWindow() || qobject_cast<QMenu *>(w);
}

// Indexes every named searchable object under its name, duplicates included; a skipped window is
// not entered, so nothing inside it is indexed.
void collectAll(QObject *o, QMultiHash<QString, QPointer<QObject>> &index)
{
    for (QObject *c : o->children()) {
        if (!searchable(c))
            continue;
        // Unnamed objects are not indexed, but the walk still goes into their children.
        if (!c->objectName().isEmpty())
            index.insert(c->objectName(), c);
        collectAll(c, index);
    }
}

// The same walk for a single name; used inside the outer part of a dotted name and to find a
// pop-up menu.
void collectNamed(QObject *o, const QString &name, QList<QObject *> &out)
{
    for (QObject *c : o->children()) {
        if (!searchable(c))
            continue;
        if (c->objectName() == name)
            out << c;
        collectNamed(c, name, out);
    }
}

bool isWindowName(const QWidget *window, const QString &name)
{
    if (name.isEmpty())
        return false;
    if (name == window->objectName())
        return true;
    const QString cls = QString::fromLatin1(window->metaObject()->className());
    // A leading 'T' on the class name is optional: a window of class "TStoreForm" answers to both
    // "TStoreForm" and "StoreForm".
    return name == cls || (cls.startsWith(QLatin1Char('T')) && name == cls.mid(1));
}

// Looks names up in one window; builds its index on first use so that a
// whole table costs one walk over the window.
class Finder {
public:
    explicit Finder(QWidget *window) : m_window(window) {}

    QList<QObject *> find(const QString &name)
    {
        if (isWindowName(m_window, name))
            return {m_window};
        // Only the first dot splits, and only when it is not the first character: "A.B.C" looks up
        // "A", then "B.C" inside each object found.
        const int dot = name.indexOf(QLatin1Char('.'));
        if (dot > 0) {
            QList<QObject *> out;
            for (QObject *outer : find(name.left(dot))) {
                const QString inner = name.mid(dot + 1);
                // Another window gets a Finder of its own, so its name or class matches and a
                // further dot splits again; inside an ordinary object the rest of the name is
                // matched whole.
                if (auto *w = qobject_cast<QWidget *>(outer); w && w->isWindow() && w != m_window) {
                    Finder sub(w);
                    out += sub.find(inner);
                } else {
                    collectNamed(outer, inner, out);
                }
            }
            return out;
        }
        // The index is built on the first plain lookup and never refreshed, so controls created
        // after that are not found through this Finder.
        if (!m_indexed) {
            collectAll(m_window, m_index);
            m_indexed = true;
        }
        // Applying a row may rebuild controls (radio items): only live
        // objects count. QMultiHash gives the last inserted first.
        QList<QObject *> out;
        const QList<QPointer<QObject>> found = m_index.values(name);
        // Walking the hash's values backwards gives them in the order they were inserted, which is
        // the walk order, parents before their children.
        for (auto it = found.crbegin(); it != found.crend(); ++it)
            if (*it)
                out << it->data();
        return out;
    }

private:
    QWidget *m_window;
    QMultiHash<QString, QPointer<QObject>> m_index;
    bool m_indexed = false;
};

// Case and surrounding spaces do not matter; anything else, empty included, is false: " Yes "
// gives true, "2" gives false.
bool truth(const QString &v)
{
    const QString t = v.trimmed().toLower();
    return t == QLatin1String("1") || t == QLatin1String("true") || t == QLatin1String("yes");
}

QStringList splitList(const QString &v)
{
    // An empty value gives no items rather than one empty item; "A||B" still gives three items,
    // the middle one empty.
    return v.isEmpty() ? QStringList() : v.split(QLatin1Char('|'));
}

// A Q_PROPERTY the class declares (not a dynamic one).
QMetaProperty declared(const QObject *o, const char *name)
{
    const QMetaObject *mo = o->metaObject();
    // Dynamic properties are not in the meta-object, so for them the index is -1 and an invalid
    // QMetaProperty comes back.
    const int i = mo->indexOfProperty(name);
    return i >= 0 ? mo->property(i) : QMetaProperty();
}

// Shows or hides a menu bar, a menu (through its action) or an action.
bool setShown(QObject *o, bool shown, bool apply)
{
    // A menu is tested before the general widget case because menus are windows; hiding its action
    // removes it from the menu bar or parent menu.
    if (auto *m = qobject_cast<QMenu *>(o)) {
        if (apply)
            m->menuAction()->setVisible(shown);
        return true;
    }
    if (auto *w = qobject_cast<QWidget *>(o)) {
        // Other windows count as taking the row but are never shown or hidden here.
        if (apply && !w->isWindow())
            w->setVisible(shown);
        return true;
    }
    if (auto *a = qobject_cast<QAction *>(o)) {
        if (apply)
            a->setVisible(shown);
        return true;
    }
    return false;
}

// Branch order matters: a menu is a window too and must reach its caption before the window-title
// branch. False means no branch matched, which handleRow reports as not applicable.
bool setText(QObject *t, const QString &v, bool apply)
{
    if (auto *b = qobject_cast<QAbstractButton *>(t)) {
        if (apply) setCaption(b, v);
    } else if (auto *l = qobject_cast<QLabel *>(t)) {
        if (apply) l->setText(v);
    } else if (auto *g = qobject_cast<QGroupBox *>(t)) {
        if (apply) g->setTitle(v);
    } else if (auto *a = qobject_cast<QAction *>(t)) {
        if (apply) setCaption(a, v);
    } else if (auto *m = qobject_cast<QMenu *>(t)) {
        if (apply) setCaption(m->menuAction(), v);
    } else if (auto *e = qobject_cast<QLineEdit *>(t)) {
        if (apply) e->setText(v);
    } else if (auto *te = qobject_cast<QTextEdit *>(t)) {
        if (apply) te->setPlainText(v);
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(t)) {
        if (apply) pe->setPlainText(v);
    } else if (auto *w = qobject_cast<QWidget *>(t); w && w->isWindow()) {
        if (apply) w->setWindowTitle(v);
    } else if (QMetaProperty p = declared(t, "text"); p.isValid() && p.isWritable()) {
        if (apply) p.write(t, v);
    } else {
        return false;
    }
    return true;
}

// Any widget that is not a group box or menu gets its window title set, whether or not it is a
// window.
bool setTitle(QObject *t, const QString &v, bool apply)
{
    if (auto *g = qobject_cast<QGroupBox *>(t)) {
        if (apply) g->setTitle(v);
    } else if (auto *m = qobject_cast<QMenu *>(t)) {
        if (apply) setCaption(m->menuAction(), v);
    } else if (auto *a = qobject_cast<QAction *>(t)) {
        if (apply) setCaption(a, v);
    } else if (auto *w = qobject_cast<QWidget *>(t)) {
        if (apply) w->setWindowTitle(v);
    } else if (QMetaProperty p = declared(t, "title"); p.isValid() && p.isWritable()) {
        if (apply) p.write(t, v);
    } else {
        return false;
    }
    return true;
}

bool setToolTip(QObject *t, const QString &v, bool apply)
{
    if (auto *w = qobject_cast<QWidget *>(t)) {
        if (apply) w->setToolTip(v);
    } else if (auto *a = qobject_cast<QAction *>(t)) {
        if (apply) a->setToolTip(v);
    } else {
        return false;
    }
    return true;
}

bool setItems(QObject *t, const QStringList &items, bool apply)
{
    // A declared items property is tried first, so a custom radio group with one takes the list
    // whole, before the combo, list and button cases.
    if (QMetaProperty p = declared(t, "items"); p.isValid() && p.isWritable()) {
        if (apply) p.write(t, items);
        return true;
    }
    if (auto *c = qobject_cast<QComboBox *>(t)) {
        if (apply) {
            // Texts are replaced in place, surplus items dropped from the end, with signals
            // blocked throughout; the saved index is restored only if still in range: current 3
            // with two new items gives -1.
            const int current = c->currentIndex();
            const QSignalBlocker block(c);
            for (int i = 0; i < items.size(); ++i) {
                if (i < c->count())
                    c->setItemText(i, items.at(i));
                else
                    c->addItem(items.at(i));
            }
            while (c->count() > items.size())
                c->removeItem(c->count() - 1);
            c->setCurrentIndex(current < c->count() ? current : -1);
        }
        return true;
    }
    if (auto *l = qobject_cast<QListWidget *>(t)) {
        if (apply) {
            for (int i = 0; i < items.size(); ++i) {
                if (i < l->count())
                    l->item(i)->setText(items.at(i));
                else
                    l->addItem(items.at(i));
            }
            while (l->count() > items.size())
                delete l->takeItem(l->count() - 1);
        }
        return true;
    }
    if (auto *g = qobject_cast<QButtonGroup *>(t)) {
        QList<QAbstractButton *> buttons = g->buttons();
        // Buttons are ordered by their group id, so the first item goes to the lowest id; a group
        // without buttons does not take the row.
        std::sort(buttons.begin(), buttons.end(), [g](QAbstractButton *a, QAbstractButton *b) {
            return g->id(a) < g->id(b);
        });
        if (apply)
            for (int i = 0; i < items.size() && i < buttons.size(); ++i)
                setCaption(buttons.at(i), items.at(i));
        return !buttons.isEmpty();
    }
    if (auto *w = qobject_cast<QWidget *>(t)) {
        // A plain group of radio buttons: their captions in order.
        const QList<QRadioButton *> radios = w->findChildren<QRadioButton *>();
        if (radios.isEmpty())
            return false;
        if (apply)
            for (int i = 0; i < items.size() && i < radios.size(); ++i)
                setCaption(radios.at(i), items.at(i));
        return true;
    }
    return false;
}

void setModelColumns(QAbstractItemModel *model, const QStringList &titles)
{
    if (!model)
        return;
    // Only existing columns are titled: with 3 columns and 5 titles, the last 2 titles are
    // dropped.
    for (int i = 0; i < titles.size() && i < model->columnCount(); ++i)
        model->setHeaderData(i, Qt::Horizontal, titles.at(i), Qt::DisplayRole);
}

bool setColumns(QObject *t, const QStringList &titles, bool apply)
{
    if (auto *tw = qobject_cast<QTableWidget *>(t)) {
        if (apply) {
            // A table widget with no columns gets one per title; otherwise its existing count
            // limits how many are set.
            if (tw->columnCount() == 0)
                tw->setColumnCount(int(titles.size()));
            for (int i = 0; i < titles.size() && i < tw->columnCount(); ++i) {
                if (QTableWidgetItem *h = tw->horizontalHeaderItem(i))
                    h->setText(titles.at(i));
                else
                    tw->setHorizontalHeaderItem(i, new QTableWidgetItem(titles.at(i)));
            }
            tw->setProperty(ColumnsProperty, titles);
        }
        return true;
    }
    if (auto *tr = qobject_cast<QTreeWidget *>(t)) {
        if (apply) {
            tr->setHeaderLabels(titles);
            tr->setProperty(ColumnsProperty, titles);
        }
        return true;
    }
    if (auto *v = qobject_cast<QAbstractItemView *>(t)) {
        if (apply) {
            // Titles are stored before the model is touched, so a view with no model yet still
            // keeps them for later.
            v->setProperty(ColumnsProperty, titles);
            setModelColumns(v->model(), titles);
        }
        return true;
    }
    if (auto *m = qobject_cast<QAbstractItemModel *>(t)) {
        if (apply)
            setModelColumns(m, titles);
        return true;
    }
    return false;
}

bool setColor(QObject *t, const QString &v, bool apply)
{
    // An unparsable colour fails even when only checking, so unappliedRows lists it.
    const QColor color = QColor::fromString(v.trimmed());
    if (!color.isValid())
        return false;
    if (auto *w = qobject_cast<QWidget *>(t)) {
        if (apply) {
            QPalette pal = w->palette();
            // Three roles are set so that labels, edits and buttons all show the colour.
            pal.setColor(QPalette::WindowText, color);
            pal.setColor(QPalette::Text, color);
            pal.setColor(QPalette::ButtonText, color);
            w->setPalette(pal);
        }
        return true;
    }
    // Without a palette, a declared color or fontColor property is written; failing both, a
    // dynamic "color" property. Such objects always take the row.
    if (apply) {
        for (const char *name : {"color", "fontColor"}) {
            if (QMetaProperty p = declared(t, name); p.isValid() && p.isWritable()) {
                p.write(t, color);
                return true;
            }
        }
        t->setProperty("color", color);
    }
    return true;
}

bool setFormat(QObject *t, const QString &v, bool apply)
{
    // Never rejects a row; whatever the target, the value as written is kept in the dynamic
    // "format" property.
    if (apply) {
        if (auto *d = qobject_cast<QDateTimeEdit *>(t))
            d->setDisplayFormat(qtDateFormat(v));
        else if (QMetaProperty p = declared(t, "displayFormat"); p.isValid() && p.isWritable())
            p.write(t, v);
        t->setProperty("format", v);
    }
    return true;
}

bool setTab(QObject *t, int index, const QString &v, bool apply)
{
    if (auto *tw = qobject_cast<QTabWidget *>(t)) {
        // A page number outside the widget's tabs does not apply.
        if (index < 0 || index >= tw->count())
            return false;
        if (apply)
            setTabCaption(tw->tabBar(), index, v);
        return true;
    }
    if (auto *tb = qobject_cast<QTabBar *>(t)) {
        if (index < 0 || index >= tb->count())
            return false;
        if (apply)
            setTabCaption(tb, index, v);
        return true;
    }
    return false;
}

QMenu *findMenuFrom(QWidget *from, const QString &name)
{
    if (!from || name.isEmpty())
        return nullptr;
    QList<QObject *> found;
    // The search starts from the target's top-level window and takes the first menu of that name,
    // so the menu must live in the same window as the target.
    collectNamed(from->window(), name, found);
    for (QObject *o : found)
        if (auto *m = qobject_cast<QMenu *>(o))
            return m;
    return nullptr;
}

bool setPopup(QWidget *target, const QString &menuName, bool apply)
{
    // Checking never fails here; whether the named menu exists is checked by handleRow.
    if (!apply)
        return true;
    target->setProperty(PopupProperty, menuName);
    if (!target->property(PopupWiredProperty).toBool()) {
        target->setProperty(PopupWiredProperty, true);
        target->setContextMenuPolicy(Qt::CustomContextMenu);
        // The target is also the connection's context, so the handler goes with the target; the
        // menu name is read at each request.
        QObject::connect(target, &QWidget::customContextMenuRequested, target, [target](const QPoint &pos) {
            if (QMenu *menu = languagePopupMenu(target))
                menu->popup(target->mapToGlobal(pos));
        });
    }
    return true;
}

struct Outcome {
    RowResult result = RowResult::Applied;
    QString reason;
    QStringList missing;   // names not found
};

Outcome handleRow(QWidget *window, Finder &finder, const LanguageRow &row, bool arabic, bool apply)
{
    Outcome out;
    // Even menu and popup rows need their own object to exist before anything else is looked at.
    const QList<QObject *> targets = finder.find(row.object);
    if (targets.isEmpty()) {
        out.result = RowResult::MissingTarget;
        out.reason = QStringLiteral("no such object");
        out.missing << row.object;
        return out;
    }
    // Known properties match in any case; the fallback below uses the property as written, since
    // declared property names are case-sensitive.
    const QString prop = row.property.toLower();
    const QString &v = row.value(arabic);

    if (prop == QLatin1String("menu") || prop == QLatin1String("popup")) {
        // The row names the menu of each language: one is shown, the other
        // hidden (a main menu) or the chosen one is used (a pop-up).
        const QString &other = row.value(!arabic);
        // With Arabic value "MenuAr" and English value "MenuEn", choosing Arabic hides MenuEn and
        // shows MenuAr; equal values hide nothing.
        QList<QObject *> chosen = finder.find(v);
        QList<QObject *> others = other == v ? QList<QObject *>() : finder.find(other);
        if (chosen.isEmpty())
            out.missing << v;
        // An empty other value is not a missing name.
        if (!other.isEmpty() && other != v && others.isEmpty())
            out.missing << other;
        if (!out.missing.isEmpty()) {
            out.result = RowResult::MissingTarget;
            out.reason = QStringLiteral("no menu ") + out.missing.join(QLatin1String(", "));
            return out;
        }
        // For a menu row the row's own targets are not changed; only the chosen and other menus
        // are.
        if (prop == QLatin1String("menu")) {
            for (QObject *o : others)
                setShown(o, false, apply);
            for (QObject *o : chosen)
                setShown(o, true, apply);
            return out;
        }
        bool any = false;
        // Each widget target takes the menu name; non-widget targets are skipped, and the row
        // fails only when there is no widget at all.
        for (QObject *t : targets)
            if (auto *w = qobject_cast<QWidget *>(t))
                any = setPopup(w, v, apply) || any;
        if (!any) {
            out.result = RowResult::NotApplicable;
            out.reason = QStringLiteral("a pop-up menu needs a widget");
        }
        return out;
    }

    for (QObject *t : targets) {
        bool ok = false;
        if (prop == QLatin1String("text"))
            ok = setText(t, v, apply);
        else if (prop == QLatin1String("title"))
            ok = setTitle(t, v, apply);
        else if (prop == QLatin1String("tooltip") || prop == QLatin1String("hint"))
            ok = setToolTip(t, v, apply);
        else if (prop == QLatin1String("items"))
            ok = setItems(t, splitList(v), apply);
        else if (prop == QLatin1String("columns"))
            ok = setColumns(t, splitList(v), apply);
        else if (prop == QLatin1String("visible"))
            ok = setShown(t, truth(v), apply);
        else if (prop == QLatin1String("rtl")) {
            if (auto *w = qobject_cast<QWidget *>(t)) {
                if (apply)
                    w->setLayoutDirection(truth(v) ? Qt::RightToLeft : Qt::LeftToRight);
                ok = true;
            }
        } else if (prop == QLatin1String("color"))
            ok = setColor(t, v, apply);
        else if (prop == QLatin1String("format"))
            ok = setFormat(t, v, apply);
        else if (prop.startsWith(QLatin1String("tab")) && prop.size() > 3) {
            bool isNumber = false;
            const int index = prop.mid(3).toInt(&isNumber);
            ok = isNumber && setTab(t, index, v, apply);
        } else {
            const QByteArray name = row.property.toLatin1();
            if (QMetaProperty p = declared(t, name.constData()); p.isValid() && p.isWritable()) {
                ok = true;
                if (apply)
                    ok = p.write(t, v);
            }
        }
        // With several targets, one failure marks the row not applicable even if other targets
        // took it.
        if (!ok) {
            out.result = RowResult::NotApplicable;
            out.reason = QStringLiteral("%1 (%2) does not take \"%3\"")
                             .arg(t->objectName(), QString::fromLatin1(t->metaObject()->className()), row.property);
        }
    }
    Q_UNUSED(window);
    return out;
}

} // namespace

QString languageTableName(const QWidget *window)
{
    if (!window)
        return {};
    const QString cls = QString::fromLatin1(window->metaObject()->className());
    const QString name = window->objectName();
    // Class "TStoreForm" with object name "StoreForm" tries "TStoreForm", "StoreForm", then
    // "TStoreForm" again; an empty object name yields "T", which is skipped.
    for (const QString &candidate : {cls, name, QStringLiteral("T") + name})
        if (!candidate.isEmpty() && candidate != QLatin1String("T") && LanguageTable::exists(candidate))
            return candidate;
    return {};
}

RowResult applyLanguageRow(QWidget *window, const LanguageRow &row, bool arabic)
{
    // A fresh Finder per call, so each single row costs its own walk over the window.
    Finder finder(window);
    return handleRow(window, finder, row, arabic, true).result;
}

void applyLanguage(QWidget *window, const LanguageTable &table, bool arabic)
{
    if (!window)
        return;
    // One Finder for the whole table: the window is walked once; objects deleted by an earlier row
    // drop out, but objects a row creates are not found by later rows.
    Finder finder(window);
    for (const LanguageRow &row : table.rows())
        handleRow(window, finder, row, arabic, true);
}

bool applyLanguage(QWidget *window, bool arabic)
{
    const QString name = languageTableName(window);
    if (name.isEmpty())
        return false;
    applyLanguage(window, LanguageTable::fromResource(name), arabic);
    return true;
}

int applyLanguageToWindows(const QList<QWidget *> &windows, bool arabic)
{
    // An empty list means every top-level widget of the application.
    const QList<QWidget *> list = windows.isEmpty() ? QApplication::topLevelWidgets() : windows;
    int count = 0;
    for (QWidget *w : list) {
        // Pop-up menus and tool tips are windows too; they have no tables.
        if (!w || qobject_cast<QMenu *>(w))
            continue;
        // Only windows that have a table are counted.
        if (applyLanguage(w, arabic))
            ++count;
    }
    return count;
}

QStringList missingTargets(QWidget *window, const LanguageTable &table)
{
    QStringList missing;
    Finder finder(window);
    for (const LanguageRow &row : table.rows()) {
        // Checked with the Arabic values; menu and popup rows also look up the English value when
        // it differs, so both languages' menus are checked. Each name is listed once.
        const Outcome o = handleRow(window, finder, row, true, false);
        for (const QString &m : o.missing)
            if (!missing.contains(m))
                missing << m;
    }
    return missing;
}

QStringList missingTargets(QWidget *window)
{
    return missingTargets(window, LanguageTable::fromResource(languageTableName(window)));
}

QStringList unappliedRows(QWidget *window, const LanguageTable &table)
{
    QStringList problems;
    Finder finder(window);
    for (const LanguageRow &row : table.rows()) {
        // Also checked with the Arabic values; rows are reported with the source line the row
        // carries.
        const Outcome o = handleRow(window, finder, row, true, false);
        if (o.result != RowResult::Applied)
            problems << QStringLiteral("line %1: %2 %3: %4").arg(row.line).arg(row.object, row.property, o.reason);
    }
    return problems;
}

void reapplyColumnTitles(QAbstractItemView *view)
{
    // A view that never had a columns row has an empty list, so no header changes.
    if (view)
        setModelColumns(view->model(), view->property(ColumnsProperty).toStringList());
}

QMenu *languagePopupMenu(QWidget *target)
{
    // The stored name is resolved on each call, so a menu added or renamed since is found.
    return target ? findMenuFrom(target, target->property(PopupProperty).toString()) : nullptr;
}

QList<QObject *> findLanguageTargets(QWidget *window, const QString &name)
{
    Finder finder(window);
    return finder.find(name);
}
