/*
 * Walks the object tree of each given window and writes one compact JSON line for every named
 * widget or action, then repeats this for every dialog the window owns. uiDumpLines() feeds each
 * window to describeWithDialogs(), which skips windows already described and recurses into owned
 * dialogs. describeWindow() and walk() visit the children, and describeWidget() or
 * describeAction() fill in each object's fields. Captions are read through markedCaption(), so
 * Arabic marks appear even where they are drawn without them. dumpUi() joins the lines into a
 * file, and uiDumpRequest() reads the command-line options.
 */
#include "ui/gui/UiDump.h"
#include "ui/gui/Mnemonics.h"
#include "data/TextFile.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFile>
#include <QGroupBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSaveFile>
#include <QSet>
#include <QTabWidget>
#include <QTextEdit>

namespace {

QJsonArray toArray(const QStringList &list)
{
    QJsonArray a;
    for (const QString &s : list)
        a.append(s);
    return a;
}

// A box of radio buttons without a declared item list.
bool isRadioGroup(QWidget *w)
{
    // Only radio buttons that are direct children count; a group holding them deeper down is not a
    // radio group here.
    return qobject_cast<QGroupBox *>(w) && !w->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly).isEmpty();
}

// A window of ours is named by its form class, the name the books give the
// screen (TStoreForm, TNewInvForm), whatever its object name ("NewInvForm",
// which its language table addresses); a plain Qt window by its object name.
QString windowName(const QWidget *w)
{
    const QString cls = QString::fromLatin1(w->metaObject()->className());
    // A Qt class is recognised by "Q" plus an upper-case letter: a QDialog named "x" gives "x",
    // TStoreForm gives "TStoreForm", and an unnamed QDialog falls back to "QDialog".
    const bool qtClass = cls.size() > 1 && cls.at(0) == QLatin1Char('Q') && cls.at(1).isUpper();
    if (!qtClass || w->objectName().isEmpty())
        return cls;
    return w->objectName();
}

// A child window described as a window of its own: a dialog, not a pop-up
// (menus, the lists of combo boxes) nor a tool tip.
bool isOwnWindow(const QWidget *w)
{
    // Menus are excluded by type because a menu is itself a window.
    if (!w->isWindow() || qobject_cast<const QMenu *>(w))
        return false;
    const Qt::WindowType type = w->windowType();
    return type != Qt::Popup && type != Qt::ToolTip && type != Qt::SplashScreen;
}

// The windows `window` owns directly (a dialog's own dialogs are owned by
// it), in the order they were made.
QList<QWidget *> ownedWindows(QWidget *window)
{
    QList<QWidget *> owned;
    // findChildren is recursive. The owner check keeps a dialog's own dialogs out;
    // describeWithDialogs reaches them through that dialog.
    for (QWidget *w : window->findChildren<QWidget *>())
        if (isOwnWindow(w) && w->parentWidget() && w->parentWidget()->window() == window)
            owned << w;
    return owned;
}

