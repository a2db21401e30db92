// Table: the event hooks callers register, and the signals that keep bound
// views in step with the rows.

#include "data/Table.h"

#include "data/TableInternals.h"

#include <exception>

using TableInternals::settingsKey;

// ---------------------------------------------------------------------------
// events

int Table::addHook(Event event, Hook hook)
{
    // Ids come from one counter shared with onFieldChange and onFieldText. That makes an id unique
    // across all three hook kinds, so removeHook can find it without knowing which kind it was.
    const int id = m_nextHookId++;
    m_hooks[int(event)].append({id, std::move(hook)});
    return id;
}

int Table::onFieldChange(const QString &field, FieldHook hook)
{
    const int id = m_nextHookId++;
    m_changeHooks[settingsKey(field)].append({id, std::move(hook)});
    return id;
}

int Table::onFieldText(const QString &field, TextHook hook)
{
    const int id = m_nextHookId++;
    m_textHooks[settingsKey(field)].append({id, std::move(hook)});
    return id;
}

void Table::removeHook(int id)
{
    // Every event list and every field list is scanned. An id that is not found does nothing, and
    // because the counter only grows, a removed id never matches a later hook.
    for (auto &list : m_hooks)
        list.removeIf([id](const HookEntry &e) { return e.id == id; });
    for (auto &list : m_changeHooks)
        list.removeIf([id](const FieldHookEntry &e) { return e.id == id; });
    for (auto &list : m_textHooks)
        list.removeIf([id](const TextHookEntry &e) { return e.id == id; });
}

// abort only records the request and its two messages. runBefore and runAfter check m_abort after
// each hook returns, so a hook stops the chain by calling this rather than by returning a value.
void Table::abort(const QString &english, const QString &arabic)
{
    m_abort = true;
    m_abortEnglish = english;
    m_abortArabic = arabic;
}

bool Table::runBefore(Event e)
{
    // Clearing the flag and messages first means an abort left over from an earlier run cannot
    // cancel this one.
    m_abort = false;
    m_abortEnglish.clear();
    m_abortArabic.clear();
    // The hook list is taken by value, so a hook that adds or removes hooks while running does not
    // disturb this loop.
    const auto hooks = m_hooks.value(int(e));
    for (const auto &h : hooks) {
        try {
            h.hook(*this);
        } catch (const std::exception &ex) {
            // An exception from a hook becomes an abort carrying its what() text, so it never
            // reaches the caller of runBefore.
            abort(QString::fromLocal8Bit(ex.what()));
        } catch (...) {
            abort();
        }
        // The first hook that aborts or throws stops the ones registered after it.
        if (m_abort)
            break;
    }
    if (!m_abort)
        return true;
    // The flag is reset before reporting and the messages are cleared only after fail() has run,
    // leaving no pending abort on return.
    m_abort = false;
    fail(TableError::Aborted);
    m_abortEnglish.clear();
    m_abortArabic.clear();
    return false;
}

// Runs the event's hooks in registration order, as runBefore does, returning false with
// TableError::Aborted at the first hook that aborts or throws.
bool Table::runAfter(Event e)
{
    m_abort = false;
    m_abortEnglish.clear();
    m_abortArabic.clear();
    bool ok = true;
    const auto hooks = m_hooks.value(int(e));
    for (const auto &h : hooks) {
        try {
            h.hook(*this);
        } catch (const std::exception &ex) {
            abort(QString::fromLocal8Bit(ex.what()));
        } catch (...) {
            abort();
        }
        if (m_abort) {
            // The remaining hooks would build on what failed.
            m_abort = false;
            fail(TableError::Aborted);
            ok = false;
            break;
        }
    }
    m_abortEnglish.clear();
    m_abortArabic.clear();
    return ok;
}

// ---------------------------------------------------------------------------
// views

void Table::disableControls() { ++m_disableCount; }

void Table::enableControls()
{
    // Disable calls nest, and an enable with no matching disable is ignored. Only the call that
    // brings the count back to zero emits anything: disable, disable, enable leaves the count at 1
    // and views still waiting.
    if (m_disableCount == 0 || --m_disableCount > 0)
        return;
    // A pending silent reset outranks plain row changes. The views rebuild everything anyway, so
    // the changed flag is dropped too.
    if (m_silentReset) {
        m_silentReset = false;
        m_changedWhileDisabled = false;
        emit rowsReset();
    } else if (m_changedWhileDisabled) {
        m_changedWhileDisabled = false;
        emit allRowsChanged();
    }
    // Sent on every final enable, so views pick up a cursor that moved while they were not live.
    emit currentRowChanged(m_cur);
}

void Table::beginSilentReset()
{
    // Only the first structural change while views are not live emits rowsAboutToReset. The
    // matching rowsReset waits for enableControls, so views see one pair however many inserts,
    // removes or moves happened.
    if (m_silentReset)
        return;
    m_silentReset = true;
    emit rowsAboutToReset();
}

void Table::notifyAboutToReset()
{
    // m_countKept is set to -1 here and in the other change notices, but not for a move, which
    // leaves the set of rows as it was.
    m_countKept = -1;
    if (!viewsLive())
        return beginSilentReset();
    emit rowsAboutToReset();
}

void Table::notifyReset()
{
    if (viewsLive())
        emit rowsReset();
}

void Table::notifyAboutToInsert(int row, int count)
{
    m_countKept = -1;
    if (!viewsLive())
        return beginSilentReset();
    // Signals carry an inclusive last row: inserting 3 rows at 5 announces rows 5 to 7.
    emit rowsAboutToBeInserted(row, row + count - 1);
}

void Table::notifyInserted(int row, int count)
{
    if (viewsLive())
        emit rowsInserted(row, row + count - 1);
}

void Table::notifyAboutToRemove(int row)
{
    m_countKept = -1;
    if (!viewsLive())
        return beginSilentReset();
    // Rows are removed one at a time, so first and last are the same row.
    emit rowsAboutToBeRemoved(row, row);
}

void Table::notifyRemoved(int row)
{
    if (viewsLive())
        emit rowsRemoved(row, row);
}

void Table::notifyAboutToMove(int from, int to)
{
    if (!viewsLive())
        return beginSilentReset();
    emit rowAboutToBeMoved(from, to);
}

void Table::notifyMoved(int from, int to)
{
    if (viewsLive())
        emit rowMoved(from, to);
}

void Table::notifyRowChanged(int row)
{
    m_countKept = -1;
    if (!viewsLive()) {
        // Row edits while views are not live only set a flag. enableControls turns it into one
        // allRowsChanged instead of one signal per row.
        m_changedWhileDisabled = true;
        return;
    }
    // With views live, a negative row (no current row) sends nothing.
    if (row >= 0)
        emit rowChanged(row);
}

void Table::notifyCurrent()
{
    if (!viewsLive()) {
        m_changedWhileDisabled = true;
        return;
    }
    emit currentRowChanged(m_cur);
}

void Table::setState(State s)
{
    m_countKept = -1;
    // m_countKept is reset even when the state is unchanged; stateChanged fires only on an actual
    // change.
    if (m_state == s)
        return;
    m_state = s;
    emit stateChanged(s);
}
