#pragma once
#include <QString>

// Column names of the document tables (headers and lines of sales-side
// documents and purchase invoices) and of the name lists, shared by the rules
// and the screens.
namespace DocumentFields {

inline const QString Amount1 = QStringLiteral("Amount1");
inline const QString CASH = QStringLiteral("CASH");
inline const QString Cash = QStringLiteral("Cash");
inline const QString Company = QStringLiteral("Company");
inline const QString Date1 = QStringLiteral("Date1");
inline const QString Discription = QStringLiteral("Discription");
inline const QString InvoiceNo = QStringLiteral("InvoiceNo");
inline const QString InvoiceNoOne = QStringLiteral("InvoiceNoOne");
inline const QString ItemCode = QStringLiteral("ItemCode");
inline const QString Kind = QStringLiteral("Kind");
inline const QString Name = QStringLiteral("Name");
inline const QString No = QStringLiteral("No");
inline const QString Note = QStringLiteral("Note");
inline const QString Printed = QStringLiteral("Printed");
inline const QString Quantity = QStringLiteral("Quantity");
inline const QString Rate1 = QStringLiteral("Rate1");
inline const QString Size = QStringLiteral("Size");
inline const QString TotalAmount = QStringLiteral("TotalAmount");

} // namespace DocumentFields