void describeWidget(QWidget *w, QWidget *window, QJsonObject &o)
{
    // isVisibleTo tells whether the widget shows once its window shows, even while the window is
    // hidden; the window itself is reported visible.
    o[QStringLiteral("visible")] = w == window ? true : w->isVisibleTo(window);
    o[QStringLiteral("enabled")] = w->isEnabled();
    o[QStringLiteral("rtl")] = w->layoutDirection() == Qt::RightToLeft;
    if (!w->toolTip().isEmpty())
        o[QStringLiteral("tooltip")] = w->toolTip();

    QString text;
    bool hasText = true;
    if (auto *m = qobject_cast<QMenu *>(w)) {
        text = markedCaption(m);
        // A closed pop-up menu widget is hidden, so visibility and enabling come from its
        // menuAction instead.
        o[QStringLiteral("visible")] = m->menuAction()->isVisible();
        o[QStringLiteral("enabled")] = m->menuAction()->isEnabled();
    } else if (w == window || w->isWindow()) {
        text = w->windowTitle();
    } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
        text = markedCaption(b);
    } else if (auto *l = qobject_cast<QLabel *>(w)) {
        text = l->text();
    } else if (auto *g = qobject_cast<QGroupBox *>(w)) {
        text = g->title();
    } else if (auto *e = qobject_cast<QLineEdit *>(w)) {
        // A password or other masked edit gets no "text" key at all.
        if (e->echoMode() == QLineEdit::Normal)
            text = e->text();
        else
            hasText = false;
    } else if (auto *d = qobject_cast<QDateTimeEdit *>(w)) {
        text = d->text();
        o[QStringLiteral("format")] = d->displayFormat();
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        text = c->currentText();
    } else if (auto *te = qobject_cast<QTextEdit *>(w)) {
        text = te->toPlainText();
    } else if (auto *pe = qobject_cast<QPlainTextEdit *>(w)) {
        text = pe->toPlainText();
    } else {
        hasText = false;
    }
    if (hasText)
        o[QStringLiteral("text")] = text;

    // Radio groups, combo boxes and lists: their items; grids: their column
    // titles.
    QStringList items;
    bool hasItems = false;
    const QVariant declaredItems = w->property("items");
    // property() also finds dynamic properties; indexOfProperty requires "items" to be a declared
    // property.
    if (declaredItems.isValid() && w->metaObject()->indexOfProperty("items") >= 0) {
        items = declaredItems.toStringList();
        hasItems = true;
    } else if (auto *c = qobject_cast<QComboBox *>(w)) {
        for (int i = 0; i < c->count(); ++i)
            items << c->itemText(i);
        hasItems = true;
    } else if (auto *lw = qobject_cast<QListWidget *>(w)) {
        for (int i = 0; i < lw->count(); ++i)
            items << lw->item(i)->text();
        hasItems = true;
    } else if (auto *v = qobject_cast<QAbstractItemView *>(w)) {
        QStringList columns;
        // Model headers win whenever the model has columns; otherwise a "columns" property is
        // used. A view always gets a "columns" key, even an empty one.
        if (QAbstractItemModel *m = v->model(); m && m->columnCount() > 0) {
            for (int i = 0; i < m->columnCount(); ++i)
                columns << m->headerData(i, Qt::Horizontal, Qt::DisplayRole).toString();
        } else {
            columns = v->property("columns").toStringList();
        }
        o[QStringLiteral("columns")] = toArray(columns);
    } else if (isRadioGroup(w)) {
        for (QRadioButton *r : w->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
            items << markedCaption(r);
        hasItems = true;
    }
    if (hasItems)
        o[QStringLiteral("items")] = toArray(items);
}

void describeAction(QAction *a, QJsonObject &o)
{
    o[QStringLiteral("visible")] = a->isVisible();
    o[QStringLiteral("enabled")] = a->isEnabled();
    o[QStringLiteral("text")] = markedCaption(a);
    o[QStringLiteral("shortcut")] = a->shortcut().toString(QKeySequence::PortableText);
    // An action without a tool tip of its own reports its text without "&", so that value is left
    // out.
    if (!a->toolTip().isEmpty() && a->toolTip() != QString(a->text()).remove(QLatin1Char('&')))
        o[QStringLiteral("tooltip")] = a->toolTip();
}

QString line(const QJsonObject &o)
{
    return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact));
}

