/*
 * Checks AmountRounding::fixed and AmountRounding::rounded, and also DisplayFormat::formatNumber,
 * against doubles whose decimal value sits on or near a half at the last kept place. Each fixed
 * row is checked twice: the text must match exactly, and rounded must equal that text read back as
 * a double. NaN and infinity must give empty text.
 */
#include "data/AmountRounding.h"
#include "data/FieldValue.h"

#include <QtTest>

#include <cmath>
#include <limits>

// Amounts round half away from zero on their decimal value, the same way in
// every text the program writes.
class TestAmountRounding : public QObject {
    Q_OBJECT

private slots:
    void fixed_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<QString>("text");
        // Halves whose double lies just below the decimal value.
        QTest::newRow("bill total") << 83.475 << 2 << "83.48";
        QTest::newRow("discount") << -9.275 << 2 << "-9.28";
        QTest::newRow("2.675") << 2.675 << 2 << "2.68";
        QTest::newRow("1.005") << 1.005 << 2 << "1.01";
        QTest::newRow("three decimals") << 1.0005 << 3 << "1.001";
        // The noise of a sum does not tip a half, nor make one.
        QTest::newRow("sum of tenths") << 0.1 + 0.2 << 16 << "0.3000000000000000";
        // In decimal, 92.75 - 9.275 is exactly 83.475, so the small error of the subtraction must
        // not stop it rounding up the way the literal does.
        QTest::newRow("sum ending in a half") << 92.75 - 9.275 << 2 << "83.48";
        QTest::newRow("just below a half") << 83.4749 << 2 << "83.47";
        // Carries, zeros and signs.
        QTest::newRow("carry into the whole part") << 999.995 << 2 << "1000.00";
        QTest::newRow("half of one, no decimals") << 0.5 << 0 << "1";
        QTest::newRow("negative half, no decimals") << -2.5 << 0 << "-3";
        // A negative value that rounds to zero is written without a minus sign.
        QTest::newRow("negative that rounds to zero") << -0.004 << 2 << "0.00";
        QTest::newRow("zero") << 0.0 << 3 << "0.000";
        QTest::newRow("tiny") << 1e-9 << 2 << "0.00";
        QTest::newRow("large") << 123456789012.125 << 2 << "123456789012.13";
        // A value with 21 whole digits must still print in full positional form, with no exponent.
        QTest::newRow("beyond the digits held") << 1e20 << 2 << "100000000000000000000.00";
        QTest::newRow("whole value") << 150.0 << 3 << "150.000";
    }
    void fixed()
    {
        QFETCH(double, value);
        QFETCH(int, decimals);
        QFETCH(QString, text);
        QCOMPARE(AmountRounding::fixed(value, decimals), text);
        // 83.475, for example, must give the double nearest 83.48.
        QCOMPARE(AmountRounding::rounded(value, decimals), text.toDouble());
    }

    void notANumber()
    {
        // A value that cannot be written gives an empty string rather than text such as "nan".
        QVERIFY(AmountRounding::fixed(std::numeric_limits<double>::quiet_NaN(), 2).isEmpty());
        QVERIFY(AmountRounding::fixed(std::numeric_limits<double>::infinity(), 2).isEmpty());
    }

    // What the grids and boxes show rounds the same way.
    void displayFormat_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        // A value that rounds to zero at this format's two places shows as empty text, while one
        // that rounds away from zero shows. The thousands separator appears only once 999.995 has
        // carried to 1,000.00.
        QTest::newRow("total") << 83.475 << ",0.00;;0" << "83.48";
        QTest::newRow("discount") << -9.275 << ",0.00;;0" << "-9.28";
        QTest::newRow("thousands after the carry") << 999.995 << ",0.00;;0" << "1,000.00";
        QTest::newRow("half of the last place is not zero") << 0.005 << ",0.00;;0" << "0.01";
        QTest::newRow("below half of it is") << -0.0049 << ",0.00;;0" << "";
    }
    void displayFormat()
    {
        QFETCH(double, value);
        QFETCH(QString, format);
        QFETCH(QString, text);
        QCOMPARE(DisplayFormat::formatNumber(value, format), text);
    }
};

QTEST_MAIN(TestAmountRounding)
#include "tst_amountrounding.moc"
