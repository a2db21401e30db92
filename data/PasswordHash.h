#pragma once
#include <QString>

#include <optional>

// The manager password is kept as an argon2id hash (libsodium's
// crypto_pwhash_str format, "$argon2id$v=19$m=...,t=...,p=1$salt$hash").
// Older options files hold it in plain text; such a line still works and is
// replaced by its hash at the next save.

// Cost of one hash or check. Chosen so that checking one attempt takes about
// 25 ms on our machines (the edit is checked at every keystroke), above the
// usual minimum for interactive logins (19 MiB, 2 passes).
constexpr unsigned long long PasswordHashPasses = 3;
constexpr size_t PasswordHashMemoryBytes = 24u * 1024u * 1024u;

// The argon2id hash of a non-empty password; std::nullopt for an empty
// password (nothing to hash: "no password" is stored as an empty line) and
// when hashing fails (libsodium unusable, not enough memory). Never returns
// the plain text.
std::optional<QString> hashPassword(const QString &plain);

// True when the stored line is a hash rather than a plain password.
bool isPasswordHash(const QString &storedLine7);

bool isPasswordSet(const QString &storedLine7);

// Does `typed` match the stored line 7? Empty stored line: only the empty
// text matches. A hash: checked with libsodium. Anything else is a plain
// password from an older file and is compared as text.
bool passwordMatches(const QString &storedLine7, const QString &typed);

// What line 7 of a file being written holds for `storedLine7`: the line
// itself when it is empty or already a hash, otherwise its hash.
// std::nullopt when hashing fails: the caller must not write the file then.
std::optional<QString> passwordLineForSaving(const QString &storedLine7);

// True when the stored line is a whole hash as this program writes it (not
// one cut short by a damaged file).
bool isWellFormedPasswordHash(const QString &storedLine7);

// A line 7 that no typed text matches: what a password line that could not
// be read becomes, so that a damaged file never opens manager mode.
QString unmatchablePasswordLine();
