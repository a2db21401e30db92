/*
 * Builds the currency dialog, which is non-modal and stays on top. It edits a MoneySpec held by
 * reference. MoneyRadioGroup wraps a QButtonGroup whose button ids equal their indexes, so
 * itemIndex is the checked id, or -1. Captions come from the built-in table below and are set by
 * setArabic; the panel of Arabic grammar forms shows only in Arabic. A country choice fills the
 * edits from a preset. OK copies the edits into the MoneySpec, closes and emits moneyChanged.
 * Cancel, Escape and the close box refill the edits from the MoneySpec. openFor refills and shows
 * the window.
 */
#include "printing/gui/TMoneyForm.h"

#include "printing/MoneyPresets.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

// ------------------------------------------------------------ MoneyRadioGroup

MoneyRadioGroup::MoneyRadioGroup(const QString &objectName, const QStringList &items, QWidget *parent)
    : QGroupBox(parent), m_group(new QButtonGroup(this))
{
    // Must come before setItems, which names each button after the group's object name.
    setObjectName(objectName);
    // The layout is owned by the group box; setItems reaches it through layout().
    new QHBoxLayout(this);
    setItems(items);
    // idClicked comes only from clicks, never from setChecked, so setItemIndex emits nothing.
    connect(m_group, &QButtonGroup::idClicked, this, &MoneyRadioGroup::itemClicked);
}

int MoneyRadioGroup::itemIndex() const
{
    // QButtonGroup gives -1 when no button is checked.
    return m_group->checkedId();
}

void MoneyRadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < m_buttons.size()) {
        m_buttons.at(index)->setChecked(true);
        return;
    }
    // An exclusive group will not let its last checked button go.
    m_group->setExclusive(false);
    for (QRadioButton *b : std::as_const(m_buttons))
        b->setChecked(false);
    m_group->setExclusive(true);
}

QStringList MoneyRadioGroup::items() const
{
    QStringList texts;
    for (const QRadioButton *b : m_buttons)
        texts << b->text();
    return texts;
}

void MoneyRadioGroup::setItems(const QStringList &items)
{
    // Renaming keeps the choice; only a change in the number of items
    // rebuilds the buttons.
    if (items.size() == m_buttons.size()) {
        // For example, renaming the two items "100" and "1000" keeps the checked one. Passing
        // three items instead rebuilds the buttons, and the choice is lost.
        for (int i = 0; i < items.size(); ++i)
            m_buttons.at(i)->setText(items.at(i));
        return;
    }
    // Deleting a button also takes it out of the button group and the layout.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    for (int i = 0; i < items.size(); ++i) {
        auto *b = new QRadioButton(items.at(i), this);
        b->setObjectName(objectName() + QStringLiteral("Item") + QString::number(i));
        // The id equals the index, which itemIndex and setItemIndex rely on.
        m_group->addButton(b, i);
        layout()->addWidget(b);
        m_buttons << b;
    }
}

int MoneyRadioGroup::count() const
{
    return int(m_buttons.size());
}

QRadioButton *MoneyRadioGroup::button(int index) const
{
    // Out of range gives nullptr.
    return index >= 0 && index < m_buttons.size() ? m_buttons.at(index) : nullptr;
}

// ---------------------------------------------------------------- TMoneyForm

namespace {

struct Caption {
    const char *object;
    const char *arabic;
    const char *english;
};

// The captions in both languages (the same rows as the window's language
// table file, so that the window reads right before that table is applied).
const Caption captions[] = {
    {"Label1", "بالعربي", "Arabic"},
    {"Label2", "بالإنجليزي", "English"},
    {"Label3", "العملة", "Currency"},
    {"Label4", "أجزاء العملة", "Parts"},
    {"Label5", "العملة", "Currency"},
    {"Label6", "أجزاء العملة", "Parts"},
    {"Label7", "المثنى", "Dual"},
    {"Label8", "الجمع (3 إلى 10)", "Plural (3 to 10)"},
    {"PartsRB", "تقسم العملى إلى", "Divided to"},
    {"CountryRB", "البلد", "Country"},
    {"MoneyMaleChk", "العملة مذكر", "Currency is masculine"},
    {"PartMaleChk", "أجزاء العملة مذكر", "Parts are masculine"},
    {"BitBtn1", "موافق", "OK"},
    {"BitBtn2", "إلغاء", "Cancel"},
};

QLineEdit *nameEdit(const char *name, QWidget *parent, bool english)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    // The stored names are at most nine characters; the edit says so by
    // taking no more, rather than cutting silently on OK.
    e->setMaxLength(MoneySpec::MaxNameLength);
    // Arabic edits keep the window's direction, which is RTL in the Arabic interface.
    if (english)
        e->setLayoutDirection(Qt::LeftToRight);
    return e;
}

