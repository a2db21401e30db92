#include "data/BooksCopy.h"
#include "data/AmountRounding.h"

#include "data/AppState.h"
#include "data/Catalogue.h"
#include "data/Database.h"
#include "data/Diagnostics.h"
#include "data/OptionsFile.h"
#include "data/Paths.h"
#include "data/SqlRunner.h"
#include "data/TableCreator.h"
#include "data/UnitOfWork.h"
#include "data/YearStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace {

// Values per INSERT statement: many rows go in one statement (far fewer
// round trips to a server), well below the bound-value limits of both
// engines.
constexpr int MaxValuesPerStatement = 900;

QString shownPath(const QString &path) { return QDir::toNativeSeparators(path); }
// A path inside an Arabic sentence, kept reading left to right.
QString shownPathAr(const QString &path) { return QChar(0x2066) + shownPath(path) + QChar(0x2069); }

QString absoluteFolder(const QString &path)
{
    return Paths::withSeparator(QDir::cleanPath(QDir::current().absoluteFilePath(path)));
}

bool allDigits(const QString &s)
{
    if (s.isEmpty() || s.size() > 4)
        return false;
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); });
}

// The years whose storage a data directory holds: the year folders with a
// year database on files, the year schemas on a server. nullopt when the
// server could not be asked.
std::optional<QList<int>> yearsWithStorage(Database &db)
{
    QList<int> years;
    if (db.isServer()) {
        QSqlQuery q(db.connection());
        if (!q.exec(QStringLiteral("SELECT nspname FROM pg_catalog.pg_namespace")))
            return std::nullopt;
        while (q.next()) {
            const QString name = q.value(0).toString();
            if (name.startsWith(QLatin1Char('y')) && allDigits(name.mid(1)))
                years << name.mid(1).toInt();
        }
    } else {
        const QStringList folders = QDir(db.dataPath()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        for (const QString &f : folders)
            if (allDigits(f) && f.toInt() > 0 && QFileInfo::exists(db.yearFile(f.toInt())))
                years << f.toInt();
    }
    std::sort(years.begin(), years.end());
    return years;
}

// The files of a data directory that are not the books' databases: the
// options files, "Ychanged.txt" of each year, "MGoods.txt", "temp/codes.txt"
// and whatever else the shop keeps there, as paths relative to it. The
// server file stays with its own directory: it names where those books are.
QStringList textFilesOf(const QString &dataPath, const QString &skipFolder)
{
    QStringList files;
    QDirIterator it(dataPath, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir root(dataPath);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!skipFolder.isEmpty() && Paths::withSeparator(QFileInfo(path).absolutePath()).startsWith(skipFolder))
            continue;
        const QString rel = root.relativeFilePath(path);
        const QStringList parts = rel.split(QLatin1Char('/'));
        const QString name = parts.last();
        auto isDatabase = [&name](const QString &db) {
            return name == db || name.startsWith(db + QLatin1Char('-'));   // with its journal
        };
        if (parts.size() == 1 && name == Database::serverFileName())
            continue;
        // Database files anywhere (also in a year left half-built by a
        // crash) are books or remains of them, never files to copy as such.
        if (isDatabase(Database::sharedFileName()) || isDatabase(Database::yearFileName()))
            continue;
        files << rel;
    }
    files.sort();
    return files;
}

// Whether two files hold the same bytes.
bool sameFile(const QString &a, const QString &b)
{
    QFile x(a), y(b);
    if (!x.open(QIODevice::ReadOnly) || !y.open(QIODevice::ReadOnly) || x.size() != y.size())
        return false;
    while (!x.atEnd())
        if (x.read(1 << 16) != y.read(1 << 16))
            return false;
    return true;
}

} // namespace

struct BooksCopy::CopiedTable {
    int year = 0;   // 0: a shared table
    QString label;
    const TableDef *def = nullptr;
    TableRef from;
    bool inSource = true;
    qint64 rows = 0;
};

// What was made in the destination before the transaction, to be taken
// away again when the copy does not go through: the destination held no
// books and nothing of the shop's, so everything listed here is ours.
struct BooksCopy::Made {
    QStringList folders;   // in the order made
    QStringList files;

