#include "data/OptionsFile.h"

#include "data/AppState.h"
#include "data/OptionsValues.h"
#include "data/PasswordHash.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "data/TextFile.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// ---------------------------------------------------------------- files

QByteArray readWholeFile(const QString &path, bool *exists)
{
    // exists is true only when the file both exists and opens, so an unreadable file is treated as
    // an absent one.
    QFile f(path);
    *exists = f.exists() && f.open(QIODevice::ReadOnly);
    return *exists ? f.readAll() : QByteArray();
}

QString native(const QString &path) { return QDir::toNativeSeparators(path); }

// Keeps the bytes of a damaged file aside, as "<name>.damaged-<date-time>",
// unless a copy with the same bytes is already there. The copy's path, or
// empty when no copy could be made.
QString keepDamagedCopy(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    const QDir dir = info.dir();
    const QString prefix = info.fileName() + QStringLiteral(".damaged-");
    // An earlier copy with the same bytes is reused, so meeting the same damaged file at every
    // start does not pile up copies.
    for (const QString &name : dir.entryList({prefix + QLatin1Char('*')}, QDir::Files)) {
        QFile f(dir.filePath(name));
        if (f.open(QIODevice::ReadOnly) && f.readAll() == bytes)
            return dir.filePath(name);
    }
    // The stamp has one-second resolution; a name already taken gets "-2", "-3" and so on
    // appended.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
    QString copy = dir.filePath(prefix + stamp);
    for (int n = 2; QFileInfo::exists(copy); ++n)
        copy = dir.filePath(prefix + stamp + QLatin1Char('-') + QString::number(n));
    // An empty result makes readChecked tell the user that no copy was kept.
    return TextFile::writeBytes(copy, bytes) ? copy : QString();
}

// Reads an options file; a damaged one is kept aside, reported, and read as
// absent (std::nullopt) so that the caller uses the defaults.
std::optional<QByteArray> readChecked(const QString &path, bool *exists, const QString &damage,
                                      const QByteArray &bytes, OptionsLoadResult *report)
{
    // Absent files and undamaged files pass their bytes through. For a missing file these are
    // empty bytes, which the caller decodes as no lines.
    if (!*exists || damage.isEmpty())
        return bytes;
    // The copy is kept even when no report is wanted.
    const QString copy = keepDamagedCopy(path, bytes);
    if (report) {
        // damagedFiles and keptCopies grow together, one entry each per damaged file, and the copy
        // entry may be empty.
        report->damagedFiles << path;
        report->keptCopies << copy;
        Notice n;
        n.english = QStringLiteral("The options file %1 is damaged (%2) and was not used; ").arg(native(path), damage);
        n.arabic = QStringLiteral("ملف الخيارات %1 تالف (%2) ولم يُستخدم؛ ").arg(native(path), damage);
        if (copy.isEmpty()) {
            n.english += QStringLiteral("no copy of it could be kept. ");
            n.arabic += QStringLiteral("ولم يمكن حفظ نسخة منه. ");
        } else {
            n.english += QStringLiteral("a copy has been kept as %1. ").arg(native(copy));
            n.arabic += QStringLiteral("وحُفظت نسخة منه باسم %1. ").arg(native(copy));
        }
        n.english += QStringLiteral("The settings a new data directory starts with are used instead.");
        n.arabic += QStringLiteral("واستُخدمت بدلاً منه الإعدادات التي يبدأ بها مجلد بيانات جديد.");
        report->notices << n;
    }
    return std::nullopt;
}

bool hasBinaryBytes(const QByteArray &bytes)
{
    for (const char c : bytes) {
        // Control bytes other than tab, CR and LF, and DEL, count as binary. Bytes from 0x80 up
        // pass, so UTF-8 or code-page text is not rejected.
        const uchar u = uchar(c);
        if ((u < 0x20 && u != '\t' && u != '\r' && u != '\n') || u == 0x7F)
            return true;
    }
    return false;
}

bool fileExists(const QString &dataPath, const QString &name)
{
    // isFile, so a folder with the file's name does not count as present.
    return QFileInfo(optionsFilePath(dataPath, name)).isFile();
}

