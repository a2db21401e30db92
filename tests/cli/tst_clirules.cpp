/*
 * Checks rules that every command of the tool follows. Global options may appear before or after
 * the command word, or in --opt=value form. Status 0 leaves standard error empty. Status 1 prints
 * exactly one line starting "morvane-cli " that names the failing path or year. Status 2 prints an
 * error line and a usage line. initTestCase makes the scratch folders and initializes the data
 * directory without --year, and each row's placeholders are then replaced by expand(). The help
 * tests check the command list and its single summary column. The last test checks that control
 * characters in arguments come back escaped, never raw.
 */
#include "CliRunner.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

// The rules every morvane-cli command follows: global options anywhere on
// the line, and one exit status rule (0 success; 1 the operation failed,
// with one line naming what; 2 a usage error, with the usage line).
class TestCliRules : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // m_data is initialized books. m_empty is an existing empty folder and m_file an empty plain
    // file. m_missing is never created, and failures() checks that it stays absent.
    QString m_data, m_empty, m_file, m_missing;
    // The current year. YEAR rows expect it to exist because init ran without --year.
    int m_year = 0;

    // DATA, EMPTY, FILE, MISSING and YEAR in an argument stand for the
    // scratch folders and the year that exists.
    QStringList expand(QStringList args) const
    {
        // Replaces a placeholder anywhere in an argument, so "--data=DATA" becomes
        // "--data=<path>".
        for (QString &a : args) {
            a.replace(QLatin1String("DATA"), m_data);
            a.replace(QLatin1String("EMPTY"), m_empty);
            a.replace(QLatin1String("FILE"), m_file);
            a.replace(QLatin1String("MISSING"), m_missing);
            a.replace(QLatin1String("YEAR"), QString::number(m_year));
        }
        return args;
    }

    // Drops empty parts, so a trailing newline does not count as an extra line.
    static QStringList errLines(const CliRun &r) { return r.err.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }

private slots:
    void initTestCase()
    {
        if (!cliAvailable())
            QSKIP("MORVANE_CLI not set");
        m_data = m_dir.filePath(QStringLiteral("shop"));
        m_empty = m_dir.filePath(QStringLiteral("empty"));
        m_file = m_dir.filePath(QStringLiteral("a-file"));
        m_missing = m_dir.filePath(QStringLiteral("nowhere"));
        QVERIFY(QDir().mkpath(m_empty));
        QFile f(m_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.close();
        m_year = QDate::currentDate().year();
        // Init without --year; every row that uses YEAR depends on this run.
        QCOMPARE(runCli({QStringLiteral("--data"), m_data, QStringLiteral("init")}).code, 0);
    }

    void globalOptionsAnywhere_data()
    {
        QTest::addColumn<QStringList>("args");
        // The same numbers call, with the options placed before, after and around the command
        // word.
        QTest::newRow("before") << QStringList{"--data", "DATA", "--year", "YEAR", "numbers"};
        QTest::newRow("after") << QStringList{"numbers", "--data", "DATA", "--year", "YEAR"};
        QTest::newRow("around") << QStringList{"--year", "YEAR", "numbers", "--data", "DATA"};
        QTest::newRow("with =") << QStringList{"--data=DATA", "numbers", "--year=YEAR"};
        QTest::newRow("tables, after") << QStringList{"tables", "--year", "YEAR", "--data", "DATA"};
        QTest::newRow("init, after") << QStringList{"init", "--data=DATA", "--year", "YEAR"};
        QTest::newRow("years, after") << QStringList{"years", "--data", "DATA"};
        QTest::newRow("options, after") << QStringList{"options", "--data=DATA"};
        QTest::newRow("config too") << QStringList{"numbers", "--config", "EMPTY", "--data", "DATA"};
        // The data directory may come after the amount, and other options follow it.
        QTest::newRow("words, data after the amounts")
            << QStringList{"words", "5", "--data", "DATA", "--currency", "UAE"};
    }

    void globalOptionsAnywhere()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(expand(args));
        // Success means status 0, an empty standard error and some output.
        QVERIFY2(r.code == 0, qPrintable(r.err));
        QCOMPARE(r.err, QString());
        QVERIFY(!r.out.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("named");   // what the line on standard error must name
        // Six commands, each run once with a missing directory and once with a plain file as
        // --data.
        for (const char *command : {"tables", "years", "numbers", "options", "set-password", "check-password"}) {
            QTest::addRow("%s, missing directory", command) << QStringList{"--data", "MISSING", command} << "MISSING";
            QTest::addRow("%s, a file", command) << QStringList{command, "--data", "FILE"} << "FILE";
        }
        // EMPTY exists but holds no books, so these three commands must fail on it.
        for (const char *command : {"tables", "years", "numbers"})
            QTest::addRow("%s, not a data directory", command) << QStringList{"--data", "EMPTY", command} << "EMPTY";
        QTest::newRow("words, missing directory") << QStringList{"--data", "MISSING", "words", "5"} << "MISSING";
        QTest::newRow("init over a file") << QStringList{"--data", "FILE", "init"} << "FILE";
        // Books for 2019 were never made, so the error must name that year.
        QTest::newRow("tables, no such year") << QStringList{"--data", "DATA", "tables", "--year", "2019"} << "2019";
        QTest::newRow("numbers, no such year") << QStringList{"--data", "DATA", "numbers", "--year", "2019"} << "2019";
        // The text fed on standard input is not the password.
        QTest::newRow("wrong password") << QStringList{"--data", "DATA", "check-password"} << "password";
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, named);
        // The same standard input goes to every row; only the password commands read it.
        const CliRun r = runCli(expand(args), QByteArray("not the password\n"));
        QCOMPARE(r.code, 1);
        QCOMPARE(r.out, QStringList());   // nothing printed before failing
        const QStringList err = errLines(r);
        QCOMPARE(err.size(), 1);
        // Expands the placeholder, so the line must name the real path rather than "MISSING".
        QVERIFY2(err.first().contains(expand({named}).first()), qPrintable(err.first()));
        QVERIFY2(err.first().startsWith(QStringLiteral("morvane-cli ")), qPrintable(err.first()));
        // No failing command may create the missing directory, not even init.
        QVERIFY(QFileInfo::exists(m_missing) == false);
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("usage");   // the start of the usage line, empty for the general one
        // These commands take no argument, so an extra word gives their own usage line.
        const char *noArguments[] = {"tables", "years", "numbers", "options", "set-password", "check-password", "init"};
        for (const char *command : noArguments)
            QTest::addRow("%s extra", command) << QStringList{"--data", "DATA", command, "extra"}
                                               << QStringLiteral("usage: morvane-cli --data DIR %1").arg(command);
        // These commands take no --year. Only the common usage prefix is checked for them.
        for (const char *command : {"years", "options", "set-password", "check-password", "words"})
            QTest::addRow("%s --year", command) << QStringList{"--data", "DATA", command, "--year", "YEAR", "5"}
                                                << QStringLiteral("usage: morvane-cli ");
        for (const char *command : {"tables", "numbers", "init"}) {
            // "20x4" is not a valid year, so the usage line shows the optional [--year YYYY].
            QTest::addRow("%s, bad year", command) << QStringList{"--data", "DATA", command, "--year", "20x4"}
                                                   << QStringLiteral("usage: morvane-cli --data DIR %1 [--year YYYY]")
                                                          .arg(command);
            QTest::addRow("%s, year without value", command) << QStringList{"--data", "DATA", command, "--year"}
                                                             << QStringLiteral("usage: morvane-cli --data DIR %1")
                                                                    .arg(command);
            // Without --data, each of these commands reports its own usage line.
            QTest::addRow("%s, no --data", command) << QStringList{command}
                                                    << QStringLiteral("usage: morvane-cli --data DIR %1").arg(command);
        }
        QTest::newRow("--data without value") << QStringList{"numbers", "--data"}
                                              << QStringLiteral("usage: morvane-cli --data DIR numbers");
        QTest::newRow("--data= empty") << QStringList{"--data=", "numbers"}
                                       << QStringLiteral("usage: morvane-cli --data DIR numbers");
        // A second --data, even with a real folder, is a usage error.
        QTest::newRow("--data twice") << QStringList{"--data", "DATA", "numbers", "--data", "EMPTY"}
                                      << QStringLiteral("usage: morvane-cli --data DIR numbers");
        // An unknown command, or no command at all, gives the general usage line; that row's
        // expected text is empty.
        QTest::newRow("unknown command") << QStringList{"--data", "DATA", "frobnicate"} << QString();
        QTest::newRow("unknown option") << QStringList{"--frob", "numbers"}
                                        << QStringLiteral("usage: morvane-cli --data DIR numbers");
        QTest::newRow("unknown option alone") << QStringList{"--frob"} << QString();
        QTest::newRow("options but no command") << QStringList{"--data", "DATA"} << QString();
        // set-password gets nothing on standard input, and that is a usage error, not a failed
        // operation.
        QTest::newRow("set-password without input") << QStringList{"--data", "EMPTY", "set-password"}
                                                    << QStringLiteral("usage: morvane-cli --data DIR set-password");
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, usage);
        // Rows with set-password get no input at all. Every other row gets a single newline.
        const bool stdinEmpty = args.contains(QStringLiteral("set-password"));
        const CliRun r = runCli(expand(args), stdinEmpty ? QByteArray() : QByteArray("\n"));
        QCOMPARE(r.code, 2);
        QCOMPARE(r.out, QStringList());
        const QStringList err = errLines(r);
        // Exactly two lines: the error, then the usage line. An empty expected usage means the
        // general line "usage: morvane-cli [--config DIR]".
        QCOMPARE(err.size(), 2);
        QVERIFY2(err.first().startsWith(QStringLiteral("morvane-cli")), qPrintable(err.first()));
        QVERIFY2(err.last().startsWith(usage.isEmpty() ? QStringLiteral("usage: morvane-cli [--config DIR]") : usage),
                 qPrintable(err.last()));
    }

    void help_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no command") << QStringList{};
        QTest::newRow("--help") << QStringList{"--help"};
        QTest::newRow("-h after options") << QStringList{"--data", "DATA", "-h"};
    }

    // The help lists every command with its summary in one column.
    void help()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(expand(args));
        QCOMPARE(r.code, 0);
        QCOMPARE(r.err, QString());
        const qsizetype commands = r.out.indexOf(QStringLiteral("Commands:"));
        // "Commands:" must be present, with at least one line above it.
        QVERIFY(commands > 0);
        QSet<qsizetype> columns;
        QStringList listed;
        // "  SYNOPSIS  summary", or a long "  SYNOPSIS" with the summary on
        // the next line, under the others.
        static const QRegularExpression entry(QStringLiteral(R"(^  (\S.*?)?(?:( {2,})(\S.*))?$)"));
        // Each line after "Commands:" must start with two spaces. Group 1 is the synopsis. Group 3
        // is a summary set off by two or more spaces. A summary on its own line has an empty group
        // 1.
        for (const QString &line : r.out.mid(commands + 1)) {
            const auto m = entry.match(line);
            QVERIFY2(m.hasMatch(), qPrintable(line));
            // Records the column where each summary starts, whether it shares the synopsis line or
            // follows it.
            if (m.capturedLength(3) > 0)
                columns << m.capturedStart(3);
            // The first word of the synopsis is the command name.
            if (m.capturedLength(1) > 0)
                listed << m.captured(1).section(QLatin1Char(' '), 0, 0);
        }
        // All summaries start in one column.
        QCOMPARE(columns.size(), 1);
        for (const char *command : {"init", "tables", "years", "numbers", "options", "set-password",
                                    "check-password", "words"})
            QVERIFY2(listed.contains(QLatin1String(command)), command);
    }

    void commandHelp()
    {
        // --help after a command, without --data, prints that command's usage on standard output
        // with status 0.
        const CliRun r = runCli({QStringLiteral("tables"), QStringLiteral("--help")});
        QCOMPARE(r.code, 0);
        QCOMPARE(r.out.value(0), QStringLiteral("usage: morvane-cli --data DIR tables [--year YYYY]"));
    }

    void controlCharactersNotEchoed_data()
    {
        QTest::addColumn<QStringList>("args");
        // Each row puts terminal escape sequences into a different place: the command, a path, the
        // year, an amount and a stray argument.
        QTest::newRow("command") << QStringList{"frob\x1b[2Jnicate"};
        QTest::newRow("directory") << QStringList{"--data", "MISSING\x1b]0;title\x07", "options"};
        QTest::newRow("year") << QStringList{"--data", "DATA", "tables", "--year", "\x1b[31m"};
        QTest::newRow("amount") << QStringList{"words", "5\x1b[31m"};
        QTest::newRow("argument") << QStringList{"--data", "DATA", "years", "\r\x1b[K"};
    }

    void controlCharactersNotEchoed()
    {
        QFETCH(QStringList, args);
        const CliRun r = runCli(expand(args));
        // Each of these rows must fail.
        QVERIFY(r.code != 0);
        const QString all = r.out.join(QLatin1Char('\n')) + r.err;
        // Every printed character must be a newline or at least 0x20. On failure, standard error
        // is shown in hex.
        for (const QChar c : all)
            QVERIFY2(c == QLatin1Char('\n') || c.unicode() >= 0x20, qPrintable(r.err.toUtf8().toHex()));
        // The escape character appears as the literal text "\x1b".
        QVERIFY(r.err.contains(QStringLiteral("\\x1b")));
    }
};

QTEST_GUILESS_MAIN(TestCliRules)
#include "tst_clirules.moc"
