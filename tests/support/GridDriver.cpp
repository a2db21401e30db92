/*
 * Drives a DbGrid's cell editing the way a user does and reads the stored books straight through
 * SQL so tests can check what reached the database. typeIntoCell makes a cell current, opens its
 * editor and finds it with editor(). It then replaces the editor's content key by key through
 * ProgramFixture::typeText and presses Return, draining the event loop so the view commits before
 * cellText reads the model. storedValue, storedCount and insertRow run statements on the session's
 * connection, with tableName turning a shared or year table into its SQL name.
 */
#include "GridDriver.h"

#include "ProgramFixture.h"
#include "app/Session.h"
#include "ui/gui/DbGrid.h"

#include <QApplication>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlQuery>
#include <QtTest>

namespace GridDriver {

// Looks at the focused widget first, since an opened editor normally takes focus; only when focus
// is outside the grid does it fall back to the first visible line edit or combo box placed
// directly on the viewport.
QWidget *editor(DbGrid *grid)
{
    QWidget *focus = QApplication::focusWidget();
    if (focus && focus != grid && grid->isAncestorOf(focus)) {
        // The line edit inside an editable combo box: its box is the editor.
        if (auto *box = qobject_cast<QComboBox *>(focus->parentWidget()))
            return box;
        return focus;
    }
    for (QWidget *w : grid->viewport()->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (w->isVisible() && (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)))
            return w;
    return nullptr;
}

bool typeIntoCell(DbGrid *grid, int row, const QString &field, const QString &text)
{
    // A row or column outside the model gives an invalid index, which ends the attempt before
    // focus or selection change.
    const QModelIndex index = grid->model()->index(row, grid->columnOf(field));
    if (!index.isValid())
        return false;
    // The grid takes focus first so that the editor edit() opens gets focus inside it, which is
    // where editor() looks.
    grid->setFocus();
    grid->setCurrentIndex(index);
    grid->edit(index);
    QWidget *e = editor(grid);
    if (!e)
        return false;
    // Key events go to the focused widget, so the editor itself must hold focus before typing.
    e->setFocus();
    if (auto *line = qobject_cast<QLineEdit *>(e)) {
        line->selectAll();
        ProgramFixture::typeText(line, text);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(e)) {
        // A number column's editor: its text replaced as typed.
        spin->selectAll();
        ProgramFixture::typeText(spin, text);
    } else if (auto *box = qobject_cast<QComboBox *>(e)) {
        if (box->isEditable()) {
            box->lineEdit()->selectAll();
            ProgramFixture::typeText(box->lineEdit(), text);
        } else {
            // findText gives -1 for text that is not an item, and setCurrentIndex(-1) leaves the
            // box with no current item.
            box->setCurrentIndex(box->findText(text));
        }
    }
    // Return is sent in every branch, even to an editor of none of the handled types, which then
    // gets Return with no text typed.
    QTest::keyClick(e, Qt::Key_Return);
    // The view commits the editor's text after the key, from its event loop.
    QCoreApplication::processEvents();
    return true;
}

QString cellText(DbGrid *grid, int row, const QString &field)
{
    return grid->model()->index(row, grid->columnOf(field)).data().toString();
}

} // namespace GridDriver

static QString tableName(Session &s, const QString &table, int year)
{
    // Year 0 selects the shared table; any other year selects that year's copy through yearOf
    // before sqlName gives the name used in SQL.
    return s.db.sqlName(year ? s.db.yearOf(year, table) : s.db.shared(table));
}

QVariant storedValue(Session &s, const QString &table, const QString &column, const QString &keyColumn,
                     const QVariant &key, int year)
{
    QSqlQuery q(s.db.connection());
    q.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(column, tableName(s, table, year), keyColumn));
    q.addBindValue(key);
    // A failed query and a missing row both give an invalid QVariant; when several rows match,
    // only the first returned is read.
    if (!q.exec() || !q.next())
        return {};
    return q.value(0);
}

int storedCount(Session &s, const QString &table, int year)
{
    QSqlQuery q(s.db.connection());
    // -1 tells a failed query apart from an empty table's 0.
    return q.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(tableName(s, table, year))) && q.next() ? q.value(0).toInt()
                                                                                                       : -1;
}

bool insertRow(Session &s, const QString &table, const QVariantMap &values, int year)
{
    // One placeholder per value. QVariantMap keeps keys sorted, so keys() and the binding loop
    // follow the same order: {"B":2,"A":1} becomes "(A, B) VALUES (?, ?)" bound 1 then 2.
    QStringList marks;
    for (int i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    QSqlQuery q(s.db.connection());
    q.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                  .arg(tableName(s, table, year), values.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (const QVariant &v : values)
        q.addBindValue(v);
    return q.exec();
}
