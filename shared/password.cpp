/*
 * Hashes level passwords, checks entries against the stored hashes and replaces a level's row.
 * Hashing and checking must prepare the text alike, trimmed and as UTF-8; changing one alone would
 * stop existing passwords from matching.
 */
#include "shared/password.h"

#include <sodium.h>

#include "shared/text.h"

namespace velka {

QString hashPassword(const QString& password) {
  // Repeated calls are harmless: sodium_init returns 1 when already initialised, and only a
  // negative result is a failure.
  if (sodium_init() < 0) return {};
  const QByteArray plain = trimBlanks(password).toUtf8();
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, plain.constData(), static_cast<unsigned long long>(plain.size()),
                        crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  return QString::fromLatin1(out);
}

bool isPasswordHash(const QString& stored) {
  const QString s = trimBlanks(stored);
  return s.startsWith("$argon2id$") || s.startsWith("$argon2i$");
}

bool verifyPassword(const QString& stored, const QString& entry) {
  if (!isPasswordHash(stored) || sodium_init() < 0) return false;
  const QByteArray hash = trimBlanks(stored).toLatin1();
  const QByteArray plain = trimBlanks(entry).toUtf8();
  // Salt and cost come from the stored string, so hashes made with other limits still verify.
  return crypto_pwhash_str_verify(hash.constData(), plain.constData(),
                                  static_cast<unsigned long long>(plain.size())) == 0;
}

QString passwordProblem(const QString& password) {
  const QString plain = trimBlanks(password);
  if (plain.isEmpty()) return "A password cannot be blank.";
  if (plain.size() > kMaxPasswordLength)
    return QString("A password is at most %1 characters long (the sign-on takes no more); this one has %2.")
        .arg(kMaxPasswordLength)
        .arg(plain.size());
  return {};
}

int setLevelPassword(rt::db::Transaction& t, int level, const QString& password) {
  using rt::db::Result;
  if (const QString why = passwordProblem(password); !why.isEmpty())
    return t.record(Result::failure(why.toStdString()));
  const QString hash = hashPassword(password);
  if (hash.isEmpty()) return t.record(Result::failure("The password could not be hashed."));
  auto fail = [&t] {
    // Copied before the rollback, so that the rollback's own outcome cannot replace the reason.
    const std::string reason = t.SQLErrText.toStdString();
    t.rollback();
    return t.record(Result::failure(reason));
  };
  // Deleting first lets one insert serve new and existing levels. The commit or rollback also
  // covers other work pending on t.
  if (t.execute("Delete From VELKA_AUTH Where ALEVEL = ?", {level}) != 0) return fail();
  if (t.execute("Insert Into VELKA_AUTH (ALEVEL, Passwd) Values (?, ?)", {level, hash}) != 0)
    return fail();
  if (t.commit() != 0) return fail();
  return 0;
}

}  // namespace velka
