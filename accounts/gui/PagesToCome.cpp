// The accounts pages whose screens are not built yet: each keeps its place
// in the page control with what the frame needs of it (tables to open, rows
// to post on leaving, status text). When a screen is built, its line here
// goes and the screen registers itself from its own file.
#include "app/TabPages.h"
#include "app/gui/TabScreens.h"

namespace {
} // namespace
