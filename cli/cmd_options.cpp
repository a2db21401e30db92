// options, set-password, check-password: the options files of a data
// directory without the Options tab.

#include "cli/CliSupport.h"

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

// The state start-up ends with, as far as the options go. What the files
// say (damage, a number line that is not a number) goes to standard error.
AppState loadedState(CliContext &ctx, const QString &dir, OptionsLoadResult *result = nullptr)
{
    AppState state;
    state.DataPath = dir;
    const OptionsLoadResult r = loadOptionsFiles(state, dir);
    for (const Notice &n : r.notices)
        ctx.err << "morvane-cli " << ctx.command->name << ": " << CliSupport::printable(n.english) << "\n";
    if (result)
        *result = r;
    return state;
}

// First line of standard input without its line end; nullopt when the input
// holds nothing at all.
std::optional<QString> readStdinLine()
{
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        return std::nullopt;
    // Byte by byte: a line read whole from a stream stops at a NUL, which
    // would cut the password short instead of having it refused.
    QByteArray line;
    char c = 0;
    while (in.getChar(&c)) {
        line.append(c);
        if (c == '\n')
            break;
    }
    if (line.isEmpty())
        return std::nullopt;
    if (line.endsWith('\n'))
        line.chop(1);
    if (line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line.constData(), line.size());
}

const char *yesNo(bool b)
{
    return b ? "yes" : "no";
}

int runOptions(CliContext &ctx)
{
    const AppState s = loadedState(ctx, ctx.dataPath);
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
        << "AutoSavePath=" << CliSupport::printable(o.AutoSavePathEd) << "\n"
        << "LogoFile=" << CliSupport::printable(o.LogoFile) << "\n"
        << "PasswordSet=" << yesNo(isPasswordSet(o.ManagerPassword)) << "\n";
    return 0;
}

int runSetPassword(CliContext &ctx)
{
    const QString dir = ctx.dataPath;
    // No input at all is not taken as "remove the password": only an
    // empty line says that.
    const auto typed = readStdinLine();
    if (!typed)
        return CliSupport::usageError(ctx, QStringLiteral("no new password on standard input"));
    AppState s = loadedState(ctx, dir);
    switch (changeManagerPassword(s.Options, *typed, *typed)) {
    case PasswordChange::Changed:
        break;
    case PasswordChange::Refused:
        return CliSupport::failure(ctx, QStringLiteral("a password may not contain the NUL character; nothing was changed"));
    default:
        return CliSupport::failure(ctx, QStringLiteral("the password could not be hashed; nothing was changed"));
    }
    QString error;
    if (!saveOptionsFiles(s, dir, &error))
        return CliSupport::failure(ctx, QStringLiteral("the options files in %1 could not all be written (%2)")
                                            .arg(CliSupport::shownPath(dir), CliSupport::printable(error)));
    return 0;
}

int runCheckPassword(CliContext &ctx)
{
    const AppState s = loadedState(ctx, ctx.dataPath);
    // No input is an empty PassEdit.
    const QString typed = readStdinLine().value_or(QString());
    if (!opensManagerMode(s.Options, typed))
        return CliSupport::failure(ctx, QStringLiteral("the password does not open manager mode"));
    return 0;
}

CliRegistration regOptions({.name = QStringLiteral("options"),
                            .summary = QStringLiteral("the options of the data directory (name=value)"),
                            .data = CliData::Folder,
                            .handler = &runOptions});
CliRegistration regSetPassword({.name = QStringLiteral("set-password"),
                                .summary = QStringLiteral("new manager password from the first line of stdin "
                                                          "(an empty line: none)"),
                                .data = CliData::Folder,
                                .handler = &runSetPassword});
CliRegistration regCheckPassword({.name = QStringLiteral("check-password"),
                                  .summary = QStringLiteral("exit 0 when the first line of stdin opens manager mode"),
                                  .data = CliData::Folder,
                                  .handler = &runCheckPassword});

} // namespace
