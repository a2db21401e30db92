/*
 * Enforces the save rules of the payment, receipt and old-debt tables and numbers each new
 * voucher. The constructor hooks the rule methods onto the data module's table events, so the
 * tables call them while inserting, posting and closing. The registration below calls of() for a
 * data module, which returns the instance already attached to it or builds one. A refused rule
 * keeps its message in both languages and passes it to the table's abort; lastFailure() returns it
 * until clearFailure(). A new voucher's number is read inside the same write unit that posts its
 * row.
 */
#include "accounts/VoucherRules.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/RuleRegistry.h"
#include "data/SqlDialect.h"
#include "data/SqlRunner.h"
#include "data/UnitOfWork.h"
#include "accounts/VoucherFields.h"

#include <stdexcept>

using namespace VoucherFields;

namespace {
// The callback only makes sure the rules exist for the module; the object is owned by the module
// through its QObject parent.
const RuleRegistration voucherRules(QStringLiteral("accounts.vouchers"), [](TDbForm &dm) { VoucherRules::of(dm); });

}   // namespace

// The module is the parent, so the rules are destroyed with it; the stored references must stay
// valid for as long as this object lives.
VoucherRules::VoucherRules(TDbForm &dm)
    : QObject(&dm), m_dm(dm), m_db(dm.database()), m_sql(dm.sqlRunner()), m_state(dm.appState())
{
    setObjectName(QStringLiteral("VoucherRules"));
    // Registering as an extension is what lets of() find this instance again, so a second call
    // never attaches the hooks twice.
    dm.addExtension(staticMetaObject, this);
    // Both voucher tables get the same four hooks; each handler tells them apart with kindOf(),
    // which compares table addresses.
    for (Table *t : {dm.PayTable, dm.CreditTable}) {
        t->addHook(Table::Event::AfterInsert, [this](Table &table) { PayTableAfterInsert(table); });
        t->addHook(Table::Event::BeforePost, [this](Table &table) { PayTableBeforePost(table); });
        t->addHook(Table::Event::AfterPost, [this](Table &table) { PayTableAfterPost(table); });
        t->addHook(Table::Event::BeforeClose, [this](Table &table) { PayTableBeforeClose(table); });
    }
    // The old-debts table gets only the post and close rules and is never numbered.
    dm.OldTable->addHook(Table::Event::BeforePost, [this](Table &table) { OldTableBeforePost(table); });
    dm.OldTable->addHook(Table::Event::BeforeClose, [this](Table &table) { OldTableBeforeClose(table); });
}

VoucherRules::~VoucherRules() = default;

// The object made here is owned by dm through its parent, so the caller only holds a reference to
// it.
VoucherRules &VoucherRules::of(TDbForm &dm)
{
    if (auto *rules = dm.extension<VoucherRules>())
        return *rules;
    return *new VoucherRules(dm);
}

// Any kind other than Pay yields the receipt table.
Table *VoucherRules::table(VoucherKind kind) const
{
    return kind == VoucherKind::Pay ? m_dm.PayTable : m_dm.CreditTable;
}

// Only the address counts: another table object with the same layout gives nullopt, and the
// handlers then leave it alone.
std::optional<VoucherKind> VoucherRules::kindOf(const Table &t) const
{
    if (&t == m_dm.PayTable)
        return VoucherKind::Pay;
    if (&t == m_dm.CreditTable)
        return VoucherKind::Credit;
    return std::nullopt;
}

void VoucherRules::clearFailure()
{
    m_failureEnglish.clear();
    m_failureArabic.clear();
}

// Both texts are replaced together, so lastFailure() never mixes the languages of two different
// failures.
void VoucherRules::remember(const QString &english, const QString &arabic)
{
    m_failureEnglish = english;
    m_failureArabic = arabic;
}

// Keeps the message for lastFailure() and has the table reject the pending post with the same two
// texts.
void VoucherRules::refuse(Table &t, const QString &english, const QString &arabic)
{
    remember(english, arabic);
    t.abort(english, arabic);
}

// Example: name "Rent *" with an empty About gives "*"; name "Ali" with About "paid" gives one
// blank, which isStarred() also counts as unstarred.
QString VoucherRules::starOf(const QString &name, const QString &about)
{
    const QChar asterisk = QLatin1Char('*');
    return name.contains(asterisk) || about.contains(asterisk) ? QStringLiteral("*") : QStringLiteral(" ");
}

// ---------------------------------------------------------------------------
// numbering

