#include "app/TableSwitch.h"

#include "app/Session.h"
#include "data/DataModule.h"
#include "data/SqlDialect.h"
#include "data/Table.h"

#include <QSet>

namespace {

// The statement objects the accounts tab seeds with a placeholder row, with
// their name column.
const QList<QPair<QString, QString>> &statementObjects()
{
    static const QList<QPair<QString, QString>> objects = {
        {"ThSTB", "Company"}, {"ThITB", "Company"}, {"ThTTb", "Company"}, {"ThFTB", "Company"},
        {"ThPTb", "Name"},    {"ThCTB", "Name"},    {"ThOTB", "Name"}};
    return objects;
}

} // namespace

namespace TableSwitch {

bool closeAll(TDbForm &dm) { return dm.closeAll(); }

void rebuildPayCopies(Session &session)
{
    if (!session.state.RebuildPayCopies)
        return;
    session.state.RebuildPayCopies = false;
    const TableRef work = Database::working(QStringLiteral("PayOpt"));
    session.creator.DelTable(work);
    session.creator.createWithLayout(work, QStringLiteral("PayOpt"), TableScope::Work);
    session.sql.DoSql(QStringLiteral("INSERT INTO %1 SELECT * FROM %2")
                          .arg(session.db.sqlName(work), session.db.sqlName(session.db.shared(QStringLiteral("PayOpt")))));
    const TableRef sums = Database::working(QStringLiteral("PaySum"));
    session.creator.DelTable(sums);
    session.creator.createWithLayout(sums, QStringLiteral("PaySum"), TableScope::Work);
}

void removeStatementPlaceholders(Session &session, TDbForm &dm)
{
    // The placeholders are rare (an accounts tab left them), and these are
    // the year's document tables every workstation writes to: one read asks
    // whether any is there, and only the tables that hold one are written.
    const QString placeholder = QStringLiteral("    ");
    QStringList present, deletes;
    QVariantList binds;
    for (const auto &[object, nameColumn] : statementObjects()) {
        Table *t = dm.table(object);
        if (!t || !t->isBound())
            continue;
        const QString name = t->sqlName();
        if (name.isEmpty())
            continue;
        const QString where = QStringLiteral("%1 WHERE %2 = ?").arg(name, session.db.dialect().identifier(nameColumn));
        present << QStringLiteral("SELECT %1 WHERE EXISTS (SELECT 1 FROM %2)").arg(present.size()).arg(where);
        deletes << QStringLiteral("DELETE FROM %1").arg(where);
        binds << placeholder;
    }
    if (present.isEmpty())
        return;
    bool asked = false;
    QSet<int> holding;
    for (const QVariant &v : session.sql.column(present.join(QStringLiteral(" UNION ALL ")), binds, &asked))
        holding.insert(v.toInt());
    // A question that failed is in the log; every table is then cleared.
    for (int i = 0; i < deletes.size(); ++i)
        if (!asked || holding.contains(i))
            session.sql.DoSql(deletes[i], {placeholder});
}

QStringList open(TDbForm &dm, const QStringList &objects)
{
    QStringList failed;
    for (const QString &object : objects) {
        Table *t = dm.table(object);
        if (t && t->isBound() && !t->open())
            failed << object;
    }
    return failed;
}

} // namespace TableSwitch
