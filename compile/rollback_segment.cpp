/*
 * Keeps the segment's statement texts and decides whether one is sent: use() looks at flagroll,
 * send() asks supported(), and execution comes after both.
 */
#include "compile/rollback_segment.h"

#include "shared/globals.h"

namespace rollup::segment {

// A const at namespace scope is private to its file; these can be used elsewhere because the
// included header declares them extern.
const QString kUse = "SET TRANSACTION USE ROLLBACK SEGMENT QHB01 ";
// The first piece is a QString because two bare literals cannot be joined with +.
const QString kCreateSchool = QString("Create Public Rollback Segment ") + "QHB01 " +
                              " Storage ( Initial  51200K " + " Next 51200K" + " Optimal 102400K " +
                              " MinExtents 2 " + "  MAXEXTENTS UNLIMITED" + " )";
const QString kCreateVillage = QString("Create Public Rollback Segment ") + "QHB01 " +
                               " Storage ( Initial  57344K " + " Next 57344K" + " MinExtents 2 " +
                               "  MAXEXTENTS UNLIMITED" + " )";
const QString kAlterStorage =
    QString("ALTER  Rollback Segment ") + "QHB01 " + " Storage (" + " Next 51200K" + " Optimal 51200K )";
const QString kOnline = QString("ALTER  Rollback Segment ") + "QHB01 ONLINE ";
const QString kOffline = QString("ALTER  Rollback Segment ") + "QHB01 OFFLINE ";
const QString kDrop = QString("DROP Public Rollback Segment ") + "QHB01 ";

bool supported(const rt::db::Transaction&) { return false; }

int send(rt::db::Transaction& t, const QString& statement) {
  if (!supported(t)) return 0;
  return t.executeImmediate(statement);
}

int use(rt::db::Transaction& t) {
  // flagroll can be null, so that is tested before it is dereferenced.
  const auto& flagroll = velka::g().flagroll;
  if (!flagroll || *flagroll != 0) return 0;
  return send(t, kUse);
}

}  // namespace rollup::segment
