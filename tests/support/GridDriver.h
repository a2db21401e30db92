#pragma once
#include <QModelIndex>
#include <QString>
#include <QVariant>

class DbGrid;
class QWidget;
class Session;

// Drives a DbGrid as a user does: a cell is chosen, its editor opened,
// the text typed key by key and Enter pressed.
namespace GridDriver {

// The open editor of the grid, or nullptr.
QWidget *editor(DbGrid *grid);
// Types `text` into the cell (row, field) replacing what it held; false
// when no editor opened.
bool typeIntoCell(DbGrid *grid, int row, const QString &field, const QString &text);
// The text the grid shows in (row, field).
QString cellText(DbGrid *grid, int row, const QString &field);

} // namespace GridDriver

// One value read straight from a stored shared table ("CodeTb", "Names"...),
// or of a year's table when `year` is given; an invalid QVariant when no row
// matches.
QVariant storedValue(Session &session, const QString &table, const QString &column, const QString &keyColumn,
                     const QVariant &key, int year = 0);
int storedCount(Session &session, const QString &table, int year = 0);
// Inserts a row into a stored shared or year table, values bound.
bool insertRow(Session &session, const QString &table, const QVariantMap &values, int year = 0);
