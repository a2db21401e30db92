#pragma once
#include <QString>

class Database;
class SqlRunner;
class TableCreator;
struct AppState;

namespace NewYear {

// The year a new build creates, starting from `openYear`: the first year
// upward without a database; when the year before that has none either, the
// current calendar year.
int yearToBuild(const QString &dataPath, int openYear, int currentYear);

// Builds the very first year of a data directory: the eighteen tables and the
// four reserved old-debt rows dated 1 January. The year is built in a
// scratch folder and moved into place only when complete, so a failure never
// leaves a half-built year that counts as existing. Returns false with a
// message on failure.
bool buildFirstYear(Database &db, SqlRunner &sql, TableCreator &creator, int year, QString *error = nullptr);

} // namespace NewYear
