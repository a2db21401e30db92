/*
 * Shows progress while a new year is built, then reports the result. The constructor fills both
 * memos once and calls begin(), so a new form shows only the progress bar. The caller calls step()
 * for each unit of work, then either finish(), which shows the report memo of the chosen language,
 * or failed(), which shows the cause in ErrMemo. Either call also shows Ok. Ok closes the form and
 * shows the parent again, and Print sends a picture of the window to a printer.
 */
#include "app/gui/TNewYearForm.h"

#include "ui/gui/LanguageApplier.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QTextOption>
#include <QPushButton>
#include <QVBoxLayout>

TNewYearForm::TNewYearForm(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TNewYearForm"));
    setWindowTitle(QStringLiteral("يرجى الانتظار    السنة الجديدة قيد الانشاء"));
    setWindowFlag(Qt::WindowStaysOnTopHint);
    // Not modal, so showing it does not block the caller. The stay-on-top flag keeps it in front
    // while the build runs.
    setModal(false);
    resize(640, 420);

    auto *layout = new QVBoxLayout(this);
    PBar = new QProgressBar(this);
    PBar->setObjectName(QStringLiteral("PBar"));
    PBar->setRange(0, 100);
    ArMemo = new QPlainTextEdit(this);
    ArMemo->setObjectName(QStringLiteral("ArMemo"));
    ArMemo->setReadOnly(true);
    ArMemo->setLayoutDirection(Qt::RightToLeft);
    // Arabic lines start at the right edge, whatever direction the window
    // has and whatever blanks a line begins with.
    QTextOption rightToLeft = ArMemo->document()->defaultTextOption();
    rightToLeft.setTextDirection(Qt::RightToLeft);
    rightToLeft.setAlignment(Qt::AlignRight | Qt::AlignAbsolute);
    ArMemo->document()->setDefaultTextOption(rightToLeft);
    // Each list entry becomes one line. The leading blanks keep the numbered points indented, and
    // the two empty entries at the end add trailing blank lines.
    ArMemo->setPlainText(arabicMemo().join(QLatin1Char('\n')));
    EnMemo = new QPlainTextEdit(this);
    EnMemo->setObjectName(QStringLiteral("EnMemo"));
    EnMemo->setReadOnly(true);
    EnMemo->setLayoutDirection(Qt::LeftToRight);
    EnMemo->setPlainText(englishMemo().join(QLatin1Char('\n')));

    ErrMemo = new QPlainTextEdit(this);
    ErrMemo->setObjectName(QStringLiteral("ErrMemo"));
    ErrMemo->setReadOnly(true);

    auto *buttons = new QHBoxLayout;
    OkNewBtn = new QPushButton(QStringLiteral("Ok"), this);
    OkNewBtn->setObjectName(QStringLiteral("OkNewBtn"));
    BitBtn1 = new QPushButton(QStringLiteral("Print"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setFixedWidth(60);
    // Enter is the Ok of the report, never a print that was not asked for.
    BitBtn1->setAutoDefault(false);
    buttons->addWidget(BitBtn1);
    buttons->addStretch(1);
    buttons->addWidget(OkNewBtn);

    layout->addWidget(PBar);
    layout->addWidget(ArMemo, 1);
    layout->addWidget(EnMemo, 1);
    layout->addWidget(ErrMemo, 1);
    layout->addLayout(buttons);
    connect(OkNewBtn, &QPushButton::clicked, this, [this] { OkNewBtnClick(); });
    connect(BitBtn1, &QPushButton::clicked, this, [this] { BitBtn1Click(); });
    // A new form starts in its waiting state, with the memos and Ok hidden until finish() or
    // failed().
    begin();
}

QStringList TNewYearForm::englishMemo()
{
    // Static and fixed. Only finish() chooses whether this text or the Arabic one is shown.
    return {QStringLiteral("Congradulation"),
            QStringLiteral("The New year has been belt"),
            QStringLiteral("The program made many things, Please correct it."),
            QStringLiteral("    1- It copied the emplee and but the same salaries of last month"),
            QStringLiteral("    2- It copied the old dept from 0 to 20 and but it in the new year  except"),
            QStringLiteral("        No. 1 (Goods)    & No. 2 (Cash) whitch calculated as shown next"),
            QStringLiteral("    3- Calculated th Cash and but it in Old Dept No. 2."),
            QStringLiteral("    4- Found the Stack of the goods and but it in the First Goods"),
            QStringLiteral("          Note: The Old Dept from 0 to 20 Will not be calculate in the Dept or Cash"),
            QStringLiteral("                     Except No. 2 (Cash)."),
            QStringLiteral("    6- Found The depts from last year and but it in the old dept of the new year"),
            QStringLiteral("        from th No. 21....... ."),
            QStringLiteral("    7- Found the Numbers of the sales,vouchers,..... to use it in the new year."),
            QString(),
            QString()};
}

QStringList TNewYearForm::arabicMemo()
{
    return {QStringLiteral("مبروك"),
            QStringLiteral("لقد تم بناء السنة الجديدة بنجاح"),
            QStringLiteral("لقد قام البرنامج بعدة أعمال ويجب مراجعتها وتصحيحها"),
            QStringLiteral("       1- نسخ الموظفين ووضع لهم رواتب السنة الجديدة مساوية لراتب آخر شهر من "),
            QStringLiteral("          السنة السابقة."),
            QStringLiteral("       2- نسخ الذمم القديمة للسنة السابقة من الرقم 0 حتى 20 ووضعها في السنة "),
            QStringLiteral("           الجديدة كما هي باستثناء  رقم 1 (البضاعة) ورقم 2(الصندوق) حيث حسبت "),
            QStringLiteral("            كما في البند التالي. "),
            QStringLiteral("       3- حسب الصندوق ووضعه في الذمم القديمة رقم 2(الصندوق)"),
            QStringLiteral("        4- جرد البضاعة من قائمة المخزن للسنة السابقة ووضعها في بضاعة أول العام."),
            QStringLiteral("        5- حسب مجموع البضاعة ووضعه في الذمم القديمة للسنة الجديدة. رقم 1(البضاعة)"),
            QStringLiteral("                ملاحظة: الذمم من 0 إلى 20 لا تدخل في الذمم أو حساب الصندوق "),
            QStringLiteral("                            باستثناء رقم 2(الصندوق)."),
            QStringLiteral("       6- وجد الذمم من السنة السابقة ووضعها في الذمم القديمة للسنة الجديدة "),
            QStringLiteral("            بدءاً من الرقم 21."),
            QStringLiteral("       7- استنتج أرقام الفواتير والسندات والمرتجعات و عروض الأسعار من السنة "),
            QStringLiteral("           السابقة."),
            QString(),
            QString()};
}

void TNewYearForm::begin()
{
    // Resets the caption as well, so a form reused after finish() or failed() shows the waiting
    // title again.
    setWindowTitle(QStringLiteral("يرجى الانتظار    السنة الجديدة قيد الانشاء"));
    PBar->setValue(0);
    PBar->setVisible(true);
    ArMemo->setVisible(false);
    EnMemo->setVisible(false);
    ErrMemo->setVisible(false);
    OkNewBtn->setVisible(false);
}

void TNewYearForm::step()
{
    // Wraps to 1 rather than 0, so the bar never looks empty once it has started. For example, 99
    // goes to 100, and the next step goes to 1. The bar cycles because the number of steps is not
    // known in advance.
    PBar->setValue(PBar->value() >= 100 ? 1 : PBar->value() + 1);
    // Repaints immediately, then runs pending events while skipping user input. The window stays
    // current during a long build, but clicks and keys are not handled in the middle of it.
    PBar->repaint();
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TNewYearForm::finish(bool arabic)
{
    OkNewBtn->setVisible(true);
    OkNewBtn->setDefault(true);   // Enter closes the report as a click does
    OkNewBtn->setFocus();
    setWindowTitle(arabic ? QStringLiteral("تم بناء السنة الجديدة بنجاح") : QStringLiteral("The new year has been belt"));
    applyLanguage(this, arabic);
    PBar->setVisible(false);
    // Exactly one report memo is visible. ErrMemo is hidden in case an earlier failed() showed it.
    ArMemo->setVisible(arabic);
    EnMemo->setVisible(!arabic);
    ErrMemo->setVisible(false);
}

void TNewYearForm::failed(bool arabic, const QString &cause)
{
    OkNewBtn->setVisible(true);
    OkNewBtn->setDefault(true);
    OkNewBtn->setFocus();
    setWindowTitle(arabic ? QStringLiteral("لم يتم بناء السنة الجديدة") : QStringLiteral("The new year has not been built"));
    // Sets the direction and the Print caption directly instead of calling applyLanguage.
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    BitBtn1->setText(arabic ? QStringLiteral("طباعة") : QStringLiteral("Print"));
    PBar->setVisible(false);
    ArMemo->setVisible(false);
    EnMemo->setVisible(false);
    // Replaces any earlier cause instead of appending to it.
    ErrMemo->setPlainText(cause);
    ErrMemo->setVisible(true);
}

void TNewYearForm::OkNewBtnClick()
{
    // After close(), the parent window is shown again. A form without a parent only closes.
    close();
    if (parentWidget())
        parentWidget()->show();
}

void TNewYearForm::BitBtn1Click()
{
    QPrinter printer;
    QPrintDialog dialog(&printer, this);
    // A cancelled print dialog prints nothing.
    if (dialog.exec() != QDialog::Accepted)
        return;
    QPainter painter(&printer);
    // Captures the window as it is now shown, which is the report or the error with its buttons.
    const QPixmap image = grab();
    const QRect page = painter.viewport();
    // Scales the picture to fit the page while keeping its proportions, and places it at the
    // top-left. For example, a 640x420 window on a 4800x6000 viewport scales by 7.5 and prints at
    // 4800x3150.
    painter.drawPixmap(QRect(page.topLeft(), image.size().scaled(page.size(), Qt::KeepAspectRatio)), image);
}
