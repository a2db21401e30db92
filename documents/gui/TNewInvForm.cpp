/*
 * A dialog that collects the supplier, date and supplier's invoice number before a purchase
 * invoice is opened. Every change to the three boxes, once the number is a whole number, reruns
 * DocumentOperations::storedInvoices and rebuilds DBGrid1 with the matches, counting them in
 * m_duplicates. Enter or a double-click in the supplier box opens NamesLook1, a floating list
 * filled from NameSTable1. In that list, Enter or a click takes the name and Esc drops it. OK
 * reruns the lookup and hands the values to createInvoice, whose answer decides whether the dialog
 * closes. An event filter on the boxes and the list handles default-button switching, date filling
 * and closing the list. Each showing clears the boxes through FormActivate.
 */
#include "documents/gui/TNewInvForm.h"

#include "documents/DocumentOperations.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "ui/KeyboardLayout.h"
#include "ui/gui/LanguageApplier.h"
#include "ui/gui/Messages.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableWidget>

TNewInvForm::TNewInvForm(TDbForm &dm, AppState &state, KeyboardLayout &keyboard, QWidget *parent)
    : QDialog(parent), m_dm(dm), m_state(state), m_keyboard(keyboard)
{
    setObjectName(QStringLiteral("NewInvForm"));
    setWindowTitle(QStringLiteral("إضافة فاتورة Add Invoice"));
    auto *grid = new QGridLayout(this);
    auto label = [this](const char *name, QWidget *buddy) {
        auto *l = new QLabel(this);
        l->setObjectName(QLatin1String(name));
        l->setBuddy(buddy);
        return l;
    };
    ComEd = new QLineEdit(this);
    ComEd->setObjectName(QStringLiteral("ComEd"));
    ComEd->setMaxLength(50);
    DateEd = new QLineEdit(this);
    DateEd->setObjectName(QStringLiteral("DateEd"));
    DateEd->setLayoutDirection(Qt::LeftToRight);
    InvEd = new QLineEdit(QStringLiteral("0"), this);
    InvEd->setObjectName(QStringLiteral("InvEd"));
    InvEd->setMaxLength(10);
    InvEd->setLayoutDirection(Qt::LeftToRight);
    Name2Lb = label("Name2Lb", ComEd);
    Date2Lb = label("Date2Lb", DateEd);
    No2Lb = label("No2Lb", InvEd);
    grid->addWidget(Name2Lb, 0, 0);
    grid->addWidget(ComEd, 0, 1);
    grid->addWidget(Date2Lb, 1, 0);
    grid->addWidget(DateEd, 1, 1);
    grid->addWidget(No2Lb, 2, 0);
    grid->addWidget(InvEd, 2, 1);

    // A read-only three-column grid; findDuplicates clears and refills its rows.
    DBGrid1 = new QTableWidget(0, 3, this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setHorizontalHeaderLabels({QStringLiteral("Company"), QStringLiteral("Date1"), QStringLiteral("InvoiceNo")});
    DBGrid1->setColumnWidth(0, 170);
    DBGrid1->setMinimumHeight(110);
    grid->addWidget(DBGrid1, 3, 0, 1, 2);

    auto *buttons = new QHBoxLayout;
    OkBtn = new QPushButton(QStringLiteral("OK"), this);
    OkBtn->setObjectName(QStringLiteral("OkBtn"));
    OkBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    CancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    buttons->addStretch(1);
    buttons->addWidget(OkBtn);
    buttons->addWidget(CancelBtn);
    grid->addLayout(buttons, 4, 0, 1, 2);

    // The list is a child of the dialog but sits outside the grid layout; InvChangeName places it
    // by hand, so it floats over the other widgets.
    NamesLook1 = new QListWidget(this);
    NamesLook1->setObjectName(QStringLiteral("NamesLook1"));
    NamesLook1->setVisible(false);

    for (QWidget *w : {static_cast<QWidget *>(ComEd), static_cast<QWidget *>(DateEd), static_cast<QWidget *>(InvEd),
                       static_cast<QWidget *>(NamesLook1)})
        w->installEventFilter(this);
    NamesLook1->viewport()->installEventFilter(this);

    // Supplier names are kept in capitals.
    connect(ComEd, &QLineEdit::textEdited, this, [this](const QString &text) {
        // Bound to textEdited, which fires only for user typing, so the setText below does not
        // loop. The cursor is restored because setText moves it to the end.
        const QString upper = text.toUpper();
        if (upper != text) {
            const int pos = ComEd->cursorPosition();
            ComEd->setText(upper);
            ComEd->setCursorPosition(pos);
        }
    });
    // textChanged also fires on programmatic changes, such as FormActivate clearing the boxes,
    // DateEdToday or a name taken from the list, so each of these reruns the lookup.
    for (QLineEdit *e : {ComEd, DateEd, InvEd})
        connect(e, &QLineEdit::textChanged, this, [this] { ComEdChange(); });
    // Dates and numbers are typed with Latin digits.
    KeyboardOnFocus::attach(DateEd, m_keyboard, false);
    KeyboardOnFocus::attach(InvEd, m_keyboard, false);
    connect(OkBtn, &QPushButton::clicked, this, [this] { OkBtnClick(); });
    connect(CancelBtn, &QPushButton::clicked, this, [this] { CancelBtnClick(); });

    applyLanguage(this, m_state.MyArabic);
    resize(460, 320);
}

bool TNewInvForm::arabic() const { return m_state.MyArabic; }

void TNewInvForm::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    FormActivate();
}

