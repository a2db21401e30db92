/*
 * Picks the editor and cell layout for each column of a DbGrid. A column with a pick list gets a
 * combo box; a Number column gets a line edit that refuses characters a number cannot hold and
 * keeps digits left to right and right aligned; a Code column reads left to right but aligns to
 * the grid's leading side. The reading comes from the model's ReadingRole, and the delegate writes
 * into the model with setData, so the table parses and checks the text.
 */
#include "ui/gui/GridDelegate.h"

#include "data/Catalogue.h"
#include "data/Table.h"
#include "data/TableModel.h"
#include "ui/gui/DbGrid.h"

#include <QComboBox>
#include <QLineEdit>
#include <QValidator>

namespace {

// A model that gives no reading is treated as Text.
ColumnReading readingOf(const QModelIndex &index)
{
    const QVariant r = index.data(TableModel::ReadingRole);
    return r.isValid() ? ColumnReading(r.toInt()) : ColumnReading::Text;
}

// Refuses, as it is typed, any character a number cannot hold. What is made
// of digits, signs and separators is accepted as typed: the table reads it
// and says why when it is not a number, so nothing typed vanishes unseen.
class NumberCharacters : public QValidator {
public:
    NumberCharacters(bool whole, QObject *parent) : QValidator(parent), m_whole(whole) {}

    // Checks one character at a time and never answers Intermediate: "12a" is Invalid, while
    // "1-2-" is Acceptable and left for the table to refuse. In whole mode '.' is refused as well.
    State validate(QString &input, int &) const override
    {
        for (const QChar ch : input) {
            const bool allowed = (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('-')
                                 || ch == QLatin1Char('+') || ch == QLatin1Char(',') || ch == QLatin1Char(' ')
                                 || (!m_whole && ch == QLatin1Char('.'));
            if (!allowed)
                return Invalid;
        }
        return Acceptable;
    }

private:
    bool m_whole;
};

// True only when the column's definition is found and isNumeric() is false. With no model, table
// or definition the answer is false, so '.' stays allowed.
bool wholeNumbers(const QModelIndex &index)
{
    auto *model = qobject_cast<const TableModel *>(index.model());
    Table *table = model ? model->table() : nullptr;
    const ColumnDef *col = table ? table->definition().column(model->fieldAt(index.column())) : nullptr;
    return col && !col->isNumeric();
}

} // namespace

GridDelegate::GridDelegate(DbGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

void GridDelegate::makeNumberBox(QLineEdit *edit, bool whole)
{
    // AlignAbsolute keeps the text on the right even inside a right-to-left grid. The validator is
    // parented to the edit and goes with it.
    edit->setLayoutDirection(Qt::LeftToRight);
    edit->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    edit->setValidator(new NumberCharacters(whole, edit));
}

void GridDelegate::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    // The grid's direction, before the base class reads the cell.
    const bool rtl = option->direction == Qt::RightToLeft;
    QStyledItemDelegate::initStyleOption(option, index);
    switch (readingOf(index)) {
    case ColumnReading::Number:
        option->direction = Qt::LeftToRight;
        option->displayAlignment = Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter;
        break;
    case ColumnReading::Code:
        option->direction = Qt::LeftToRight;
        // Codes read left to right but sit on the grid's leading side: right in a right-to-left
        // grid, left otherwise.
        option->displayAlignment = (rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter;
        break;
    case ColumnReading::Text:
        break;
    }
}

QStyleOptionViewItem GridDelegate::cellOption(const QModelIndex &index) const
{
    // Builds the option a cell would be painted with, from the grid's style state plus this
    // delegate's alignment rules.
    QStyleOptionViewItem option;
    option.initFrom(m_grid);
    initStyleOption(&option, index);
    return option;
}

QWidget *GridDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString field = m_grid->gridModel() ? m_grid->gridModel()->fieldAt(index.column()) : QString();
    const QStringList items = m_grid->pickList(field);
    // A pick list takes precedence over the column's reading.
    if (!items.isEmpty()) {
        auto *box = new QComboBox(parent);
        box->setObjectName(m_grid->objectName() + QStringLiteral("PickList"));
        box->setEditable(!m_grid->pickListFixed(field));
        box->addItems(items);
        return box;
    }
    const ColumnReading reading = readingOf(index);
    if (reading == ColumnReading::Number) {
        auto *e = new QLineEdit(parent);
        e->setFrame(false);
        // The table's definition decides whether '.' may be typed.
        makeNumberBox(e, wholeNumbers(index));
        return e;
    }
    QWidget *editor = QStyledItemDelegate::createEditor(parent, option, index);
    if (auto *e = qobject_cast<QLineEdit *>(editor); e && reading == ColumnReading::Code) {
        e->setLayoutDirection(Qt::LeftToRight);
        // Uses the direction from the view's option, not the editor's, which was just forced to
        // left to right.
        e->setAlignment((option.direction == Qt::RightToLeft ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute
                        | Qt::AlignVCenter);
    }
    return editor;
}

void GridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        const QString text = index.data(Qt::EditRole).toString();
        const int i = box->findText(text);
        if (i >= 0)
            box->setCurrentIndex(i);
        else if (box->isEditable())
            box->setEditText(text);
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(editor); e && readingOf(index) == ColumnReading::Number) {
        const QVariant v = index.data(Qt::EditRole);
        // A null value shows as an empty box rather than whatever toString gives.
        e->setText(v.isNull() ? QString() : v.toString());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void GridDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *box = qobject_cast<QComboBox *>(editor)) {
        model->setData(index, box->currentText(), Qt::EditRole);
        return;
    }
    if (auto *e = qobject_cast<QLineEdit *>(editor); e && readingOf(index) == ColumnReading::Number) {
        // Spaces around the number are dropped; the table parses the rest and reports anything it
        // cannot read.
        model->setData(index, e->text().trimmed(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}
