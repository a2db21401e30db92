/*
 * Holds the fixed contents of the main menus and the tab pop-up menus as two tables of MenuEntry,
 * built from UTF-8 literals by the item helper. Each table is a function-local static, made on the
 * first call, so its entries and the pointers findMenuEntry returns into them stay valid for the
 * rest of the program. In the main table each submenu comes before its items, and each parent
 * field names an earlier submenu's English object name.
 */
#include "ui/MenuTable.h"

namespace {

// Converts each literal from UTF-8 so the Arabic texts come through intact; visible defaults to
// true, so only hidden items pass it.
MenuEntry item(const char *en, const char *ar, const char *enText, const char *arText,
               const char *shortcut, MenuCommand command, int tab, const char *parent,
               bool visible = true)
{
    return MenuEntry{QString::fromUtf8(en), QString::fromUtf8(ar), QString::fromUtf8(enText),
                     QString::fromUtf8(arText), QString::fromUtf8(shortcut), command, tab,
                     QString::fromUtf8(parent), visible};
}

} // namespace

const QList<MenuEntry> &mainMenuTable()
{
    using C = MenuCommand;
    // Some items share a tab: both Options entries go to 6, and Cash and Dept both use 14, told
    // apart by their commands.
    static const QList<MenuEntry> table = {
        item("View1", "AView", "&View", "&عرض", "", C::Submenu, -1, ""),
        item("InData1", "N11", "&Sales", "م&بيعات", "F2", C::GoTab, 0, "View1"),
        item("Buy1", "N22", "&Purchases", "م&شتريات", "F3", C::GoTab, 1, "View1"),
        item("Sum1", "ASum", "S&um", "م&جاميع", "", C::GoTab, 2, "View1"),
        item("codes1", "N41", "&Codes", "الترامي&ز", "F4", C::GoTab, 3, "View1"),
        item("Store1", "AStore", "S&tore", "الم&خزن", "F5", C::GoTab, 4, "View1"),
        item("About1", "AAbout", "&About", "&حول االبرنامج", "F6", C::About, 5, "View1"),
        item("Options1", "AOptions", "&Options", "&خيارات", "F7", C::GoTab, 6, "View1"),
        item("PayVoucher1", "APayVoucher", "Pa&y Voucher", "سندات ال&صرف", "F8", C::GoTab, 7, "View1"),
        item("CreditVoucher1", "ACreditVoucher", "Credit Voucher", "سندات ال&قبض", "F9", C::GoTab, 8, "View1"),
        item("Cash1", "ACash", "Cash", "الصندوق ", "F10", C::Cash, 14, "View1"),
        item("Dept1", "ADept", "Dept", "الذمم", "F11", C::Dept, 14, "View1"),
        item("AddressBook1", "AAddressBook", "Address book", "دفتر العناوين", "F12", C::GoTab, 13, "View1"),
        item("Exit2", "AExit", "&Exit", "خروج", "Alt+X", C::Exit, -1, "View1"),

        // Shown only while the Sale tab holds a sales bill or a price list.
        item("EditMenu", "EditMenu1", "Edit", "&تحرير", "", C::Submenu, -1, "", false),
        item("CopyMenu", "CopyMenu1", "Copy Bill Items", "نسخ عناصر افاتورة", "", C::CopyBillItems, -1, "EditMenu"),
        item("PasteMenu", "PasteMenu1", "Paste Bill Items", "لصق عناصر الفاتورة", "Shift+Insert", C::PasteBillItems, -1, "EditMenu"),

        item("Service1", "AService", "&Service", "خدمات", "", C::Submenu, -1, ""),
        item("Language1", "ALanguage", "Language", "اللغة", "", C::Submenu, -1, "Service1"),
        item("Arabic1", "ArMenu", "Arabic", "عربي", "Ctrl+A", C::Arabic, -1, "Language1"),
        item("English1", "EnMenu", "English", "انجليزي", "Ctrl+E", C::English, -1, "Language1"),
        item("Calculator1", "ACalculator", "C&alculator", "الآلة الحاسبة", "", C::Calculator, -1, "Service1"),
        item("BackUpData1", "ABackUpData", "BackUp Data", "نسخ احتياطي", "Ctrl+B", C::BackUp, -1, "Service1"),
        item("RestoreData1", "N19", "!! Restore Data !!", "استرجاع النسخ الاحتياطي(خطر)ـ", "", C::Restore, -1, "Service1"),
        item("ChangeColor1", "N28", "Change Color", "تغيير الألوان", "", C::ChangeColor, -1, "Service1"),
        item("ChangeFont3", "N31", "Change Font", "تغيير الخطوط", "", C::ChangeFont, -1, "Service1"),
        item("Options2", "AOptions2", "Options", "خيارات", "", C::GoTab, 6, "Service1"),
        item("PrintBell1", "PrintBell2", "Print", "طباعة", "Ctrl+P", C::Print, -1, "Service1"),

        item("Help1", "AHelp", "Help", "مساعدة", "", C::Submenu, -1, ""),
        item("ProgramHelp1", "AProgramHelp", "Program Help", "مساعدة البرنامج", "F1", C::ProgramHelp, -1, "Help1"),

        item("Reports1", "AReports", "Reports", "تقارير", "", C::Reports, -1, "", false),
    };
    return table;
}

const QList<MenuEntry> &tabPopupTable()
{
    using C = MenuCommand;
    // Pop-up items are all top level, with no parent and no tab.
    static const QList<MenuEntry> table = {
        item("ChangeColors1", "ChangeColors2", "Change Colors", "تغيير الألوان", "", C::ChangeColor, -1, ""),
        item("ChangeFont1", "ChangeFont2", "Change Font", "تغيير الخطوط", "", C::ChangeFont, -1, ""),
    };
    return table;
}

const MenuEntry *findMenuEntry(const QString &name)
{
    // The main table is searched first; each entry is matched by either of its object names, and
    // the first hit is returned.
    for (const QList<MenuEntry> *table : {&mainMenuTable(), &tabPopupTable()})
        for (const MenuEntry &e : *table)
            if (e.englishName == name || e.arabicName == name)
                return &e;
    // nullptr when neither table has the name.
    return nullptr;
}
