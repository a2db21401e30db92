/*
 * Builds a data directory under the fixture's temporary folder: config and data paths go into
 * state, the test engine prepares the folder, and a Session creates the shared data before each
 * requested year is built with the first-year build.
 */
#include "DataDirFixture.h"

#include "TestEngine.h"

#include "data/NewYear.h"

#include <QDir>

DataDirFixture::DataDirFixture(QList<int> years)
{
    m_dataPath = m_dir.path() + QStringLiteral("/data/");
    QDir().mkpath(configDir());
    state.ConfigDir = configDir();
    state.DataPath = m_dataPath;
    TestEngine::prepareDataDir(m_dataPath);
    session = std::make_unique<Session>(state);
    session->CreateData();
    for (int y : years)
        addYear(y);
}

bool DataDirFixture::addYear(int year)
{
    return NewYear::buildFirstYear(session->db, session->sql, session->creator, year).ok;
}

bool DataDirFixture::exec(int year, const QString &table, const QString &sqlWithTable, const QVariantList &values)
{
    // The %1 in sqlWithTable is replaced by the SQL name of that year's table.
    const QString name = session->db.sqlName(session->db.yearOf(year, table));
    return session->sql.DoSql(sqlWithTable.arg(name), values);
}
