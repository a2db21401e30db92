// The analysis page whose screen is not built yet keeps its place in the
// page control with what the frame needs of it. When the screen is built,
// this file goes and the screen registers itself from its own file.
#include "app/TabPages.h"
#include "app/gui/TabScreens.h"

namespace {

const TabScreenRegistration sums(TabPage::Sum,
                                 placeholder({TabPage::Sum, "CalcPanel", "م&جاميع", true,
                                              {"PayOptTB", "CodeTable", "SaleSTable", "InvoiceSTable", "PayTable",
                                               "CreditTable"},
                                              {}, " [Find Sum] لإيجاد المجاميع",
                                              "click [Find Sum] to get your money state"}));

} // namespace
