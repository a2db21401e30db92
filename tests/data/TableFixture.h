#pragma once
#include "data/AppState.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"

#include "TestEngine.h"

#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

// A fresh data directory in a temporary folder with every shared, year and
// working table created by the program's own creators, on the run's engine.
struct TableFixture {
    static constexpr int Year = 2024;

    QTemporaryDir dir;
    AppState state;
    Database db;
    SqlRunner sql{db};
    TableCreator creator{db, sql, state};

    TableFixture()
    {
        state.DecimalCount = 2;
        state.DataPath = dir.path() + QStringLiteral("/data/");
        TestEngine::prepareDataDir(state.DataPath);
        db.setDataPath(state.DataPath);
        creator.CreateData();
        creator.CreatAllNewTables(db.yearDir(Year));
        QDir().mkpath(db.yearDir(Year));   // the year's text files, on a server too
        db.bindYear(Year);
        creator.CreateTemp();
        for (const TableDef *def : Catalogue::tablesOf(TableScope::Work))
            creator.createWorkingIfMissing(def->name);
    }

    TableRef year(const char *table) const { return db.yearOf(Year, QString::fromLatin1(table)); }
    TableRef shared(const char *table) const { return db.shared(QString::fromLatin1(table)); }

    // Runs SQL with "%1" standing for the table's name; values bound.
    bool exec(const TableRef &ref, const QString &sqlWithTable, const QVariantList &values = {})
    {
        return sql.DoSql(sqlWithTable.arg(db.sqlName(ref)), values);
    }
    int count(const TableRef &ref, const QString &where = QString(), const QVariantList &values = {})
    {
        QString text = QStringLiteral("SELECT count(*) FROM %1").arg(db.sqlName(ref));
        if (!where.isEmpty())
            text += QStringLiteral(" WHERE ") + where;
        return sql.scalar(text, values).toInt();
    }
    // One column of every stored row, by `orderBy`, or by the table's key
    // (the order rows were stored in for a table without one).
    QVariantList column(const TableRef &ref, const QString &col, const QString &orderBy = QString())
    {
        QVariantList out;
        QSqlQuery q(db.connection());
        const QString text = QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                                 .arg(db.dialect().identifier(col), db.sqlName(ref), orderBy.isEmpty() ? rowOrder(ref) : orderBy);
        if (!q.exec(text))
            qWarning("%s: %s", qPrintable(text), qPrintable(q.lastError().text()));
        while (q.next())
            out << q.value(0);
        return out;
    }
    // A trigger that refuses `event` ("INSERT", "UPDATE", "UPDATE OF col",
    // "DELETE") on a table, for the rows `condition` picks (NEW./OLD. as in
    // SQL; every row when empty): a write that fails inside the engine.
    bool refuseWrites(const TableRef &ref, const QString &event, const QString &condition = QString())
    {
        static int count = 0;
        const QString name = QStringLiteral("refuse_%1").arg(++count);
        const QString table = db.sqlName(ref);
        const QString schema = table.section(QLatin1Char('.'), 0, 0);
        if (!db.isServer()) {
            const QString when = condition.isEmpty() ? QString() : QStringLiteral(" WHEN ") + condition;
            return sql.DoSql(QStringLiteral("CREATE TRIGGER %1.%2 BEFORE %3 ON %4%5 BEGIN SELECT RAISE(ABORT, 'refused'); END")
                                 .arg(schema, name, event, SqlDialect::quoteIdentifier(ref.table), when));
        }
        const QString test = condition.isEmpty() ? QStringLiteral("TRUE") : condition;
        return sql.DoSql(QStringLiteral("CREATE FUNCTION %1.%2() RETURNS trigger LANGUAGE plpgsql AS $f$ BEGIN "
                                        "IF %3 THEN RAISE EXCEPTION 'refused'; END IF; "
                                        "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF; RETURN NEW; END $f$")
                             .arg(schema, name, test))
               && sql.DoSql(QStringLiteral("CREATE TRIGGER %1 BEFORE %2 ON %3 FOR EACH ROW EXECUTE FUNCTION %4.%1()")
                                .arg(name, event, table, schema));
    }
    // The table's key columns, or the engine's row identity for a table
    // without a key.
    QString rowOrder(const TableRef &ref, bool descending = false) const
    {
        const TableDef *def = Catalogue::find(ref.table);
        QStringList cols = def && !def->primaryKey.isEmpty() ? def->primaryKey : QStringList{db.dialect().rowIdentityColumn()};
        if (descending)
            for (QString &c : cols)
                c += QStringLiteral(" DESC");
        return cols.join(QLatin1Char(','));
    }
};
