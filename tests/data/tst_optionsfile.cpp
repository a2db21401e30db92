// The four options files: exact content, tolerant reading, round trips.

#include "ScratchMount.h"

#include "data/AppState.h"
#include "data/OptionsFile.h"
#include "data/PasswordHash.h"
#include "data/Notice.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file and an empty one
// compare alike; callers that need a real file also check isEmpty.
QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Truncates any existing file. A failed QVERIFY2 here fails the test but only returns from this
// helper, so the caller goes on.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(bytes);
}

// An options file as plain ASCII lines, each ended by CR LF.
QByteArray asciiLines(const QStringList &lines)
{
    // toLatin1 turns any character outside Latin-1 into "?", so callers pass ASCII text to get
    // exactly the bytes they expect.
    QByteArray b;
    for (const QString &l : lines)
        b += l.toLatin1() + "\r\n";
    return b;
}

// Splits on LF only, so every returned line keeps the CR of its CR LF pair. The empty piece after
// the final LF is dropped: "a\r\nb\r\n" gives "a\r" and "b\r".
QStringList splitCrLf(const QByteArray &bytes)
{
    QStringList out;
    for (const QByteArray &l : bytes.split('\n'))
        out << QString::fromLatin1(l);
    if (!out.isEmpty() && out.last().isEmpty())
        out.removeLast();
    return out;
}

// The 62 lines of a plausible file written by an older version: a
// currency of 100 parts and nothing unusual.
QStringList sampleOptionLines()
{
    QStringList l;
    l << "En" << "1" << "1" << "0" << "1" << "1" << ""                       // 1-7
      << "1" << "1" << "1" << "1" << "1" << "1"                             // 8-13
      << "1" << "0" << "1" << "minLogo1.bmp";                               // 14-17
    for (int i = 18; i <= 36; ++i)
        l << QStringLiteral("text %1").arg(i);
    l << "1" << "30" << "1" << "1"                                          // 37-40
      << "Dirham" << "Dirham" << "Fils" << "Fils" << "D2" << "F2" << "D3" << "F3"  // 41-48
      << "2" << "1" << "0" << "0" << "0" << "0"                             // 49-54
      << "0" << "1" << "0" << "14:00:00" << "/backup/" << "0" << "0" << "0"; // 55-62
    // Q_ASSERT is checked only in debug builds.
    Q_ASSERT(l.size() == 62);
    return l;
}

// A state with every value away from its design default.
AppState fullState()
{
    // Each value differs from what a default AppState holds, so a field that is not written or not
    // read back shows up as a mismatch in the round trip.
    AppState s;
    s.MyArabic = false;
    OptionsValues &o = s.Options;
    o.NoChk = false;
    o.CodeChk = false;
    o.KindChk = true;
    o.NoteChk = false;
    o.PrintHeader = false;
    // value_or gives an empty string if hashing fails; an empty value is what the files use for no
    // password.
    o.ManagerPassword = hashPassword(QStringLiteral("s3cret")).value_or(QString());
    o.FirstBillNo = "100";
    o.FirstPriceListNo = "200";
    o.FirstToUsNo = "300";
    o.FirstFromUsNo = "400";
    o.FirstPayNo = "500";
    o.FirstCreditNo = "600";
    o.preview = false;
    o.BillCM = "2";
    o.ChangePrevData = false;
    o.LogoFile = QStringLiteral("شعار المحل.bmp");
    o.ed1 = "Tel: 04 555 1234";
    o.ed5 = "Pellora Trading";
    o.ed51 = QStringLiteral("مؤسسة بيلورا التجارية");
    o.edA7 = QStringLiteral("ص.ب 44 - دبي");
    o.ed36 = QStringLiteral("عن مؤسسة بيلورا");
    o.RRchk = false;
    o.EdRecS = 25;
    o.ShowUnprinted = false;
    o.FirstIndNo = "7";
    s.Money = {QStringLiteral("درهم"), "Dirham", QStringLiteral("فلس"), "Fils",
               QStringLiteral("درهمان"), QStringLiteral("فلسان"), QStringLiteral("دراهم"),
               QStringLiteral("فلوس"), 2, true, false};
    // Brings the state's decimal settings in line with a two-digit currency part, which
    // compareLoaded expects after reading back (DecimalCount 2, format ",0.00;;0").
    applyCurrencyDivision(s, 2);
    o.QestoChk = true;
    o.MainInputSaleRG = 1;
    o.MainInputInvRG = 1;
    o.DeptListChk = true;
    o.EngCodeChk = false;
    o.AutoSaveChk = true;
    o.AutoSaveTimeEd = QTime(21, 45, 5);
    o.AutoSavePathEd = "/mnt/backup/";
    o.SizeChk = true;
    o.EngSaleChk = true;
    o.EngPurChk = true;
    // Widths stay text as written, including "abc" and an empty entry, and must come back
    // unchanged.
    o.ColumnWidths = {"64", "0", "120", "abc", "", "33"};
    o.color(ColorSlot::BillColor) = 0x00C0FF;
    o.color(ColorSlot::FromUsColor) = -16777201;   // a system colour from an older file
    o.color(ColorSlot::ThNewPanel) = 0x123456;
    o.font(FontSlot::fn2) = {QStringLiteral("Noto Naskh Arabic"), 14, 0x0000FF, true, true, false, true};
    o.font(FontSlot::ed51) = {QStringLiteral("Amiri"), 26, StoredColor::WindowText, false, false, true, false};
    o.sumCell(0, 0) = "Amount";
    o.sumCell(0, 1) = "12.5";
    o.sumCell(1, 1) = QStringLiteral("أجرة النقل");
    // Row 1, cell 29 is the last of the 60 cells the sum file holds one per line, so the final
    // line of that file carries a value.
    o.sumCell(1, 29) = "last";
    return s;
}

// Decodes the options file into its lines with the line ends removed; a missing file gives
// whatever decodeOptionLines makes of an empty array.
QStringList optionsFileLines(const QString &dir)
{
    return decodeOptionLines(readBytes(optionsFilePath(dir, OptionsFileName::Options)));
}

