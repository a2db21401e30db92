// What a new year takes over from the year before it, worked out by the
// figures the accounts tab, the Store tab and the cash box show for that
// year, read whole (every item, every account, the whole year, whatever a
// screen filters):
//
//  * the opening stock: the closing stock list at its valuation, one row per
//    item code (an item listed under two descriptions is one row, its
//    quantities summed), numbered in the list's order, every item whatever
//    its quantity, the amount left for the old-debts tab to work out;
//  * the reserved old debts 0 to 20 as they stand, row 1 taking the value of
//    the closing stock and row 2 the closing cash (each made when missing);
//  * one old debt from 21 up per account whose balance does not read as
//    zero, in name order, with the balance's sign turned (a customer who
//    owes 150 starts the year owing 150, a supplier owed 80 at -80);
//  * the employees of the previous year, each month at the salary of its
//    December.
//
// The figures are worked out first; a figure that could not be is the
// reason the year is not built. What is carried is then written in one
// unit into the year being built, never into the previous one.
#include "accounts/AccountBalances.h"
#include "accounts/CashBox.h"
#include "accounts/OldDebts.h"
#include "accounts/StockList.h"
#include "data/AmountRounding.h"
#include "data/AppState.h"
#include "data/Database.h"
#include "data/DataModule.h"
#include "data/SqlRunner.h"
#include "data/UnitOfWork.h"
#include "data/YearCarry.h"

#include <QDate>

namespace {

// A figure of the previous year that could not be worked out, and why.
Result notWorkedOut(const char *english, const char *arabic, const Result &why)
{
    return Result::failure(QString::fromUtf8(english) + QLatin1Char(' ') + why.message().english,
                           QString::fromUtf8(arabic) + QLatin1Char(' ') + why.message().arabic);
}

Result notWritten(SqlRunner &sql)
{
    const QString why = sql.lastError().isEmpty() ? sql.database().lastError() : sql.lastError();
    return Result::failure(QStringLiteral("What was carried could not be written into the new year (%1).").arg(why),
                           QStringLiteral("تعذرت كتابة ما نُقل في السنة الجديدة (%1).").arg(why));
}

// A reserved row (1 goods, 2 cash) takes the figure: the first row of that
// number by name, the others of the same number 0, so that the year counts
// the figure once; a missing one is made with the name the first year's
// build gives it.
bool setReserved(SqlRunner &sql, const QString &olddept, int no, double amount, const char *name, const char *about,
                 const QString &date)
{
    const QVariant rows = sql.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE No1 = ?").arg(olddept), {no});
    if (!rows.isValid())
        return false;
    if (rows.toInt() == 0)
        return sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, ?, ?, ?)")
                             .arg(olddept),
                         {no, QString::fromUtf8(name), QString::fromUtf8(about), amount, date});
    return sql.DoSql(QStringLiteral("UPDATE %1 SET Amount = 0 WHERE No1 = ?").arg(olddept), {no})
           && sql.DoSql(QStringLiteral("UPDATE %1 SET Amount = ? WHERE No1 = ? AND Name = "
                                       "(SELECT min(Name) FROM %1 WHERE No1 = ?)")
                            .arg(olddept),
                        {amount, no, no});
}

