#pragma once
#include <QDate>
#include <QObject>
#include <QString>

#include <optional>

class TDbForm;
class Table;

// Whether this workstation's stock list still shows what is stored, and the
// marks every change of the stock's sources leaves behind.
//
// The stock list is a working table of this connection; another workstation
// changes the books without telling this one. So "dirty" is worked out from
// what is stored: every change of a source raises YearChanged in the year's
// "Ychanged.txt" (written only when it flips, as the documents do), and a
// rebuild clears it; the file counts its writes. A file that is not as this
// workstation left it after its last rebuild means that someone changed
// something since.
//
// The rules attached here (registered as "accounts.stock") give every delete
// of a document, a document line, the catalogue, the opening stock and the
// manufacturing records the same marks a post gives: a delete changes the
// stock as much as a save.
class StockMarks : public QObject {
    Q_OBJECT
public:
    explicit StockMarks(TDbForm &dm);
    static StockMarks &of(TDbForm &dm);

    // Raises the stock flag, YearChanged and the month of `date` (every month
    // when `allMonths`; none for an invalid date), merged with the marks on
    // disk so another workstation's marks are never lost, and writes them.
    // false when the file could not be written (failure() says why).
    bool raise(const QDate &date, bool allMonths = false);
    // raise(), refusing the operation of `t` when the marks cannot be
    // written: a change the marks do not record is not made.
    void raiseFor(Table &t, const QDate &date, bool allMonths = false);

    // Whether the stock list must be rebuilt before it is shown (for the end
    // date `upTo`, none for the whole year).
    bool isDirty(const std::optional<QDate> &upTo) const;
    // Called by a rebuild just before it reads the books: what the marks are
    // now is what the list will show.
    void rebuildStarting();
    // After a rebuild that succeeded: YearChanged is cleared on disk (unless
    // `keepYearChanged`) and the list is remembered as current.
    bool rebuildDone(const std::optional<QDate> &upTo, bool keepYearChanged = false);

    QString failure(bool arabic) const { return arabic ? m_failureArabic : m_failureEnglish; }

private:
    QString yearDir() const;
    // What the change-marks file holds now (its marks and its count of
    // writes); empty when it does not exist.
    QString storedStamp() const;
    void attach();
    void attachDeletes();

    TDbForm &m_dm;
    bool m_built = false;
    std::optional<QDate> m_builtUpTo;
    int m_builtYear = 0;
    QString m_builtStamp;
    QString m_startStamp;
    QString m_failureEnglish;
    QString m_failureArabic;
};