QLabel *label(const char *name, QWidget *parent)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TMoneyForm::TMoneyForm(MoneySpec &money, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_money(money)
{
    setObjectName(QStringLiteral("MoneyForm"));
    setModal(false);
    buildControls();
    // Sets captions, direction and the visible panel; the title is overridden just below.
    setArabic(true);
    // The window's own caption until a language is applied.
    setWindowTitle(QStringLiteral("Mony Type مواصفات العملة"));
    // The edits start from the MoneySpec as it is now.
    fillFromMoney(m_money);
}

void TMoneyForm::buildControls()
{
    auto *root = new QVBoxLayout(this);

    // Singular names, Arabic and English.
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::StyledPanel);
    auto *g1 = new QGridLayout(Panel1);
    Label1 = label("Label1", Panel1);
    Label2 = label("Label2", Panel1);
    Label3 = label("Label3", Panel1);
    Label4 = label("Label4", Panel1);
    AMoneyNameEd = nameEdit("AMoneyNameEd", Panel1, false);
    EMoneyNameEd = nameEdit("EMoneyNameEd", Panel1, true);
    APartNameEd = nameEdit("APartNameEd", Panel1, false);
    EPartNameEd = nameEdit("EPartNameEd", Panel1, true);
    g1->addWidget(Label1, 0, 1);
    g1->addWidget(Label2, 0, 2);
    g1->addWidget(Label3, 1, 0);
    g1->addWidget(AMoneyNameEd, 1, 1);
    g1->addWidget(EMoneyNameEd, 1, 2);
    g1->addWidget(Label4, 2, 0);
    g1->addWidget(APartNameEd, 2, 1);
    g1->addWidget(EPartNameEd, 2, 2);
    root->addWidget(Panel1);

    auto *choices = new QHBoxLayout;
    PartsRB = new MoneyRadioGroup(QStringLiteral("PartsRB"),
                                  {QStringLiteral("100"), QStringLiteral("1000")}, this);
    CountryRB = new MoneyRadioGroup(QStringLiteral("CountryRB"),
                                    {QStringLiteral("Chose"), QStringLiteral("SYR"), QStringLiteral("UAE ")}, this);
    choices->addWidget(PartsRB);
    choices->addWidget(CountryRB);
    root->addLayout(choices);
    // Only a user's choice fills a preset; openFor's clearing does not.
    connect(CountryRB, &MoneyRadioGroup::itemClicked, this, &TMoneyForm::CountryRBClick);

    // Arabic grammar: dual and plural forms and the genders.
    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFrameShape(QFrame::StyledPanel);
    auto *g2 = new QGridLayout(Panel2);
    Label5 = label("Label5", Panel2);
    Label6 = label("Label6", Panel2);
    Label7 = label("Label7", Panel2);
    Label8 = label("Label8", Panel2);
    Money2NameEd = nameEdit("Money2NameEd", Panel2, false);
    Money3NameEd = nameEdit("Money3NameEd", Panel2, false);
    Part2NameEd = nameEdit("Part2NameEd", Panel2, false);
    part3NameEd = nameEdit("part3NameEd", Panel2, false);
    MoneyMaleChk = new QCheckBox(Panel2);
    MoneyMaleChk->setObjectName(QStringLiteral("MoneyMaleChk"));
    PartMaleChk = new QCheckBox(Panel2);
    PartMaleChk->setObjectName(QStringLiteral("PartMaleChk"));
    g2->addWidget(Label7, 0, 1);
    g2->addWidget(Label8, 0, 2);
    g2->addWidget(Label5, 1, 0);
    g2->addWidget(Money2NameEd, 1, 1);
    g2->addWidget(Money3NameEd, 1, 2);
    g2->addWidget(Label6, 2, 0);
    g2->addWidget(Part2NameEd, 2, 1);
    g2->addWidget(part3NameEd, 2, 2);
    g2->addWidget(MoneyMaleChk, 3, 1);
    g2->addWidget(PartMaleChk, 3, 2);
    root->addWidget(Panel2);

    auto *buttons = new QHBoxLayout;
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    root->addLayout(buttons);
    connect(BitBtn1, &QPushButton::clicked, this, &TMoneyForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TMoneyForm::BitBtn2Click);

    // The window takes the size of its contents, so it shrinks when Panel2 is hidden.
    root->setSizeConstraint(QLayout::SetFixedSize);
}

