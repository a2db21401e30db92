/*
 * Runs the built program with --dump-ui on a freshly created data directory and checks the JSON
 * lines it writes, one object per described control. dump starts the program named by MORVANE_APP
 * and parses its output file into rows. tabCaptions and row then pick rows out by their "object",
 * "class" and "text" keys. Each test first creates the data directory through runCli's init, so
 * both tests skip unless MORVANE_CLI and MORVANE_APP are set. Each data row runs the whole program
 * once, in its own language.
 */
#include "CliRunner.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QtTest>

// morvane --dump-ui: the program starts on a data directory, applies the
// language and describes every window, without the exit question.
class TestDumpUi : public QObject {
    Q_OBJECT

    static QList<QJsonObject> dump(const QString &data, const QString &config, const QString &lang, int *code)
    {
        // The program path is read again here rather than passed in; both callers skip before
        // calling when it is empty, so start always gets a program name.
        const QString app = QProcessEnvironment::systemEnvironment().value(QStringLiteral("MORVANE_APP"));
        // The temporary directory lives until dump returns, so the output file is read before the
        // directory and its file are removed.
        QTemporaryDir out;
        const QString file = out.filePath(QStringLiteral("ui.jsonl"));
        QProcess p;
        p.start(app, {"--config", config, "--data", data, "--dump-ui", file, "--lang", lang});
        // The result of the wait is not checked, so a timeout shows up only through the exit
        // status and a missing or short output file.
        p.waitForFinished(60000);
        *code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
        // Rows keep the order of the file's lines, which tabCaptions and row rely on.
        QList<QJsonObject> rows;
        QFile f(file);
        // If the file was never written, the open fails and an empty list comes back, so the tests
        // fail later on missing rows rather than here.
        if (f.open(QIODevice::ReadOnly))
            for (const QByteArray &line : f.readAll().split('\n'))
                if (!line.trimmed().isEmpty())
                    rows << QJsonDocument::fromJson(line).object();
        return rows;
    }

    // Captions are collected in file order, and QTEST compares them against the listed order, so a
    // reordered tab fails the test.
    static QStringList tabCaptions(const QList<QJsonObject> &rows)
    {
        QStringList captions;
        for (const auto &r : rows)
            if (r.value("object").toString() == QLatin1String("TNote") && r.value("class").toString() == QLatin1String("tab"))
                captions << r.value("text").toString();
        return captions;
    }

