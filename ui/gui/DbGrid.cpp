#include "ui/gui/DbGrid.h"

#include <QScrollBar>

#include "data/Table.h"
#include "ui/gui/LanguageApplier.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QResizeEvent>
#include <QStyledItemDelegate>
#include <QVarLengthArray>

// ---- GridModel ------------------------------------------------------------

bool GridModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || (role != Qt::EditRole && role != Qt::DisplayRole) || section < 0)
        return false;
    m_titles.insert(section, value.toString());
    emit headerDataChanged(Qt::Horizontal, section, section);
    return true;
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_titles.contains(section))
        return m_titles.value(section);
    return TableModel::headerData(section, orientation, role);
}

void GridModel::setBooleanWords(const QString &field, const QString &yes, const QString &no)
{
    m_words.insert(field.toLower(), {yes, no});
}

QVariant GridModel::data(const QModelIndex &index, int role) const
{
    if (index.isValid() && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        const auto it = m_words.constFind(fieldAt(index.column()).toLower());
        if (it != m_words.constEnd() && table()) {
            const QVariant v = table()->valueAt(index.row(), fieldAt(index.column()));
            return v.toBool() ? it->first : it->second;
        }
    }
    return TableModel::data(index, role);
}

bool GridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (index.isValid() && role == Qt::EditRole) {
        const auto it = m_words.constFind(fieldAt(index.column()).toLower());
        if (it != m_words.constEnd() && value.typeId() == QMetaType::QString)
            return TableModel::setData(index, QVariant(value.toString() == it->first), role);
    }
    return TableModel::setData(index, value, role);
}

// ---- pick lists -----------------------------------------------------------

namespace {

class PickListDelegate : public QStyledItemDelegate {
public:
    explicit PickListDelegate(DbGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const QString field = m_grid->gridModel() ? m_grid->gridModel()->fieldAt(index.column()) : QString();
        const QStringList items = m_grid->pickList(field);
        if (items.isEmpty())
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *box = new QComboBox(parent);
        box->setObjectName(m_grid->objectName() + QStringLiteral("PickList"));
        box->setEditable(!m_grid->pickListFixed(field));
        box->addItems(items);
        return box;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            const QString text = index.data(Qt::EditRole).toString();
            const int i = box->findText(text);
            if (i >= 0)
                box->setCurrentIndex(i);
            else if (box->isEditable())
                box->setEditText(text);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (auto *box = qobject_cast<QComboBox *>(editor)) {
            model->setData(index, box->currentText(), Qt::EditRole);
            return;
        }
        QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    DbGrid *m_grid;
};

// What a header's measure depends on: the text and visibility of the
// sections measured, the font and the direction. Qt asks a header for its
// measure several times per reset of the rows, so it is compared in place,
// building nothing.
class HeaderMeasure {
public:
    using Sections = QVarLengthArray<int, 64>;

    // The measure kept, or an invalid size when any of it changed.
    QSize kept(const QHeaderView &h, const Sections &sections) const
    {
        if (!m_hint.isValid() || sections.size() != m_texts.size() || h.font() != m_font
            || h.layoutDirection() != m_direction)
            return {};
        for (qsizetype i = 0; i < sections.size(); ++i)
            if (m_hidden[i] != h.isSectionHidden(sections[i]) || m_texts[i] != text(h, sections[i]))
                return {};
        return m_hint;
    }

    void keep(const QHeaderView &h, const Sections &sections, QSize hint)
    {
        m_texts.clear();
        m_hidden.clear();
        for (int section : sections) {
            m_hidden << h.isSectionHidden(section);
            m_texts << text(h, section);
        }
        m_font = h.font();
        m_direction = h.layoutDirection();
        m_hint = hint;
    }

private:
    static QString text(const QHeaderView &h, int section)
    {
        return h.model() ? h.model()->headerData(section, h.orientation()).toString() : QString();
    }

