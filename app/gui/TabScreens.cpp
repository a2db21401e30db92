#include "app/gui/TabScreens.h"

#include "data/DataModule.h"

#include <map>

namespace {

std::map<int, TabScreenFactory> &registered()
{
    // Built on first use: the registrations run during static
    // initialisation, in no fixed order between files.
    static std::map<int, TabScreenFactory> pages;
    return pages;
}

} // namespace

TabScreenRegistration::TabScreenRegistration(int page, TabScreenFactory make)
{
    registered()[page] = std::move(make);
}

QList<QPair<int, TabScreenFactory>> tabScreens()
{
    QList<QPair<int, TabScreenFactory>> pages;
    for (const auto &[page, make] : registered())
        pages.append({page, make});
    return pages;
}

QStringList unresolvedTableNames(const TDbForm &dm, const QList<const TabScreen *> &screens)
{
    QStringList missing;
    for (const TabScreen *s : screens) {
        if (!s)
            continue;
        QStringList names = s->tableObjects();
        names += s->info().postOnLeave;
        for (const QString &object : std::as_const(names))
            if (!dm.table(object))
                missing << QStringLiteral("%1: %2").arg(s->info().panel, object);
    }
    missing.removeDuplicates();
    return missing;
}

TabScreenFactory placeholder(TabInfo info)
{
    return [info](TStoreForm &frame) { return new TabScreen(frame, info); };
}
