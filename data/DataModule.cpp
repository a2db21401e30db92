/*
 * Builds the program's data-access objects: one Table per entry of the binding list, each named,
 * given its catalogue layout and then configured. The constructor runs creation, sort orders,
 * field settings, master-detail links and finally the registered rules, in that order, because
 * each later step reaches the objects through the member pointers that creation fills. Afterwards
 * bindShared attaches the shared and working objects, bindYear attaches or detaches the year
 * objects, and applyAmountFormat reformats amounts once the options are known. closeAll and
 * EmptyWorkingTables tidy up, and objects are found by name through a map holding both the
 * declared and the lower-case spelling.
 */
#include "data/DataModule.h"

#include "data/AppState.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/RuleRegistry.h"

#include <initializer_list>

namespace {

// Formats given to Amount and UnitPrice fields before the options are read; entries that follow
// AmountFormat later have them replaced by the currency's format.
const QString amountFormat = QStringLiteral(",0.00;;0");
const QString unitPriceFormat = QStringLiteral("0.00;;0");

// How a numeric field shows before the options are read.
enum class Shown { Amount, UnitPrice, Plain };

// Every numeric field with a display format: how it shows at first and
// whether it follows the currency's AmountFormat once the options are read.
struct FormattedField {
    // Object name as declared in bindings(); it is looked up through table() and the result is
    // used without a null check, so the name must exist there.
    const char *object;
    const char *field;
    // Plain fields get no format from setFieldSettings.
    Shown shown;
    // False keeps the first format for good: SaleOneTable1's Amount1 stays on amountFormat after
    // applyAmountFormat.
    bool followsAmountFormat;
};

constexpr Shown A = Shown::Amount;
constexpr Shown U = Shown::UnitPrice;
// IndOutTb's Cont is Plain yet follows AmountFormat, so it shows unformatted until
// applyAmountFormat gives it the currency's format.
const FormattedField formattedFields[] = {
    // Document headers and their statement objects.
    {"SaleSTable", "TotalAmount", A, true}, {"ThSTB", "TotalAmount", A, true},
    {"PriceSTable", "TotalAmount", A, true}, {"BToUsSTable", "TotalAmount", A, true},
    {"ThTTb", "TotalAmount", A, true}, {"BFromUsSTable", "TotalAmount", A, true},
    {"ThFTB", "TotalAmount", A, true}, {"InvoiceSTable", "TotalAmount", A, true},
    {"ThITB", "TotalAmount", A, true},
    // Document lines; the whole-year sales lines keep their amount format.
    {"SaleOneTable", "Amount1", A, true}, {"SaleOneTable", "Rate1", U, true},
    {"SaleOneTable1", "Amount1", A, false}, {"SaleOneTable1", "Rate1", U, true},
    {"PriceOneTable", "Amount1", A, true}, {"PriceOneTable", "Rate1", U, true},
    {"BToUsOneTable", "Amount1", A, true}, {"BToUsOneTable", "Rate1", U, true},
    {"BFromUsOneTable", "Amount1", A, true}, {"BFromUsOneTable", "Rate1", U, true},
    {"InvoiceOneTable", "Amount1", A, true}, {"InvoiceOneTable", "Rate1", U, true},
    {"InvoiceOneTable1", "Amount1", A, true}, {"InvoiceOneTable1", "Rate1", U, true},
    {"PrintTable", "Amount1", A, true}, {"PrintTable", "Rate1", U, true},
    // Vouchers, old debts, opening stock and their statement objects.
    {"PayTable", "Amount", A, true}, {"ThPTb", "Amount", A, true},
    {"CreditTable", "Amount", A, true}, {"ThCTB", "Amount", A, true},
    {"OldTable", "Amount", A, true}, {"ThOTB", "Amount", A, true},
    {"Th1Tb", "Amount", A, true}, {"ThETB", "Amount", A, true},
    {"FGoodTB", "Amount", A, true}, {"FGoodTB", "Rate", U, true},
    {"PayOptTB", "TAmount", A, true},
    // Statements, cash box, manufacturing, monthly figures, catalogue.
    {"ThemaOneTable", "Dept", A, true}, {"ThemaOneTable", "Credit", A, true},
    {"CashOneTable", "Dept", A, true}, {"CashOneTable", "Credit", A, true},
    {"IndTb", "Cost", A, true}, {"IndInTb", "Rate", A, true}, {"IndInTb", "Tot", A, true},
    {"IndOutTb", "Cont", Shown::Plain, true},
    {"ThemaOnePrTb", "TDept", A, true}, {"ThemaOnePrTb", "TCridet", A, true},
    {"MnthsChartTB", "Pur", A, true}, {"MnthsChartTB", "Sal", A, true}, {"MnthsChartTB", "Net", A, true},
    {"CodeTable", "Rate", U, true}, {"Code2Table", "RateStr", U, true},
};

} // namespace

