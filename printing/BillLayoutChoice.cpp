/*
 * Reads and writes the receipt-or-standard choice as one word in a data-directory file, and
 * combines it with the Qesto option, which wins over the file, to pick the bill layout.
 */
#include "printing/BillLayoutChoice.h"
#include "data/AppState.h"
#include "data/TextFile.h"

#include <QDir>

namespace BillLayoutChoice {

bool receiptChosen(const QString &dataPath)
{
    // An empty path reads as no receipt without touching the disk.
    if (dataPath.isEmpty())
        return false;
    QStringList lines;
    TextFile::readLines(QDir(dataPath).filePath(FileName), lines);
    // Only the first line counts, trimmed and case-insensitive; any other word, "standard"
    // included, means no receipt.
    return !lines.isEmpty() && lines.first().trimmed().compare(QLatin1String("receipt"), Qt::CaseInsensitive) == 0;
}

Result setReceiptChosen(const QString &dataPath, bool receipt)
{
    const QString path = QDir(dataPath).filePath(FileName);
    QString why;
    if (!TextFile::writeLines(path, {receipt ? QStringLiteral("receipt") : QStringLiteral("standard")}, &why)) {
        const Notice n = TextFile::notWritten(path, why);
        return Result::failure(n);
    }
    return Result::success();
}

BillLayoutKind chosen(const AppState &state)
{
    if (state.Options.QestoChk)
        return BillLayoutKind::Customer;
    return receiptChosen(state.DataPath) ? BillLayoutKind::Receipt : BillLayoutKind::Standard;
}

} // namespace BillLayoutChoice