    void folder(const QString &path)
    {
        QStringList missing;
        for (QString p = QDir::cleanPath(path); !p.isEmpty() && !QFileInfo::exists(p);) {
            missing.prepend(p);
            const QString up = QFileInfo(p).absolutePath();
            if (up == p)
                break;
            p = up;
        }
        QDir().mkpath(path);
        folders << missing;
    }
    void takeAway()
    {
        for (auto f = files.crbegin(); f != files.crend(); ++f) {
            QFile::remove(*f);
            QFile::remove(*f + QStringLiteral("-journal"));
        }
        for (auto d = folders.crbegin(); d != folders.crend(); ++d)
            QDir().rmdir(*d);
    }
};

namespace {

// What failed, as a step of the copy in each language.
struct Step {
    QString arabic;
    QString english;
};

Notice failedNotice(const QString &destination, const Step &step, const QString &reason)
{
    // The engine's first line says what went wrong; the lines after it
    // quote the statement, which the user cannot act upon.
    const QString why = reason.trimmed().section(QLatin1Char('\n'), 0, 0).trimmed();
    return {QStringLiteral("لم يمكن نسخ الدفاتر إلى %1: تعذّر %2 (%3). لم يُنسخ شيء، ولا توجد دفاتر في المجلد الهدف.")
                .arg(shownPathAr(destination), step.arabic, why),
            QStringLiteral("The books could not be copied to %1: %2 failed (%3). Nothing was copied; the destination "
                           "holds no books.")
                .arg(shownPath(destination), step.english, why)};
}

QList<const ColumnDef *> numericColumns(const TableDef &def)
{
    QList<const ColumnDef *> cols;
    for (const ColumnDef &c : def.columns)
        if (c.type == ColumnType::Numeric || c.type == ColumnType::Integer || c.type == ColumnType::SmallInt)
            cols << &c;
    return cols;
}

// What is counted of each column besides the sums: the unset values of
// every column; of a text, the blank ones and the characters of the rest (a
// key text only its blanks, NULL and empty alike).
struct ValueTerm {
    QString column;
    QString what;
    QString sql;   // %1 stands for the column
};

QList<ValueTerm> valueTerms(const TableDef &def)
{
    QList<ValueTerm> terms;
    const QString unset = QStringLiteral("SUM(CASE WHEN %1 IS NULL THEN 1 ELSE 0 END)");
    const QString blank = QStringLiteral("SUM(CASE WHEN %1 IS NULL OR trim(%1) = '' THEN 1 ELSE 0 END)");
    const QString chars = QStringLiteral("SUM(length(trim(%1)))");
    for (const ColumnDef &c : def.columns) {
        if (c.type == ColumnType::Blob)
            continue;
        const bool key = def.primaryKey.contains(c.name, Qt::CaseInsensitive);
        if (c.isText() && key) {
            terms << ValueTerm{c.name, QStringLiteral("blank"), blank};
            continue;
        }
        terms << ValueTerm{c.name, QStringLiteral("unset"), unset};
        if (c.isText())
            terms << ValueTerm{c.name, QStringLiteral("blank"), blank} << ValueTerm{c.name, QStringLiteral("chars"), chars};
    }
    return terms;
}

// The row count, the sum of every numeric column, then the value counts of
// valueTerms(), of a table.
QString sumsQuery(const SqlDialect &dialect, const QString &table, const TableDef &def)
{
    QStringList terms{QStringLiteral("count(*)")};
    for (const ColumnDef *c : numericColumns(def))
        terms << QStringLiteral("SUM(%1)").arg(dialect.identifier(c->name));
    for (const ValueTerm &t : valueTerms(def))
        terms << t.sql.arg(dialect.identifier(t.column));
    return QStringLiteral("SELECT %1 FROM %2").arg(terms.join(QLatin1Char(',')), table);
}

} // namespace

