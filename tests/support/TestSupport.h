#pragma once
#include <QString>

// Folder where tests leave screenshots and printed pages for a person to look
// at (build/test-output). Created on first use.
QString testOutputDir();
