/*
 * Builds the print-design window, which is non-modal and stays on top, and lays it out like a
 * bill: English lines on the left, logo and company names in the middle, Arabic lines on the
 * right, footers below. lnToEd copies the texts into the boxes and the seven fonts into m_fonts,
 * which is indexed by Group. The font buttons, edits and draft() all use that Group order. OK runs
 * EdToLn, which writes the draft into AppState's options, and then accept. Every close goes
 * through done() or closeEvent, which reload the boxes. The rows-per-bill spinner and the logo
 * button write AppState at once.
 */
#include "printing/gui/TDesForm.h"
#include "data/AppState.h"
#include "printing/BillLayoutChoice.h"
#include "ui/gui/LanguageApplier.h"
#include "ui/LanguageTable.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFileDialog>
#include <QFontDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QLineEdit *edit(QWidget *parent, const QString &name)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}

QToolButton *fontButton(QWidget *parent, int number)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(QStringLiteral("SpeedButton%1").arg(number));
    b->setText(QStringLiteral("F"));
    return b;
}

QLabel *caption(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

} // namespace

TDesForm::TDesForm(AppState &state, QWidget *parent) : QDialog(parent), m_state(state)
{
    setObjectName(QStringLiteral("DesForm"));
    setModal(false);
    // The design stays above the main window, which it does not block.
    setWindowFlag(Qt::WindowStaysOnTopHint, true);
    // The form reads like the bill whatever the interface language.
    setLayoutDirection(Qt::LeftToRight);

    auto *root = new QVBoxLayout(this);
    auto *top = new QHBoxLayout;
    root->addLayout(top);

    // English lines at the left.
    auto *english = new QGridLayout;
    // Row 0 stays empty so the captions line up with the Arabic column, where the direction
    // checkbox takes row 0.
    english->addWidget(caption(this, "EnglishLb"), 1, 0, 1, 2);
    for (int i = 0; i < 4; ++i) {
        edEnglish[i] = edit(this, QStringLiteral("ed%1").arg(i + 1));
        english->addWidget(edEnglish[i], i + 2, 0);
    }
    ed7 = edit(this, QStringLiteral("ed7"));
    english->addWidget(ed7, 6, 0);
    // Each SpeedButton index equals its Group value: 0 English header, 1 English contact, 2
    // English company name, 3 Arabic company name, 4 Arabic header, 5 Arabic contact, 6 footer.
    // SpeedButtonClick(i) relies on this.
    SpeedButton[0] = fontButton(this, 1);
    SpeedButton[1] = fontButton(this, 2);
    english->addWidget(SpeedButton[0], 2, 1);
    english->addWidget(SpeedButton[1], 6, 1);
    top->addLayout(english, 1);

    // The logo and the company name lines in the middle.
    auto *middle = new QVBoxLayout;
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    // loadLogo scales the picture to this fixed 96 by 96 size, keeping its aspect ratio.
    Image1->setFixedSize(96, 96);
    Image1->setAlignment(Qt::AlignCenter);
    Image1->setFrameShape(QFrame::Box);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    middle->addWidget(Image1, 0, Qt::AlignHCenter);
    middle->addWidget(BitBtn2, 0, Qt::AlignHCenter);
    middle->addWidget(caption(this, "CompanyLb"), 0, Qt::AlignHCenter);
    auto *names = new QGridLayout;
    ed51 = edit(this, QStringLiteral("ed51"));
    ed51->setAlignment(Qt::AlignCenter);
    ed5 = edit(this, QStringLiteral("ed5"));
    ed5->setAlignment(Qt::AlignCenter);
    SpeedButton[3] = fontButton(this, 4);
    SpeedButton[2] = fontButton(this, 3);
    names->addWidget(ed51, 0, 0);
    names->addWidget(SpeedButton[3], 0, 1);
    names->addWidget(ed5, 1, 0);
    names->addWidget(SpeedButton[2], 1, 1);
    middle->addLayout(names);
    top->addLayout(middle, 1);

    // Arabic lines at the right, their direction above them.
    auto *arabic = new QGridLayout;
    RRchk = new QCheckBox(this);
    RRchk->setObjectName(QStringLiteral("RRchk"));
    arabic->addWidget(RRchk, 0, 1, Qt::AlignRight);
    arabic->addWidget(caption(this, "ArabicLb"), 1, 1, Qt::AlignRight);
    for (int i = 0; i < 4; ++i) {
        edArabic[i] = edit(this, QStringLiteral("edA%1").arg(i + 1));
        arabic->addWidget(edArabic[i], i + 2, 1);
    }
    edA7 = edit(this, QStringLiteral("edA7"));
    arabic->addWidget(edA7, 6, 1);
    SpeedButton[4] = fontButton(this, 5);
    SpeedButton[5] = fontButton(this, 6);
    arabic->addWidget(SpeedButton[4], 2, 0);
    arabic->addWidget(SpeedButton[5], 6, 0);
    top->addLayout(arabic, 1);

    // Footer texts in three columns: 1-3, 4-5, 6-7.
    root->addWidget(caption(this, "FooterLb"));
    auto *footer = new QGridLayout;
    for (int i = 0; i < 7; ++i)
        edFooter[i] = edit(this, QStringLiteral("ed3%1").arg(i + 1));
    for (int i = 0; i < 3; ++i)
        footer->addWidget(edFooter[i], i, 0);
    footer->addWidget(edFooter[3], 0, 1);
    footer->addWidget(edFooter[4], 1, 1);
    footer->addWidget(edFooter[5], 0, 2);
    footer->addWidget(edFooter[6], 1, 2);
    SpeedButton[6] = fontButton(this, 7);
    footer->addWidget(SpeedButton[6], 2, 2, Qt::AlignRight);
    root->addLayout(footer);

    // Rows per bill, the paper, OK and Cancel.
    auto *bottom = new QHBoxLayout;
    bottom->addWidget(caption(this, "RecordsLb"));
    EdRecS = edit(this, QStringLiteral("EdRecS"));
    EdRecS->setReadOnly(true);   // only the spin button changes it
    EdRecS->setMaximumWidth(50);
    SpinButton1Up = new QToolButton(this);
    SpinButton1Up->setObjectName(QStringLiteral("SpinButton1Up"));
    SpinButton1Up->setArrowType(Qt::UpArrow);
    SpinButton1Down = new QToolButton(this);
    SpinButton1Down->setObjectName(QStringLiteral("SpinButton1Down"));
    SpinButton1Down->setArrowType(Qt::DownArrow);
    bottom->addWidget(EdRecS);
    bottom->addWidget(SpinButton1Up);
    bottom->addWidget(SpinButton1Down);
    QLabel *billCmLb = caption(this, "BillCMLb");
    BillCM = edit(this, QStringLiteral("BillCM"));
    // BillCM stays hidden, but EdToLn still copies its text into the options.
    billCmLb->setVisible(false);
    BillCM->setVisible(false);
    bottom->addWidget(billCmLb);
    bottom->addWidget(BillCM);
    ReceiptChk = new QCheckBox(this);
    ReceiptChk->setObjectName(QStringLiteral("ReceiptChk"));
    bottom->addWidget(ReceiptChk);
    bottom->addStretch(1);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn3 = new QPushButton(this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    bottom->addWidget(BitBtn1);
    bottom->addWidget(BitBtn3);
    root->addLayout(bottom);

    // Returns nullopt when the user cancels, and SpeedButtonClick then keeps the current font.
    chooseFont = [this](const QFont &current) -> std::optional<QFont> {
        bool ok = false;
        const QFont f = QFontDialog::getFont(&ok, current, this);
        return ok ? std::optional<QFont>(f) : std::nullopt;
    };
    chooseLogo = [this](const QString &current) {
        return QFileDialog::getOpenFileName(this, QString(), current,
                                            QStringLiteral("Pictures (*.bmp *.png *.jpg *.jpeg *.gif)"));
    };
    // The language is read from AppState at each call, not when the window is built.
    warn = [this](const QString &ar, const QString &en) {
        QMessageBox::warning(this, windowTitle(), m_state.MyArabic ? ar : en);
    };

    // The captured i becomes the Group of that button's font (see the order above).
    for (int i = 0; i < 7; ++i)
        connect(SpeedButton[i], &QToolButton::clicked, this, [this, i] { SpeedButtonClick(i); });
    connect(BitBtn2, &QPushButton::clicked, this, &TDesForm::BitBtn2Click);
    connect(RRchk, &QCheckBox::clicked, this, &TDesForm::RRchkClick);
    connect(SpinButton1Up, &QToolButton::clicked, this, &TDesForm::SpinButton1UpClick);
    connect(SpinButton1Down, &QToolButton::clicked, this, &TDesForm::SpinButton1DownClick);
    // EdToLn must run before accept, because accept leads to done(), which reloads the boxes from
    // the options.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        EdToLn();
        accept();
    });
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);

    // Captions come first, then the texts; lnToEd also sets the Arabic direction on top of the
    // language's layout.
    setArabic(state.MyArabic);
    lnToEd();
}