// The single fields are compared before the whole-struct equality, so a failure names the field
// that differs instead of only reporting that the states differ.
void compareLoaded(const AppState &got, const AppState &want)
{
    QCOMPARE(got.MyArabic, want.MyArabic);
    // Decimals follow the currency division read (0 only before any read).
    QCOMPARE(got.DecimalCount, want.Money.PartDigits == 2 ? 2 : 3);
    QCOMPARE(got.AmountFormat, want.Money.PartDigits == 2 ? QString(",0.00;;0") : QString(",0.000;;0"));
    QVERIFY(got.Money == want.Money);
    QCOMPARE(got.Options.ColumnWidths, want.Options.ColumnWidths);
    QCOMPARE(got.Options.SumCells, want.Options.SumCells);
    QCOMPARE(got.Options.Colors, want.Options.Colors);
    QVERIFY(got.Options.Fonts == want.Options.Fonts);
    QCOMPARE(got.Options.ed51, want.Options.ed51);
    QVERIFY(got.Options == want.Options);
}

// The four file names, in the form the tests write and look up.
const QStringList AllFiles = {OptionsFileName::Options, OptionsFileName::Colors,
                              OptionsFileName::Fonts, OptionsFileName::Sum};

// While it lives, no file of this process may grow past `bytes`: a write
// beyond fails (its signal ignored) as it fails on a full disk, after the
// file was made. Root is held to it as well.
class FileSizeLimit {
public:
    // The old limit and SIGXFSZ handler are saved first so the destructor can put both back. With
    // the signal ignored, a write past the limit returns an error instead of ending the process.
    // Only the soft limit changes, and ok() is false when setrlimit refuses it.
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_old;
        limit.rlim_cur = bytes;
        m_ok = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    // Restores the saved limit and handler whether or not the constructor's setrlimit succeeded.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_handler);
    }
    bool ok() const { return m_ok; }

private:
    rlimit m_old{};
    void (*m_handler)(int) = nullptr;
    bool m_ok = false;
};

} // namespace

class TestOptionsFile : public QObject {
    Q_OBJECT

private slots:
    void roundTripIsByteForByte_data();
    void roundTripIsByteForByte();
    void olderFileIsRewrittenUnchanged();
    void legacyPlainPasswordBecomesHashAndNothingElseChanges();
    void newDataDirectoryStartsWithThreeDecimals();
    void currencyDivision_data();
    void currencyDivision();
    void rowsPerBill_data();
    void rowsPerBill();
    void fileEndingAfterLine40KeepsLaterValues();
    void unreadableGroupNumberKeepsLaterLinesInPlace();
    void columnWidthsKeptAsRead();
    void oneGridsWidths_data();
    void oneGridsWidths();
    void arabicTextsUseTheArabicCodePage();
    void characterOutsideCodePageDoesNotCorruptFile();
    void missingOptionsFileKeepsEverything();
    void fontReadingStopsAtBadNumber();
    void shortColourFileChangesOnlyWhatItHolds();
    void autoSaveTime_data();
    void autoSaveTime();
    void namesMatchedWhateverTheirCase();
    void garbageFilesDoNotCrash_data();
    void garbageFilesDoNotCrash();
    void failedWriteIsReported();
    void damagedOptionsFileIsKeptAsideAndSaid_data();
    void damagedOptionsFileIsKeptAsideAndSaid();
    void damagedFileKeepsAnIntactPassword();
    void damagedOtherFiles_data();
    void damagedOtherFiles();
    void numberLineThatIsNotANumberIsSaid_data();
    void numberLineThatIsNotANumberIsSaid();
    void failedWriteSaysWhy();
    void failedWriteKeepsEveryFileWhole_data();
    void failedWriteKeepsEveryFileWhole();
};

void TestOptionsFile::roundTripIsByteForByte_data()
{
    QTest::addColumn<bool>("full");
    QTest::newRow("design defaults") << false;
    QTest::newRow("every value changed") << true;
}

// Saves a state, loads it, checks the loaded state against the original, saves the loaded state
// into a second directory and requires all four files to match the first ones byte for byte.
void TestOptionsFile::roundTripIsByteForByte()
{
    QFETCH(bool, full);
    const AppState original = full ? fullState() : AppState();
    QTemporaryDir first, second;
    QVERIFY(saveOptionsFiles(original, first.path()));

    AppState loaded;
    const OptionsLoadResult r = loadOptionsFiles(loaded, first.path());
    QVERIFY(r.optionsFileRead);
    // Every font and colour record must be parsed, not just the file opened.
    QCOMPARE(r.fontsRead, FontCount);
    QCOMPARE(r.colorsRead, ColorCount);
    compareLoaded(loaded, original);

    QVERIFY(saveOptionsFiles(loaded, second.path()));
    for (const QString &name : AllFiles) {
        const QByteArray a = readBytes(optionsFilePath(first.path(), name));
        QVERIFY2(!a.isEmpty(), qPrintable(name));
        QCOMPARE(readBytes(optionsFilePath(second.path(), name)), a);
    }
    const QByteArray opt = readBytes(optionsFilePath(first.path(), OptionsFileName::Options));
    // 62 fixed lines plus one line per column width, each ended by CR LF: six widths in fullState
    // give 68 line ends.
    QCOMPARE(opt.count("\r\n"), 62 + original.Options.ColumnWidths.size());
    // Every LF belongs to a CR LF pair; no bare LF is written.
    QCOMPARE(opt.count('\n'), opt.count("\r\n"));
    // 17 colours of 4 bytes each, 68 bytes in all.
    QCOMPARE(readBytes(optionsFilePath(first.path(), OptionsFileName::Colors)).size(), 17 * 4);
    // 24 fonts of 7 lines each, 168 lines.
    QCOMPARE(splitCrLf(readBytes(optionsFilePath(first.path(), OptionsFileName::Fonts))).size(), 24 * 7);
    // 60 sum cells, one per line.
    QCOMPARE(splitCrLf(readBytes(optionsFilePath(first.path(), OptionsFileName::Sum))).size(), 60);
}

