// The manager password: hashing, checking, the rule of PassEdit.

#include "data/ManagerMode.h"
#include "data/PasswordHash.h"

#include <QTest>

// QtTest runs each private slot as a test. A slot with a matching _data slot runs once for each
// row added there, and reads that row's columns with QFETCH by the names given to addColumn.
class TestPassword : public QObject {
    Q_OBJECT

private slots:
    void hashIsArgon2idAndSalted();
    void opensManagerMode_data();
    void opensManagerMode();
    void changePassword_data();
    void changePassword();
    void accessCodes_data();
    void accessCodes();
};

void TestPassword::hashIsArgon2idAndSalted()
{
    // Hashing the same text twice shows the salt at work: equal inputs must give different stored
    // strings, and each of them must still verify.
    const auto a = hashPassword(QStringLiteral("secret"));
    const auto b = hashPassword(QStringLiteral("secret"));
    QVERIFY(a && b);
    QVERIFY2(a->startsWith(QLatin1String("$argon2id$")), qPrintable(*a));
    // The clear password must not appear anywhere inside the stored string.
    QVERIFY(!a->contains(QLatin1String("secret")));
    QVERIFY(*a != *b);                       // a fresh salt each time
    QVERIFY(passwordMatches(*a, QStringLiteral("secret")));
    QVERIFY(passwordMatches(*b, QStringLiteral("secret")));
    QVERIFY(isPasswordHash(*a));
    QVERIFY(isPasswordSet(*a));
    QVERIFY(!hashPassword(QString()));       // no password is an empty line, not a hash
    QVERIFY(!isPasswordSet(QString()));
}

void TestPassword::opensManagerMode_data()
{
    QTest::addColumn<QString>("stored");      // line 7
    QTest::addColumn<QString>("typed");       // text of PassEdit
    QTest::addColumn<bool>("opens");

    // value_or(QString()) turns a failed hash into an empty stored value, which these rows would
    // read as no password set.
    const QString hash = hashPassword(QStringLiteral("Ab12")).value_or(QString());
    const QString arabic = hashPassword(QStringLiteral("سر٣")).value_or(QString());
    // Hashing the exit button's own text lets the last exit-text row check that this text is
    // refused only while it is not the stored password.
    const QString exitText = hashPassword(PassBtnText).value_or(QString());

    QTest::newRow("right") << hash << "Ab12" << true;
    QTest::newRow("wrong") << hash << "Ab13" << false;
    QTest::newRow("case matters") << hash << "ab12" << false;
    QTest::newRow("part typed so far") << hash << "Ab1" << false;
    QTest::newRow("empty when set") << hash << "" << false;
    // Typing the stored hash itself must not open: a stored hash is verified against what is
    // typed, not compared with it as text.
    QTest::newRow("the hash itself") << hash << hash << false;
    QTest::newRow("Arabic password") << arabic << QStringLiteral("سر٣") << true;
    // With no password stored, only the empty text opens; any other text is refused, the design
    // text of PassEdit included.
    QTest::newRow("none set, empty") << QString() << "" << true;
    QTest::newRow("none set, text") << QString() << "x" << false;
    QTest::newRow("none set, design text") << QString() << PassEditDesignText << false;
    // A stored value that is not a hash is compared as plain text, whole and exact, as the two
    // rows after it show.
    QTest::newRow("legacy plain right") << "Ab12" << "Ab12" << true;
    QTest::newRow("legacy plain wrong") << "Ab12" << "Ab1" << false;
    QTest::newRow("legacy plain, empty") << "Ab12" << "" << false;
    QTest::newRow("exit text is no way in") << hash << PassBtnText << false;
    QTest::newRow("exit text, none set") << QString() << PassBtnText << false;
    QTest::newRow("exit text as the password") << exitText << PassBtnText << true;
    // The texts that accessCodeOf recognises as codes do not open manager mode by themselves.
    QTest::newRow("diagnostic code is no way in") << hash << "wadrel" << false;
    QTest::newRow("layout code is no way in") << hash << "kirva5307" << false;
    QTest::newRow("damaged hash") << QString("$argon2id$v=19$m=1,t=1,p=1$xx") << "Ab12" << false;
}

void TestPassword::opensManagerMode()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    // The global function is called as ::opensManagerMode because this slot has the same name and
    // would hide it.
    OptionsValues o;
    o.ManagerPassword = stored;
    QCOMPARE(::opensManagerMode(o, typed), opens);
}

void TestPassword::changePassword_data()
{
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("opensWith");    // text that opens manager mode afterwards
    QTest::newRow("new password") << "n3w" << "n3w" << int(PasswordChange::Changed) << "n3w";
    QTest::newRow("entries differ") << "n3w" << "n3W" << int(PasswordChange::Mismatch) << "old";
    QTest::newRow("empty: none") << "" << "" << int(PasswordChange::Changed) << "";
}

void TestPassword::changePassword()
{
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(int, result);
    QFETCH(QString, opensWith);
    OptionsValues o;
    // Starting from a plain stored value shows two things: a successful change replaces it with a
    // hash, and the old text then stops opening.
    o.ManagerPassword = QStringLiteral("old");      // plain, from an older file
    QCOMPARE(int(changeManagerPassword(o, first, second)), result);
    // opensWith is the text that must open afterwards: the new password, "old" after a mismatch
    // left the password unchanged, or the empty text once both empty entries removed the password.
    QVERIFY(::opensManagerMode(o, opensWith));
    // Only a non-empty change leaves a hash; an empty one leaves no password at all, which the
    // check below it covers.
    if (result == int(PasswordChange::Changed) && !first.isEmpty()) {
        QVERIFY(isPasswordHash(o.ManagerPassword));
        QVERIFY(!o.ManagerPassword.contains(first));
        QVERIFY(!::opensManagerMode(o, QStringLiteral("old")));
    }
    if (first.isEmpty() && result == int(PasswordChange::Changed))
        QVERIFY(!isPasswordSet(o.ManagerPassword));
}

void TestPassword::accessCodes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("code");
    QTest::newRow("diagnostics") << "wadrel" << int(AccessCode::Diagnostics);
    QTest::newRow("customer layout") << "kirva5307" << int(AccessCode::CustomerLayout);
    // Codes are matched against the whole text and case-sensitively, so a trailing blank or a
    // capital letter yields None.
    QTest::newRow("whole text only") << "wadrel " << int(AccessCode::None);
    QTest::newRow("case matters") << "Wadrel" << int(AccessCode::None);
    QTest::newRow("exit text") << PassBtnText << int(AccessCode::None);
    QTest::newRow("empty") << "" << int(AccessCode::None);
}

void TestPassword::accessCodes()
{
    QFETCH(QString, text);
    QFETCH(int, code);
    QCOMPARE(int(accessCodeOf(text)), code);
}

QTEST_GUILESS_MAIN(TestPassword)
#include "tst_password.moc"
