/*
 * Keeps employees' monthly salaries in EmpSTable, one row per upper-case name with month columns
 * named 1 to 12, and turns them into figures and accounting entries. Static helpers decide, from
 * the open year and today, which months are completed, due, or closed to changes. setSalary writes
 * through the table and refuses closed months, while dueFor and rebuildEntries read the table by
 * SQL. rebuildEntries empties ThETB and refills it inside one unit of work, with one dated entry
 * per employee and completed month. Rules registered under accounts.salaries zero a new row's
 * months and post a pending edit when the table closes.
 */
#include "accounts/Salaries.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/RuleRegistry.h"
#include "data/SqlDialect.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"
#include "data/UnitOfWork.h"

#include <algorithm>


namespace {

// Column of the employee's name, also the Result key returned by setSalary.
const QString Name = QStringLiteral("Name");

// Month columns are named by their number alone, 1 to 12, so SQL quotes them through the dialect's
// identifier().
QString monthField(int m)
{
    return QString::number(m);
}

// EmpSTable: every month of a new employee starts at 0 (all twelve are
// required); a pending edit is saved when the table closes.
void attachSalaryRules(TDbForm &dm)
{
    Table *t = dm.EmpSTable;
    t->addHook(Table::Event::AfterInsert, [](Table &table) {
        for (int m = 1; m <= 12; ++m)
            table.setValue(monthField(m), 0.0);
    });
    t->addHook(Table::Event::BeforeClose, [](Table &table) {
        // A modified row left in edit is posted before the close. When that post fails,
        // table.abort receives the post's own error text.
        if (table.isEditing() && table.isModified() && !table.post()) {
            const TableError e = table.lastError();
            table.abort(e.english, e.arabic);
        }
    });
}

// Registers attachSalaryRules under the key accounts.salaries during static initialisation.
const RuleRegistration salaryRules(QStringLiteral("accounts.salaries"), &attachSalaryRules);

// The table's recorded error wins; the given text is used otherwise.
Result failedOn(const Table *t, const QString &english, const QString &arabic)
{
    if (t && t->lastError().isError())
        return Result::failure(t->lastError().english, t->lastError().arabic);
    return Result::failure(english, arabic);
}

}   // namespace

Salaries::Salaries(TDbForm &dm) : m_dm(dm)
{ }

int Salaries::completedMonths(int openYear, const QDate &today)
{
    // A year built ahead of time has no month behind it yet.
    if (openYear > today.year())
        return 0;
    int m = today.month();
    int d = today.day();
    if (openYear < today.year()) {
        m = 12;
        d = 31;
    }
    // A past year is read as 31 December and gives 12. February is done from the 28th on in any
    // year. On 27 February the result is 1 and on 28 February 2; on 15 June it is 5 and on 30 June
    // 6.
    bool monthDone = false;
    switch (m) {
    case 2: monthDone = d > 27; break;
    case 4:
    case 6:
    case 9:
    case 11: monthDone = d == 30; break;
    default: monthDone = d == 31; break;
    }
    return monthDone ? m : m - 1;
}

// Entries are dated on the month's last day from a fixed table, with February always on the 28th,
// even in a leap year. Month 5 gives 31 May; month 9 gives 30 September.
QDate Salaries::entryDate(int openYear, int month)
{
    switch (month) {
    case 2: return QDate(openYear, 2, 28);
    case 4:
    case 6:
    case 9:
    case 11: return QDate(openYear, month, 30);
    default: return QDate(openYear, month, 31);
    }
}

// A future year owes nothing. Every month of a past year, or an earlier month of this year, is
// fully due, and a later month owes nothing. The current month is the elapsed fraction: on 10
// February of a leap year, 10/29.
double Salaries::dueShare(int month, int openYear, const QDate &today)
{
    if (openYear > today.year())
        return 0;
    if (openYear < today.year() || month < today.month())
        return 1;
    if (month > today.month())
        return 0;
    // Today's month by its own length: on 15 June half of June is due,
    // whatever month the period ends in.
    const int days = QDate(openYear, month, 1).daysInMonth();
    return today.day() >= days ? 1.0 : double(today.day()) / days;
}

