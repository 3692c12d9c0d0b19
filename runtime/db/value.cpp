/*
 * Converts a Value between its kinds and compares values. Text is parsed as a number only when all
 * of it is one, apart from surrounding spaces and tabs, and otherwise gives 0. The conversions use
 * the charconv functions, so the decimal point does not depend on the locale.
 */
#include "runtime/db/value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace rt::db {
namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Whole text must be a number; "12abc" is not one.
bool parseReal(std::string_view s, double& out) {
  s = trimmed(s);
  if (s.empty()) return false;
  // from_chars accepts a leading minus but not a plus, so the plus is removed first.
  if (s.front() == '+') s.remove_prefix(1);
  const auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}

long long roundToInt(double d) {
  if (std::isnan(d)) return 0;
  // Values near or beyond the limits of long long are clamped, because llround has no defined
  // result outside them.
  if (d >= 9.2e18) return 9223372036854775807LL;
  if (d <= -9.2e18) return -9223372036854775807LL - 1;
  return std::llround(d);
}

}  // namespace

long long Value::toInt() const {
  switch (kind_) {
    case Kind::Null: return 0;
    case Kind::Int: return i_;
    case Kind::Real: return roundToInt(d_);
    case Kind::Text: {
      const std::string_view s = trimmed(s_);
      long long v = 0;
      std::string_view digits = s;
      if (!digits.empty() && digits.front() == '+') digits.remove_prefix(1);
      // Whole numbers are parsed directly because a double would lose digits: 9007199254740993
      // would become 9007199254740992. "2.5" stops at the point, falls through to parseReal() and
      // rounds to 3.
      const auto [p, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), v);
      if (ec == std::errc() && p == digits.data() + digits.size()) return v;
      double d = 0;
      return parseReal(s, d) ? roundToInt(d) : 0;
    }
  }
  return 0;
}

double Value::toReal() const {
  switch (kind_) {
    case Kind::Null: return 0.0;
    case Kind::Int: return static_cast<double>(i_);
    case Kind::Real: return d_;
    case Kind::Text: {
      double d = 0;
      return parseReal(s_, d) ? d : 0.0;
    }
  }
  return 0.0;
}

std::string Value::toText() const {
  char buf[64];
  switch (kind_) {
    case Kind::Null: return {};
    case Kind::Int: {
      const auto r = std::to_chars(buf, buf + sizeof buf, i_);
      return std::string(buf, r.ptr);
    }
    case Kind::Real: {
      // Whole reals read as whole numbers ("2", not "2.0" or "2e+00").
      if (std::isfinite(d_) && d_ == std::trunc(d_) && std::fabs(d_) < 1e18) {
        // The 1e18 bound keeps this cast within long long.
        const auto r = std::to_chars(buf, buf + sizeof buf, static_cast<long long>(d_));
        return std::string(buf, r.ptr);
      }
      const auto r = std::to_chars(buf, buf + sizeof buf, d_);
      return std::string(buf, r.ptr);
    }
    case Kind::Text: return s_;
  }
  return {};
}

bool Value::operator==(const Value& o) const {
  if (kind_ == Kind::Null || o.kind_ == Kind::Null) return kind_ == o.kind_;
  // Text never equals a number: "2" and 2 differ, while 2 and 2.0 are equal below.
  if (kind_ == Kind::Text || o.kind_ == Kind::Text) return kind_ == o.kind_ && s_ == o.s_;
  if (kind_ == Kind::Int && o.kind_ == Kind::Int) return i_ == o.i_;
  return toReal() == o.toReal();
}

}  // namespace rt::db
