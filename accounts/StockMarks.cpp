#include "accounts/StockMarks.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "data/RuleRegistry.h"
#include "data/TextFile.h"
#include "data/YearStore.h"
#include "documents/DocumentRules.h"

#include <QFile>

namespace {
const RuleRegistration stockMarks(QStringLiteral("accounts.stock"), [](TDbForm &dm) { StockMarks::of(dm); });

const QString Date1 = QStringLiteral("Date1");
} // namespace

StockMarks::StockMarks(TDbForm &dm) : QObject(&dm), m_dm(dm)
{
    setObjectName(QStringLiteral("StockMarks"));
    dm.addExtension(staticMetaObject, this);
    attach();
}

StockMarks &StockMarks::of(TDbForm &dm)
{
    if (auto *marks = dm.extension<StockMarks>())
        return *marks;
    return *new StockMarks(dm);
}

QString StockMarks::yearDir() const
{
    const AppState &s = m_dm.appState();
    const int year = s.OpenYear > 0 ? s.OpenYear : m_dm.database().boundYear();
    if (year <= 0 || s.DataPath.isEmpty())
        return QString();
    return s.DataPath + QString::number(year);
}

QString StockMarks::storedStamp() const
{
    const QString dir = yearDir();
    if (dir.isEmpty())
        return QString();
    const QString path = YearStore::changeMarksFile(dir);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    // The file counts its writes: a change flipped on and cleared again by
    // another workstation's rebuild does not leave it as it was.
    return QString::fromLatin1(f.readAll());
}

bool StockMarks::raise(const QDate &date, bool allMonths)
{
    AppState &s = m_dm.appState();
    s.StockDirty = true;
    s.YearChanged = true;
    const QString dir = yearDir();
    if (!dir.isEmpty() && QFile::exists(YearStore::changeMarksFile(dir))) {
        const YearStore::ChangeMarks onDisk = YearStore::loadChangeMarks(dir);
        for (int m = 0; m < 12; ++m)
            s.MonthChanged[m] = s.MonthChanged[m] || onDisk.monthChanged[m];
    }
    for (int m = 0; m < 12; ++m)
        if (allMonths || (date.isValid() && date.month() == m + 1))
            s.MonthChanged[m] = true;
    DocumentRules &rules = DocumentRules::of(m_dm);
    if (rules.SaveYearChanged())
        return true;
    m_failureEnglish = rules.lastFailure(false);
    m_failureArabic = rules.lastFailure(true);
    return false;
}

void StockMarks::raiseFor(Table &t, const QDate &date, bool allMonths)
{
    if (!raise(date, allMonths))
        t.abort(m_failureEnglish, m_failureArabic);
}

bool StockMarks::isDirty(const std::optional<QDate> &upTo) const
{
    const AppState &s = m_dm.appState();
    return !m_built || s.StockDirty || m_builtUpTo != upTo || m_builtYear != m_dm.database().boundYear()
           || storedStamp() != m_builtStamp;
}

void StockMarks::rebuildStarting()
{
    m_startStamp = storedStamp();
    m_dm.appState().StockDirty = false;
}

bool StockMarks::rebuildDone(const std::optional<QDate> &upTo, bool keepYearChanged)
{
    AppState &s = m_dm.appState();
    m_built = true;
    m_builtUpTo = upTo;
    m_builtYear = m_dm.database().boundYear();
    m_builtStamp = m_startStamp;
    if (keepYearChanged)
        return true;
    s.YearChanged = false;
    const QString dir = yearDir();
    if (dir.isEmpty())
        return true;
    // Only YearChanged is cleared; the month marks on disk stay as they are
    // (the monthly figures clear them).
    YearStore::ChangeMarks marks = YearStore::loadChangeMarks(dir);
    if (QFile::exists(YearStore::changeMarksFile(dir)) && !marks.yearChanged)
        return true;
    // A change written after the rebuild began is not cleared: the list does
    // not show it.
    if (storedStamp() != m_startStamp)
        return true;
    marks.yearChanged = false;
    s.MonthChanged = marks.monthChanged;
    QString reason;
    if (!YearStore::saveChangeMarks(dir, marks, &reason)) {
        const Notice n = TextFile::notWritten(YearStore::changeMarksFile(dir), reason);
        m_failureEnglish = n.english;
        m_failureArabic = n.arabic;
        return false;
    }
    m_builtStamp = storedStamp();
    return true;
}

// ---------------------------------------------------------------------------
// rules

void StockMarks::attach()
{
    using E = Table::Event;
    // The catalogue is shared by every year: a change of it reaches the stock
    // list of whichever year is open anywhere.
    for (E e : {E::AfterPost, E::BeforeDelete})
        m_dm.CodeTable->addHook(e, [this](Table &t) { raiseFor(t, QDate()); });
    attachDeletes();
}

void StockMarks::attachDeletes()
{
    using E = Table::Event;
    // Deleting what a post would have marked: every document and line of the
    // kinds that move stock (price lists never count), dated by the row
    // itself, or by its header when the row has no date.
    const QList<Table *> headers{m_dm.SaleSTable, m_dm.BToUsSTable, m_dm.BFromUsSTable, m_dm.InvoiceSTable};
    const QList<Table *> lines{m_dm.SaleOneTable,     m_dm.SaleOneTable1,    m_dm.BToUsOneTable,
                               m_dm.BFromUsOneTable,  m_dm.InvoiceOneTable,  m_dm.InvoiceOneTable1};
    for (Table *t : headers + lines)
        t->addHook(E::BeforeDelete, [this](Table &row) {
            QDate date = row.asDate(Date1);
            if (!date.isValid() && row.master())
                date = row.master()->asDate(Date1);
            raiseFor(row, date);
        });
}
