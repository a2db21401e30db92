#pragma once
#include <QString>

class SqlRunner;

// A first-number option (FirstBillNo …) matters only while its year holds
// no document of that kind: true when the bound year's table `yearTable`
// holds no row, false when there is no bound year or the table cannot be
// read, so that a first number is never opened on doubt (the failing
// statement is in the SQL runner's log).
bool firstNumberMayChange(SqlRunner &sql, const QString &yearTable);
