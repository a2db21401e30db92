/*
 * Reads which years a data directory holds by probing each year's database for the Sales table,
 * and turns file checks into bilingual notices. startupYear combines checkYear, findYears and
 * yearExists to pick the year to open or build. continuationNumbers walks the years from last to
 * first, upgrading each year and detaching every year's file except the bound one. The change
 * marks live in a year folder's text file, read and written whole through TextFile.
 */
#include "data/YearStore.h"
#include "data/Paths.h"

#include "data/AppState.h"
#include "data/Database.h"
#include "data/Diagnostics.h"
#include "data/SqlRunner.h"
#include "data/TextFile.h"
#include "data/YearUpgrade.h"

#include <QDir>

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace YearStore {

bool yearExists(const QString &dataPath, int year)
{
    // The year number is appended straight to dataPath, so dataPath must already end with a
    // separator: "D:/data/" and 2024 give the folder "D:/data/2024". A file without the Sales
    // table does not count as a year.
    return Database::fileHoldsTable(Database::yearFileIn(dataPath + QString::number(year)), QStringLiteral("Sales"));
}

DbFileCheck checkYear(const QString &dataPath, int year)
{
    return Database::checkFile(Database::yearFileIn(dataPath + QString::number(year)), QStringLiteral("Sales"));
}

DbFileCheck checkShared(const QString &dataPath)
{
    QString path = dataPath;
    // Unlike the year look-ups, a separator is added here when dataPath lacks one.
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return Database::checkFile(path + Database::sharedFileName());
}

Notice sharedTablesNotCreated(const QString &dataPath, const QString &reason)
{
    const QString where = QDir::toNativeSeparators(dataPath);
    // A full disk is recognised only by this phrase inside the system's reason, in any letter
    // case; every other reason is quoted in parentheses.
    if (reason.contains(QLatin1String("disk is full"), Qt::CaseInsensitive))
        return {QStringLiteral("القرص ممتلئ: لم يمكن إنشاء الجداول المشتركة في %1.").arg(where),
                QStringLiteral("The disk is full: the shared tables could not be created in %1.").arg(where)};
    return {QStringLiteral("لم يمكن إنشاء الجداول المشتركة في %1 (%2).").arg(where, reason),
            QStringLiteral("The shared tables could not be created in %1 (%2).").arg(where, reason)};
}

Notice fileProblem(const DbFileCheck &check)
{
    const QString file = QDir::toNativeSeparators(check.file);
    // simplified() folds line breaks and runs of blanks into single spaces, so a multi-line driver
    // message reads as one clause.
    const QString detail = check.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(check.detail.simplified());
    switch (check.state) {
    case DbFileState::Locked:
        return {QStringLiteral("الملف %1 مشغول من جهاز آخر ولم يمكن فتحه. لم يتغير شيء؛ حاول مرة أخرى بعد قليل.").arg(file),
                QStringLiteral("The file %1 is in use by another workstation and could not be opened. "
                               "Nothing was changed; try again in a moment.").arg(file)};
    case DbFileState::NotPermitted:
        return {QStringLiteral("لا يمكن فتح الملف %1: لا توجد صلاحية لقراءته%2. لم يتغير شيء.").arg(file, detail),
                QStringLiteral("The file %1 cannot be opened: access is denied%2. Nothing was changed.").arg(file, detail)};
    case DbFileState::Damaged:
        return {QStringLiteral("الملف %1 تالف%2. لم يتغير شيء؛ استرجعه من نسخة احتياطية.").arg(file, detail),
                QStringLiteral("The file %1 is damaged%2. Nothing was changed; restore it from a backup.").arg(file, detail)};
    // This state names the server, not the file.
    case DbFileState::Unreachable:
        return {QStringLiteral("لا يمكن الوصول إلى خادم قاعدة البيانات %1%2. لم يتغير شيء؛ تأكد أن الخادم يعمل وأن الشبكة "
                               "متصلة ثم حاول مرة أخرى.").arg(check.server, detail),
                QStringLiteral("The database server %1 cannot be reached%2. Nothing was changed; check that the server "
                               "is running and the network is up, then try again.").arg(check.server, detail)};
    case DbFileState::Missing:
        return {QStringLiteral("الملف %1 غير موجود.").arg(file), QStringLiteral("The file %1 does not exist.").arg(file)};
    case DbFileState::Ok:
        break;
    }
    // Ok, and any state not listed, yields an empty notice.
    return {};
}

StartupYear startupYear(const QString &dataPath, int currentYear)
{
    StartupYear s;
    // A current year that is there but unusable is reported, not passed over
    // for an older one.
    const DbFileCheck current = checkYear(dataPath, currentYear);
    // Checked before findYears, which would otherwise step past an unusable current year, since
    // yearExists is false for it.
    if (current.unusable()) {
        s.action = StartupYear::Problem;
        s.problem = current;
        return s;
    }
    const YearRun run = findYears(dataPath, currentYear);
    // findYears moves a missing year to the one before it, so with 2025 missing and 2024 present,
    // 2024 is opened.
    if (yearExists(dataPath, run.openYear)) {
        s.action = StartupYear::Open;
        s.open = run.openYear;
        return s;
    }
    // The open year is missing: the year to build and the one before it.
    int n = run.openYear;
    while (yearExists(dataPath, n))
        ++n;
    // Trace for currentYear 2025 with 2025 and 2024 missing: n is 2024. If 2023 exists, 2024 is
    // built from 2023. Otherwise n becomes 2025 and is built as a first year.
    if (!yearExists(dataPath, n - 1))
        n = currentYear;
    // Both the year to build and its source must be absent or usable; a locked or damaged file
    // there stops start-up rather than being built over.
    for (int y : {n, n - 1}) {
        const DbFileCheck c = checkYear(dataPath, y);
        if (c.unusable()) {
            s.action = StartupYear::Problem;
            s.problem = c;
            return s;
        }
    }
    s.build = n;
    if (yearExists(dataPath, n - 1)) {
        s.action = StartupYear::NeedsCarryOver;
        s.previous = n - 1;
        s.open = n - 1;
    } else {
        s.action = StartupYear::BuildFirst;
    }
    return s;
}

Notice carryOverNotice(int year, int previous, bool opened)
{
    Notice n{QStringLiteral("السنة %1 غير موجودة، ويجب بناؤها من السنة السابقة %2 بنقل الذمم والصندوق والمخزون منها، "
                            "وهذا البناء غير متوفر بعد.").arg(year).arg(previous),
             QStringLiteral("The year %1 does not exist. It must be built from the previous year %2, carrying over "
                            "its balances, cash and stock, and that build is not available yet.").arg(year).arg(previous)};
    // Only when the caller really opened the previous year does the notice say so.
    if (opened) {
        n.arabic += QStringLiteral(" تم فتح السنة %1.").arg(previous);
        n.english += QStringLiteral(" The year %1 has been opened.").arg(previous);
    }
    return n;
}

QStringList missingYearTables(Database &db, int year)
{
    QStringList missing;
    // In catalogue creation order, so the list can drive table creation directly.
    for (const QString &name : Catalogue::yearTableOrder())
        if (!db.tableExists(db.yearOf(year, name)))
            missing << name;
    return missing;
}

YearRun findYears(const QString &dataPath, int openYear)
{
    YearRun run;
    int y = openYear;
    // Years 2021 to 2023 with openYear 2022 give last 2023 and first 2021. openYear 2025 gives
    // last 2024 and first 2026, an empty run.
    while (yearExists(dataPath, y))
        ++y;
    run.last = y - 1;
    y = openYear;
    while (yearExists(dataPath, y))
        --y;
    run.first = y + 1;
    // last < openYear happens only when openYear itself is missing.
    run.openYear = (run.last < openYear || openYear < run.first) ? run.last : openYear;
    return run;
}

namespace {

// The highest document number of a table of one year; 0 when the table is
// missing, empty or its numbers are not numeric.
qint64 highestNumber(Database &db, SqlRunner &sql, int year, const QString &table, const QString &column)
{
    const TableRef ref = db.yearOf(year, table);
    if (!db.tableExists(ref))
        return 0;
    const TableDef *def = Catalogue::find(table, TableScope::Year);
    QString text;
    // Only the table's catalogued number column takes the whole-number path; any other column is
    // read with a plain MAX.
    if (def && def->numberColumn.compare(column, Qt::CaseInsensitive) == 0) {
        // Voucher numbers are text: the numerically highest of those that
        // are whole numbers, from the end of the table's number-order index
        // (the cost does not grow with the number of vouchers).
        text = db.dialect().highestWholeNumberQuery(db.sqlName(ref), column);
    } else {
        // Document numbers are the first column of their table's key.
        text = QStringLiteral("SELECT MAX(%1) FROM %2").arg(db.dialect().identifier(column), db.sqlName(ref));
    }
    bool ok = false;
    // A NULL from an empty table, or a text maximum that is not a number, fails the conversion and
    // reads as 0.
    const qint64 n = sql.scalar(text).toLongLong(&ok);
    return ok ? n : 0;
}

bool parseNumber(const QString &text, int &value)
{
    bool ok = false;
    // Blanks around the number are allowed; an empty text fails.
    value = text.trimmed().toInt(&ok);
    return ok;
}

// A highest number whose next one the program cannot hold (a number put
// into the file by another program) is said in the log, never wrapped
// round to a small or negative one.
void reportBeyondRange(Database &db, int year, const QString &table, qint64 highest)
{
    Diagnostics *d = db.diagnostics();
    // Without a diagnostics sink the out-of-range number is not reported anywhere.
    if (!d)
        return;
    const QString file = QDir::toNativeSeparators(db.yearFile(year));
    d->report({Diagnostic::Kind::Statement, QString(),
               QStringLiteral("The highest number of %1 in %2 (%3) is beyond the numbering of the program; the "
                              "numbering of %1 does not carry on from it.").arg(table, file).arg(highest),
               QStringLiteral("أعلى رقم في %1 في الملف %2 (%3) أكبر مما يرقّم به البرنامج، فلا يتابع الترقيم منه.")
                   .arg(table, file).arg(highest),
               QString()});
}

} // namespace

ContinuationNumbers continuationNumbers(Database &db, SqlRunner &sql, int first, int last,
                                        const OptionsValues &options)
{
    struct Source {
        const char *table;
        const char *column;
        qint64 limit;   // the largest number the field holds
    };
    // Invoice and ID numbers are held in an int, so a highest of 2147483647 has no next number.
    constexpr qint64 intLimit = std::numeric_limits<int>::max();
    constexpr qint64 voucherLimit = std::numeric_limits<qint64>::max();
    const Source sources[] = {
        {"Sales", "InvoiceNo", intLimit}, {"Plists", "InvoiceNo", intLimit}, {"BToUsS", "InvoiceNo", intLimit},
        {"BFromUsS", "InvoiceNo", intLimit}, {"Pay", "No1", voucherLimit}, {"Credit", "No1", voucherLimit},
        {"IndTb", "ID", intLimit},
    };
    constexpr int count = int(std::size(sources));
    // Unset: still unknown. 0 once found: a highest number beyond the field.
    std::optional<qint64> next[count];
    // Stops the scan over years as soon as every source has its number, so older years are not
    // opened needlessly.
    auto anyUnknown = [&] { return std::any_of(std::begin(next), std::end(next), [](const auto &v) { return !v; }); };
    // Latest year first: a table empty in 2024 takes its number from 2023, while a table with
    // numbers in 2024 ignores older years.
    for (int y = last; y >= first && anyUnknown(); --y) {
        const QString file = db.yearFile(y);
        // A year made by an earlier version gets the number-order indexes
        // the look-ups below are served by.
        YearUpgrade::bringUpToDate(db, sql, y);
        for (int i = 0; i < count; ++i) {
            if (next[i])
                continue;
            const QString table = QString::fromLatin1(sources[i].table);
            const qint64 highest = highestNumber(db, sql, y, table, QString::fromLatin1(sources[i].column));
            // A highest at or beyond the limit marks the source known with 0, so older years and
            // the options are not consulted for it.
            if (highest >= sources[i].limit) {
                next[i] = 0;
                reportBeyondRange(db, y, table, highest);
            } else if (highest + 1 != 0 && highest != 0) {
                next[i] = highest + 1;
            }
        }
        // The bound year's file stays attached because the rest of the program uses it.
        if (y != db.boundYear())
            db.detachFile(file);
    }

    // What is still unknown starts at the first-number options; a text that
    // is not a number stops the run and leaves the rest unknown.
    const QString *firsts[] = {&options.FirstBillNo, &options.FirstPriceListNo, &options.FirstToUsNo,
                               &options.FirstFromUsNo, &options.FirstPayNo, &options.FirstCreditNo};
    // The six options follow the order of the first six sources. The break leaves every later
    // unknown source at 0 as well, but IndTb is handled below and is not affected.
    for (int i = 0; i < 6; ++i) {
        if (next[i])
            continue;
        int v = 0;
        if (!parseNumber(*firsts[i], v))
            break;
        next[i] = v;
    }
    if (!next[6]) {
        int v = 0;
        // An unreadable FirstIndNo gives 0 rather than leaving it unknown.
        next[6] = parseNumber(options.FirstIndNo, v) ? v : 0;
    }

    ContinuationNumbers n;
    // Unknown values become 0; the int sources never exceed intLimit, while voucher numbers keep
    // their 64-bit width.
    n.NextBillNo = int(next[0].value_or(0));
    n.NextPriceListNo = int(next[1].value_or(0));
    n.NextToUsNo = int(next[2].value_or(0));
    n.NextFromUsNo = int(next[3].value_or(0));
    n.NextPayNo = next[4].value_or(0);
    n.NextCreditNo = next[5].value_or(0);
    n.NextIndNo = int(next[6].value_or(0));
    return n;
}


namespace {

bool readMark(const QString &line)
{
    const QString t = line.trimmed();
    if (t.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return false;
    bool ok = false;
    const long long v = t.toLongLong(&ok);
    // A missing line reaches here as an empty text, which fails to parse, so a short file counts
    // its missing months as changed.
    return ok ? v != 0 : true;   // unreadable marks count as changed
}

} // namespace

QString changeMarksFile(const QString &yearDir)
{
    return Paths::withSeparator(yearDir) + QStringLiteral("Ychanged.txt");
}

ChangeMarks loadChangeMarks(const QString &yearDir)
{
    ChangeMarks marks;
    QStringList lines;
    // ChangeMarks defaults every mark to true.
    if (!TextFile::readLines(changeMarksFile(yearDir), lines))
        return marks;   // a missing file: everything changed
    marks.yearChanged = readMark(lines.value(0));
    for (int m = 0; m < 12; ++m)
        marks.monthChanged[m] = readMark(lines.value(m + 1));
    return marks;
}

qint64 changeMarksWrites(const QString &yearDir)
{
    QStringList lines;
    if (!TextFile::readLines(changeMarksFile(yearDir), lines))
        return 0;
    return std::max<qint64>(0, lines.value(13).trimmed().toLongLong());
}

bool saveChangeMarks(const QString &yearDir, const ChangeMarks &marks, QString *error)
{
    QStringList lines;
    // True is written as -1 and false as 0; readMark reads both numerically.
    auto text = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    lines << text(marks.yearChanged);
    for (bool m : marks.monthChanged)
        lines << text(m);
    // Every write counts on the one before, so a workstation tells a change
    // made and cleared elsewhere from no change at all.
    lines << QString::number(changeMarksWrites(yearDir) + 1);
    // Fourteen lines in all: the year mark, twelve month marks and the count.
    return TextFile::writeLines(changeMarksFile(yearDir), lines, error);
}

} // namespace YearStore
