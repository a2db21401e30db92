/*
 * A dialog that creates a sale bill under a number the user types. OK passes the text to
 * DocumentRules::NewBillNumbered; on Created the dialog accepts and emits billCreated with the
 * InvoiceNo read from SaleSTable's current row. Every other result shows a warning through
 * showMessage and keeps the dialog open with the refused text selected. Captions and layout
 * direction follow AppState::MyArabic and are applied by FormShow, both at construction and on
 * each program-requested showing.
 */
#include "documents/gui/TNewBillForm.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "documents/DocumentRules.h"
#include "ui/LanguageTable.h"
#include "ui/gui/LanguageApplier.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TNewBillForm::TNewBillForm(TDbForm &dm, QWidget *parent) : QDialog(parent), m_dm(dm)
{
    setObjectName(QStringLiteral("NewBillForm"));
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    NewBillEd = new QLineEdit(this);
    NewBillEd->setObjectName(QStringLiteral("NewBillEd"));
    Label1->setBuddy(NewBillEd);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setDefault(true);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn1);
    auto *column = new QVBoxLayout(this);
    column->addWidget(Label1);
    column->addWidget(NewBillEd);
    column->addLayout(buttons);
    setMinimumWidth(320);

    // The default box reads MyArabic each time it is shown, so it mirrors right-to-left by the
    // language in force then, not at construction.
    showMessage = [this](const QString &text, const QString &title) {
        QMessageBox box(QMessageBox::Warning, title, text, QMessageBox::Ok, this);
        box.setLayoutDirection(m_dm.appState().MyArabic ? Qt::RightToLeft : Qt::LeftToRight);
        box.exec();
    };
    connect(BitBtn2, &QPushButton::clicked, this, &TNewBillForm::BitBtn2Click);
    connect(BitBtn1, &QPushButton::clicked, this, &TNewBillForm::BitBtn1Click);
    // Applying captions here means the labels have text even before the first show event.
    FormShow();
}

void TNewBillForm::showEvent(QShowEvent *event)
{
    // Spontaneous show events come from the window system, such as restoring a minimized window;
    // only shows the program asks for re-apply captions and move focus back to the number box.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TNewBillForm::FormShow()
{
    const bool arabic = m_dm.appState().MyArabic;
    applyLanguage(this, LanguageTable::fromResource(QStringLiteral("TNewBillForm")), arabic);
    setLayoutDirection(arabic ? Qt::RightToLeft : Qt::LeftToRight);
    NewBillEd->setFocus();
}

void TNewBillForm::BitBtn2Click()
{
    DocumentRules &rules = DocumentRules::of(m_dm);
    const bool arabic = m_dm.appState().MyArabic;
    const QString title = arabic ? QStringLiteral("رقم خاطئ") : QStringLiteral("Wrong No");
    // Cleared first so that lastFailure describes only this attempt, not an earlier one.
    rules.clearFailure();
    switch (rules.NewBillNumbered(NewBillEd->text())) {
    case DocumentRules::NewBillResult::Created:
        // The dialog is closed before billCreated goes out, so listeners react with it already
        // gone; the number is taken from SaleSTable's current row.
        accept();
        emit billCreated(m_dm.SaleSTable->asInt(QStringLiteral("InvoiceNo")));
        return;
    case DocumentRules::NewBillResult::NumberUsed:
        showMessage(rules.lastFailure(arabic), title);
        break;
    case DocumentRules::NewBillResult::NotANumber:
        showMessage(QString(), title);
        break;
    case DocumentRules::NewBillResult::Failed:
        // Nothing of the bill stayed; the reason is said when it is known.
        showMessage(rules.lastFailure(arabic), title);
        break;
    }
    // The dialog stays open with what was typed.
    NewBillEd->setFocus();
    // Selecting the text lets the next keystroke replace the refused number.
    NewBillEd->selectAll();
}

void TNewBillForm::BitBtn1Click() { reject(); }