namespace {

// Where a copied table lives in the destination's books.
TableRef destinationRef(const Database &destination, const BooksCopy::CopiedTable &t)
{
    return t.year == 0 ? destination.shared(t.def->name) : TableRef{destination.yearFile(t.year), t.def->name};
}

// Moves the committed databases of the folder `staging` into `dst`, the
// years first and the shared file last; moves back what it moved when one
// cannot be moved.
std::optional<Notice> moveIntoPlace(const QString &staging, const QString &dst, const QList<int> &years,
                                    BooksCopy::Made &made)
{
    QList<QPair<QString, QString>> moves;
    for (int y : years) {
        made.folder(dst + QString::number(y));
        moves << qMakePair(Database::yearFileIn(staging + QString::number(y)), Database::yearFileIn(dst + QString::number(y)));
    }
    moves << qMakePair(staging + Database::sharedFileName(), dst + Database::sharedFileName());
    for (int i = 0; i < moves.size(); ++i) {
        if (QFile::rename(moves[i].first, moves[i].second))
            continue;
        const QString why = QFile(moves[i].first).errorString();
        for (int j = i - 1; j >= 0; --j)
            QFile::rename(moves[j].second, moves[j].first);
        return failedNotice(dst,
                            Step{QStringLiteral("نقل %1").arg(shownPathAr(moves[i].second)),
                                 QStringLiteral("moving %1 into place").arg(shownPath(moves[i].second))},
                            why);
    }
    return std::nullopt;
}

} // namespace

BooksCopy::BooksCopy(const QString &source, const QString &destination)
    : m_source(absoluteFolder(source)), m_destination(absoluteFolder(destination))
{
}

bool BooksCopy::Result::allMatch() const
{
    return copied && std::all_of(tables.begin(), tables.end(), [](const TableComparison &t) { return t.matches; });
}

// Amounts are doubles on both engines, and the same doubles go over, so a
// table's sums differ at most by what adding them up in another order
// gives: far below the currency's last decimal. Two sums are the same
// amount when they differ by less than half a unit of that decimal, that
// is when they print the same with the currency's decimals (barring a sum
// that falls exactly between two printed values).
bool BooksCopy::sameAmount(double a, double b, int decimals)
{
    return std::fabs(a - b) < 0.5 * std::pow(10.0, -std::max(decimals, 0));
}

