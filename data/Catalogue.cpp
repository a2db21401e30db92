/*
 * Describes every table's layout once, in a list built on first use, and answers look-ups over it.
 * Small factories build ColumnDef and TableDef values. buildCatalogue appends the shared tables,
 * then the year tables, then the working tables, and yearTableOrder and the unscoped find both
 * depend on that order. allTables keeps the list in a function-local static that is never changed,
 * so the pointers that find and tablesOf hand out stay valid for the rest of the run. Every
 * look-up is a linear, case-insensitive scan in which the first match in list order wins.
 */
#include "data/Catalogue.h"

// Renders the column's SQL type from its kind and width; only numeric columns use decimals, and
// only when no fixed scale is set.
QString ColumnDef::declaredType(int decimals) const
{
    switch (type) {
    case ColumnType::Char: return QStringLiteral("char(%1)").arg(width);
    case ColumnType::Integer: return QStringLiteral("integer");
    case ColumnType::SmallInt: return QStringLiteral("smallint");
    case ColumnType::Numeric:
        // Width is the precision; the scale is fixedScale when it is 0 or more, else the caller's
        // decimals: num("Amount", 10) with 3 decimals gives numeric(10,3), while num2("Pur", 12)
        // gives numeric(12,2) whatever the decimals.
        return QStringLiteral("numeric(%1,%2)").arg(width).arg(fixedScale >= 0 ? fixedScale : decimals);
    case ColumnType::Date: return QStringLiteral("Date");
    case ColumnType::Boolean: return QStringLiteral("Boolean");
    case ColumnType::AutoInc: return QStringLiteral("AUTOINC");
    case ColumnType::Blob: return QStringLiteral("BLOB(1,5)");
    }
    // Reached only for a value outside the enum, since every listed type returns above.
    return {};
}

