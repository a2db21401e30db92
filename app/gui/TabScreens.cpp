// The registration of the main window's tab pages: one line per page. A page
// whose screen is not built yet is a placeholder carrying what the frame
// needs of it (tables to open, rows to post on leaving, status text); when
// its screen is built, its line becomes screen<ItsClass>() and those facts
// move into the screen's own file.
#include "app/gui/TabScreens.h"

#include "app/gui/OptionsTab.h"
#include "app/gui/StartPage.h"
#include "documents/gui/PurchasesTab.h"
#include "accounts/gui/AddressTab.h"
#include "accounts/gui/NamesTab.h"
#include "documents/gui/CodesTab.h"
#include "documents/gui/SaleTab.h"

TabScreenFactory placeholder(TabInfo info)
{
    return [info](TStoreForm &frame) { return new TabScreen(frame, info); };
}

const QList<TabScreenFactory> &tabScreens()
{
    static const QList<TabScreenFactory> screens = {
        screen<SaleTab>(),
        screen<PurchasesTab>(),
        placeholder({2, "CalcPanel", "م&جاميع", true,
                     {"PayOptTB", "CodeTable", "SaleSTable", "InvoiceSTable", "PayTable", "CreditTable"}, {},
                     " [Find Sum] لإيجاد المجاميع", "click [Find Sum] to get your money state"}),
        screen<CodesTab>(),
        placeholder({4, "StorePanel", "الم&خزن", true, {"Code2Table", "InvoiceOneTable1", "SaleOneTable1"}, {},
                     "إضغط إشارة (صح) لإعادة الحساب", "click check first"}),
        screen<StartPage>(),
        screen<OptionsTab>(),
        placeholder({7, "PayPanel", "سندات ال&صرف", false, {"PayTable", "PayOptTB"}, {"PayTable"}, {}, {}}),
        placeholder({8, "CreditPanel", "سندات ال&قبض", false, {"CreditTable"}, {"CreditTable"}, {}, {}}),
        placeholder({9, "IndustryPanel", "التصني&ع", true, {"CodeTable", "IndTb", "IndInTb", "IndOutTb"},
                     {"IndInTb", "IndOutTb"}, {}, {}}),
        placeholder({10, "OldPanel", "الذمم ال&قديمة", true, {"OldTable", "FGoodTB"}, {"OldTable", "FGoodTB"},
                     "أول 20 ذمة محجوزة ويدخل منها رقم 2 في الصنوق فقط",
                     "First 20th dept reserved And 2 will be In box only and other are Credit not in box"}),
        placeholder({11, "EmpPanel", "المو&ظفون", true, {"EmpSTable"}, {}, {}, {}}),
        screen<NamesTab>(),
        screen<AddressTab>(),
        placeholder({14, "ThNewPanel", "صندوق و&ذمم", true,
                     {"ThOTB", "ThSTB", "ThITB", "ThETB", "ThTTb", "ThFTB", "Th1Tb", "ThPTb", "ThCTB", "CashOneTable",
                      "AddressTable"},
                     {}, {}, {}}),
    };
    return screens;
}