void TestOptionsFile::olderFileIsRewrittenUnchanged()
{
    // A file this program did not write, read and written back.
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    // Four column-width lines, including a non-number and an empty one, which the reader must keep
    // as text for the writer to reproduce.
    lines << "64" << "0" << "x" << "";
    const QByteArray bytes = asciiLines(lines);
    writeBytes(dir.filePath("Options.txt"), bytes);
    AppState s;
    loadOptionsFiles(s, dir.path());
    QCOMPARE(s.MyArabic, false);
    QCOMPARE(s.DecimalCount, 2);
    QCOMPARE(s.Options.AutoSavePathEd, QString("/backup/"));
    QVERIFY(saveOptionsFile(s, dir.path()));
    // Identical bytes show that nothing was normalised: the line count, the line ends and the
    // unread widths all survive.
    QCOMPARE(readBytes(dir.filePath("Options.txt")), bytes);
}

void TestOptionsFile::legacyPlainPasswordBecomesHashAndNothingElseChanges()
{
    QTemporaryDir dir;
    AppState seed = fullState();
    seed.Options.ManagerPassword.clear();
    QVERIFY(saveOptionsFiles(seed, dir.path()));
    QMap<QString, QByteArray> before;
    for (const QString &name : AllFiles)
        before[name] = readBytes(optionsFilePath(dir.path(), name));

    // An older version stored the password as it was typed.
    QStringList lines = optionsFileLines(dir.path());
    lines[6] = QStringLiteral("كلمة1");
    writeBytes(dir.filePath("Options.txt"), encodeOptionLines(lines));

    AppState s;
    loadOptionsFiles(s, dir.path());
    // On reading, the plain text is kept as it is; it is hashed only when the file is saved.
    QCOMPARE(s.Options.ManagerPassword, QStringLiteral("كلمة1"));
    QVERIFY(saveOptionsFiles(s, dir.path()));

    const QStringList after = optionsFileLines(dir.path());
    QCOMPARE(after.size(), lines.size());
    QVERIFY2(isPasswordHash(after[6]), qPrintable(after[6]));
    QVERIFY(passwordMatches(after[6], QStringLiteral("كلمة1")));
    QVERIFY(!passwordMatches(after[6], QStringLiteral("كلمة2")));
    // chopped(2) removes the CR LF of the encoded single line, so this checks that the password's
    // bytes appear nowhere in the saved file.
    QVERIFY(!readBytes(dir.filePath("Options.txt")).contains(encodeOptionLines({QStringLiteral("كلمة1")}).chopped(2)));
    for (int i = 0; i < lines.size(); ++i)
        if (i != 6)
            QCOMPARE(after[i], lines[i]);
    // Hashing the password touches only the options file: the colour, font and sum files stay byte
    // for byte as they were.
    for (const QString &name : {OptionsFileName::Colors, OptionsFileName::Fonts, OptionsFileName::Sum})
        QCOMPARE(readBytes(optionsFilePath(dir.path(), name)), before[name]);

    // Once hashed, a further load and save changes nothing at all.
    const QByteArray hashed = readBytes(dir.filePath("Options.txt"));
    AppState again;
    loadOptionsFiles(again, dir.path());
    QVERIFY(saveOptionsFiles(again, dir.path()));
    // A stored hash is recognised and written back as read, not hashed a second time.
    QCOMPARE(readBytes(dir.filePath("Options.txt")), hashed);
}

void TestOptionsFile::newDataDirectoryStartsWithThreeDecimals()
{
    QTemporaryDir dir;
    const AppState fresh;
    QVERIFY(writeMissingOptionsFiles(fresh, dir.path()));
    QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // Entries are sorted by name, case-sensitively.
    QCOMPARE(names, (QStringList{"Colors.yyy", "Fonts.yyy", "Options.txt", "Sum.yyy"}));

    const QStringList lines = optionsFileLines(dir.path());
    QCOMPARE(lines.size(), 62);
    QCOMPARE(lines[48], QString("0"));
    QCOMPARE(lines[0], QString("Ar"));
    QCOMPARE(lines[6], QString());          // no password
    QCOMPARE(lines[37], QString("30"));

    AppState next;
    QCOMPARE(next.DecimalCount, 0);
    const OptionsLoadResult r = loadOptionsFiles(next, dir.path());
    QVERIFY(r.currencyRead);
    QCOMPARE(next.DecimalCount, 3);
    QCOMPARE(next.AmountFormat, QString(",0.000;;0"));
    QCOMPARE(next.Money.PartDigits, 0);

    // Files already there are left alone.
    AppState other = fullState();
    const QByteArray opt = readBytes(dir.filePath("Options.txt"));
    // An existing file is left alone even though the state differs from the one that wrote it.
    QVERIFY(writeMissingOptionsFiles(other, dir.path()));
    QCOMPARE(readBytes(dir.filePath("Options.txt")), opt);
}

void TestOptionsFile::currencyDivision_data()
{
    QTest::addColumn<QString>("line49");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("format");
    QTest::addColumn<bool>("read");
    // "2" means a currency of 100 parts and two decimals; every other readable number, "0" and "5"
    // included, gives three.
    QTest::newRow("100 parts") << "2" << 2 << ",0.00;;0" << true;
    QTest::newRow("1000 parts") << "3" << 3 << ",0.000;;0" << true;
    QTest::newRow("not set yet") << "0" << 3 << ",0.000;;0" << true;
    QTest::newRow("odd number") << "5" << 3 << ",0.000;;0" << true;
    QTest::newRow("empty keeps previous") << "" << 0 << ",0.00;;0" << false;
    QTest::newRow("text keeps previous") << "two" << 0 << ",0.00;;0" << false;
}

void TestOptionsFile::currencyDivision()
{
    QFETCH(QString, line49);
    QFETCH(int, decimals);
    QFETCH(QString, format);
    QFETCH(bool, read);
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    lines[48] = line49;
    writeBytes(dir.filePath("Options.txt"), asciiLines(lines));
    AppState s;
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    QCOMPARE(r.currencyRead, read);
    QCOMPARE(s.DecimalCount, decimals);
    QCOMPARE(s.AmountFormat, format);
    QCOMPARE(s.Money.MoneyMale, read);   // line 50 is "1": read only after a good line 49
}