// One entry per object: its name, the catalogue table behind it and where that table lives. The
// list is built once, and its order becomes the order of m_tables, which closeAll and
// applyAmountFormat walk. Several objects share one table, such as SaleSTable and ThSTB over
// Sales, each with its own order, links and defaults. TmbTb has no table and the RunTime place, so
// it gets no definition and neither bind method touches it.
const QList<TDbForm::Binding> &TDbForm::bindings()
{
    using P = Place;
    static const QList<Binding> list{
        {QStringLiteral("CodeTable"), QStringLiteral("CodeTb"), P::Shared},
        {QStringLiteral("Code2Table"), QStringLiteral("Store1"), P::Work},
        {QStringLiteral("NameSTable"), QStringLiteral("Names"), P::Shared},
        {QStringLiteral("NameSTable1"), QStringLiteral("Names1"), P::Shared},
        {QStringLiteral("AddressTable"), QStringLiteral("Address"), P::Shared},
        {QStringLiteral("PayOptTB"), QStringLiteral("PayOpt"), P::Shared},
        {QStringLiteral("SaleSTable"), QStringLiteral("Sales"), P::Year},
        {QStringLiteral("ThSTB"), QStringLiteral("Sales"), P::Year},
        {QStringLiteral("SaleOneTable"), QStringLiteral("SaleOne"), P::Year},
        {QStringLiteral("SaleOneTable1"), QStringLiteral("SaleOne"), P::Year},
        {QStringLiteral("PriceSTable"), QStringLiteral("Plists"), P::Year},
        {QStringLiteral("PriceOneTable"), QStringLiteral("PlistOne"), P::Year},
        {QStringLiteral("BToUsSTable"), QStringLiteral("BToUsS"), P::Year},
        {QStringLiteral("ThTTb"), QStringLiteral("BToUsS"), P::Year},
        {QStringLiteral("BToUsOneTable"), QStringLiteral("BToUsOne"), P::Year},
        {QStringLiteral("BFromUsSTable"), QStringLiteral("BFromUsS"), P::Year},
        {QStringLiteral("ThFTB"), QStringLiteral("BFromUsS"), P::Year},
        {QStringLiteral("BFromUsOneTable"), QStringLiteral("BFrUsOne"), P::Year},
        {QStringLiteral("InvoiceSTable"), QStringLiteral("Invoices"), P::Year},
        {QStringLiteral("ThITB"), QStringLiteral("Invoices"), P::Year},
        {QStringLiteral("InvoiceOneTable"), QStringLiteral("InvOne"), P::Year},
        {QStringLiteral("InvoiceOneTable1"), QStringLiteral("InvOne"), P::Year},
        {QStringLiteral("PayTable"), QStringLiteral("Pay"), P::Year},
        {QStringLiteral("ThPTb"), QStringLiteral("Pay"), P::Year},
        {QStringLiteral("CreditTable"), QStringLiteral("Credit"), P::Year},
        {QStringLiteral("ThCTB"), QStringLiteral("Credit"), P::Year},
        {QStringLiteral("OldTable"), QStringLiteral("Olddept"), P::Year},
        {QStringLiteral("ThOTB"), QStringLiteral("Olddept"), P::Year},
        {QStringLiteral("EmpSTable"), QStringLiteral("EmpS"), P::Year},
        {QStringLiteral("FGoodTB"), QStringLiteral("FGood"), P::Year},
        {QStringLiteral("IndTb"), QStringLiteral("IndTb"), P::Year},
        {QStringLiteral("IndInTb"), QStringLiteral("IndInTb"), P::Year},
        {QStringLiteral("IndOutTb"), QStringLiteral("IndOutTb"), P::Year},
        {QStringLiteral("ThemaOneTable"), QStringLiteral("ThemaOne"), P::Work},
        {QStringLiteral("CashOneTable"), QStringLiteral("CashOne"), P::Work},
        {QStringLiteral("Th1Tb"), QStringLiteral("Th1Tmp"), P::Work},
        {QStringLiteral("ThETB"), QStringLiteral("EmpTmp"), P::Work},
        {QStringLiteral("PrintTable"), QStringLiteral("PrintTb"), P::Work},
        {QStringLiteral("BarTable"), QStringLiteral("PICT"), P::Work},
        {QStringLiteral("DelNoTb"), QStringLiteral("DelInvNo"), P::Work},
        {QStringLiteral("Th1TbSQL"), QStringLiteral("thall"), P::Work},
        {QStringLiteral("MnthsChartTB"), QStringLiteral("slsmnth"), P::Work},
        {QStringLiteral("ThemaOnePrTb"), QStringLiteral("thima"), P::Work},
        {QStringLiteral("Table1"), QStringLiteral("prices1"), P::Work},
        {QStringLiteral("TmbTb"), QString(), P::RunTime},
    };
    return list;
}

