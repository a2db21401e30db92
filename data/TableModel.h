#pragma once
#include "data/Table.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStringList>

// Shows a Table in a QTableView. Every edit goes through the table (move to
// the row, Edit, setValue, Post), so defaults, required fields, read-only
// fields, widths and every event hook apply exactly as for code. The model
// follows the table's own changes row by row, and resets once when the
// table's controls are re-enabled after a bulk operation.
class TableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    // data() of this role: the column's ColumnReading as an int.
    static constexpr int ReadingRole = Qt::UserRole + 1;

    // fields: the columns in order; empty: every visible field of the table.
    explicit TableModel(Table *table, const QStringList &fields = {}, QObject *parent = nullptr);

    Table *table() const { return m_table; }
    void setFields(const QStringList &fields);
    QStringList fields() const { return m_columns; }
    QString fieldAt(int column) const { return m_columns.value(column); }
    int columnOf(const QString &field) const;

    // Post after each edited cell (default), or leave the row in edit until
    // the table moves, as a grid does.
    void setAutoPost(bool on) { m_autoPost = on; }
    bool autoPost() const { return m_autoPost; }

    // The rows the table has read; the view asks for more as it scrolls.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

signals:
    // An edit was refused or could not be saved; the table keeps the row in
    // edit with what was typed, so nothing is lost.
    void editFailed(const QString &english, const QString &arabic);
    void currentRowChanged(int row);

private:
    void connectTable();
    void computeColumns();
    bool fail();

    QPointer<Table> m_table;
    QStringList m_requested;
    QStringList m_columns;
    bool m_autoPost = true;
    bool m_resetting = false;
    bool m_moving = false;
};
