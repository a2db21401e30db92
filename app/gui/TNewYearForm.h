#pragma once
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;

// The window shown while a new year is built: a progress bar during the
// build, then the list of what the build did in the interface language.
class TNewYearForm : public QDialog {
    Q_OBJECT
public:
    explicit TNewYearForm(QWidget *parent = nullptr);

    QProgressBar *PBar = nullptr;
    QPlainTextEdit *ArMemo = nullptr;
    QPlainTextEdit *EnMemo = nullptr;
    QPlainTextEdit *ErrMemo = nullptr;   // why a build failed
    QPushButton *OkNewBtn = nullptr;
    QPushButton *BitBtn1 = nullptr;

    static QStringList englishMemo();
    static QStringList arabicMemo();

    // The build starts: progress shown, memos and Ok hidden.
    void begin();
    // One progress step, wrapping from 100 to 1.
    void step();
    // The build has ended: Ok, the caption and the memo of the language.
    void finish(bool arabic);
    // The build has failed: Ok, a caption that says so and the cause.
    void failed(bool arabic, const QString &cause);

    void OkNewBtnClick();
    void BitBtn1Click();
};
