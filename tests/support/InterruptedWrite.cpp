/*
 * Produces a SQLite file with a write cut off mid-transaction by running an external writer
 * program and killing it. interruptWrite hashes the file and passes the file plus each count and
 * statement as arguments. It waits for the writer's "ready" line, kills it, and then requires a
 * non-empty journal and a changed digest. Each function returns an empty string on success and a
 * reason otherwise; the year and shared variants only supply fixed statements.
 */
#include "InterruptedWrite.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace {

QString writerPath()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_INTERRUPTED_WRITER"));
}

// An unreadable file gives an empty digest, so two unreadable reads compare equal and count as no
// change.
QByteArray digestOf(const QString &file)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

} // namespace

QString journalOf(const QString &file) { return file + QStringLiteral("-journal"); }

QString interruptedWriterUnavailable()
{
    return writerPath().isEmpty() ? QStringLiteral("MORVANE_INTERRUPTED_WRITER not set") : QString();
}

QString interruptWrite(const QString &file, const QList<QPair<int, QString>> &statements)
{
    if (const QString why = interruptedWriterUnavailable(); !why.isEmpty())
        return why;
    const QByteArray before = digestOf(file);
    QStringList args{file};
    // Arguments are flattened: {{1, "A"}, {2000, "B"}} becomes file, 1, A, 2000, B.
    for (const auto &s : statements)
        args << QString::number(s.first) << s.second;
    QProcess writer;
    writer.start(writerPath(), args);
    if (!writer.waitForStarted(30000))
        return QStringLiteral("the writer did not start: %1").arg(writer.errorString());
    // Waits for a whole line; each wait allows 60 s, and a writer that ends or stays silent that
    // long is reported with its error output.
    while (!writer.canReadLine())
        if (!writer.waitForReadyRead(60000))
            return QStringLiteral("the writer ended before its write was open: %1")
                .arg(QString::fromUtf8(writer.readAllStandardError()));
    if (writer.readLine().trimmed() != "ready")
        return QStringLiteral("the writer did not say ready");
    writer.kill();   // SIGKILL: nothing of the transaction is finished or undone
    // Waiting for the end means the killed process no longer holds the file when the journal and
    // digest are checked.
    writer.waitForFinished(30000);
    // The cut-off write must really be in the file, with only the journal
    // able to undo it, or the case tests nothing.
    if (QFileInfo(journalOf(file)).size() <= 0)
        return QStringLiteral("no journal was left beside %1").arg(file);
    if (digestOf(file) == before)
        return QStringLiteral("no page of the write reached %1").arg(file);
    return {};
}

// hex(randomblob(50)) yields 100 characters per line row, so 2000 rows put about 200 kB of
// descriptions into the open transaction.
QString interruptYearWrite(const QString &yearFile)
{
    return interruptWrite(yearFile,
                          {{1, QStringLiteral("INSERT INTO Sales (InvoiceNo, Company, TotalAmount) VALUES (7000, 'KILLED', 1)")},
                           {2000, QStringLiteral("INSERT INTO SaleOne (InvoiceNoOne, No, ItemCode, Discription, Quantity) "
                                                 "VALUES (7000, ?, 'K', hex(randomblob(50)), 1)")}});
}

// The bound number is joined to 'KILLED' to form each new item code.
QString interruptSharedWrite(const QString &sharedFile)
{
    return interruptWrite(sharedFile, {{2000, QStringLiteral("INSERT INTO CodeTb (ItemCode, Discription) "
                                                            "VALUES ('KILLED' || ?, hex(randomblob(50)))")}});
}
