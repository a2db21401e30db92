#include <QProcess>
#include <QProcessEnvironment>
#include <QtTest>

// `morvane --help` on a machine without a display (a server, a terminal
// over ssh) prints the help instead of aborting on the missing window system.
class TestProgramHelp : public QObject {
    Q_OBJECT
private slots:
    void helpWithoutDisplay_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("-h") << "-h";
    }

    void helpWithoutDisplay()
    {
        QFETCH(QString, option);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        const QString app = env.value(QStringLiteral("MORVANE_APP"));
        if (app.isEmpty())
            QSKIP("MORVANE_APP not set");
        for (const char *name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            env.remove(QLatin1String(name));
        QProcess p;
        p.setProcessEnvironment(env);
        p.start(app, {option});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitStatus(), QProcess::NormalExit);
        QCOMPARE(p.exitCode(), 0);
        const QString out = QString::fromLocal8Bit(p.readAllStandardOutput());
        for (const char *listed : {"--config", "--data", "--dump-ui", "--lang"})
            QVERIFY2(out.contains(QLatin1String(listed)), qPrintable(out));
    }
};

QTEST_GUILESS_MAIN(TestProgramHelp)
#include "tst_programhelp.moc"