bool writeWholeFile(const QString &dataPath, const QString &spelling, const QByteArray &bytes,
                    QString *error = nullptr)
{
    const QString path = optionsFilePath(dataPath, spelling);
    QString reason;
    if (TextFile::writeBytes(path, bytes, &reason))
        return true;
    // Only the first failure is kept, so a caller chaining several saves reports the earliest one.
    if (error && error->isEmpty())
        *error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(path), reason);
    return false;
}

// ---------------------------------------------------------------- lines

// Numbered access to the lines of a file; line numbers count from 1 and a
// line past the end reads as empty.
class Lines {
public:
    explicit Lines(QStringList lines) : m_lines(std::move(lines)) {}
    bool has(int n) const { return n >= 1 && n <= m_lines.size(); }
    QString text(int n) const { return has(n) ? m_lines.at(n - 1) : QString(); }
    // Only the exact text "1" is true; "0", " 1" and an empty or missing line are false.
    bool flag(int n) const { return text(n) == QLatin1String("1"); }
    std::optional<int> number(int n) const
    {
        bool ok = false;
        // Surrounding spaces are ignored, so " 12 " reads as 12; an empty or missing line gives
        // nullopt.
        const int v = text(n).trimmed().toInt(&ok);
        return ok ? std::optional<int>(v) : std::nullopt;
    }
    int count() const { return int(m_lines.size()); }

private:
    QStringList m_lines;
};

QString flagText(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// A colour as written by this program (signed) or by a tool that wrote it
// unsigned; both are the same 32 bits.
std::optional<qint32> colorNumber(const QString &s)
{
    bool ok = false;
    const qint64 v = s.trimmed().toLongLong(&ok);
    // Accepts the signed and the unsigned range together. For example, "4294967295" becomes
    // 0xFFFFFFFF and then -1, the same as "-1".
    if (!ok || v < std::numeric_limits<qint32>::min() || v > qint64(std::numeric_limits<quint32>::max()))
        return std::nullopt;
    return static_cast<qint32>(static_cast<quint32>(v));
}

// Print design texts, lines 18 to 36.
QString OptionsValues::*const PrintTexts[] = {
    &OptionsValues::ed1, &OptionsValues::ed2, &OptionsValues::ed3, &OptionsValues::ed4,
    &OptionsValues::ed7, &OptionsValues::edA1, &OptionsValues::edA2, &OptionsValues::edA3,
    &OptionsValues::edA4, &OptionsValues::edA7, &OptionsValues::ed5, &OptionsValues::ed51,
    &OptionsValues::ed31, &OptionsValues::ed32, &OptionsValues::ed33, &OptionsValues::ed34,
    &OptionsValues::ed35, &OptionsValues::ed36, &OptionsValues::ed37,
};
static_assert(std::size(PrintTexts) == 19);

QString *firstNumbers(OptionsValues &o, int i)
{
    QString *const f[] = {&o.FirstBillNo, &o.FirstPriceListNo, &o.FirstToUsNo,
                          &o.FirstFromUsNo, &o.FirstPayNo, &o.FirstCreditNo};
    return f[i];
}

constexpr int FirstWidthLine = 63;

QTime readTime(const QString &s)
{
    const QString t = s.trimmed();
    // 24-hour forms are tried before AM/PM forms, and the first valid one wins. Text that fits
    // none gives an invalid QTime, which the reader ignores.
    for (const char *fmt : {"HH:mm:ss", "H:mm:ss", "H:mm", "h:mm:ss AP", "h:mm AP", "h:mm:ssAP"}) {
        const QTime v = QTime::fromString(t, QLatin1String(fmt));
        if (v.isValid())
            return v;
    }
    return {};
}

// ---------------------------------------------------------------- Options.txt

QStringList optionsLines(const AppState &state, const QString &line7)
{
    const OptionsValues &o = state.Options;
    const MoneySpec &m = state.Money;
    QStringList l;
    l << (state.MyArabic ? QStringLiteral("Ar") : QStringLiteral("En"))
      << flagText(o.NoChk) << flagText(o.CodeChk) << flagText(o.KindChk) << flagText(o.NoteChk)
      << flagText(o.PrintHeader)
      << line7
      << o.FirstBillNo << o.FirstPriceListNo << o.FirstToUsNo << o.FirstFromUsNo
      << o.FirstPayNo << o.FirstCreditNo
      << flagText(o.preview) << o.BillCM << flagText(o.ChangePrevData) << o.LogoFile;
    for (QString OptionsValues::*t : PrintTexts)
        l << o.*t;
    l << flagText(o.RRchk) << QString::number(o.EdRecS) << flagText(o.ShowUnprinted)
      // An empty first-manufacturing-number edit is stored as 0.
      << (o.FirstIndNo.isEmpty() ? QStringLiteral("0") : o.FirstIndNo)
      << m.AMoneyName << m.EMoneyName << m.APartName << m.EPartName
      << m.Money2Name << m.Part2Name << m.Money3Name << m.Part3Name
      << QString::number(m.PartDigits) << flagText(m.MoneyMale) << flagText(m.PartMale)
      << flagText(o.QestoChk)
      << QString::number(o.MainInputSaleRG) << QString::number(o.MainInputInvRG)
      << flagText(o.DeptListChk) << flagText(o.EngCodeChk) << flagText(o.AutoSaveChk)
      << o.AutoSaveTimeEd.toString(QStringLiteral("HH:mm:ss")) << o.AutoSavePathEd
      << flagText(o.SizeChk) << flagText(o.EngSaleChk) << flagText(o.EngPurChk);
    Q_ASSERT(l.size() == FirstWidthLine - 1);
    l << o.ColumnWidths;
    return l;
}

} // namespace

