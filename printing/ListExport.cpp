/*
 * Saves a ListTable as CSV or XLSX so that a failed write leaves any file already at the path as
 * it was. CSV goes through QSaveFile, which replaces the target only on commit. XLSX is written
 * with libxlsxwriter to a ".part" file beside the target and renamed over it only when it is
 * complete. Every failure becomes notWritten's two-language Result, and success reports the data
 * row count. Text bound for either format passes through inertText, and CSV text also through
 * csvField for quoting.
 */
#include "printing/ListExport.h"

#include "printing/ListTable.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <xlsxwriter.h>

#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {

// One message in English and Arabic, naming the file with the platform's separators.
Result notWritten(const QString &path, const QString &why)
{
    const QString name = QDir::toNativeSeparators(path);
    return Result::failure(QStringLiteral("The file %1 could not be written: %2. Nothing was saved.").arg(name, why),
                           QStringLiteral("تعذرت كتابة الملف %1: %2. لم يحفظ شيء.").arg(name, why));
}

// A text a spreadsheet would take for a formula is written with a leading
// apostrophe, so that opening the file never runs what a name or a code
// holds.
QString inertText(const QString &text)
{
    // For example "=SUM(A1)" becomes "'=SUM(A1)"; an empty text is returned as it is.
    if (!text.isEmpty() && QStringLiteral("=+-@\t\r").contains(text.front()))
        return QLatin1Char('\'') + text;
    return text;
}

QString csvField(const QString &text)
{
    // Quotes only when needed; a"b becomes "a""b".
    if (text.contains(QLatin1Char(',')) || text.contains(QLatin1Char('"')) || text.contains(QLatin1Char('\n'))
        || text.contains(QLatin1Char('\r'))) {
        QString quoted = text;
        quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        return QLatin1Char('"') + quoted + QLatin1Char('"');
    }
    return text;
}

QString csvCell(const QVariant &value, const ListColumn &column)
{
    // A null or invalid value leaves the field empty between its commas.
    if (!value.isValid() || value.isNull())
        return QString();
    if (column.kind == ListColumn::Kind::Date) {
        const QDate d = value.toDate();
        // A date that does not convert is written as escaped text instead.
        return d.isValid() ? d.toString(Qt::ISODate) : csvField(inertText(value.toString()));
    }
    // Number columns use textOf directly, so a value such as -5 is not prefixed with an
    // apostrophe.
    if (column.kind == ListColumn::Kind::Number)
        return ListTable::textOf(value, column);
    // The text is trimmed before the formula check, so leading blanks cannot hide an "=".
    return csvField(inertText(value.toString().trimmed()));
}

// The sheet's name: the list's title without the characters a sheet name
// may not hold, at most 31 characters.
QByteArray sheetName(const QString &title)
{
    QString name = title.trimmed();
    // For example "Stock: [May]" becomes "Stock May"; trimming again after the cut drops a space
    // left at the end.
    for (const QChar c : QStringLiteral("[]:*?/\\'"))
        name.remove(c);
    name = name.left(31).trimmed();
    return (name.isEmpty() ? QStringLiteral("Sheet1") : name).toUtf8();
}

QByteArray numberFormat(int decimals)
{
    // 0 gives "0", a negative count gives "General", and 2 gives "0.00".
    if (decimals <= 0)
        return decimals == 0 ? QByteArrayLiteral("0") : QByteArrayLiteral("General");
    return QByteArrayLiteral("0.") + QByteArray(decimals, '0');
}

} // namespace