TDbForm::TDbForm(Database &db, SqlRunner &sql, AppState &state, QObject *parent)
    : QObject(parent), m_db(db), m_sql(sql), m_state(state)
{
    setObjectName(QStringLiteral("DbForm"));
    createObjects();
    setOrders();
    setFieldSettings();
    setLinks();
    // Rules are attached last, once every object exists with its orders, formats and links in
    // place.
    attachRegisteredRules(*this);
}

// The form becomes the object's parent, so the object is deleted with the form; the map is keyed
// by the given type's meta-object.
void TDbForm::addExtension(const QMetaObject &type, QObject *object)
{
    object->setParent(this);
    m_extensions.insert(&type, object);
}

void TDbForm::createObjects()
{
    for (const auto &b : bindings()) {
        // Every binding gets an object, RunTime ones included, with this form as its parent.
        auto *t = new Table(m_db, b.object, this);
        if (b.place != Place::RunTime) {
            // Place maps one-to-one onto the catalogue scope; the scoped look-up matters for
            // PayOpt, which exists as both a shared and a working table.
            const TableScope scope = b.place == Place::Shared ? TableScope::Shared
                                     : b.place == Place::Year ? TableScope::Year
                                                              : TableScope::Work;
            // A table absent from the catalogue leaves the object without a definition rather than
            // failing.
            if (const TableDef *def = Catalogue::find(b.table, scope))
                t->setDefinition(*def);
        }
        m_tables << t;
        // Both spellings are stored; when the declared name is already lower case, the second
        // insert repeats the same pointer.
        m_byName.insert(b.object, t);
        m_byName.insert(b.object.toLower(), t);
    }
// Stringising ties each member pointer to the object of the same name, so a member whose name is
// missing from bindings() would be left null by table().
#define MORVANE_OBJECT(name) name = table(QStringLiteral(#name));
    MORVANE_OBJECT(CodeTable)
    MORVANE_OBJECT(Code2Table)
    MORVANE_OBJECT(NameSTable)
    MORVANE_OBJECT(NameSTable1)
    MORVANE_OBJECT(AddressTable)
    MORVANE_OBJECT(PayOptTB)
    MORVANE_OBJECT(SaleSTable)
    MORVANE_OBJECT(ThSTB)
    MORVANE_OBJECT(SaleOneTable)
    MORVANE_OBJECT(SaleOneTable1)
    MORVANE_OBJECT(PriceSTable)
    MORVANE_OBJECT(PriceOneTable)
    MORVANE_OBJECT(BToUsSTable)
    MORVANE_OBJECT(ThTTb)
    MORVANE_OBJECT(BToUsOneTable)
    MORVANE_OBJECT(BFromUsSTable)
    MORVANE_OBJECT(ThFTB)
    MORVANE_OBJECT(BFromUsOneTable)
    MORVANE_OBJECT(InvoiceSTable)
    MORVANE_OBJECT(ThITB)
    MORVANE_OBJECT(InvoiceOneTable)
    MORVANE_OBJECT(InvoiceOneTable1)
    MORVANE_OBJECT(PayTable)
    MORVANE_OBJECT(ThPTb)
    MORVANE_OBJECT(CreditTable)
    MORVANE_OBJECT(ThCTB)
    MORVANE_OBJECT(OldTable)
    MORVANE_OBJECT(ThOTB)
    MORVANE_OBJECT(EmpSTable)
    MORVANE_OBJECT(FGoodTB)
    MORVANE_OBJECT(IndTb)
    MORVANE_OBJECT(IndInTb)
    MORVANE_OBJECT(IndOutTb)
    MORVANE_OBJECT(ThemaOneTable)
    MORVANE_OBJECT(CashOneTable)
    MORVANE_OBJECT(Th1Tb)
    MORVANE_OBJECT(ThETB)
    MORVANE_OBJECT(PrintTable)
    MORVANE_OBJECT(BarTable)
    MORVANE_OBJECT(DelNoTb)
    MORVANE_OBJECT(Th1TbSQL)
    MORVANE_OBJECT(MnthsChartTB)
    MORVANE_OBJECT(ThemaOnePrTb)
    MORVANE_OBJECT(Table1)
    MORVANE_OBJECT(TmbTb)
#undef MORVANE_OBJECT
}