// ==================================================================== codec

QStringList decodeOptionLines(const QByteArray &bytes) { return TextFile::decode(bytes); }

QByteArray encodeOptionLines(const QStringList &lines) { return TextFile::encode(lines); }

QString optionsTextDamage(const QByteArray &bytes, bool optionsTxt)
{
    // An empty file counts as damage, so it is copied aside and replaced by defaults instead of
    // being read as all-empty options.
    if (bytes.isEmpty())
        return QStringLiteral("empty");
    if (hasBinaryBytes(bytes))
        return QStringLiteral("binary bytes");
    // The other text files are checked only for emptiness and binary bytes.
    if (!optionsTxt)
        return {};
    // Every version wrote at least forty lines.
    const QStringList lines = decodeOptionLines(bytes);
    // A shorter Options file is taken to be cut off.
    if (lines.size() < 40)
        return QStringLiteral("cut short after line %1").arg(lines.size());
    const QString line7 = lines.at(6);
    // A line that looks like a hash but is not well formed means the file ended inside the
    // password.
    if (isPasswordHash(line7) && !isWellFormedPasswordHash(line7))
        return QStringLiteral("the password on line 7 is cut off");
    return {};
}

QString colorsDamage(const QByteArray &bytes)
{
    if (bytes.isEmpty())
        return QStringLiteral("empty");
    // Shorter files pass; loadColorsFile then changes only the colours they hold.
    if (bytes.size() > 4 * ColorCount)
        return QStringLiteral("longer than %1 colours").arg(ColorCount);
    // A colour is a plain RGB value (top byte 0), a system colour (0x80)
    // or "none" (-1); anything else is not a colour.
    for (qsizetype i = 3; i < bytes.size(); i += 4) {
        const uchar top = uchar(bytes.at(i));
        if (top != 0x00 && top != 0x80 && top != 0xFF)
            return QStringLiteral("not colour values");
    }
    return {};
}

// ==================================================================== paths

QString optionsFilePath(const QString &dataPath, const QString &name)
{
    return TextFile::findCaseInsensitive(dataPath, name);
}

void applyCurrencyDivision(AppState &state, int partDigits)
{
    state.Money.PartDigits = partDigits;
    // Any digit count other than 2, including 0 and 3, gives three decimals. The zero section of
    // the format leaves a zero amount blank.
    if (partDigits == 2) {
        state.DecimalCount = 2;
        state.AmountFormat = QStringLiteral(",0.00;;0");
    } else {
        state.DecimalCount = 3;
        state.AmountFormat = QStringLiteral(",0.000;;0");
    }
}

