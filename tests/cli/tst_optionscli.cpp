// morvane-cli options, set-password and check-password, run as a script
// would run them.

#include "data/AppState.h"
#include "data/OptionsFile.h"
#include "data/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

#include "CliRunner.h"
#include "ScratchMount.h"

namespace {


// Empty when the file cannot be opened, so a missing file reads the same as an empty one.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Maps each plain file name in dir to its bytes, so comparing two snapshots catches any file
// added, removed or changed. Subdirectories are not looked into.
QMap<QString, QByteArray> snapshot(const QString &dir)
{
    QMap<QString, QByteArray> m;
    for (const QString &name : QDir(dir).entryList(QDir::Files))
        m[name] = readBytes(QDir(dir).filePath(name));
    return m;
}

// Returns the value of the first name=value line, or "<missing>", so that a missing field fails a
// comparison instead of matching an empty string.
QString value(const QStringList &lines, const QString &name)
{
    for (const QString &l : lines)
        if (l.startsWith(name + QLatin1Char('=')))
            return l.mid(name.size() + 1);
    return QStringLiteral("<missing>");
}

// A data directory whose options differ from the design defaults.
void makeDataDir(const QString &dir, const QString &storedLine7 = QString())
{
    // Each field set here differs from what a fresh AppState writes, so printsOptions can tell
    // stored values from defaults.
    AppState s;
    s.MyArabic = false;
    s.Money.PartDigits = 2;
    s.Money.AMoneyName = QStringLiteral("درهم");
    s.Options.FirstBillNo = QStringLiteral("500");
    s.Options.FirstIndNo = QStringLiteral("9");
    s.Options.EdRecS = 22;
    s.Options.ChangePrevData = false;
    s.Options.MainInputSaleRG = 1;
    s.Options.AutoSaveChk = true;
    s.Options.AutoSavePathEd = QStringLiteral("/srv/backup/");
    s.Options.ColumnWidths = {QStringLiteral("80"), QStringLiteral("0")};
    s.Options.sumCell(1, 2) = QStringLiteral("نقل");
    // A failed QVERIFY returns only from this helper; QtTest still marks the calling test as
    // failed.
    QVERIFY(saveOptionsFiles(s, dir));
    // Without storedLine7, the password line is whatever saveOptionsFiles wrote.
    if (!storedLine7.isEmpty()) {
        // As an older version wrote it: the password in clear.
        QStringList lines = decodeOptionLines(readBytes(QDir(dir).filePath("Options.txt")));
        // Index 6 is the seventh line, the one holding the password.
        lines[6] = storedLine7;
        QFile f(QDir(dir).filePath("Options.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(encodeOptionLines(lines));
    }
}

// Returns the exit code of check-password with typed fed as standard input: 0 when it opens, 1
// when it does not.
int check(const QString &dir, const QByteArray &typed)
{
    return runCli({"--data", dir, "check-password"}, typed).code;
}

} // namespace

class TestOptionsCli : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void printsOptions();
    void setPasswordStoresOnlyAHash();
    void checkPassword_data();
    void checkPassword();
    void emptyLineRemovesPassword();
    void noInputChangesNothing();
    void badDataDirectory_data();
    void badDataDirectory();
    void damagedOptionsAreSaid();
    void nulPasswordRefused();
    void fullDiskKeepsTheOptionsFiles();
};

// Every test in this class needs the program, so all of them are skipped when the environment
// variable naming it is empty.
void TestOptionsCli::initTestCase()
{
    if (qEnvironmentVariableIsEmpty("MORVANE_CLI"))
        QSKIP("MORVANE_CLI is not set");
}

// Checks that options prints the stored values rather than defaults, and never prints the password
// text.
void TestOptionsCli::printsOptions()
{
    QTemporaryDir dir;
    makeDataDir(dir.path(), QStringLiteral("plain"));
    const CliRun r = runCli({"--data", dir.path(), "options"});
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());
    // MyArabic false prints En, and PartDigits 2 gives DecimalCount 2 and an amount format with
    // two decimal places.
    QCOMPARE(value(r.out, "Language"), QString("En"));
    QCOMPARE(value(r.out, "DecimalCount"), QString("2"));
    QCOMPARE(value(r.out, "AmountFormat"), QString(",0.00;;0"));
    QCOMPARE(value(r.out, "EdRecS"), QString("22"));
    QCOMPARE(value(r.out, "FirstBillNo"), QString("500"));
    // Fields that makeDataDir leaves alone show their defaults: FirstCreditNo 1, ShowUnprinted
    // yes, MainInputInvRG 0.
    QCOMPARE(value(r.out, "FirstCreditNo"), QString("1"));
    QCOMPARE(value(r.out, "FirstIndNo"), QString("9"));
    QCOMPARE(value(r.out, "ChangePrevData"), QString("no"));
    QCOMPARE(value(r.out, "ShowUnprinted"), QString("yes"));
    QCOMPARE(value(r.out, "MainInputSaleRG"), QString("1"));
    QCOMPARE(value(r.out, "MainInputInvRG"), QString("0"));
    QCOMPARE(value(r.out, "AutoSave"), QString("yes"));
    QCOMPARE(value(r.out, "AutoSavePath"), QString("/srv/backup/"));
    // A plain-text stored line counts as a set password, and its text appears nowhere in the
    // output.
    QCOMPARE(value(r.out, "PasswordSet"), QString("yes"));
    QVERIFY(!r.out.join('\n').contains("plain"));

