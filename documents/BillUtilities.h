#pragma once
#include <QList>
#include <array>
#include <QObject>
#include <QString>
#include <QStringList>

class TDbForm;
class Table;

// Copying the lines of one document and pasting them into another, and
// renumbering the lines of a document. Every document of the Sale tab (the
// kind chosen in BillPrice) and of the Purchases tab can give and receive
// lines; the tab is the program's current one (AppState::CurrentTab).
//
// A paste and a renumbering are one unit each: all of it is stored or none
// of it, and a document the previous-data lock closes is refused like any
// other edit.
class BillUtilities : public QObject {
    Q_OBJECT
public:
    // CopySG: 50 rows of item code, description, kind, size, quantity and
    // rate, the numbers as text with the currency's decimals.
    static constexpr int CopyRows = 50;
    static constexpr int CopyColumns = 6;
    enum CopyColumn { ColItemCode = 0, ColDiscription = 1, ColKind = 2, ColSize = 3, ColQuantity = 4, ColRate = 5 };

    // The utilities of a data module, made on first use; they (and the copy
    // buffer) last as long as the data module, that is the whole run.
    static BillUtilities &of(TDbForm &dm);

    // CopyMenuClick: the first 50 lines of the current document of the
    // current tab into the buffer. Returns the number of lines copied; -1
    // when the tab holds no document (lastFailure()).
    int CopyMenuClick();
    // PasteMenuClick: the buffer's lines appended to the current document
    // of the current tab, numbered after its last line, each posted through
    // the line rules, then the totals. Returns the number of lines pasted;
    // -1 when refused or failed (nothing of it stored; lastFailure()).
    int PasteMenuClick();
    // ReNumSClick: the lines of the current document of the Sale tab's kind
    // numbered 1, 2, ... in their order. ReNumIClick: the same for the
    // current purchase invoice. false when refused or failed (the lines are
    // left as they were; lastFailure()).
    bool ReNumSClick();
    bool ReNumIClick();

    QString cell(int column, int row) const;
    // Rows of the buffer that hold an item code, from the top.
    int copiedLines() const;

    QString lastFailure(bool arabic) const { return arabic ? m_failureArabic : m_failureEnglish; }

private:
    explicit BillUtilities(TDbForm &dm);

    // The header and line tables of the current tab's document; false with
    // lastFailure() when the tab holds none.
    bool currentDocument(int tab, Table **header, Table **lines);
    bool refusedByLock(int tab);
    bool renumber(int tab, bool twoPasses);
    void fail(const QString &english, const QString &arabic);
    void failFrom(const Table *t);

    TDbForm &m_dm;
    std::array<QStringList, CopyRows> m_copySG;
    QString m_failureEnglish;
    QString m_failureArabic;
};
