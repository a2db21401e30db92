/*
 * A non-modal zakat window. gather asks Zakat for the inputs from the data module, writes them
 * into the labels and then calls FindSum. FindSum reads the dead debts typed in DieEd through
 * Zakat::readDead and, when they are accepted, fills the total and the zakat from Zakat::compute.
 * m_gathered ties the two together: until a gather succeeds, FindSum, and so every edit of DieEd,
 * does nothing.
 */
#include "analysis/gui/TZakaForm.h"

#include "app/gui/TStoreForm.h"
#include "data/AmountRounding.h"
#include "ui/gui/LanguageApplier.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Builds a named label. A figure label is right-aligned in a sunken panel at least 120 pixels
// wide, so the amounts line up in one column.
QLabel *label(const QString &name, QWidget *parent, bool figure = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(name);
    if (figure) {
        l->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(120);
    }
    return l;
}

} // namespace

TZakaForm::TZakaForm(TStoreForm &frame) : QDialog(&frame), m_frame(frame)
{
    setObjectName(QStringLiteral("ZakaForm"));
    setModal(false);
    auto *grid = new QGridLayout;
    YearLb = label(QStringLiteral("YearLb"), this);
    daysLb = label(QStringLiteral("daysLb"), this);
    CashLb = label(QStringLiteral("CashLb"), this, true);
    GoodsLb = label(QStringLiteral("GoodsLb"), this, true);
    CreditLb = label(QStringLiteral("CreditLb"), this, true);
    DeptLb = label(QStringLiteral("DeptLb"), this, true);
    DieEd = new QLineEdit(QStringLiteral("0"), this);
    DieEd->setObjectName(QStringLiteral("DieEd"));
    DieEd->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
    DieErrorLb = label(QStringLiteral("DieErrorLb"), this);
    DieErrorLb->setStyleSheet(QStringLiteral("color: #b00000"));
    DieErrorLb->setWordWrap(true);
    SumLb = label(QStringLiteral("SumLb"), this, true);
    NetLb = label(QStringLiteral("NetLb"), this, true);
    NetLb->setAutoFillBackground(true);
    QPalette yellow = NetLb->palette();
    yellow.setColor(QPalette::Window, Qt::yellow);
    NetLb->setPalette(yellow);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto *year = new QHBoxLayout;
    year->addWidget(label(QStringLiteral("YearLb1"), this));
    year->addWidget(YearLb);
    year->addStretch(1);
    // Each input with its caption and its sign in the sum.
    const struct {
        const char *caption;
        const char *sign;
        QWidget *box;
    } rows[] = {{"CashLb1", "+", CashLb},      {"GoodsLb1", "+", GoodsLb}, {"CreditLb1", "+", CreditLb},
                {"DeptLb1", "_", DeptLb},      {"DieLb1", "_", DieEd}};
    // r counts the grid rows: the five inputs take rows 0 to 4, and the error line below them
    // spans all three columns on row 5.
    int r = 0;
    for (const auto &row : rows) {
        grid->addWidget(label(QString::fromLatin1(row.caption), this), r, 0);
        // The sign label's object name depends only on whether the sign is "+", and its text is
        // the sign itself.
        auto *sign = label(QString::fromLatin1(*row.sign == '+' ? "Label2" : "Label1"), this);
        sign->setText(QString::fromLatin1(row.sign));
        grid->addWidget(sign, r, 1);
        grid->addWidget(row.box, r, 2);
        ++r;
    }
    grid->addWidget(DieErrorLb, r++, 0, 1, 3);
    auto *formula = new QHBoxLayout;
    formula->addWidget(SumLb);
    formula->addWidget(label(QStringLiteral("Label5"), this));
    formula->addWidget(daysLb);
    formula->addWidget(label(QStringLiteral("Label6"), this));
    formula->addWidget(NetLb);
    formula->addWidget(label(QStringLiteral("Label11"), this));

    auto *column = new QVBoxLayout(this);
    column->addLayout(year);
    column->addLayout(grid);
    column->addWidget(label(QStringLiteral("Label3"), this));
    column->addLayout(formula);
    column->addWidget(BitBtn1, 0, Qt::AlignCenter);

    connect(DieEd, &QLineEdit::textChanged, this, &TZakaForm::DieEdChange);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::close);
    applyLanguage(this, m_frame.state.MyArabic);
}

void TZakaForm::showEvent(QShowEvent *event)
{
    applyLanguage(this, m_frame.state.MyArabic);
    setLayoutDirection(m_frame.layoutDirection());
    QDialog::showEvent(event);
}

// Falls back to two decimals when DecimalCount is zero or negative; with 3 set, amounts show three
// places.
int TZakaForm::decimals() const { return m_frame.state.DecimalCount > 0 ? m_frame.state.DecimalCount : 2; }

QString TZakaForm::amount(double v) const { return AmountRounding::fixed(v, decimals()); }

bool TZakaForm::gather()
{
    // Cleared first, so a failed gather leaves empty figures and m_gathered false rather than the
    // earlier numbers.
    m_gathered = false;
    for (QLabel *l : {CashLb, GoodsLb, CreditLb, DeptLb, SumLb, NetLb})
        l->clear();
    // Without a data module there is nothing to read, and the user is not warned.
    if (!m_frame.dm)
        return false;
    applyLanguage(this, m_frame.state.MyArabic);
    setLayoutDirection(m_frame.layoutDirection());
    const Result r = Zakat(*m_frame.dm).gather(&m_inputs);
    if (!r) {
        m_frame.warnUser(r.message().arabic, r.message().english);
        return false;
    }
    m_gathered = true;
    YearLb->setText(QString::number(m_inputs.year));
    daysLb->setText(QString::number(m_inputs.days));
    CashLb->setText(amount(m_inputs.cash));
    GoodsLb->setText(amount(m_inputs.goods));
    CreditLb->setText(amount(m_inputs.credit));
    DeptLb->setText(amount(m_inputs.debt));
    FindSum();
    return true;
}

void TZakaForm::DieEdChange()
{
    // An emptied box is taken as zero dead debts rather than refused; the sum is worked out by the
    // call that the new text brings.
    if (DieEd->text().isEmpty()) {
        DieEd->setText(QStringLiteral("0"));   // runs this again
        return;
    }
    FindSum();
}

void TZakaForm::FindSum()
{
    // Dead debts typed before a successful gather leave the figures empty.
    if (!m_gathered)
        return;
    double dead = 0;
    // readDead checks the text against the gathered inputs, using the same decimals as the
    // display, and on success stores the value in dead.
    const Result typed = Zakat::readDead(DieEd->text(), m_inputs, decimals(), &dead);
    if (!typed) {
        // What was typed stays; the figures wait for a number they can take.
        DieErrorLb->setText(typed.text(m_frame.state.MyArabic));
        SumLb->clear();
        NetLb->clear();
        return;
    }
    DieErrorLb->clear();
    // The total goes to SumLb and the zakat to NetLb, both with the same decimals as the inputs.
    const Zakat::Outcome o = Zakat::compute(m_inputs, dead);
    SumLb->setText(amount(o.total));
    NetLb->setText(amount(o.zakat));
}
