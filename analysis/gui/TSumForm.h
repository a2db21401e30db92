#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class TStoreForm;

// The adding dialog ("Sum"): a grid of 2 columns and 30 rows (the first the
// header) where the user keeps amounts with a description, such as the
// parts of a cost, and their sum. What is typed stays in the options
// ("Sum.yyy") between runs. A cell that is not a number stops the sum with
// a word about that cell; nothing typed is changed.
class TSumForm : public QDialog {
    Q_OBJECT
public:
    explicit TSumForm(TStoreForm &frame);

    QLabel *Label1 = nullptr;
    QTableWidget *SumGrd = nullptr;
    QPushButton *SumBtn1 = nullptr;
    QLineEdit *SumResultEd = nullptr;
    QPushButton *CloseBtn = nullptr;

    // Adds up the non-empty amounts of rows 1 to 29; false when one is not
    // a number (the result box says which).
    bool addUp();

protected:
    void showEvent(QShowEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;

private:
    void load();
    void keep(int row, int column);

    TStoreForm &m_frame;
    bool m_loading = false;
};
