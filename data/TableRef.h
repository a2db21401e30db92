#pragma once
#include <QString>

// Names one table on disk: the database file it lives in and its name there.
// An empty file means the connection's working (TEMP) schema.
struct TableRef {
    QString file;
    QString table;

    bool isWorking() const { return file.isEmpty(); }
    bool isValid() const { return !table.isEmpty(); }
    bool operator==(const TableRef &) const = default;
};
