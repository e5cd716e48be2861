/*
 * Tests ReadWaitValue, which reads the contents of a wait bracket as an ASCII decimal with an
 * optional sign into Millis. It returns no value for anything else.
 */
#include "timing/wait_value.h"

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune {
namespace {

// Exact halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4, but any digit beyond the
// half, as in 2.500001, rounds up. Magnitudes too large for Millis stop at plus or minus
// kMillisMax.
TEST(ReadWaitValue, ReadsSignedDecimalsRoundedHalfToEven) {
  struct Row {
    std::u16string_view contents;
    Millis expected;
  };
  const Row rows[] = {
      {u"500", 500},
      {u"0", 0},
      {u"+7", 7},
      {u"-5", -5},
      {u"007", 7},
      {u"2.5", 2},
      {u"3.5", 4},
      {u"-2.5", -2},
      {u"-3.5", -4},
      {u"2.4", 2},
      {u"2.6", 3},
      {u"2.50", 2},
      {u"2.500001", 3},
      {u"0.5", 0},
      {u"1.5", 2},
      {u"32768", 32768},
      {u"100000", 100000},
      {u"99999999999999999999999", kMillisMax},
      {u"-99999999999999999999999", -kMillisMax},
      {u"9223372036854775807.9", kMillisMax},
  };
  for (const Row& row : rows) {
    const auto value = ReadWaitValue(row.contents);
    ASSERT_TRUE(value.has_value()) << test::Visible(row.contents);
    EXPECT_EQ(*value, row.expected) << test::Visible(row.contents);
  }
}

// A number must be whole ASCII digits with no spaces, and any point must have digits on both
// sides.
TEST(ReadWaitValue, RejectsEverythingElse) {
  const std::u16string_view rows[] = {u"",  u"abc", u" 5",  u"5 ",    u"1e3", u".5",  u"5.",
                                      u"+", u"-",   u"+-5", u"1.2.3", u"５",  u"1,5", u"0x10"};
  for (const auto contents : rows) {
    EXPECT_FALSE(ReadWaitValue(contents).has_value()) << test::Visible(contents);
  }
}

}  // namespace
}  // namespace mirelune
