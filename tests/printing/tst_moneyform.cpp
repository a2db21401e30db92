/*
 * Drives the currency dialog TMoneyForm through its own controls, found by object name, and
 * compares the record it edits with what is expected. The form is built on a MoneySpec it changes
 * in place. openFor shows the record in the controls, and a country button fills the controls from
 * a preset. BitBtn1 writes the controls back into the record, names cut to nine characters, hides
 * the form and emits moneyChanged. BitBtn2 or Escape hides it and leaves the record as it was.
 * shown reads the controls back into a MoneySpec, so whole records can be compared. Further tests
 * check the Arabic and English texts against the window's language table and save a screenshot.
 */
#include "printing/MoneyPresets.h"
#include "printing/gui/TMoneyForm.h"

#include "TestSupport.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QtTest>

// The currency dialog, driven through its controls as a user would.

namespace {

// This and the next three finders stop the run with the missing control's name, instead of going
// on with a null pointer.
QLineEdit *edit(QWidget *form, const char *name)
{
    auto *e = form->findChild<QLineEdit *>(QLatin1String(name));
    if (!e)
        qFatal("no edit %s", name);
    return e;
}

MoneyRadioGroup *group(QWidget *form, const char *name)
{
    auto *g = form->findChild<MoneyRadioGroup *>(QLatin1String(name));
    if (!g)
        qFatal("no radio group %s", name);
    return g;
}

QCheckBox *check(QWidget *form, const char *name)
{
    auto *c = form->findChild<QCheckBox *>(QLatin1String(name));
    if (!c)
        qFatal("no check box %s", name);
    return c;
}

QPushButton *button(QWidget *form, const char *name)
{
    auto *b = form->findChild<QPushButton *>(QLatin1String(name));
    if (!b)
        qFatal("no button %s", name);
    return b;
}

// What the dialog's controls show, read back into a record.
MoneySpec shown(QWidget *f)
{
    MoneySpec m;
    m.AMoneyName = edit(f, "AMoneyNameEd")->text();
    m.EMoneyName = edit(f, "EMoneyNameEd")->text();
    m.APartName = edit(f, "APartNameEd")->text();
    m.EPartName = edit(f, "EPartNameEd")->text();
    m.Money2Name = edit(f, "Money2NameEd")->text();
    m.Part2Name = edit(f, "Part2NameEd")->text();
    m.Money3Name = edit(f, "Money3NameEd")->text();
    m.Part3Name = edit(f, "part3NameEd")->text();
    // The division button becomes PartDigits: item 0 gives 2, item 1 gives 3, and no selection
    // gives -1.
    const int parts = group(f, "PartsRB")->itemIndex();
    m.PartDigits = parts == 0 ? 2 : parts == 1 ? 3 : -1;
    m.MoneyMale = check(f, "MoneyMaleChk")->isChecked();
    m.PartMale = check(f, "PartMaleChk")->isChecked();
    return m;
}

// A complete record with 1000 parts (three digits) and both flags set. Tests compare against a
// fresh copy to see whether the record changed.
MoneySpec sample()
{
    MoneySpec m;
    m.AMoneyName = QStringLiteral("دينار");
    m.EMoneyName = QStringLiteral("JD");
    m.APartName = QStringLiteral("فلس");
    m.EPartName = QStringLiteral("Fils");
    m.Money2Name = QStringLiteral("ديناران");
    m.Part2Name = QStringLiteral("فلسان");
    m.Money3Name = QStringLiteral("دنانير");
    m.Part3Name = QStringLiteral("فلوس");
    m.PartDigits = 3;
    m.MoneyMale = true;
    m.PartMale = true;
    return m;
}

// Arabic goes in one character at a time (keyClicks with Arabic aborts).
void typeText(QWidget *w, const QString &text)
{
    // Each character is sent as its own key event carrying the text, so the edit inserts it and
    // enforces its length limit as it would for a user.
    for (QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, w, Qt::Key_unknown, QString(ch), Qt::NoModifier);
}

} // namespace

class TestMoneyForm : public QObject {
    Q_OBJECT
private slots:
    void openShowsTheRecord_data();
    void openShowsTheRecord();
    void openIsModelessOnTopAndClearsCountry();
    void countryFillsPreset_data();
    void countryFillsPreset();
    void okStoresEditsCutToNine();
    void okStoresDivisionAndFlags_data();
    void okStoresDivisionAndFlags();
    void typingStopsAtNine();
    void cancelRestores_data();
    void cancelRestores();
    void panel2OnlyInArabic();
    void languageTableMatchesForm();
    void screenshotArabic();
};

