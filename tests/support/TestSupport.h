#pragma once
#include <QString>

// Folder where tests leave screenshots and printed pages for a person to look
// at (build/test-output). Created on first use.
QString testOutputDir();

#include <QDate>

// The day every program a test starts takes as today (through
// AppState::clock). Deliberately not the real date, so that a rule that
// reads the system clock instead of the state's clock shows up.
QDate testToday();
inline int testYear() { return testToday().year(); }
