#pragma once
#include "data/Notice.h"

#include <QString>

// What a stored table is called in a message to the user ("the item
// catalogue", "the address book"), in both languages: the user never reads
// the program's own names of its tables and table objects. `table` is the
// table's name in the catalogue ("CodeTb"); a working table or one without
// a word of its own is "the books' records".
namespace TableWords {

Notice of(const QString &table);
// What a column is called in a message ("Description" for "Discription");
// a column without a word of its own keeps its name.
Notice field(const QString &column);
// The columns of `columns`, joined ("Name and Telephone").
Notice fields(const QStringList &columns);

} // namespace TableWords
