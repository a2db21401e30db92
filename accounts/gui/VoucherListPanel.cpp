/*
 * Builds the panel that lists every voucher of one kind in a read-only grid and reruns a filter
 * whenever one of its controls changes. The constructor creates the widgets with object names
 * derived from the kind, lays them out, and connects each control's change to applyFilter. open
 * resets the controls while m_opening is set, so the resets do not each run a filter, and then
 * applies the filter once; close hides the panel, restores day-first dates, calls
 * VoucherOperations::closeList and emits closed. Both paths reach the operations through the
 * operations callback and report refusals through showResult, and either callback may be unset.
 */
#include "accounts/gui/VoucherListPanel.h"

#include "accounts/VoucherFields.h"
#include "data/Table.h"
#include "printing/gui/TMoneyForm.h"
#include "ui/gui/DbGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace VoucherFields;

namespace {

// Creates a widget parented to `parent`, so the parent owns and deletes it, and gives it the
// object name passed in.
template <class W>
W *named(QWidget *parent, const QString &name)
{
    auto *w = new W(parent);
    w->setObjectName(name);
    return w;
}

} // namespace

VoucherListPanel::VoucherListPanel(VoucherKind kind, QWidget *parent) : QWidget(parent), m_kind(kind)
{
    const bool pay = kind == VoucherKind::Pay;
    // Every name built below starts with this prefix, e.g. for Pay the panel is "AllPayPanel" and
    // the title "AllPayTitleLb".
    const QString p = pay ? QStringLiteral("AllPay") : QStringLiteral("AllCrd");
    setObjectName(p + QStringLiteral("Panel"));

    TitleLb = named<QLabel>(this, p + QStringLiteral("TitleLb"));
    TitleLb->setAlignment(Qt::AlignCenter);
    QFont big = TitleLb->font();
    big.setBold(true);
    // The title keeps its inherited font but is bold and 1.3 times larger, e.g. 9 pt becomes 11.7
    // pt.
    big.setPointSizeF(big.pointSizeF() * 1.3);
    TitleLb->setFont(big);
    // applyFilter casts the clicked item's index straight to VoucherOperations::Effect, so the
    // order of these three items is the order of that enum.
    EffectRG = new MoneyRadioGroup(p + QStringLiteral("RG"),
                                   {QStringLiteral("All"), QStringLiteral("Effect on depts"),
                                    QStringLiteral("Do not effect on depts")},
                                   this);
    NameLb = named<QLabel>(this, p + QStringLiteral("NameLb"));
    NameEd = named<QLineEdit>(this, p + QStringLiteral("NameEd"));
    NameLb->setBuddy(NameEd);

    auto *filters = new QHBoxLayout;
    filters->addWidget(EffectRG);
    auto *texts = new QVBoxLayout;
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(NameLb);
    nameRow->addWidget(NameEd, 1);
    texts->addLayout(nameRow);
    auto *aboutRow = new QHBoxLayout;
    // Only one About pair is created, and the other stays null; open and applyFilter test AboutChk
    // to tell the payment list from the receipt list.
    if (pay) {
        AboutChk = named<QCheckBox>(this, p + QStringLiteral("AboutChk"));
        AboutCB = named<QComboBox>(this, p + QStringLiteral("AboutCB"));
        AboutCB->setMaxVisibleItems(13);
        AboutCB->setVisible(false);
        aboutRow->addWidget(AboutChk);
        aboutRow->addWidget(AboutCB, 1);
    } else {
        AboutLb = named<QLabel>(this, p + QStringLiteral("AboutLb"));
        AboutEd = named<QLineEdit>(this, p + QStringLiteral("AboutEd"));
        AboutLb->setBuddy(AboutEd);
        aboutRow->addWidget(AboutLb);
        aboutRow->addWidget(AboutEd, 1);
    }
    texts->addLayout(aboutRow);
    filters->addLayout(texts, 1);

    Grid = new DbGrid(pay ? QStringLiteral("PayGrid") : QStringLiteral("CrdGrid"), this);
    Grid->setListOnly(true);
    PrintBtn = named<QPushButton>(this, p + QStringLiteral("PrintBtn"));
    // Lists go to paper with the printing of lists; until then the button
    // keeps its place and says so.
    PrintBtn->setEnabled(false);
    CloseBtn = named<QPushButton>(this, pay ? QStringLiteral("CloseAllPayBtn") : QStringLiteral("CloseAllCrdBtn"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(PrintBtn);
    buttons->addWidget(CloseBtn);

    auto *column = new QVBoxLayout(this);
    column->addWidget(TitleLb);
    column->addLayout(filters);
    column->addWidget(Grid, 1);
    column->addLayout(buttons);

    connect(EffectRG, &MoneyRadioGroup::itemClicked, this, [this] { applyFilter(); });
    // textEdited fires only for typing, not for setText, so the rewrite below does not call this
    // again. setText moves the cursor to the end, so the cursor is put back where it was.
    connect(NameEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Names are stored in capitals, as the name box turns them.
        if (text != text.toUpper()) {
            const int at = NameEd->cursorPosition();
            NameEd->setText(text.toUpper());
            NameEd->setCursorPosition(at);
        }
        applyFilter();
    });
    if (pay) {
        // An unchecked box hides the heading choice, and applyFilter then passes an empty About.
        connect(AboutChk, &QCheckBox::toggled, this, [this](bool on) {
            AboutCB->setVisible(on);
            applyFilter();
        });
        // Clearing and refilling the combo in open also emits this signal; m_opening makes those
        // calls to applyFilter return at once.
        connect(AboutCB, &QComboBox::currentIndexChanged, this, [this] { applyFilter(); });
    } else {
        connect(AboutEd, &QLineEdit::textEdited, this, [this] { applyFilter(); });
    }
    connect(CloseBtn, &QPushButton::clicked, this, [this] { close(); });
}

void VoucherListPanel::setTable(Table *table)
{
    m_table = table;
    // The grid shows these five fields in this order, and open sets column i's title from caption
    // i.
    Grid->setTable(table, {No1, Name, Date1, Bayan, Amount});
    Grid->horizontalHeader()->setStretchLastSection(true);
}

void VoucherListPanel::open(const QStringList &headings, const QStringList &captions, bool arabic)
{
    // The resets below emit toggled and currentIndexChanged. With m_opening set, each of those
    // calls to applyFilter returns early, and a single filter runs at the end.
    m_opening = true;
    EffectRG->setItemIndex(0);
    NameEd->clear();
    if (AboutChk) {
        AboutChk->setChecked(false);
        AboutCB->clear();
        AboutCB->addItems(headings);
        AboutCB->setCurrentIndex(-1);
    } else {
        AboutEd->clear();
    }
    m_opening = false;
    // Every '&' is removed from each caption before it becomes a column title, e.g. "&Name" gives
    // "Name".
    for (int i = 0; i < captions.size(); ++i)
        if (Grid->gridModel())
            Grid->gridModel()->setHeaderData(i, Qt::Horizontal, QString(captions[i]).remove(QLatin1Char('&')));
    // Right to left the year comes first, as Arabic dates are read.
    if (m_table)
        m_table->setDisplayFormat(Date1, arabic ? QStringLiteral("yyyy/mm/dd") : QStringLiteral("dd/mm/yyyy"));
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    setVisible(true);
    // The panel is made visible first because applyFilter does nothing while it is hidden.
    applyFilter();
    NameEd->setFocus();
}

void VoucherListPanel::close()
{
    // A second close does nothing, so closed is emitted once per open.
    if (!isVisible())
        return;
    setVisible(false);
    if (m_table)
        m_table->setDisplayFormat(Date1, QStringLiteral("dd/mm/yyyy"));
    // closeList runs even when the panel had no table. A refusal is shown, and closed is still
    // emitted.
    if (VoucherOperations *ops = operations ? operations() : nullptr) {
        const Result r = ops->closeList(m_kind);
        if (!r && showResult)
            showResult(r);
    }
    emit closed();
}

void VoucherListPanel::applyFilter()
{
    if (m_opening || !isVisible())
        return;
    VoucherOperations *ops = operations ? operations() : nullptr;
    if (!ops)
        return;
    QString about;
    // The heading is used only while its box is checked; otherwise the About filter is empty.
    if (AboutChk)
        about = AboutChk->isChecked() ? AboutCB->currentText() : QString();
    else
        about = AboutEd->text();
    // A negative index is clamped to 0, the first item ("All").
    const auto effect = static_cast<VoucherOperations::Effect>(qMax(0, EffectRG->itemIndex()));
    // Surrounding blanks are trimmed from both prefixes before they reach showList.
    const Result r = ops->showList(m_kind, effect, NameEd->text().trimmed(), about.trimmed());
    if (!r && showResult)
        showResult(r);
    // The grid is told to follow the table whether or not showList refused.
    Grid->followTable();
}
