// Times printing a long bill to PDF, the way a till prints it: a sale bill
// of 200 lines (or the count given) is entered with `morvane-cli sale` on a
// fresh data directory, then `morvane-cli print --pdf` is timed as a whole
// (start-up, reading the bill, the print table, rendering, writing the
// file, the printed mark). The renderer alone is timed in process on the
// same layout, for the bill layout and the 80 mm receipt.
//
//   bench_printing [--lines 200] [--runs 5] [--cli PATH]
#include "printing/BillPrinting.h"
#include "printing/PrintDesign.h"
#include "printing/ReportRenderer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

// Returns the argument after --cli when one follows it. Otherwise it returns morvane-cli one
// directory above the running executable's directory. A trailing --cli with nothing after it also
// falls back.
QString cliPath(const QStringList &args)
{
    const int i = args.indexOf(QStringLiteral("--cli"));
    if (i >= 0 && i + 1 < args.size())
        return args[i + 1];
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../morvane-cli"));
}

// Reads the value after the named option as an integer, or returns fallback when the option is
// absent or last. A value that is not a number converts to 0, so "--runs x" times no runs at all.
int intOption(const QStringList &args, const QString &name, int fallback)
{
    const int i = args.indexOf(name);
    return i >= 0 && i + 1 < args.size() ? args[i + 1].toInt() : fallback;
}

// Runs the program and waits up to 120 seconds. A timeout or a nonzero exit code prints the
// command with its stderr and returns false. Standard output is captured only on success, and only
// when out is given.
bool run(const QString &program, const QStringList &args, QString *out = nullptr)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        QTextStream(stderr) << program << " " << args.join(' ') << " failed: " << p.readAllStandardError() << "\n";
        return false;
    }
    if (out)
        *out = QString::fromUtf8(p.readAllStandardOutput());
    return true;
}

// Takes the list by value, so the sort leaves the caller's list untouched. For an even count it
// returns the upper of the two middle values: 1,2,3,4 gives 3. An empty list gives 0.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v.isEmpty() ? 0 : v[v.size() / 2];
}

// Builds a bill in memory without any data directory. Odd rows get Arabic descriptions and even
// rows English ones, so the renderer meets both text directions; row 1 is Arabic. Every row has
// quantity 3 and the same rate and amount, whatever the line count.
PreparedBill syntheticBill(int lines)
{
    PreparedBill b;
    b.number = QStringLiteral("1");
    b.table.columns = {"No", "ItemCode", "Discription", "Size", "Quantity", "Rate1", "Amount1", "Note"};
    for (int i = 1; i <= lines; ++i)
        b.table.rows.append({QString::number(i), QStringLiteral("ITEM%1").arg(i),
                             i % 2 ? QStringLiteral("قلم حبر أزرق %1").arg(i) : QStringLiteral("Notebook A4 %1").arg(i),
                             QString(), QStringLiteral("3"), QStringLiteral("1,250.00"), QStringLiteral("3,750.00"),
                             QString()});
    b.lineCount = lines;
    b.labels = {{"CrdLb", QStringLiteral("Credit Invoice فاتورة على الحساب")},
                {"InvQR", QStringLiteral("1")},
                {"compqr", QStringLiteral("شركة النور")},
                {"DatQR", QStringLiteral("Date: 13/12/2026")},
                {"dAMQR", QStringLiteral("750,000.00")},
                {"cAMQR", QStringLiteral("Only Seven Hundred and Fifty Thousand DHS")},
                {"cAMQR1", QStringLiteral("فقط سبعمائة وخمسون ألف درهم لا غير")}};
    b.titleInverted = true;
    return b;
}

} // namespace

int main(int argc, char **argv)
{
    // Without a display, the offscreen platform still lets QGuiApplication start. A platform
    // already set in the environment is left as it is.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int lines = intOption(args, QStringLiteral("--lines"), 200);
    const int runs = intOption(args, QStringLiteral("--runs"), 5);
    const QString cli = cliPath(args);
    QTextStream out(stdout);

    // In process: the renderer on the bill layout and the receipt.
    const PreparedBill bill = syntheticBill(lines);
    // Both layouts share this one header, so their timings differ only in the layout kind.
    const AppliedHeader header{PrintDesign::layoutOwn(), QImage(), Qt::black};
    // Holds the rendered PDFs, the config and the data directory, and is removed when main
    // returns.
    QTemporaryDir dir;
    for (const auto &[name, kind] : {std::pair{"bill layout", BillLayoutKind::Standard},
                                     std::pair{"80 mm receipt", BillLayoutKind::Receipt}}) {
        // The layout is built once per kind, outside the timed loop, so only renderToPdf is
        // measured. Every run overwrites the same r.pdf.
        const Report report = BillPrinting::layout(bill, kind, header);
        QList<double> times;
        int pages = 0;
        for (int r = 0; r < runs; ++r) {
            QElapsedTimer t;
            t.start();
            const Result res = ReportRenderer::renderToPdf(report, dir.filePath(QStringLiteral("r.pdf")));
            times << t.nsecsElapsed() / 1e6;
            // Only the last run's page count is printed. A missing "Pages" value shows as 0.
            pages = res.value(QStringLiteral("Pages")).toInt();
        }
        out << "render " << lines << " lines, " << name << ": " << pages << " pages, median "
            << QString::number(median(times), 'f', 1) << " ms\n";
    }

    // The whole command: a fresh data directory with one bill of `lines` lines.
    const QString data = dir.filePath(QStringLiteral("data"));
    const QString config = dir.filePath(QStringLiteral("config"));
    const QStringList base{QStringLiteral("--config"), config, QStringLiteral("--data"), data};
    // init runs first, on the fresh config and data directories. Any failed step ends the
    // benchmark with exit code 1.
    if (!run(cli, base + QStringList{QStringLiteral("init")}))
        return 1;
    QStringList sale = base + QStringList{QStringLiteral("sale"), QStringLiteral("--company"), QStringLiteral("شركة النور"),
                                          QStringLiteral("--credit")};
    for (int i = 1; i <= lines; ++i) {
        const QString code = QStringLiteral("I%1").arg(i);
        if (i <= 20 && !run(cli, base + QStringList{QStringLiteral("item"), QStringLiteral("add"), code,
                                                    QStringLiteral("صنف رقم %1").arg(i), QStringLiteral("--rate"),
                                                    QStringLiteral("12.5")}))
            return 1;
        sale << QStringLiteral("I%1:3").arg((i - 1) % 20 + 1);
    }
    if (!run(cli, sale))
        return 1;
    QList<double> times;
    QString said;
    for (int r = 0; r < runs; ++r) {
        QElapsedTimer t;
        t.start();
        // The timer wraps the whole run(): process start-up, the wait and reading its output all
        // count. said keeps only the last run's output, printed after the median with whitespace
        // collapsed.
        if (!run(cli, base + QStringList{QStringLiteral("print"), QStringLiteral("--kind"), QStringLiteral("bill"),
                                         QStringLiteral("1"), QStringLiteral("--pdf"), dir.filePath(QStringLiteral("bill.pdf"))},
                 &said))
            return 1;
        times << t.nsecsElapsed() / 1e6;
    }
    out << "morvane-cli print, " << lines << "-line bill to PDF (whole process): median "
        << QString::number(median(times), 'f', 1) << " ms; " << said.simplified() << "\n";
    return 0;
}
