/*
 * Turns a database grid into a ListTable and adds export buttons that write such a table to CSV or
 * XLSX. listOfGrid copies the grid's visible columns in their on-screen order and every
 * non-pending row of its table; addExportButton places a button beside a print button and, on each
 * click, builds the list, asks the file chooser for a path and calls ListExport. The file chooser
 * is one shared function-local object: setFileChooser swaps it and returns the previous one so a
 * caller can put it back. addGridExport joins the two for a tab, reading language and decimals
 * from the tab's frame at click time.
 */
#include "printing/gui/ListOutput.h"

#include "app/gui/TStoreForm.h"
#include "app/gui/TabScreen.h"
#include "data/Table.h"
#include "printing/ListExport.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/Messages.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

namespace {

// Built on first use; the default asks with a save dialog starting in the user's Documents folder
// at the suggested name, offering XLSX first, then CSV.
ListOutput::FileChooser &chooser()
{
    static ListOutput::FileChooser c = [](QWidget *parent, bool arabic, const QString &suggested) {
        const QString dir = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        return QFileDialog::getSaveFileName(
            parent, arabic ? QStringLiteral("تصدير القائمة") : QStringLiteral("Export the list"),
            dir + QLatin1Char('/') + suggested,
            arabic ? QStringLiteral("مصنف Excel (*.xlsx);;قيم مفصولة بفواصل (*.csv)")
                   : QStringLiteral("Excel workbook (*.xlsx);;Comma-separated values (*.csv)"));
    };
    return c;
}

// The layout that holds `w` among the layouts of its parent.
QBoxLayout *layoutHolding(QWidget *w)
{
    if (!w->parentWidget())
        return nullptr;
    // findChildren searches every descendant of the parent, so a button in a nested layout is
    // found; the first layout that lists it is returned.
    const auto all = w->parentWidget()->findChildren<QBoxLayout *>();
    for (QBoxLayout *l : all)
        if (l->indexOf(w) >= 0)
            return l;
    return nullptr;
}

// A file name without the characters file systems refuse.
QString fileNameOf(const QString &title)
{
    QString name = title.trimmed();
    // Worked: "Stock: A/B" becomes "Stock AB"; a title of only refused characters or spaces
    // becomes "list".
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.remove(c);
    return name.isEmpty() ? QStringLiteral("list") : name;
}

} // namespace

namespace ListOutput {

double columnSum(const ListTable &list, int column)
{
    double sum = 0;
    // A row shorter than the column index, or a text that is not a number, adds 0.
    for (const QVariantList &row : list.rows)
        sum += row.value(column).toDouble();
    return sum;
}

ListTable listOfGrid(const DbGrid &grid, const QString &title, const QString &footer, int decimals)
{
    ListTable list;
    list.title = title;
    list.footer = footer;
    list.rightToLeft = grid.isRightToLeft();
    const GridModel *model = grid.gridModel();
    Table *table = grid.table();
    // Without a model or table the list keeps its title, footer and direction but has no columns
    // or rows.
    if (!model || !table)
        return list;
    const QHeaderView *header = grid.horizontalHeader();
    struct Taken {
        QString field;
        bool boolean;
        int column;
    };
    QList<Taken> taken;
    // Visual order follows columns the user has moved; the logical index is what the model and the
    // hidden state use.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (grid.isColumnHidden(column) || header->sectionSize(column) <= 0)
            continue;
        const QString field = model->fieldAt(column);
        const ColumnDef *def = table->definition().column(field);
        ListColumn c;
        c.title = model->headerData(column, Qt::Horizontal).toString();
        c.kind = ListTables::kindOf(*table, field);
        if (c.kind == ListColumn::Kind::Number)
            c.decimals = def && def->type == ColumnType::Numeric ? (def->fixedScale >= 0 ? def->fixedScale : decimals) : 0;
        const bool boolean = def && def->type == ColumnType::Boolean;
        // Boolean columns are exported as text, taken from the model's displayed value rather than
        // the stored one.
        if (boolean)
            c.kind = ListColumn::Kind::Text;
        list.columns.append(c);
        taken.append({field, boolean, column});
    }
    // Loads the rows not yet fetched, so the list holds every row of the table, not only those
    // loaded for the screen; rows still pending are left out.
    table->fetchAll();
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->isPendingRow(row))
            continue;
        QVariantList values;
        for (const Taken &t : taken)
            values.append(t.boolean && row < model->rowCount() ? model->data(model->index(row, t.column))
                                                               : table->valueAt(row, t.field));
        list.rows.append(values);
    }
    return list;
}

