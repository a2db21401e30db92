#pragma once
#include <QList>
#include <QPair>
#include <QString>

// Leaves a write cut off in the middle beside a SQLite file of the books, as
// a power cut or a killed program does: the helper program (path in
// MORVANE_INTERRUPTED_WRITER) begins a transaction on the file, runs the
// statements (each COUNT times, its number bound to every "?") with its pages
// spilling into the file, and is killed with SIGKILL. Empty when the file is
// left changed with its journal beside it, else what went wrong.
QString interruptWrite(const QString &file, const QList<QPair<int, QString>> &statements);

// The same with the writes a busy till makes: a year file gets a sale bill
// numbered 7000 and a few hundred kilobytes of its lines; the shared file
// as much in new catalogue items.
QString interruptYearWrite(const QString &yearFile);
QString interruptSharedWrite(const QString &sharedFile);

// Why interrupted writes cannot be made in this run; empty when they can.
QString interruptedWriterUnavailable();

// The journal SQLite keeps beside a file while a write is open.
QString journalOf(const QString &file);