std::optional<Notice> BooksCopy::copyTables(Database &source, Database &destination, const QList<CopiedTable> &tables,
                                            qint64 total, AppState &state, Made &made)
{
    const QString dst = destination.dataPath();
    const Notice stopped{
        QStringLiteral("أوقف نسخ الدفاتر إلى %1 قبل أن ينتهي. لم يُنسخ شيء، ولا توجد دفاتر في المجلد الهدف.").arg(shownPathAr(dst)),
        QStringLiteral("The copy of the books to %1 was stopped before it ended. Nothing was copied; the destination "
                       "holds no books.")
            .arg(shownPath(dst))};
    // A destination that was given no server keeps its tables in files of
    // its own, attached before the transaction (they cannot be attached
    // inside one).
    // The creators report a failing statement to the connection's
    // diagnostics; here it only has to be known, and is told in the notice.
    struct Reports {
        Database &db;
        Diagnostics diagnostics;
        explicit Reports(Database &d) : db(d) { db.setDiagnostics(&diagnostics); }
        ~Reports() { db.setDiagnostics(nullptr); }
    } reports(destination);
    SqlRunner sql(destination);
    QList<int> years;
    for (const CopiedTable &t : tables)
        if (t.year > 0 && !years.contains(t.year))
            years << t.year;
    if (!destination.isServer()) {
        QStringList files{destination.sharedFile()};
        for (int y : years) {
            made.folder(destination.yearDir(y));
            files << destination.yearFile(y);
        }
        for (const QString &f : files) {
            made.files << f;
            if (destination.schemaFor(f, true).isEmpty())
                return failedNotice(dst, Step{QStringLiteral("إنشاء %1").arg(shownPathAr(f)), QStringLiteral("creating %1").arg(shownPath(f))}, destination.lastError());
        }
    }
    UnitOfWork unit(destination);
    if (!unit.isActive())
        return failedNotice(dst, Step{QStringLiteral("بدء المعاملة"), QStringLiteral("starting the transaction")}, destination.lastError());
    TableCreator creator(destination, sql, state);
    bool tablesMade = creator.CreateData();
    for (int y : years)
        tablesMade = creator.CreatAllNewTables(destination.yearDir(y)) && tablesMade;
    if (!tablesMade || !sql.log().isEmpty())
        return failedNotice(dst, Step{QStringLiteral("إنشاء الجداول"), QStringLiteral("creating the tables")}, sql.lastError() + QStringLiteral(": ") + sql.log().first());

    // A failed statement leaves a server's transaction unusable: it is
    // rolled back at once, before the prepared statements are let go.
    auto rolledBack = [&unit](const Notice &why) {
        unit.rollback();
        return why;
    };
    // A server keeps no NULL in a column of a primary key, where a file
    // database lets one in (a price list without a customer). An empty text
    // and an unset one are the same blank key to the program, so a blank
    // key field goes over as empty text.
    QList<bool> blankKeyAsText;
    Progress shown;
    shown.total = total;
    for (const CopiedTable &t : tables) {
        shown.table = t.label;
        shown.tableRows = t.rows;
        shown.tableDone = 0;
        if (progress && !progress(shown))
            return rolledBack(stopped);
        if (!t.inSource || t.rows == 0)
            continue;
        const SqlDialect &from = source.dialect();
        const SqlDialect &to = destination.dialect();
        QStringList readColumns, writeColumns, order;
        blankKeyAsText.clear();
        for (const ColumnDef &c : t.def->columns) {
            readColumns << from.identifier(c.name);
            writeColumns << to.identifier(c.name);
            blankKeyAsText << (destination.isServer() && c.isText()
                               && t.def->primaryKey.contains(c.name, Qt::CaseInsensitive));
        }
        for (const QString &k : t.def->primaryKey)
            order << from.identifier(k);
        // Rows without a key keep their order (the lines of a document are
        // shown in the order they were stored).
        if (order.isEmpty())
            order << from.rowIdentityColumn();
        QSqlQuery read(source.connection());
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY %3")
                           .arg(readColumns.join(QLatin1Char(',')), source.sqlName(t.from), order.join(QLatin1Char(',')))))
            return rolledBack(failedNotice(dst, Step{QStringLiteral("قراءة %1").arg(t.label), QStringLiteral("reading %1").arg(t.label)}, read.lastError().text()));
        const int n = int(readColumns.size());
        const int perStatement = std::max(1, MaxValuesPerStatement / n);
        const QString target = destination.sqlName(destinationRef(destination, t));
        auto insertOf = [&](int rows) {
            const QString row = QLatin1Char('(') + QStringList(n, QStringLiteral("?")).join(QLatin1Char(',')) + QLatin1Char(')');
            return QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                .arg(target, writeColumns.join(QLatin1Char(',')), QStringList(rows, row).join(QLatin1Char(',')));
        };
        QVariantList pending;
        pending.reserve(perStatement * n);
        auto write = [&](QSqlQuery &q) {
            for (int i = 0; i < pending.size(); ++i)
                q.bindValue(i, pending[i]);
            const bool ok = q.exec();
            pending.clear();
            return ok;
        };
        QSqlQuery full(destination.connection());
        if (!full.prepare(insertOf(perStatement)))
            return rolledBack(failedNotice(dst, Step{QStringLiteral("كتابة %1").arg(t.label), QStringLiteral("writing %1").arg(t.label)}, full.lastError().text()));
        while (read.next()) {
            for (int i = 0; i < n; ++i) {
                const QVariant v = read.value(i);
                pending << (blankKeyAsText[i] && v.isNull() ? QVariant(QStringLiteral("")) : v);
            }
            if (pending.size() < perStatement * n)
                continue;
            if (!write(full))
                return rolledBack(failedNotice(dst, Step{QStringLiteral("كتابة %1").arg(t.label), QStringLiteral("writing %1").arg(t.label)}, full.lastError().text()));
            shown.tableDone += perStatement;
            shown.done += perStatement;
            if (progress && !progress(shown))
                return rolledBack(stopped);
        }
        if (read.lastError().isValid())
            return rolledBack(failedNotice(dst, Step{QStringLiteral("قراءة %1").arg(t.label), QStringLiteral("reading %1").arg(t.label)}, read.lastError().text()));
        if (!pending.isEmpty()) {
            const int rows = int(pending.size() / n);
            QSqlQuery last(destination.connection());
            if (!last.prepare(insertOf(rows)) || !write(last))
                return rolledBack(failedNotice(dst, Step{QStringLiteral("كتابة %1").arg(t.label), QStringLiteral("writing %1").arg(t.label)}, last.lastError().text()));
            shown.tableDone += rows;
            shown.done += rows;
        }
    }
    if (!unit.commit())
        return failedNotice(dst, Step{QStringLiteral("الحفظ النهائي"), QStringLiteral("the final commit")}, destination.lastError());
    return std::nullopt;
}