Result Salaries::dueFor(int fromMonth, int toMonth)
{
    const AppState &s = m_dm.appState();
    const QString table = m_dm.EmpSTable->sqlName();
    if (table.isEmpty())
        return Result::failure(QStringLiteral("The salaries due could not be worked out."),
                               QStringLiteral("تعذر حساب الرواتب المستحقة."));
    QStringList terms;
    QVariantList shares;
    // Months are clamped to 1..12, and each share goes in as a bound parameter. For months 5 to 7
    // on 15 June of the open year, the query sums column 5 x 1 + column 6 x 0.5 + column 7 x 0
    // over all employees, with nulls counting 0.
    for (int m = std::max(1, fromMonth); m <= std::min(12, toMonth); ++m) {
        terms << QStringLiteral("coalesce(%1, 0) * ?").arg(m_dm.database().dialect().identifier(monthField(m)));
        shares << dueShare(m, s.OpenYear, s.clock.today());
    }
    // An empty range, from after to, returns 0 without a query.
    if (terms.isEmpty())
        return Result::success().set(QStringLiteral("Salaries"), 0.0);
    const std::optional<double> due =
        m_dm.sqlRunner().sum(QStringLiteral("SELECT sum(%1) FROM %2").arg(terms.join(QStringLiteral(" + ")), table), shares);
    if (!due)
        return Result::failure(QStringLiteral("The salaries due could not be worked out."),
                               QStringLiteral("تعذر حساب الرواتب المستحقة."));
    return Result::success().set(QStringLiteral("Salaries"), *due);
}

// The ChangePrevData option opens every month. In the open year, months before today's month are
// closed and today's and later ones are open; any other year, past or future, is closed entirely.
bool Salaries::monthLocked(int month, bool changePrevData, int openYear, const QDate &today)
{
    if (changePrevData)
        return false;
    if (openYear == today.year())
        return month < today.month();
    return true;
}

bool Salaries::monthLocked(int month) const
{
    const AppState &s = m_dm.appState();
    return monthLocked(month, s.Options.ChangePrevData, s.OpenYear, s.clock.today());
}

QString Salaries::lockText()
{
    // One text carries both languages and is passed as both the English and the Arabic message.
    return QStringLiteral("You Can not Modifyلا يمكنك التعديل ");
}

Result Salaries::setSalary(const QString &typedName, std::optional<int> month, double amount)
{
    // Names are stored trimmed and upper-case, so " ab " and "AB" address the same row.
    const QString name = typedName.trimmed().toUpper();
    if (name.isEmpty())
        return Result::failure(QStringLiteral("Enter the employee's name."), QStringLiteral("أدخل اسم الموظف."));
    if (month && (*month < 1 || *month > 12))
        return Result::failure(QStringLiteral("A month is 1 to 12."), QStringLiteral("الشهر من 1 إلى 12."));
    Table *t = m_dm.EmpSTable;
    if (!t->isActive() && !t->open())
        return failedOn(t, QStringLiteral("The salaries could not be read."), QStringLiteral("تعذرت قراءة الرواتب."));
    // An effectiveSize of 0 or less means no width is known, and the length check is skipped.
    if (const int width = t->effectiveSize(Name); width > 0 && name.size() > width)
        return Result::failure(QStringLiteral("The name may hold at most %1 characters.").arg(width),
                               QStringLiteral("الاسم لا يتسع لأكثر من %1 حرفاً.").arg(width));
    // The grid refuses to enter a closed month's column; --all would write
    // every month, the closed ones too.
    for (int m = month.value_or(1); m <= month.value_or(12); ++m)
        if (monthLocked(m))
            return Result::failure(lockText(), lockText());
    // A pending modified edit is posted before locate moves to this name, so that earlier change
    // is stored first.
    if (t->isEditing() && t->isModified() && !t->post())
        return failedOn(t, QStringLiteral("The salaries could not be stored."), QStringLiteral("تعذر حفظ الرواتب."));
    // An existing name is edited in place; otherwise a row is appended and named. With no month
    // given, columns 1 to 12 all receive the amount.
    const bool found = t->locate(Name, name);
    if (found ? !t->edit() : !(t->append() && t->setValue(Name, name)))
        return failedOn(t, QStringLiteral("The salaries could not be stored."), QStringLiteral("تعذر حفظ الرواتب."));
    for (int m = month.value_or(1); m <= month.value_or(12); ++m)
        if (!t->setValue(monthField(m), amount))
            return failedOn(t, QStringLiteral("The salaries could not be stored."),
                            QStringLiteral("تعذر حفظ الرواتب."));
    if (!t->post())
        return failedOn(t, QStringLiteral("The salaries could not be stored."), QStringLiteral("تعذر حفظ الرواتب."));
    return Result::success().set(Name, name).touch(t->objectName());
}

