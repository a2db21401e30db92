#include "data/PasswordHash.h"

#include <QRandomGenerator>
#include <QRegularExpression>

#include <sodium.h>

#include <QByteArray>

static bool sodiumReady()
{
    // sodium_init() is safe to call repeatedly; 1 means "already done".
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The bytes that are hashed: UTF-8 of the composed form, so that the same
// word typed through different keyboards or systems gives the same bytes.
static QByteArray passwordBytes(const QString &plain)
{
    return plain.normalized(QString::NormalizationForm_C).toUtf8();
}

std::optional<QString> hashPassword(const QString &plain)
{
    if (plain.isEmpty() || !sodiumReady())
        return std::nullopt;
    const QByteArray bytes = passwordBytes(plain);
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              PasswordHashPasses, PasswordHashMemoryBytes,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return QString::fromLatin1(out);
}

bool isPasswordHash(const QString &storedLine7)
{
    return storedLine7.startsWith(QLatin1String("$argon2"));
}

bool isPasswordSet(const QString &storedLine7)
{
    return !storedLine7.isEmpty();
}

bool passwordMatches(const QString &storedLine7, const QString &typed)
{
    if (storedLine7.isEmpty())
        return typed.isEmpty();
    if (!isPasswordHash(storedLine7))
        return storedLine7 == typed;
    if (typed.isEmpty() || !sodiumReady())
        return false;
    const QByteArray stored = storedLine7.toLatin1();
    if (stored.size() >= crypto_pwhash_STRBYTES)
        return false;
    const QByteArray bytes = passwordBytes(typed);
    return crypto_pwhash_str_verify(stored.constData(), bytes.constData(),
                                    static_cast<unsigned long long>(bytes.size())) == 0;
}

std::optional<QString> passwordLineForSaving(const QString &storedLine7)
{
    if (storedLine7.isEmpty() || isPasswordHash(storedLine7))
        return storedLine7;
    return hashPassword(storedLine7);
}

bool isWellFormedPasswordHash(const QString &storedLine7)
{
    static const QRegularExpression whole(QStringLiteral(
        "^\\$argon2id?\\$v=19\\$m=\\d+,t=\\d+,p=\\d+\\$[A-Za-z0-9+/]{22}\\$[A-Za-z0-9+/]{43}$"));
    return whole.match(storedLine7).hasMatch();
}

QString unmatchablePasswordLine()
{
    // The hash of a secret nobody knows; a bare "$argon2" marker as a last
    // resort, which no text matches either.
    QByteArray secret(32, '\0');
    for (char &c : secret)
        c = char(QRandomGenerator::system()->bounded(33, 127));
    if (const auto h = hashPassword(QString::fromLatin1(secret)))
        return *h;
    return QStringLiteral("$argon2id$unreadable");
}
