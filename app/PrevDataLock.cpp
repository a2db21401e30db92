/*
 * Works out, without keeping state, whether the current record of a tab may be changed. forTab
 * reads the date and end position of the tab's header table. decide applies the rules for that tab
 * and fills in the navigator buttons and status texts. lockedText supplies those texts from the
 * BillUtilities language table.
 */
#include "app/PrevDataLock.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "ui/LanguageTable.h"

namespace PrevDataLock {

namespace {

// Every navigator starts without Delete; decide adds it only for an open record at the table's
// end.
constexpr int baseButtons = NbFirst | NbPrior | NbNext | NbLast | NbInsert | NbEdit | NbPost | NbCancel | NbRefresh;

bool hasNavigator(int tab)
{
    return tab == TabPage::Sale || tab == TabPage::Purchases || tab == TabPage::Pay || tab == TabPage::Credit || tab == TabPage::Industry;
}

} // namespace

QString lockedText(bool arabic)
{
    // The banner's language row holds the text; the literal is the same
    // text for a build whose tables could not be read.
    static const LanguageTable table = LanguageTable::fromResource(QStringLiteral("BillUtilities"));
    if (const LanguageRow *row = table.find(QStringLiteral("NoModifyLb"), QStringLiteral("text")))
        return row->value(arabic);
    return arabic ? QStringLiteral("لا  يمكنك تعديل البيانات السابقة(الخيارات)ـ")
                  : QStringLiteral("You can not Modify Old Data (Options)");
}

Decision decide(int tab, bool changePrevData, int openYear, const QDate &today, const QDate &recordDate, bool atEnd)
{
    Decision d;
    // Any open year other than the clock's year locks the document tabs, whatever the option says.
    const bool pastYear = openYear != today.year();
    switch (tab) {
    case TabPage::Sale:
    case TabPage::Purchases:
    case TabPage::Pay:
    case TabPage::Credit:
    case TabPage::Industry: {
        const QDate date = recordDate.isValid() ? recordDate : today;
        // With the option off, a document dated any day but today is locked, while one dated today
        // stays open in the current year.
        d.locked = (!changePrevData && date != today) || pastYear;
        break;
    }
    // OldDebts follows only the option and Employees is always locked. Any other tab returns
    // ungoverned and unlocked, with no buttons.
    case TabPage::OldDebts: d.locked = !changePrevData; break;
    case TabPage::Employees: d.locked = true; break;
    default: return d;
    }
    d.governed = true;
    if (hasNavigator(tab)) {
        int buttons = baseButtons;
        // In a past year's data nothing new is begun.
        if (d.locked && pastYear)
            buttons &= ~NbInsert;
        if (!d.locked && atEnd)
            buttons |= NbDelete;
        d.navigatorButtons = buttons;
    }
    if (d.locked) {
        d.english = lockedText(false);
        d.arabic = lockedText(true);
    }
    return d;
}

Table *recordTable(TDbForm &dm, int tab)
{
    switch (tab) {
    case TabPage::Sale: return dm.SaleSDS();
    case TabPage::Purchases: return dm.InvoiceSTable;
    case TabPage::Pay: return dm.PayTable;
    case TabPage::Credit: return dm.CreditTable;
    case TabPage::Industry: return dm.IndTb;
    default: return nullptr;
    }
}

QString dateField(int tab)
{
    return tab == TabPage::Industry ? QStringLiteral("IDate") : QStringLiteral("Date1");
}

Decision forTab(TDbForm &dm, int tab)
{
    const AppState &s = dm.appState();
    QDate date;
    bool atEnd = false;
    // With no active table or no current row, the date stays invalid and decide treats the record
    // as dated today.
    if (Table *t = recordTable(dm, tab); t && t->isActive() && t->currentRow() >= 0) {
        date = t->asDate(dateField(tab));
        atEnd = t->eof();
    }
    return decide(tab, s.Options.ChangePrevData, s.OpenYear, s.clock.today(), date, atEnd);
}

Decision ChangePrevDataClick(TDbForm &dm) { return forTab(dm, dm.appState().CurrentTab); }

} // namespace PrevDataLock
