// Tab switching of the main window: leaving a tab, the table switch and
// entering a tab.
#include "app/gui/TStoreForm.h"

#include "app/gui/OptionsTab.h"
#include "data/DataModule.h"
#include "data/ManagerMode.h"
#include "data/Table.h"
#include "ui/gui/LanguageSwitch.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QTabWidget>

namespace {

// The tables each tab opens, by data-module object name.
const QStringList &tablesOfTab(int tab)
{
    static const QList<QStringList> tables = {
        /* 0 */ {"AddressTable", "CodeTable", "SaleSTable", "SaleOneTable", "SaleOneTable1", "PriceSTable",
                 "PriceOneTable", "BToUsSTable", "BToUsOneTable", "BFromUsSTable", "BFromUsOneTable"},
        /* 1 */ {"AddressTable", "CodeTable", "InvoiceSTable", "InvoiceOneTable", "InvoiceOneTable1"},
        /* 2 */ {"PayOptTB", "CodeTable", "SaleSTable", "InvoiceSTable", "PayTable", "CreditTable"},
        /* 3 */ {"CodeTable"},
        /* 4 */ {"Code2Table", "InvoiceOneTable1", "SaleOneTable1"},
        /* 5 */ {},
        /* 6 */ {"PayOptTB"},
        /* 7 */ {"PayTable", "PayOptTB"},
        /* 8 */ {"CreditTable"},
        /* 9 */ {"CodeTable", "IndTb", "IndInTb", "IndOutTb"},
        /* 10 */ {"OldTable", "FGoodTB"},
        /* 11 */ {"EmpSTable"},
        /* 12 */ {"AddressTable", "NameSTable", "NameSTable1"},
        /* 13 */ {"AddressTable"},
        /* 14 */ {"ThOTB", "ThSTB", "ThITB", "ThETB", "ThTTb", "ThFTB", "Th1Tb", "ThPTb", "ThCTB", "CashOneTable",
                  "AddressTable"},
    };
    static const QStringList none;
    return tab >= 0 && tab < tables.size() ? tables[tab] : none;
}

// The statement objects whose placeholder rows are removed at every switch,
// with their name column.
const QList<QPair<QString, QString>> &statementObjects()
{
    static const QList<QPair<QString, QString>> objects = {
        {"ThSTB", "Company"}, {"ThITB", "Company"}, {"ThTTb", "Company"}, {"ThFTB", "Company"},
        {"ThPTb", "Name"},    {"ThCTB", "Name"},    {"ThOTB", "Name"}};
    return objects;
}

} // namespace

bool TStoreForm::managerMode() const
{
    // The Options tab evaluates PassEdit once per change; checking the
    // password hash again here would cost a hash per call.
    return optionsTab ? optionsTab->managerModeOn() : opensManagerMode(state.Options, PassEdit->text());
}

void TStoreForm::GoTab(int tab)
{
    if (tab < 0 || tab >= TabCount)
        return;
    if (TNote->currentIndex() != tab) {
        TNote->setCurrentIndex(tab);   // runs the leave and enter steps
        return;
    }
    TNoteChange();
}

void TStoreForm::onTabChanged(int index)
{
    if (m_inTabChange)
        return;
    TNoteChanging(m_currentTab);
    m_currentTab = index;
    TNoteChange();
}

void TStoreForm::TNoteChanging(int leaving)
{
    Q_UNUSED(leaving);
    PostAll();
}

