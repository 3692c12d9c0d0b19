#pragma once
// COPY's text format, for every writer of COPY data: tab between fields,
// newline after the row, \N for NULL, and backslash escapes for the
// characters that would break a field or a line.

#include <cstddef>
#include <string>

namespace rt::db::postgres {

// Appends the field text `p[0..n)` to `out`, escaped.
void appendCopyText(std::string& out, const char* p, std::size_t n);

}  // namespace rt::db::postgres
