#pragma once
#include <QByteArray>
#include <QStringList>
#include <optional>

// Runs the built morvane-cli (path in MORVANE_CLI) as a script would.
struct CliRun {
    int code = -1;      // -1: could not run, -2: crashed
    QStringList out;    // standard output lines
    QString err;
};

// `input`, when given, is written to standard input, which is then closed.
CliRun runCli(const QStringList &args, const std::optional<QByteArray> &input = std::nullopt);
bool cliAvailable();