void TestOptionsFile::rowsPerBill_data()
{
    QTest::addColumn<QString>("line38");
    QTest::addColumn<int>("rows");
    // A value above 40 is held to 40. Anything below 1 or unreadable becomes 1.
    QTest::newRow("above 40") << "55" << 40;
    QTest::newRow("not a number") << "abc" << 1;
    QTest::newRow("empty") << "" << 1;
    QTest::newRow("40") << "40" << 40;
    QTest::newRow("12") << "12" << 12;
    QTest::newRow("zero") << "0" << 1;
    QTest::newRow("negative") << "-3" << 1;
}

void TestOptionsFile::rowsPerBill()
{
    QFETCH(QString, line38);
    QFETCH(int, rows);
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    lines[37] = line38;
    writeBytes(dir.filePath("Options.txt"), asciiLines(lines));
    AppState s;
    loadOptionsFiles(s, dir.path());
    QCOMPARE(s.Options.EdRecS, rows);
    QVERIFY(saveOptionsFile(s, dir.path()));
    // What is saved is the value after that limit, so "55" is written back as "40".
    QCOMPARE(optionsFileLines(dir.path())[37], QString::number(rows));
}

void TestOptionsFile::fileEndingAfterLine40KeepsLaterValues()
{
    QTemporaryDir dir;
    writeBytes(dir.filePath("Options.txt"), asciiLines(sampleOptionLines().mid(0, 40)));

    AppState s;                          // design defaults
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    QVERIFY(r.optionsFileRead);
    QVERIFY(!r.currencyRead);
    QCOMPARE(s.DecimalCount, 0);
    QCOMPARE(s.AmountFormat, QString(",0.00;;0"));
    QCOMPARE(s.Options.EdRecS, 30);      // lines up to 40 are read
    QCOMPARE(s.Options.EngCodeChk, true);
    // Lines past the end keep the state's design values (MainInputSaleRG 0, the default auto-save
    // path, no column widths).
    QCOMPARE(s.Options.MainInputSaleRG, 0);
    QCOMPARE(s.Options.AutoSavePathEd, OptionsValues::defaultAutoSavePath());
    QVERIFY(s.Options.ColumnWidths.isEmpty());

    // A second reading in the same run keeps what the run had set.
    AppState set = fullState();
    loadOptionsFiles(set, dir.path());
    QCOMPARE(set.DecimalCount, 2);
    QCOMPARE(set.Options.MainInputSaleRG, 1);
    QCOMPARE(set.Options.EngCodeChk, false);
    QCOMPARE(set.Options.AutoSaveTimeEd, QTime(21, 45, 5));
    QCOMPARE(set.Options.ColumnWidths.size(), 6);
    QCOMPARE(set.Options.EdRecS, 30);    // but the lines the file has replace them
    QCOMPARE(set.MyArabic, false);
}

void TestOptionsFile::unreadableGroupNumberKeepsLaterLinesInPlace()
{
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    lines[52] = "x";                     // line 53
    lines[55] = "0";                     // line 56: EngCodeChk
    lines[58] = "/elsewhere/";           // line 59
    lines << "77";
    writeBytes(dir.filePath("Options.txt"), asciiLines(lines));
    AppState s;
    loadOptionsFiles(s, dir.path());
    QCOMPARE(s.DecimalCount, 0);         // the group was not read whole
    QCOMPARE(s.Money.AMoneyName, QString("Dirham"));
    QCOMPARE(s.Options.MainInputSaleRG, 0);
    QCOMPARE(s.Options.EngCodeChk, false);
    QCOMPARE(s.Options.AutoSavePathEd, QString("/elsewhere/"));
    QCOMPARE(s.Options.ColumnWidths, QStringList{"77"});
}

void TestOptionsFile::columnWidthsKeptAsRead()
{
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    lines << "120" << "0" << "wide" << "" << " 45 ";
    writeBytes(dir.filePath("Options.txt"), asciiLines(lines));
    AppState s;
    loadOptionsFiles(s, dir.path());
    const OptionsValues &o = s.Options;
    QCOMPARE(o.columnWidth(0, 50), 120);
    QCOMPARE(o.columnWidth(1, 50), 50);      // 0: the design width
    QCOMPARE(o.columnWidth(2, 60), 60);      // not a number
    QCOMPARE(o.columnWidth(3, 70), 70);      // empty
    // Blanks around a number are tolerated: " 45 " gives 45.
    QCOMPARE(o.columnWidth(4, 70), 45);
    QCOMPARE(o.columnWidth(5, 80), 80);      // beyond the file
    QVERIFY(saveOptionsFile(s, dir.path()));
    // The lines after the 62 fixed ones are written back exactly as read, including the
    // non-number, the empty line and the blanks.
    QCOMPARE(optionsFileLines(dir.path()).mid(62), (QStringList{"120", "0", "wide", "", " 45 "}));
}

// One grid's widths go into its own lines of the file: the lines of the
// grids before it and after it stay as read, a file too short for them is
// filled with 0 lines (the column keeps its own width).
void TestOptionsFile::oneGridsWidths_data()
{
    QTest::addColumn<int>("before");   // lines the file holds before the change
    QTest::addColumn<QStringList>("expected");
    // By the last check below this is 38, so the short file is "L0" followed by 37 "0" lines, then
    // 10, 20 and 30.
    const int at = OptionsValues::gridWidthOffset(QStringLiteral("CodeGRD1"));
    QStringList shortFile(at, QStringLiteral("0"));
    shortFile[0] = QStringLiteral("L0");
    QTest::newRow("short file") << 1 << (shortFile + QStringList{"10", "20", "30"});
    QStringList longFile;
    for (int i = 0; i < at + 5; ++i)
        longFile << QStringLiteral("L%1").arg(i);
    longFile[at] = QStringLiteral("10");
    longFile[at + 1] = QStringLiteral("20");
    longFile[at + 2] = QStringLiteral("30");
    QTest::newRow("long file") << at + 5 << longFile;
}

