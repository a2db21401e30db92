// renumber: the lines of one document numbered 1, 2, ... in their order, as
// the renumber buttons of the Sale and Purchases tabs do it.

#include "cli/CliBooks.h"
#include "cli/CliSupport.h"
#include "documents/BillUtilities.h"

namespace {

// The document is made current through showDocument before the renumber click runs, and a document
// that cannot be shown reports its reason. A purchase uses ReNumIClick; every other kind (bill,
// price, to-us or from-us) uses ReNumSClick. Lines= is the record count of that kind's line table
// afterwards.
int runRenumber(CliContext &ctx)
{
    CliDocument doc;
    if (const int usage = takeCliDocument(ctx, doc))
        return usage;

    CliBooks books;
    if (!books.open(ctx))
        return 1;
    QString why;
    if (!showDocument(books, doc, &why))
        return CliSupport::failure(ctx, why);
    BillUtilities &bills = BillUtilities::of(*books.dm);
    const bool ok = doc.kind == DocKind::Purchase ? bills.ReNumIClick() : bills.ReNumSClick();
    if (!ok)
        return CliSupport::failure(ctx, bills.lastFailure(books.state.MyArabic));
    ctx.out << "Lines=" << DocumentRules::of(*books.dm).lineTable(doc.kind)->recordCount() << "\n";
    return 0;
}

CliRegistration reg({.name = QStringLiteral("renumber"),
                     .arguments = QStringLiteral("--kind bill|price|to-us|from-us|purchase NUMBER [--company NAME]"),
                     .summary = QStringLiteral("numbers the lines of a document 1, 2, ... in their order"),
                     .data = CliData::Books,
                     .year = CliYear::Existing,
                     .takesArguments = true,
                     .handler = &runRenumber});

} // namespace