void TDesForm::setArabic(bool arabic)
{
    applyLanguage(this, LanguageTable::fromResource(QStringLiteral("TDesForm")), arabic);
    // The form keeps the bill's arrangement in both languages.
    setLayoutDirection(Qt::LeftToRight);
}

QList<QLineEdit *> TDesForm::groupEdits(Group g) const
{
    switch (g) {
    case EnglishHeader:
        return {edEnglish.begin(), edEnglish.end()};
    case EnglishContact:
        return {ed7};
    case CompanyEnglish:
        return {ed5};
    case CompanyArabic:
        return {ed51};
    case ArabicHeader:
        return {edArabic.begin(), edArabic.end()};
    case ArabicContact:
        return {edA7};
    case Footer:
        return {edFooter.begin(), edFooter.end()};
    }
    // Reached only for a value outside the enum; such a value gives no edits.
    return {};
}

void TDesForm::showGroupFont(Group g)
{
    // The boxes show the face and style at a size that fits them; the
    // colour is the font's too.
    QFont shown = m_fonts[g].font;
    // Examples: 24 pt is shown at 14, 9 pt stays 9, and a pixel-sized font (pointSizeF returns -1)
    // is shown at 10. The stored font keeps its real size.
    shown.setPointSizeF(std::min<double>(shown.pointSizeF() > 0 ? shown.pointSizeF() : 10, 14));
    for (QLineEdit *e : groupEdits(g)) {
        e->setFont(shown);
        QPalette p = e->palette();
        p.setColor(QPalette::Text, m_fonts[g].color);
        e->setPalette(p);
    }
}

