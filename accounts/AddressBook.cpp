/*
 * Gives the address book its search, its party filter and the rules attached to AddressTable.
 * search() and followParty() both work by setting a TableFilter on the table and switching
 * filtering on or off. attachRules() hooks a field-change handler and two event hooks onto the
 * table once, and the static registration at the end hands attachRules to the rule registry under
 * its key.
 */
#include "accounts/AddressBook.h"

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/PrefixSearch.h"
#include "data/RuleRegistry.h"
#include "data/Table.h"

namespace AddressBook {

const QStringList &fields()
{
    // One list serves both the grid's columns and the blank-entry test of the BeforePost hook.
    static const QStringList f = {QStringLiteral("Name"), QStringLiteral("Telno1"), QStringLiteral("Telno2"),
                                  QStringLiteral("Fax"), QStringLiteral("Adress")};
    return f;
}

bool isNumberSearch(const QString &text)
{
    if (text.isEmpty())
        return false;
    // Only ASCII digits count: "0551234" is a number search, "055-1234" a name search.
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

TableFilter searchFilter(const QString &text)
{
    if (text.isEmpty())
        return {};
    return PrefixSearch::filter(isNumberSearch(text) ? QStringLiteral("Telno1") : QStringLiteral("Name"), text);
}

bool search(Table &address, const QString &text)
{
    const TableFilter f = searchFilter(text);
    // An empty text turns filtering off, so the whole book shows again.
    if (f.isEmpty())
        return address.setFiltered(false);
    if (!address.setFilter(f))
        return false;
    return address.setFiltered(true);
}

TableFilter partyFilter(const QString &name) { return TableFilter::equals(QStringLiteral("Name"), name); }

bool followParty(Table &address, const QString &name)
{
    if (!address.setFilter(partyFilter(name)))
        return false;
    return address.setFiltered(true);
}

void attachRules(TDbForm &dm)
{
    Table *t = dm.AddressTable;
    // The property marks the table once rules are attached, so a second call adds no second set of
    // hooks.
    if (!t || t->property("addressBookRules").toBool())
        return;
    t->setProperty("addressBookRules", true);
    AppState &state = dm.appState();

    // AddressTableTelno1Change
    t->onFieldChange(QStringLiteral("Telno1"), [&state](Table &table, const QString &) {
        // Only an entry being edited whose Name is still blank takes the current party's name; a
        // name already typed is never overwritten.
        if (!table.isEditing() || !table.asString(QStringLiteral("Name")).isEmpty())
            return;
        if (table.asString(QStringLiteral("Telno1")).isEmpty() || state.CurrentParty.isEmpty())
            return;
        table.setValue(QStringLiteral("Name"), state.CurrentParty);
    });

    // A new entry with nothing typed in it is not an entry: it is dropped
    // rather than stored (a stored blank would hold the blank key, and the
    // next blank would be refused as a duplicate).
    t->addHook(Table::Event::BeforePost, [](Table &table) {
        if (table.state() != Table::State::Insert)
            return;
        for (const QString &field : fields())
            if (!table.asString(field).trimmed().isEmpty())
                return;
        table.cancel();
    });

    // AddressTableBeforeClose
    t->addHook(Table::Event::BeforeClose, [](Table &table) {
        if (!table.isEditing() || !table.isModified())
            return;
        // When the pending entry cannot be saved, the close is aborted with the table's own error
        // messages.
        if (!table.post()) {
            const TableError e = table.lastError();
            table.abort(e.english, e.arabic);
        }
    });
}

} // namespace AddressBook

namespace {
// Registered when the program loads, so the rule registry can attach these rules by the key
// "accounts.addressbook".
const RuleRegistration addressBookRules(QStringLiteral("accounts.addressbook"), &AddressBook::attachRules);
} // namespace
