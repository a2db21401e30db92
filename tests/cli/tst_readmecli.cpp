/*
 * Reads the README, finds the fenced block after a marker sentence, and runs each line in it as a
 * morvane-cli command against the program named by MORVANE_CLI. readmeExamples turns each line
 * into arguments plus optional standard input, and refuses shell syntax it cannot reproduce.
 * everyExampleRuns starts one process per example, in README order, in one shared scratch folder,
 * so later examples see what earlier ones stored. It then asks the program for its help and checks
 * that every command listed there appears among the examples' arguments.
 */
#include "CliRunner.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// Every morvane-cli example of the README, run exactly as written, so that
// the README cannot drift from the program.
class TestReadmeCli : public QObject {
    Q_OBJECT

    struct Example {
        QString line;        // as written, without its comment
        QStringList args;    // after "morvane-cli"
        QByteArray input;    // "echo TEXT | " gives TEXT and a line end
        bool hasInput = false;
    };

    // The lines of the fenced block that follows the README's sentence
    // "a test runs each of them".
    static QList<Example> readmeExamples(QString *problem)
    {
        // QFINDTESTDATA resolves the path relative to this source file, so the README two folders
        // up is found whatever the build directory.
        QFile f(QFINDTESTDATA("../../README.md"));
        if (!f.open(QIODevice::ReadOnly)) {
            *problem = QStringLiteral("README.md not found");
            return {};
        }
        const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
        // There are two scans: first to the marker sentence, then to the opening fence after it.
        // If either is missing, i reaches the end, the loop below runs zero times, and the
        // empty-list problem is reported.
        qsizetype i = 0;
        while (i < lines.size() && !lines.at(i).contains(QLatin1String("a test runs each of them")))
            ++i;
        while (i < lines.size() && !lines.at(i).startsWith(QLatin1String("```")))
            ++i;
        QList<Example> examples;
        // A comment needs whitespace before the hash, so a "#" inside a word stays part of the
        // command.
        static const QRegularExpression comment(QStringLiteral(R"(\s+#.*$)"));
        // For example, "echo X1 | morvane-cli cmd --flag" gives the input "X1\n" and the command
        // "morvane-cli cmd --flag". Only one word can be echoed, since \S+ stops at a space.
        static const QRegularExpression echo(QStringLiteral(R"(^echo (\S+) \| (.*)$)"));
        for (++i; i < lines.size() && !lines.at(i).startsWith(QLatin1String("```")); ++i) {
            Example e;
            e.line = lines.at(i);
            e.line.remove(comment);
            e.line = e.line.trimmed();
            if (e.line.isEmpty())
                continue;
            QString command = e.line;
            const auto m = echo.match(command);
            if (m.hasMatch()) {
                e.input = m.captured(1).toUtf8() + '\n';
                e.hasInput = true;
                command = m.captured(2);
            }
            // Arguments are split on plain spaces below, so quotes or a further pipe could not be
            // reproduced; the whole parse fails rather than run a different command.
            if (command.contains(QLatin1Char('"')) || command.contains(QLatin1Char('\''))
                || command.contains(QLatin1Char('|'))) {
                *problem = QStringLiteral("this test runs no quotes or pipes but echo: ") + e.line;
                return {};
            }
            // SkipEmptyParts makes runs of several spaces harmless.
            e.args = command.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (e.args.value(0) != QLatin1String("morvane-cli")) {
                *problem = QStringLiteral("not a morvane-cli command: ") + e.line;
                return {};
            }
            // The program path comes from MORVANE_CLI, so the leading word is dropped here.
            e.args.removeFirst();
            examples << e;
        }
        if (examples.isEmpty())
            *problem = QStringLiteral("no examples found in README.md");
        return examples;
    }

private slots:
    void everyExampleRuns()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        QString problem;
        const QList<Example> examples = readmeExamples(&problem);
        // Any parse problem fails the test before a single command runs.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));

        // All examples share one scratch folder and one configuration, so state created by one
        // line is there for the next.
        QTemporaryDir scratch;
        const QString cli = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_CLI"));
        QSet<QString> used;
        for (const Example &e : examples) {
            QProcess p;
            p.setWorkingDirectory(scratch.path());
            // A scratch configuration folder, so that the user's own is never touched.
            const QStringList args = QStringList{QStringLiteral("--config"), scratch.filePath(QStringLiteral("config"))}
                                     + e.args;
            p.start(cli, args);
            // Each example has thirty seconds to start and two minutes to finish, so a hang fails
            // the test instead of blocking it.
            QVERIFY(p.waitForStarted(30000));
            if (e.hasInput)
                p.write(e.input);
            // The write channel is closed even without input, so a command that reads standard
            // input sees end of file instead of waiting.
            p.closeWriteChannel();
            QVERIFY(p.waitForFinished(120000));
            const QString err = QString::fromUtf8(p.readAllStandardError());
            QVERIFY2(p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0,
                     qPrintable(e.line + QStringLiteral(" -> ") + QString::number(p.exitCode()) + QLatin1Char(' ')
                                + err));
            // Only set-password and check-password examples may print nothing; every other example
            // must write something to standard output.
            QVERIFY2(!p.readAllStandardOutput().isEmpty() || e.args.contains(QStringLiteral("set-password"))
                         || e.args.contains(QStringLiteral("check-password")),
                     qPrintable(e.line));
            // Every argument is recorded, not only the command name, so a command counts as used
            // wherever it appears in an example.
            for (const QString &a : e.args)
                used << a;
        }

        // Every command the help lists has an example.
        const CliRun help = runCli({QStringLiteral("--help")});
        QCOMPARE(help.code, 0);
        // start > 0 requires the exact "Commands:" line to exist and not to be the first line of
        // the help.
        const qsizetype start = help.out.indexOf(QStringLiteral("Commands:"));
        QVERIFY(start > 0);
        for (const QString &line : help.out.mid(start + 1)) {
            const QString name = line.trimmed().section(QLatin1Char(' '), 0, 0);
            // Lines indented by exactly two spaces name a command, taken as their first word;
            // lines indented further are skipped.
            if (line.startsWith(QLatin1String("  ")) && !line.startsWith(QLatin1String("   ")))
                QVERIFY2(used.contains(name), qPrintable(QStringLiteral("no README example for ") + name));
        }
    }
};

QTEST_GUILESS_MAIN(TestReadmeCli)
#include "tst_readmecli.moc"