Result carryOver(const YearCarryJob &job)
{
    TDbForm &dm = job.previous;
    Database &db = dm.database();
    SqlRunner &sql = dm.sqlRunner();
    const int decimals = dm.appState().DecimalCount > 0 ? dm.appState().DecimalCount : 2;
    auto step = [&] {
        if (job.step)
            job.step();
    };

    // The closing stock, its value and the list it is read from. The change
    // marks of the previous year stay as they are.
    StockList stock(dm);
    const Result listed = stock.rebuild(std::nullopt, true);
    if (!listed)
        return notWorkedOut("The closing stock of the previous year could not be worked out.",
                            "تعذر حساب بضاعة آخر المدة للسنة السابقة.", listed);
    const double goods = AmountRounding::rounded(listed.value(QStringLiteral("Value")).toDouble(), decimals);
    step();

    // Every account's balance, then those that do not read as zero.
    AccountBalances balances(dm);
    const Result computed = balances.totalsOverAllAccounts();
    if (!computed)
        return notWorkedOut("The balances of the previous year could not be worked out.",
                            "تعذر حساب ذمم السنة السابقة.", computed);
    bool listedOk = false;
    const QList<AccountBalances::Account> accounts = balances.accounts({QString(), true}, &listedOk);
    if (!listedOk)
        return notWorkedOut("The balances of the previous year could not be read.", "تعذرت قراءة ذمم السنة السابقة.",
                            Result::failure(sql.lastError(), sql.lastError()));
    step();

    // The cash at the end of the year.
    CashBox cashBox(dm);
    CashBox::Figures cashFigures;
    const Result cashed = cashBox.figures(CashBox::Period::All, QDate(), &cashFigures);
    if (!cashed)
        return notWorkedOut("The closing cash of the previous year could not be worked out.",
                            "تعذر حساب صندوق آخر المدة للسنة السابقة.", cashed);
    const double cash = AmountRounding::rounded(cashFigures.balance(), decimals);
    step();

    const QString date = QDate(job.previousYear, 12, 31).toString(Qt::ISODate);
    const QString olddept = db.sqlName({job.target, QStringLiteral("Olddept")});
    const QString fgood = db.sqlName({job.target, QStringLiteral("FGood")});
    const QString emps = db.sqlName({job.target, QStringLiteral("EmpS")});
    const QString store = dm.Code2Table->sqlName();
    const QString previousDebts = dm.OldTable->sqlName();
    const QString previousEmployees = dm.EmpSTable->sqlName();
    if (olddept.isEmpty() || fgood.isEmpty() || emps.isEmpty() || store.isEmpty() || previousDebts.isEmpty()
        || previousEmployees.isEmpty())
        return notWritten(sql);

    UnitOfWork unit(db);
    if (!unit.isActive())
        return notWritten(sql);

    // The opening stock, one row per item code in the list's order.
    bool ok = sql.DoSql(
        QStringLiteral("INSERT INTO %1 (ItemCode, No1, Discription, Quantity, Rate, Amount, Note) "
                       "SELECT ItemCode, row_number() OVER (ORDER BY min(CNO)), min(Discription), sum(Quantity), "
                       "max(RateStr), NULL, '' FROM %2 GROUP BY ItemCode")
            .arg(fgood, store));
    const QVariant items = ok ? sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(fgood)) : QVariant();
    ok = ok && items.isValid();
    step();

    // The reserved rows as they stand, then goods and cash.
    ok = ok
         && sql.DoSql(QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) "
                                     "SELECT No1, Name, About, Amount, ? FROM %2 WHERE No1 < ?")
                          .arg(olddept, previousDebts),
                      {date, OldDebts::FirstPartyRow})
         && setReserved(sql, olddept, 1, goods, "البضاعة", "آخر المدة", date)
         && setReserved(sql, olddept, 2, cash, "الصندوق", "صندوق آخر المدة", date);

    // The balances from row 21 up.
    const QString insertDebt =
        QStringLiteral("INSERT INTO %1 (No1, Name, About, Amount, Date1) VALUES (?, ?, ?, ?, ?)").arg(olddept);
    const QString about = QStringLiteral("ذمة قديمة");
    int no = OldDebts::FirstPartyRow;
    for (const AccountBalances::Account &a : accounts) {
        if (!ok)
            break;
        ok = sql.DoSql(insertDebt, {no++, a.name, about, -AmountRounding::rounded(a.balance, decimals), date});
    }
    step();

    // The employees of the previous year, every month at December's salary.
    QStringList months, december;
    for (int m = 1; m <= 12; ++m) {
        months << db.dialect().identifier(QString::number(m));
        december << QStringLiteral("coalesce(%1, 0)").arg(db.dialect().identifier(QStringLiteral("12")));
    }
    ok = ok && sql.DoSql(QStringLiteral("DELETE FROM %1").arg(emps))
         && sql.DoSql(QStringLiteral("INSERT INTO %1 (Name, %2) SELECT Name, %3 FROM %4")
                          .arg(emps, months.join(QStringLiteral(", ")), december.join(QStringLiteral(", ")),
                               previousEmployees));
    const QVariant employees = ok ? sql.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(emps)) : QVariant();
    ok = ok && employees.isValid();
    if (!ok || !unit.commit())
        return notWritten(sql);
    step();

    return Result::success()
        .set(QStringLiteral("Accounts"), int(accounts.size()))
        .set(QStringLiteral("Cash"), cash)
        .set(QStringLiteral("Goods"), goods)
        .set(QStringLiteral("Items"), items.toInt())
        .set(QStringLiteral("Employees"), employees.toInt());
}

const YearCarryRegistration carry(&carryOver);

} // namespace
