#pragma once
#include "app/TabPages.h"

#include <QDate>
#include <QString>

class TDbForm;
class Table;

// The previous-data lock: whether the record shown on a tab may still be
// changed. It keeps no state; it is worked out again from the option
// "Change Prev. Data", the open year, today and the record's date every
// time a screen asks (option clicked, header moved, tab changed ...).
namespace PrevDataLock {


// The buttons a document navigator shows.
enum NavButton {
    NbFirst = 0x001, NbPrior = 0x002, NbNext = 0x004, NbLast = 0x008, NbInsert = 0x010, NbDelete = 0x020,
    NbEdit = 0x040, NbPost = 0x080, NbCancel = 0x100, NbRefresh = 0x200,
};

struct Decision {
    bool governed = false;   // the lock applies to the tab's records
    bool locked = false;
    int navigatorButtons = 0;   // NavButton flags, for the tabs with a navigator
    QString english;         // status text (empty when not locked)
    QString arabic;

    bool enabled() const { return !locked; }
    QString text(bool arabicInterface) const { return arabicInterface ? arabic : english; }
    // The banner NoModifyLb shows only while there is a text and the tab is
    // governed.
    bool bannerVisible() const { return governed && !english.isEmpty(); }
};

// The decision for one record. `recordDate` is Date1 of the document or
// voucher header (IDate of a manufacturing operation); an invalid date
// counts as today. `atEnd`: the header table stands at its end, which adds
// the delete button to an open record's navigator.
Decision decide(int tab, bool changePrevData, int openYear, const QDate &today, const QDate &recordDate,
                bool atEnd = false);

// The status text while locked, in each language.
QString lockedText(bool arabic);

// The table a tab's lock reads its record from (nullptr for the tabs that
// have none or are not governed), and the date column of that record.
Table *recordTable(TDbForm &dm, int tab);
QString dateField(int tab);

// ChangePrevDataClick: the decision for the current tab of the program,
// from the application state and the current record of that tab's table.
// The screens apply its effects (panels, navigator buttons, status panel,
// banner).
Decision ChangePrevDataClick(TDbForm &dm);
// The decision for the current record of a given tab, whatever tab is
// shown (the command line and the bill utilities ask for a target).
Decision forTab(TDbForm &dm, int tab);

} // namespace PrevDataLock
