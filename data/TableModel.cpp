/*
 * Presents a Table to Qt item views as a flat QAbstractTableModel. Its rows are the table's loaded
 * rows and its columns a chosen list of the table's fields. The constructor resolves the columns,
 * then connects the table's change signals to the matching begin/end model calls, so the table's
 * notice order drives every view update. A reset announced by the table is tracked in m_resetting
 * until its rowsReset arrives. Reads go through displayTextAt and valueAt. setData moves the table
 * to the row, enters edit, writes the field and, with auto-post set, posts, reporting any failure
 * through editFailed with the table's last error.
 */
#include "data/TableModel.h"

#include "data/FieldValue.h"

TableModel::TableModel(Table *table, const QStringList &fields, QObject *parent)
    : QAbstractTableModel(parent), m_table(table), m_requested(fields)
{
    computeColumns();
    connectTable();
}

void TableModel::computeColumns()
{
    m_columns.clear();
    if (!m_table)
        return;
    // With no requested fields, the table's visible fields are shown in table order. An explicit
    // list ignores the visible setting.
    if (m_requested.isEmpty()) {
        for (const auto &name : m_table->fieldNames())
            if (m_table->fieldSettings(name).visible)
                m_columns << name;
        return;
    }
    for (const auto &name : m_requested) {
        const int i = m_table->fieldIndex(name);
        // Requested names take the definition's spelling, and names the table does not know are
        // dropped.
        if (i >= 0)
            m_columns << m_table->definition().columns[i].name;
    }
}

void TableModel::setFields(const QStringList &fields)
{
    beginResetModel();
    m_requested = fields;
    computeColumns();
    endResetModel();
}

int TableModel::columnOf(const QString &field) const
{
    // Case-insensitive; a field that is not shown gives -1.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void TableModel::connectTable()
{
    if (!m_table)
        return;
    Table *t = m_table;
    connect(t, &Table::rowsAboutToReset, this, [this] {
        // The guard opens the model reset once, even if the table announces it more than once
        // before rowsReset.
        if (!m_resetting) {
            m_resetting = true;
            beginResetModel();
        }
    });
    connect(t, &Table::rowsReset, this, [this] {
        // A rowsReset with no reset open is ignored. Columns are recomputed inside the reset so a
        // changed field list reaches views in the same step.
        if (m_resetting) {
            m_resetting = false;
            computeColumns();
            endResetModel();
        }
    });
    connect(t, &Table::rowsAboutToBeInserted, this,
            [this](int first, int last) { beginInsertRows(QModelIndex(), first, last); });
    connect(t, &Table::rowsInserted, this, [this](int, int) { endInsertRows(); });
    connect(t, &Table::rowsAboutToBeRemoved, this,
            [this](int first, int last) { beginRemoveRows(QModelIndex(), first, last); });
    connect(t, &Table::rowsRemoved, this, [this](int, int) { endRemoveRows(); });
    connect(t, &Table::rowAboutToBeMoved, this, [this](int from, int to) {
        // Qt counts the destination before the move; the table gives the
        // row's index after it.
        const int dest = to > from ? to + 1 : to;
        m_moving = beginMoveRows(QModelIndex(), from, from, QModelIndex(), dest);
        // beginMoveRows refuses a move that changes nothing, such as a row onto itself. The model
        // then falls back to layout signals so the later rowMoved still has a matching close.
        if (!m_moving)
            emit layoutAboutToBeChanged();
    });
    connect(t, &Table::rowMoved, this, [this](int, int) {
        if (m_moving) {
            m_moving = false;
            endMoveRows();
        } else {
            emit layoutChanged();
        }
    });
    connect(t, &Table::rowChanged, this, [this](int row) {
        // Changes during an open reset, or for rows not yet loaded, are ignored. The vertical
        // header is refreshed because it shows "*" for a pending row.
        if (m_resetting || m_columns.isEmpty() || row < 0 || row >= rowCount())
            return;
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
        emit headerDataChanged(Qt::Vertical, row, row);
    });
    connect(t, &Table::allRowsChanged, this, [this] {
        if (m_resetting || m_columns.isEmpty() || rowCount() == 0)
            return;
        emit dataChanged(index(0, 0), index(rowCount() - 1, int(m_columns.size()) - 1));
    });
    connect(t, &Table::currentRowChanged, this, &TableModel::currentRowChanged);
    // When the table is destroyed, the model resets with no columns and drops any reset left open.
    connect(t, &QObject::destroyed, this, [this] {
        beginResetModel();
        m_columns.clear();
        m_resetting = false;
        endResetModel();
    });
}

int TableModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_table)
        return 0;
    return m_table->loadedRowCount();
}

bool TableModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && m_table && m_table->canFetchMore();
}

void TableModel::fetchMore(const QModelIndex &parent)
{
    if (!parent.isValid() && m_table)
        m_table->fetchMore();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return int(m_columns.size());
}

QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (!m_table || !index.isValid() || index.row() >= m_table->loadedRowCount() || index.column() >= m_columns.size())
        return QVariant();
    const QString &field = m_columns[index.column()];
    const ColumnDef *col = m_table->definition().column(field);
    switch (role) {
    case Qt::DisplayRole:
        return m_table->displayTextAt(index.row(), field);
    case Qt::EditRole: {
        const QVariant v = m_table->valueAt(index.row(), field);
        // A null text field edits as an empty string so editors start blank; other nulls pass
        // through unchanged.
        if (FieldValue::isNull(v) && col && col->isText())
            return QString();
        return v;
    }
    case ReadingRole:
        return int(col ? col->reading() : ColumnReading::Text);
    default:
        return QVariant();
    }
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Horizontal) {
        if (section < 0 || section >= m_columns.size() || !m_table)
            return QVariant();
        const QString label = m_table->fieldSettings(m_columns[section]).displayLabel;
        return label.isEmpty() ? m_columns[section] : label;
    }
    if (!m_table || section < 0 || section >= m_table->loadedRowCount())
        return QVariant();
    // A pending row is marked "*"; other rows are numbered from 1.
    return m_table->isPendingRow(section) ? QStringLiteral("*") : QString::number(section + 1);
}

Qt::ItemFlags TableModel::flags(const QModelIndex &index) const
{
    if (!m_table || !index.isValid() || index.column() >= m_columns.size())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
    const QString &field = m_columns[index.column()];
    const ColumnDef *col = m_table->definition().column(field);
    // AutoInc and Blob columns and read-only fields stay non-editable, as does a column the
    // definition no longer has.
    if (col && col->type != ColumnType::AutoInc && col->type != ColumnType::Blob
        && !m_table->fieldSettings(field).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool TableModel::fail()
{
    if (m_table)
        emit editFailed(m_table->lastError().english, m_table->lastError().arabic);
    return false;
}

bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!m_table || !index.isValid() || role != Qt::EditRole || index.row() >= m_table->loadedRowCount()
        || index.column() >= m_columns.size())
        return false;
    Table &t = *m_table;
    // Each step must succeed before the next. A failure leaves the table where it stopped, for
    // example still in edit on that row when setValue fails.
    if (!t.goToRow(index.row()))
        return fail();
    if (!t.edit())
        return fail();
    if (!t.setValue(m_columns[index.column()], value))
        return fail();
    if (m_autoPost && !t.post())
        return fail();
    return true;
}