FileChooser setFileChooser(FileChooser c)
{
    FileChooser before = chooser();
    chooser() = std::move(c);
    return before;
}

QAbstractButton *addExportButton(QAbstractButton *printButton, const QString &objectName, std::function<ListTable()> list,
                             std::function<bool()> arabic, std::function<void(const QString &)> done)
{
    // The same kind of button as the print button it stands beside.
    QAbstractButton *button = qobject_cast<QToolButton *>(printButton)
                                  ? static_cast<QAbstractButton *>(new QToolButton(printButton->parentWidget()))
                                  : new QPushButton(printButton->parentWidget());
    button->setObjectName(objectName);
    // When no layout of the parent holds the print button, the new button is only parented to its
    // widget, not placed in a layout.
    if (QBoxLayout *l = layoutHolding(printButton))
        l->insertWidget(l->indexOf(printButton) + 1, button);
    QObject::connect(button, &QAbstractButton::clicked, button, [button, list, arabic, done] {
        // Language and list are evaluated at each click, so the export follows the grid as it
        // stands then.
        const bool ar = arabic();
        const ListTable table = list();
        QString path = chooser()(button->window(), ar, fileNameOf(table.title) + QStringLiteral(".xlsx"));
        if (path.isEmpty())
            return;
        // The suffix picks the format: .csv in any case writes CSV, .xlsx stays, any other gets
        // .xlsx appended, so report.txt is written as report.txt.xlsx.
        const bool csv = QFileInfo(path).suffix().compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
        if (!csv && QFileInfo(path).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
            path += QStringLiteral(".xlsx");
        const Result r = csv ? ListExport::writeCsv(table, path) : ListExport::writeXlsx(table, path);
        if (!r) {
            Messages::warn(button->window(), ar, r.message().arabic, r.message().english);
            return;
        }
        if (done) {
            // The row count comes from the Rows value of the export's result.
            const QString rows = QString::number(r.value(QStringLiteral("Rows")).toInt());
            done(ar ? QStringLiteral("حفظت %1 صفاً في %2").arg(rows, path)
                    : QStringLiteral("%1 rows saved in %2").arg(rows, path));
        }
    });
    return button;
}

QAbstractButton *addGridExport(TabScreen &screen, QAbstractButton *printButton, const QString &objectName, DbGrid *grid,
                           Notice title, std::function<Notice(const ListTable &)> footer)
{
    TStoreForm *frame = &screen.frame;
    return addExportButton(
        printButton, objectName,
        [frame, grid, title, footer] {
            const bool arabic = frame->state.MyArabic;
            // A decimal count of zero or less falls back to 2.
            const int decimals = frame->state.DecimalCount > 0 ? frame->state.DecimalCount : 2;
            ListTable list = listOfGrid(*grid, arabic ? title.arabic : title.english, QString(), decimals);
            // The footer callback sees the built rows, so it can total a column with columnSum.
            if (footer) {
                const Notice closing = footer(list);
                list.footer = arabic ? closing.arabic : closing.english;
            }
            return list;
        },
        [frame] { return frame->state.MyArabic; },
        [frame](const QString &said) { frame->statusPanels[0]->setText(said); });
}

} // namespace ListOutput
