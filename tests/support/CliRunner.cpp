/*
 * Runs the command-line program named by the MORVANE_CLI environment variable with the given
 * arguments and optional standard input, and collects its exit code and output; if the variable is
 * unset, or the program will not start or finish in time, code stays -1.
 */
#include "CliRunner.h"

#include <QProcess>
#include <QProcessEnvironment>

static QString cliPath()
{
    return QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_CLI"));
}

bool cliAvailable() { return !cliPath().isEmpty(); }

CliRun runCli(const QStringList &args, const std::optional<QByteArray> &input)
{
    CliRun r;
    if (!cliAvailable())
        return r;
    QProcess p;
    p.start(cliPath(), args);
    if (!p.waitForStarted(30000))
        return r;
    if (input)
        p.write(*input);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        return r;
    // -2 when the process crashed.
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
    // Blank output lines are dropped.
    r.out = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}
