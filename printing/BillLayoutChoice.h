#pragma once
#include "data/Result.h"
#include "printing/BillPrinting.h"

#include <QString>

struct AppState;

// Which paper the print button of the document tabs uses. The layout for a
// customer's stationery follows the "Qesto" switch of the options; the
// 80 mm receipt is chosen in the print design and kept in the data
// directory ("PrintLayout.txt", one word), so every till of the shop prints
// the same way.
namespace BillLayoutChoice {

inline const QString FileName = QStringLiteral("PrintLayout.txt");

// Whether the print design chose the receipt; a missing file says no.
bool receiptChosen(const QString &dataPath);
// Stores the choice; a failure names the file and the reason.
Result setReceiptChosen(const QString &dataPath, bool receipt);

// The layout a print takes from the settings.
BillLayoutKind chosen(const AppState &state);

} // namespace BillLayoutChoice
