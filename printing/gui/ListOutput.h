#pragma once
#include "data/Notice.h"
#include "data/Result.h"
#include "printing/ListTable.h"
#include "printing/ReportOutput.h"

#include <functional>

class DbGrid;
class QAbstractButton;
class QWidget;
class TabScreen;

// Lists leaving a screen: what a grid shows, taken as a list; the list's
// print button; and the export button that stands beside it.
namespace ListOutput {

// The grid's list: its visible columns of a width above 0 in the order they
// stand, their titles as shown, every row of its table (not only those on
// screen), reading right to left when the grid does. Number columns take
// the shop's sub-unit digits.
ListTable listOfGrid(const DbGrid &grid, const QString &title, const QString &footer, int decimals);

// The sum of a column's values over every row (for footers of totals).
double columnSum(const ListTable &list, int column);

// Where a list printed from a screen goes: with the preview option on, the
// preview (from which the user may print); off, straight to the default
// printer without a dialog, or through the printer dialog when `dialog`.
// Tests replace it; the result is the ReportOutput answer ("Printed",
// "Pages").
using ScreenSender = std::function<Result(const Report &report, QWidget *parent, bool preview, bool dialog)>;
ScreenSender setScreenSender(ScreenSender sender);
Result sendFromScreen(const Report &report, QWidget *parent, bool preview, bool dialog);

// A ReportOutput on sendFromScreen: what a screen's print of a voucher or a
// document hands to its operation.
class ScreenReportOutput : public ReportOutput {
public:
    ScreenReportOutput(QWidget *parent, bool preview, bool dialog = true)
        : m_parent(parent), m_preview(preview), m_dialog(dialog) {}
    Result send(const Report &report) override { return sendFromScreen(report, m_parent, m_preview, m_dialog); }

private:
    QWidget *m_parent;
    bool m_preview;
    bool m_dialog;
};

// The file the user chose for an exported list, empty when cancelled.
// Tests replace it; by default it asks with a save dialog offering XLSX and
// CSV.
using FileChooser = std::function<QString(QWidget *parent, bool arabic, const QString &suggestedName)>;
FileChooser setFileChooser(FileChooser chooser);

// What a list button prints or saves, made when the button is pressed; a
// failure is said and nothing is printed or saved.
using ListSource = std::function<Result(ListTable &out)>;
// The pages of a list; the grid layout unless a list has its own.
using ListLayout = std::function<Report(const ListTable &list)>;

// A tab's grid as a list source: the grid, its title in both languages,
// and its footer as its rows decide it (none when not given).
struct GridList {
    DbGrid *grid = nullptr;
    Notice title;
    std::function<Notice(const ListTable &)> footer;
};
ListSource gridSource(TabScreen &screen, GridList list);

// The print button of a list prints it (on `layout`, the grid layout when
// not given) and an export button named `exportName`, put beside it, saves
// it as CSV or XLSX. Failures are said in a message box; the rows saved are
// told in the status bar. Returns the export button.
QAbstractButton *attachListOutput(TabScreen &screen, QAbstractButton *printButton, const QString &exportName,
                                  ListSource source, ListLayout layout = {});

} // namespace ListOutput
