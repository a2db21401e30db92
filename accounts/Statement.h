#pragma once
#include "accounts/AccountSources.h"
#include "data/Result.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

class TDbForm;

// The statement of one account: its movements summed by kind, the debit
// and credit totals, the balance and the side it is on, and the printable
// statement (ThemaOnePrTb, the working table thima of this workstation).
// Names are matched exactly as stored, and always as bound values.
class AccountStatement {
public:
    explicit AccountStatement(TDbForm &dm);

    struct Sums {
        double receipts = 0;    // unstarred receipt vouchers (+)
        double payments = 0;    // unstarred payment vouchers (-)
        double purchases = 0;   // purchases on account (+)
        double sales = 0;       // sales on account (-)
        double toUs = 0;        // goods returned to us on account (+)
        double fromUs = 0;      // goods returned from us on account (-)
        double salaries = 0;    // salary entries of the completed months (+)
        double oldDebts = 0;    // old debts from row 21 on (- when the party owes)

        double of(AccountSources::Movement kind) const;
        double &of(AccountSources::Movement kind);
        // An old debt the party owes is on the debit side; one the business
        // owes (a negative amount) on the credit side, as its absolute value.
        double debit() const;
        double credit() const;
        // Positive: the business owes the party.
        double balance() const { return credit() - debit(); }
    };

    // The eight sums of the account, over exactly the rows its panels show;
    // no value when one of them could not be computed (never a 0 in its
    // place).
    std::optional<Sums> sums(const QString &name);

    // What the accounts view does when an account becomes current: the
    // eight sums, the balance written into the account's row of the list
    // (the row taken out when the account has no movement left) and the
    // printable statement made again. Values: Dept, Credit, Balance, Side,
    // Listed (false when the row was taken out), then Receipts, Payments,
    // Purchases, Sales, ToUs, FromUs, Salaries, OldDebts.
    Result show(const QString &name, Sums *out = nullptr);

    // The side of a balance as the balance caption and the command line
    // name it: "Dept" (the party owes), "Credit" (the business owes), or
    // empty when it reads as zero in `decimals` decimals.
    static QString side(double balance, int decimals);

    // The printable statement of the account with these sums: the rows of
    // each kind with a total (sales, purchases, receipts, payments,
    // salaries, returns to us, returns from us, each in its file's order),
    // the old debts as one row, a separator and the balance line.
    Result buildPrintable(const QString &name, const Sums &sums);

    struct Line {
        QString kind;
        QString number;
        QDate date;
        std::optional<double> debit;
        std::optional<double> credit;
    };
    // The printable statement as last built; *ok false when unreadable.
    QList<Line> printable(bool *ok);

    // The balance line's text: the side's caption and the amount.
    QString balanceLine(double balance) const;

private:
    Result failure() const;

    TDbForm &m_dm;
};
