// The accounts pages whose screens are not built yet: each keeps its place
// in the page control with what the frame needs of it (tables to open, rows
// to post on leaving, status text). When a screen is built, its line here
// goes and the screen registers itself from its own file.
#include "app/TabPages.h"
#include "app/gui/TabScreens.h"

namespace {

const TabScreenRegistration store(TabPage::Store,
                                  placeholder({TabPage::Store, "StorePanel", "الم&خزن", true,
                                               {"Code2Table", "InvoiceOneTable1", "SaleOneTable1"}, {},
                                               "إضغط إشارة (صح) لإعادة الحساب", "click check first"}));
const TabScreenRegistration industry(TabPage::Industry,
                                     placeholder({TabPage::Industry, "IndustryPanel", "التصني&ع", true,
                                                  {"CodeTable", "IndTb", "IndInTb", "IndOutTb"},
                                                  {"IndInTb", "IndOutTb"}, {}, {}}));

} // namespace
