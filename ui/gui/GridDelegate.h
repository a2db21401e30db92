#pragma once
#include <QStyledItemDelegate>

class DbGrid;
class QLineEdit;

// The cells of every grid of the program. How a cell reads is decided here
// and nowhere else, from the column's reading (ColumnReading, given by the
// model as TableModel::ReadingRole): numbers flush right and left to right
// in both interfaces; codes left to right on the reading side (the right in
// Arabic); other text as the grid's direction reads it. A number cell is
// typed in a plain line edit of the same look that refuses letters as they
// are typed (a spin box would cap what can be typed and step on the wheel);
// a column with a pick list offers it in a combo box.
class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit GridDelegate(DbGrid *grid);

    // The option a cell is painted with: its direction and alignment.
    QStyleOptionViewItem cellOption(const QModelIndex &index) const;

    // A number box (an editor or a screen's amount box): right-aligned, read
    // left to right, letters refused; `whole`: no decimal point either.
    static void makeNumberBox(QLineEdit *edit, bool whole);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
    DbGrid *grid() const { return m_grid; }

private:
    DbGrid *m_grid;
};
