/*
 * Keeps definitions in one process-wide map, made on first use and keyed by lower-cased name; a
 * pointer handed out stays valid for later registrations, though registering the same name
 * overwrites what it points at.
 */
#include "runtime/datawindow/definition.h"

#include <map>

namespace rt::dw {
namespace {

std::map<QString, Definition>& objects() {
  static std::map<QString, Definition> all;
  return all;
}

}  // namespace

int Definition::column(const QString& n) const {
  for (std::size_t i = 0; i < columns.size(); ++i)
    if (columns[i].name.compare(n, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
  return -1;
}

void registerObject(const Definition& d) { objects()[d.name.toLower()] = d; }

const Definition* findObject(const QString& name) {
  auto it = objects().find(name.trimmed().toLower());
  return it == objects().end() ? nullptr : &it->second;
}

}  // namespace rt::dw
