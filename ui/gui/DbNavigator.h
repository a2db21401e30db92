#pragma once
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class QToolButton;
class Table;
struct TableError;

// A row of buttons that moves through a Table and edits it: first, prior,
// next, last, insert, delete, edit, post, cancel. Each button is a child
// named after the navigator and its role ("CodeNav1Insert"), so that the
// language table gives it its hint and tests press it. Buttons that cannot
// act in the table's state are disabled.
class DbNavigator : public QWidget {
    Q_OBJECT
public:
    enum Button { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel };
    Q_ENUM(Button)

    static QList<Button> allButtons() { return {First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel}; }
    static QString roleName(Button b);

    DbNavigator(const QString &objectName, const QList<Button> &buttons, QWidget *parent = nullptr);

    void setTable(Table *table);
    Table *table() const { return m_table; }
    QToolButton *button(Button b) const;

    // Asked before a delete; no delete without a yes.
    std::function<bool()> confirmDelete;
    // A refused operation (the table keeps what was typed).
    std::function<void(const TableError &)> onError;
    // A screen whose buttons run operations of the core (a new voucher is
    // numbered and stored at once) answers them here: true when it handled
    // the button, and the navigator does nothing more than report it.
    std::function<bool(Button)> runInstead;

    // Runs the button's action as a click does.
    void click(Button b);

signals:
    // After a button's action, whether it succeeded or not.
    void clicked(DbNavigator::Button button);

protected:
    void changeEvent(QEvent *event) override;

private:
    void updateButtons();

    QPointer<Table> m_table;
    QList<QPair<Button, QToolButton *>> m_buttons;
    QList<QMetaObject::Connection> m_connections;
};