void TNewInvForm::FormActivate()
{
    // Placed at a fixed offset of (160, 165) from the parent's top-left corner, in global
    // coordinates; without a parent, Qt's own placement stays.
    if (QWidget *main = parentWidget())
        move(main->mapToGlobal(QPoint(160, 165)));
    ComEd->clear();
    DateEd->clear();
    InvEd->setText(QStringLiteral("0"));
    ComEd->setFocus();
    // Focus starts in the supplier box, where Enter must open the names list rather than accept
    // the dialog; the event filter makes OK the default again when that box loses focus.
    OkBtn->setDefault(false);
}

bool TNewInvForm::numberIsInteger() const { return DocumentOperations::isInvoiceNumber(InvEd->text()); }

bool TNewInvForm::findDuplicates()
{
    // Reset before the query, so the count only ever reflects the latest run.
    m_duplicates = 0;
    // The grid is touched only when it changes: a redraw per keystroke is
    // most of what a keystroke would cost.
    if (DBGrid1->rowCount() > 0)
        DBGrid1->setRowCount(0);
    bool ok = false;
    // ok reports whether the query ran and becomes the return value; the rows found are listed
    // either way.
    const auto found = DocumentOperations(m_dm).storedInvoices(ComEd->text(), InvEd->text(), &ok);
    for (const auto &invoice : found) {
        const int row = DBGrid1->rowCount();
        DBGrid1->insertRow(row);
        DBGrid1->setItem(row, 0, new QTableWidgetItem(invoice.company));
        DBGrid1->setItem(row, 1, new QTableWidgetItem(Dates::DateText(invoice.date)));
        DBGrid1->setItem(row, 2, new QTableWidgetItem(invoice.number));
        ++m_duplicates;
    }
    if (DBGrid1->columnWidth(0) != 170)
        DBGrid1->setColumnWidth(0, 170);
    return ok;
}

void TNewInvForm::ComEdChange()
{
    // Only a whole number is looked for; anything else waits for OK.
    if (numberIsInteger())
        findDuplicates();
}

