#include "host/pipelines.h"

#include <QStringList>

#include "runtime/pipeline.h"
#include "shared/schema.h"

namespace host {
namespace {

enum class Scope { District, DistrictYear, KeyYear };

struct Row {
  const char* names;    // the pipeline objects sharing this definition, blank-separated
  const char* table;    // destination
  const char* columns;  // destination columns, in select-list order
  const char* code;     // the code column whose first four characters are the district
  Scope scope;
  const char* select;   // the source selection; `?` is the year where the scope has one
};

// The source's district code, the owner of every row a pipeline writes.
constexpr const char* kDistrict = "Select DistCd From Tavo2k_District";

const Row kRows[] = {
    // Location codes.
    {"P_velka_district P_velka_district_2k6", "VELKA_DISTRICT",
     "DistCd, DistName, StatName, InitYear, PrLimit, UprLimit", "DistCd", Scope::District,
     "Select d.DistCd, Upper(d.DistName), Upper(d.StName), "
     "(Select Min(m.Ac_Year) From Tavo2k_Master m), d.PrLimit, d.UprLimit From Tavo2k_District d"},
    {"P_velka_block P_velka_block_2k6", "VELKA_BLOCK", "BlkCd, BlkName", "BlkCd", Scope::District,
     "Select d.DistCd || b.BlkCd, b.BlkName From Tavo2K_Block b, Tavo2k_District d"},
    {"P_velka_village P_velka_village_2k6", "VELKA_VILLAGE", "VilCd, VilName, InitYear", "VilCd",
     Scope::District,
     "Select d.DistCd || v.VilCode, v.VilName, v.InitYear From Tavo2K_Village v, Tavo2k_District d"},
    {"P_velka_cluster P_velka_cluster_2k6", "VELKA_CLUSTER", "CluCd, CluName, InitYear", "CluCd",
     Scope::District,
     "Select d.DistCd || c.CluCode, c.CluName, c.InitYear From Tavo2K_Cluster c, Tavo2k_District d"},
    {"P_velka_school P_velka_school_2k6", "VELKA_SCHOOL", "SchCd, SchName", "SchCd",
     Scope::District,
     "Select d.DistCd || s.SchCode, s.SchName From Tavo2K_School s, Tavo2k_District d"},
    {"P_velka_habitation P_velka_habitation_2k6", "VELKA_HABITATION", "HabCd, HabName", "HabCd",
     Scope::District,
     "Select d.DistCd || h.HabCode, h.HabName From Tavo2K_Habitation h, Tavo2k_District d"},
    {"P_velka_panchayat P_velka_panchayat_2k6", "VELKA_PANCHAYAT", "PanCd, PanName", "PanCd",
     Scope::District,
     "Select d.DistCd || p.PanCode, p.PanName From Tavo2K_Panchayat p, Tavo2k_District d"},
    {"P_velka_city_2k6", "VELKA_City", "CityCd, CityName", "CityCd", Scope::District,
     "Select d.DistCd || c.CityCode, c.CityName From Tavo2K_City c, Tavo2k_District d"},
    {"P_velka_Municipality_2k6", "VELKA_Municipality", "MunCd, MunName", "MunCd", Scope::District,
     "Select d.DistCd || m.MunCode, m.MunName From Tavo2K_Municipality m, Tavo2k_District d"},
    {"P_velka_Constituency_2k6", "VELKA_Constituency", "ConstCd, ConstName", "ConstCd",
     Scope::District,
     "Select d.DistCd || c.ConstCode, c.ConstName From Tavo2K_Constituency c, Tavo2k_District d"},
    {"p_velka_edublock_2k6", "VELKA_EduBlock", "EduBlkCd, EduBlkName", "EduBlkCd", Scope::District,
     "Select d.DistCd || e.EduBlkCode, e.EduBlkName From Tavo2K_EduBlock e, Tavo2k_District d"},
};

rt::PipelineDef definition(const Row& row, const QString& name) {
  rt::PipelineDef d;
  d.name = name;
  d.source = row.select;
  d.table = row.table;
  for (const QString& c : QString(row.columns).split(',')) d.columns << c.trimmed();
  if (const auto* t = velka::schema::find(row.table)) d.key = t->key;
  const QString code = row.code;
  switch (row.scope) {
    case Scope::District:
      d.scope = "Substr(" + code + ", 1, 4) = ?";
      d.scopeValues = kDistrict;
      break;
    case Scope::DistrictYear:
      d.arguments = 1;
      d.scope = "Substr(" + code + ", 1, 4) = ? And Ac_Year = ?";
      d.scopeValues = kDistrict;
      break;
    case Scope::KeyYear:
      d.arguments = 1;
      d.mode = rt::db::WriteMode::Upsert;
      break;
  }
  return d;
}

}  // namespace

void registerPipelines() {
  for (const Row& row : kRows)
    for (const QString& name : QString(row.names).split(' ', Qt::SkipEmptyParts))
      rt::registerPipeline(definition(row, name));
}

}  // namespace host
