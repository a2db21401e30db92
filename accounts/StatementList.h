#pragma once
#include "data/Result.h"

class TDbForm;
struct ListTable;

// The statement of one account as a list to print or save: the printable
// statement made again for the account, titled "Dept of NAME" / "ذمة NAME",
// with the balance line as its footer. The accounts list is taken as it
// stands (the screen's; a command rebuilds it first).
Result statementList(TDbForm &dm, const QString &name, ListTable &out);