// ==================================================================== readers

void loadSumFile(OptionsValues &options, const QString &dataPath, OptionsLoadResult *report)
{
    bool exists = false;
    const QString path = optionsFilePath(dataPath, OptionsFileName::Sum);
    const QByteArray raw = readWholeFile(path, &exists);
    // Damage is checked only for a file that exists.
    const auto bytes = readChecked(path, &exists, exists ? optionsTextDamage(raw, false) : QString(), raw, report);
    if (!bytes) {
        // A damaged sum file resets every cell to its default.
        options.SumCells = OptionsValues().SumCells;
        return;
    }
    const Lines lines(decodeOptionLines(*bytes));
    // Cell i comes from line i + 1; a missing line makes the cell empty.
    for (int i = 0; i < SumCellCount; ++i)
        options.SumCells[i] = lines.text(i + 1);
}

int loadFontsFile(OptionsValues &options, const QString &dataPath, OptionsLoadResult *report)
{
    bool exists = false;
    const QString path = optionsFilePath(dataPath, OptionsFileName::Fonts);
    const QByteArray raw = readWholeFile(path, &exists);
    // Unlike the sum file, a missing fonts file leaves the fonts as they are and reports 0 read.
    if (!exists)
        return 0;
    const auto bytes = readChecked(path, &exists, optionsTextDamage(raw, false), raw, report);
    if (!bytes) {
        // A damaged fonts file resets all fonts to their defaults and reports 0 read.
        options.Fonts = OptionsValues::defaultFonts();
        return 0;
    }
    const Lines lines(decodeOptionLines(*bytes));
    // Fonts are taken whole, in order; a size or colour that is not a
    // number, or the end of the file, stops the reading there and the fonts
    // read so far stay.
    int n = 1;
    for (int i = 0; i < FontCount; ++i) {
        FontSetting f;
        if (!lines.has(n))
            return i;
        f.Name = lines.text(n++);
        const auto size = lines.has(n) ? lines.number(n) : std::nullopt;
        if (!size)
            return i;
        f.Size = *size;
        ++n;
        const auto color = lines.has(n) ? colorNumber(lines.text(n)) : std::nullopt;
        if (!color)
            return i;
        f.Color = *color;
        ++n;
        // Style lines need only exist; any text but "1" reads as false.
        for (bool *style : {&f.Bold, &f.Italic, &f.Underline, &f.StrikeOut}) {
            if (!lines.has(n))
                return i;
            *style = lines.flag(n++);
        }
        // A font is stored only when all seven lines were read, so a cut-off record leaves that
        // font unchanged.
        options.Fonts[i] = f;
    }
    return FontCount;
}

int loadColorsFile(OptionsValues &options, const QString &dataPath, OptionsLoadResult *report)
{
    bool exists = false;
    const QString path = optionsFilePath(dataPath, OptionsFileName::Colors);
    const QByteArray raw = readWholeFile(path, &exists);
    if (!exists)
        return 0;
    const auto checked = readChecked(path, &exists, colorsDamage(raw), raw, report);
    if (!checked) {
        options.Colors = OptionsValues::defaultColors();
        return 0;
    }
    const QByteArray &bytes = *checked;
    // A short file changes the colours it holds; the others stay as they are.
    const int n = std::min<int>(ColorCount, int(bytes.size() / 4));
    for (int i = 0; i < n; ++i) {
        const auto *p = reinterpret_cast<const uchar *>(bytes.constData() + 4 * i);
        // Little-endian: the bytes 0x01 0x02 0x03 0x00 give 0x00030201.
        options.Colors[i] = static_cast<qint32>(quint32(p[0]) | quint32(p[1]) << 8
                                                | quint32(p[2]) << 16 | quint32(p[3]) << 24);
    }
    return n;
}

namespace {

void readOptionLines(AppState &state, const Lines &in, OptionsLoadResult &r, const QString &shownPath);

} // namespace