    // A directory the program has just created: three decimals.
    QTemporaryDir fresh;
    // A default AppState gives Ar, three decimals and no password.
    QVERIFY(writeMissingOptionsFiles(AppState(), fresh.path()));
    const CliRun f = runCli({"--data", fresh.path(), "options"});
    QCOMPARE(f.code, 0);
    QCOMPARE(value(f.out, "Language"), QString("Ar"));
    QCOMPARE(value(f.out, "DecimalCount"), QString("3"));
    QCOMPARE(value(f.out, "PasswordSet"), QString("no"));
}

void TestOptionsCli::setPasswordStoresOnlyAHash()
{
    QTemporaryDir dir;
    makeDataDir(dir.path());
    const auto before = snapshot(dir.path());
    const QString password = QStringLiteral("Sesame كلمة");

    // The line ends in CRLF; passwordMatches on the bare text below shows that the \r did not
    // become part of the password.
    const CliRun r = runCli({"--data", dir.path(), "set-password"}, password.toUtf8() + "\r\n");
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err, QString());

    const QByteArray options = readBytes(QDir(dir.path()).filePath("Options.txt"));
    QVERIFY(!options.contains("Sesame"));
    QVERIFY(!options.contains(password.toUtf8()));
    // The Arabic word, in the file's own encoding with its last two bytes (the line end) cut off,
    // must not appear either.
    QVERIFY(!options.contains(encodeOptionLines({QStringLiteral("كلمة")}).chopped(2)));
    const QStringList lines = decodeOptionLines(options);
    QVERIFY2(isPasswordHash(lines[6]), qPrintable(lines[6]));
    QVERIFY(passwordMatches(lines[6], password));

    // Everything else is as it was, byte for byte.
    const auto after = snapshot(dir.path());
    QCOMPARE(after.keys(), before.keys());
    for (const QString &name : before.keys())
        if (name != QLatin1String("Options.txt"))
            QCOMPARE(after[name], before[name]);
    // Options.txt differs from before only in its seventh line.
    QStringList old = decodeOptionLines(before["Options.txt"]);
    old[6] = lines[6];
    QCOMPARE(lines, old);

    // A prefix of the password is refused.
    QCOMPARE(check(dir.path(), password.toUtf8() + "\n"), 0);
    QCOMPARE(check(dir.path(), "Sesame\n"), 1);
}

