// The accounts subsystem's lists that print and export without a window:
// each runs the operation its screen runs, then takes the rows the screen's
// grid shows, titled as the grid is.

#include "accounts/AccountBalances.h"
#include "accounts/AddressBook.h"
#include "accounts/CashBox.h"
#include "accounts/NameLists.h"
#include "accounts/StockList.h"
#include "accounts/VoucherOperations.h"
#include "accounts/VoucherRules.h"
#include "app/TabPages.h"
#include "data/AmountRounding.h"
#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/PrefixSearch.h"
#include "data/Table.h"
#include "documents/Dates.h"
#include "printing/ListRegistry.h"
#include "printing/ListTable.h"

namespace {

// Digits for amounts and footers: the DecimalCount setting when it is positive, otherwise 2.
int decimalsOf(const TDbForm &dm)
{
    return dm.appState().DecimalCount > 0 ? dm.appState().DecimalCount : 2;
}

// Picks the Arabic or English text by the MyArabic setting. Every list title and footer below uses
// this same switch.
QString said(const TDbForm &dm, const QString &english, const QString &arabic)
{
    return dm.appState().MyArabic ? arabic : english;
}

// An Arabic list is also laid out right to left.
void setTitle(ListTable &out, const TDbForm &dm, const QString &english, const QString &arabic)
{
    out.title = said(dm, english, arabic);
    out.rightToLeft = dm.appState().MyArabic;
}

// "Total Amount X" / "المبلغ الإجمالي X ـ", the footer of the lists of amounts.
QString totalFooter(const TDbForm &dm, double total)
{
    // Both texts come from ListTables, rounded to the list's decimals; only the language is chosen
    // here.
    const Notice footer = ListTables::totalFooter(total, decimalsOf(dm));
    return dm.appState().MyArabic ? footer.arabic : footer.english;
}

// Turns a table's recorded error into a failure carrying its bilingual text.
Result unreadable(const Table &t)
{
    return Result::failure(t.lastError().english, t.lastError().arabic);
}

// Refusal for a date option whose text does not read as a valid date.
Result invalidDate(const QString &option)
{
    return Result::failure(QStringLiteral("%1 takes a date D/M/YYYY").arg(option),
                           QStringLiteral("الخيار %1 يأخذ تاريخاً ي/ش/سنة").arg(option));
}

// Builds the columns from the table's own fields, titled as the named grid of the named window in
// the user's language. It then copies the table's current rows in the same field order, so the
// caller must already have filtered the table as the screen does.
Result tableList(TDbForm &dm, Table &t, const QString &grid, const QString &window, const QStringList &fields,
                 ListTable &out)
{
    out.columns = ListTables::columnsOf(t, fields, ListTables::gridTitles(window, grid, dm.appState().MyArabic),
                                        decimalsOf(dm));
    if (!ListTables::readRows(t, fields, out.rows))
        return unreadable(t);
    return Result::success();
}

// -- accounts -------------------------------------------------------------

Result accountsList(TDbForm &dm, const ListRequest &request, ListTable &out)
{
    // CurrentTab is set before the operation runs, putting the shared state where the Accounts
    // screen has it when the same operation runs there.
    dm.appState().CurrentTab = TabPage::Accounts;
    AccountBalances balances(dm);
    if (const Result built = balances.rebuild(); !built)
        return built;
    // --prefix takes a value and --hide-zero is a flag, matching how the registration below lists
    // them.
    const AccountBalances::Filter filter{request.value(QStringLiteral("--prefix")),
                                         request.has(QStringLiteral("--hide-zero"))};
    bool ok = false;
    const QList<AccountBalances::Account> listed = balances.accounts(filter, &ok);
    // Totals are taken with the same filter, so the footer sums exactly the accounts listed.
    const auto totals = balances.totals(filter);
    if (!ok || !totals)
        return Result::failure(QStringLiteral("The accounts could not be read."),
                               QStringLiteral("تعذرت قراءة الذمم."));
    setTitle(out, dm, QStringLiteral("Dept "), QStringLiteral("الذمم"));
    const QStringList fields{QStringLiteral("Name"), QStringLiteral("Amount")};
    // Columns are typed from Th1Tb's Name and Amount fields and titled by the accounts grid. The
    // rows, however, come from balances.accounts, not from that table.
    out.columns = ListTables::columnsOf(*dm.Th1Tb, fields,
                                        ListTables::gridTitles(QStringLiteral("TStoreForm-AccountsTab"),
                                                               QStringLiteral("ThGrd"), dm.appState().MyArabic),
                                        decimalsOf(dm));
    for (const AccountBalances::Account &a : listed)
        out.rows.append({a.name, a.balance});
    out.footer = totalFooter(dm, totals->sum());
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

// -- cash -----------------------------------------------------------------

Result cashList(TDbForm &dm, const ListRequest &request, ListTable &out)
{
    // Without --period the whole period is shown. An unknown word is refused with the list of
    // accepted ones.
    const QString word = request.has(QStringLiteral("--period")) ? request.value(QStringLiteral("--period"))
                                                                 : QStringLiteral("all");
    const auto period = CashBox::periodNamed(word);
    if (!period)
        return Result::failure(QStringLiteral("--period is all, month, today, day or upto"),
                               QStringLiteral("الخيار --period هو all أو month أو today أو day أو upto"));
    // --date defaults to today and is passed on as read.
    const QDate day = request.has(QStringLiteral("--date")) ? Dates::ReadDateText(request.value(QStringLiteral("--date")))
                                                            : dm.appState().clock.today();
    dm.appState().CurrentTab = TabPage::Accounts;
    CashBox cash(dm);
    CashBox::Figures figures;
    // show runs the screen's operation and fills figures, whose balance becomes the footer;
    // movements then supplies the rows.
    const Result shown = cash.show(*period, day, &figures);
    if (!shown)
        return shown;
    bool ok = false;
    const QList<CashBox::Movement> moves = cash.movements(&ok);
    if (!ok)
        return Result::failure(QStringLiteral("The cash movement list could not be read."),
                               QStringLiteral("تعذرت قراءة حركة الصندوق."));
    setTitle(out, dm, QStringLiteral("Cash Box"), QStringLiteral("الصندوق"));
    // CashOneTable only supplies column types. The rows are the movements read above, in the same
    // six-field order.
    Table *t = dm.table(QStringLiteral("CashOneTable"));
    const QStringList fields{QStringLiteral("Name"),  QStringLiteral("Kind"), QStringLiteral("BondNo"),
                             QStringLiteral("Date1"), QStringLiteral("Dept"), QStringLiteral("Credit")};
    out.columns = ListTables::columnsOf(*t, fields,
                                        ListTables::gridTitles(QStringLiteral("TStoreForm-AccountsTab"),
                                                               QStringLiteral("CashGrd"), dm.appState().MyArabic),
                                        decimalsOf(dm));
    for (const CashBox::Movement &m : moves)
        out.rows.append({m.name, m.kind, m.bondNo, m.date, m.dept, m.credit});
    // The balance under the rows is the one the figures give: the same rows
    // summed, with the cash at the start of the year where the period
    // counts it.
    const QString balance = AmountRounding::fixed(figures.balance(), decimalsOf(dm));
    out.footer = said(dm, QStringLiteral("Balance ") + balance, QStringLiteral("الرصيد ") + balance + QStringLiteral(" ـ"));
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

// -- stock ----------------------------------------------------------------

Result stockList(TDbForm &dm, const ListRequest &request, ListTable &out)
{
    // Unlike --date in the cash list, a --upto that does not read as a valid date is refused
    // before any work.
    std::optional<QDate> upTo;
    if (request.has(QStringLiteral("--upto"))) {
        upTo = Dates::ReadDateText(request.value(QStringLiteral("--upto")));
        if (!upTo->isValid())
            return invalidDate(QStringLiteral("--upto"));
    }
    dm.appState().CurrentTab = TabPage::Store;
    StockList stock(dm);
    // nullopt means no cut-off date. The Result also carries the store's total Value, used for the
    // footer.
    const Result built = stock.rebuild(upTo);
    if (!built)
        return built;
    // The rebuilt stock is read from Code2Table, opened if needed and refreshed so that it holds
    // the rebuilt rows.
    Table &t = *dm.Code2Table;
    if (!t.isActive() && !t.open())
        return unreadable(t);
    t.refresh();
    QList<QVariantList> stored;
    if (!ListTables::readRows(t, {QStringLiteral("ItemCode"), QStringLiteral("Discription"), QStringLiteral("Quantity"),
                                  QStringLiteral("RateStr"), QStringLiteral("DownStr")},
                              stored))
        return unreadable(t);
    // The Store tab's search: codes in capitals, as its box turns them.
    const QString search = request.value(QStringLiteral("--prefix")).toUpper();
    const bool lowOnly = request.has(QStringLiteral("--low"));
    const bool arabic = dm.appState().MyArabic;
    // The grid has no value column, so a Value title is inserted at index 4. This moves the grid's
    // fifth title to the sixth column, giving code, description, quantity, rate, value and the
    // DownStr text.
    QStringList titles = ListTables::gridTitles(QStringLiteral("TStoreForm-StoreTab"), QStringLiteral("StoreGrd"), arabic);
    titles.insert(4, arabic ? QStringLiteral("القيمة") : QStringLiteral("Value"));
    const int decimals = decimalsOf(dm);
    // Only the rate and value columns are given the list's decimals; -1 is passed for the others.
    out.columns = {{titles.value(0), ListColumn::Kind::Code, -1},   {titles.value(1), ListColumn::Kind::Text, -1},
                   {titles.value(2), ListColumn::Kind::Number, -1}, {titles.value(3), ListColumn::Kind::Number, decimals},
                   {titles.value(4), ListColumn::Kind::Number, decimals}, {titles.value(5), ListColumn::Kind::Text, -1}};
    for (const QVariantList &row : stored) {
        const QString code = row[0].toString().trimmed();
        const QString down = row[4].toString().trimmed();
        // A row is skipped when a prefix is given and its code does not match, or when --low is
        // set and its DownStr is blank. So --low keeps only rows that carry a DownStr text.
        if ((!search.isEmpty() && !PrefixSearch::matches(code, search)) || (lowOnly && down.isEmpty()))
            continue;
        const double quantity = row[2].toDouble();
        const double price = row[3].toDouble();
        // Value is worked out per row as quantity x rate: 4 at 2.5 shows 10.
        out.rows.append({code, row[1].toString().trimmed(), quantity, price, quantity * price, down});
    }
    setTitle(out, dm, QStringLiteral("Store"), QStringLiteral("المخزن"));
    // The footer is the rebuild's Value, not a sum of the rows shown, so --prefix and --low do not
    // change it.
    const QString value = AmountRounding::fixed(built.value(QStringLiteral("Value")).toDouble(), decimals);
    out.footer = said(dm, QStringLiteral("Total amount ") + value, QStringLiteral("المبلغ الإجمالي ") + value
                                                                       + QStringLiteral(" ـ"));
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

// -- vouchers -------------------------------------------------------------

Result voucherList(TDbForm &dm, VoucherKind kind, const ListRequest &request, ListTable &out)
{
    // No --effect, or all, lists every voucher; debts and no-debts narrow the list; any other word
    // is refused.
    auto effect = VoucherOperations::Effect::All;
    const QString word = request.value(QStringLiteral("--effect"));
    if (word == QLatin1String("debts"))
        effect = VoucherOperations::Effect::Debts;
    else if (word == QLatin1String("no-debts"))
        effect = VoucherOperations::Effect::NoDebts;
    else if (!word.isEmpty() && word != QLatin1String("all"))
        return Result::failure(QStringLiteral("--effect is all, debts or no-debts"),
                               QStringLiteral("الخيار --effect هو all أو debts أو no-debts"));
    dm.appState().CurrentTab = kind == VoucherKind::Pay ? TabPage::Pay : TabPage::Credit;
    VoucherOperations ops(dm);
    // showList filters the voucher table by effect, --name and --about as the screen does. The
    // table's rows are then listed as they stand.
    const Result shown =
        ops.showList(kind, effect, request.value(QStringLiteral("--name")), request.value(QStringLiteral("--about")));
    if (!shown)
        return shown;
    Table &t = *VoucherRules::of(dm).table(kind);
    const bool pay = kind == VoucherKind::Pay;
    const Result listed =
        tableList(dm, t, pay ? QStringLiteral("PayGrid") : QStringLiteral("CrdGrid"),
                  pay ? QStringLiteral("TStoreForm-PayTab") : QStringLiteral("TStoreForm-CreditTab"),
                  {QStringLiteral("No1"), QStringLiteral("Name"), QStringLiteral("Date1"), QStringLiteral("Bayan"),
                   QStringLiteral("Amount")},
                  out);
    if (!listed)
        return listed;
    // The footer total is the sum of the Amount column, at index 4, over the rows read.
    double total = 0;
    for (const QVariantList &row : out.rows)
        total += row.value(4).toDouble();
    if (pay)
        setTitle(out, dm, QStringLiteral("Pay Voucher"), QStringLiteral(" سندات الصرف"));
    else
        setTitle(out, dm, QStringLiteral("Credit Voucher"), QStringLiteral("سندات القبض"));
    out.footer = totalFooter(dm, total);
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

// -- names and address book ----------------------------------------------

Result namesList(TDbForm &dm, NameLists::List list, const ListRequest &request, ListTable &out)
{
    Table &t = *NameLists::table(dm, list);
    // The table is opened if needed and filtered by --prefix through NameLists::search before its
    // rows are read. A failure in either step reports the table's error.
    if ((!t.isActive() && !t.open()) || !NameLists::search(t, request.value(QStringLiteral("--prefix"))))
        return unreadable(t);
    const bool customers = list == NameLists::List::Customers;
    // Customers and suppliers share the Names tab window but take their titles from its two
    // different grids.
    const Result listed = tableList(dm, t, customers ? QStringLiteral("NameGrd") : QStringLiteral("NameGrd1"),
                                    QStringLiteral("TStoreForm-NamesTab"), {QStringLiteral("Name")}, out);
    if (!listed)
        return listed;
    if (customers)
        setTitle(out, dm, QStringLiteral("Our customers"), QStringLiteral("زبائننا"));
    else
        setTitle(out, dm, QStringLiteral("Company"), QStringLiteral("شركات موردة"));
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

Result addressList(TDbForm &dm, const ListRequest &request, ListTable &out)
{
    Table &t = *dm.AddressTable;
    // The address book is filtered by --search, not --prefix, through AddressBook::search; its
    // columns are AddressBook::fields().
    if ((!t.isActive() && !t.open()) || !AddressBook::search(t, request.value(QStringLiteral("--search"))))
        return unreadable(t);
    const Result listed = tableList(dm, t, QStringLiteral("AddressGrd"), QStringLiteral("TStoreForm-AddressTab"),
                                    AddressBook::fields(), out);
    if (!listed)
        return listed;
    setTitle(out, dm, QStringLiteral("Address Book"), QStringLiteral("دفتر العناوين"));
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

// Value-taking options shared by the cash list.
const QStringList period{QStringLiteral("--period"), QStringLiteral("--date")};

// Each registration is built during static initialisation. It gives the list's name, the options
// that take a value, the flags, and the function that fills the ListTable.
ListRegistration accounts({QStringLiteral("accounts"), {QStringLiteral("--prefix")}, {QStringLiteral("--hide-zero")},
                           &accountsList});
ListRegistration cash({QStringLiteral("cash"), period, {}, &cashList});
ListRegistration stock({QStringLiteral("stock"), {QStringLiteral("--upto"), QStringLiteral("--prefix")},
                        {QStringLiteral("--low")}, &stockList});
// The pay and credit lists share these options and differ only in the VoucherKind their lambdas
// pass.
const QStringList voucherOptions{QStringLiteral("--effect"), QStringLiteral("--name"), QStringLiteral("--about")};
ListRegistration payVouchers({QStringLiteral("vouchers-pay"), voucherOptions, {},
                              [](TDbForm &dm, const ListRequest &r, ListTable &out) {
                                  return voucherList(dm, VoucherKind::Pay, r, out);
                              }});
ListRegistration creditVouchers({QStringLiteral("vouchers-credit"), voucherOptions, {},
                                 [](TDbForm &dm, const ListRequest &r, ListTable &out) {
                                     return voucherList(dm, VoucherKind::Credit, r, out);
                                 }});
// Customers and suppliers share namesList and are told apart by NameLists::List.
ListRegistration customers({QStringLiteral("names-customers"), {QStringLiteral("--prefix")}, {},
                            [](TDbForm &dm, const ListRequest &r, ListTable &out) {
                                return namesList(dm, NameLists::List::Customers, r, out);
                            }});
ListRegistration suppliers({QStringLiteral("names-suppliers"), {QStringLiteral("--prefix")}, {},
                            [](TDbForm &dm, const ListRequest &r, ListTable &out) {
                                return namesList(dm, NameLists::List::Suppliers, r, out);
                            }});
ListRegistration address({QStringLiteral("address"), {QStringLiteral("--search")}, {}, &addressList});

} // namespace