void TestOptionsFile::oneGridsWidths()
{
    QFETCH(int, before);
    QFETCH(QStringList, expected);
    OptionsValues o;
    for (int i = 0; i < before; ++i)
        o.ColumnWidths << QStringLiteral("L%1").arg(i);
    QVERIFY(o.setGridColumnWidths(QStringLiteral("CodeGRD1"), {10, 20, 30}));
    QCOMPARE(o.ColumnWidths, expected);
    // The fourth width comes from the design value 4. In the short file there is no line for it,
    // and in the long file "L41" is not a number.
    QCOMPARE(o.gridColumnWidths(QStringLiteral("CodeGRD1"), {1, 2, 3, 4}), (QList<int>{10, 20, 30, 4}));
    // An unknown grid name is refused and the widths are left as they were.
    QVERIFY(!o.setGridColumnWidths(QStringLiteral("NoSuchGrid"), {10}));
    QCOMPARE(o.ColumnWidths, expected);
    // The catalogue grid follows the two document grids, the four sum
    // grids and the pay-details grid.
    QCOMPARE(OptionsValues::gridWidthOffset(QStringLiteral("SaleBillGRD")), 0);
    // 9+9+4+4+5+5+2 = 38 lines come before the catalogue grid's first width.
    QCOMPARE(OptionsValues::gridWidthOffset(QStringLiteral("CodeGRD1")), 9 + 9 + 4 + 4 + 5 + 5 + 2);
}

void TestOptionsFile::arabicTextsUseTheArabicCodePage()
{
    QTemporaryDir dir;
    AppState s;
    s.Money.AMoneyName = QStringLiteral("ريال");
    s.Options.ed51 = QStringLiteral("پ\u064D");
    s.Options.sumCell(1, 0) = QStringLiteral("ريال");
    s.Options.font(FontSlot::ed51).Name = QStringLiteral("ريال");
    QVERIFY(saveOptionsFiles(s, dir.path()));

    const QByteArray riyal = QByteArray::fromHex("d1edc7e1");
    const QStringList opt = splitCrLf(readBytes(dir.filePath("Options.txt")));
    QCOMPARE(opt[40].toLatin1(), riyal + "\r");
    QCOMPARE(opt[28].toLatin1(), QByteArray::fromHex("81f2") + "\r");   // line 29: ed51
    QVERIFY(readBytes(optionsFilePath(dir.path(), "Sum.yyy")).contains(riyal + "\r\n"));
    // The name is asked for in lower case while the file was written as "Fonts.yyy"; this passes
    // only if optionsFilePath finds the existing file whatever its case.
    QVERIFY(readBytes(optionsFilePath(dir.path(), "fonts.yyy")).contains("\r\n" + riyal + "\r\n"));

    AppState back;
    loadOptionsFiles(back, dir.path());
    QCOMPARE(back.Money.AMoneyName, QStringLiteral("ريال"));
    QCOMPARE(back.Options.ed51, QStringLiteral("پ\u064D"));
    QCOMPARE(back.Options.sumCell(1, 0), QStringLiteral("ريال"));
    QCOMPARE(back.Options.font(FontSlot::ed51).Name, QStringLiteral("ريال"));
}

void TestOptionsFile::characterOutsideCodePageDoesNotCorruptFile()
{
    // A character the code page lacks is written as "?"; a line break
    // pasted into a value becomes a blank. No line moves.
    QTemporaryDir dir;
    AppState s = fullState();
    // The emoji (a surrogate pair in UTF-16) and the CJK character each become a single "?", as
    // the read-back check below shows.
    s.Options.ed1 = QStringLiteral("Tel \U0001F600 中 x");
    // CR and LF each become a blank, so "two\r\nlines" reads back with two blanks.
    s.Options.ed2 = QStringLiteral("two\r\nlines");
    s.Options.sumCell(0, 3) = QStringLiteral("a\nb");
    s.Options.font(FontSlot::fn0).Name = QStringLiteral("字体");
    QVERIFY(saveOptionsFiles(s, dir.path()));

    AppState back;
    loadOptionsFiles(back, dir.path());
    QCOMPARE(back.Options.ed1, QString("Tel ? ? x"));
    QCOMPARE(back.Options.ed2, QString("two  lines"));
    QCOMPARE(back.Options.sumCell(0, 3), QString("a b"));
    QCOMPARE(back.Options.font(FontSlot::fn0).Name, QString("??"));

    // The original state, with only the four changed texts replaced by what came back, so
    // compareLoaded checks that everything else survived.
    AppState expected = s;
    expected.Options.ed1 = back.Options.ed1;
    expected.Options.ed2 = back.Options.ed2;
    expected.Options.sumCell(0, 3) = back.Options.sumCell(0, 3);
    expected.Options.font(FontSlot::fn0).Name = back.Options.font(FontSlot::fn0).Name;
    compareLoaded(back, expected);
}

void TestOptionsFile::missingOptionsFileKeepsEverything()
{
    QTemporaryDir dir;
    AppState s = fullState();
    const AppState before = s;
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    QVERIFY(!r.optionsFileRead);
    // The directory holds no files at all, so no font or colour is read either.
    QCOMPARE(r.fontsRead, 0);
    QCOMPARE(r.colorsRead, 0);
    QCOMPARE(s.DecimalCount, before.DecimalCount);
    QCOMPARE(s.Options.Colors, before.Options.Colors);
    QVERIFY(s.Options.Fonts == before.Options.Fonts);
    QCOMPARE(s.Options.FirstBillNo, before.Options.FirstBillNo);
    // The sums file is read whether or not it exists: its cells empty.
    QCOMPARE(s.Options.sumCell(0, 1), QString());

    // A state that was never read keeps its design values: no decimals yet, Arabic on.
    AppState fresh;
    loadOptionsFiles(fresh, dir.path());
    QCOMPARE(fresh.DecimalCount, 0);
    QVERIFY(fresh.MyArabic);
}

