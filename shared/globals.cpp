#include "shared/globals.h"

namespace velka {

Globals& g() {
  static Globals globals;
  return globals;
}

rt::db::Transaction& newSourceTransaction() {
  dropSourceTransaction();
  g().tran_sorcl = std::make_unique<rt::db::Transaction>();
  return *g().tran_sorcl;
}

void dropSourceTransaction() {
  auto& t = g().tran_sorcl;
  if (t && t->isConnected()) t->disconnect();
  t.reset();
}

}  // namespace velka