    QStringList m_texts;
    QList<bool> m_hidden;
    QFont m_font;
    Qt::LayoutDirection m_direction = Qt::LeftToRight;
    QSize m_hint;
};

// The row numbers down the left of the grid. Qt sizes a header by
// measuring the text of up to 200 of its sections, and measures again after
// every reset of the rows (each search keystroke, each refresh). The rows
// are numbered 1, 2, 3... down the rows read, so the widest number is one of
// the last two (the last may be a new row, shown as "*"): those and the
// first are measured, and only when their texts or the font change.
class RowNumberHeader : public QHeaderView {
public:
    explicit RowNumberHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        const int n = count();
        if (n == 0 || !model())
            return QHeaderView::sizeHint();
        HeaderMeasure::Sections sections;
        for (int section : {0, n - 2, n - 1})
            if (section >= 0)
                sections << section;
        if (const QSize kept = m_measure.kept(*this, sections); kept.isValid())
            return kept;
        QSize hint(0, 0);
        for (int section : sections)
            if (!isSectionHidden(section))
                hint = hint.expandedTo(sectionSizeFromContents(section));
        m_measure.keep(*this, sections, hint);
        return hint;
    }

private:
    mutable HeaderMeasure m_measure;
};

// The column titles across the top. Qt measures every title again after
// each reset of the rows (each search keystroke, each refresh), though a
// reset leaves the titles as they were: the measure is kept until a title,
// a hidden column, the font or the direction changes.
class ColumnTitleHeader : public QHeaderView {
public:
    explicit ColumnTitleHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(true);
        setHighlightSections(true);
    }

    QSize sizeHint() const override
    {
        HeaderMeasure::Sections sections;
        for (int i = 0, n = count(); i < n; ++i)
            sections << i;
        if (const QSize kept = m_measure.kept(*this, sections); kept.isValid())
            return kept;
        const QSize hint = QHeaderView::sizeHint();
        m_measure.keep(*this, sections, hint);
        return hint;
    }

private:
    mutable HeaderMeasure m_measure;
};
} // namespace

// ---- DbGrid ---------------------------------------------------------------

DbGrid::DbGrid(const QString &name, QWidget *parent) : QTableView(parent)
{
    setObjectName(name);
    setItemDelegate(new PickListDelegate(this));
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                    | QAbstractItemView::AnyKeyPressed);
    setTabKeyNavigation(true);
    setHorizontalHeader(new ColumnTitleHeader(this));
    setVerticalHeader(new RowNumberHeader(this));
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    verticalHeader()->setMinimumWidth(24);
}

void DbGrid::tellScreenRows()
{
    Table *table = m_model ? m_model->table() : nullptr;
    const int rowHeight = std::max(1, verticalHeader()->defaultSectionSize());
    const int height = viewport()->height();
    // A grid not laid out yet says nothing. One row more than fit, so that
    // the last row drawn is whole and the view does not ask for the next
    // page at once.
    if (table && isVisible() && height > rowHeight)
        table->noteScreenRows((height + rowHeight - 1) / rowHeight + 1);
}

void DbGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    tellScreenRows();
}

void DbGrid::setTable(Table *table, const QStringList &fields)
{
    // Screens hand the grid its table again on every entry. The model
    // already follows the table through its closes and reopens, so the
    // same table with the same columns keeps it: a new model would make
    // the view rebuild its header and layout for nothing.
    if (m_model && table && m_model->table() == table && m_fields == fields) {
        followTable();
        return;
    }
    m_fields = fields;
    QItemSelectionModel *oldSelection = selectionModel();
    GridModel *old = m_model;
    m_model = new GridModel(table, fields, this);
    m_model->setAutoPost(false);   // a row is saved when the grid leaves it, as typed
    // While the table changes its rows the view moves its current cell by
    // itself; that is not the user moving, and must not move the table. The
    // flag is raised before the view hears of the change (connected first)
    // and lowered after it has followed (connected after).
    auto changing = [this] { m_modelChanging = true; };
    auto changed = [this] {
        m_modelChanging = false;
        followTable();
    };
    connect(m_model, &QAbstractItemModel::rowsAboutToBeRemoved, this, changing);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeInserted, this, changing);
    connect(m_model, &QAbstractItemModel::rowsAboutToBeMoved, this, changing);
    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, changing);
    connect(m_model, &QAbstractItemModel::layoutAboutToBeChanged, this, changing);
    setModel(m_model);
    delete oldSelection;
    tellScreenRows();
    delete old;
    reapplyColumnTitles(this);
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, changed);
    connect(m_model, &QAbstractItemModel::rowsInserted, this, changed);
    connect(m_model, &QAbstractItemModel::rowsMoved, this, changed);
    connect(m_model, &QAbstractItemModel::modelReset, this, changed);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, changed);
    connect(m_model, &TableModel::currentRowChanged, this, [this] { followTable(); });
    // The table reads its rows a page at a time; the view asks for the page
    // below by itself (fetchMore), the page above when it reaches the top.
    connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        Table *t = this->table();
        if (t && t->isActive() && t->canFetchBefore() && value == verticalScrollBar()->minimum())
            t->fetchBefore();
    });
    connect(m_model, &TableModel::editFailed, this, [this] { report(); });
    followTable();
}

