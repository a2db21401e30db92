#include "TestEngine.h"
#include "TableFixture.h"

#include "data/Table.h"

#include <QtTest>

// Keys in the dataset layer: a row keeps its identity when its key changes,
// and a key with unset columns is as unique as any other.
class TestTableKeys : public QObject {
    Q_OBJECT

    static TableRef refOf(TableFixture &f, const TableDef &def)
    {
        switch (def.scope) {
        case TableScope::Shared: return f.db.shared(def.name);
        case TableScope::Year: return f.db.yearOf(TableFixture::Year, def.name);
        case TableScope::Work: return Database::working(def.name);
        }
        return {};
    }

    // A plain column to carry a value across the key change.
    static QString payloadColumn(const TableDef &def)
    {
        for (const auto &c : def.columns)
            if (!def.primaryKey.contains(c.name, Qt::CaseInsensitive)
                && (c.type == ColumnType::Char || c.type == ColumnType::Numeric))
                return c.name;
        return {};
    }

    static QVariant payload(const TableDef &def, const QString &column)
    {
        return def.column(column)->isText() ? QVariant(QStringLiteral("kept")) : QVariant(42.5);
    }

private slots:
    void initTestCase() { SKIP_WITHOUT_TEST_ENGINE(); }

    void identitySurvivesAKeyChange_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QVariant>("other");
        QTest::addColumn<QVariant>("changed");
        int integerKeyed = 0;
        for (const auto &def : Catalogue::allTables()) {
            if (def.primaryKey.size() != 1)
                continue;
            const ColumnDef *key = def.column(def.primaryKey.first());
            if (key->type != ColumnType::Integer && key->type != ColumnType::SmallInt)
                continue;
            QTest::newRow(qPrintable(def.name)) << def.name << int(def.scope) << QVariant(1) << QVariant(2)
                                                << QVariant(7);
            ++integerKeyed;
        }
        QVERIFY(integerKeyed > 0);
        QTest::newRow("CodeTb (text key)") << "CodeTb" << int(TableScope::Shared) << QVariant("A1") << QVariant("B2")
                                           << QVariant("Z9");
    }

    void identitySurvivesAKeyChange()
    {
        QFETCH(QString, table);
        QFETCH(int, scope);
        QFETCH(QVariant, first);
        QFETCH(QVariant, other);
        QFETCH(QVariant, changed);
        TableFixture f;
        const TableDef &def = *Catalogue::find(table, TableScope(scope));
        const QString key = def.primaryKey.first();
        const QString carried = payloadColumn(def);
        QVERIFY(!carried.isEmpty());
        Table t(f.db, table);
        QVERIFY(t.bind(refOf(f, def), def));
        QVERIFY(t.open());
        for (const QVariant &k : {first, other}) {
            QVERIFY(t.append());
            QVERIFY(t.setValue(key, k));
            QVERIFY(t.setValue(carried, payload(def, carried)));
            QVERIFY2(t.post(), qPrintable(t.lastError().english));
        }
        QVERIFY(t.locate(key, first));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(key, changed));
        QVERIFY(t.post());
        // Still shown, current, in key order, with its other values.
        QCOMPARE(t.rowCount(), 2);
        QCOMPARE(t.value(key), changed);
        QCOMPARE(t.value(carried), payload(def, carried));
        QCOMPARE(t.recNo(), 2);
        // And it can be edited again: the table still knows which row it is.
        QVERIFY(t.edit());
        QVERIFY(t.setValue(key, first));
        QVERIFY2(t.post(), qPrintable(t.lastError().english));
        QCOMPARE(t.value(key), first);
        QCOMPARE(f.count(refOf(f, def)), 2);
        QVERIFY(t.deleteRecord());
        QCOMPARE(f.count(refOf(f, def)), 1);
        QCOMPARE(t.value(key), other);
    }

    void unsetKeyColumnsStayUnique_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("fields");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QVariantList>("second");   // the same key, unset written another way
        // The refusal names what the table holds and its key in words.
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("arabic");
        QTest::newRow("Olddept: Name unset")
            << "Olddept" << QStringList{"No1", "Name"} << QVariantList{9, QVariant()} << QVariantList{9, QVariant()}
            << "There is already an entry with the same Number and Name in the old debts"
            << "يوجد في الديون السابقة سجل بنفس الرقم والاسم";
        QTest::newRow("Olddept: Name empty and unset")
            << "Olddept" << QStringList{"No1", "Name"} << QVariantList{9, QString()} << QVariantList{9, QString("")}
            << "There is already an entry with the same Number and Name in the old debts"
            << "يوجد في الديون السابقة سجل بنفس الرقم والاسم";
        QTest::newRow("Sales: Company unset")
            << "Sales" << QStringList{"InvoiceNo"} << QVariantList{4} << QVariantList{4}
            << "There is already an entry with the same Number and Name in the sale bills"
            << "يوجد في فواتير البيع سجل بنفس الرقم والاسم";
        QTest::newRow("SaleOne: ItemCode unset")
            << "SaleOne" << QStringList{"InvoiceNoOne", "No"} << QVariantList{1, 1} << QVariantList{1, 1}
            << "There is already an entry with the same Number, Line and Item Code in the lines of the sale bills"
            << "يوجد في أسطر فواتير البيع سجل بنفس الرقم ورقم السطر والترميز";
        QTest::newRow("IndInTb: ID1 unset") << "IndInTb" << QStringList{"ID"} << QVariantList{3} << QVariantList{3}
            << "There is already an entry with the same Run and Line in the materials of manufacturing"
            << "يوجد في مواد التصنيع سجل بنفس رقم العملية ورقم السطر";
        QTest::newRow("Pay: every column unset") << "Pay" << QStringList{} << QVariantList{} << QVariantList{}
            << "There is already an entry with the same Number and Name in the payment vouchers"
            << "يوجد في سندات الصرف سجل بنفس الرقم والاسم";
    }

    // The engine lets rows with an unset key column in as often as they
    // come; the table refuses the second with its key-violation message.
    void unsetKeyColumnsStayUnique()
    {
        QFETCH(QString, table);
        QFETCH(QStringList, fields);
        QFETCH(QVariantList, values);
        QFETCH(QVariantList, second);
        QFETCH(QString, english);
        QFETCH(QString, arabic);
        TableFixture f;
        Table t(f.db, table);
        QVERIFY(t.bind(f.year(qPrintable(table))));
        QVERIFY(t.open());
        auto add = [&](const QVariantList &vals) {
            if (!t.append())
                return false;
            for (int i = 0; i < fields.size(); ++i)
                if (!t.setValue(fields[i], vals[i]))
                    return false;
            return t.post();
        };
        QVERIFY2(add(values), qPrintable(t.lastError().english));
        QVERIFY(!add(second));
        QCOMPARE(t.lastError().code, TableError::KeyViolation);
        QCOMPARE(t.lastError().english, english);
        QCOMPARE(t.lastError().arabic, arabic);
        QCOMPARE(t.state(), Table::State::Insert);
        QCOMPARE(f.count(f.year(qPrintable(table))), 1);
        t.cancel();

        // A different key with the same unset column is welcome, and editing
        // it into the first one's key is refused as well.
        if (fields.isEmpty())
            return;
        QVariantList third = values;
        third[0] = values[0].toInt() + 1;
        QVERIFY2(add(third), qPrintable(t.lastError().english));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(fields[0], values[0]));
        QVERIFY(!t.post());
        QCOMPARE(t.lastError().code, TableError::KeyViolation);
        QCOMPARE(f.count(f.year(qPrintable(table))), 2);
        // Posting the row unchanged is not a clash with itself.
        t.cancel();
        QVERIFY(t.edit());
        QVERIFY(t.setValue(fields[0], third[0]));
        QVERIFY(t.post());
    }

    // A row is named in SQL by its key, an unset key column included, and by
    // the engine's row identity in a table without a key (where two rows may
    // hold the same values): the condition picks that row and no other, and
    // editing or deleting through the table touches that row alone.
    void keyConditionNamesOneRow_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<bool>("working");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("other");
        QTest::addColumn<QVariantList>("values");
        QTest::newRow("Olddept: key No1, Name unset, empty and set")
            << "Olddept" << false << "No1" << "Name" << QVariantList{9, 10, 11};
        QTest::newRow("DelInvNo: no key, equal rows") << "DelInvNo" << true << "No1" << QString()
                                                     << QVariantList{QString("5"), QString("5"), QString("6")};
    }

    void keyConditionNamesOneRow()
    {
        QFETCH(QString, table);
        QFETCH(bool, working);
        QFETCH(QString, field);
        QFETCH(QString, other);
        QFETCH(QVariantList, values);
        TableFixture f;
        const TableRef ref = working ? Database::working(table) : f.year(qPrintable(table));
        Table t(f.db, table);
        QVERIFY(t.bind(ref));
        QVERIFY(t.open());
        const QVariantList others{QVariant(), QString(""), QString("A")};
        for (int i = 0; i < values.size(); ++i) {
            QVERIFY(t.append());
            QVERIFY(t.setValue(field, values[i]));
            if (!other.isEmpty())
                QVERIFY(t.setValue(other, others[i]));
            QVERIFY2(t.post(), qPrintable(t.lastError().english));
        }
        QCOMPARE(t.rowCount(), values.size());
        for (int row = 0; row < t.rowCount(); ++row) {
            const QVariantList key = t.rowKeyAt(row);
            QVERIFY(!key.isEmpty());
            QVariantList binds;
            const QString where = t.keyCondition(key, binds);
            QCOMPARE(f.count(ref, where, binds), 1);
            for (int o = 0; o < t.rowCount(); ++o)
                if (o != row)
                    QVERIFY(t.rowKeyAt(o) != key);
        }
        // Edit the middle row, then delete it: the others stay as they were.
        QVERIFY(t.goToRow(1));
        QVERIFY(t.edit());
        QVERIFY(t.setValue(field, working ? QVariant(QString("7")) : QVariant(12)));
        QVERIFY(t.post());
        QCOMPARE(f.count(ref, QStringLiteral("%1 = ?").arg(f.db.dialect().identifier(field)), {working ? QVariant(QString("7")) : QVariant(12)}),
                 1);
        QVERIFY(t.locate(field, working ? QVariant(QString("7")) : QVariant(12)));
        QVERIFY(t.deleteRecord());
        QCOMPARE(f.count(ref), values.size() - 1);
        QCOMPARE(f.count(ref, QStringLiteral("%1 = ?").arg(f.db.dialect().identifier(field)), {values[0]}), 1);
        QCOMPARE(f.count(ref, QStringLiteral("%1 = ?").arg(f.db.dialect().identifier(field)), {values[2]}), 1);
    }
};

QTEST_GUILESS_MAIN(TestTableKeys)
#include "tst_tablekeys.moc"
