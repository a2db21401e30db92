// Compiled by the test core_rejects_widgets with the core library's settings:
// it must not compile.
#include <QtWidgets/QWidget>

int probeWidgetFree() { return sizeof(QWidget); }
