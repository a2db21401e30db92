#pragma once
#include "app/gui/TabScreen.h"

#include <QList>
#include <functional>

class TStoreForm;

// Builds one tab page for the main window.
using TabScreenFactory = std::function<TabScreen *(TStoreForm &frame)>;

// Every tab page of the main window, one entry per page (each screen knows
// its own tab index). The registration lines are in TabScreens.cpp.
const QList<TabScreenFactory> &tabScreens();

template <class Screen>
TabScreenFactory screen()
{
    return [](TStoreForm &frame) -> TabScreen * { return new Screen(frame); };
}

// A page whose screen is not built yet: its panel, caption, protection,
// tables and status text, nothing else.
TabScreenFactory placeholder(TabInfo info);
