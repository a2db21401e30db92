#pragma once
#include "app/gui/TabScreen.h"

#include <QList>
#include <functional>

class TDbForm;
class TStoreForm;

// Builds one tab page for the main window.
using TabScreenFactory = std::function<TabScreen *(TStoreForm &frame)>;

// Every tab page registers itself from its own subsystem's folder, with one
// static object in its file:
//
//     static const TabScreenRegistration page(TabPage::Sale, screen<SaleTab>());
//
// A page whose screen is not built yet registers a placeholder (below) from
// the folder of the subsystem it will belong to. The frame asks for them in
// page order and keeps no list of its own.
struct TabScreenRegistration {
    TabScreenRegistration(int page, TabScreenFactory make);
};

// The registered pages, by page index.
QList<QPair<int, TabScreenFactory>> tabScreens();

// Every table object named by the screens (opened on entering, posted on
// leaving) that the data module does not know: "Panel: Object" for each.
// Empty when every name resolves; the frame reports the rest at start-up.
QStringList unresolvedTableNames(const TDbForm &dm, const QList<const TabScreen *> &screens);

template <class Screen>
TabScreenFactory screen()
{
    return [](TStoreForm &frame) -> TabScreen * { return new Screen(frame); };
}

// A page whose screen is not built yet: its panel, caption, protection and
// tables, and a page and status text saying, in the interface language, that
// it is not available yet (the status text of `info` is the finished
// screen's and waits for it).
TabScreenFactory placeholder(TabInfo info);
