// What Qt itself says on standard error while a command runs (a database
// driver that cannot free a statement after the server went away, a missing
// runtime folder) is not the command's answer: scripts read one line per
// failure. Qt's warnings and notes are kept back unless MORVANE_QT_MESSAGES
// is set; its critical and fatal messages still go out.
#include <QString>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace {

void quietHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type == QtDebugMsg || type == QtInfoMsg || type == QtWarningMsg)
        return;
    std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
    if (type == QtFatalMsg)
        std::abort();
}

const bool installed = [] {
    if (!qEnvironmentVariableIsSet("MORVANE_QT_MESSAGES"))
        qInstallMessageHandler(quietHandler);
    return true;
}();

} // namespace
