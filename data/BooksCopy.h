#pragma once
#include "data/Notice.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class Database;
struct TableDef;
struct TableRef;
struct AppState;

// Moves the books of one data directory into another that holds none:
// every shared table, every year and the options and other text files,
// whichever engine each directory uses (files, or a database server named
// by its Server.txt). The destination's tables are made by the program's
// own creators on its engine; the rows go over with their values bound, a
// batch of rows per statement, all in one transaction on the destination,
// so that a copy that fails or is stopped leaves no books there.
// Afterwards every table is compared between source and destination: its
// row count, the sum of each numeric column, and of each column how many
// values are unset and (text) how many are blank and how many characters
// they hold. A blank key text may go over as empty text (a server keeps no
// NULL in a key), so key texts are compared by their blanks.
class BooksCopy {
public:
    BooksCopy(const QString &source, const QString &destination);

    struct Progress {
        QString table;        // "CodeTb", "2024/SaleOne"
        qint64 tableDone = 0;
        qint64 tableRows = 0;
        qint64 done = 0;      // rows of the whole copy
        qint64 total = 0;
    };
    // Called after each batch of rows; returning false stops the copy, which
    // then leaves nothing behind.
    std::function<bool(const Progress &)> progress;

    struct ColumnSum {
        QString column;
        bool whole = false;   // an integer column: summed exactly
        double source = 0;
        double destination = 0;
    };
    struct ValueCount {
        QString column;
        QString what;         // "unset", "blank" or "chars"
        qint64 source = 0;
        qint64 destination = 0;
    };
    struct TableComparison {
        QString table;        // as in Progress
        qint64 sourceRows = 0;
        qint64 destinationRows = 0;
        QList<ColumnSum> sums;
        QList<ValueCount> values;
        bool matches = false;
    };
    struct Result {
        bool copied = false;          // the transaction on the destination was committed
        Notice error;                 // why nothing was copied; empty when copied
        QList<TableComparison> tables;
        int decimals = 2;             // the currency's decimals the sums were compared with
        bool allMatch() const;
    };

    Result run();

    // One table compared between two books: rows, sums and value counts.
    // `source` may be missing (nothing in it then).
    static TableComparison compareTable(Database &source, const TableRef *sourceTable, Database &destination,
                                        const TableRef &destinationTable, const TableDef &def, int decimals);

    // Whether two sums of an amount column are the same amount with
    // `decimals` decimals.
    static bool sameAmount(double a, double b, int decimals);
    // The comparison as morvane-cli prints it: a header line
    // ("Table rows sum...") and one line per table.
    static QStringList comparisonLines(const Result &result);

    // A table to copy, and what a copy made in the destination (taken
    // away again when it fails).
    struct CopiedTable;
    struct Made;

private:
    // Creates the tables in the destination and copies the rows, all in one
    // transaction; the reason when it did not commit.
    std::optional<Notice> copyTables(Database &source, Database &destination, const QList<CopiedTable> &tables,
                                     qint64 total, AppState &state, Made &made);

    QString m_source;
    QString m_destination;
};