void TestOptionsFile::fontReadingStopsAtBadNumber()
{
    QTemporaryDir dir;
    // Seven lines per font: name, size, colour and four flags, here read as the FontSetting below.
    const QStringList good = {"Arial", "11", "255", "1", "0", "0", "0"};
    const QStringList badSize = {"Tahoma", "big", "0", "0", "0", "0", "0"};
    writeBytes(dir.filePath("fonts.yyy"), asciiLines(good + good + badSize + good));
    AppState s;
    // The third record's size "big" stops the reading: two fonts are read, and the good fourth
    // record after it is never reached.
    QCOMPARE(loadOptionsFiles(s, dir.path()).fontsRead, 2);
    const FontSetting arial{"Arial", 11, 255, true, false, false, false};
    QVERIFY(s.Options.Fonts[0] == arial);
    QVERIFY(s.Options.Fonts[1] == arial);
    const auto defaults = OptionsValues::defaultFonts();
    for (int i = 2; i < FontCount; ++i)
        QVERIFY2(s.Options.Fonts[i] == defaults[i], qPrintable(QString::number(i)));

    // A bad colour stops as well; a colour written unsigned is the same value.
    writeBytes(dir.filePath("fonts.yyy"),
               asciiLines(QStringList{"A", "9", "2147483656", "0", "0", "0", "0"}
                          + QStringList{"B", "9", "red", "0", "0", "0", "0"}));
    AppState t;
    // "red" is not a number, so reading stops at the second font and its name keeps the default.
    QCOMPARE(loadOptionsFiles(t, dir.path()).fontsRead, 1);
    QCOMPARE(t.Options.Fonts[0].Color, StoredColor::WindowText);
    QCOMPARE(t.Options.Fonts[1].Name, defaults[1].Name);
}

void TestOptionsFile::shortColourFileChangesOnlyWhatItHolds()
{
    QTemporaryDir dir;
    QByteArray bytes;
    // Each value is written as four bytes, low byte first, so -1 becomes four 0xFF bytes.
    for (qint32 v : {0x010203, -1, 0x0000FF})
        for (int sh = 0; sh < 32; sh += 8)
            bytes.append(char((quint32(v) >> sh) & 0xFF));
    bytes.append("\x07\x07", 2);     // half a value: ignored
    writeBytes(dir.filePath("colors.yyy"), bytes);
    AppState s;
    // The 14 bytes hold three whole values; the two left over are not applied.
    QCOMPARE(loadOptionsFiles(s, dir.path()).colorsRead, 3);
    QCOMPARE(s.Options.Colors[0], 0x010203);
    QCOMPARE(s.Options.Colors[1], -1);
    QCOMPARE(s.Options.Colors[2], 0x0000FF);
    const auto defaults = OptionsValues::defaultColors();
    for (int i = 3; i < ColorCount; ++i)
        QCOMPARE(s.Options.Colors[i], defaults[i]);
    // The low byte is red: 0x010203 gives red 3, green 2 and blue 1, and the conversion back gives
    // the same value.
    QCOMPARE(StoredColor::toQColor(0x010203), QColor(3, 2, 1));
    QCOMPARE(StoredColor::fromQColor(QColor(3, 2, 1)), 0x010203);
    // System colours of older files (button face) are painted, not dropped.
    QVERIFY(StoredColor::isSystemColor(StoredColor::ButtonFace));
    QVERIFY(!StoredColor::isSystemColor(-1));
    QVERIFY(StoredColor::toQColor(StoredColor::ButtonFace).isValid());
}

void TestOptionsFile::autoSaveTime_data()
{
    QTest::addColumn<QString>("line58");
    QTest::addColumn<QTime>("time");
    QTest::newRow("24 hours") << "21:30:00" << QTime(21, 30);
    QTest::newRow("no seconds") << "7:05" << QTime(7, 5);
    // A 12-hour time with PM is read as well: 9:30:00 PM gives 21:30.
    QTest::newRow("12 hours") << "9:30:00 PM" << QTime(21, 30);
    // An unreadable or empty line keeps the design time of 14:00.
    QTest::newRow("unreadable keeps design") << "soon" << QTime(14, 0);
    QTest::newRow("empty keeps design") << "" << QTime(14, 0);
}

void TestOptionsFile::autoSaveTime()
{
    QFETCH(QString, line58);
    QFETCH(QTime, time);
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    lines[57] = line58;
    writeBytes(dir.filePath("Options.txt"), asciiLines(lines));
    AppState s;
    loadOptionsFiles(s, dir.path());
    QCOMPARE(s.Options.AutoSaveTimeEd, time);
}

void TestOptionsFile::namesMatchedWhateverTheirCase()
{
    QTemporaryDir dir;
    QByteArray red;
    // Bytes FF 00 00 00, low byte first, give 0x0000FF for colour 0.
    red.append("\xFF\0\0\0", 4);
    writeBytes(dir.filePath("COLORS.YYY"), red);
    writeBytes(dir.filePath("Fonts.yyy"), asciiLines({"Arial", "20", "0", "0", "0", "0", "0"}));
    writeBytes(dir.filePath("options.TXT"), asciiLines(sampleOptionLines()));
    AppState s;
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    QVERIFY(r.optionsFileRead);
    QCOMPARE(s.Options.Colors[0], 0x0000FF);
    QCOMPARE(s.Options.Fonts[0].Size, 20);

    // Writing goes into the files that are there, not beside them.
    QVERIFY(writeMissingOptionsFiles(s, dir.path()));
    QVERIFY(saveOptionsFiles(s, dir.path()));
    const QStringList names = QDir(dir.path()).entryList(QDir::Files, QDir::Name);
    // The existing files keep their names and case; only the missing sum file is made, as
    // "Sum.yyy". The case-sensitive sort puts the capital names first.
    QCOMPARE(names, (QStringList{"COLORS.YYY", "Fonts.yyy", "Sum.yyy", "options.TXT"}));
    // 17 colours of 4 bytes were written into the upper-case file.
    QCOMPARE(readBytes(dir.filePath("COLORS.YYY")).size(), 68);
}

void TestOptionsFile::garbageFilesDoNotCrash_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(5000, '\0');
    // A fixed seed gives the same noise on every run, so a failure can be repeated.
    QRandomGenerator gen(4711);
    for (char &c : noise)
        c = char(gen.bounded(256));
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("random bytes") << noise;
    QTest::newRow("zeros") << QByteArray(300, '\0');
    QTest::newRow("line ends only") << QByteArray("\r\n\r\n\r\n\n\r\r\r");
    QTest::newRow("one long line") << QByteArray(200000, 'x');
    // 400 lines, each a number too large for a 32-bit integer.
    QTest::newRow("numbers out of range") << asciiLines(QStringList(400, "99999999999999999999"));
}

