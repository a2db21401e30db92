#pragma once
#include <QStringList>

class Session;
class TDbForm;

// The table switch of a tab change, without a window: every table object is
// closed, the working copies of the payment headings are rebuilt after a
// binding, the placeholder rows the accounts tab leaves behind are removed,
// and the tables of the new tab are opened.
namespace TableSwitch {

// Closes every table; false when a table refused to close (its pending row
// could not be kept), the others are closed all the same.
bool closeAll(TDbForm &dm);

// When state.RebuildPayCopies is set: clears it and rebuilds the working
// PayOpt as a copy of the shared headings and an empty working PaySum.
void rebuildPayCopies(Session &session);

// Deletes the accounts tab's placeholder rows (a name of exactly four
// blanks) from the statement objects; a real document that merely has no
// name stays.
void removeStatementPlaceholders(Session &session, TDbForm &dm);

// Opens the named objects; returns those that could not be opened (they
// stay closed, their error is in Table::lastError()).
QStringList open(TDbForm &dm, const QStringList &objects);

} // namespace TableSwitch
