#include "TestEngine.h"
#include "TableFixture.h"

#include "data/Diagnostics.h"
#include "data/Table.h"
#include "data/TableModel.h"
#include "data/UnitOfWork.h"

#include <QtTest>

#include <optional>

// A table holds a window of its rows, a page at a time. Whatever reads the
// rows (walking forwards or backwards, jumping to the end, locating far
// away, writing a row whose new key sorts outside the window) must meet
// every stored row once, in the order the storage gives.
class TestTableWindow : public QObject {
    Q_OBJECT

    static constexpr int Rows = 537;   // several pages, the last one part full

    // Catalogue items with duplicate and unset locations, so that an order
    // on Location has ties and NULLs.
    static void fill(TableFixture &f)
    {
        UnitOfWork unit(f.db);
        for (int i = 0; i < Rows; ++i) {
            const QVariant location = i % 7 == 0 ? QVariant() : QVariant(QStringLiteral("L%1").arg(i % 13));
            QVERIFY(f.exec(f.shared("CodeTb"), QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Location, Rate) VALUES (?, ?, ?, ?)"),
                           {QStringLiteral("C%1").arg((i * 7919) % 100000, 5, 10, QLatin1Char('0')),
                            QStringLiteral("item %1").arg(i), location, i}));
        }
        QVERIFY(unit.commit());
    }

    struct Item {
        QString code;
        QString description;
        QVariant location;
        double rate = 0;
        QVariant field(const QString &name) const
        {
            if (name == QLatin1String("Rate"))
                return rate;
            return name == QLatin1String("Location") ? location
                   : name == QLatin1String("Discription") ? QVariant(description) : QVariant(code);
        }
    };

    // Every stored item, sorted by `fields` the way a table orders text on
    // any engine: unset values first, then by code point.
    static QList<Item> sortedItems(TableFixture &f, const QStringList &fields)
    {
        const TableRef ref = f.shared("CodeTb");
        const QVariantList codes = f.column(ref, QStringLiteral("ItemCode"));
        const QVariantList descriptions = f.column(ref, QStringLiteral("Discription"));
        const QVariantList locations = f.column(ref, QStringLiteral("Location"));
        const QVariantList rates = f.column(ref, QStringLiteral("Rate"));
        QList<Item> items;
        for (int i = 0; i < codes.size(); ++i)
            items << Item{codes[i].toString(), descriptions.value(i).toString(), locations.value(i), rates.value(i).toDouble()};
        std::stable_sort(items.begin(), items.end(), [&](const Item &a, const Item &b) {
            for (const QString &name : fields) {
                const bool aUnset = name == QLatin1String("Location") && a.location.isNull();
                const bool bUnset = name == QLatin1String("Location") && b.location.isNull();
                if (aUnset != bUnset)
                    return aUnset;
                if (name == QLatin1String("Rate")) {
                    if (a.rate != b.rate)
                        return a.rate < b.rate;
                    continue;
                }
                const int c = QString::compare(a.field(name).toString(), b.field(name).toString(), Qt::CaseSensitive);
                if (c != 0)
                    return c < 0;
            }
            return false;
        });
        return items;
    }

    static QStringList storedOrder(TableFixture &f, const QStringList &fields)
    {
        QStringList codes;
        for (const Item &i : sortedItems(f, fields))
            codes << i.code;
        return codes;
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void walksEveryRowOnce_data()
    {
        QTest::addColumn<QString>("order");     // the table's order fields
        QTest::addColumn<QStringList>("orderBy");   // the fields that decide, the key last
        QTest::newRow("primary key") << QString() << QStringList{"ItemCode"};
        QTest::newRow("ties and unset values") << "Location" << QStringList{"Location", "ItemCode"};
        QTest::newRow("two fields") << "Location;Discription" << QStringList{"Location", "Discription", "ItemCode"};
    }

    void walksEveryRowOnce()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, orderBy);
        TableFixture f;
        fill(f);
        const QStringList expected = storedOrder(f, orderBy);
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.setIndexFieldNames(order));
        QVERIFY(t.open());
        QVERIFY(t.loadedRowCount() < Rows);   // one page, not the table
        QCOMPARE(t.recordCount(), Rows);

        QStringList forwards;
        QVERIFY(t.first());
        for (; !t.eof() && forwards.size() <= Rows; t.next())
            forwards << t.asString(QStringLiteral("ItemCode"));
        QCOMPARE(forwards, expected);

        // From the end backwards, after a jump that read only the last page.
        QVERIFY(t.first());
        QVERIFY(t.last());
        QCOMPARE(t.recNo(), Rows);
        QStringList backwards;
        for (; !t.bof() && backwards.size() <= Rows; t.prior())
            backwards.prepend(t.asString(QStringLiteral("ItemCode")));
        QCOMPARE(backwards, expected);

        // Locating far from the window: the row, its position and its
        // neighbours are the stored ones.
        QVERIFY(t.first());
        const int far = Rows - 40;
        QVERIFY(t.locate(QStringLiteral("ItemCode"), expected[far]));
        QCOMPARE(t.recNo(), far + 1);
        QVERIFY(t.next());
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), expected[far + 1]);
        QCOMPARE(t.moveBy(-2), -2);
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), expected[far - 1]);
        QVERIFY(!t.locate(QStringLiteral("ItemCode"), QStringLiteral("nowhere")));

        // Whoever asks for every row gets every row.
        QCOMPARE(t.rowCount(), Rows);
        QStringList all;
        for (int r = 0; r < t.rowCount(); ++r)
            all << t.valueAt(r, QStringLiteral("ItemCode")).toString();
        QCOMPARE(all, expected);
    }

    // A far locate under a filter lands on the first passing row that
    // matches, in display order, with the passing rows around it.
    void farLocateKeepsTheFilter()
    {
        TableFixture f;
        fill(f);
        QStringList expected;
        int firstL9 = -1;
        for (const Item &i : sortedItems(f, {QStringLiteral("Location"), QStringLiteral("ItemCode")})) {
            if (i.description.startsWith(QLatin1String("item 3")))
                continue;
            if (firstL9 < 0 && i.location.toString() == QLatin1String("L9"))
                firstL9 = int(expected.size());
            expected << i.code;
        }
        QVERIFY(firstL9 > 200);   // far past the first page

        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.setIndexFieldNames(QStringLiteral("Location")));
        QVERIFY(t.setFilter(!TableFilter::prefix(QStringLiteral("Discription"), QStringLiteral("item 3"))));
        QVERIFY(t.setFiltered(true));
        QVERIFY(t.open());
        QVERIFY(t.locate(QStringLiteral("Location"), QStringLiteral("L9")));
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), expected[firstL9]);
        QCOMPARE(t.recNo(), firstL9 + 1);
        QCOMPARE(t.moveBy(-3), -3);
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), expected[firstL9 - 3]);
        QCOMPARE(t.moveBy(6), 6);
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), expected[firstL9 + 3]);
        QCOMPARE(t.rowCount(), int(expected.size()));
        QStringList all;
        for (int r = 0; r < t.rowCount(); ++r)
            all << t.valueAt(r, QStringLiteral("ItemCode")).toString();
        QCOMPARE(all, expected);
    }

    // A far locate reads the page from the row found; the rows above it
    // come as the cursor or a grid moves up, each once, in stored order.
    void rowsAboveALocateComeOnDemand_data()
    {
        QTest::addColumn<QString>("order");     // the table's order fields
        QTest::addColumn<QStringList>("orderBy");   // the fields that decide, the key last
        QTest::addColumn<QString>("field");     // located by
        QTest::addColumn<int>("at");            // index of the row located
        QTest::addColumn<bool>("byGrid");       // rows above read as a grid asks, not by moves
        const QStringList byRate{"Rate", "ItemCode"};
        QTest::newRow("number leading the order") << "Rate" << byRate << "Rate" << Rows - 60 << false;
        QTest::newRow("number, as a grid scrolls up") << "Rate" << byRate << "Rate" << Rows - 60 << true;
        QTest::newRow("the first row") << "Rate" << byRate << "Rate" << 0 << false;
        QTest::newRow("text key") << QString() << QStringList{"ItemCode"} << "ItemCode" << 300 << false;
        QTest::newRow("number not in the order") << "Location" << QStringList{"Location", "ItemCode"} << "Rate" << 400 << true;
    }

    void rowsAboveALocateComeOnDemand()
    {
        QFETCH(QString, order);
        QFETCH(QStringList, orderBy);
        QFETCH(QString, field);
        QFETCH(int, at);
        QFETCH(bool, byGrid);
        TableFixture f;
        fill(f);
        const QList<Item> sorted = sortedItems(f, orderBy);
        const QStringList expected = storedOrder(f, orderBy);
        QVariantList wanted;
        for (const Item &i : sorted)
            wanted << i.field(field);
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.setIndexFieldNames(order));
        QVERIFY(t.open());
        QVERIFY(t.last());
        QVERIFY(t.locate(field, wanted[at]));
        QCOMPARE(t.asString(QStringLiteral("ItemCode")), expected[at]);
        QCOMPARE(t.recNo(), at + 1);
        QVERIFY(t.loadedRowCount() < Rows);
        if (byGrid) {
            while (t.canFetchBefore())
                QVERIFY(t.fetchBefore());
            QCOMPARE(t.currentRow(), at);
            QStringList above;
            for (int r = 0; r <= at; ++r)
                above << t.valueAt(r, QStringLiteral("ItemCode")).toString();
            QCOMPARE(above, expected.mid(0, at + 1));
        } else {
            QStringList above;
            for (; !t.bof() && above.size() <= Rows; t.prior())
                above.prepend(t.asString(QStringLiteral("ItemCode")));
            QCOMPARE(above, expected.mid(0, at + 1));
            QVERIFY(!t.canFetchBefore());
        }
        QCOMPARE(t.recordCount(), Rows);
        QCOMPARE(t.rowCount(), Rows);
    }

    // A locate on the leading order field that finds no such value leaves
    // the window and the current row as they were.
    void missedLocateKeepsTheRow()
    {
        TableFixture f;
        fill(f);
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.setIndexFieldNames(QStringLiteral("Rate")));
        QVERIFY(t.open());
        QVERIFY(t.locate(QStringLiteral("Rate"), 12));
        QVERIFY(!t.locate(QStringLiteral("Rate"), 300.5));   // between two stored rates
        QVERIFY(!t.locate(QStringLiteral("Rate"), Rows + 5));   // past the last
        QCOMPARE(t.asDouble(QStringLiteral("Rate")), 12.0);
        QCOMPARE(t.recNo(), 13);
    }

    // The statement read for one filter is kept for the next read of the
    // same shape; a new value of the filter reads the rows of that value.
    void keptStatementReadsTheNewFilter()
    {
        TableFixture f;
        fill(f);
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.setFilter(TableFilter::equals(QStringLiteral("Location"), QStringLiteral("L3"))));
        QVERIFY(t.setFiltered(true));
        QVERIFY(t.open());
        auto shown = [&t] {
            QStringList codes;
            for (int r = 0; r < t.rowCount(); ++r)
                codes << t.valueAt(r, QStringLiteral("ItemCode")).toString();
            return codes;
        };
        auto stored = [&f](const QString &location) {
            QStringList codes;
            for (const auto &v : f.column(f.shared("CodeTb"), QStringLiteral("ItemCode"), QStringLiteral("ItemCode")))
                if (f.count(f.shared("CodeTb"), QStringLiteral("ItemCode = ? AND Location = ?"), {v, location}) == 1)
                    codes << v.toString();
            return codes;
        };
        QCOMPARE(shown(), stored(QStringLiteral("L3")));
        QVERIFY(t.setFilter(TableFilter::equals(QStringLiteral("Location"), QStringLiteral("L5"))));
        QCOMPARE(shown(), stored(QStringLiteral("L5")));
        QCOMPARE(t.recordCount(), int(stored(QStringLiteral("L5")).size()));
        // A row stored meanwhile by someone else is read by the kept statement.
        QVERIFY(f.exec(f.shared("CodeTb"), QStringLiteral("INSERT INTO %1 (ItemCode, Discription, Location, Rate) VALUES (?, ?, ?, ?)"),
                       {QStringLiteral("A0000"), QStringLiteral("new"), QStringLiteral("L5"), 1}));
        QVERIFY(t.refresh());
        QCOMPARE(shown(), stored(QStringLiteral("L5")));
        QCOMPARE(shown().first(), QStringLiteral("A0000"));
    }

    // A table opened once and then dropped is reported missing on the next
    // open, not read from a statement kept for it.
    void droppedTableIsMissingOnReopen()
    {
        TableFixture f;
        fill(f);
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.open());
        QVERIFY(t.close());
        QVERIFY(f.exec(f.shared("CodeTb"), QStringLiteral("DROP TABLE %1")));
        QVERIFY(!t.open());
        QCOMPARE(t.lastError().code, TableError::NoTable);
        QVERIFY(!t.isActive());
    }

    // A year deleted by another workstation (its file removed, or on a
    // server its schema dropped) while a table of it was open here: the
    // next open reports the missing table, once, and reads nothing. Inside
    // a unit of work the failed open leaves the unit able to go on.
    void deletedYearIsMissingOnReopen_data()
    {
        QTest::addColumn<bool>("insideUnit");
        QTest::newRow("outside a unit") << false;
        QTest::newRow("inside a unit") << true;
    }

    void deletedYearIsMissingOnReopen()
    {
        QFETCH(bool, insideUnit);
        TableFixture f;
        Diagnostics diagnostics;
        f.db.setDiagnostics(&diagnostics);
        QVERIFY(f.exec(f.year("Sales"), QStringLiteral("INSERT INTO %1 (InvoiceNo, Company) VALUES (?, ?)"),
                       {7, QStringLiteral("A")}));
        Table t(f.db, QStringLiteral("SaleSTable"));
        QVERIFY(t.bind(f.year("Sales")));
        QVERIFY(t.open());
        QCOMPARE(t.recordCount(), 1);
        QVERIFY(t.close());
        if (f.db.isServer()) {
            Database other;
            other.setDataPath(f.state.DataPath);
            other.dropStorage(f.db.yearFile(TableFixture::Year));
            QVERIFY(!other.storageExists(f.db.yearFile(TableFixture::Year)));
        } else {
            QVERIFY(QFile::remove(f.db.yearFile(TableFixture::Year)));
        }
        std::optional<UnitOfWork> unit;
        if (insideUnit)
            unit.emplace(f.db);
        const int mark = diagnostics.size();
        QVERIFY(!t.open());
        QVERIFY(!t.isActive());
        QCOMPARE(t.lastError().code, TableError::NoTable);
        const QList<Diagnostic> reports = diagnostics.since(mark);
        QCOMPARE(reports.size(), 1);
        QCOMPARE(reports[0].english, t.lastError().english);
        if (insideUnit) {
            QVERIFY(f.exec(f.shared("CodeTb"), QStringLiteral("INSERT INTO %1 (ItemCode, Rate) VALUES (?, ?)"),
                           {QStringLiteral("X1"), 1}));
            QVERIFY(unit->commit());
            QCOMPARE(f.count(f.shared("CodeTb"), QStringLiteral("ItemCode = ?"), {QStringLiteral("X1")}), 1);
        }
    }

    // A row written with a key that sorts among rows not read yet is shown
    // where it belongs, and no row is skipped or doubled afterwards.
    void postedRowKeepsItsPlace_data()
    {
        QTest::addColumn<bool>("insert");
        QTest::newRow("key edited") << false;
        QTest::newRow("row appended") << true;
    }

    void postedRowKeepsItsPlace()
    {
        QFETCH(bool, insert);
        TableFixture f;
        fill(f);
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.open());
        if (insert) {
            QVERIFY(t.append());
        } else {
            QVERIFY(t.edit());
        }
        QVERIFY(t.setValue(QStringLiteral("ItemCode"), QStringLiteral("C50000x")));
        QVERIFY(t.setValue(QStringLiteral("Discription"), QStringLiteral("moved")));
        QVERIFY2(t.post(), qPrintable(t.lastError().english));
        QCOMPARE(t.asString(QStringLiteral("Discription")), QStringLiteral("moved"));
        const QStringList expected = storedOrder(f, {QStringLiteral("ItemCode")});
        QCOMPARE(t.recNo(), int(expected.indexOf(QStringLiteral("C50000x"))) + 1);
        QStringList seen;
        QVERIFY(t.first());
        for (; !t.eof() && seen.size() <= Rows + 1; t.next())
            seen << t.asString(QStringLiteral("ItemCode"));
        QCOMPARE(seen, expected);
    }

    // A grid reads a page and asks for the next as it scrolls.
    void modelFetchesOnDemand()
    {
        TableFixture f;
        fill(f);
        Table t(f.db, QStringLiteral("CodeTable"));
        QVERIFY(t.bind(f.shared("CodeTb")));
        QVERIFY(t.open());
        TableModel m(&t);
        const int page = m.rowCount();
        QVERIFY(page > 0 && page < Rows);
        QVERIFY(m.canFetchMore(QModelIndex()));
        int rounds = 0;
        while (m.canFetchMore(QModelIndex()) && rounds++ < Rows)
            m.fetchMore(QModelIndex());
        QCOMPARE(m.rowCount(), Rows);
        QCOMPARE(m.data(m.index(Rows - 1, 0)).toString(), storedOrder(f, {QStringLiteral("ItemCode")}).last());
    }
};

QTEST_GUILESS_MAIN(TestTableWindow)
#include "tst_tablewindow.moc"
