/*
 * Reads a tab-separated language table from the program's resources and sets captions on a widget
 * and its descendants. Each row names an object, a property, an Arabic value and optionally an
 * English value. The row's widget is looked up by object name, and apply() passes the property to
 * the matching setter, with setText() choosing the setter by widget class. Blank lines, comment
 * lines, malformed rows and rows naming no widget are skipped.
 */
#include "app/gui/CaptionRows.h"

#include <QAbstractButton>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QStringList>
#include <QWidget>

namespace {

// The classes are tried in this order; a widget of none of them that is not a window keeps its
// text.
void setText(QWidget *w, const QString &text)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
    else if (auto *e = qobject_cast<QLineEdit *>(w))
        e->setText(text);
    else if (auto *g = qobject_cast<QGroupBox *>(w))
        g->setTitle(text);
    else if (w->isWindow())
        w->setWindowTitle(text);
}

// An unknown property name changes nothing. "items" is set only on a widget that declares such a
// property, split at '|', so "a|b|c" gives three items. For "rtl", only "1" after trimming gives
// right-to-left.
void apply(QWidget *w, const QString &property, const QString &value)
{
    if (property == QLatin1String("text")) {
        setText(w, value);
    } else if (property == QLatin1String("title")) {
        if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(value);
        else
            w->setWindowTitle(value);
    } else if (property == QLatin1String("tooltip") || property == QLatin1String("hint")) {
        w->setToolTip(value);
    } else if (property == QLatin1String("items")) {
        if (w->metaObject()->indexOfProperty("items") >= 0)
            w->setProperty("items", value.split(QLatin1Char('|')));
    } else if (property == QLatin1String("rtl")) {
        w->setLayoutDirection(value.trimmed() == QLatin1String("1") ? Qt::RightToLeft : Qt::LeftToRight);
    }
}

} // namespace

int applyCaptionRows(QWidget *root, const QString &table, bool arabic)
{
    QFile f(QStringLiteral(":/lang/") + table + QStringLiteral(".tsv"));
    // A null root or a resource that cannot be opened gives 0 without reading anything.
    if (!root || !f.open(QIODevice::ReadOnly))
        return 0;
    int applied = 0;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList cols = line.split(QLatin1Char('\t'));
        // Three columns are object, property and Arabic. With no fourth column, value(3) is empty,
        // so English mode sets an empty caption.
        if (cols.size() < 3 || cols.size() > 4)
            continue;
        const QString object = cols.at(0).trimmed();
        const QString value = arabic ? cols.at(2) : cols.value(3);
        // The root is matched before its children; findChild searches recursively and takes the
        // first widget of that name.
        QWidget *target = root->objectName() == object ? root : root->findChild<QWidget *>(object);
        if (!target)
            continue;
        apply(target, cols.at(1).trimmed(), value);
        // Counted once a widget is found, even when the property name matched nothing.
        ++applied;
    }
    return applied;
}
