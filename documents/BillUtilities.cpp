/*
 * Keeps one buffer per data module of up to 50 copied lines, stored as text, and uses it to copy
 * lines out of a document of the Sale or Purchases tab and paste them into another. It also
 * renumbers a document's lines. Every public action starts with currentDocument, which clears the
 * last failure and finds the current tab's header and line tables. Paste and renumber then check
 * the previous-data lock and do all their work inside one Transaction; on any failure they roll
 * back, cancel and refresh the tables. Failures are kept as an English and an Arabic text, and
 * failFrom takes them from the document rules first, then from the table's last error, then from a
 * general text.
 */
#include "documents/BillUtilities.h"
#include "data/AmountRounding.h"
#include "app/TabPages.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Database.h"
#include "documents/DocumentFields.h"
#include "documents/DocumentRules.h"
#include "app/PrevDataLock.h"

#include <algorithm>

using namespace DocumentFields;

namespace {

// Sets a flag for the length of a scope, whatever way the scope is left.
class FlagScope {
public:
    // The old value is saved before the new one is set, so the destructor can put it back whether
    // the scope ends normally or by an early return.
    FlagScope(bool &flag, bool value) : m_flag(flag), m_old(flag) { m_flag = value; }
    ~FlagScope() { m_flag = m_old; }

private:
    bool &m_flag;
    bool m_old;
};

// One stored line of the document shown by `lines`: within one document a
// line is told apart by its number and item code.
struct LineRef {
    int no;
    QString code;
};

// The stored lines of the document shown by `lines`, in key order (number,
// then item code).
QList<LineRef> linesInKeyOrder(const Table &lines)
{
    // Rows that isPendingRow reports are not stored and are left out. For example, (2,"B"),
    // (1,"Z") and (1,"A") come out as (1,"A"), (1,"Z"), (2,"B").
    QList<LineRef> entries;
    for (int row = 0; row < lines.rowCount(); ++row)
        if (!lines.isPendingRow(row))
            entries.append({lines.valueAt(row, No).toInt(), lines.valueAt(row, ItemCode).toString()});
    std::stable_sort(entries.begin(), entries.end(), [](const LineRef &a, const LineRef &b) {
        return a.no != b.no ? a.no < b.no : a.code < b.code;
    });
    return entries;
}

// Moves the cursor to the stored row with this number and item code. It returns false when no such
// row is left, or whatever goToRow returns when it is found.
bool goToLine(Table &t, const LineRef &line)
{
    for (int row = 0; row < t.rowCount(); ++row)
        if (!t.isPendingRow(row) && t.valueAt(row, No).toInt() == line.no
            && t.valueAt(row, ItemCode).toString() == line.code)
            return t.goToRow(row);
    return false;
}

} // namespace

// The buffer starts as 50 rows of six empty texts. The object name lets of() find this instance
// among the data module's children.
BillUtilities::BillUtilities(TDbForm &dm) : QObject(&dm), m_dm(dm)
{
    setObjectName(QStringLiteral("BillUtilities"));
    for (QStringList &row : m_copySG)
        row = QStringList(CopyColumns, QString());
}

// Only direct children with this object name are searched. The first call creates the instance
// with dm as its parent, and every later call returns that same instance.
BillUtilities &BillUtilities::of(TDbForm &dm)
{
    if (auto *u = dm.findChild<BillUtilities *>(QStringLiteral("BillUtilities"), Qt::FindDirectChildrenOnly))
        return *u;
    return *new BillUtilities(dm);
}

// An out-of-range row or column gives an empty text instead of indexing outside the buffer.
QString BillUtilities::cell(int column, int row) const
{
    if (row < 0 || row >= CopyRows || column < 0 || column >= CopyColumns)
        return QString();
    return m_copySG[size_t(row)][column];
}

// Counting stops at the first row with an empty item code, so a filled row below an empty one is
// never counted. For example, rows 0 to 2 filled and row 3 empty give 3.
int BillUtilities::copiedLines() const
{
    int n = 0;
    while (n < CopyRows && !m_copySG[size_t(n)][ColItemCode].isEmpty())
        ++n;
    return n;
}

void BillUtilities::fail(const QString &english, const QString &arabic)
{
    m_failureEnglish = english;
    m_failureArabic = arabic;
}

// A message the rules recorded wins, then the table's last error when a table is given, then the
// general English/Arabic text. So the call must come before anything that clears the rules'
// failure.
void BillUtilities::failFrom(const Table *t)
{
    DocumentRules &rules = DocumentRules::of(m_dm);
    QString english = rules.lastFailure(false);
    QString arabic = rules.lastFailure(true);
    if (english.isEmpty() && t) {
        english = t->lastError().english;
        arabic = t->lastError().arabic;
    }
    if (english.isEmpty()) {
        english = QStringLiteral("The lines could not be stored; the document was left as it was.");
        arabic = QStringLiteral("تعذر حفظ الأسطر؛ بقي المستند كما كان.");
    }
    fail(english, arabic);
}

