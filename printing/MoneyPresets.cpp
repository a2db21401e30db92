/*
 * Builds the two preset MoneySpec records and finds one by its name. It also cuts currency names
 * to their stored length. The cut counts UTF-16 code units and drops a trailing high surrogate, so
 * a surrogate pair is never split.
 */
#include "printing/MoneyPresets.h"

MoneySpec syrMoneyPreset()
{
    MoneySpec m;
    m.AMoneyName = QStringLiteral("ليرة");
    m.APartName = QStringLiteral("قرش");
    m.EMoneyName = QStringLiteral("S.POUND");
    m.EPartName = QStringLiteral("QRSH");
    m.PartDigits = 2;
    m.Money2Name = QStringLiteral("ليرتان");
    m.Money3Name = QStringLiteral("ليرات");
    m.Part2Name = QStringLiteral("قرشان");
    m.Part3Name = QStringLiteral("قروش");
    m.MoneyMale = false;
    m.PartMale = true;
    return m;
}

MoneySpec uaeMoneyPreset()
{
    MoneySpec m;
    m.AMoneyName = QStringLiteral("درهم");
    m.APartName = QStringLiteral("فلس");
    m.EMoneyName = QStringLiteral("DHS");
    m.EPartName = QStringLiteral("Fils");
    m.PartDigits = 2;
    m.Money2Name = QStringLiteral("درهمان");
    m.Money3Name = QStringLiteral("دراهم");
    m.Part2Name = QStringLiteral("فلسان");
    m.Part3Name = QStringLiteral("فلوس");
    m.MoneyMale = true;
    m.PartMale = true;
    return m;
}

std::optional<MoneySpec> moneyPresetByName(const QString &name)
{
    // For example " uae " becomes "UAE".
    const QString key = name.trimmed().toUpper();
    if (key == QLatin1String("SYR"))
        return syrMoneyPreset();
    if (key == QLatin1String("UAE"))
        return uaeMoneyPreset();
    return std::nullopt;
}

QString cutMoneyName(const QString &name)
{
    // size() counts UTF-16 code units, so a name holding surrogate pairs may keep fewer than nine
    // characters.
    if (name.size() <= MoneySpec::MaxNameLength)
        return name;
    QString cut = name.left(MoneySpec::MaxNameLength);
    // cut is never empty here. Eight plain characters followed by a pair end the cut on a high
    // surrogate, leaving eight units.
    if (cut.back().isHighSurrogate())
        cut.chop(1);
    return cut;
}

MoneySpec withCutMoneyNames(MoneySpec m)
{
    // The pointers refer to the members of the by-value copy, so the caller's record is left
    // unchanged.
    for (QString *s : {&m.AMoneyName, &m.EMoneyName, &m.APartName, &m.EPartName,
                       &m.Money2Name, &m.Part2Name, &m.Money3Name, &m.Part3Name})
        *s = cutMoneyName(*s);
    return m;
}
