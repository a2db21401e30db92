/*
 * Holds every ListDefinition passed to a ListRegistration constructor, looked up by exact name or
 * listed sorted. The list is a function-local static created on first use.
 */
#include "printing/ListRegistry.h"

#include <QList>

#include <algorithm>

namespace {

QList<ListDefinition> &registered()
{
    static QList<ListDefinition> lists;
    return lists;
}

} // namespace

ListRegistration::ListRegistration(ListDefinition definition)
{
    registered().append(std::move(definition));
}

const ListDefinition *ListRegistration::find(const QString &name)
{
    // With duplicate names the first one registered is found; names() lists both.
    for (const ListDefinition &d : registered())
        if (d.name == name)
            return &d;
    return nullptr;
}

QStringList ListRegistration::names()
{
    QStringList all;
    for (const ListDefinition &d : registered())
        all << d.name;
    std::sort(all.begin(), all.end());
    return all;
}