void TDbForm::setOrders()
{
    // Field lists are semicolon-separated column names in sort order.
    const QString headerOrder = QStringLiteral("InvoiceNo;Company");
    const QString voucherOrder = QStringLiteral("No1;Name");
    const QString statementOrder = QStringLiteral("Name;DATE1;Kind;BondNo");
    // The sales header and three statement header objects sort by number then company, the header
    // tables' primary-key columns.
    for (Table *t : {SaleSTable, ThSTB, ThTTb, ThFTB})
        t->setIndexFieldNames(headerOrder);
    SaleOneTable->setIndexFieldNames(QStringLiteral("InvoiceNoOne;No;ItemCode"));
    for (Table *t : {InvoiceSTable, ThITB})
        t->setIndexFieldNames(QStringLiteral("Date1;Company;InvoiceNo"));
    // An invoice's lines in their numbers' order (the rest of the primary
    // key), whatever order they were stored in.
    InvoiceOneTable->setIndexFieldNames(QStringLiteral("InvoiceNo;Company;No;ItemCode"));
    // OldTable is not listed, so it keeps its primary-key order, which is the same No1, Name.
    for (Table *t : {PayTable, ThPTb, CreditTable, ThCTB, ThOTB})
        t->setIndexFieldNames(voucherOrder);
    // Manufacturing inputs and outputs sort by ID only; ID1 takes no part in the order.
    for (Table *t : {IndInTb, IndOutTb})
        t->setIndexFieldNames(QStringLiteral("ID"));
    for (Table *t : {ThemaOneTable, CashOneTable})
        t->setIndexFieldNames(statementOrder);
    for (Table *t : {Th1Tb, ThETB})
        t->setIndexFieldNames(QStringLiteral("Name"));
    // Every other object reads in primary-key order (row order without a key).
}

