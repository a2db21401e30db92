#pragma once
#include "data/Notice.h"
#include "printing/ListTable.h"

#include <functional>

class DbGrid;
class TabScreen;
class QAbstractButton;
class QWidget;

// Lists leaving a screen: what a grid shows, taken as a list, and the
// export button that stands beside a list's print button.
namespace ListOutput {

// The grid's list: its visible columns of a width above 0 in the order they
// stand, their titles as shown, every row of its table (not only those on
// screen), reading right to left when the grid does. Number columns take
// the shop's sub-unit digits.
ListTable listOfGrid(const DbGrid &grid, const QString &title, const QString &footer, int decimals);

// The sum of a column's values over every row (for footers of totals).
double columnSum(const ListTable &list, int column);

// The file the user chose for an exported list, empty when cancelled.
// Tests replace it; by default it asks with a save dialog offering CSV and
// XLSX.
using FileChooser = std::function<QString(QWidget *parent, bool arabic, const QString &suggestedName)>;
FileChooser setFileChooser(FileChooser chooser);

// Adds an export button named `objectName` right after `printButton` in its
// layout. A click asks for a file and writes `list()` as CSV or XLSX (by
// the file's suffix); a failure is said in a message box, nothing is said
// on success but the status text `done` receives. The language table of
// the screen gives the button its texts.
QAbstractButton *addExportButton(QAbstractButton *printButton, const QString &objectName,
                             std::function<ListTable()> list, std::function<bool()> arabic,
                             std::function<void(const QString &)> done = {});

// The export button of a tab's list: the grid as it stands, titled `title`
// and closed by what `footer` says of its rows (nothing when not given); the
// rows saved are told in the status bar.
QAbstractButton *addGridExport(TabScreen &screen, QAbstractButton *printButton, const QString &objectName, DbGrid *grid,
                           Notice title, std::function<Notice(const ListTable &)> footer = {});

} // namespace ListOutput
