#pragma once
#include "data/AppState.h"
#include "data/Database.h"
#include "data/Diagnostics.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"
#include "data/YearStore.h"

#include <QString>
#include <functional>

// The books one program has open: the application state, the connection,
// the SQL executor and the table creators, with the start-up steps that do
// not need a window (data directory, year discovery, binding). The main
// window and morvane-cli drive the same object.
class Session {
public:
    explicit Session(AppState &state);

    AppState &state;
    // Every failing statement and table error of these books, for the
    // window's SqlErrorMemo and the command line's standard error.
    Diagnostics diagnostics;
    Database db;
    SqlRunner sql;
    TableCreator creator;

    // Hooks for the data module: bind the table objects after the shared
    // tables / the year are bound.
    std::function<void()> bindSharedObjects;
    std::function<void()> bindYearObjects;

    // A data directory given on the command line wins over "DPath.yyy".
    QString forcedDataPath;

    // "DPath.yyy" in the per-user configuration folder: one line, DataPath,
    // in UTF-8 so that any folder name reads back as written (a file of an
    // older version, in the Windows Arabic code page, is still read). The
    // path read always ends with a separator.
    QString dpathFile() const;
    bool dpathFileExists() const;
    QString readDPath() const;
    bool SaveDPath(QString *error = nullptr) const;
    static QString decodeDPath(const QByteArray &bytes);

    static bool endsWithSeparator(const QString &path);
    static bool looksLikeNetworkPath(const QString &path);
    // A data directory is bound only when it ends with a separator and holds
    // the item catalogue.
    static bool holdsSharedTables(const QString &path);

    // The data-directory change: binds `path` when it is usable and returns
    // whether it did; otherwise DataPath keeps its value.
    bool changeDataPath(const QString &path);

    // Year discovery around state.OpenYear.
    void FindYears();
    // The binding of the data directory and the year in state.OpenYear.
    void ChangeDataDir();
    // Rewrites "temp/codes.txt" with every item code in catalogue order and
    // returns them for the pick lists (also kept in itemCodes). A file that
    // could not be written is said in pickListNotice.
    QStringList ChangePickList();
    QStringList itemCodes;   // as the last binding or ChangePickList found them
    // Why the last ChangePickList (and so the last binding) could not write
    // "temp/codes.txt", naming it; empty when it was written.
    YearStore::Notice pickListNotice;

    QString yearDir() const { return db.yearDir(state.OpenYear); }

    // What the last binding found wrong and mended (a year lacking some of
    // its tables, which were created again empty); empty when nothing.
    YearStore::Notice bindingNotice;

    // Reads the options files of a data directory into the state.
    void loadOptions(const QString &dataPath);

    // The shared data: the folder, its tables and the missing options files.
    // False, with the file and the reason in `error`, when an options file
    // could not be written.
    bool CreateData(QString *error = nullptr);

private:
    void repairMissingYearTables();
};
