#pragma once
#include "data/TableModel.h"

#include <QHash>
#include <QSet>
#include <QPointer>
#include <QStringList>
#include <QTableView>

#include <functional>

struct TableError;

// The model of a DbGrid: a TableModel whose column titles the language
// table sets, and whose boolean columns read and take a pair of words
// ("Yes"/"No").
class GridModel : public TableModel {
    Q_OBJECT
public:
    using TableModel::TableModel;

    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // A boolean field shown as `yes` / `no`.
    void setBooleanWords(const QString &field, const QString &yes, const QString &no);

private:
    QHash<int, QString> m_titles;
    QHash<QString, QPair<QString, QString>> m_words;   // by lower-case field name
};

// A grid on a Table, as the screens use it: the table's current row is the
// grid's current row (moving saves the pending row; a refused save keeps
// the grid where it was), cells are edited through the table so that every
// rule applies, Insert adds a row, Ctrl+Delete deletes the current row after
// the question, Escape drops the pending changes. Columns may carry a pick
// list.
class DbGrid : public QTableView {
    Q_OBJECT
public:
    explicit DbGrid(const QString &objectName, QWidget *parent = nullptr);

    void setTable(Table *table, const QStringList &fields);
    Table *table() const { return m_model ? m_model->table() : nullptr; }
    GridModel *gridModel() const { return m_model; }
    int columnOf(const QString &field) const { return m_model ? m_model->columnOf(field) : -1; }

    // The choices offered in a column's editor (the cell still takes any
    // text unless `fixed`).
    void setPickList(const QString &field, const QStringList &items, bool fixed = false);
    QStringList pickList(const QString &field) const { return m_pickLists.value(field.toLower()); }
    bool pickListFixed(const QString &field) const { return m_fixedLists.contains(field.toLower()); }
    // Column width in average characters of the grid's font.
    void setColumnChars(const QString &field, int chars);
    // A list to read: no cell is edited, no row inserted or deleted from
    // the grid (the list of all vouchers).
    void setListOnly(bool on);
    bool isListOnly() const { return m_listOnly; }

    // Asked before a delete; no delete without a yes.
    std::function<bool()> confirmDelete;
    // A refused operation (the table keeps what was typed).
    std::function<void(const TableError &)> onError;

    // Makes the table's current row the grid's.
    void followTable();

signals:
    void columnEntered(int column);
    void columnExited(int column);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void report();
    // Tells the table how many rows fill the grid, so that it reads no more
    // than a screen when it opens or jumps.
    void tellScreenRows();

    GridModel *m_model = nullptr;
    QStringList m_fields;   // as asked of setTable
    QHash<QString, QStringList> m_pickLists;   // by lower-case field name
    QSet<QString> m_fixedLists;
    bool m_syncing = false;
    bool m_modelChanging = false;
    int m_enteredColumn = -1;
    bool m_listOnly = false;
};