// Integer, small-integer, numeric and auto-increment columns read as numbers; date, boolean and
// blob columns read as text, like ordinary char columns.
ColumnReading ColumnDef::reading() const
{
    switch (type) {
    case ColumnType::Integer:
    case ColumnType::SmallInt:
    case ColumnType::Numeric:
    case ColumnType::AutoInc:
        return ColumnReading::Number;
    case ColumnType::Char:
        // Matched case-insensitively, so the lower-case "itemcode" of prices and prices1 also
        // reads as a code; a column with one of these names but a non-char type never reaches this
        // check.
        for (const char *code : {"ItemCode", "Telno1", "Telno2", "Fax"})
            if (name.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
                return ColumnReading::Code;
        return ColumnReading::Text;
    default:
        return ColumnReading::Text;
    }
}

// The pointer is into this definition's own column list; for catalogue entries it lives as long as
// the catalogue does.
const ColumnDef *TableDef::column(const QString &n) const
{
    const int i = columnIndex(n);
    return i < 0 ? nullptr : &columns[i];
}

// Linear scan; if two names differ only in case, the first one is returned.
int TableDef::columnIndex(const QString &n) const
{
    for (int i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(n, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QStringList TableDef::columnNames() const
{
    QStringList names;
    for (const auto &c : columns)
        names << c.name;
    return names;
}

namespace {

// Each factory fills name, type and, where given, width and fixed scale in aggregate order; unset
// fields keep their defaults, so width stays 0 and fixedScale stays -1, which makes a numeric
// column follow the caller's decimals.
ColumnDef ch(const char *name, int n) { return {QString::fromLatin1(name), ColumnType::Char, n}; }
ColumnDef integer(const char *name) { return {QString::fromLatin1(name), ColumnType::Integer}; }
ColumnDef smallint(const char *name) { return {QString::fromLatin1(name), ColumnType::SmallInt}; }
ColumnDef num(const char *name, int p) { return {QString::fromLatin1(name), ColumnType::Numeric, p}; }
// The one factory that pins the scale at 2, used only by the monthly figures table slsmnth.
ColumnDef num2(const char *name, int p) { return {QString::fromLatin1(name), ColumnType::Numeric, p, 2}; }
ColumnDef date(const char *name) { return {QString::fromLatin1(name), ColumnType::Date}; }
ColumnDef boolean(const char *name) { return {QString::fromLatin1(name), ColumnType::Boolean}; }
ColumnDef autoinc(const char *name) { return {QString::fromLatin1(name), ColumnType::AutoInc}; }
ColumnDef blob(const char *name) { return {QString::fromLatin1(name), ColumnType::Blob}; }

QStringList keys(std::initializer_list<const char *> names)
{
    QStringList l;
    for (auto n : names)
        l << QString::fromLatin1(n);
    return l;
}

// Every table starts with an empty numberColumn; only numbered() sets one.
TableDef table(const char *name, TableScope scope, QList<ColumnDef> cols,
               QStringList key = {}, QList<IndexDef> indexes = {})
{
    return {QString::fromLatin1(name), scope, std::move(cols), std::move(key), std::move(indexes), QString()};
}

// Pay and Credit are the only tables passed through this, both on their text No1 column.
TableDef numbered(TableDef def, const char *numberColumn)
{
    def.numberColumn = QString::fromLatin1(numberColumn);
    return def;
}

// The four sales-side documents share one header and one line layout.
TableDef header(const char *name, const char *indexName)
{
    // The primary key is number then company; the named secondary index holds the same two columns
    // the other way round.
    return table(name, TableScope::Year,
                 {integer("InvoiceNo"), ch("Company", 50), date("Date1"), num("TotalAmount", 10),
                  ch("ItemCode", 20), ch("RealDate", 8), ch("CASH", 1), ch("Printed", 1)},
                 keys({"InvoiceNo", "Company"}),
                 {{QString::fromLatin1(indexName), keys({"Company", "InvoiceNo"})}});
}

// Each of the four line tables gets the same index name SaleOneL over its header-number column;
// the key orders lines by header number, line number and item code.
TableDef lines(const char *name)
{
    return table(name, TableScope::Year,
                 {integer("InvoiceNoOne"), smallint("No"), ch("ItemCode", 20), ch("Discription", 100),
                  ch("Kind", 4), ch("Size", 8), num("Quantity", 10), num("Rate1", 10), num("Amount1", 10),
                  ch("Note", 25), date("Date1")},
                 keys({"InvoiceNoOne", "No", "ItemCode"}),
                 {{QStringLiteral("SaleOneL"), keys({"InvoiceNoOne"})}});
}

// Shared by Pay, Credit and their scratch copies ptmp and Ctmp.
QList<ColumnDef> voucherColumns()
{
    return {ch("No1", 10), ch("Name", 50), ch("Bayan", 50), num("Amount", 10), date("Date1"),
            ch("Printed", 1), ch("RealDate", 8), ch("Star", 1)};
}

// Shared by Olddept and its scratch copy otmp.
QList<ColumnDef> oldDebtColumns()
{
    return {integer("No1"), ch("Name", 50), ch("About", 50), num("Amount", 10), date("Date1")};
}

// Shared by FGood and its scratch copy Gtmp.
QList<ColumnDef> openingStockColumns()
{
    return {ch("ItemCode", 20), integer("No1"), ch("Discription", 100), num("Quantity", 10),
            num("Rate", 10), num("Amount", 10), ch("Note", 25)};
}

// The caller chooses the BondNo column and the width of both amount columns: ThemaOne passes an
// integer BondNo and width 13, CashOne a char(10) BondNo and width 10.
QList<ColumnDef> statementLineColumns(ColumnDef bondNo, int amountWidth)
{
    return {ch("Name", 50), date("Date1"), ch("Kind", 1), bondNo, num("Dept", amountWidth),
            num("Credit", amountWidth), ch("About", 50), ch("RealDate", 8)};
}

// Store gets an auto-increment CNO and Store1 a plain integer one; otherwise the two layouts
// match.
QList<ColumnDef> storeColumns(ColumnDef serial)
{
    return {serial, ch("ItemCode", 20), ch("Discription", 100), num("Quantity", 13),
            num("RateStr", 13), ch("DownStr", 5)};
}

// Moving a year table changes yearTableOrder, and moving the working PayOpt above the shared one
// changes which of the two the unscoped find returns.
QList<TableDef> buildCatalogue()
{
    const auto S = TableScope::Shared;
    const auto Y = TableScope::Year;
    const auto W = TableScope::Work;
    QList<TableDef> t;

    // Shared tables, in the order a new data directory creates them.
    t << table("Address", S, {ch("Name", 50), ch("Telno1", 15), ch("Telno2", 15), ch("Fax", 15), ch("Adress", 30)},
               keys({"Name", "Telno1"}));
    t << table("CodeTb", S,
               {ch("ItemCode", 20), ch("Discription", 100), ch("Location", 20), ch("Kind", 4), ch("Size", 6),
                integer("Quantiry"), num("Rate", 13), integer("NotLes"), ch("Note", 10), boolean("IsService")},
               keys({"ItemCode"}));
    t << table("Names", S, {ch("Name", 50)}, keys({"Name"}));
    t << table("Names1", S, {ch("Name", 50)}, keys({"Name"}));
    t << table("PayOpt", S, {ch("Bayan", 25), num("TAmount", 13)}, keys({"Bayan"}));

    // Year tables, in the order a new year creates them.
    t << header("Sales", "SaleS") << header("Plists", "PListS") << header("BFromUsS", "FN")
      << header("BToUsS", "TN");
    t << lines("SaleOne") << lines("PlistOne") << lines("BFrUsOne") << lines("BToUsOne");
    t << table("Invoices", Y,
               {date("Date1"), ch("Company", 50), ch("InvoiceNo", 10), ch("ItemCode", 20), num("TotalAmount", 10),
                ch("RealDate", 8), ch("Cash", 1)},
               keys({"Date1", "Company", "InvoiceNo"}), {{QStringLiteral("InvN"), keys({"Company", "InvoiceNo"})}});
    t << table("InvOne", Y,
               {ch("InvoiceNo", 10), ch("Company", 50), integer("No"), ch("ItemCode", 20), ch("Discription", 100),
                ch("Kind", 4), ch("Size", 8), num("Quantity", 10), num("Rate1", 10), num("Amount1", 10),
                ch("Note", 25), date("Date1")},
               keys({"InvoiceNo", "Company", "No", "ItemCode"}));
    t << numbered(table("Pay", Y, voucherColumns(), keys({"No1", "Name"}), {{QStringLiteral("PayN"), keys({"Name"})}}), "No1");
    t << numbered(table("Credit", Y, voucherColumns(), keys({"No1", "Name"}), {{QStringLiteral("CreditN"), keys({"Name"})}}),
                  "No1");
    t << table("Olddept", Y, oldDebtColumns(), keys({"No1", "Name"}), {{QStringLiteral("OldN"), keys({"Name"})}});
    {
        // Name plus twelve numeric columns named "1" to "12"; with no fixed scale given, each
        // becomes numeric(10, decimals).
        QList<ColumnDef> months{ch("Name", 50)};
        for (int m = 1; m <= 12; ++m)
            months << ColumnDef{QString::number(m), ColumnType::Numeric, 10};
        t << table("EmpS", Y, months, keys({"Name"}));
    }
    t << table("FGood", Y, openingStockColumns(), keys({"ItemCode"}));
    t << table("IndTb", Y, {integer("ID"), date("IDate"), num("Cost", 10), ch("Note", 40)}, keys({"ID"}));
    t << table("IndInTb", Y,
               {integer("ID"), integer("ID1"), ch("Code", 20), ch("Discription", 100), num("Cont", 10),
                num("Rate", 10), num("Tot", 10), date("Date1")},
               keys({"ID", "ID1"}));
    t << table("IndOutTb", Y,
               {integer("ID"), integer("ID1"), ch("Code", 20), ch("Discription", 100), num("Cont", 10),
                date("Date1")},
               keys({"ID", "ID1"}));

    // Working tables: per workstation, rebuilt on demand.
    t << table("ThemaOne", W, statementLineColumns(integer("BondNo"), 13), keys({"Name", "Date1", "Kind", "BondNo"}));
    t << table("Th1Tmp", W, {ch("Name", 50), ch("Kind", 1), num("Amount", 13)}, keys({"Name"}));
    t << table("CashOne", W, statementLineColumns(ch("BondNo", 10), 10), keys({"Name", "Date1", "Kind", "BondNo"}),
               {{QStringLiteral("SaleOneI"), keys({"Name"})}});
    t << table("EmpTmp", W, {ch("Name", 50), integer("No1"), date("Date1"), num("amount", 10)}, keys({"Name", "No1"}));
    // No primary key is given, so Store, like the other keyless working tables, has no key order.
    t << table("Store", W, storeColumns(autoinc("CNO")));
    t << table("Store1", W, storeColumns(integer("CNO")));
    t << table("PrintTb", W,
               {smallint("No"), ch("ItemCode", 20), ch("Discription", 100), ch("Size", 8), num("Quantity", 13),
                num("Rate1", 13), num("Amount1", 13), ch("Note", 25)});
    t << table("PICT", W, {blob("Grph")});
    t << table("DelInvNo", W, {ch("No1", 20)});
    t << table("thall", W, {ch("name", 50), ch("Kind", 1), num("amount", 10)});
    t << table("thima", W,
               {ch("TKind", 50), ch("TNo", 10), date("TDate"), num("TDept", 10), num("TCridet", 10)});
    t << table("slsmnth", W,
               {smallint("Month_"), num2("Pur", 12), num2("Sal", 12), num2("Net", 12), num2("Goods", 12)},
               keys({"Month_"}));
    t << table("prices", W,
               {ch("InvNo", 10), ch("Comp", 50), date("dt"), ch("itemcode", 20), num("price", 10)});
    t << table("prices1", W, {ch("itemcode", 20), date("dt"), num("price", 10)}, keys({"itemcode", "dt", "price"}));
    // Same name as the shared PayOpt but a different layout (Bayan char(50), and Amount rather
    // than TAmount); callers that mean this one must pass TableScope::Work to find.
    t << table("PayOpt", W, {ch("Bayan", 50), num("Amount", 10)});
    t << table("PaySum", W, {ch("Bayan", 50), num("Amount", 10)});

    // Scratch copies used while a year's vouchers, old debts and opening
    // stock are rebuilt by the maintenance run; each has the layout of the
    // table it stands in for, so rows copy across column for column.
    t << table("ptmp", W, voucherColumns(), keys({"No1", "Name"}));
    t << table("Ctmp", W, voucherColumns(), keys({"No1", "Name"}));
    t << table("otmp", W, oldDebtColumns(), keys({"No1", "Name"}));
    t << table("Gtmp", W, openingStockColumns(), keys({"ItemCode"}));
    return t;
}

} // namespace

namespace Catalogue {

// The function-local static is built on the first call, thread-safely by the language's rules, and
// never modified, so every call returns the same list.
const QList<TableDef> &allTables()
{
    static const QList<TableDef> tables = buildCatalogue();
    return tables;
}

// Returns the first match in catalogue order, so for PayOpt this is always the shared table; null
// when no table has the name.
const TableDef *find(const QString &name)
{
    for (const auto &t : allTables())
        if (t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// The same scan restricted to one scope; null when the name is absent from that scope.
const TableDef *find(const QString &name, TableScope scope)
{
    for (const auto &t : allTables())
        if (t.scope == scope && t.name.compare(name, Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

// Pointers into the static list, in catalogue order; empty if no table has that scope.
QList<const TableDef *> tablesOf(TableScope scope)
{
    QList<const TableDef *> l;
    for (const auto &t : allTables())
        if (t.scope == scope)
            l << &t;
    return l;
}

// Follows catalogue order: Sales, Plists, BFromUsS and BToUsS first, then the line tables and the
// rest as buildCatalogue appends them.
QStringList yearTableOrder()
{
    QStringList l;
    for (const auto *t : tablesOf(TableScope::Year))
        l << t->name;
    return l;
}

} // namespace Catalogue