    // The first row with that object name wins; with no match, an empty object comes back, and its
    // value() calls give empty strings and false.
    static QJsonObject row(const QList<QJsonObject> &rows, const QString &object)
    {
        for (const auto &r : rows)
            if (r.value("object").toString() == object)
                return r;
        return {};
    }

private slots:
    // Each row gives the tab captions in order, with & before the mnemonic letter, and whether the
    // Store form is laid out right to left.
    void bothLanguages_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QStringList>("tabs");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("ar") << "ar"
            << QStringList{"م&بيعات", "م&شتريات", "م&جاميع", "الترامي&ز", "الم&خزن", "&حول البرنامج", "&خيارات",
                           "سندات ال&صرف", "سندات ال&قبض", "التصني&ع", "الذمم ال&قديمة", "المو&ظفون", "الأسما&ء",
                           "&دفتر العناوين", "صندوق و&ذمم"}
            << true;
        QTest::newRow("en") << "en"
            << QStringList{"&Sale", "&Purchases", "S&um", "&Codes", "&Store", "&About", "&Options", "Pa&y Voucher",
                           "Cre&dit Voucher", "&Indust.", "O&ld Dept", "&Employees", "&Names", "Add&ress", "Cash/Dep&t"}
            << false;
    }

    void bothLanguages()
    {
        if (!cliAvailable() || QProcessEnvironment::systemEnvironment().value("MORVANE_APP").isEmpty())
            QSKIP("MORVANE_CLI / MORVANE_APP not set");
        QFETCH(QString, lang);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        // init must succeed first, so the program starts on a data directory that already exists.
        QCOMPARE(runCli({"--data", data, "init"}).code, 0);
        int code = -1;
        // The config path lies inside the same fresh temporary directory, so no settings from an
        // earlier run are picked up.
        const auto rows = dump(data, dir.path() + QStringLiteral("/cfg"), lang, &code);
        QCOMPARE(code, 0);
        QTEST(tabCaptions(rows), "tabs");
        QTEST(row(rows, "TStoreForm").value("rtl").toBool(), "rtl");
        // Both menus, each in its own language whatever the interface.
        QCOMPARE(row(rows, "Exit2").value("text").toString(), QStringLiteral("&Exit"));
        QCOMPARE(row(rows, "AExit").value("text").toString(), QStringLiteral("خروج"));
        QCOMPARE(row(rows, "AExit").value("shortcut").toString(), QStringLiteral("Alt+X"));
        // Both menus are described, but only the one matching the chosen language is visible.
        QCOMPARE(row(rows, "ArabMenu").value("visible").toBool(), lang == QLatin1String("ar"));
        QCOMPARE(row(rows, "EngMenu").value("visible").toBool(), lang == QLatin1String("en"));
    }

    // The dialogs are described too, those made only when the user opens
    // them as well, each control under its dialog's name and in the
    // language asked for.
    void dialogs_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<QString>("okCaption");
        QTest::addColumn<QString>("firstColumn");
        QTest::newRow("ar") << "ar" << QStringLiteral("موافق") << QStringLiteral("الشركة");
        QTest::newRow("en") << "en" << QStringLiteral("OK") << QStringLiteral("Company");
    }

    void dialogs()
    {
        if (!cliAvailable() || QProcessEnvironment::systemEnvironment().value("MORVANE_APP").isEmpty())
            QSKIP("MORVANE_CLI / MORVANE_APP not set");
        QFETCH(QString, lang);
        QFETCH(QString, okCaption);
        QFETCH(QString, firstColumn);
        QTemporaryDir dir;
        const QString data = dir.path() + QStringLiteral("/data");
        QCOMPARE(runCli({"--data", data, "init"}).code, 0);
        int code = -1;
        const auto rows = dump(data, dir.path() + QStringLiteral("/cfg"), lang, &code);
        QCOMPARE(code, 0);
        // Rows are grouped by their "window" key, so a control name shared by several windows is
        // looked up under the right one.
        QMultiHash<QString, QJsonObject> byWindow;
        for (const auto &r : rows)
            byWindow.insert(r.value("window").toString(), r);
        auto inWindow = [&](const char *window, const char *object) {
            // Of all rows for that window, the first whose object name matches is returned;
            // otherwise an empty object, which the checks below treat as missing.
            for (const QJsonObject &r : byWindow.values(QLatin1String(window)))
                if (r.value("object").toString() == QLatin1String(object))
                    return r;
            return QJsonObject();
        };
        for (const char *control : {"NewInvForm", "ComEd", "DateEd", "InvEd", "DBGrid1", "Name2Lb"})
            QVERIFY2(!inWindow("TNewInvForm", control).isEmpty(), control);
        for (const char *control : {"NewBillForm", "Label1", "NewBillEd", "BitBtn1", "BitBtn2"})
            QVERIFY2(!inWindow("TNewBillForm", control).isEmpty(), control);
        // More than one row means the dialog's own controls were described, not just the dialog
        // itself.
        for (const char *window : {"TChangePassForm", "TMoneyForm", "TNewYearForm"})
            QVERIFY2(byWindow.count(QLatin1String(window)) > 1, window);
        // The & marker is stripped first, so the check holds whichever letter carries the
        // mnemonic.
        QCOMPARE(inWindow("TNewBillForm", "BitBtn2").value("text").toString().remove(QLatin1Char('&')),
                 okCaption);
        QCOMPARE(inWindow("TNewInvForm", "DBGrid1").value("columns").toArray().first().toString(),
                 firstColumn);
        QCOMPARE(inWindow("TNewInvForm", "NewInvForm").value("rtl").toBool(), lang == QLatin1String("ar"));
    }
};

QTEST_GUILESS_MAIN(TestDumpUi)
#include "tst_dumpuioption.moc"