void DbGrid::setPickList(const QString &field, const QStringList &items, bool fixed)
{
    m_pickLists.insert(field.toLower(), items);
    if (fixed)
        m_fixedLists.insert(field.toLower());
    else
        m_fixedLists.remove(field.toLower());
}

void DbGrid::setColumnChars(const QString &field, int chars)
{
    const int c = columnOf(field);
    if (c >= 0)
        setColumnWidth(c, fontMetrics().averageCharWidth() * chars + 12);
}

void DbGrid::followTable()
{
    Table *t = table();
    if (!t || m_syncing || m_modelChanging)
        return;
    const int row = t->currentRow();
    if (row < 0 || row >= m_model->rowCount())
        return;
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && cur.row() == row)
        return;
    m_syncing = true;
    setCurrentIndex(m_model->index(row, cur.isValid() ? cur.column() : 0));
    m_syncing = false;
}

void DbGrid::report()
{
    if (Table *t = table(); t && onError && t->lastError().isError())
        onError(t->lastError());
}

void DbGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Table *t = table();
    if (!m_syncing && !m_modelChanging && t && current.isValid() && current.row() != t->currentRow()) {
        if (!t->goToRow(current.row())) {
            // The pending row could not be saved: stay on it, as typed.
            report();
            m_syncing = true;
            const int back = t->currentRow();
            if (back >= 0)
                setCurrentIndex(m_model->index(back, previous.isValid() ? previous.column() : 0));
            m_syncing = false;
            return;
        }
    }
    QTableView::currentChanged(current, previous);
    if (current.column() != previous.column() || !previous.isValid()) {
        if (previous.isValid())
            emit columnExited(previous.column());
        if (current.isValid() && hasFocus()) {
            m_enteredColumn = current.column();
            emit columnEntered(current.column());
        }
    }
}

void DbGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    if (currentIndex().isValid() && m_enteredColumn != currentIndex().column()) {
        m_enteredColumn = currentIndex().column();
        emit columnEntered(m_enteredColumn);
    }
}

void DbGrid::focusOutEvent(QFocusEvent *event)
{
    QTableView::focusOutEvent(event);
    // An editor of the grid taking the focus is not leaving the column.
    QWidget *next = QApplication::focusWidget();
    if (event->reason() == Qt::PopupFocusReason || (next && next != this && isAncestorOf(next)))
        return;
    if (m_enteredColumn >= 0) {
        emit columnExited(m_enteredColumn);
        m_enteredColumn = -1;
    }
}

void DbGrid::setListOnly(bool on)
{
    m_listOnly = on;
    setEditTriggers(on ? QAbstractItemView::NoEditTriggers
                       : QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                             | QAbstractItemView::AnyKeyPressed);
}

void DbGrid::keyPressEvent(QKeyEvent *event)
{
    Table *t = table();
    if (t && t->isActive() && !m_listOnly && state() != QAbstractItemView::EditingState) {
        if (event->key() == Qt::Key_Insert && event->modifiers() == Qt::NoModifier) {
            if (!t->insert())
                report();
            followTable();
            return;
        }
        if (event->key() == Qt::Key_Delete && (event->modifiers() & Qt::ControlModifier)) {
            if (!t->isEmpty() && !t->isPendingRow(t->currentRow()) && (!confirmDelete || confirmDelete())
                && !t->deleteRecord())
                report();
            return;
        }
        if (event->key() == Qt::Key_Escape && t->isEditing()) {
            t->cancel();
            return;
        }
        const bool up = event->key() == Qt::Key_Up || event->key() == Qt::Key_PageUp;
        if (up && t->canFetchBefore() && currentIndex().row() <= 0 + (event->key() == Qt::Key_PageUp ? 30 : 0))
            t->fetchBefore();
    }
    QTableView::keyPressEvent(event);
}
