#pragma once
#include "app/Session.h"

#include <QTemporaryDir>
#include <memory>

// A fresh data directory in a temporary folder, with the shared tables and
// any years asked for, opened through a Session as the program opens it,
// on the run's engine.
class DataDirFixture {
public:
    explicit DataDirFixture(QList<int> years = {});

    QString dataPath() const { return m_dataPath; }
    QString configDir() const { return m_dir.path() + QStringLiteral("/config"); }
    AppState state;
    std::unique_ptr<Session> session;

    // Builds a year (first-year build) in the data directory.
    bool addYear(int year);
    // Runs one statement on a year table, values bound.
    bool exec(int year, const QString &table, const QString &sqlWithTable, const QVariantList &values = {});

private:
    QTemporaryDir m_dir;
    QString m_dataPath;
};
