/*
 * Looks a data source up by name through the ODBC installer library's profile reader, treating one
 * without a Driver entry as not configured.
 */
#include "runtime/db/odbc/data_source.h"

#include <algorithm>
#include <cctype>

#include <odbcinst.h>

namespace rt::db::odbc {
namespace {

std::string entry(const std::string& section, const char* key) {
  char buf[4096] = {};
  const int n = SQLGetPrivateProfileString(section.c_str(), key, "", buf, sizeof buf, "odbc.ini");
  // The length is capped at 4095, one less than the buffer, so a larger reported length cannot
  // read past the terminator.
  return n > 0 ? std::string(buf, std::min<std::size_t>(static_cast<std::size_t>(n), sizeof buf - 1))
               : std::string();
}

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

}  // namespace

std::optional<DataSource> dataSource(const std::string& name) {
  DataSource d;
  d.driver = entry(name, "Driver");
  if (d.driver.empty()) return std::nullopt;
  d.database = entry(name, "Database");
  d.fileDatabase = lower(d.driver).find("sqlite") != std::string::npos;
  return d;
}

}  // namespace rt::db::odbc