Result Salaries::rebuildEntries()
{
    const AppState &s = m_dm.appState();
    Database &db = m_dm.database();
    SqlRunner &sql = m_dm.sqlRunner();
    const auto failure = [] {
        return Result::failure(QStringLiteral("The salary entries could not be built."),
                               QStringLiteral("تعذر بناء قيود الرواتب."));
    };
    // The EmpTmp working table must exist; a failure stops before the entries are touched.
    TableCreator creator(db, sql, m_dm.appState());
    if (!creator.createWorkingIfMissing(QStringLiteral("EmpTmp")))
        return failure();
    Table *emp = m_dm.EmpSTable;
    Table *entries = m_dm.ThETB;
    const QString empName = emp->sqlName();
    const QString entriesName = entries->sqlName();
    if (empName.isEmpty() || entriesName.isEmpty())
        return failure();
    // A pending grid edit is posted first, so the SQL below reads the salaries as typed.
    if (emp->isEditing() && emp->isModified() && !emp->post())
        return failedOn(emp, QStringLiteral("The salaries could not be stored."), QStringLiteral("تعذر حفظ الرواتب."));

    const int k = completedMonths(s.OpenYear, s.clock.today());
    UnitOfWork unit(db);
    // The entries table is emptied inside the unit, so a rebuild starts from nothing. With no
    // completed month it stays empty and Entries is 0.
    if (!unit.isActive() || !sql.DoSql(QStringLiteral("DELETE FROM %1").arg(entriesName)))
        return failure();
    // One statement for every entry: the employees numbered in name order,
    // each with the completed months, so that entering the accounts costs
    // one round trip to a server, not one per entry.
    int no = 0;
    if (k > 0) {
        const SqlDialect &d = db.dialect();
        QStringList months;
        QStringList amount;
        QVariantList values;
        // Each month becomes a one-row SELECT of its number and ISO entry date, both bound as
        // parameters, plus a CASE branch that picks that month's column. UNION ALL joins the
        // months into the derived table mm.
        for (int m = 1; m <= k; ++m) {
            months << QStringLiteral("SELECT CAST(? AS INTEGER) AS m, CAST(? AS TEXT) AS d");
            values << m << entryDate(s.OpenYear, m).toString(Qt::ISODate);
            amount << QStringLiteral("WHEN %1 THEN e.%2").arg(m).arg(d.identifier(monthField(m)));
        }
        QStringList columns{d.identifier(Name)};
        for (int m = 1; m <= k; ++m)
            columns << d.identifier(monthField(m));
        // Every employee is crossed with every completed month, and No1 = (rn - 1) x k + m numbers
        // them without gaps. With k = 5 the first employee gets 1 to 5, and the third employee's
        // month 2 gets 12. The arg calls fill %1 and %2, then %3 with k, then %4 to %7 in order.
        const QString insert =
            QStringLiteral("INSERT INTO %1 (Name, No1, Date1, amount) "
                           "SELECT e.%2, (e.rn - 1) * %3 + mm.m, mm.d, COALESCE(CASE mm.m %4 END, 0) "
                           "FROM (SELECT %5, row_number() OVER (ORDER BY %2) AS rn FROM %6) e CROSS JOIN (%7) mm")
                .arg(entriesName, d.identifier(Name))
                .arg(k)
                .arg(amount.join(QLatin1Char(' ')), columns.join(QStringLiteral(", ")), empName,
                     months.join(QStringLiteral(" UNION ALL ")));
        if (!sql.DoSql(insert, values))
            return failure();
        // Entries is the count read back after the insert: employees x k.
        const QVariant count = sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(entriesName));
        if (!count.isValid())
            return failure();
        no = count.toInt();
    }
    if (!unit.commit())
        return failure();
    if (entries->isActive())
        entries->refresh();
    return Result::success()
        .set(QStringLiteral("Entries"), no)
        .set(QStringLiteral("Months"), k)
        .touch(entries->objectName());
}
