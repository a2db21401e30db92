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
const TabScreenRegistration pay(TabPage::Pay, placeholder({TabPage::Pay, "PayPanel", "سندات ال&صرف", false,
                                                           {"PayTable", "PayOptTB"}, {"PayTable"}, {}, {}}));
const TabScreenRegistration credit(TabPage::Credit, placeholder({TabPage::Credit, "CreditPanel", "سندات ال&قبض",
                                                                 false, {"CreditTable"}, {"CreditTable"}, {}, {}}));
const TabScreenRegistration industry(TabPage::Industry,
                                     placeholder({TabPage::Industry, "IndustryPanel", "التصني&ع", true,
                                                  {"CodeTable", "IndTb", "IndInTb", "IndOutTb"},
                                                  {"IndInTb", "IndOutTb"}, {}, {}}));
const TabScreenRegistration oldDebts(
    TabPage::OldDebts,
    placeholder({TabPage::OldDebts, "OldPanel", "الذمم ال&قديمة", true, {"OldTable", "FGoodTB"},
                 {"OldTable", "FGoodTB"}, "أول 20 ذمة محجوزة ويدخل منها رقم 2 في الصنوق فقط",
                 "First 20th dept reserved And 2 will be In box only and other are Credit not in box"}));
const TabScreenRegistration employees(TabPage::Employees, placeholder({TabPage::Employees, "EmpPanel", "المو&ظفون",
                                                                       true, {"EmpSTable"}, {}, {}, {}}));

} // namespace