void TNewInvForm::InvChangeName()
{
    // A read-only supplier box never opens the list.
    if (ComEd->isReadOnly())
        return;
    Table *names = m_dm.NameSTable1;
    // If the table cannot be opened, the list stays empty.
    if (!names->isActive())
        names->open();
    NamesLook1->clear();
    if (names->isActive())
        for (int row = 0; row < names->rowCount(); ++row)
            NamesLook1->addItem(names->valueAt(row, QStringLiteral("Name")).toString());
    const QList<QListWidgetItem *> same = NamesLook1->findItems(ComEd->text(), Qt::MatchExactly);
    // The exact match of the typed name is preselected, otherwise the first row. On an empty list
    // no item becomes current, and taking then leaves the typed text alone.
    NamesLook1->setCurrentRow(same.isEmpty() ? 0 : NamesLook1->row(same.first()));
    // The list is anchored at the box's bottom-left in dialog coordinates, at least 240 wide and
    // 160 high; for example, a 180-wide box gets a 240×160 list.
    const QRect below(ComEd->geometry().bottomLeft(), QSize(std::max(ComEd->width(), 240), 160));
    NamesLook1->setGeometry(below);
    NamesLook1->raise();
    NamesLook1->show();
    NamesLook1->setFocus();
    // Esc closes the list, not the dialog, while the list is open.
    CancelBtn->setShortcut(QKeySequence());
}

void TNewInvForm::InvNameClose(bool take)
{
    if (take && NamesLook1->currentItem())
        ComEd->setText(NamesLook1->currentItem()->text());
    if (take && m_dm.NameSTable1->isActive())
        m_dm.NameSTable1->close();
    NamesLook1->hide();
    // Refocusing the supplier box fires its FocusIn, which turns OK's default off again.
    ComEd->setFocus();
}

void TNewInvForm::DateEdToday() { DateEd->setText(Dates::DateText(m_state.clock.today())); }

void TNewInvForm::OkBtnClick()
{
    // The checks are the operation's: the number, the date, an invoice of
    // the supplier under the same number. The dialog stays open with what
    // was typed when one refuses.
    const QDate date = Dates::ReadDateText(DateEd->text().trimmed());
    // Rerun so that duplicateCount matches the final values while createInvoice runs.
    findDuplicates();
    // If no createInvoice is set, OK accepts without any check.
    if (createInvoice && !createInvoice(ComEd->text(), date, InvEd->text()))
        return;
    accept();
}

void TNewInvForm::CancelBtnClick() { reject(); }

bool TNewInvForm::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (watched == ComEd) {
        if (type == QEvent::FocusIn) {
            // Enter in the supplier box opens the list instead of closing
            // the dialog.
            OkBtn->setDefault(false);
        } else if (type == QEvent::FocusOut) {
            OkBtn->setDefault(true);
        } else if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                if (showStatus)
                    showStatus(QStringLiteral(" [ENTER] للإضافة والعودة     ,   [Esc] للتجاهل"),
                               QStringLiteral("Use [ENTER] to add & Back , [Esc] to Cancel"));
                m_keyboard.select(!m_state.Options.EngPurChk);
                InvChangeName();
                // Swallowing Enter keeps both the line edit and the dialog's default button from
                // acting on it.
                return true;
            }
        } else if (type == QEvent::MouseButtonDblClick) {
            InvChangeName();
            return true;
        }
    } else if (watched == DateEd || watched == InvEd) {
        if (type == QEvent::FocusIn)
            DateEdToday();
        else if (watched == DateEd && type == QEvent::MouseButtonDblClick)
            DateEdToday();
        else if (watched == DateEd && type == QEvent::KeyRelease
                 && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Control)
            DateEdToday();
    } else if (watched == NamesLook1 || watched == NamesLook1->viewport()) {
        if (type == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Both keys are swallowed, so Enter does not accept the dialog and Esc does not reject
            // it. Enter takes the current name, while Esc closes the list and keeps the typed
            // text.
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
                InvNameClose(key != Qt::Key_Escape);
                return true;
            }
        } else if (type == QEvent::MouseButtonRelease && watched == NamesLook1->viewport()) {
            // Queued so that the click finishes making its item current before InvNameClose reads
            // currentItem.
            QMetaObject::invokeMethod(this, [this] { InvNameClose(true); }, Qt::QueuedConnection);
        } else if (type == QEvent::FocusOut && watched == NamesLook1) {
            // Losing focus hides the list without taking a name and clears the status hint shown
            // when it opened.
            if (showStatus)
                showStatus(QString(), QString());
            NamesLook1->hide();
        }
    }
    return QDialog::eventFilter(watched, event);
}