namespace ListExport {

Result writeCsv(const ListTable &list, const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return notWritten(path, file.errorString());
    // The UTF-8 byte-order mark comes first; each line ends with CRLF.
    QByteArray out("\xEF\xBB\xBF");
    QStringList titles;
    for (const ListColumn &c : list.columns)
        titles << csvField(inertText(c.title));
    out += titles.join(QLatin1Char(',')).toUtf8() + "\r\n";
    for (const QVariantList &row : list.rows) {
        QStringList cells;
        for (int i = 0; i < list.columns.size(); ++i)
            cells << csvCell(row.value(i), list.columns[i]);
        out += cells.join(QLatin1Char(',')).toUtf8() + "\r\n";
    }
    // A short write or a failed commit leaves the target alone, since QSaveFile drops its
    // temporary file when it is not committed.
    if (file.write(out) != out.size() || !file.commit())
        return notWritten(path, file.errorString());
    return Result::success().set(QStringLiteral("Rows"), list.rowCount());
}

Result writeXlsx(const ListTable &list, const QString &path)
{
    // Written beside the target first and put in its place only when whole.
    const QString part = path + QStringLiteral(".part");
    // encodeName gives the path in the file system's encoding for the C library.
    const QByteArray partName = QFile::encodeName(part);
    lxw_workbook *book = workbook_new(partName.constData());
    if (!book)
        return notWritten(path, QStringLiteral("cannot create %1").arg(QDir::toNativeSeparators(part)));
    // The temporary QByteArray from sheetName lives until the end of this statement, which covers
    // the call.
    lxw_worksheet *sheet = workbook_add_worksheet(book, sheetName(list.title).constData());
    if (!sheet) {
        workbook_close(book);
        // The book is closed before the part file is removed, since workbook_close also frees it.
        QFile::remove(part);
        return notWritten(path, QStringLiteral("the sheet could not be added"));
    }
    if (list.rightToLeft)
        worksheet_right_to_left(sheet);
    lxw_format *bold = workbook_add_format(book);
    format_set_bold(bold);
    lxw_format *date = workbook_add_format(book);
    format_set_num_format(date, "dd/mm/yyyy");
    // Parallel to the columns and indexed by col when cells are written; the entry is nullptr for
    // columns that are not numbers.
    QList<lxw_format *> numbers;
    for (const ListColumn &c : list.columns) {
        lxw_format *f = nullptr;
        if (c.kind == ListColumn::Kind::Number) {
            f = workbook_add_format(book);
            format_set_num_format(f, numberFormat(c.decimals).constData());
        }
        numbers.append(f);
    }

    lxw_error failed = LXW_NO_ERROR;
    // Keeps only the first error; writing goes on so that the book is still closed and freed.
    auto keep = [&failed](lxw_error e) {
        if (failed == LXW_NO_ERROR)
            failed = e;
    };
    for (int col = 0; col < list.columns.size(); ++col) {
        keep(worksheet_write_string(sheet, 0, lxw_col_t(col), list.columns[col].title.toUtf8().constData(), bold));
        // Width is in character units: 30 for text columns, 14 for all others.
        const double width = list.columns[col].kind == ListColumn::Kind::Text ? 30 : 14;
        keep(worksheet_set_column(sheet, lxw_col_t(col), lxw_col_t(col), width, nullptr));
    }
    worksheet_freeze_panes(sheet, 1, 0);
    for (int r = 0; r < list.rowCount(); ++r) {
        const QVariantList &row = list.rows[r];
        // Row 0 holds the titles, so data row r goes to sheet row r + 1.
        const lxw_row_t at = lxw_row_t(r + 1);
        for (int col = 0; col < list.columns.size(); ++col) {
            const QVariant v = row.value(col);
            if (!v.isValid() || v.isNull())
                continue;
            const ListColumn &c = list.columns[col];
            bool isNumber = false;
            // A Number value that does not convert, or is infinite or NaN, falls through to the
            // text branch; day stays invalid outside date columns.
            const double number = c.kind == ListColumn::Kind::Number ? v.toDouble(&isNumber) : 0;
            const QDate day = c.kind == ListColumn::Kind::Date ? v.toDate() : QDate();
            if (isNumber && std::isfinite(number)) {
                keep(worksheet_write_number(sheet, at, lxw_col_t(col), number, numbers[col]));
            } else if (day.isValid()) {
                lxw_datetime dt{day.year(), day.month(), day.day(), 0, 0, 0};
                keep(worksheet_write_datetime(sheet, at, lxw_col_t(col), &dt, date));
            } else {
                const QString text = v.toString().trimmed();
                if (!text.isEmpty())
                    keep(worksheet_write_string(sheet, at, lxw_col_t(col), text.toUtf8().constData(), nullptr));
            }
        }
    }
    // Closing writes the file; its error counts only when no earlier call failed.
    const lxw_error closed = workbook_close(book);
    if (failed == LXW_NO_ERROR)
        failed = closed;
    if (failed != LXW_NO_ERROR) {
        QFile::remove(part);
        return notWritten(path, QString::fromUtf8(lxw_strerror(failed)));
    }
    // The part file is renamed over the target only after a clean close.
    if (std::rename(partName.constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(part);
        return notWritten(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    return Result::success().set(QStringLiteral("Rows"), list.rowCount());
}

} // namespace ListExport
