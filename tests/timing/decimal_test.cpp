/*
 * Checks the two decimal writers against one table. AppendDecimal extends a UTF-16 string, and
 * WriteDecimal fills a char buffer and returns the count it wrote. Each row must come out the same
 * from both.
 */
#include "timing/decimal.h"

#include <cstdint>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune {
namespace {

TEST(Decimal, WritesEveryDigitAndPadsToTheWidth) {
  struct Row {
    const char* name;
    std::uint64_t value;
    std::size_t width;
    std::u16string_view expected;
  };
  // Width is a minimum only: 7 at width 2 gains one zero («07»), while 123 at width 2 keeps all
  // three digits.
  const Row rows[] = {
      {"zero", 0, 1, u"0"},
      {"zero padded", 0, 3, u"000"},
      {"one digit padded", 7, 2, u"07"},
      {"wider than the width", 123, 2, u"123"},
      {"exactly the width", 59, 2, u"59"},
      {"largest value", std::numeric_limits<std::uint64_t>::max(), 1, u"18446744073709551615"},
      {"largest value padded", std::numeric_limits<std::uint64_t>::max(), 20, u"18446744073709551615"},
  };
  for (const Row& row : rows) {
    // The leading «[» must survive, which shows that AppendDecimal adds to the string rather than
    // replacing it.
    std::u16string out = u"[";
    AppendDecimal(out, row.value, row.width);
    EXPECT_EQ(test::Visible(out), test::Visible(u"[" + std::u16string(row.expected))) << row.name;
    // Must hold the 20 digits of the largest uint64_t. The buffer is left unset, and only the
    // returned count of chars is read from it.
    char bytes[kMostDecimalDigits];
    EXPECT_EQ(std::string(bytes, WriteDecimal(bytes, row.value, row.width)), test::Visible(row.expected)) << row.name;
  }
}

}  // namespace
}  // namespace mirelune
