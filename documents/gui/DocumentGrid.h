#pragma once
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "ui/MenuTable.h"
#include "ui/gui/GridDelegate.h"

#include <functional>

class BillUtilities;
class DbGrid;
class DbNavigator;
class QCheckBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListView;
class QPushButton;
class QWidget;
class TStoreForm;
class Table;
class TableModel;
struct TableError;

// The line half shared by the two document screens (the Sale and the
// Purchases tab): the line grid with the line being typed, and the item
// chooser over the line panel with the catalogue's codes. The screens keep
// what differs (their tables, texts, what a chosen item becomes); how a
// pending line is posted, a column made current, the chooser opened and
// closed and a header value stored is the same on both, and lives here.
class DocumentGrid : public QObject {
    Q_OBJECT
public:
    // `lines` gives the line table shown (the Sale tab's changes with the
    // document kind). `chooser` is the frame laid over `panel` holding the
    // code list `codes`. `editable` says whether a field's cells may be
    // typed into now; the grid's cells get a LineDelegate on it.
    DocumentGrid(TStoreForm &window, DbGrid *grid, QWidget *panel, QFrame *chooser, QListView *codes,
                 std::function<Table *()> lines, std::function<bool(const QString &field)> editable, QObject *parent);

    // The grid's cells (their editors end here).
    QAbstractItemDelegate *delegate() const { return m_delegate; }

    // A refused post or move, shown to the user and logged (the screen's
    // own report).
    std::function<void(const TableError &)> reportError;
    // The highlighted code of the chooser changed (the screen shows its
    // description and whatever it shows beside it).
    std::function<void()> chosenChanged;

    // Posts the line being typed; an untouched new line is not a line and
    // is dropped. false (the user told why, the line left as typed) when
    // the post is refused.
    bool postPending();
    // The current line's cell of `field` becomes the grid's current cell;
    // the grid takes the focus when it is shown.
    void selectColumn(const QString &field);

    // Opens the chooser over the line panel on the catalogue, the first
    // code highlighted, the list focused, `statusArabic`/`statusEnglish`
    // in the first status panel and the keyboard as item codes are typed.
    // false when the catalogue could not be opened (the user told why).
    bool openChooser(const QString &statusArabic, const QString &statusEnglish);
    void closeChooser();
    bool chooserOpen() const;
    // A field of the catalogue item highlighted in the chooser (an invalid
    // value when none is).
    QVariant chosen(const QString &field) const;

    // A refusal or failure shown in the interface language and logged in
    // the diagnostic memo (nothing when there is no text).
    void report(const QString &english, const QString &arabic);
    // The document rules' own reason for the last failure when they gave
    // one, `fallback` otherwise.
    void reportRulesFailure(const QString &fallbackEnglish, const QString &fallbackArabic);
    // Copy and paste of lines (the Edit menu, the frame's copy button) on
    // the document shown; false for any other command.
    static bool runCommand(MenuCommand command, const std::function<void()> &copy, const std::function<void()> &paste);
    // Whether a line field is ever typed into (the description, kind and
    // size come from the catalogue, the amount from the totals); the item
    // code only when it is scanned into the cell.
    static bool typedField(const QString &field, bool codeTyped);

    // The status panel `panel` in the interface language.
    void setStatus(const QString &arabic, const QString &english, int panel = 0);

    // A header field changed and posted, the header put into edit first
    // when it is not; false (reported) when refused. `lifted`: the post
    // without the required checks (today's date from the date box).
    bool storeHeaderValue(Table *header, const QString &field, const QVariant &value, bool lifted = false);

    // A bill utility (copy, paste, renumber) on the document shown: the
    // line being typed is posted first, the grid redrawn once afterwards, a
    // refusal or failure shown. false when it did not run or failed.
    bool runBillUtility(const std::function<bool(BillUtilities &)> &work);

    // The date typed into a date box; false (the text left as typed, the
    // user told why) when it is not a date.
    bool readDateBox(QLineEdit *box, QDate *date);

private:
    TStoreForm &m_window;
    DbGrid *m_grid;
    QWidget *m_panel;
    QFrame *m_chooser;
    QListView *m_codes;
    std::function<Table *()> m_lines;
    TableModel *m_codesModel = nullptr;
    QAbstractItemDelegate *m_delegate = nullptr;
};

// The controls of the document screens, named as the program knows them.
namespace DocumentControls {
QLineEdit *edit(QWidget *parent, const char *name, bool readOnly = false);
QLabel *label(QWidget *parent, const char *name, QWidget *buddy = nullptr);
QPushButton *button(QWidget *parent, const char *name);
QCheckBox *check(QWidget *parent, const char *name);
// A number box: right-aligned and read left to right in both interfaces.
void numberBox(QLineEdit *e);
// The header navigator's buttons the previous-data lock leaves
// (PrevDataLock::NavButton flags); the number of buttons shown.
int showNavigatorButtons(DbNavigator *navigator, int flags);
// Today's date by the date box: the status hint while it has the focus,
// and Ctrl released or a double click (unless read-only) calling `today`.
// Call from the screen's event filter; true when the event was the box's.
bool dateBoxEvent(QObject *watched, QEvent *event, QLineEdit *box, DocumentGrid &grid,
                  const std::function<void()> &today);
// The address book follows the party of the document shown, while the
// screen and the telephone box are on view (else it catches up when the
// box is shown).
void followPartyIfShown(QWidget *screen, TStoreForm &window, Table *address);
} // namespace DocumentControls

// The cells of a document's line grid: the program's grid cells (numbers
// and item codes read left to right in both interfaces, see GridDelegate),
// opened for typing only in the fields `editable` says may be typed into
// now.
class LineDelegate : public GridDelegate {
public:
    LineDelegate(DbGrid *grid, std::function<bool(const QString &field)> editable);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    std::function<bool(const QString &)> m_editable;
};
