#include "DataDirFixture.h"
#include "data/YearStore.h"

#include <QtTest>

class TestYears : public QObject {
    Q_OBJECT
private slots:
    void discovery_data()
    {
        QTest::addColumn<QList<int>>("years");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("open");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::newRow("run around the asked year") << QList<int>{2003, 2004, 2005} << 2004 << 2004 << 2003 << 2005;
        QTest::newRow("current year missing, previous there") << QList<int>{2024, 2025} << 2026 << 2025 << 2027 << 2025;
        QTest::newRow("gap: only the run next to the year") << QList<int>{2003, 2005} << 2005 << 2005 << 2005 << 2005;
        QTest::newRow("no year at all") << QList<int>{} << 2026 << 2025 << 2027 << 2025;
    }

    void discovery()
    {
        QFETCH(QList<int>, years);
        QFETCH(int, asked);
        DataDirFixture fx(years);
        const auto run = YearStore::findYears(fx.dataPath(), asked);
        QTEST(run.openYear, "open");
        QTEST(run.first, "first");
        QTEST(run.last, "last");
    }

    void continuationNumbers()
    {
        DataDirFixture fx({2024, 2025});
        auto &s = *fx.session;
        QVERIFY(fx.exec(2024, "Pay", "INSERT INTO %1 (No1, Name) VALUES (?, 'A')", {QStringLiteral("9")}));
        QVERIFY(fx.exec(2024, "Pay", "INSERT INTO %1 (No1, Name) VALUES (?, 'B')", {QStringLiteral("10")}));
        QVERIFY(fx.exec(2024, "Pay", "INSERT INTO %1 (No1, Name) VALUES (?, 'C')", {QStringLiteral("x7")}));
        QVERIFY(fx.exec(2024, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (620, 'A')"));
        QVERIFY(fx.exec(2024, "Sales", "INSERT INTO %1 (InvoiceNo, Company) VALUES (35, 'Z')"));
        // The latest year with a number wins over older ones.
        QVERIFY(fx.exec(2025, "Credit", "INSERT INTO %1 (No1, Name) VALUES ('4', 'A')"));
        QVERIFY(fx.exec(2024, "Credit", "INSERT INTO %1 (No1, Name) VALUES ('90', 'A')"));

        fx.state.OpenYear = 2025;
        fx.state.Options.FirstPriceListNo = QStringLiteral("500");
        fx.state.Options.FirstToUsNo = QStringLiteral("abc");   // stops the options run
        QVERIFY(s.changeDataPath(fx.dataPath()));
        QCOMPARE(fx.state.NextPayNo, 11);
        QCOMPARE(fx.state.NextBillNo, 621);
        QCOMPARE(fx.state.NextCreditNo, 5);
        QCOMPARE(fx.state.NextPriceListNo, 500);
        QCOMPARE(fx.state.NextToUsNo, 0);
        QCOMPARE(fx.state.NextFromUsNo, 0);
        QCOMPARE(fx.state.NextIndNo, 1);
    }

    void dataDirectoryIsBoundOnlyWhenUsable()
    {
        DataDirFixture fx({2026});
        QString path = fx.dataPath();
        path.chop(1);
        fx.state.DataPath = QStringLiteral("/before/");
        QVERIFY(!fx.session->changeDataPath(path));                 // no trailing separator
        QVERIFY(!fx.session->changeDataPath(QDir::tempPath() + "/"));  // no shared tables
        QCOMPARE(fx.state.DataPath, QStringLiteral("/before/"));
        QVERIFY(fx.session->changeDataPath(fx.dataPath()));
        QCOMPARE(fx.state.DataPath, fx.dataPath());
    }

    void changeMarks_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("year");
        QTest::addColumn<bool>("january");
        QTest::addColumn<bool>("december");
        QTest::newRow("written form") << QByteArray("0\r\n-1\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n0\r\n")
                                      << false << true << false;
        QTest::newRow("words and numbers") << QByteArray("False\r\n5\r\nTrue\r\n") << false << true << true;
        QTest::newRow("unreadable reads as changed") << QByteArray("maybe\r\n0\r\n") << true << false << true;
    }

    void changeMarks()
    {
        QFETCH(QByteArray, content);
        QTemporaryDir dir;
        QFile f(dir.filePath(QStringLiteral("Ychanged.txt")));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();
        const auto marks = YearStore::loadChangeMarks(dir.path());
        QTEST(marks.yearChanged, "year");
        QTEST(marks.monthChanged[0], "january");
        QTEST(marks.monthChanged[11], "december");
        // A round trip keeps every mark.
        QVERIFY(YearStore::saveChangeMarks(dir.path(), marks));
        const auto again = YearStore::loadChangeMarks(dir.path());
        QCOMPARE(again.yearChanged, marks.yearChanged);
        QCOMPARE(again.monthChanged, marks.monthChanged);
    }

    void missingMarksFileMeansEverythingChanged()
    {
        QTemporaryDir dir;
        const auto marks = YearStore::loadChangeMarks(dir.path());
        QVERIFY(marks.yearChanged);
        QVERIFY(std::all_of(marks.monthChanged.begin(), marks.monthChanged.end(), [](bool b) { return b; }));
    }
};

QTEST_GUILESS_MAIN(TestYears)
#include "tst_years.moc"
