#include "printing/gui/ListOutput.h"

#include "app/gui/TStoreForm.h"
#include "app/gui/TabScreen.h"
#include "data/Table.h"
#include "printing/GridPrinting.h"
#include "printing/ListExport.h"
#include "printing/gui/ReportPrinting.h"
#include "ui/gui/DbGrid.h"
#include "ui/gui/Messages.h"

#include <QBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QPrinter>
#include <QPushButton>
#include <QStandardPaths>
#include <QToolButton>

namespace {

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

ListOutput::ScreenSender &sender()
{
    static ListOutput::ScreenSender s = [](const Report &report, QWidget *parent, bool preview, bool dialog) {
        if (preview)
            return ReportPrinting::preview(report, parent);
        if (dialog)
            return ReportPrinting::printWithDialog(report, parent);
        QPrinter printer(QPrinter::HighResolution);
        return ReportPrinting::printTo(report, &printer);
    };
    return s;
}

// The layout that holds `w` among the layouts of its parent.
QBoxLayout *layoutHolding(QWidget *w)
{
    if (!w->parentWidget())
        return nullptr;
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
    for (const QChar c : QStringLiteral("\\/:*?\"<>|"))
        name.remove(c);
    return name.isEmpty() ? QStringLiteral("list") : name;
}

void warnOf(TabScreen *tab, const Result &r)
{
    Messages::warn(tab->window(), tab->frame.state.MyArabic, r.message().arabic, r.message().english);
}

void exportList(TabScreen *tab, QAbstractButton *button, const ListOutput::ListSource &source)
{
    const bool arabic = tab->frame.state.MyArabic;
    ListTable table;
    if (const Result built = source(table); !built) {
        warnOf(tab, built);
        return;
    }
    QString path = chooser()(button->window(), arabic, fileNameOf(table.title) + QStringLiteral(".xlsx"));
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix();
    const bool csv = suffix.compare(QLatin1String("csv"), Qt::CaseInsensitive) == 0;
    if (!csv && suffix.compare(QLatin1String("xlsx"), Qt::CaseInsensitive) != 0)
        path += QStringLiteral(".xlsx");
    const Result r = csv ? ListExport::writeCsv(table, path) : ListExport::writeXlsx(table, path);
    if (!r) {
        warnOf(tab, r);
        return;
    }
    const QString rows = QString::number(r.value(QStringLiteral("Rows")).toInt());
    tab->frame.statusPanels[0]->setText(arabic ? QStringLiteral("حفظت %1 صفاً في %2").arg(rows, path)
                                               : QStringLiteral("%1 rows saved in %2").arg(rows, path));
}

} // namespace

namespace ListOutput {

double columnSum(const ListTable &list, int column)
{
    double sum = 0;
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
    if (!model || !table)
        return list;
    const QHeaderView *header = grid.horizontalHeader();
    struct Taken {
        QString field;
        bool boolean;
        int column;
    };
    QList<Taken> taken;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (grid.isColumnHidden(column) || header->sectionSize(column) <= 0)
            continue;
        const QString field = model->fieldAt(column);
        const ColumnDef *def = table->definition().column(field);
        ListColumn c;
        c.title = model->headerData(column, Qt::Horizontal).toString();
        c.width = header->sectionSize(column);
        c.kind = ListTables::kindOf(*table, field);
        if (c.kind == ListColumn::Kind::Number)
            c.decimals = def && def->type == ColumnType::Numeric ? (def->fixedScale >= 0 ? def->fixedScale : decimals) : 0;
        const bool boolean = def && def->type == ColumnType::Boolean;
        if (boolean)
            c.kind = ListColumn::Kind::Text;
        list.columns.append(c);
        taken.append({field, boolean, column});
    }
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

ScreenSender setScreenSender(ScreenSender s)
{
    ScreenSender before = sender();
    sender() = std::move(s);
    return before;
}

Result sendFromScreen(const Report &report, QWidget *parent, bool preview, bool dialog)
{
    return sender()(report, parent, preview, dialog);
}

FileChooser setFileChooser(FileChooser c)
{
    FileChooser before = chooser();
    chooser() = std::move(c);
    return before;
}

ListSource gridSource(TabScreen &screen, GridList list)
{
    TabScreen *tab = &screen;
    return [tab, list](ListTable &out) {
        const AppState &state = tab->frame.state;
        const bool arabic = state.MyArabic;
        const int decimals = state.DecimalCount > 0 ? state.DecimalCount : 2;
        out = listOfGrid(*list.grid, arabic ? list.title.arabic : list.title.english, QString(), decimals);
        if (list.footer) {
            const Notice closing = list.footer(out);
            out.footer = arabic ? closing.arabic : closing.english;
        }
        return Result::success();
    };
}

QAbstractButton *attachListOutput(TabScreen &screen, QAbstractButton *printButton, const QString &exportName,
                                  ListSource source, ListLayout layout)
{
    TabScreen *tab = &screen;
    printButton->setEnabled(true);
    QObject::connect(printButton, &QAbstractButton::clicked, printButton, [tab, source, layout] {
        const AppState &state = tab->frame.state;
        ListTable list;
        if (const Result built = source(list); !built) {
            warnOf(tab, built);
            return;
        }
        const Report report = layout ? layout(list) : GridPrinting::gridReport(list, state.clock.today());
        if (const Result r = sendFromScreen(report, tab->window(), state.Options.preview, bool(layout)); !r)
            warnOf(tab, r);
    });

    // The same kind of button as the print button it stands beside.
    QAbstractButton *button = qobject_cast<QToolButton *>(printButton)
                                  ? static_cast<QAbstractButton *>(new QToolButton(printButton->parentWidget()))
                                  : new QPushButton(printButton->parentWidget());
    button->setObjectName(exportName);
    if (QBoxLayout *l = layoutHolding(printButton))
        l->insertWidget(l->indexOf(printButton) + 1, button);
    QObject::connect(button, &QAbstractButton::clicked, button, [tab, button, source] { exportList(tab, button, source); });
    return button;
}

} // namespace ListOutput