// The failure is cleared first, so each action reports only its own. A tab other than Sale or
// Purchases leaves the header null and fails with the "no stored document" text. The header must
// be open and on a row that is not pending. The line table is opened here if it is closed.
bool BillUtilities::currentDocument(int tab, Table **header, Table **lines)
{
    DocumentRules &rules = DocumentRules::of(m_dm);
    fail(QString(), QString());
    *header = nullptr;
    *lines = nullptr;
    if (tab == TabPage::Sale) {
        *header = rules.headerTable(rules.saleKind());
        *lines = rules.lineTable(rules.saleKind());
    } else if (tab == TabPage::Purchases) {
        *header = rules.headerTable(DocKind::Purchase);
        *lines = rules.lineTable(DocKind::Purchase);
    }
    Table *h = *header;
    if (!h || !h->isActive() || h->currentRow() < 0 || h->isPendingRow(h->currentRow())) {
        fail(QStringLiteral("There is no stored document to take the lines."),
             QStringLiteral("لا يوجد مستند محفوظ لهذه الأسطر."));
        return false;
    }
    if (!(*lines)->isActive() && !(*lines)->open()) {
        failFrom(*lines);
        return false;
    }
    return true;
}

// An unlocked decision refuses nothing; a locked one passes its own two texts on as the failure.
bool BillUtilities::refusedByLock(int tab)
{
    const PrevDataLock::Decision d = PrevDataLock::forTab(m_dm, tab);
    if (!d.locked)
        return false;
    fail(d.english, d.arabic);
    return true;
}

// ---------------------------------------------------------------------------
// copy and paste

int BillUtilities::CopyMenuClick()
{
    const AppState &s = m_dm.appState();
    Table *header = nullptr;
    Table *lines = nullptr;
    if (!currentDocument(s.CurrentTab, &header, &lines))
        return -1;
    // Every row is emptied before copying, so a shorter copy leaves no lines from an earlier one
    // behind.
    for (QStringList &row : m_copySG)
        row = QStringList(CopyColumns, QString());
    // A negative DecimalCount is treated as 0 decimals.
    const int decimals = std::max(0, s.DecimalCount);
    int n = 0;
    // Pending rows are skipped, and copying stops after 50 stored lines even when the document has
    // more.
    for (int row = 0; row < lines->rowCount() && n < CopyRows; ++row) {
        if (lines->isPendingRow(row))
            continue;
        QStringList &out = m_copySG[size_t(n++)];
        out[ColItemCode] = lines->valueAt(row, ItemCode).toString();
        out[ColDiscription] = lines->valueAt(row, Discription).toString();
        out[ColKind] = lines->valueAt(row, Kind).toString();
        out[ColSize] = lines->valueAt(row, Size).toString();
        // Quantity and rate are kept as text made by AmountRounding::fixed with the currency's
        // decimals; paste turns them back into numbers.
        out[ColQuantity] = AmountRounding::fixed(lines->valueAt(row, Quantity).toDouble(), decimals);
        out[ColRate] = AmountRounding::fixed(lines->valueAt(row, Rate1).toDouble(), decimals);
    }
    // A line without an item code ends what a paste takes.
    return copiedLines();
}

