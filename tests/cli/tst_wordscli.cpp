/*
 * Runs the words subcommand of the command-line program through runCli and checks the exit code,
 * the standard output lines and the error text of each run. initTestCase skips the whole class
 * when the MORVANE_CLI environment variable is empty. On a good run, each amount prints as two
 * lines, an English one and then an Arabic one. Misuse exits with code 2, prints nothing on
 * standard output and writes a two-line error whose second line is the usage.
 */
#include "data/AppState.h"
#include "data/OptionsFile.h"
#include "printing/MoneyPresets.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include "CliRunner.h"

// morvane-cli words, run as a script would run it.

namespace {


} // namespace

class TestWordsCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void presetAmounts();
    void storedCurrencyAndDigits();
    void badUse_data();
    void badUse();
};

void TestWordsCli::initTestCase()
{
    // qEnvironmentVariableIsEmpty is true both when the variable is unset and when it is set to an
    // empty string, so either case skips every test in the class.
    if (qEnvironmentVariableIsEmpty("MORVANE_CLI"))
        QSKIP("MORVANE_CLI is not set");
}

void TestWordsCli::presetAmounts()
{
    // Two amounts go in one run. The '--' ends option parsing so that '-5' is read as an amount;
    // the same '-5' without '--' is a usage error in badUse_data. The first amount also carries a
    // thousands separator, which the parser must accept.
    const CliRun r = runCli({QStringLiteral("words"), QStringLiteral("--currency"), QStringLiteral("UAE"),
                          QStringLiteral("1,234.50"), QStringLiteral("--"), QStringLiteral("-5")});
    QCOMPARE(r.code, 0);
    // Lines come in the order the amounts were given, English before Arabic for each one, and a
    // negative amount gets a leading word in both languages.
    QCOMPARE(r.out, (QStringList{
                        QStringLiteral("Only One Thousand, Two Hundred and Thirty Four DHS And Fifty Fils"),
                        QStringLiteral("فقط واحد ألفاً و مائتان و أربعة وثلاثون درهماً و خمسون فلساً"),
                        QStringLiteral("Negative Only Five DHS"),
                        QStringLiteral("سالب فقط خمسة دراهم")}));
}

void TestWordsCli::storedCurrencyAndDigits()
{
    // The currency comes from an options file holding the SYR preset, written into a temporary
    // folder that the runs below use as their data directory.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    AppState state;
    state.Money = syrMoneyPreset();
    QVERIFY(saveOptionsFile(state, dir.path()));

    // The data directory's currency, and --digits over it.
    CliRun r = runCli({QStringLiteral("--data"), dir.path(), QStringLiteral("words"), QStringLiteral("2.50")});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.out, (QStringList{QStringLiteral("Only Two S.POUND And Fifty QRSH"),
                                 QStringLiteral("فقط ليرتان لاغير و خمسون قرشاً")}));

    // With --digits 3, the fraction .5 is read as three places, so it becomes Five Hundred of the
    // small unit instead of the Fifty given by the stored setting.
    r = runCli({QStringLiteral("--data"), dir.path(), QStringLiteral("words"), QStringLiteral("--digits"),
                QStringLiteral("3"), QStringLiteral("2.5")});
    QCOMPARE(r.code, 0);
    // Only the English line is compared here.
    QCOMPARE(r.out.value(0), QStringLiteral("Only Two S.POUND And Five Hundred QRSH"));

    // A preset wins over the stored currency.
    r = runCli({QStringLiteral("--data"), dir.path(), QStringLiteral("words"), QStringLiteral("--currency"),
                QStringLiteral("uae"), QStringLiteral("3")});
    QCOMPARE(r.out, (QStringList{QStringLiteral("Only Three DHS"), QStringLiteral("فقط ثلاثة دراهم")}));
}

void TestWordsCli::badUse_data()
{
    // Each row is an argument list that the program must refuse as misuse.
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no amount") << QStringList{QStringLiteral("words"), QStringLiteral("--currency"),
                                              QStringLiteral("UAE")};
    QTest::newRow("negative amount without --") << QStringList{QStringLiteral("words"), QStringLiteral("-5")};
    QTest::newRow("unknown option") << QStringList{QStringLiteral("words"), QStringLiteral("--round"),
                                                   QStringLiteral("5")};
    QTest::newRow("unknown currency") << QStringList{QStringLiteral("words"), QStringLiteral("--currency"),
                                                     QStringLiteral("USD"), QStringLiteral("5")};
    QTest::newRow("bad digits") << QStringList{QStringLiteral("words"), QStringLiteral("--digits"),
                                               QStringLiteral("4"), QStringLiteral("5")};
    // A bad second amount fails the whole run even though '5' before it is valid; badUse checks
    // that nothing is printed for it.
    QTest::newRow("not an amount") << QStringList{QStringLiteral("words"), QStringLiteral("5"),
                                                  QStringLiteral("five")};
}

void TestWordsCli::badUse()
{
    QFETCH(QStringList, args);
    const CliRun r = runCli(args);
    // Exit code 2 marks misuse, and standard output must stay empty.
    QCOMPARE(r.code, 2);
    QVERIFY(r.out.isEmpty());
    // Two newline characters in all: one ends the message that follows the 'morvane-cli words: '
    // prefix, and the usage line comes after it.
    QCOMPARE(r.err.count(QLatin1Char('\n')), 2);
    QVERIFY(r.err.startsWith(QStringLiteral("morvane-cli words: ")));
    QVERIFY(r.err.contains(QStringLiteral("\nusage: morvane-cli [--data DIR] words [--currency UAE|SYR]")));
}

QTEST_GUILESS_MAIN(TestWordsCli)
#include "tst_wordscli.moc"