BooksCopy::Result BooksCopy::run()
{
    Result result;
    const QString src = m_source;
    const QString dst = m_destination;

    // -- the source: books whose every year can be read
    if (const DbFileCheck shared = YearStore::checkShared(src); shared.unusable()) {
        result.error = YearStore::fileProblem(shared);
        return result;
    } else if (!Database::fileHoldsTable(src + Database::sharedFileName(), QStringLiteral("CodeTb"))) {
        result.error = {QStringLiteral("لا توجد دفاتر في %1 لنسخها.").arg(shownPathAr(src)),
                        QStringLiteral("There are no books in %1 to copy.").arg(shownPath(src))};
        return result;
    }
    // -- the destination: a folder, or a name for one
    const QFileInfo destInfo(dst);
    if (destInfo.exists() && !destInfo.isDir()) {
        result.error = {QStringLiteral("%1 ملف وليس مجلداً. لم يُنسخ شيء.").arg(shownPathAr(dst)),
                        QStringLiteral("%1 is a file, not a folder. Nothing was copied.").arg(shownPath(dst))};
        return result;
    }
    auto refuse = [&](const QString &arabicWhat, const QString &englishWhat) {
        result.error = {QStringLiteral("المجلد %1 يحتوي على دفاتر (%2)، ولا تُنسخ الدفاتر فوق دفاتر أخرى. اختر مجلداً "
                                       "فارغاً. لم يُنسخ شيء.")
                            .arg(shownPathAr(dst), arabicWhat),
                        QStringLiteral("The destination %1 already holds books (%2); books are never copied over "
                                       "other books. Choose an empty folder. Nothing was copied.")
                            .arg(shownPath(dst), englishWhat)};
        return result;
    };
    if (const DbFileCheck shared = YearStore::checkShared(dst); shared.unusable() && shared.state != DbFileState::Damaged) {
        result.error = YearStore::fileProblem(shared);
        return result;
    } else if (!shared.missing()) {
        return refuse(QStringLiteral("الجداول المشتركة"), QStringLiteral("the shared tables"));
    }

    AppState state;
    loadOptionsFiles(state, src);
    if (state.DecimalCount <= 0)
        state.DecimalCount = 2;
    result.decimals = state.DecimalCount;

    Database source;
    source.setDataPath(src);
    auto destination = std::make_unique<Database>();
    destination->setDataPath(dst);
    if (!source.isOpen() || !destination->isOpen()) {
        Database &down = source.isOpen() ? *destination : source;
        const QString reason = down.lastError();
        result.error = {QStringLiteral("لا يمكن الوصول إلى خادم قاعدة البيانات %1 (%2). لم يُنسخ شيء.")
                            .arg(down.serverName(), reason),
                        QStringLiteral("The database server %1 cannot be reached (%2). Nothing was copied.")
                            .arg(down.serverName(), reason)};
        return result;
    }
    const auto destYears = yearsWithStorage(*destination);
    const auto years = yearsWithStorage(source);
    if (!destYears || !years) {
        Database &down = years ? *destination : source;
        result.error = failedNotice(dst, Step{QStringLiteral("قراءة سنوات %1").arg(shownPathAr(down.dataPath())), QStringLiteral("reading the years of %1").arg(shownPath(down.dataPath()))},
                                    down.connection().lastError().text());
        return result;
    }
    if (!destYears->isEmpty())
        return refuse(QStringLiteral("السنة %1").arg(destYears->first()), QStringLiteral("the year %1").arg(destYears->first()));
    for (int y : *years) {
        const DbFileCheck check = YearStore::checkYear(src, y);
        if (!check.ok()) {
            result.error = YearStore::fileProblem(check);
            return result;
        }
    }
    // The destination may lie inside the source folder: its files are not
    // the source's.
    // What a copy that was stopped half-way (a power cut, a killed process)
    // left here: its scratch folders, and text files that are the source's
    // own. The first go; the second are taken as they are, so the copy can
    // be made again. A file that differs from the source's is the user's.
    const QStringList leftovers = QDir(dst).entryList({QStringLiteral(".copying-*")}, QDir::Dirs | QDir::Hidden);
    for (const QString &folder : leftovers)
        QDir(dst + folder).removeRecursively();
    const QStringList texts = textFilesOf(src, dst.startsWith(src) ? dst : QString());
    QStringList alreadyThere;
    for (const QString &rel : texts) {
        if (QFileInfo::exists(dst + rel) && sameFile(src + rel, dst + rel)) {
            alreadyThere << rel;
        } else if (QFileInfo::exists(dst + rel)) {
            result.error = {QStringLiteral("المجلد %1 يحتوي على الملف %2. اختر مجلداً فارغاً. لم يُنسخ شيء.")
                                .arg(shownPathAr(dst), shownPathAr(rel)),
                            QStringLiteral("The destination %1 already holds the file %2. Choose an empty folder. "
                                           "Nothing was copied.")
                                .arg(shownPath(dst), shownPath(rel))};
            return result;
        }
    }

    // -- the tables to copy, in the order the program creates them
    QList<CopiedTable> tables;
    for (const TableDef *def : Catalogue::tablesOf(TableScope::Shared))
        tables << CopiedTable{0, def->name, def, source.shared(def->name)};
    for (int y : *years)
        for (const QString &name : Catalogue::yearTableOrder())
            if (const TableDef *def = Catalogue::find(name, TableScope::Year))
                tables << CopiedTable{y, QStringLiteral("%1/%2").arg(y).arg(def->name), def, source.yearOf(y, def->name)};

    // One consistent reading of the source: every file (on a server, one
    // snapshot) is read under the same read transaction from the counts to
    // the comparison at the end, so workstations still writing cannot make
    // the copy differ from what it is compared with. Files are attached
    // first, since they cannot be attached inside a transaction.
    for (CopiedTable &t : tables) {
        t.inSource = source.tableExists(t.from);
    }
    QSqlQuery(source.connection())
        .exec(source.isServer() ? QStringLiteral("START TRANSACTION ISOLATION LEVEL REPEATABLE READ, READ ONLY")
                                : QStringLiteral("BEGIN"));
    qint64 total = 0;
    for (CopiedTable &t : tables) {
        if (!t.inSource)
            continue;
        QSqlQuery q(source.connection());
        if (!q.exec(QStringLiteral("SELECT count(*) FROM %1").arg(source.sqlName(t.from))) || !q.next()) {
            result.error = failedNotice(dst, Step{QStringLiteral("قراءة %1").arg(t.label), QStringLiteral("reading %1").arg(t.label)}, q.lastError().text());
            return result;
        }
        t.rows = q.value(0).toLongLong();
        total += t.rows;
    }

    // -- the destination: text files first (nothing to roll back there but
    // our own files), then every table in one transaction
    Made made;
    made.folder(dst);
    std::optional<Notice> failure;
    for (const QString &rel : texts) {
        if (alreadyThere.contains(rel))
            continue;
        const QString to = dst + rel;
        made.folder(QFileInfo(to).absolutePath());
        QFile file(src + rel);
        if (!file.copy(to)) {
            failure = failedNotice(dst,
                                   Step{QStringLiteral("نسخ الملف %1").arg(shownPathAr(rel)),
                                        QStringLiteral("copying the file %1").arg(shownPath(rel))},
                                   file.errorString());
            break;
        }
        made.files << to;
    }
    // On files the databases are made in a folder of their own inside the
    // destination and moved into place once committed, the shared file
    // last: the files of one connection commit one after the other, and a
    // machine that stops half-way must not leave books half-made where the
    // program would open them. On a server the one transaction is enough.
    QString staging;
    if (!failure && !destination->isServer()) {
        staging = dst + QStringLiteral(".copying-") + QUuid::createUuid().toString(QUuid::WithoutBraces) + QLatin1Char('/');
        made.folder(staging);
        destination = std::make_unique<Database>();
        destination->setDataPath(staging);
    }
    if (!failure)
        failure = copyTables(source, *destination, tables, total, state, made);
    if (!failure && !staging.isEmpty()) {
        destination.reset();   // lets go of the files
        failure = moveIntoPlace(staging, dst, *years, made);
        if (!failure) {
            QDir(staging).removeRecursively();
            destination = std::make_unique<Database>();
            destination->setDataPath(dst);
        }
    }
    if (failure) {
        destination.reset();   // rolled back; lets go of its files
        made.takeAway();
        QSqlQuery(source.connection()).exec(QStringLiteral("ROLLBACK"));
        result.error = *failure;
        return result;
    }
    result.copied = true;

    // -- the comparison, on the same reading of the source
    for (const CopiedTable &t : tables) {
        const TableRef to = destinationRef(*destination, t);
        TableComparison c = compareTable(source, t.inSource ? &t.from : nullptr, *destination, to, *t.def, result.decimals);
        c.table = t.label;
        result.tables << c;
    }
    QSqlQuery(source.connection()).exec(QStringLiteral("ROLLBACK"));
    return result;
}

