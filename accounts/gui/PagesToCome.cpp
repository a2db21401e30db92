// The accounts pages whose screens are not built yet: each keeps its place
// in the page control with what the frame needs of it (tables to open, rows
// to post on leaving, status text). When a screen is built, its line here
// goes and the screen registers itself from its own file.
#include "app/TabPages.h"
#include "app/gui/TabScreens.h"

namespace {

const TabScreenRegistration pay(TabPage::Pay, placeholder({TabPage::Pay, "PayPanel", "سندات ال&صرف", false,
                                                           {"PayTable", "PayOptTB"}, {"PayTable"}, {}, {}}));
const TabScreenRegistration credit(TabPage::Credit, placeholder({TabPage::Credit, "CreditPanel", "سندات ال&قبض",
                                                                 false, {"CreditTable"}, {"CreditTable"}, {}, {}}));
const TabScreenRegistration oldDebts(
    TabPage::OldDebts,
    placeholder({TabPage::OldDebts, "OldPanel", "الذمم ال&قديمة", true, {"OldTable", "FGoodTB"},
                 {"OldTable", "FGoodTB"}, "أول 20 ذمة محجوزة ويدخل منها رقم 2 في الصنوق فقط",
                 "First 20th dept reserved And 2 will be In box only and other are Credit not in box"}));
const TabScreenRegistration employees(TabPage::Employees, placeholder({TabPage::Employees, "EmpPanel", "المو&ظفون",
                                                                       true, {"EmpSTable"}, {}, {}, {}}));
const TabScreenRegistration accounts(
    TabPage::Accounts,
    placeholder({TabPage::Accounts, "ThNewPanel", "صندوق و&ذمم", true,
                 {"ThOTB", "ThSTB", "ThITB", "ThETB", "ThTTb", "ThFTB", "Th1Tb", "ThPTb", "ThCTB", "CashOneTable",
                  "AddressTable"},
                 {}, {}, {}}));

} // namespace
