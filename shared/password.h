#pragma once
// Administrator passwords: VELKA_AUTH keeps, for each user level, a salted
// slow hash of the level's password (libsodium's crypto_pwhash_str, an
// Argon2id string that carries its own salt and cost), never the password.
// Entries are trimmed of leading and trailing spaces before they are hashed
// or checked, so an entry typed with surrounding blanks signs on as the
// same password.

#include <QString>

#include "runtime/db/transaction.h"

namespace velka {

// The longest password, in characters (trimmed): what the sign-on's fields
// keep and what velka-passwd stores, so that every stored password can be
// typed.
inline constexpr int kMaxPasswordLength = 256;

// Why `password` cannot be stored (blank, or longer than
// kMaxPasswordLength); empty when it can.
QString passwordProblem(const QString& password);

// The hash string of the trimmed `password`; empty when the library cannot
// hash (out of memory, or it could not be initialised).
QString hashPassword(const QString& password);

// Whether `stored` (trimmed) is a hash string this system writes.
bool isPasswordHash(const QString& stored);

// Whether the trimmed `entry` is the password whose hash `stored` holds.
// A null, empty or plain-text `stored` never matches.
bool verifyPassword(const QString& stored, const QString& entry);

// Stores the hash of `password` for `level` in VELKA_AUTH through `t`
// (replacing the level's row, or adding it) and commits. 0 on success; -1
// with t.SQLErrText set (and the work rolled back) when the password has a
// problem (passwordProblem), cannot be hashed, or the database refuses.
int setLevelPassword(rt::db::Transaction& t, int level, const QString& password);

}  // namespace velka
