#pragma once
#include "printing/Currency.h"
#include "data/Clock.h"
#include "data/ContinuationNumbers.h"
#include "data/OptionsValues.h"

#include <QString>
#include <array>

// The process-wide state of one running program. One object, owned by the
// application and handed to whoever needs it; tests build as many as they
// like. Rules read screen state (current tab, input modes) from here, never
// from the widgets. The continuation numbers (NextBillNo ...) are part of
// it.
struct AppState : ContinuationNumbers {
    // Folders. Both end with a separator once start-up has run.
    QString ExeDir;
    QString DataPath;
    QString ConfigDir;        // where "DPath.yyy" and the diagnostic files live

    Clock clock;              // today, as every calendar rule sees it

    int OpenYear = 0;
    int FirstDataYear = 0;
    int LastDataYear = 0;

    // Scale of numeric columns and display format of amounts. 0 until an
    // options file has been read.
    int DecimalCount = 0;
    QString AmountFormat = QStringLiteral(",0.00;;0");

    // Change marks of the open year ("Ychanged.txt").
    bool YearChanged = true;
    std::array<bool, 12> MonthChanged{true, true, true, true, true, true,
                                      true, true, true, true, true, true};
    bool StockDirty = true;

    // Frame switches.
    int PendingTab = -1;
    bool RebuildPayCopies = false;
    bool KeepCurrentTab = false;
    bool NoExitPrompt = false;
    int CurrentTab = 5;       // a page of TabPage (app/TabPages.h)
    // The party of the screen in use (the sale document's company, the
    // selected name...), whose telephone number the telephone box shows;
    // empty on screens without one.
    QString CurrentParty;

    // Screen conditions the document rules depend on. The screens keep them
    // current (the command line sets them as the screen would); the rules
    // read them here and never look at a widget.
    struct DocumentScreen {
        bool TNoteVisible = true;   // the page control is shown (hidden during bulk deletes)
        int BillPrice = 0;          // kind on the Sale tab: 0 bill, 1 price list, 2 back to us, 3 back from us
    } Screen;

    // Document switches.
    bool AutoBillNo = true;
    bool ResetPrinted = true;
    bool BulkLineEdit = false;
    int DeletedLinePos = 0;   // record number of a line just before it is deleted

    bool MyArabic = true;     // interface language
    // The print design of the options is what the layouts print: true once
    // an options file has been read or the design window's OK applied it;
    // before, the layouts print their own texts.
    bool PrintDesignApplied = false;
    MoneySpec Money;          // currency names for amounts in words
    OptionsValues Options;    // everything "Options.txt" keeps
};
