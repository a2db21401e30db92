#pragma once

// The pages of the main window's page control, by position: the one place
// their indexes are written. Screens, rules and the command line name a
// page through these.
namespace TabPage {
enum : int {
    Sale = 0,
    Purchases = 1,
    Sum = 2,
    Codes = 3,
    Store = 4,
    About = 5,
    Options = 6,
    Pay = 7,
    Credit = 8,
    Industry = 9,
    OldDebts = 10,
    Employees = 11,
    Names = 12,
    Address = 13,
    Accounts = 14,
    Count = 15,
};
} // namespace TabPage
