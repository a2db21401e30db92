#pragma once
#include "accounts/VoucherRules.h"
#include "data/Result.h"
#include "data/TableFilter.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

class TDbForm;
class Table;

// What a user does with the payment and receipt vouchers and with the
// payment headings, one operation per action. The voucher tabs and the
// command line call these and nothing else to change a voucher: each is
// one unit of work, runs the dataset rules through the table objects
// (VoucherRules) and returns one Result.
//
// The operations act on the voucher the kind's table stands on, as the
// screen leaves it.
class VoucherOperations {
public:
    explicit VoucherOperations(TDbForm &dm);

    // The navigator's insert: a voucher numbered after the highest, dated
    // today, stored at once and left current. Refused while another year
    // than the current one is open. Values: No1.
    Result newVoucher(VoucherKind kind);

    // The entry boxes of the current voucher, then Save. The name is
    // stored in capitals as the name box turns it; an unset value leaves
    // the box as it is. Refused when the previous-data lock closes the
    // voucher, and (by the rules) when an unstarred voucher with an amount
    // has no name. Values: No1, Star, Amount as stored.
    struct Entry {
        std::optional<QString> name;
        std::optional<QString> about;
        std::optional<double> amount;
        QDate date;   // invalid: unchanged
    };
    Result saveVoucher(VoucherKind kind, const Entry &entry);

    // Makes the voucher numbered `number` current (and of `name` when
    // given: the key is number and name). The table's filter is removed.
    Result findVoucher(VoucherKind kind, const QString &number, const std::optional<QString> &name = {});

    // Makes the voucher with the numerically highest number current (what
    // entering the tab and the navigator's "last" show: read as text, "9"
    // would come after "10"). An empty table leaves no voucher current.
    Result goToLast(VoucherKind kind);

    // The buttons of other screens that open a voucher for a party: a new
    // voucher, numbered and stored as the navigator's insert does, with the
    // name and About given, saved. One unit: refused, nothing is stored.
    // Values: No1, Star.
    Result newVoucherFor(VoucherKind kind, const QString &name, const QString &about);

    // Whether the current voucher is the last one: the numerically highest
    // number (the navigator offers delete only there).
    bool isLastVoucher(VoucherKind kind);
    // The navigator's delete: only the last voucher, and only while the
    // previous-data lock leaves it open. Values: No1.
    Result deleteVoucher(VoucherKind kind);

    // The search box: a whole number shows the voucher with that number,
    // any other text the vouchers whose name begins with it; an empty text
    // shows every voucher. Values: Count.
    Result search(VoucherKind kind, const QString &text);

    // The list of all vouchers: the radio group's choice, a name prefix and
    // an About prefix (empty: no condition). The text is matched as typed,
    // quotes, % and _ included. Values: Count.
    enum class Effect { All = 0, Debts = 1, NoDebts = 2 };
    static TableFilter listFilter(Effect effect, const QString &namePrefix, const QString &aboutPrefix);
    Result showList(VoucherKind kind, Effect effect, const QString &namePrefix, const QString &aboutPrefix);
    // "&Close" of the list: every voucher again.
    Result closeList(VoucherKind kind);

    // The not-printed list: the numbers of the vouchers whose Printed is
    // "F", in table order. *ok false when they could not be read.
    QStringList notPrinted(VoucherKind kind, bool *ok = nullptr);

    // ---- payment headings (PayOptTB) -------------------------------------
    static constexpr int HeadingWidth = 25;
    // Every heading in key order; *ok false when they could not be read.
    QStringList headings(bool *ok = nullptr);
    Result addHeading(const QString &text);
    Result deleteHeading(const QString &text);

    // The previous-data lock's refusal for the current voucher, or success.
    Result lockOf(VoucherKind kind, bool deleting = false);

private:
    Result failed(const Table *t, const QString &english = QString(), const QString &arabic = QString()) const;
    Result applyFilter(VoucherKind kind, const TableFilter &filter);

    TDbForm &m_dm;
    VoucherRules &m_rules;
};
