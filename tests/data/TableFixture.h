#pragma once
#include "data/AppState.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"

#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

// A fresh data directory in a temporary folder with every shared, year and
// working table created by the program's own creators.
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
        db.setDataPath(state.DataPath);
        creator.CreateData();
        creator.CreatAllNewTables(db.yearDir(Year));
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
    // One column of every stored row, in row order.
    QVariantList column(const TableRef &ref, const QString &col, const QString &orderBy = QStringLiteral("rowid"))
    {
        QVariantList out;
        QSqlQuery q(db.connection());
        if (q.exec(QStringLiteral("SELECT \"%1\" FROM %2 ORDER BY %3").arg(col, db.sqlName(ref), orderBy)))
            while (q.next())
                out << q.value(0);
        return out;
    }
};
