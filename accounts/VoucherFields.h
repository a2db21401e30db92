#pragma once
#include <QString>

// Column names of the voucher and old-debt tables, shared by their rules and
// operations.
namespace VoucherFields {

inline const QString About = QStringLiteral("About");
inline const QString Amount = QStringLiteral("Amount");
inline const QString Bayan = QStringLiteral("Bayan");
inline const QString Date1 = QStringLiteral("Date1");
inline const QString Name = QStringLiteral("Name");
inline const QString No1 = QStringLiteral("No1");
inline const QString Printed = QStringLiteral("Printed");
inline const QString Star = QStringLiteral("Star");

} // namespace VoucherFields
