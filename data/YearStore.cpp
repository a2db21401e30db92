#include "data/YearStore.h"
#include "data/Paths.h"

#include "data/AppState.h"
#include "data/Database.h"
#include "data/SqlRunner.h"
#include "data/TextFile.h"

#include <QDir>

namespace YearStore {

bool yearExists(const QString &dataPath, int year)
{
    return Database::fileHoldsTable(Database::yearFileIn(dataPath + QString::number(year)), QStringLiteral("Sales"));
}

DbFileCheck checkYear(const QString &dataPath, int year)
{
    return Database::checkFile(Database::yearFileIn(dataPath + QString::number(year)), QStringLiteral("Sales"));
}

DbFileCheck checkShared(const QString &dataPath)
{
    QString path = dataPath;
    if (!path.endsWith(QLatin1Char('/')) && !path.endsWith(QLatin1Char('\\')))
        path += QLatin1Char('/');
    return Database::checkFile(path + Database::sharedFileName());
}

Notice sharedTablesNotCreated(const QString &dataPath, const QString &reason)
{
    const QString where = QDir::toNativeSeparators(dataPath);
    if (reason.contains(QLatin1String("disk is full"), Qt::CaseInsensitive))
        return {QStringLiteral("القرص ممتلئ: لم يمكن إنشاء الجداول المشتركة في %1.").arg(where),
                QStringLiteral("The disk is full: the shared tables could not be created in %1.").arg(where)};
    return {QStringLiteral("لم يمكن إنشاء الجداول المشتركة في %1 (%2).").arg(where, reason),
            QStringLiteral("The shared tables could not be created in %1 (%2).").arg(where, reason)};
}

Notice fileProblem(const DbFileCheck &check)
{
    const QString file = QDir::toNativeSeparators(check.file);
    const QString detail = check.detail.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(check.detail);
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
    return {};
}

StartupYear startupYear(const QString &dataPath, int currentYear)
{
    StartupYear s;
    // A current year that is there but unusable is reported, not passed over
    // for an older one.
    const DbFileCheck current = checkYear(dataPath, currentYear);
    if (current.unusable()) {
        s.action = StartupYear::Problem;
        s.problem = current;
        return s;
    }
    const YearRun run = findYears(dataPath, currentYear);
    if (yearExists(dataPath, run.openYear)) {
        s.action = StartupYear::Open;
        s.open = run.openYear;
        return s;
    }
    // The open year is missing: the year to build and the one before it.
    int n = run.openYear;
    while (yearExists(dataPath, n))
        ++n;
    if (!yearExists(dataPath, n - 1))
        n = currentYear;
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
    if (opened) {
        n.arabic += QStringLiteral(" تم فتح السنة %1.").arg(previous);
        n.english += QStringLiteral(" The year %1 has been opened.").arg(previous);
    }
    return n;
}

QStringList missingYearTables(Database &db, int year)
{
    QStringList missing;
    for (const QString &name : Catalogue::yearTableOrder())
        if (!db.tableExists(db.yearOf(year, name)))
            missing << name;
    return missing;
}

YearRun findYears(const QString &dataPath, int openYear)
{
    YearRun run;
    int y = openYear;
    while (yearExists(dataPath, y))
        ++y;
    run.last = y - 1;
    y = openYear;
    while (yearExists(dataPath, y))
        --y;
    run.first = y + 1;
    run.openYear = (run.last < openYear || openYear < run.first) ? run.last : openYear;
    return run;
}

namespace {

// The highest document number of a table of one year; 0 when the table is
// missing, empty or its numbers are not numeric.
int highestNumber(Database &db, SqlRunner &sql, int year, const char *table, const char *column, bool textNumbers)
{
    const TableRef ref = db.yearOf(year, QString::fromLatin1(table));
    if (!db.tableExists(ref))
        return 0;
    const SqlDialect &dialect = db.dialect();
    const QString col = dialect.identifier(QString::fromLatin1(column));
    QString text;
    if (textNumbers) {
        // Voucher numbers are text: the numerically highest of those that
        // are whole numbers.
        text = QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3")
                   .arg(dialect.textAsInteger(col), db.sqlName(ref), dialect.isWholeNumberText(col));
    } else {
        text = QStringLiteral("SELECT MAX(%1) FROM %2").arg(col, db.sqlName(ref));
    }
    bool ok = false;
    const int n = sql.scalar(text).toInt(&ok);
    return ok ? n : 0;
}

bool parseNumber(const QString &text, int &value)
{
    bool ok = false;
    value = text.trimmed().toInt(&ok);
    return ok;
}

} // namespace

ContinuationNumbers continuationNumbers(Database &db, SqlRunner &sql, int first, int last,
                                        const OptionsValues &options)
{
    ContinuationNumbers n;
    struct Source {
        int *value;
        const char *table;
        const char *column;
        bool text;
    };
    const Source sources[] = {
        {&n.NextBillNo, "Sales", "InvoiceNo", false},  {&n.NextPriceListNo, "Plists", "InvoiceNo", false},
        {&n.NextToUsNo, "BToUsS", "InvoiceNo", false}, {&n.NextFromUsNo, "BFromUsS", "InvoiceNo", false},
        {&n.NextPayNo, "Pay", "No1", true},            {&n.NextCreditNo, "Credit", "No1", true},
        {&n.NextIndNo, "IndTb", "ID", false},
    };
    auto anyUnknown = [&] {
        for (const auto &s : sources)
            if (*s.value == 0)
                return true;
        return false;
    };
    for (int y = last; y >= first && anyUnknown(); --y) {
        const QString file = db.yearFile(y);
        for (const auto &s : sources) {
            if (*s.value != 0)
                continue;
            const int highest = highestNumber(db, sql, y, s.table, s.column, s.text);
            if (highest != 0)
                *s.value = highest + 1;
        }
        if (y != db.boundYear())
            db.detachFile(file);
    }

    // What is still unknown starts at the first-number options; a text that
    // is not a number stops the run and leaves the rest unknown.
    const QString *firsts[] = {&options.FirstBillNo, &options.FirstPriceListNo, &options.FirstToUsNo,
                               &options.FirstFromUsNo, &options.FirstPayNo, &options.FirstCreditNo};
    for (int i = 0; i < 6; ++i) {
        if (*sources[i].value != 0)
            continue;
        int v = 0;
        if (!parseNumber(*firsts[i], v))
            break;
        *sources[i].value = v;
    }
    if (n.NextIndNo == 0) {
        int v = 0;
        n.NextIndNo = parseNumber(options.FirstIndNo, v) ? v : 0;
    }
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
    if (!TextFile::readLines(changeMarksFile(yearDir), lines))
        return marks;   // a missing file: everything changed
    marks.yearChanged = readMark(lines.value(0));
    for (int m = 0; m < 12; ++m)
        marks.monthChanged[m] = readMark(lines.value(m + 1));
    return marks;
}

bool saveChangeMarks(const QString &yearDir, const ChangeMarks &marks, QString *error)
{
    QStringList lines;
    auto text = [](bool b) { return b ? QStringLiteral("-1") : QStringLiteral("0"); };
    lines << text(marks.yearChanged);
    for (bool m : marks.monthChanged)
        lines << text(m);
    return TextFile::writeLines(changeMarksFile(yearDir), lines, error);
}

} // namespace YearStore
