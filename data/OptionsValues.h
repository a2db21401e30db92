#pragma once
#include <QString>
#include <QStringList>

// The values kept in "Options.txt" besides the currency (see MoneySpec).
// Text options stay text, as the controls hold them, so that a round trip
// writes back exactly what was read.
struct OptionsValues {
    QString ManagerPassword;   // as typed; stored hashed on disk
    QString FirstBillNo = QStringLiteral("1");
    QString FirstPriceListNo = QStringLiteral("1");
    QString FirstToUsNo = QStringLiteral("1");
    QString FirstFromUsNo = QStringLiteral("1");
    QString FirstPayNo = QStringLiteral("1");
    QString FirstCreditNo = QStringLiteral("1");
    QString FirstIndNo = QStringLiteral("1");
};
