// The item catalogue as a list that prints and exports without a window:
// the Codes tab's search, then the rows its grid shows.

#include "data/AppState.h"
#include "data/DataModule.h"
#include "data/Table.h"
#include "documents/ItemCatalogue.h"
#include "printing/ListRegistry.h"
#include "printing/ListTable.h"

namespace {

Result itemsList(TDbForm &dm, const ListRequest &request, ListTable &out)
{
    Table &codes = *dm.CodeTable;
    const bool arabic = dm.appState().MyArabic;
    const bool searching = request.has(QStringLiteral("--prefix"));
    // A closed catalogue is opened first, and search returns -1 only when it is still not open.
    // Without --prefix the filter is switched off and the whole catalogue is listed; with it, the
    // value is upper-cased before it becomes the prefix.
    if ((!codes.isActive() && !codes.open())
        || ItemCatalogue::search(codes, searching, ItemCatalogue::searchText(request.value(QStringLiteral("--prefix"))))
               < 0)
        return Result::failure(codes.lastError().english, codes.lastError().arabic);
    const QStringList &fields = ItemCatalogue::gridFields();
    out.columns = ListTables::columnsOf(
        codes, fields, ListTables::gridTitles(QStringLiteral("TStoreForm-CodesTab"), QStringLiteral("CodeGRD1"), arabic),
        dm.appState().DecimalCount > 0 ? dm.appState().DecimalCount : 2);
    if (!ListTables::readRows(codes, fields, out.rows))
        return Result::failure(codes.lastError().english, codes.lastError().arabic);
    // IsService is always one of gridFields(), so the index is valid. Its column becomes text
    // because each boolean is replaced by a word in the reader's language.
    const int service = int(fields.indexOf(QStringLiteral("IsService")));
    out.columns[service].kind = ListColumn::Kind::Text;
    for (QVariantList &row : out.rows)
        row[service] = row[service].toBool() ? (arabic ? QStringLiteral("نعم") : QStringLiteral("Yes"))
                                             : (arabic ? QStringLiteral("لا") : QStringLiteral("No"));
    out.title = arabic ? QStringLiteral("ترميز العناصر") : QStringLiteral("Item Codes ");
    out.rightToLeft = arabic;
    // The footer counts the rows that passed the search, not the whole catalogue.
    const Notice count = ListTables::countFooter(out.rowCount());
    out.footer = arabic ? count.arabic : count.english;
    return Result::success().set(QStringLiteral("Rows"), out.rowCount());
}

// Registers itemsList under the name "items", with --prefix as its only option.
ListRegistration items({QStringLiteral("items"), {QStringLiteral("--prefix")}, {}, &itemsList});

} // namespace