void TestMoneyForm::openShowsTheRecord_data()
{
    QTest::addColumn<int>("partDigits");
    QTest::addColumn<int>("partsItem");
    QTest::newRow("100 parts") << 2 << 0;
    QTest::newRow("1000 parts") << 3 << 1;
    // Before any currency is set the division reads as 1000.
    QTest::newRow("never specified") << 0 << 1;
}

// The expected record differs from the one given only in PartDigits, which is read back as 2 or 3
// from the button shown. The division item must match the table row.
void TestMoneyForm::openShowsTheRecord()
{
    QFETCH(int, partDigits);
    QFETCH(int, partsItem);
    MoneySpec money = sample();
    money.PartDigits = partDigits;
    money.MoneyMale = false;
    TMoneyForm form(money);
    form.openFor();

    MoneySpec expected = money;
    expected.PartDigits = partsItem == 0 ? 2 : 3;
    QCOMPARE(shown(&form), expected);
    QCOMPARE(group(&form, "PartsRB")->itemIndex(), partsItem);
}

// A country is chosen and the form cancelled, then opened again. It must be showing, modeless and
// on top, with no country selected and the record unchanged.
void TestMoneyForm::openIsModelessOnTopAndClearsCountry()
{
    MoneySpec money = sample();
    TMoneyForm form(money);
    form.openFor();
    group(&form, "CountryRB")->button(2)->click();
    button(&form, "BitBtn2")->click();

    form.openFor();
    QVERIFY(form.isVisible());
    QVERIFY(!form.isModal());
    QVERIFY(form.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    QCOMPARE(group(&form, "CountryRB")->itemIndex(), -1);
    QCOMPARE(shown(&form), money);
}

void TestMoneyForm::countryFillsPreset_data()
{
    QTest::addColumn<int>("item");
    QTest::addColumn<QString>("aMoney");
    QTest::addColumn<QString>("aPart");
    QTest::addColumn<QString>("eMoney");
    QTest::addColumn<QString>("ePart");
    QTest::addColumn<QString>("money2");
    QTest::addColumn<QString>("money3");
    QTest::addColumn<QString>("part2");
    QTest::addColumn<QString>("part3");
    QTest::addColumn<bool>("moneyMale");
    QTest::addColumn<bool>("partMale");

    QTest::newRow("SYR") << 1 << QStringLiteral("ليرة") << QStringLiteral("قرش") << "S.POUND" << "QRSH"
                         << QStringLiteral("ليرتان") << QStringLiteral("ليرات") << QStringLiteral("قرشان")
                         << QStringLiteral("قروش") << false << true;
    QTest::newRow("UAE ") << 2 << QStringLiteral("درهم") << QStringLiteral("فلس") << "DHS" << "Fils"
                          << QStringLiteral("درهمان") << QStringLiteral("دراهم") << QStringLiteral("فلسان")
                          << QStringLiteral("فلوس") << true << true;
}

void TestMoneyForm::countryFillsPreset()
{
    QFETCH(int, item);
    // The sample divides into 1000, so item 0 after the click shows that the preset's division
    // replaced it.
    MoneySpec money = sample();   // 1000 parts, so the preset's 100 shows
    TMoneyForm form(money);
    form.openFor();
    group(&form, "CountryRB")->button(item)->click();

    const MoneySpec m = shown(&form);
    QTEST(m.AMoneyName, "aMoney");
    QTEST(m.APartName, "aPart");
    QTEST(m.EMoneyName, "eMoney");
    QTEST(m.EPartName, "ePart");
    QTEST(m.Money2Name, "money2");
    QTEST(m.Money3Name, "money3");
    QTEST(m.Part2Name, "part2");
    QTEST(m.Part3Name, "part3");
    QTEST(m.MoneyMale, "moneyMale");
    QTEST(m.PartMale, "partMale");
    QCOMPARE(group(&form, "PartsRB")->itemIndex(), 0);
    // Choosing fills the controls only; the record waits for OK.
    QCOMPARE(money, sample());

    // "Chose" leaves what is shown alone.
    edit(&form, "EMoneyNameEd")->setText(QStringLiteral("XYZ"));
    // Button 0 fills nothing: a name typed before the click and the preset's Arabic name both stay
    // as they were.
    group(&form, "CountryRB")->button(0)->click();
    QCOMPARE(edit(&form, "EMoneyNameEd")->text(), QStringLiteral("XYZ"));
    QCOMPARE(edit(&form, "AMoneyNameEd")->text(), m.AMoneyName);
}

// Names of fifteen characters are cut to nine on OK: "Dirham-UAE-long" is stored as "Dirham-UA".
// An untouched name such as "درهم" stays as it is. The form hides, and moneyChanged fires exactly
// once.
void TestMoneyForm::okStoresEditsCutToNine()
{
    // A record from an older options file may hold longer names.
    MoneySpec money = uaeMoneyPreset();
    money.EMoneyName = QStringLiteral("Dirham-UAE-long");
    money.Money3Name = QStringLiteral("دراهمدراهمدراهم");
    TMoneyForm form(money);
    QSignalSpy changed(&form, &TMoneyForm::moneyChanged);
    form.openFor();
    edit(&form, "part3NameEd")->setText(QStringLiteral("فلوس"));
    button(&form, "BitBtn1")->click();

    QCOMPARE(money.EMoneyName, QStringLiteral("Dirham-UA"));
    QCOMPARE(money.Money3Name, QStringLiteral("دراهمدراه"));
    QCOMPARE(money.Part3Name, QStringLiteral("فلوس"));
    QCOMPARE(money.AMoneyName, QStringLiteral("درهم"));
    QVERIFY(!form.isVisible());
    QCOMPARE(changed.count(), 1);
}

void TestMoneyForm::okStoresDivisionAndFlags_data()
{
    QTest::addColumn<int>("partsItem");
    QTest::addColumn<int>("partDigits");
    QTest::addColumn<bool>("moneyMale");
    QTest::addColumn<bool>("partMale");
    QTest::newRow("100, feminine currency") << 0 << 2 << false << true;
    QTest::newRow("1000, feminine parts") << 1 << 3 << true << false;
}

// Starts from an empty record and fills it from preset 2. The division and both flags are then
// changed before OK, so the stored record is that preset with these three values replaced.
void TestMoneyForm::okStoresDivisionAndFlags()
{
    QFETCH(int, partsItem);
    QFETCH(int, partDigits);
    QFETCH(bool, moneyMale);
    QFETCH(bool, partMale);
    MoneySpec money;   // never specified
    TMoneyForm form(money);
    form.openFor();
    group(&form, "CountryRB")->button(2)->click();
    group(&form, "PartsRB")->button(partsItem)->click();
    check(&form, "MoneyMaleChk")->setChecked(moneyMale);
    check(&form, "PartMaleChk")->setChecked(partMale);
    button(&form, "BitBtn1")->click();

    MoneySpec expected = uaeMoneyPreset();
    expected.PartDigits = partDigits;
    expected.MoneyMale = moneyMale;
    expected.PartMale = partMale;
    QCOMPARE(money, expected);
}

// Fourteen typed Arabic characters keep the first nine, "دينارأردن". "Piastres-long" keeps
// "Piastres-".
void TestMoneyForm::typingStopsAtNine()
{
    MoneySpec money;
    TMoneyForm form(money);
    form.openFor();
    QLineEdit *a = edit(&form, "AMoneyNameEd");
    a->setFocus();
    typeText(a, QStringLiteral("دينارأردنيجديد"));
    QTest::keyClicks(edit(&form, "EPartNameEd"), QStringLiteral("Piastres-long"));
    button(&form, "BitBtn1")->click();
    QCOMPARE(money.AMoneyName, QStringLiteral("دينارأردن"));
    QCOMPARE(money.EPartName, QStringLiteral("Piastres-"));
}

void TestMoneyForm::cancelRestores_data()
{
    QTest::addColumn<bool>("byEscape");
    QTest::newRow("Cancel button") << false;
    QTest::newRow("Escape key") << true;
}

// The country, a name, the division and a flag are all changed before cancelling. The record must
// still equal the sample, and the controls must show it again at once.
void TestMoneyForm::cancelRestores()
{
    QFETCH(bool, byEscape);
    MoneySpec money = sample();
    TMoneyForm form(money);
    form.openFor();
    group(&form, "CountryRB")->button(1)->click();
    edit(&form, "EMoneyNameEd")->setText(QStringLiteral("changed"));
    group(&form, "PartsRB")->button(0)->click();
    check(&form, "PartMaleChk")->setChecked(false);
    if (byEscape)
        QTest::keyClick(&form, Qt::Key_Escape);
    else
        button(&form, "BitBtn2")->click();

    QCOMPARE(money, sample());
    QVERIFY(!form.isVisible());
    // The controls show the record again, even before the next opening.
    QCOMPARE(shown(&form), sample());
}

// The form opens in Arabic: Panel2 shows and the layout runs right to left. setArabic(false) hides
// the panel and switches the direction and texts to English; setArabic(true) brings them back.
void TestMoneyForm::panel2OnlyInArabic()
{
    MoneySpec money = sample();
    TMoneyForm form(money);
    form.openFor();
    QWidget *panel = form.findChild<QWidget *>(QStringLiteral("Panel2"));
    QVERIFY(panel);
    QVERIFY(panel->isVisible());
    QCOMPARE(form.layoutDirection(), Qt::RightToLeft);

    form.setArabic(false);
    QVERIFY(!panel->isVisible());
    QCOMPARE(form.layoutDirection(), Qt::LeftToRight);
    QCOMPARE(form.windowTitle(), QStringLiteral("money Type"));
    QCOMPARE(group(&form, "PartsRB")->title(), QStringLiteral("Divided to"));

    form.setArabic(true);
    QVERIFY(panel->isVisible());
    QCOMPARE(form.windowTitle(), QStringLiteral("مواصفات العملة"));
    QCOMPARE(group(&form, "PartsRB")->title(), QStringLiteral("تقسم العملى إلى"));
}

// Every row of the window's language table names a control of the form,
// and the texts the form sets itself agree with the table.
void TestMoneyForm::languageTableMatchesForm()
{
    // Each row holds four tab-separated fields: object, property, Arabic value, English value.
    // Blank lines and lines starting with "#" are skipped.
    const QString path = QFINDTESTDATA("../../resources/lang/TMoneyForm.tsv");
    QVERIFY2(!path.isEmpty(), "resources/lang/TMoneyForm.tsv not found");
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));

    MoneySpec money = sample();
    TMoneyForm form(money);
    int rows = 0;
    for (const QString &line : lines) {
        if (line.trimmed().isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const QStringList f = line.split(QLatin1Char('\t'));
        QVERIFY2(f.size() == 4, qPrintable(QStringLiteral("not four fields: ") + line));
        const QString object = f.at(0), property = f.at(1);
        // A row naming the form itself targets the form, whose title is read through windowTitle.
        QObject *target = object == form.objectName() ? static_cast<QObject *>(&form)
                                                      : form.findChild<QObject *>(object);
        QVERIFY2(target, qPrintable(QStringLiteral("no control ") + object));
        QVERIFY2(!f.at(2).isEmpty() && !f.at(3).isEmpty(), qPrintable(line));
        ++rows;
        // Each row is checked in Arabic first, then English, switching the form's language before
        // reading the property.
        for (int lang = 0; lang < 2; ++lang) {
            const bool arabic = lang == 0;
            const QString value = f.at(arabic ? 2 : 3);
            form.setArabic(arabic);
            if (property == QLatin1String("text"))
                QCOMPARE(target->property("text").toString(), value);
            else if (property == QLatin1String("title"))
                QCOMPARE(target == &form ? form.windowTitle() : target->property("title").toString(), value);
            else if (property == QLatin1String("items"))
                QCOMPARE(target->property("items").toStringList(), value.split(QLatin1Char('|')));
            else if (property == QLatin1String("visible"))
                QCOMPARE(static_cast<QWidget *>(target)->isVisibleTo(&form), value == QLatin1String("1"));
            else if (property == QLatin1String("rtl"))
                QCOMPARE(static_cast<QWidget *>(target)->layoutDirection() == Qt::RightToLeft,
                         value == QLatin1String("1"));
            else
                QFAIL(qPrintable(QStringLiteral("unknown property ") + property));
        }
    }
    // At least one row must have been checked, so a file of only comments cannot pass.
    QVERIFY(rows > 0);
}

// Waits until the window is exposed so the grab holds painted content, then saves it to the test
// output directory.
void TestMoneyForm::screenshotArabic()
{
    MoneySpec money = uaeMoneyPreset();
    TMoneyForm form(money);
    form.setArabic(true);
    form.openFor();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QPixmap shot = form.grab();
    QVERIFY(!shot.isNull());
    const QString file = QDir(testOutputDir()).filePath(QStringLiteral("money_form_ar.png"));
    QVERIFY(shot.save(file));
}

QTEST_MAIN(TestMoneyForm)
#include "tst_moneyform.moc"
