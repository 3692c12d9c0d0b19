#pragma once
// A generated state for the compilation: districts, blocks, villages and
// schools of one academic year with every table the builders read (key
// rows, master, building, teachers, population, enrolment, sections,
// enrolment by age, repeaters, location codes, villages and their
// institutions, centres, facilities and household survey).
//
// Values are drawn deterministically from the seed and spread over every
// bucket the reports have, with the odd values real data brings: missing
// codes, categories and managements outside the code lists, negative class
// rooms, teachers born after the reference date, schools without a master,
// building, enrolment or teacher row. Every key row and village comes at
// CheckBit 0.

#include <QString>

#include "runtime/db/transaction.h"

namespace velka::sample {

struct StateOptions {
  QString year = "2008-09";
  int districts = 3;
  int blocksPerDistrict = 2;
  int villagesPerBlock = 3;
  int schoolsPerVillage = 3;
  unsigned seed = 7;
};

// State code of the generated state ("23"): district d (1-based) is "23"
// followed by two digits, block b of it the district code and two digits.
constexpr const char* kStateCode = "23";

// Creates the VELKA tables that are missing and writes the state's rows
// through the engine's bulk path, then commits. Returns 0, or -1 with the
// transaction's error set.
int writeState(rt::db::Transaction& t, const StateOptions& o = {});

}  // namespace velka::sample