void TStoreForm::TNoteChange()
{
    int tab = TNote->currentIndex();
    // Tabs that show money need manager mode: remember the asked tab and go
    // to the Options tab, where the password is typed.
    if (isProtectedTab(tab) && !managerMode()) {
        state.PendingTab = tab;
        tab = OptionsTab;
        m_inTabChange = true;
        TNote->setCurrentIndex(OptionsTab);
        m_inTabChange = false;
        m_currentTab = OptionsTab;
    }
    state.CurrentTab = tab;
    ChkDb(tab);

    switch (tab) {
    case SaleTab:
        setStatusText(QStringLiteral(" [ENTER] لإضافة عنصر ,      [Ctrl]+[Del]لحذف عنصر"),
                      QStringLiteral("Use [ENTER] to add itme, [Ctrl]+[Del] to Delete Record"));
        break;
    case PurchaseTab:
        setStatusText(QStringLiteral(" [ENTER] لإضافة عنصر  ,   [Ctrl]+[Del]لحذف عنصر"),
                      QStringLiteral("Use [ENTER] to add item, [Ctrl]+[Del] to Delete Record"));
        break;
    case SumTab:
        setStatusText(QStringLiteral(" [Find Sum] لإيجاد المجاميع"),
                      QStringLiteral("click [Find Sum] to get your money state"));
        break;
    case CodesTab:
        setStatusText(QStringLiteral(" [Ins] للإضافة  , [Ctrl]+[Del]للحذف ,  [Tab] للتحرك"),
                      QStringLiteral("Use [Ins] to add  , [Ctrl]+[Del] to Delete ,  [Tab] to move"));
        break;
    case StoreTab:
        setStatusText(QStringLiteral("إضغط إشارة (صح) لإعادة الحساب"), QStringLiteral("click check first"));
        break;
    case AboutTab:
        setStatusText(QString(), QString());
        break;
    case OptionsTab:
        PassEdit->setFocus();
        break;
    case OldTab:
        setStatusText(QStringLiteral("أول 20 ذمة محجوزة ويدخل منها رقم 2 في الصنوق فقط"),
                      QStringLiteral("First 20th dept reserved And 2 will be In box only and other are Credit not in box"));
        break;
    default:
        break;
    }
    if (tabEntered)
        tabEntered(tab);
}

void TStoreForm::ChkDb(int tab)
{
    if (!dm)
        return;
    dm->closeAll();

    if (state.RebuildPayCopies && tab >= 0) {
        state.RebuildPayCopies = false;
        const TableRef work = Database::working(QStringLiteral("PayOpt"));
        session.creator.DelTable(work);
        session.creator.createWithLayout(work, QStringLiteral("PayOpt"), TableScope::Work);
        session.sql.DoSql(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                              .arg(session.db.sqlName(work), session.db.sqlName(session.db.shared(QStringLiteral("PayOpt")))));
        const TableRef sums = Database::working(QStringLiteral("PaySum"));
        session.creator.DelTable(sums);
        session.creator.createWithLayout(sums, QStringLiteral("PaySum"), TableScope::Work);
    }
    if (tab < 0)
        return;

    // Placeholder rows the accounts tab leaves behind go. Only the
    // placeholder itself (a name of four blanks) is removed, never a real
    // document that merely has no name.
    for (const auto &[object, nameColumn] : statementObjects()) {
        Table *t = dm->table(object);
        if (!t || !t->isBound())
            continue;
        const QString name = t->sqlName();
        if (!name.isEmpty())
            session.sql.DoSql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(name, SqlDialect::quoteIdentifier(nameColumn)),
                              {QStringLiteral("    ")});
    }

    for (const auto &object : tablesOfTab(tab)) {
        Table *t = dm->table(object);
        if (t && t->isBound())
            t->open();   // a table that cannot be opened stays closed
    }
}

void TStoreForm::PostAll()
{
    if (!dm)
        return;
    const char *pending[] = {"SaleOneTable", "PriceOneTable", "BToUsOneTable", "BFromUsOneTable", "InvoiceOneTable",
                             "CreditTable", "PayTable", "CodeTable", "IndInTb", "IndOutTb", "OldTable", "FGoodTB"};
    for (const char *object : pending) {
        Table *t = dm->table(QString::fromLatin1(object));
        if (t && t->isEditing())
            t->post();   // a refused post leaves the row in edit, as typed
    }
}

void TStoreForm::RefAll()
{
    if (!dm)
        return;
    for (Table *t : dm->tables())
        if (t->isActive())
            t->refresh();
}

void TStoreForm::emptyWorkingTablesAtExit()
{
    if (dm)
        dm->EmptyWorkingTables();
}

void TStoreForm::SetMyArabic(bool arabic)
{
    ::SetMyArabic(this, state, arabic, [this] { return managerMode(); });
}

void TStoreForm::ArEnClick()
{
    state.MyArabic = state.Options.QestoChk ? false : !state.MyArabic;
    SetMyArabic(state.MyArabic);
    TNoteChange();
}
