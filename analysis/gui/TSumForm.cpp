/*
 * A dialog that keeps a two-column grid of amounts and descriptions in the application options and
 * shows the sum of the amount column. load copies the stored cells into the grid. From then on,
 * each edited cell goes through keep back into Options.sumCell and then through addUp. m_loading
 * is raised while the code itself writes cells, so those writes are neither stored nor added. The
 * sum is worked out again on showing, on every key release and on SumBtn1.
 */
#include "analysis/gui/TSumForm.h"

#include "app/gui/TStoreForm.h"
#include "data/AppState.h"
#include "data/OptionsValues.h"
#include "ui/gui/LanguageApplier.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

TSumForm::TSumForm(TStoreForm &frame) : QDialog(&frame), m_frame(frame)
{
    setObjectName(QStringLiteral("SumForm"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    SumGrd = new QTableWidget(SumRowCount, 2, this);
    SumGrd->setObjectName(QStringLiteral("SumGrd"));
    SumGrd->horizontalHeader()->hide();
    SumGrd->horizontalHeader()->setStretchLastSection(true);
    SumBtn1 = new QPushButton(this);
    SumBtn1->setObjectName(QStringLiteral("SumBtn1"));
    SumResultEd = new QLineEdit(this);
    SumResultEd->setObjectName(QStringLiteral("SumResultEd"));
    SumResultEd->setReadOnly(true);
    SumResultEd->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    CloseBtn = new QPushButton(this);
    CloseBtn->setObjectName(QStringLiteral("CloseBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(SumBtn1);
    buttons->addWidget(SumResultEd, 1);
    buttons->addWidget(CloseBtn);
    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(SumGrd, 1);
    column->addLayout(buttons);
    // Every cell change, typed or set by code, arrives here. keep checks m_loading itself, and the
    // sum waits until loading ends so a half-filled grid is never added.
    connect(SumGrd, &QTableWidget::cellChanged, this, [this](int row, int column) {
        keep(row, column);
        if (!m_loading)
            addUp();
    });
    connect(SumBtn1, &QPushButton::clicked, this, &TSumForm::addUp);
    connect(CloseBtn, &QPushButton::clicked, this, &QDialog::close);
    load();
    applyLanguage(this, m_frame.state.MyArabic);
    resize(380, 520);
}

void TSumForm::load()
{
    // Raised so that the cellChanged signals from setItem do not write the cells straight back
    // into the options.
    m_loading = true;
    const OptionsValues &o = m_frame.state.Options;
    for (int c = 0; c < 2; ++c)
        for (int r = 0; r < SumRowCount; ++r) {
            auto *item = new QTableWidgetItem(o.sumCell(c, r));
            if (c == 0)
                item->setTextAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
            SumGrd->setItem(r, c, item);
        }
    m_loading = false;
}

void TSumForm::keep(int row, int column)
{
    if (m_loading || row < 0 || row >= SumRowCount || column < 0 || column > 1)
        return;
    // Kept in the options: the exit writes them to "Sum.yyy".
    m_frame.state.Options.sumCell(column, row) = SumGrd->item(row, column)->text();
}

void TSumForm::showEvent(QShowEvent *event)
{
    applyLanguage(this, m_frame.state.MyArabic);
    setLayoutDirection(m_frame.layoutDirection());
    // The header row in the interface language.
    m_loading = true;
    SumGrd->item(0, 0)->setText(m_frame.state.MyArabic ? QStringLiteral("مبلغ") : QStringLiteral("Amount"));
    SumGrd->item(0, 1)->setText(m_frame.state.MyArabic ? QStringLiteral("وصف") : QStringLiteral("Discription"));
    // Only enabled, not editable, so the header cells cannot be typed over.
    for (int c = 0; c < 2; ++c)
        SumGrd->item(0, c)->setFlags(Qt::ItemIsEnabled);
    m_loading = false;
    QDialog::showEvent(event);
    addUp();
}

void TSumForm::keyReleaseEvent(QKeyEvent *event)
{
    QDialog::keyReleaseEvent(event);
    addUp();
}

bool TSumForm::addUp()
{
    double sum = 0;
    // Row 0 is the header and is skipped, and empty amounts count as nothing. Example: rows 1 and
    // 3 hold "12.5" and "7" and row 2 is blank, so the sum is 19.5.
    for (int r = 1; r < SumRowCount; ++r) {
        const QString text = SumGrd->item(r, 0) ? SumGrd->item(r, 0)->text().trimmed() : QString();
        if (text.isEmpty())
            continue;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok) {
            SumResultEd->setText(m_frame.state.MyArabic
                                     ? QStringLiteral("'%1' ليس رقماً (السطر %2)").arg(text).arg(r + 1)
                                     : QStringLiteral("'%1' is not a number (row %2)").arg(text).arg(r + 1));
            return false;
        }
        sum += v;
    }
    // Ten significant digits: 19.5 shows as "19.5", while a total of 12345678901 switches to
    // exponent form.
    SumResultEd->setText(QString::number(sum, 'g', 10));
    return true;
}