void TestOptionsCli::checkPassword_data()
{
    QTest::addColumn<QString>("stored");      // "hash:" + password, plain text, or empty
    QTest::addColumn<QByteArray>("typed");
    QTest::addColumn<int>("code");
    // The rows cover a hashed, an empty and a plain-text seventh line.
    QTest::newRow("right") << "hash:42door" << QByteArray("42door\n") << 0;
    QTest::newRow("right, no line end") << "hash:42door" << QByteArray("42door") << 0;
    QTest::newRow("wrong") << "hash:42door" << QByteArray("42doors\n") << 1;
    // Once a password is set, an empty line does not open.
    QTest::newRow("empty when set") << "hash:42door" << QByteArray("\n") << 1;
    QTest::newRow("empty when none") << "" << QByteArray("\n") << 0;
    // With no password set, even an empty standard input opens.
    QTest::newRow("nothing when none") << "" << QByteArray() << 0;
    QTest::newRow("text when none") << "" << QByteArray("x\n") << 1;
    QTest::newRow("legacy plain right") << "42door" << QByteArray("42door\n") << 0;
    QTest::newRow("legacy plain wrong") << "42door" << QByteArray("42doo\n") << 1;
    // 70067334 is refused both with and without a password and is accepted only when it is the
    // stored password itself; wadrel is refused when a password is set.
    QTest::newRow("exit text") << "hash:42door" << QByteArray("70067334\n") << 1;
    QTest::newRow("exit text when none") << "" << QByteArray("70067334\n") << 1;
    QTest::newRow("exit text as password") << "hash:70067334" << QByteArray("70067334\n") << 0;
    QTest::newRow("access code") << "hash:42door" << QByteArray("wadrel\n") << 1;
}

void TestOptionsCli::checkPassword()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, typed);
    QFETCH(int, code);
    QTemporaryDir dir;
    // Rows starting with hash: store the hash of the rest; other rows are stored as given, as a
    // plain-text line.
    const QString line7 = stored.startsWith("hash:")
        ? hashPassword(stored.mid(5)).value_or(QString()) : stored;
    makeDataDir(dir.path(), line7);
    QCOMPARE(check(dir.path(), typed), code);
}

// An empty line clears a plain-text password: the seventh line becomes empty, options reports
// none, and the old text no longer opens.
void TestOptionsCli::emptyLineRemovesPassword()
{
    QTemporaryDir dir;
    makeDataDir(dir.path(), QStringLiteral("legacy"));
    QCOMPARE(runCli({"--data", dir.path(), "set-password"}, QByteArray("\n")).code, 0);
    QCOMPARE(decodeOptionLines(readBytes(QDir(dir.path()).filePath("Options.txt")))[6], QString());
    QCOMPARE(value(runCli({"--data", dir.path(), "options"}).out, "PasswordSet"), QString("no"));
    QCOMPARE(check(dir.path(), "\n"), 0);
    QCOMPARE(check(dir.path(), "legacy\n"), 1);
}

void TestOptionsCli::noInputChangesNothing()
{
    // A closed, empty standard input is not taken as "no password".
    QTemporaryDir dir;
    const QString hash = hashPassword(QStringLiteral("keep")).value_or(QString());
    makeDataDir(dir.path(), hash);
    const auto before = snapshot(dir.path());
    // No bytes at all, not even a line end.
    const CliRun r = runCli({"--data", dir.path(), "set-password"}, QByteArray());
    QCOMPARE(r.code, 2);
    QCOMPARE(r.err.count('\n'), 2);   // what is missing, and the usage line
    // Not one file changed, and the old password still opens.
    QCOMPARE(snapshot(dir.path()), before);
    QCOMPARE(check(dir.path(), "keep\n"), 0);
}

void TestOptionsCli::badDataDirectory_data()
{
    QTest::addColumn<QString>("command");
    QTest::newRow("options") << "options";
    QTest::newRow("set-password") << "set-password";
    QTest::newRow("check-password") << "check-password";
}

// A path that does not exist and a path to a plain file both give exit 1 with one line naming the
// path. A call without --data gives exit 2 with that command's usage line.
void TestOptionsCli::badDataDirectory()
{
    QFETCH(QString, command);
    QTemporaryDir dir;
    const QString missing = dir.filePath("nowhere");
    const QString file = dir.filePath("a-file");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // A directory that is not there is a failure naming it; a missing --data
    // is a usage error. Neither reads standard input.
    for (const QString &bad : {missing, file}) {
        const CliRun r = runCli({"--data", bad, command}, QByteArray("secret\n"));
        QCOMPARE(r.code, 1);
        QCOMPARE(r.err.count('\n'), 1);
        QVERIFY2(r.err.contains(bad), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
    }
    const CliRun r = runCli({command}, QByteArray("secret\n"));
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("usage: morvane-cli --data DIR ") + command), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    // The command did not create the missing directory.
    QVERIFY(!QFileInfo::exists(missing));
}

