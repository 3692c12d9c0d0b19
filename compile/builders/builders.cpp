/*
 * Gathers the builders of the separate families into one table, built on the first call, and
 * registers each by name so that calling it with a year runs its steps.
 */
#include "compile/builders/builders.h"

#include <algorithm>

namespace rollup::builders {

const std::vector<BuilderDef>& all() {
  static const std::vector<BuilderDef> defs = [] {
    std::vector<BuilderDef> out;
    for (auto family : {baseRowBuilders, blockAggregateBuilders, workReportBuilders,
                        distributionBuilders, teacherAgeBuilders, indicatorBuilders,
                        enrolmentBuilders, villageBuilders})
      for (BuilderDef& b : family()) out.push_back(std::move(b));
    return out;
  }();
  return defs;
}

void registerAll() {
  // The lambda keeps a reference into the static table, which stays in place after this loop.
  for (const BuilderDef& b : all())
    rt::app().registerFunction(b.name, [&b](const std::vector<rt::Arg>& args) {
      return run(b, rt::argText(args, 0));
    });
}

}  // namespace rollup::builders
