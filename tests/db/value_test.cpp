// Value conversions and Into targets.
#include <QString>
#include <gtest/gtest.h>

#include "runtime/db/transaction.h"

namespace {

using rt::db::Into;
using rt::db::Value;

// Each row of kConversions pairs one Value with the integer, real and text it must read back as,
// and the parameterised test checks all three. The plain test after it covers equality, null, and
// what assigning a null leaves in Into targets of each type used.
struct Conversion {
  const char* name;
  Value v;
  long long asInt;
  double asReal;
  const char* asText;
};

void PrintTo(const Conversion& c, std::ostream* os) { *os << c.name; }

class Conversions : public ::testing::TestWithParam<Conversion> {};

TEST_P(Conversions, NeverFail) {
  const Conversion& c = GetParam();
  EXPECT_EQ(c.v.toInt(), c.asInt);
  EXPECT_DOUBLE_EQ(c.v.toReal(), c.asReal);
  EXPECT_EQ(c.v.toText(), c.asText);
}

// Halves round away from zero, so 1.5 reads as 2 and -2.5 as -3. Spaces around a number are
// ignored for the number but kept in the text; trailing letters make the whole number 0, not 12.
const std::vector<Conversion> kConversions = {
    {"Null", Value(), 0, 0.0, ""},
    {"EmptyTextIsNull", Value(""), 0, 0.0, ""},
    {"Int", Value(-42), -42, -42.0, "-42"},
    {"Real", Value(1.5), 2, 1.5, "1.5"},
    {"WholeReal", Value(2.0), 2, 2.0, "2"},
    {"NegativeReal", Value(-2.5), -3, -2.5, "-2.5"},
    {"NumberText", Value(" 17 "), 17, 17.0, " 17 "},
    {"DecimalText", Value("3.25"), 3, 3.25, "3.25"},
    {"NotANumber", Value("12abc"), 0, 0.0, "12abc"},
};

INSTANTIATE_TEST_SUITE_P(Values, Conversions, ::testing::ValuesIn(kConversions),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Values, EmptyTextIsNullAndNullReadsAsEmptyOrZero) {
  EXPECT_TRUE(Value("").isNull());
  EXPECT_TRUE(Value(QString()).isNull());
  EXPECT_EQ(Value(2), Value(2.0));
  EXPECT_FALSE(Value("2") == Value(2));
  EXPECT_EQ(Value(), Value(""));
  // The targets start non-empty, so the checks below fail if assign leaves them untouched.
  QString s = "x";
  int i = 5;
  double d = 1.0;
  Value v = 3;
  for (const Into& into : {Into(s), Into(i), Into(d), Into(v)}) into.assign(Value());
  EXPECT_EQ(s, "");
  EXPECT_EQ(i, 0);
  EXPECT_EQ(d, 0.0);
  EXPECT_TRUE(v.isNull());
}

}  // namespace
