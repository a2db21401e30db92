/*
 * Builds the dialog for a new manager password typed twice, and handles Change and Cancel.
 * FormShow resets the captions and fields at construction and on each show that the program makes.
 * BitBtn1Click first checks the allowed hook. It then has changeManagerPassword validate the
 * entries into m_state.Options and persists them through saveOptions. It hands the typed text to
 * putIntoPassEdit only after a successful save. Any hook left unset is skipped.
 */
#include "app/gui/TChangePassForm.h"

#include "ui/LanguageTable.h"
#include "ui/gui/LanguageApplier.h"
#include "data/AppState.h"
#include "data/ManagerMode.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TChangePassForm::TChangePassForm(AppState &state, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint), m_state(state)
{
    setObjectName(QStringLiteral("ChangePassForm"));
    setModal(false);

    lb0 = new QLabel(this);
    lb0->setObjectName(QStringLiteral("lb0"));
    QFont heading = lb0->font();
    heading.setBold(true);
    heading.setPointSizeF(heading.pointSizeF() * 1.2);
    lb0->setFont(heading);
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    ed1 = new QLineEdit(this);
    ed1->setObjectName(QStringLiteral("ed1"));
    ed1->setEchoMode(QLineEdit::Password);
    ed2 = new QLineEdit(this);
    ed2->setObjectName(QStringLiteral("ed2"));
    ed2->setEchoMode(QLineEdit::Password);
    BitBtn1 = new QPushButton(this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    Label1->setBuddy(ed1);
    Label2->setBuddy(ed2);

    auto *form = new QGridLayout;
    form->addWidget(Label1, 0, 0);
    form->addWidget(ed1, 0, 1);
    form->addWidget(Label2, 1, 0);
    form->addWidget(ed2, 1, 1);
    form->setColumnStretch(1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *column = new QVBoxLayout(this);
    column->addWidget(lb0);
    column->addLayout(form);
    column->addLayout(buttons);
    setMinimumWidth(360);

    // This is the default message box, shown in the interface language and direction; tests
    // replace it.
    showMessage = [this](const QString &ar, const QString &en) {
        QMessageBox box(QMessageBox::Warning, windowTitle(), m_state.MyArabic ? ar : en, QMessageBox::Ok, this);
        box.setLayoutDirection(m_state.MyArabic ? Qt::RightToLeft : Qt::LeftToRight);
        box.exec();
    };

    connect(BitBtn1, &QPushButton::clicked, this, &TChangePassForm::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TChangePassForm::BitBtn2Click);
    // This runs once here so a dialog that is never shown still has its captions and clear fields.
    FormShow();
}

void TChangePassForm::showEvent(QShowEvent *event)
{
    // Only shows that the program makes reset the dialog. A show from the window system, such as
    // an un-minimise, keeps what the user has typed.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TChangePassForm::FormShow()
{
    applyLanguage(this, LanguageTable::fromResource(QStringLiteral("TChangePassForm")), m_state.MyArabic);
    setLayoutDirection(m_state.MyArabic ? Qt::RightToLeft : Qt::LeftToRight);
    ed1->clear();
    ed2->clear();
    ed1->setFocus();
}

void TChangePassForm::BitBtn1Click()
{
    // An unset allowed hook imposes no restriction.
    if (allowed && !allowed()) {
        // Manager mode ended while the dialog was open: nobody may set a
        // password without it.
        ed1->clear();
        ed2->clear();
        close();
        return;
    }
    const QString typed = ed1->text();
    // On Changed, the new hash is already in m_state.Options. This copy is what gets restored if
    // saving then fails.
    const QString before = m_state.Options.ManagerPassword;
    switch (changeManagerPassword(m_state.Options, typed, ed2->text())) {
    case PasswordChange::Mismatch:
        ed1->clear();
        ed2->clear();
        showMessage(QStringLiteral("كلمة السر غير صحيحة "), QStringLiteral("Wrong Password"));
        ed1->setFocus();
        return;
    case PasswordChange::Failed:
        ed1->clear();
        ed2->clear();
        showMessage(QStringLiteral("تعذر حفظ كلمة السر، وبقيت كلمة السر القديمة"),
                    QStringLiteral("The password could not be stored; the old password is kept"));
        return;
    case PasswordChange::Refused:
        ed1->clear();
        ed2->clear();
        showMessage(QStringLiteral("لا يجوز أن تحتوي كلمة السر على المحرف NUL، وبقيت كلمة السر القديمة"),
                    QStringLiteral("A password may not contain the NUL character; the old password is kept"));
        return;
    case PasswordChange::Changed:
        break;
    }
    // A password that is not on disk would work only until the program
    // ends: the old one stays until the new one is saved, and the dialog
    // stays open to try again.
    QString error;
    // If no saver is wired, the change stands in memory only and the dialog proceeds as though it
    // was saved.
    if (saveOptions && !saveOptions(&error)) {
        m_state.Options.ManagerPassword = before;
        showMessage(QStringLiteral("تعذر حفظ كلمة السر الجديدة (%1)، وبقيت كلمة السر القديمة").arg(error),
                    QStringLiteral("The new password could not be saved (%1); the old password is kept").arg(error));
        return;
    }
    ed1->clear();
    ed2->clear();
    // The plain text goes to PassEdit so that manager mode remains open under the new password.
    if (putIntoPassEdit)
        putIntoPassEdit(typed);
    close();
}

void TChangePassForm::BitBtn2Click()
{
    // Cancel discards both entries so no typed password is left in the dialog for its next
    // showing.
    ed1->clear();
    ed2->clear();
    close();
}
