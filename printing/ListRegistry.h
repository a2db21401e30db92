#pragma once
#include "data/Result.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>

class TDbForm;
struct ListTable;

// The lists the program can print and export without a window (the command
// line's `print list` and `export`). Each subsystem registers its own lists
// from its own folder with one static ListRegistration; nothing else keeps
// a list of them.
//
// A list takes the options of its own command (`--prefix`, `--period` ...):
// `valueOptions` name the options that take a value, `flagOptions` those
// that stand alone. The builder runs the same operations as the screen
// that shows the list and fills `out` in the interface language of the
// books' state.
struct ListRequest {
    QHash<QString, QString> values;   // "--prefix" -> "AL"
    QSet<QString> flags;              // "--hide-zero"

    QString value(const QString &option) const { return values.value(option); }
    bool has(const QString &option) const { return values.contains(option) || flags.contains(option); }
};

struct ListDefinition {
    QString name;
    QStringList valueOptions;
    QStringList flagOptions;
    std::function<Result(TDbForm &dm, const ListRequest &request, ListTable &out)> build;
};

class ListRegistration {
public:
    explicit ListRegistration(ListDefinition definition);

    static const ListDefinition *find(const QString &name);
    static QStringList names();   // sorted
};
