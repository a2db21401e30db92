#pragma once
#include "data/TableFilter.h"

#include <QString>
#include <QStringList>

class Table;
class TDbForm;

// The address book (AddressTable): its search, the party the telephone box
// follows, and its rules. The table object shows either the whole book or
// the entries of one name, as the screens set it.
namespace AddressBook {

// The columns of the address grid and of "morvane-cli address", in order.
const QStringList &fields();

// Whether the search text is taken as a telephone number: digits only.
// (A whole telephone number is longer than a machine integer; it is still
// a number, not a name.)
bool isNumberSearch(const QString &text);

// The search: no condition for an empty text; the entries whose first
// telephone number begins with a number text; else those whose name begins
// with the text.
TableFilter searchFilter(const QString &text);
// Applies searchFilter() to the book (the filter stays until another
// screen sets one). False when the table refused (a pending entry could not
// be saved).
bool search(Table &address, const QString &text);

// The entries of one party, so that the telephone box shows its number.
TableFilter partyFilter(const QString &name);
bool followParty(Table &address, const QString &name);

// The rules of the book, attached to the data module's AddressTable:
//  - AddressTableTelno1Change: a number typed for an entry without a name
//    (the party has no entry yet) makes the entry the current party's
//    (AppState::CurrentParty);
//  - AddressTableBeforeClose: a pending entry is saved before the object
//    closes; when it cannot be saved the object stays open with the entry
//    as typed.
// The data module attaches them when it is built; attaching again does
// nothing.
void attachRules(TDbForm &dm);

} // namespace AddressBook