void TDbForm::setLinks()
{
    // The account-statement objects follow the current account of the list.
    for (Table *t : {ThSTB, ThTTb, ThFTB, ThITB})
        t->setMaster(Th1Tb, {QStringLiteral("Name")}, {QStringLiteral("Company")});
    for (Table *t : {ThPTb, ThCTB, ThOTB, ThETB})
        t->setMaster(Th1Tb, {QStringLiteral("Name")}, {QStringLiteral("Name")});
    // Invoice lines follow the current invoice through both columns, since InvOne keys its lines
    // by number and company together.
    InvoiceOneTable->setMaster(InvoiceSTable, {QStringLiteral("InvoiceNo"), QStringLiteral("Company")});
    for (Table *t : {IndInTb, IndOutTb})
        t->setMaster(IndTb, {QStringLiteral("ID")});
    // By default the four line objects follow the sales header.
    setSaleSDS(SaleSTable);

    for (Table *t : {PriceOneTable, BToUsOneTable, BFromUsOneTable, InvoiceOneTable})
        t->setFiltered(true);
    Code2Table->setFilterCaseInsensitive(true);
    // Filter set here, switched on by the accounts view.
    ThITB->setFilter(TableFilter::equals(QStringLiteral("Cash"), QStringLiteral("0")));
}

// Repoints all four document-line objects at one header together, with the header's InvoiceNo
// driving their InvoiceNoOne. Passing null detaches all four, and the chosen header is remembered
// in m_saleSDS either way.
void TDbForm::setSaleSDS(Table *header)
{
    m_saleSDS = header;
    for (Table *line : {SaleOneTable, PriceOneTable, BToUsOneTable, BFromUsOneTable}) {
        if (header)
            line->setMaster(header, {QStringLiteral("InvoiceNo")}, {QStringLiteral("InvoiceNoOne")});
        else
            line->clearMaster();
    }
}

void TDbForm::setFieldSettings()
{
    const QString cash = QStringLiteral("CASH");
    const QString printed = QStringLiteral("Printed");
    const QString quantity = QStringLiteral("Quantity");
    const QString rate1 = QStringLiteral("Rate1");
    const QString amount1 = QStringLiteral("Amount1");
    const QString itemCode = QStringLiteral("ItemCode");
    const QString discription = QStringLiteral("Discription");

    // Defaults of new rows.
    for (Table *t : {SaleSTable, BToUsSTable, BFromUsSTable, InvoiceSTable, ThTTb, ThFTB})
        t->setDefault(cash, QStringLiteral("0"));
    for (Table *t : {SaleSTable, PriceSTable, BToUsSTable, BFromUsSTable, PayTable, CreditTable})
        t->setDefault(printed, QStringLiteral("F"));
    for (Table *t : {SaleOneTable, PriceOneTable, BToUsOneTable, BFromUsOneTable, InvoiceOneTable}) {
        // Lines start with quantity 1 and rate 0; only invoice lines also start Amount1 at 0.
        t->setDefault(quantity, 1.0);
        t->setDefault(rate1, 0.0);
    }
    InvoiceOneTable->setDefault(amount1, 0.0);
    FGoodTB->setDefault(quantity, 1.0);
    FGoodTB->setDefault(QStringLiteral("Rate"), 0.0);
    IndTb->setDefault(QStringLiteral("Cost"), 0.0);
    CodeTable->setDefault(QStringLiteral("IsService"), false);

    // Required fields.
    CodeTable->setRequired(itemCode, true);
    CodeTable->setRequired(discription, true);
    InvoiceOneTable1->setRequired(itemCode, true);
    // The twelve month columns "1" to "12" of EmpS must all be filled.
    for (int m = 1; m <= 12; ++m)
        EmpSTable->setRequired(QString::number(m), true);

    // Read-only fields.
    CodeTable->setReadOnly(QStringLiteral("Note"), true);
    // Note on the item catalogue object is both read-only and hidden.
    CodeTable->setVisible(QStringLiteral("Note"), false);
    // Code2Table sits on Store1, whose CNO is a plain integer; it is still not editable through
    // this object.
    Code2Table->setReadOnly(QStringLiteral("CNO"), true);
    IndInTb->setReadOnly(QStringLiteral("Tot"), true);

    // Text fields declared narrower than the stored column.
    PriceOneTable->setSize(itemCode, 10);
    PriceOneTable->setSize(discription, 40);
    BToUsSTable->setSize(itemCode, 10);
    InvoiceOneTable1->setSize(discription, 40);

    // Display formats: amounts with thousands separators, unit prices
    // without; zero shows nothing. The amounts follow AmountFormat once the
    // options are read (applyAmountFormat).
    for (const FormattedField &f : formattedFields) {
        if (f.shown == Shown::Plain)
            continue;
        table(QLatin1String(f.object))
            ->setDisplayFormat(QLatin1String(f.field), f.shown == Shown::Amount ? amountFormat : unitPriceFormat);
    }
}

