/*
 * Maps the text of PassEdit to fixed access codes or to manager mode, and stores a changed manager
 * password as its hash.
 */
#include "data/ManagerMode.h"
#include "data/PasswordHash.h"

AccessCode accessCodeOf(const QString &passEditText)
{
    if (passEditText == QLatin1String("wadrel"))
        return AccessCode::Diagnostics;
    if (passEditText == QLatin1String("kirva5307"))
        return AccessCode::CustomerLayout;
    return AccessCode::None;
}

bool opensManagerMode(const OptionsValues &options, const QString &passEditText)
{
    return passwordMatches(options.ManagerPassword, passEditText);
}

PasswordChange changeManagerPassword(OptionsValues &options, const QString &first,
                                     const QString &second)
{
    if (first != second)
        return PasswordChange::Mismatch;
    // Refused is checked before the empty case, so a NUL is refused whatever else the entries
    // hold.
    if (first.contains(QChar(u'\0')))
        return PasswordChange::Refused;
    if (first.isEmpty()) {
        options.ManagerPassword.clear();
        return PasswordChange::Changed;
    }
    const auto hash = hashPassword(first);
    // On failure options are left untouched, so the old password stays.
    if (!hash)
        return PasswordChange::Failed;
    options.ManagerPassword = *hash;
    return PasswordChange::Changed;
}
