/*
 * Brackets a read-only transaction with the dialect's own statements: some before it begins, some
 * first inside it, and the undo statements once it is rolled back.
 */
#include "runtime/db/connection.h"

#include "runtime/db/dialect.h"

namespace rt::db {

const Dialect& Connection::dialect() const { return passThroughDialect(); }

Result Connection::beginReadOnly() {
  const Dialect& d = dialect();
  if (d.readOnlyBefore.empty() && d.readOnlyFirst.empty())
    return Result::failure(std::string("a ") + d.name + " session cannot refuse writes by itself");
  if (inTransaction()) return Result::failure("work is pending on the session");
  auto undoBefore = [&](Result why) {
    for (const char* s : d.readOnlyAfter) runPlain(s);
    return why;
  };
  for (const char* s : d.readOnlyBefore) {
    Result r = runPlain(s);
    if (!r.ok()) return undoBefore(r);
  }
  Result r = beginReading();
  if (!r.ok()) return undoBefore(r);
  for (const char* s : d.readOnlyFirst) {
    r = runPlain(s);
    if (!r.ok()) {
      // Rolling back first lets the undo statements run outside the transaction, as they do in
      // endReadOnly().
      rollback();
      return undoBefore(r);
    }
  }
  return {};
}

Result Connection::endReadOnly() {
  Result r = inTransaction() ? rollback() : Result();
  for (const char* s : dialect().readOnlyAfter) {
    const Result after = runPlain(s);
    // The first failure is the one reported, yet the remaining undo statements still run.
    if (r.ok() && !after.ok()) r = after;
  }
  return r;
}

}  // namespace rt::db