void TDbForm::applyAmountFormat(const QString &format)
{
    // Replaces the format of every entry marked to follow AmountFormat, including IndOutTb's Cont,
    // which had none; the other entries keep amountFormat or unitPriceFormat.
    for (const FormattedField &f : formattedFields)
        if (f.followsAmountFormat)
            table(QLatin1String(f.object))->setDisplayFormat(QLatin1String(f.field), format);
    // The options are read by now: amounts take the currency's decimals.
    if (m_state.DecimalCount > 0)
        for (Table *t : std::as_const(m_tables))
            t->setDecimalCount(m_state.DecimalCount);
}

void TDbForm::bindShared()
{
    // Year and RunTime objects are left alone; working objects bind through the static
    // Database::working, shared ones through this data directory's database.
    for (const auto &b : bindings()) {
        Table *t = table(b.object);
        if (b.place == Place::Shared)
            t->bind(m_db.shared(b.table));
        else if (b.place == Place::Work)
            t->bind(Database::working(b.table));
    }
}

void TDbForm::bindYear(int year)
{
    // Year 0: no year is bound, and no object may reach a year's file.
    for (const auto &b : bindings())
        if (b.place == Place::Year) {
            Table *t = table(b.object);
            // Any positive year binds to that year's file; 0 or a negative year takes the branch
            // below.
            if (year > 0)
                t->bind(m_db.yearOf(year, b.table));
            else if (t->isBound())
                t->bind(TableRef{}, t->definition());
        }
}

bool TDbForm::closeAll()
{
    // Closes every object even after a failure and returns false if any close failed.
    bool all = true;
    // Details first, so that no detail re-reads because its master closed.
    for (Table *t : std::as_const(m_tables))
        if (t->master() && !t->close())
            all = false;
    // Second pass: the masters and free-standing objects.
    for (Table *t : std::as_const(m_tables))
        if (!t->master() && !t->close())
            all = false;
    return all;
}

// For example, "codetable" misses the exact key but matches the lower-case entry stored for
// CodeTable; a name found in neither form gives null.
Table *TDbForm::table(const QString &objectName) const
{
    // Callers spell the names as declared; other spellings are found by
    // their lower case.
    if (Table *t = m_byName.value(objectName))
        return t;
    return m_byName.value(objectName.toLower());
}

// Empties the per-workstation tables by SQL, then empties PICT again through BarTable so that the
// object has no rows left.
void TDbForm::EmptyWorkingTables()
{
    // These are working names, so "PayOpt" here is the working table, never the shared one of the
    // same name.
    static const char *const names[] = {"CashOne", "EmpTmp", "PayOpt", "PaySum", "PICT", "PrintTb",
                                        "slsmnth", "Store", "Store1", "Th1Tmp", "thall", "ThemaOne"};
    for (const char *n : names) {
        const TableRef ref = Database::working(QString::fromLatin1(n));
        // A working table built only on demand may never have been built:
        // nothing to empty, and nothing for the log.
        if (!m_db.tableExists(ref))
            continue;
        // One DELETE per table through the runner; its result is not checked, so the loop goes on
        // to the next name.
        m_sql.DoSql(QStringLiteral("DELETE FROM %1").arg(m_db.sqlName(ref)));
    }
    // An object that was closed is opened for the purge and closed again afterwards; if it cannot
    // be opened, the method returns with only the SQL deletions done.
    const bool wasOpen = BarTable->isActive();
    if (!wasOpen && !BarTable->open())
        return;
    // Re-reads so that the object sees what is left after the DELETE above, then starts from the
    // first record.
    BarTable->refresh();
    BarTable->first();
    // Deletes the current row until none remain; a failed delete ends the loop rather than
    // retrying the same row forever.
    while (!BarTable->isEmpty())
        if (!BarTable->deleteRecord())
            break;
    if (!wasOpen)
        BarTable->close();
}