void walk(QObject *object, QWidget *window, QStringList &out)
{
    auto *w = qobject_cast<QWidget *>(object);
    auto *a = qobject_cast<QAction *>(object);
    // Unnamed objects get no line, but their children are still walked below.
    if ((w || a) && !object->objectName().isEmpty()) {
        QJsonObject o;
        o[QStringLiteral("object")] = object->objectName();
        o[QStringLiteral("class")] = QString::fromLatin1(object->metaObject()->className());
        o[QStringLiteral("window")] = windowName(window);
        if (w)
            describeWidget(w, window, o);
        else
            describeAction(a, o);
        out << line(o);

        // Each page line carries the tab widget's object name and the page index.
        if (auto *tabs = qobject_cast<QTabWidget *>(w)) {
            for (int i = 0; i < tabs->count(); ++i) {
                QJsonObject t;
                t[QStringLiteral("object")] = tabs->objectName();
                t[QStringLiteral("class")] = QStringLiteral("tab");
                t[QStringLiteral("window")] = windowName(window);
                t[QStringLiteral("tab")] = i;
                t[QStringLiteral("visible")] = tabs->isTabVisible(i);
                t[QStringLiteral("enabled")] = tabs->isTabEnabled(i);
                t[QStringLiteral("rtl")] = tabs->layoutDirection() == Qt::RightToLeft;
                t[QStringLiteral("text")] = markedTabCaption(tabs->tabBar(), i);
                out << line(t);
            }
        }
    }
    for (QObject *c : object->children()) {
        auto *cw = qobject_cast<QWidget *>(c);
        // Other windows are described on their own (dialogs, after their
        // window) or not at all (pop-up lists); pop-up menus belong to the
        // window.
        if (cw && cw->isWindow() && !qobject_cast<QMenu *>(cw))
            continue;
        walk(c, window, out);
    }
}

void describeWindow(QWidget *w, QStringList &out)
{
    // walk() gives no line to an unnamed object, so the window's own line is made here under
    // windowName(), and its children are walked directly.
    if (w->objectName().isEmpty()) {
        // The window's own line needs a name too.
        QJsonObject o;
        o[QStringLiteral("object")] = windowName(w);
        o[QStringLiteral("class")] = QString::fromLatin1(w->metaObject()->className());
        o[QStringLiteral("window")] = windowName(w);
        describeWidget(w, w, o);
        out << line(o);
        for (QObject *c : w->children()) {
            auto *cw = qobject_cast<QWidget *>(c);
            if (cw && cw->isWindow() && !qobject_cast<QMenu *>(cw))
                continue;
            walk(c, w, out);
        }
    } else {
        walk(w, w, out);
    }
}

// A window, then every dialog it owns (made by now, shown or not), each
// once however often it is reached.
void describeWithDialogs(QWidget *w, QSet<QWidget *> &described, QStringList &out)
{
    // The set stops repeats when a window is both passed in and owned by another, or is reached
    // twice.
    if (described.contains(w))
        return;
    described.insert(w);
    describeWindow(w, out);
    for (QWidget *dialog : ownedWindows(w))
        describeWithDialogs(dialog, described, out);
}

} // namespace

QStringList uiDumpLines(const QList<QWidget *> &windows)
{
    QStringList out;
    QSet<QWidget *> described;
    for (QWidget *w : windows)
        if (w)
            describeWithDialogs(w, described, out);
    return out;
}

bool dumpUi(const QList<QWidget *> &windows, const QString &file)
{
    QByteArray bytes;
    for (const QString &l : uiDumpLines(windows)) {
        // Every line ends with "\n", the last too; no windows gives an empty file.
        bytes += l.toUtf8();
        bytes += '\n';
    }
    // Written whole or not at all, a full disk reported as a failure.
    return TextFile::writeBytes(file, bytes);
}

UiDumpRequest uiDumpRequest(const QStringList &arguments)
{
    UiDumpRequest r;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments.at(i);
        if (a == QLatin1String("--dump-ui")) {
            // requested is set even on error. A following argument starting with "--" counts as a
            // missing file name and is not consumed.
            r.requested = true;
            if (i + 1 < arguments.size() && !arguments.at(i + 1).startsWith(QLatin1String("--")))
                r.file = arguments.at(++i);
            else
                r.error = QStringLiteral("--dump-ui needs a file name");
        } else if (a == QLatin1String("--lang")) {
            r.hasLanguage = true;
            // The value is lower-cased, so "AR" works, and is consumed even when invalid. A
            // repeated option overwrites the earlier one.
            const QString v = i + 1 < arguments.size() ? arguments.at(++i).toLower() : QString();
            if (v == QLatin1String("ar"))
                r.arabic = true;
            else if (v == QLatin1String("en"))
                r.arabic = false;
            else
                r.error = QStringLiteral("--lang takes ar or en");
        }
    }
    return r;
}
