// options, set-password, check-password: the options files of a data
// directory without the Options tab.

#include "cli/CliCommand.h"

#include "data/AppState.h"
#include "data/ManagerMode.h"
#include "data/OptionsFile.h"
#include "data/PasswordHash.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <optional>

namespace {

// The data directory of --data, or an empty string after a one-line message.
QString dataDirectory(CliContext &ctx, const char *command)
{
    if (ctx.dataDir.isEmpty()) {
        ctx.err << "morvane-cli: " << command << " needs --data DIR\n";
        return {};
    }
    const QFileInfo info(ctx.dataDir);
    if (!info.exists() || !info.isDir()) {
        ctx.err << "morvane-cli: no data directory at " << QDir::toNativeSeparators(ctx.dataDir) << "\n";
        return {};
    }
    if (!info.isReadable() || !info.isExecutable()) {
        ctx.err << "morvane-cli: the data directory " << QDir::toNativeSeparators(ctx.dataDir)
                << " cannot be read\n";
        return {};
    }
    return QDir(ctx.dataDir).absolutePath() + QLatin1Char('/');
}

// The state start-up ends with, as far as the options go.
AppState loadedState(const QString &dir)
{
    AppState state;
    state.DataPath = dir;
    loadOptionsFiles(state, dir);
    return state;
}

// First line of standard input without its line end; nullopt when the input
// holds nothing at all.
std::optional<QString> readStdinLine()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    QByteArray line = in.readLine();
    if (line.isEmpty())
        return std::nullopt;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

const char *yesNo(bool b)
{
    return b ? "yes" : "no";
}

int runOptions(CliContext &ctx)
{
    const QString dir = dataDirectory(ctx, "options");
    if (dir.isEmpty())
        return 2;
    const AppState s = loadedState(dir);
    const OptionsValues &o = s.Options;
    QTextStream &out = ctx.out;
    out << "Language=" << (s.MyArabic ? "Ar" : "En") << "\n"
        << "DecimalCount=" << s.DecimalCount << "\n"
        << "AmountFormat=" << s.AmountFormat << "\n"
        << "CurrencyDivision=" << s.Money.PartDigits << "\n"
        << "EdRecS=" << o.EdRecS << "\n"
        << "FirstBillNo=" << o.FirstBillNo << "\n"
        << "FirstPriceListNo=" << o.FirstPriceListNo << "\n"
        << "FirstToUsNo=" << o.FirstToUsNo << "\n"
        << "FirstFromUsNo=" << o.FirstFromUsNo << "\n"
        << "FirstPayNo=" << o.FirstPayNo << "\n"
        << "FirstCreditNo=" << o.FirstCreditNo << "\n"
        << "FirstIndNo=" << o.FirstIndNo << "\n"
        << "ChangePrevData=" << yesNo(o.ChangePrevData) << "\n"
        << "ShowUnprinted=" << yesNo(o.ShowUnprinted) << "\n"
        << "Preview=" << yesNo(o.preview) << "\n"
        << "PrintHeader=" << yesNo(o.PrintHeader) << "\n"
        << "MainInputSaleRG=" << o.MainInputSaleRG << "\n"
        << "MainInputInvRG=" << o.MainInputInvRG << "\n"
        << "AutoSave=" << yesNo(o.AutoSaveChk) << "\n"
        << "AutoSaveTime=" << o.AutoSaveTimeEd.toString(QStringLiteral("HH:mm:ss")) << "\n"
        << "AutoSavePath=" << o.AutoSavePathEd << "\n"
        << "LogoFile=" << o.LogoFile << "\n"
        << "PasswordSet=" << yesNo(isPasswordSet(o.ManagerPassword)) << "\n";
    return 0;
}

int runSetPassword(CliContext &ctx)
{
    const QString dir = dataDirectory(ctx, "set-password");
    if (dir.isEmpty())
        return 2;
    // No input at all is not taken as "remove the password": only an
    // empty line says that.
    const auto typed = readStdinLine();
    if (!typed) {
        ctx.err << "morvane-cli: set-password reads the new password from the first line of standard input\n";
        return 2;
    }
    AppState s = loadedState(dir);
    if (changeManagerPassword(s.Options, *typed, *typed) != PasswordChange::Changed) {
        ctx.err << "morvane-cli: the password could not be hashed; nothing was changed\n";
        return 1;
    }
    if (!saveOptionsFiles(s, dir)) {
        ctx.err << "morvane-cli: the options files in " << QDir::toNativeSeparators(dir)
                << " could not all be written\n";
        return 1;
    }
    return 0;
}

int runCheckPassword(CliContext &ctx)
{
    const QString dir = dataDirectory(ctx, "check-password");
    if (dir.isEmpty())
        return 2;
    const AppState s = loadedState(dir);
    // No input is an empty PassEdit.
    const QString typed = readStdinLine().value_or(QString());
    return opensManagerMode(s.Options, typed) ? 0 : 1;
}

CliRegistration regOptions(QStringLiteral("options"),
                           QStringLiteral("options                 print the options of the data directory (name=value)"),
                           &runOptions);
CliRegistration regSetPassword(QStringLiteral("set-password"),
                               QStringLiteral("set-password            new manager password from the first line of stdin (empty line: none)"),
                               &runSetPassword);
CliRegistration regCheckPassword(QStringLiteral("check-password"),
                                 QStringLiteral("check-password          exit 0 when the line on stdin opens manager mode, 1 otherwise"),
                                 &runCheckPassword);

} // namespace
