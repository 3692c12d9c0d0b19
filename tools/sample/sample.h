#pragma once
// Sample data, deterministic from a seed, so the application runs on a
// fresh machine with no data of its own:
//   - a VELKA database with the state list, the state's district list and
//     its groups, the state's education cycle of the sample years, and the
//     one-row date table;
//   - a district's TAVO export: its own district and state, and its schools'
//     data.

#include <QString>
#include <QStringList>

#include "runtime/db/transaction.h"

namespace velka::sample {

// The sample state is EASTLAND, code 23. Its districts and a few of other
// states, in code order: code, name, group (0 = none yet).
struct District {
  QString code;
  QString name;
  int phase;
};
const std::vector<District>& districts();

// Creates the VELKA tables that are missing and fills the state list, the
// district lists and the groups (replacing rows of the same codes). Returns 0,
// or -1 with the transaction's error set.
int createVelka(rt::db::Transaction& t);

// The sample's administrator password (level 1), stored as its hash.
inline const char* const kSamplePassword = "eastland2010";
// Sets the sample password for level 1 when VELKA_AUTH has no row for it
// (an administrator's own password is kept). 0, or -1 with the error set.
int ensureSamplePassword(rt::db::Transaction& t);

struct TavoOptions {
  QString district = "EASTVALE";  // as the export names it
  // The district's VELKA code, as the district match writes it; empty: none
  // yet, as a district's own export comes.
  QString code;
  QString state = "EASTLAND";
  int schools = 300;
  unsigned seed = 1;
  QStringList years = {"2010-11", "2008-09"};
};

// Creates the TAVO tables that are missing and writes the district's data,
// replacing what the tables held. Returns 0, or -1 with the error set.
int writeTavo(rt::db::Transaction& t, const TavoOptions& o = {});

}  // namespace velka::sample
