#pragma once
#include "data/Notice.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class Table;

// A list as it leaves the program, on paper or in a spreadsheet: its
// title, its columns in the order they are read, its rows of plain values
// and a footer line. Screens make one from the grid the user sees;
// commands from the list definitions (ListRegistry.h). Values are kept as
// they are stored (numbers as doubles, dates as QDate) so that a
// spreadsheet gets numbers and dates, not their display texts.
struct ListColumn {
    enum class Kind { Text, Code, Number, Date };

    QString title;
    Kind kind = Kind::Text;
    // Digits after the point of a number column (the shop's sub-unit digits
    // for amounts, 0 for counts); -1 shows the number as it is.
    int decimals = -1;
};

struct ListTable {
    QString title;
    QString footer;
    // The list reads right to left (the Arabic interface): its first column
    // stands at the right of a page and the sheet runs right to left.
    bool rightToLeft = false;
    QList<ListColumn> columns;
    QList<QVariantList> rows;

    int rowCount() const { return int(rows.size()); }
    // The value of a cell as the list shows it: numbers fixed to the
    // column's decimals, dates as day/month/year.
    QString cellText(int row, int column) const;
    static QString textOf(const QVariant &value, const ListColumn &column);
};

namespace ListTables {

// The kind a column of the table's definition reads as.
ListColumn::Kind kindOf(const Table &table, const QString &field);

// Column titles as the window's language table gives them to a grid
// ("columns" row of `grid` in ":/lang/<window>.tsv"), one per field.
QStringList gridTitles(const QString &window, const QString &grid, bool arabic);

// Columns for `fields` of the table, titled as the grid is. Number columns
// take `decimals`.
QList<ListColumn> columnsOf(const Table &table, const QStringList &fields, const QStringList &titles, int decimals);

// Every stored row of the table as the filter shows it (a row not yet
// posted is left out), the fields in the columns' order. false when the
// rows could not be read.
bool readRows(Table &table, const QStringList &fields, QList<QVariantList> &rows);

// The footers of the printed lists: "Total Amount X" under a list of
// amounts, "Count N" under the item codes.
Notice totalFooter(double total, int decimals);
Notice countFooter(int count);

} // namespace ListTables
