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
    EXPECT_EQ(test::Visible(Decimal(row.value, row.width).view()), test::Visible(row.expected)) << row.name;
  }
  std::u16string out = u"[";
  AppendDecimal(out, 5, 2);
  EXPECT_EQ(test::Visible(out), "[05");
}

}  // namespace
}  // namespace mirelune