OptionsLoadResult loadOptionsFile(AppState &state, const QString &dataPath)
{
    OptionsLoadResult r;
    bool exists = false;
    const QString path = optionsFilePath(dataPath, OptionsFileName::Options);
    const QByteArray raw = readWholeFile(path, &exists);
    // Without a file, nothing is flagged as read or applied.
    if (!exists)
        return r;          // every option keeps what it had
    r.optionsFileRead = true;
    // The stored print design is what the layouts print from now on.
    state.PrintDesignApplied = true;
    const auto bytes = readChecked(path, &exists, optionsTextDamage(raw, true), raw, &r);
    if (bytes) {
        readOptionLines(state, Lines(decodeOptionLines(*bytes)), r, native(path));
        return r;
    }
    // Damaged: what a new data directory starts with, but never "no
    // password" in place of a password line that cannot be read.
    const QStringList rawLines = decodeOptionLines(raw);
    const QString line7 = rawLines.value(6);
    AppState fresh;
    OptionsLoadResult ignored;
    readOptionLines(state, Lines(optionsLines(fresh, QString())), ignored, QString());
    if (isWellFormedPasswordHash(line7)) {
        // A well-formed hash survives, so a damage elsewhere in the file does not change the
        // password.
        state.Options.ManagerPassword = line7;
    } else {
        // Otherwise the stored line matches no text, so manager mode cannot open.
        state.Options.ManagerPassword = unmatchablePasswordLine();
        r.passwordUnreadable = true;
        // The last notice is the damage notice readChecked just added to r, because r was its
        // report.
        Notice &n = r.notices.last();
        n.english += QStringLiteral(" The manager password could not be read from it: manager mode stays closed "
                                    "until a new password is set (morvane-cli set-password).");
        n.arabic += QStringLiteral(" ولم يمكن قراءة كلمة سر المدير منه: يبقى وضع المدير مغلقاً حتى تُعيَّن كلمة سر "
                                   "جديدة (morvane-cli set-password).");
    }
    return r;
}