std::optional<qint64> VoucherRules::nextNumber(VoucherKind kind)
{
    Table *t = table(kind);
    const QString name = t->sqlName();
    // The stored number is text: read as text "9" sorts after "10", and
    // the next number would repeat one in use.
    const SqlDialect &d = m_db.dialect();
    const QString column = d.identifier(No1);
    // An empty SQL name skips the query and falls into the failure path below, just like a table
    // that cannot be read.
    const QVariant top = name.isEmpty()
                             ? QVariant()
                             : m_sql.scalar(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3")
                                                .arg(d.textAsInteger(column), name, d.isWholeNumberText(column)));
    // MAX over no row is one row holding null; no row at all is a failure.
    if (!top.isValid()) {
        remember(QStringLiteral("The vouchers could not be read to number the new one; nothing was stored."),
                 QStringLiteral("تعذرت قراءة السندات لترقيم السند الجديد؛ لم يُحفظ شيء."));
        return std::nullopt;
    }
    // Example: stored highest 57 and NextPayNo 100 give highest 99, so the new voucher is 100;
    // stored 150 gives 151; an empty table with a first number of 1 gives 1.
    qint64 highest = top.isNull() ? 0 : top.toLongLong();
    const qint64 first = kind == VoucherKind::Pay ? m_state.NextPayNo : m_state.NextCreditNo;
    if (highest < first)
        highest = first - 1;
    // Stopping at 9999999999 keeps every number within ten digits and keeps the addition below
    // from overflowing.
    if (highest >= HighestNumber) {
        remember(QStringLiteral("Voucher %1 is the last number a voucher can carry (ten digits); no new voucher can be "
                                "numbered.")
                     .arg(highest),
                 QStringLiteral("السند %1 هو آخر رقم يمكن أن يحمله سند (عشر خانات)؛ لا يمكن ترقيم سند جديد.")
                     .arg(highest));
        return std::nullopt;
    }
    return highest + 1;
}

// ---------------------------------------------------------------------------
// PayTable, CreditTable

void VoucherRules::PayTableAfterInsert(Table &t)
{
    const auto kind = kindOf(t);
    if (!kind)
        return;
    // The number is read and the voucher stored in one write unit: two
    // workstations adding a voucher at the same moment never share one.
    UnitOfWork tx(m_db);
    std::optional<qint64> number;
    // If the write unit cannot start, no number is read and the failure path below runs.
    if (!tx.isActive()) {
        remember(QStringLiteral("The books are in use on another workstation; try again."),
                 QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى."));
    } else if ((number = nextNumber(*kind))) {
        // The chain stops at the first failing step; the date comes from the application clock,
        // the number is stored as decimal text, and the commit comes last so the number and its
        // row become visible together.
        if (t.setValue(Date1, m_state.clock.today()) && t.setValue(No1, QString::number(*number)) && t.post()
            && tx.commit())
            return;
        // A message already kept by nextNumber() wins; otherwise the table's own error explains
        // the failed set, post or commit.
        if (m_failureEnglish.isEmpty())
            remember(t.lastError().english, t.lastError().arabic);
    }
    // Every failure path reaches here; the throw undoes the insert for the caller, with the
    // English message as its text.
    tx.rollback();
    // Nothing was typed into the new row yet: it goes.
    if (t.isEditing())
        t.cancel();
    throw std::runtime_error(m_failureEnglish.toStdString());
}

void VoucherRules::PayTableBeforePost(Table &t)
{
    // With this option on, each saved edit marks the voucher as not printed again.
    if (m_state.ResetPrinted)
        t.setValue(Printed, QStringLiteral("F"));
    // The star is worked out again on every post, so an edited Name or About always decides it.
    const QString star = starOf(t.asString(Name), t.asString(Bayan));
    t.setValue(Star, star);
    // An unstarred voucher moves the named party's account: without a name
    // the amount would leave the cash box and reach nobody's balance.
    if (star != QLatin1String("*") && t.asString(Name).trimmed().isEmpty() && t.asDouble(Amount) != 0)
        refuse(t,
               QStringLiteral("Enter the name, or put * in the Name or About when the amount is an income or expense "
                              "of the business."),
               QStringLiteral("أدخل الاسم، أو ضع * في الاسم أو البيان إذا كان المبلغ ربحاً أو مصروفاً للمؤسسة."));
}

// The kind is sent as its enum value: 0 for payment, 1 for receipt.
void VoucherRules::PayTableAfterPost(Table &t)
{
    if (const auto kind = kindOf(t))
        emit notPrintedChanged(int(*kind));
}

// A changed row is saved rather than lost when the table closes; if the save fails, the table's
// own error goes to abort. A row that is not being edited or is unchanged closes as it is.
void VoucherRules::postBeforeClose(Table &t)
{
    if (!t.isEditing() || !t.isModified())
        return;
    if (!t.post()) {
        const auto e = t.lastError();
        t.abort(e.english, e.arabic);
    }
}

void VoucherRules::PayTableBeforeClose(Table &t)
{
    postBeforeClose(t);
}

// Rows 0 to 20 need no name. Example: row 25 with amount 300 and a blank name is refused, while
// row 25 with amount 0 is stored.
void VoucherRules::OldTableBeforePost(Table &t)
{
    // Rows from 21 up are opening balances of customers and suppliers: one
    // without a name counts in nobody's account.
    if (t.asInt(No1) >= 21 && t.asString(Name).trimmed().isEmpty() && t.asDouble(Amount) != 0)
        refuse(t,
               QStringLiteral("Enter the name of the customer or supplier: old debts from 21 up are their opening "
                              "balances."),
               QStringLiteral("أدخل اسم العميل أو المورد: الذمم من 21 فما فوق أرصدتهم الافتتاحية."));
}

void VoucherRules::OldTableBeforeClose(Table &t)
{
    postBeforeClose(t);
}