int BillUtilities::PasteMenuClick()
{
    AppState &s = m_dm.appState();
    DocumentRules &rules = DocumentRules::of(m_dm);
    const int tab = s.CurrentTab;
    Table *header = nullptr;
    Table *lines = nullptr;
    if (!currentDocument(tab, &header, &lines) || refusedByLock(tab))
        return -1;
    // An empty buffer returns 0 before any table is touched or a unit is begun.
    const int count = copiedLines();
    if (count == 0)
        return 0;

    // What the header shows while it is being edited comes back after a
    // failure (the stored row comes back by itself).
    const bool headerEditing = header->state() == Table::State::Edit;
    // Read before the paste, so the shown total can be put back if the paste fails while the
    // header is being edited.
    const QVariant oldTotal = header->value(TotalAmount);

    // The page control is hidden meanwhile: the bill's catalogue look-up of
    // a typed code stays out, the line keeps the copied description.
    FlagScope hidden(s.Screen.TNoteVisible, false);
    lines->disableControls();
    rules.clearFailure();
    bool ok = true;
    // When no unit can be begun, the controls are enabled again and -1 is returned with nothing
    // changed.
    Transaction unit(m_dm.database());
    if (!unit.isActive()) {
        fail(QStringLiteral("The books are in use on another workstation; try again."),
             QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى."));
        lines->enableControls();
        return -1;
    }
    // Moving to the last line stores a line being typed or drops an
    // untouched new one.
    if (lines->isEditing() && !lines->isModified())
        lines->cancel();
    // p starts at the number of the last line, or 0 for an empty document. So with a last line of
    // 7 and three copied lines, the pasted lines get 8, 9 and 10.
    ok = lines->last();
    int p = ok && lines->currentRow() >= 0 ? lines->asInt(No) : 0;
    for (int row = 0; ok && row < count; ++row) {
        const QStringList &c = m_copySG[size_t(row)];
        // Thousands separators are removed before the conversion: "1,250.50" becomes 1250.5. A
        // text that is not a number gives 0.
        auto number = [](QString text) { return text.remove(QLatin1Char(',')).toDouble(); };
        ++p;
        // Quantity and Rate1 get 1 and 0 first, but the copied values are set after the item code,
        // so they are the values the line posts with. The chain stops at the first step that
        // fails, or at a post after which the rules hold a failure.
        ok = lines->append() && lines->setValue(No, p) && lines->setValue(Quantity, 1.0) && lines->setValue(Rate1, 0.0)
             && lines->setValue(ItemCode, c[ColItemCode]) && lines->setValue(Discription, c[ColDiscription])
             && lines->setValue(Kind, c[ColKind]) && lines->setValue(Size, c[ColSize])
             && lines->setValue(Quantity, number(c[ColQuantity])) && lines->setValue(Rate1, number(c[ColRate]))
             && lines->post() && rules.lastFailure(false).isEmpty();
    }
    // Only the Sale tab's totals are worked out here, inside the same unit, so a failing total
    // also undoes the pasted lines.
    if (ok && tab == TabPage::Sale)
        ok = rules.FindSumBtnSaleClick();
    if (ok)
        ok = unit.commit();
    // failFrom runs before the rollback so it reads the failing step's message. Lines are then
    // cancelled and refreshed to show what is stored; the header either gets its old shown total
    // back or is refreshed.
    if (!ok) {
        failFrom(lines);
        unit.rollback();
        if (lines->isEditing())
            lines->cancel();
        lines->refresh();
        if (headerEditing && header->isEditing())
            header->setValue(TotalAmount, oldTotal);
        else if (!header->isEditing())
            header->refresh();
    }
    // Controls are enabled again on both paths before returning.
    lines->enableControls();
    if (!ok)
        return -1;
    if (lines->rowCount() > 0)
        lines->last();
    return count;
}

// ---------------------------------------------------------------------------
// renumbering

bool BillUtilities::ReNumSClick() { return renumber(TabPage::Sale, true); }

bool BillUtilities::ReNumIClick() { return renumber(TabPage::Purchases, false); }

// Pending edits are settled first: an untouched line is dropped and a typed one is posted, so its
// number takes part. A failed post refuses the renumbering before anything is disabled.
bool BillUtilities::renumber(int tab, bool twoPasses)
{
    AppState &s = m_dm.appState();
    Table *header = nullptr;
    Table *lines = nullptr;
    if (!currentDocument(tab, &header, &lines) || refusedByLock(tab))
        return false;
    if (lines->isEditing() && !lines->isModified())
        lines->cancel();
    if (lines->isEditing() && !lines->post()) {
        failFrom(lines);
        return false;
    }
    // The filter is switched off so every line is seen and renumbered; the old state is
    // remembered.
    const bool wasFiltered = lines->isFiltered();
    FlagScope hidden(s.Screen.TNoteVisible, false);
    FlagScope bulk(s.BulkLineEdit, true);
    lines->disableControls();
    lines->setFiltered(false);
    DocumentRules::of(m_dm).clearFailure();

    bool ok = true;
    Transaction unit(m_dm.database());
    // A unit that cannot begin only sets ok to false. The code below still refreshes the lines and
    // enables the controls again.
    if (!unit.isActive()) {
        fail(QStringLiteral("The books are in use on another workstation; try again."),
             QStringLiteral("الدفاتر مستخدمة على جهاز آخر؛ حاول مرة أخرى."));
        ok = false;
    }
    // The order is taken once, before any number changes, so later edits do not change which line
    // gets which number.
    QList<LineRef> order = linesInKeyOrder(*lines);
    // A line that is gone counts as done, and a line that already has the number is not edited.
    // line.no is updated so the second pass can still find the row by its new number.
    auto setNo = [&](LineRef &line, int no) {
        if (!goToLine(*lines, line))
            return true;   // taken away by a line rule meanwhile
        if (lines->asInt(No) == no)
            return true;
        if (!(lines->edit() && lines->setValue(No, no) && lines->post()))
            return false;
        line.no = no;
        return true;
    };
    if (ok && twoPasses) {
        // Numbers above every number in use first, so that exchanging two
        // numbers never meets a duplicate key.
        int top = 1000;
        for (int row = 0; row < lines->rowCount(); ++row)
            top = std::max(top, lines->valueAt(row, No).toInt());
        for (int i = 0; ok && i < order.size(); ++i)
            ok = setNo(order[i], top + 1 + i);
    }
    for (int i = 0; ok && i < order.size(); ++i)
        ok = setNo(order[i], i + 1);
    if (ok)
        ok = unit.commit();
    if (!ok) {
        // An earlier failure, such as the busy text, is kept rather than overwritten.
        if (m_failureEnglish.isEmpty())
            failFrom(lines);
        unit.rollback();
        if (lines->isEditing())
            lines->cancel();
    }
    // Lines are refreshed on both paths. For the purchases renumbering the filter is set back
    // after moving to the last line, and the cursor ends on the first line.
    lines->refresh();
    if (!twoPasses) {
        lines->last();
        lines->setFiltered(wasFiltered);
    }
    lines->first();
    lines->enableControls();
    return ok;
}