namespace {

// A number line that is there but is not a number: the user is told what
// it changes.
void reportNotANumber(OptionsLoadResult &r, const QString &shownPath, int line, const QString &text, bool firstNumber)
{
    // An empty shown path marks the default image, which never reports.
    if (shownPath.isEmpty())
        return;
    Notice n;
    if (firstNumber) {
        n.english = QStringLiteral("Line %1 of the options file %2 should hold a first number but holds \"%3\"; "
                                   "the first numbers from there on are not taken from the options.")
                        .arg(line).arg(shownPath, text);
        n.arabic = QStringLiteral("السطر %1 من ملف الخيارات %2 يجب أن يحوي رقم بداية لكنه يحوي \"%3\"؛ "
                                  "لن تؤخذ أرقام البداية من الخيارات ابتداءً من هذا السطر.")
                       .arg(line).arg(shownPath, text);
    } else {
        n.english = QStringLiteral("Line %1 of the options file %2 should hold a number but holds \"%3\"; "
                                   "the currency and input settings from there on keep their previous values.")
                        .arg(line).arg(shownPath, text);
        n.arabic = QStringLiteral("السطر %1 من ملف الخيارات %2 يجب أن يحوي رقماً لكنه يحوي \"%3\"؛ "
                                  "بقيت إعدادات العملة والإدخال من هذا السطر فما بعد على قيمها السابقة.")
                       .arg(line).arg(shownPath, text);
    }
    r.notices << n;
}

void readOptionLines(AppState &state, const Lines &in, OptionsLoadResult &r, const QString &shownPath)
{
    OptionsValues &o = state.Options;
    // The first numbers (lines 8 to 13, then 40) are read as text; one that
    // is not a number stops the numbering from the options at binding time.
    for (int line : {8, 9, 10, 11, 12, 13, 40}) {
        if (!in.has(line))
            continue;
        if (!in.number(line)) {
            reportNotANumber(r, shownPath, line, in.text(line), true);
            break;
        }
    }

    // Lines 1 to 40, each applied as read; a missing line reads as empty.
    state.MyArabic = in.text(1) == QLatin1String("Ar");
    o.NoChk = in.flag(2);
    o.CodeChk = in.flag(3);
    o.KindChk = in.flag(4);
    o.NoteChk = in.flag(5);
    o.PrintHeader = in.flag(6);
    // Taken as stored, whether hashed or plain; saveOptionsFile decides how it is written back.
    o.ManagerPassword = in.text(7);
    for (int i = 0; i < 6; ++i)
        *firstNumbers(o, i) = in.text(8 + i);
    o.preview = in.flag(14);
    o.BillCM = in.text(15);
    o.ChangePrevData = in.flag(16);
    o.LogoFile = in.text(17);
    for (int i = 0; i < 19; ++i)
        o.*PrintTexts[i] = in.text(18 + i);
    o.RRchk = in.flag(37);
    // Rows per bill: 1 to 40; unreadable text means 1.
    o.EdRecS = std::clamp(in.number(38).value_or(1), 1, 40);
    o.ShowUnprinted = in.flag(39);
    const QString firstInd = in.text(40);
    r.firstIndNoChanged = firstInd != o.FirstIndNo;
    o.FirstIndNo = firstInd;

    // Lines 41 to 54 are one group: the first number that cannot be read
    // skips the rest of it, and the decimals change only when all of it
    // was read. The lines after the group keep their places either way.
    [&] {
        MoneySpec &m = state.Money;
        m.AMoneyName = in.text(41);
        m.EMoneyName = in.text(42);
        m.APartName = in.text(43);
        m.EPartName = in.text(44);
        m.Money2Name = in.text(45);
        m.Part2Name = in.text(46);
        m.Money3Name = in.text(47);
        m.Part3Name = in.text(48);
        const auto digits = in.number(49);
        if (!digits) {
            if (in.has(49))
                reportNotANumber(r, shownPath, 49, in.text(49), false);
            return;
        }
        m.PartDigits = *digits;
        m.MoneyMale = in.flag(50);
        m.PartMale = in.flag(51);
        o.QestoChk = in.flag(52);
        const auto sale = in.number(53);
        if (!sale) {
            if (in.has(53))
                reportNotANumber(r, shownPath, 53, in.text(53), false);
            return;
        }
        o.MainInputSaleRG = *sale;
        const auto inv = in.number(54);
        if (!inv) {
            if (in.has(54))
                reportNotANumber(r, shownPath, 54, in.text(54), false);
            return;
        }
        o.MainInputInvRG = *inv;
        applyCurrencyDivision(state, m.PartDigits);
        r.currencyRead = true;
    }();

    // Lines 55 to 62, each on its own: a missing or unreadable line leaves
    // its option as it was (an older, shorter file keeps the defaults).
    auto flagLine = [&in](int n, bool &target) {
        if (in.has(n))
            target = in.flag(n);
    };
    flagLine(55, o.DeptListChk);
    flagLine(56, o.EngCodeChk);
    flagLine(57, o.AutoSaveChk);
    if (in.has(58)) {
        const QTime t = readTime(in.text(58));
        if (t.isValid())
            o.AutoSaveTimeEd = t;
    }
    if (in.has(59))
        o.AutoSavePathEd = in.text(59);
    flagLine(60, o.SizeChk);
    flagLine(61, o.EngSaleChk);
    flagLine(62, o.EngPurChk);

    // Column widths: every line from 63 on, kept as read; a column with no
    // line keeps the width it has.
    for (int n = FirstWidthLine; n <= in.count(); ++n) {
        const int i = n - FirstWidthLine;
        if (i < o.ColumnWidths.size())
            o.ColumnWidths[i] = in.text(n);
        else
            o.ColumnWidths.append(in.text(n));
    }
}

} // namespace

OptionsLoadResult loadOptionsFiles(AppState &state, const QString &dataPath)
{
    // The other files report into their own result because loadOptionsFile appends to its damage
    // notice through notices.last(). The lists are then merged with the other files' entries
    // first.
    OptionsLoadResult others;
    // Sum, fonts and colours change only Options; the Options file is read last.
    loadSumFile(state.Options, dataPath, &others);
    const int fonts = loadFontsFile(state.Options, dataPath, &others);
    const int colors = loadColorsFile(state.Options, dataPath, &others);
    OptionsLoadResult r = loadOptionsFile(state, dataPath);
    r.fontsRead = fonts;
    r.colorsRead = colors;
    r.damagedFiles = others.damagedFiles + r.damagedFiles;
    r.keptCopies = others.keptCopies + r.keptCopies;
    r.notices = others.notices + r.notices;
    return r;
}

