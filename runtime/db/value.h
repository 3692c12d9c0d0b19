#pragma once
// A database value as bound into a statement or fetched from a row.
//
// Empty text is NULL: constructing a Value from "" gives a NULL, and a NULL
// read into a text target gives "". Every engine therefore sees the same
// values the original server saw, where an empty string was a NULL.

#include <cstdint>
#include <string>
#include <string_view>

#include <QString>

namespace rt::db {

class Value {
 public:
  enum class Kind { Null, Int, Real, Text };

  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : kind_(Kind::Int), i_(v) {}
  Value(long v) : kind_(Kind::Int), i_(v) {}
  Value(long long v) : kind_(Kind::Int), i_(v) {}
  Value(double v) : kind_(Kind::Real), d_(v) {}
  Value(std::string v) { setText(std::move(v)); }
  Value(std::string_view v) { setText(std::string(v)); }
  Value(const char* v) { setText(v ? std::string(v) : std::string()); }
  Value(const QString& v) { setText(v.toStdString()); }

  Kind kind() const { return kind_; }
  bool isNull() const { return kind_ == Kind::Null; }

  // Conversions never fail: NULL gives 0 / 0.0 / "", text that is not a
  // number gives 0, a real gives its decimal text ("1.5"; whole reals give
  // "2", as a whole number). toInt rounds a real (or a decimal text) to the
  // nearest whole number, as the 4GL does when it assigns one to an integer.
  long long toInt() const;
  double toReal() const;
  std::string toText() const;
  QString toQString() const { return QString::fromStdString(toText()); }

  // The raw text of a Text value (valid only while the Value lives); empty for
  // other kinds. Lets writers avoid a copy on the row path.
  const std::string& text() const { return s_; }

  void setNull() { kind_ = Kind::Null; s_.clear(); }
  void setInt(long long v) { kind_ = Kind::Int; i_ = v; }
  void setReal(double v) { kind_ = Kind::Real; d_ = v; }
  // Empty text becomes NULL.
  void setText(std::string v) {
    s_ = std::move(v);
    kind_ = s_.empty() ? Kind::Null : Kind::Text;
  }
  void setText(const char* p, size_t n) {
    s_.assign(p, n);
    kind_ = n == 0 ? Kind::Null : Kind::Text;
  }

  // Same value: NULL equals only NULL, a text only the same text, and an
  // Int equals a Real of the same number.
  bool operator==(const Value& o) const;

 private:
  Kind kind_ = Kind::Null;
  long long i_ = 0;
  double d_ = 0.0;
  std::string s_;
};

}  // namespace rt::db