BooksCopy::TableComparison BooksCopy::compareTable(Database &source, const TableRef *sourceTable,
                                                  Database &destination, const TableRef &destinationTable,
                                                  const TableDef &def, int decimals)
{
    TableComparison c;
    c.table = def.name;
    const QList<const ColumnDef *> cols = numericColumns(def);
    QSqlQuery theirs(source.connection());
    QSqlQuery ours(destination.connection());
    const bool inSource = sourceTable != nullptr;
    const bool readSource =
        !inSource || (theirs.exec(sumsQuery(source.dialect(), source.sqlName(*sourceTable), def)) && theirs.next());
    const bool readDest =
        ours.exec(sumsQuery(destination.dialect(), destination.sqlName(destinationTable), def)) && ours.next();
    c.sourceRows = inSource ? theirs.value(0).toLongLong() : 0;
    c.destinationRows = readDest ? ours.value(0).toLongLong() : -1;
    c.matches = readSource && readDest && c.sourceRows == c.destinationRows;
    for (int i = 0; i < cols.size(); ++i) {
        ColumnSum s;
        s.column = cols[i]->name;
        s.whole = cols[i]->type != ColumnType::Numeric;
        s.source = inSource ? theirs.value(i + 1).toDouble() : 0;
        s.destination = readDest ? ours.value(i + 1).toDouble() : 0;
        c.matches = c.matches && (s.whole ? s.source == s.destination : sameAmount(s.source, s.destination, decimals));
        c.sums << s;
    }
    const QList<ValueTerm> terms = valueTerms(def);
    for (int i = 0; i < terms.size(); ++i) {
        const int at = int(cols.size()) + 1 + i;
        ValueCount v{terms[i].column, terms[i].what, inSource ? theirs.value(at).toLongLong() : 0,
                     readDest ? ours.value(at).toLongLong() : 0};
        c.matches = c.matches && v.source == v.destination;
        c.values << v;
    }
    return c;
}