void TDesForm::loadLogo()
{
    const QString path = logoFilePath(m_state.Options.LogoFile, m_state.DataPath, m_state.ExeDir);
    QImageReader reader(path);
    // An empty path gives a null image, so no read is tried.
    const QImage logo = path.isEmpty() ? QImage() : reader.read();
    if (!logo.isNull())
        Image1->setPixmap(QPixmap::fromImage(logo.scaled(Image1->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
    // A logo that cannot be read keeps the picture shown before.
}

void TDesForm::lnToEd()
{
    // Until a design has been applied, the layouts' own design is shown instead of the options.
    const PrintDesign d = m_state.PrintDesignApplied ? PrintDesign::fromOptions(m_state.Options) : PrintDesign::layoutOwn();
    for (int i = 0; i < 4; ++i) {
        edEnglish[i]->setText(d.englishLines[i]);
        edArabic[i]->setText(d.arabicLines[i]);
    }
    ed7->setText(d.englishContact);
    edA7->setText(d.arabicContact);
    ed5->setText(d.companyEnglish);
    ed51->setText(d.companyArabic);
    for (int i = 0; i < 7; ++i)
        edFooter[i]->setText(d.footer[i]);
    // The order must match the Group enum, because m_fonts is indexed by Group.
    m_fonts = {d.englishFont, d.englishContactFont, d.companyEnglishFont, d.companyArabicFont,
               d.arabicFont,  d.arabicContactFont,  d.footerFont};
    for (int g = 0; g < 7; ++g)
        showGroupFont(Group(g));
    RRchk->setChecked(d.arabicRightToLeft);
    // setChecked does not emit clicked, so the direction and alignment are applied here by hand.
    RRchkClick();
    // The live settings are shown as they stand.
    EdRecS->setText(QString::number(m_state.Options.EdRecS));
    BillCM->setText(m_state.Options.BillCM);
    // The receipt choice is read from the data folder each time, not from the options.
    ReceiptChk->setChecked(BillLayoutChoice::receiptChosen(m_state.DataPath));
    loadLogo();
}

PrintDesign TDesForm::draft() const
{
    PrintDesign d;
    for (int i = 0; i < 4; ++i) {
        d.englishLines[i] = edEnglish[i]->text();
        d.arabicLines[i] = edArabic[i]->text();
    }
    d.englishContact = ed7->text();
    d.arabicContact = edA7->text();
    d.companyEnglish = ed5->text();
    d.companyArabic = ed51->text();
    for (int i = 0; i < 7; ++i)
        d.footer[i] = edFooter[i]->text();
    d.englishFont = m_fonts[EnglishHeader];
    d.englishContactFont = m_fonts[EnglishContact];
    d.companyEnglishFont = m_fonts[CompanyEnglish];
    d.companyArabicFont = m_fonts[CompanyArabic];
    d.arabicFont = m_fonts[ArabicHeader];
    d.arabicContactFont = m_fonts[ArabicContact];
    d.footerFont = m_fonts[Footer];
    d.arabicRightToLeft = RRchk->isChecked();
    return d;
}

void TDesForm::EdToLn()
{
    // toOptions writes the texts, fonts and direction into the live options.
    draft().toOptions(m_state.Options);
    m_state.Options.BillCM = BillCM->text();
    m_state.PrintDesignApplied = true;
    // Writes only when there is a data folder and the choice really changed. A failure warns but
    // does not stop the design from being applied.
    if (!m_state.DataPath.isEmpty() && ReceiptChk->isChecked() != BillLayoutChoice::receiptChosen(m_state.DataPath)) {
        const Result r = BillLayoutChoice::setReceiptChosen(m_state.DataPath, ReceiptChk->isChecked());
        if (!r && warn)
            warn(r.message().arabic, r.message().english);
    }
    // Emitted even when storing the receipt choice failed.
    emit designApplied();
}

void TDesForm::RRchkClick()
{
    const bool rtl = RRchk->isChecked();
    // Only the Arabic header and contact lines follow the checkbox; the Arabic company name stays
    // centred.
    for (QLineEdit *e : groupEdits(ArabicHeader) + groupEdits(ArabicContact)) {
        e->setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        // AlignAbsolute keeps Right meaning the right edge, so the RTL direction does not mirror
        // it.
        e->setAlignment((rtl ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignAbsolute | Qt::AlignVCenter);
    }
}

void TDesForm::SpinButton1UpClick()
{
    // Capped at 40 (40 stays 40); the option changes at once, even if the design is cancelled.
    m_state.Options.EdRecS = std::min(m_state.Options.EdRecS + 1, 40);
    EdRecS->setText(QString::number(m_state.Options.EdRecS));
}

void TDesForm::SpinButton1DownClick()
{
    // Never goes below 1; at 1 the text is only refreshed.
    if (m_state.Options.EdRecS > 1)
        --m_state.Options.EdRecS;
    EdRecS->setText(QString::number(m_state.Options.EdRecS));
}

void TDesForm::BitBtn2Click()
{
    // An unset chooser or a cancelled file dialog gives an empty name, which keeps the current
    // file.
    const QString chosen = chooseLogo ? chooseLogo(m_state.Options.LogoFile) : QString();
    // The logo file is a live setting: it changes whether or not the design
    // is confirmed.
    if (!chosen.isEmpty())
        m_state.Options.LogoFile = chosen;
    // Reloads in any case, so a logo file that changed on disk is shown.
    loadLogo();
}

void TDesForm::SpeedButtonClick(int button)
{
    // Guards both the index and a missing chooser, for calls made from outside the buttons.
    if (button < 0 || button >= 7 || !chooseFont)
        return;
    const Group g = Group(button);
    const std::optional<QFont> chosen = chooseFont(m_fonts[g].font);
    if (!chosen)
        return;
    m_fonts[g].font = *chosen;
    // Only the draft changes; the options get the font on OK.
    showGroupFont(g);
}

void TDesForm::DesBtnClick()
{
    // Reloads from the options and reapplies the current interface language before the window
    // shows again.
    lnToEd();
    setArabic(m_state.MyArabic);
    showMaximized();
    raise();
    activateWindow();
}

void TDesForm::done(int r)
{
    // Reached by both OK (accept) and Cancel (reject).
    QDialog::done(r);
    // Every closing shows the layouts' design again: a draft not confirmed
    // is gone.
    lnToEd();
}

void TDesForm::closeEvent(QCloseEvent *e)
{
    // The close box also discards the draft.
    QDialog::closeEvent(e);
    lnToEd();
}
