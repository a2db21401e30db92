#pragma once
#include <QObject>
#include <QString>
#include <QStringList>

#include <optional>

class Database;
class SqlRunner;
class TDbForm;
class Table;
struct AppState;

// The two voucher kinds: a payment voucher (Pay, "سند صرف") records money
// paid to a party, a receipt voucher (Credit, "سند قبض") money received.
enum class VoucherKind { Pay = 0, Credit = 1 };

// The dataset rules of the vouchers and of the old debts, attached to the
// data module's table objects when it is built. The payment and receipt
// tables share one layout and one set of rules (named after PayTable).
//
// A voucher number is text of up to ten digits; it is read, compared and
// continued as a 64-bit whole number, so that after 9 comes 10 and the
// numbers never wrap.
class VoucherRules : public QObject {
    Q_OBJECT
public:
    explicit VoucherRules(TDbForm &dm);
    ~VoucherRules() override;

    static VoucherRules &of(TDbForm &dm);

    Table *table(VoucherKind kind) const;
    // The kind whose table object `t` is; nullopt for another object.
    std::optional<VoucherKind> kindOf(const Table &t) const;

    // The largest number a voucher can carry: ten digits.
    static constexpr qint64 HighestNumber = 9999999999LL;
    // The number a new voucher of the kind gets now: one more than the
    // numerically highest stored, never below the year's first number.
    // Read from storage (call inside a write unit to keep it); nullopt
    // (with lastFailure()) when it cannot be read or no number is left.
    std::optional<qint64> nextNumber(VoucherKind kind);
    // The star of a voucher: "*" when the name or the About text holds an
    // asterisk (an income or expense of the business), else one blank.
    static QString starOf(const QString &name, const QString &about);
    // Whether a stored Star counts as starred ("*"; blank or empty do not).
    static bool isStarred(const QString &star) { return star.trimmed() == QLatin1String("*"); }

    // ---- PayTable and CreditTable ------------------------------------------
    void PayTableAfterInsert(Table &t);
    void PayTableBeforePost(Table &t);
    void PayTableAfterPost(Table &t);
    void PayTableBeforeClose(Table &t);

    // ---- OldTable -------------------------------------------------------------
    // A party's row (21 and up) with an amount needs the party's name.
    void OldTableBeforePost(Table &t);
    void OldTableBeforeClose(Table &t);

    // The last rule that refused, in both languages; empty when none since
    // clearFailure().
    QString lastFailure(bool arabic) const { return arabic ? m_failureArabic : m_failureEnglish; }
    void clearFailure();

signals:
    // A voucher of the kind was stored: the not-printed list is rebuilt.
    void notPrintedChanged(int kind);

private:
    void refuse(Table &t, const QString &english, const QString &arabic);
    void remember(const QString &english, const QString &arabic);
    static void postBeforeClose(Table &t);

    TDbForm &m_dm;
    Database &m_db;
    SqlRunner &m_sql;
    AppState &m_state;
    QString m_failureEnglish;
    QString m_failureArabic;
};