QStringList BooksCopy::comparisonLines(const Result &result)
{
    // Each table: its rows, then each numeric column's sum; "source/copy"
    // where the two differ.
    QStringList lines{QStringLiteral("Table\trows\tsum of each numeric column\tresult")};
    auto number = [&](double v, bool whole) {
        return whole ? QString::number(qint64(v)) : AmountRounding::fixed(v, result.decimals);
    };
    for (const TableComparison &t : result.tables) {
        QString rows = QString::number(t.sourceRows);
        if (t.destinationRows != t.sourceRows)
            rows += QLatin1Char('/') + QString::number(t.destinationRows);
        QStringList sums;
        for (const ColumnSum &s : t.sums) {
            QString v = number(s.source, s.whole);
            if (number(s.destination, s.whole) != v || (s.whole ? s.source != s.destination
                                                                : !sameAmount(s.source, s.destination, result.decimals)))
                v += QLatin1Char('/') + number(s.destination, s.whole);
            sums << s.column + QLatin1Char('=') + v;
        }
        // The value counts appear only where they differ.
        for (const ValueCount &v : t.values)
            if (v.source != v.destination)
                sums << QStringLiteral("%1:%2=%3/%4").arg(v.column, v.what).arg(v.source).arg(v.destination);
        lines << QStringList{t.table, rows, sums.join(QLatin1Char(' ')),
                             t.matches ? QStringLiteral("same") : QStringLiteral("DIFFERS")}
                     .join(QLatin1Char('\t'));
    }
    return lines;
}