// A damaged options file: one line on standard error naming it and its
// copy; the values are those of a new data directory, and no empty
// password opens manager mode.
void TestOptionsCli::damagedOptionsAreSaid()
{
    if (!cliAvailable())
        QSKIP("MORVANE_CLI not set");
    QTemporaryDir dir;
    QFile f(dir.filePath("Options.txt"));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray("En\r\n1\r\n0\r\n"));   // cut short
    f.close();
    const CliRun r = runCli({"--data", dir.path(), "options"});
    // The exit is still 0: the damage is reported on one line that names the file, the line it
    // stops after, and a .damaged- copy.
    QCOMPARE(r.code, 0);
    QCOMPARE(r.err.count('\n'), 1);
    QVERIFY2(r.err.contains("Options.txt is damaged (cut short after line 3)"), qPrintable(r.err));
    QVERIFY(r.err.contains("Options.txt.damaged-"));
    // FirstBillNo falls back to 1 as in a new directory, yet PasswordSet stays yes and an empty
    // line is refused.
    QCOMPARE(value(r.out, "FirstBillNo"), QString("1"));
    QCOMPARE(value(r.out, "PasswordSet"), QString("yes"));
    QCOMPARE(runCli({"--data", dir.path(), "check-password"}, QByteArray("\n")).code, 1);
}

void TestOptionsCli::nulPasswordRefused()
{
    if (!cliAvailable())
        QSKIP("MORVANE_CLI not set");
    QTemporaryDir dir;
    makeDataDir(dir.path());
    const auto before = snapshot(dir.path());
    // The length is given as six bytes, because a plain char pointer would stop at the NUL.
    const CliRun r = runCli({"--data", dir.path(), "set-password"}, QByteArray("ab\0cd\n", 6));
    // Exit 1, a message naming NUL, and no file touched.
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains("NUL"), qPrintable(r.err));
    QCOMPARE(snapshot(dir.path()), before);
}

// On a full disk a new password cannot be saved: the command fails, says
// which file could not be written, and every options file keeps its bytes
// (the old password still opens manager mode).
void TestOptionsCli::fullDiskKeepsTheOptionsFiles()
{
    if (!cliAvailable())
        QSKIP("MORVANE_CLI not set");
    QTemporaryDir dir;
    // A small scratch disk, or the test is skipped with the mount's reason.
    ScratchMount disk(dir.filePath("disk"), 64);
    if (!disk.mounted())
        QSKIP(qPrintable(disk.why()));
    makeDataDir(disk.path());
    // old1 is stored before the disk is filled, so there is a hash to keep.
    QCOMPARE(runCli({"--data", disk.path(), "set-password"}, QByteArray("old1\n")).code, 0);
    QVERIFY(disk.fill());
    // The snapshot is taken after filling, so only the failing command could change what it
    // records.
    const auto before = snapshot(disk.path());

    const CliRun r = runCli({"--data", disk.path(), "set-password"}, QByteArray("new1\n"));
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.startsWith("morvane-cli set-password: "), qPrintable(r.err));
    // The message starts with the command's prefix, names Sum.yyy, and is one line in all.
    QVERIFY2(r.err.contains(QDir(disk.path()).filePath("Sum.yyy")), qPrintable(r.err));
    QCOMPARE(r.err.count(QLatin1Char('\n')), 1);
    QCOMPARE(snapshot(disk.path()), before);
    // Sum.yyy keeps its content rather than being left empty.
    QVERIFY(!readBytes(QDir(disk.path()).filePath("Sum.yyy")).isEmpty());
    // old1 still opens, so the stored hash is intact.
    QCOMPARE(check(disk.path(), "old1\n"), 0);
}

QTEST_GUILESS_MAIN(TestOptionsCli)
#include "tst_optionscli.moc"
