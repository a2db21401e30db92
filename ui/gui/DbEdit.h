#pragma once
#include <QLineEdit>
#include <QPointer>

#include <functional>

class Table;
struct TableError;

// An edit bound to one field of a Table: it shows the field of the current
// row and, unless read-only, writes what the user types into it (putting
// the row into edit first; on an empty table that opens a new row). The row
// is saved when the table next moves or closes.
class DbEdit : public QLineEdit {
    Q_OBJECT
public:
    explicit DbEdit(const QString &objectName, QWidget *parent = nullptr);

    void setField(Table *table, const QString &field);
    Table *table() const { return m_table; }
    QString field() const { return m_field; }

    // A refused write (the text goes back to the field's value).
    std::function<void(const TableError &)> onError;

    // Shows the field's value of the current row.
    void showValue();

private:
    void typed(const QString &text);

    QPointer<Table> m_table;
    QString m_field;
    QList<QMetaObject::Connection> m_connections;
    bool m_writing = false;
};
