#pragma once
// The host's pipeline objects: one row each in pipelines.cpp, registered by
// name with the runtime's pipeline engine.
//
// How a pipeline replaces what a district already has (its scope):
//   District      the district's rows: the code column begins with the
//                 district code of the source (Tavo2k_District.DistCd)
//   DistrictYear  the district's rows of the year passed to the start
//   KeyYear       nothing is deleted: rows of the year are updated by key
//                 and missing ones inserted (the classes 9 to 12 twins,
//                 which fill the rows their first writer wrote)
//   OwnRow        the district's own row (VELKA_DISTRICT), updated by key or
//                 inserted, then completed in VELKA inside the same
//                 transaction: its first year and cycle are the state's
//   List          a master code list, no year: codes are updated by key and
//                 missing ones inserted, none is deleted, and an existing
//                 code keeps its PreDefined flag; a source list giving a
//                 code twice is refused whole ("code 1 is given twice")
// A medium-of-instruction pipeline reads and replaces one medium slot only.
// The derived tables' pipelines read a conversion view of VELKA with the
// year and the district code as arguments:
//   DerivedDistrictYear  the district's rows of the year, however many
//                        rows the view holds (none leaves none); of a year
//                        up to 2008-09, whose older-format tables the
//                        district's source fills, only when the view holds
//                        any (else nothing is deleted)
//   DerivedKeyYear       nothing is deleted (the classes 9 to 12 twins)
// VELKA codes are formed in the source selection: the district code
// followed by the TAVO code.

namespace host {

void registerPipelines();

}  // namespace host
