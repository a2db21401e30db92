/*
 * Checks that a DbGrid's row-number header and column-title header report the same size hint as a
 * new QHeaderView that measures every section over the same model and font. The check runs once
 * right after the model is attached, and again after one change made by each data row: a new row
 * count, a new title for column 1, or a larger point size. Each change goes only through the model
 * or the grid, so the grid's headers must notice it on their own and measure again.
 */
#include "ui/gui/DbGrid.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QtTest>

// The grid's headers measure only what can change their size (the last row
// numbers, the titles when they change): their size must still be the one a
// full measure of every section gives, after the rows, a title or the font
// change.
class TestDbGrid : public QObject {
    Q_OBJECT

private:
    // Builds a plain header with the same orientation and font over the model; its size hint comes
    // from measuring every section, so it serves as the reference width for the row-number header.
    static int fullWidth(const QHeaderView *h, QAbstractItemModel *model)
    {
        QHeaderView ref(h->orientation());
        ref.setFont(h->font());
        ref.setModel(model);
        return std::max(0, ref.sizeHint().width());   // a header without sections: -1 or 0
    }
    // Same reference as fullWidth, but it reads the height, for use on the column-title header.
    static int fullHeight(const QHeaderView *h, QAbstractItemModel *model)
    {
        QHeaderView ref(h->orientation());
        ref.setFont(h->font());
        ref.setModel(model);
        return ref.sizeHint().height();
    }

private slots:
    // Row counts cross digit boundaries so the row-number width must grow or shrink: 9 to 10 adds
    // a digit, 101 to 12 drops one, 40 to 1234 adds two. An empty newTitle or a zero pointSize
    // means that change is not made.
    void headersMatchAFullMeasure_data()
    {
        QTest::addColumn<int>("rowsBefore");
        QTest::addColumn<int>("rowsAfter");
        QTest::addColumn<QString>("newTitle");
        QTest::addColumn<int>("pointSize");
        QTest::newRow("no rows, then some") << 0 << 9 << QString() << 0;
        QTest::newRow("9 rows, then 10") << 9 << 10 << QString() << 0;
        QTest::newRow("101 rows, then 12") << 101 << 12 << QString() << 0;
        QTest::newRow("rows to thousands") << 40 << 1234 << QString() << 0;
        QTest::newRow("a title on two lines") << 5 << 5 << QStringLiteral("Item\nCode") << 0;
        QTest::newRow("an Arabic title") << 5 << 5 << QStringLiteral("رمز الصنف") << 0;
        QTest::newRow("a bigger font") << 30 << 30 << QString() << 22;
    }
    void headersMatchAFullMeasure()
    {
        QFETCH(int, rowsBefore);
        QFETCH(int, rowsAfter);
        QFETCH(QString, newTitle);
        QFETCH(int, pointSize);
        QStandardItemModel model(rowsBefore, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("Code"), QStringLiteral("Discription"), QStringLiteral("Rate")});
        DbGrid grid(QStringLiteral("Grid"));
        grid.setModel(&model);
        QHeaderView *rows = grid.verticalHeader();
        QHeaderView *titles = grid.horizontalHeader();
        // Compared before any change, so a mismatch found later comes from the update and not from
        // the first measure.
        QCOMPARE(std::max(0, rows->sizeHint().width()), fullWidth(rows, &model));
        QCOMPARE(titles->sizeHint().height(), fullHeight(titles, &model));

        model.setRowCount(rowsAfter);
        if (!newTitle.isEmpty())
            model.setHorizontalHeaderItem(1, new QStandardItem(newTitle));
        // The font is set on the grid, not on the header, and the reference copies the header's
        // own font, so this row relies on the header taking up the grid's new font.
        if (pointSize > 0) {
            QFont f = grid.font();
            f.setPointSize(pointSize);
            grid.setFont(f);
        }
        QCOMPARE(std::max(0, rows->sizeHint().width()), fullWidth(rows, &model));
        QCOMPARE(titles->sizeHint().height(), fullHeight(titles, &model));
    }
};

QTEST_MAIN(TestDbGrid)
#include "tst_dbgrid.moc"
