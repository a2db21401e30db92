/*
 * Builds a row of tool buttons, one for each role asked for, each named after the navigator plus
 * the role's enum key. setTable connects the table's state, row and current-row signals to
 * updateButtons, which enables each button from the table's state. A click goes first to
 * runInstead; if that does not handle it, the matching Table operation runs, a failure with an
 * error is passed to onError, the buttons are refreshed, and clicked is emitted whatever the
 * outcome. A change of layout direction relabels the buttons so that the arrows point the other
 * way.
 */
#include "ui/gui/DbNavigator.h"

#include "data/Table.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QMetaEnum>
#include <QToolButton>

namespace {

// Only the four moves turn round when right to left; every other role falls out of the first
// switch to the second.
QString symbol(DbNavigator::Button b, bool rightToLeft)
{
    // Right to left the first row is on the right: the arrows turn round.
    if (rightToLeft) {
        switch (b) {
        case DbNavigator::First: return QStringLiteral("▶|");
        case DbNavigator::Prior: return QStringLiteral("▶");
        case DbNavigator::Next: return QStringLiteral("◀");
        case DbNavigator::Last: return QStringLiteral("|◀");
        default: break;
        }
    }
    switch (b) {
    case DbNavigator::First: return QStringLiteral("|◀");
    case DbNavigator::Prior: return QStringLiteral("◀");
    case DbNavigator::Next: return QStringLiteral("▶");
    case DbNavigator::Last: return QStringLiteral("▶|");
    case DbNavigator::Insert: return QStringLiteral("+");
    case DbNavigator::Delete: return QStringLiteral("−");
    case DbNavigator::Edit: return QStringLiteral("▲");
    case DbNavigator::Post: return QStringLiteral("✔");
    case DbNavigator::Cancel: return QStringLiteral("✖");
    }
    // Reached only for a value outside the enum.
    return {};
}

} // namespace

QString DbNavigator::roleName(Button b)
{
    // The Q_ENUM key, so Insert gives "Insert" and a navigator named "CodeNav1" names that button
    // "CodeNav1Insert".
    return QString::fromLatin1(QMetaEnum::fromType<Button>().valueToKey(b));
}

DbNavigator::DbNavigator(const QString &name, const QList<Button> &buttons, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    for (Button b : buttons) {
        auto *tb = new QToolButton(this);
        tb->setObjectName(name + roleName(b));
        // The label follows the direction at construction; changeEvent relabels the buttons when
        // the direction changes later.
        tb->setText(symbol(b, layoutDirection() == Qt::RightToLeft));
        tb->setMinimumWidth(30);
        tb->setAutoRaise(false);
        row->addWidget(tb);
        m_buttons.append({b, tb});
        // The role is captured by value, so each button runs its own role.
        connect(tb, &QToolButton::clicked, this, [this, b] { click(b); });
    }
    row->addStretch(1);
    // With no table yet, every button starts disabled.
    updateButtons();
}

QToolButton *DbNavigator::button(Button b) const
{
    for (const auto &[role, tb] : m_buttons)
        if (role == b)
            return tb;
    return nullptr;
}

void DbNavigator::setTable(Table *table)
{
    // The old table's signals must stop refreshing the buttons. m_table is a QPointer, so a
    // deleted table reads as null.
    for (const auto &c : m_connections)
        disconnect(c);
    m_connections.clear();
    m_table = table;
    if (table) {
        auto update = [this] { updateButtons(); };
        m_connections << connect(table, &Table::stateChanged, this, update)
                      << connect(table, &Table::currentRowChanged, this, update)
                      << connect(table, &Table::rowsReset, this, update)
                      << connect(table, &Table::rowsInserted, this, update)
                      << connect(table, &Table::rowsRemoved, this, update)
                      << connect(table, &Table::rowChanged, this, update);
    }
    updateButtons();
}

void DbNavigator::click(Button b)
{
    Table *t = m_table;
    // A handled button skips the table entirely; the buttons are still refreshed and clicked still
    // fires.
    if (runInstead && runInstead(b)) {
        updateButtons();
        emit clicked(b);
        return;
    }
    // With no table, or an inactive one, nothing runs, but listeners still hear the click.
    if (!t || !t->isActive()) {
        emit clicked(b);
        return;
    }
    bool ok = true;
    switch (b) {
    case First: ok = t->first(); break;
    case Prior: ok = t->prior(); break;
    case Next: ok = t->next(); break;
    case Last: ok = t->last(); break;
    case Insert: ok = t->insert(); break;
    case Edit: ok = t->edit(); break;
    // Post with nothing being edited counts as success, so no error is reported.
    case Post: ok = !t->isEditing() || t->post(); break;
    case Cancel: t->cancel(); break;
    case Delete:
        // An empty table, or a refused question, leaves ok true: nothing runs and nothing is
        // reported.
        if (t->isEmpty() || (confirmDelete && !confirmDelete()))
            break;
        ok = t->deleteRecord();
        break;
    }
    // A failure is reported only when the table has recorded an error.
    if (!ok && t->lastError().isError() && onError)
        onError(t->lastError());
    updateButtons();
    emit clicked(b);
}

void DbNavigator::updateButtons()
{
    Table *t = m_table;
    const bool active = t && t->isActive();
    const bool editing = active && t->isEditing();
    const bool rows = active && !t->isEmpty();
    const int cur = active ? t->currentRow() : -1;
    for (const auto &[role, tb] : m_buttons) {
        bool on = active;
        switch (role) {
        case First:
        // Moving back needs rows, and one of: an edit in progress, a current row past 0, or rows
        // above that can still be fetched. For example, row 0 with nothing before it and no edit
        // leaves both disabled.
        case Prior: on = rows && (editing || cur > 0 || t->canFetchBefore()); break;
        case Next:
        case Last: on = rows && (editing || !t->atLastRow()); break;
        case Insert: on = active; break;
        // A pending row (not stored yet) cannot be deleted; Cancel drops it.
        case Delete: on = rows && !t->isPendingRow(cur); break;
        case Edit: on = active && !editing; break;
        case Post:
        case Cancel: on = editing; break;
        }
        tb->setEnabled(on);
    }
}

void DbNavigator::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Labels are reset here because symbol() depends on the direction.
    if (event->type() == QEvent::LayoutDirectionChange)
        for (const auto &[role, tb] : m_buttons)
            tb->setText(symbol(role, layoutDirection() == Qt::RightToLeft));
}
