#pragma once
#include <QObject>
#include <QString>

class TDbForm;
class Table;

// The table rules of manufacturing (IndTb, IndInTb, IndOutTb) and of the
// opening stock (FGoodTB), attached to the data module's table objects when
// it is built (registered as "accounts.manufacturing"). Every save and every
// delete of these records changes the stock: each raises the stock flag and
// marks its month (the opening stock marks all twelve), as StockMarks does.
class ManufacturingRules : public QObject {
    Q_OBJECT
public:
    explicit ManufacturingRules(TDbForm &dm);
    static ManufacturingRules &of(TDbForm &dm);

    // The number a new operation gets: one more than the highest stored,
    // never below the year's continuation number NextIndNo.
    qint64 nextNumber(bool *ok);

    // Writes the operation's cost, the sum of its material lines' totals,
    // as a set-based statement; false when it could not (a sum that failed
    // is never stored as 0).
    bool storeCost(int id);

    // ---- operations ----------------------------------------------------
    void IndTbAfterInsert(Table &t);
    void IndTbBeforePost(Table &t);
    void IndTbBeforeDelete(Table &t);
    // ---- material lines --------------------------------------------------
    void IndInTbBeforePost(Table &t);
    // After a post or a delete of a line of operation `id`.
    void IndInTbAfterChange(Table &t, int id);
    // ---- product lines ---------------------------------------------------
    void IndOutTbBeforePost(Table &t);
    // ---- opening stock ---------------------------------------------------
    void FGoodTBRateChange(Table &t);
    void FGoodTBAfterPost(Table &t);

    QString lastFailure(bool arabic) const { return arabic ? m_failureArabic : m_failureEnglish; }
    void clearFailure();

private:
    void refuse(Table &t, const QString &english, const QString &arabic);
    TDbForm &m_dm;
    int m_deletedFrom = 0;   // the operation of the material line being deleted
    QString m_failureEnglish;
    QString m_failureArabic;
};