void TMoneyForm::setArabic(bool arabic)
{
    m_arabic = arabic;
    setWindowTitle(arabic ? QStringLiteral("مواصفات العملة") : QStringLiteral("money Type"));
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    // Each caption is found by object name; labels and buttons take text, and the two radio groups
    // (group boxes) take a title. A name with no matching widget is skipped.
    for (const Caption &c : captions) {
        const QString text = QString::fromUtf8(arabic ? c.arabic : c.english);
        QWidget *w = findChild<QWidget *>(QLatin1String(c.object));
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(text);
        else if (auto *b = qobject_cast<QAbstractButton *>(w))
            b->setText(text);
        else if (auto *g = qobject_cast<QGroupBox *>(w))
            g->setTitle(text);
    }
    // The hidden panel's edits are still saved on OK, with the values they hold.
    Panel2->setVisible(arabic);
}

void TMoneyForm::fillFromMoney(const MoneySpec &m)
{
    AMoneyNameEd->setText(m.AMoneyName);
    EMoneyNameEd->setText(m.EMoneyName);
    APartNameEd->setText(m.APartName);
    EPartNameEd->setText(m.EPartName);
    Money2NameEd->setText(m.Money2Name);
    Part2NameEd->setText(m.Part2Name);
    Money3NameEd->setText(m.Money3Name);
    part3NameEd->setText(m.Part3Name);
    // For example, PartDigits 2 checks "100"; 3 or any other value checks "1000".
    PartsRB->setItemIndex(m.PartDigits == 2 ? 0 : 1);
    MoneyMaleChk->setChecked(m.MoneyMale);
    PartMaleChk->setChecked(m.PartMale);
}

void TMoneyForm::openFor()
{
    // Clears the country choice without a signal, so no preset overwrites the MoneySpec's values.
    CountryRB->setItemIndex(-1);
    fillFromMoney(m_money);
    show();
    raise();
    activateWindow();
}

void TMoneyForm::CountryRBClick()
{
    // Item 0 ("Chose") leaves the edits as they are.
    switch (CountryRB->itemIndex()) {
    case 1:
        fillFromMoney(syrMoneyPreset());
        break;
    case 2:
        fillFromMoney(uaeMoneyPreset());
        break;
    default:
        break;
    }
}

void TMoneyForm::BitBtn1Click()
{
    // Starting from a copy keeps any MoneySpec fields that this form does not edit.
    MoneySpec m = m_money;
    m.AMoneyName = AMoneyNameEd->text();
    m.EMoneyName = EMoneyNameEd->text();
    m.APartName = APartNameEd->text();
    m.EPartName = EPartNameEd->text();
    m.Money2Name = Money2NameEd->text();
    m.Part2Name = Part2NameEd->text();
    m.Money3Name = Money3NameEd->text();
    m.Part3Name = part3NameEd->text();
    m.PartDigits = PartsRB->itemIndex() == 0 ? 2 : 3;
    m.MoneyMale = MoneyMaleChk->isChecked();
    m.PartMale = PartMaleChk->isChecked();
    m_money = withCutMoneyNames(m);
    // The base class's accept is called, because the overridden accept would call this method
    // again.
    QDialog::accept();
    // Emitted after the dialog has closed, with m_money already replaced.
    emit moneyChanged();
}

void TMoneyForm::BitBtn2Click()
{
    // Throws away the edits, including any preset the user chose.
    fillFromMoney(m_money);
    // The base reject is called, because the overridden reject would come back here.
    QDialog::reject();
}

void TMoneyForm::reject()
{
    // Escape and the close box go through Cancel, so the edits are refilled.
    BitBtn2Click();
}

void TMoneyForm::accept()
{
    // Enter on the default button's accept path stores the edits just like OK.
    BitBtn1Click();
}