// ==================================================================== writers

bool saveSumFile(const OptionsValues &options, const QString &dataPath, const QString &spelling, QString *error)
{
    QStringList l;
    // One line per cell, the layout loadSumFile reads back.
    for (const QString &c : options.SumCells)
        l << c;
    return writeWholeFile(dataPath, spelling, encodeOptionLines(l), error);
}

bool saveFontsFile(const OptionsValues &options, const QString &dataPath, const QString &spelling, QString *error)
{
    QStringList l;
    // Seven lines per font, as loadFontsFile reads them. The colour is written signed, which
    // colorNumber accepts.
    for (const FontSetting &f : options.Fonts)
        l << f.Name << QString::number(f.Size) << QString::number(f.Color) << flagText(f.Bold)
          << flagText(f.Italic) << flagText(f.Underline) << flagText(f.StrikeOut);
    return writeWholeFile(dataPath, spelling, encodeOptionLines(l), error);
}

bool saveColorsFile(const OptionsValues &options, const QString &dataPath, const QString &spelling, QString *error)
{
    QByteArray bytes;
    for (qint32 c : options.Colors) {
        const quint32 v = static_cast<quint32>(c);
        // Four bytes per colour, least significant first, the inverse of loadColorsFile.
        for (int shift = 0; shift < 32; shift += 8)
            bytes.append(char((v >> shift) & 0xFFu));
    }
    return writeWholeFile(dataPath, spelling, bytes, error);
}

bool saveOptionsFile(const AppState &state, const QString &dataPath, const QString &spelling, QString *error)
{
    // The password never reaches the disk in plain text: a plain line from
    // an older file is hashed here, and when that is impossible the old
    // file is left as it is.
    const auto line7 = passwordLineForSaving(state.Options.ManagerPassword);
    // Nothing is written, so the file on disk keeps its old password line.
    if (!line7) {
        if (error && error->isEmpty())
            *error = QStringLiteral("the password could not be hashed");
        return false;
    }
    return writeWholeFile(dataPath, spelling, encodeOptionLines(optionsLines(state, *line7)), error);
}

bool writeMissingOptionsFiles(const AppState &state, const QString &dataPath, QString *error)
{
    // The spelling a new data directory has always had.
    bool ok = true;
    // The colours and fonts files use a fixed spelling for both the check and the write; the other
    // two use the OptionsFileName names.
    if (!fileExists(dataPath, QStringLiteral("Colors.yyy")))
        ok &= saveColorsFile(state.Options, dataPath, QStringLiteral("Colors.yyy"), error);
    if (!fileExists(dataPath, QStringLiteral("Fonts.yyy")))
        ok &= saveFontsFile(state.Options, dataPath, QStringLiteral("Fonts.yyy"), error);
    if (!fileExists(dataPath, OptionsFileName::Options))
        ok &= saveOptionsFile(state, dataPath, OptionsFileName::Options, error);
    if (!fileExists(dataPath, OptionsFileName::Sum))
        ok &= saveSumFile(state.Options, dataPath, OptionsFileName::Sum, error);
    return ok;
}

bool saveOptionsFiles(const AppState &state, const QString &dataPath, QString *error)
{
    // Every file is attempted even after one fails; the result is false if any write failed.
    bool ok = saveSumFile(state.Options, dataPath, OptionsFileName::Sum, error);
    ok &= saveFontsFile(state.Options, dataPath, OptionsFileName::Fonts, error);
    ok &= saveColorsFile(state.Options, dataPath, OptionsFileName::Colors, error);
    ok &= saveOptionsFile(state, dataPath, OptionsFileName::Options, error);
    return ok;
}

Notice optionsNotSaved(const QString &dataPath, const QString &error)
{
    // The message combines the folder with the error text a save left behind.
    const QString where = QDir::toNativeSeparators(dataPath);
    return {QStringLiteral("تعذر حفظ الخيارات في %1 (%2).").arg(where, error),
            QStringLiteral("The options could not be saved in %1 (%2).").arg(where, error)};
}
