#include "app/TableSwitch.h"

#include "app/Session.h"
#include "data/DataModule.h"
#include "data/SqlDialect.h"
#include "data/Table.h"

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
    for (const auto &[object, nameColumn] : statementObjects()) {
        Table *t = dm.table(object);
        if (!t || !t->isBound())
            continue;
        const QString name = t->sqlName();
        if (!name.isEmpty())
            session.sql.DoSql(QStringLiteral("DELETE FROM %1 WHERE %2 = ?")
                                  .arg(name, session.db.dialect().identifier(nameColumn)),
                              {QStringLiteral("    ")});
    }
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
