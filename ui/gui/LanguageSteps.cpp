/*
 * Per-screen helpers for the parts of a language switch that the language table cannot express.
 * They find controls by name through findLanguageTargets, move the hand-placed balance-strip
 * controls into mirrored order, set a grid's alignment, flip the details button's caption while
 * keeping its shown/hidden meaning, and read the chosen text of a radio group. Each public
 * function wraps an anonymous-namespace helper and does nothing for controls it cannot find.
 * Controls in a layout are left alone, because Qt mirrors them itself when the layout direction
 * changes.
 */
#include "ui/gui/LanguageSteps.h"

#include "ui/gui/LanguageApplier.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace {

// Returns the first object found under the name that is of type T, skipping same-named objects of
// other types; nullptr when none matches.
template <typename T = QWidget>
T *child(QWidget *window, const char *name)
{
    for (QObject *o : findLanguageTargets(window, QLatin1String(name)))
        if (auto *t = qobject_cast<T *>(o))
            return t;
    return nullptr;
}

// Searches nested layouts recursively: the widget counts when it is a direct item or an item of a
// sub-layout at any depth. A null layout yields false, which covers a parent with no layout and
// items that are widgets or spacers.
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
    // True only for a widget that has a parent and is not held by that parent's layout; null and
    // top-level widgets are not counted as placed by hand.
    return w && w->parentWidget() && !inLayout(w->parentWidget()->layout(), w);
}

// With layouts the strip mirrors by itself when the direction
// changes; controls placed by pixels are moved here.
void arrangeStrip(QWidget *window, bool arabic)
{
    // All three edits must exist and be placed by hand, otherwise the whole strip is left to Qt's
    // mirroring.
    QWidget *p = child(window, "P14ED");
    QWidget *c = child(window, "C14Ed");
    QWidget *d = child(window, "D14Ed");
    if (p && c && d && placedByHand(p) && placedByHand(c) && placedByHand(d)) {
        // Example: with widths 80, 60 and 70, Arabic puts P at x 2, C at 84 and D at 146; English
        // lays out D, C, P the same way from x 2.
        const QList<QWidget *> order = arabic ? QList<QWidget *>{p, c, d} : QList<QWidget *>{d, c, p};
        int x = 2;
        for (QWidget *e : order) {
            e->move(x, e->y());
            x += e->width() + 2;
        }
        // Each caption lines up with its edit's right edge in Arabic and its left edge in English.
        // For example, an edit at x 84 of width 60 and a caption of width 40 give the caption x
        // 104 in Arabic. A missing caption, or one in a layout, is skipped on its own.
        const std::pair<const char *, QWidget *> captions[] = {{"Plb14", p}, {"CLb14", c}, {"Dlb14", d}};
        for (const auto &[name, edit] : captions) {
            QWidget *lb = child(window, name);
            if (!lb || !placedByHand(lb))
                continue;
            lb->move(arabic ? edit->x() + edit->width() - lb->width() : edit->x(), lb->y());
        }
        // Plb142 goes 2 pixels from Plb14, on its left in Arabic and on its right in English,
        // using Plb14's position after the loop above has moved it.
        QWidget *plb = child(window, "Plb14");
        QWidget *plb2 = child(window, "Plb142");
        if (plb && plb2 && placedByHand(plb2))
            plb2->move(arabic ? plb->x() - plb2->width() - 2 : plb->x() + plb->width() + 2, plb2->y());
    }
}

// Only buttons and labels take the text; any other widget is left unchanged.
void setButtonText(QWidget *w, const QString &text)
{
    if (auto *b = qobject_cast<QAbstractButton *>(w))
        b->setText(text);
    else if (auto *l = qobject_cast<QLabel *>(w))
        l->setText(text);
}

// Buttons and labels give their text; any other widget, or null, gives an empty string.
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
QString itemText(QObject *group)
{
    if (!group)
        return {};
    // Declared items/itemIndex properties take precedence over the object's own type. An index
    // outside the list gives an empty string, for example itemIndex 3 with two items.
    const QVariant items = group->property("items");
    const QVariant index = group->property("itemIndex");
    if (items.isValid() && index.isValid()) {
        const QStringList list = items.toStringList();
        const int i = index.toInt();
        return i >= 0 && i < list.size() ? list.at(i) : QString();
    }
    // Otherwise the text comes from one of three places: a combo box's current text, a button
    // group's checked button, or the first checked radio button among a widget's descendants.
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

} // namespace

void arrangeBalanceStrip(QWidget *screen, bool arabic) { arrangeStrip(screen, arabic); }

void alignGridForLanguage(QAbstractItemView *grid, bool arabic)
{
    if (!grid)
        return;
    // AlignAbsolute keeps "right" meaning the right side under a right-to-left direction, where
    // plain AlignRight would be mirrored. The same value is also stored on the grid as the dynamic
    // property cellAlignment.
    const Qt::Alignment align = (arabic ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
    grid->setProperty("cellAlignment", int(align));
    // A QTableWidget's existing items are realigned one by one, and items added later are not
    // touched here. A plain QTableView only gets its header's default alignment.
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

void setDetailsButtonText(QWidget *button, bool arabic)
{
    if (!button)
        return;
    // The caption tells whether the details are shown.
    const QString now = widgetText(button);
    // Any caption other than the two "show" captions counts as shown, so an empty or unknown
    // caption becomes the "hide" caption.
    const bool shown = !(now == QStringLiteral("عرض التفاصيل") || now == QStringLiteral("Show Det."));
    if (shown)
        setButtonText(button, arabic ? QStringLiteral("إخفاء التفاصيل") : QStringLiteral("Hide Det."));
    else
        setButtonText(button, arabic ? QStringLiteral("عرض التفاصيل") : QStringLiteral("Show Det."));
}

QString currentItemText(QObject *group) { return itemText(group); }
