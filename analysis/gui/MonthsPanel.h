#pragma once
#include "analysis/MonthlyFigures.h"

#include <QWidget>

class DbGrid;
class QChartView;
class QLabel;
class QLineEdit;
class QPushButton;
class TStoreForm;

// The monthly panel over the Sum tab: the year's totals, the goods at the
// start of the year, the profit formula, the grid of the chart table
// (MonthsGrd on MnthsChartTB) and its three charts. Opening it works the
// table out again (MonthlyFigures); "&Close" and entering the Sum tab close it.
class MonthsPanel : public QWidget {
    Q_OBJECT
public:
    MonthsPanel(TStoreForm &frame, QWidget *parent);

    QLabel *Label84 = nullptr;        // "First Goods"
    QLineEdit *FirstGoodsEd = nullptr;
    QLabel *MonthsPurLb = nullptr;
    QLineEdit *MonthsPurEd = nullptr;
    QLabel *MonthsSalLb = nullptr;
    QLineEdit *MonthsSalEd = nullptr;
    QLabel *MonthsWinLb = nullptr;
    QLineEdit *MonthsWinEd = nullptr;
    QLabel *Label85 = nullptr;        // the profit formula
    QPushButton *CloseMonthsBtn = nullptr;
    DbGrid *MonthsGrd = nullptr;
    QList<QChartView *> charts;

    // Works the figures out and shows the panel; false (the user told why,
    // nothing shown as 0) when they could not be.
    bool open();
    void closePanel();

    const MonthlyFigures::Table &figures() const { return m_table; }

signals:
    void opened();
    void closed();

private:
    void drawCharts();

    TStoreForm &m_frame;
    MonthlyFigures::Table m_table;
};