void TestOptionsFile::garbageFilesDoNotCrash()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    for (const QString &name : AllFiles)
        writeBytes(dir.filePath(name), bytes);
    AppState s;
    loadOptionsFiles(s, dir.path());
    // Whatever the input, the rows per bill stay within 1 to 40 and the decimals are 0, 2 or 3.
    QVERIFY(s.Options.EdRecS >= 1 && s.Options.EdRecS <= 40);
    QVERIFY(s.DecimalCount == 0 || s.DecimalCount == 2 || s.DecimalCount == 3);
    // Whatever was read can be written and read back the same.
    QTemporaryDir out;
    QVERIFY(saveOptionsFiles(s, out.path()));
    AppState back;
    loadOptionsFiles(back, out.path());
    QVERIFY(back.Options.Fonts == s.Options.Fonts);
    QCOMPARE(back.Options.Colors, s.Options.Colors);
    QCOMPARE(back.Options.EdRecS, s.Options.EdRecS);
    // Only the count of widths is compared, since the widths are text that is written back as
    // read.
    QCOMPARE(back.Options.ColumnWidths.size(), s.Options.ColumnWidths.size());
}

void TestOptionsFile::failedWriteIsReported()
{
    QTemporaryDir dir;
    // Saving into a folder that does not exist fails.
    QVERIFY(!saveOptionsFiles(AppState(), dir.filePath("no/such/folder")));

    // A file that cannot be written is reported; the others are still
    // written.
    writeBytes(dir.filePath("Options.txt"), asciiLines(sampleOptionLines()));
    const QByteArray before = readBytes(dir.filePath("Options.txt"));
    // A folder with the colour file's name, in lower case, makes that one write fail.
    QVERIFY(QDir(dir.path()).mkdir("colors.yyy"));   // a folder in the way
    QVERIFY(!saveOptionsFiles(fullState(), dir.path()));
    QVERIFY(QFileInfo(dir.filePath("colors.yyy")).isDir());
    // The failure of one file does not stop the others from being written.
    QVERIFY(readBytes(dir.filePath("Options.txt")) != before);   // the others were written
}

void TestOptionsFile::damagedOptionsFileIsKeptAsideAndSaid_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("why");
    QByteArray noise(3000, '\0');
    QRandomGenerator gen(99);
    for (char &c : noise)
        c = char(gen.bounded(256));
    QStringList withHash = sampleOptionLines();
    withHash[6] = hashPassword(QStringLiteral("s3cret")).value_or(QString());
    QStringList cutHash = withHash;
    // The hash loses its last 9 characters, so it no longer reads as a whole hash.
    cutHash[6].chop(9);
    QTest::newRow("zero length") << QByteArray() << "empty";
    QTest::newRow("random bytes") << noise << "binary bytes";
    // Only the first 90 bytes, so the file ends partway through its lines.
    QTest::newRow("cut short") << asciiLines(withHash).left(90) << "cut short";
    QTest::newRow("cut-off password hash") << asciiLines(cutHash) << "the password on line 7 is cut off";
}

// A file that is not text of the expected shape is kept aside, said in both
// languages, and the settings of a new data directory are used; never "no
// password" in place of a password that cannot be read.
void TestOptionsFile::damagedOptionsFileIsKeptAsideAndSaid()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, why);
    QTemporaryDir dir;
    const QString path = dir.filePath("Options.txt");
    writeBytes(path, bytes);
    // Starting from run values shows that the settings of a new data directory replace them,
    // rather than the run's values being kept.
    AppState s = fullState();   // what a run had before reading
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    QCOMPARE(r.damagedFiles, QStringList{path});
    QCOMPARE(r.keptCopies.size(), 1);
    // The copy is named after the file with ".damaged-" and a suffix, and it must hold the damaged
    // bytes unchanged.
    QVERIFY(r.keptCopies.first().startsWith(path + ".damaged-"));
    QCOMPARE(readBytes(r.keptCopies.first()), bytes);
    QCOMPARE(r.notices.size(), 1);
    QVERIFY2(r.notices.first().english.contains(QStringLiteral("The options file %1 is damaged (%2")
                                                   .arg(QDir::toNativeSeparators(path), why)),
             qPrintable(r.notices.first().english));
    QVERIFY(r.notices.first().english.contains(QDir::toNativeSeparators(r.keptCopies.first())));
    QVERIFY(r.notices.first().arabic.contains(QStringLiteral("ملف الخيارات")));
    QVERIFY(r.notices.first().english.contains("manager mode stays closed"));
    // The settings of a new data directory, not those of an empty file.
    QCOMPARE(s.MyArabic, true);
    QCOMPARE(s.DecimalCount, 3);
    QCOMPARE(s.Options.FirstBillNo, QString("1"));
    QCOMPARE(s.Options.EdRecS, 30);
    QCOMPARE(s.Options.preview, true);
    // Manager mode does not open, neither empty nor with a cut-off hash.
    QVERIFY(r.passwordUnreadable);
    QVERIFY(isPasswordSet(s.Options.ManagerPassword));
    QVERIFY(!passwordMatches(s.Options.ManagerPassword, QString()));
    QVERIFY(!passwordMatches(s.Options.ManagerPassword, QStringLiteral("s3cret")));

    // Reading again keeps no second copy of the same bytes.
    AppState again;
    const OptionsLoadResult r2 = loadOptionsFiles(again, dir.path());
    // The same damaged bytes read again reuse the copy already kept instead of making a second
    // one.
    QCOMPARE(r2.keptCopies, r.keptCopies);
    QCOMPARE(QDir(dir.path()).entryList({"Options.txt.damaged-*"}, QDir::Files).size(), 1);
}

void TestOptionsFile::damagedFileKeepsAnIntactPassword()
{
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    lines[6] = hashPassword(QStringLiteral("s3cret")).value_or(QString());
    lines[20] = QStringLiteral("bad\x01bytes");
    writeBytes(dir.filePath("Options.txt"), asciiLines(lines));
    AppState s;
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    QCOMPARE(r.damagedFiles.size(), 1);
    QVERIFY(!r.passwordUnreadable);
    QVERIFY(passwordMatches(s.Options.ManagerPassword, QStringLiteral("s3cret")));
    QVERIFY(!r.notices.first().english.contains("manager mode stays closed"));
}

