/*
 * Ends a multi-statement write with a commit, or with a rollback and a message.
 */
#include "compile/control/write_all.h"

#include "runtime/ui.h"

namespace rollup {

int commitOrReport(rt::db::Transaction& t, int rc, const QString& title, const QString& text) {
  if (rc == 0) rc = t.commit();
  if (rc == 0) return 0;
  // Copied first, so the rollback cannot replace it.
  const QString reason = t.SQLErrText;
  t.rollback();
  rt::messageBox(title, text + reason, rt::Icon::StopSign);
  return rc;
}

}  // namespace rollup