void TestOptionsFile::damagedOtherFiles_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QByteArray noise(500, '\0');
    QRandomGenerator gen(7);
    for (char &c : noise)
        c = char(gen.bounded(256));
    QTest::newRow("colors, random") << "colors.yyy" << noise;
    QTest::newRow("colors, empty") << "colors.yyy" << QByteArray();
    QTest::newRow("fonts, random") << "fonts.yyy" << noise;
    QTest::newRow("sum, random") << "Sum.yyy" << noise;
}

void TestOptionsFile::damagedOtherFiles()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    writeBytes(dir.filePath(name), bytes);
    AppState s = fullState();
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    QCOMPARE(r.damagedFiles, QStringList{dir.filePath(name)});
    QCOMPARE(readBytes(r.keptCopies.value(0)), bytes);
    QCOMPARE(r.notices.size(), 1);
    QVERIFY(r.notices.first().english.contains("is damaged"));
    QVERIFY(r.notices.first().arabic.contains(QStringLiteral("تالف")));
    const OptionsValues fresh;
    // Only the damaged file's values fall back to the design values; the colours or fonts of the
    // other files keep what the run had set.
    QCOMPARE(s.Options.Colors, name == "colors.yyy" ? fresh.Colors : fullState().Options.Colors);
    QVERIFY(s.Options.Fonts == (name == "fonts.yyy" ? fresh.Fonts : fullState().Options.Fonts));
    QCOMPARE(s.Options.SumCells, fresh.SumCells);   // a missing sum file reads as empty cells too
}

void TestOptionsFile::numberLineThatIsNotANumberIsSaid_data()
{
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("says");
    QTest::newRow("a first number") << 9 << "abc" << "Line 9 of the options file";
    QTest::newRow("the currency division") << 49 << "two" << "Line 49 of the options file";
    QTest::newRow("the first manufacturing number") << 40 << "x1" << "Line 40 of the options file";
}

void TestOptionsFile::numberLineThatIsNotANumberIsSaid()
{
    QFETCH(int, line);
    QFETCH(QString, text);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QStringList lines = sampleOptionLines();
    lines[line - 1] = text;
    writeBytes(dir.filePath("Options.txt"), asciiLines(lines));
    AppState s;
    const OptionsLoadResult r = loadOptionsFiles(s, dir.path());
    // A number line holding text gives a notice but does not count as damage, so no copy is kept.
    QVERIFY(r.damagedFiles.isEmpty());
    QCOMPARE(r.notices.size(), 1);
    QVERIFY2(r.notices.first().english.contains(says), qPrintable(r.notices.first().english));
    QVERIFY(r.notices.first().english.contains(QStringLiteral("\"%1\"").arg(text)));
    QVERIFY(r.notices.first().arabic.contains(QStringLiteral("السطر %1").arg(line)));
    // The reading itself is as written: the text stays what the file holds.
    if (line == 9)
        QCOMPARE(s.Options.FirstPriceListNo, text);
    // An untouched file says nothing.
    writeBytes(dir.filePath("Options.txt"), asciiLines(sampleOptionLines()));
    AppState t;
    QVERIFY(loadOptionsFiles(t, dir.path()).notices.isEmpty());
}

void TestOptionsFile::failedWriteSaysWhy()
{
    QTemporaryDir dir;
    // A folder named like the options file makes its write fail.
    QVERIFY(QDir(dir.path()).mkdir("Options.txt"));   // a folder in the way
    QString error;
    QVERIFY(!saveOptionsFiles(fullState(), dir.path(), &error));
    // The error text names the file that failed, with native separators.
    QVERIFY2(error.contains(QDir::toNativeSeparators(dir.filePath("Options.txt"))), qPrintable(error));
    const Notice n = optionsNotSaved(dir.path(), error);
    QVERIFY(n.english.startsWith("The options could not be saved in"));
    QVERIFY(n.arabic.contains(QStringLiteral("تعذر حفظ الخيارات")));
}

void TestOptionsFile::failedWriteKeepsEveryFileWhole_data()
{
    QTest::addColumn<QString>("cause");
    QTest::newRow("no file may grow") << "limit";
    QTest::newRow("full disk") << "disk";
}

// A write that fails half-way (the disk full once the file is made) is
// reported, and each file is still the one it was: never empty, never cut
// short, and no temporary file is left beside it.
void TestOptionsFile::failedWriteKeepsEveryFileWhole()
{
    QFETCH(QString, cause);
    QTemporaryDir dir;
    std::unique_ptr<ScratchMount> disk;
    QString data = dir.path();
    if (cause == "disk") {
        // A small scratch file system; the row is skipped where it cannot be mounted.
        disk = std::make_unique<ScratchMount>(dir.filePath("disk"), 64);
        if (!disk->mounted())
            QSKIP(qPrintable(disk->why()));
        data = disk->path();
    }
    // Whole default files are written first; the failing save must leave each of these four
    // exactly as it is.
    QVERIFY(writeMissingOptionsFiles(AppState(), data));
    QMap<QString, QByteArray> before;
    for (const QString &name : QDir(data).entryList(QDir::Files))
        before.insert(name, readBytes(QDir(data).filePath(name)));
    QCOMPARE(before.size(), 4);

    QString error;
    bool saved = true;
    if (cause == "disk") {
        // Fills the scratch disk; the filler file is added to the expected set, so it must also be
        // unchanged afterwards.
        QVERIFY(disk->fill());
        before.insert(QStringLiteral("filler"), readBytes(QDir(data).filePath("filler")));
        saved = saveOptionsFiles(fullState(), data, &error);
    } else {
        // For this block no file may grow past 16 bytes; the limit is lifted when the block ends,
        // before the files are read back.
        FileSizeLimit limit(16);
        QVERIFY(limit.ok());
        saved = saveOptionsFiles(fullState(), data, &error);
    }
    QVERIFY(!saved);
    // The error is expected to name Sum.yyy.
    QVERIFY2(error.contains(QDir::toNativeSeparators(QDir(data).filePath("Sum.yyy"))), qPrintable(error));
    QMap<QString, QByteArray> after;
    // Hidden entries are listed too, so a temporary file left behind would add a key and fail the
    // comparison below.
    for (const QString &name : QDir(data).entryList(QDir::Files | QDir::Hidden))
        after.insert(name, readBytes(QDir(data).filePath(name)));
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
}

QTEST_GUILESS_MAIN(TestOptionsFile)
#include "tst_optionsfile.moc"
