#include "timing/find_code_unit.h"

#include <string>

#include <gtest/gtest.h>

namespace mirelune {
namespace {

// Code units that hold the byte of «\» (0x5C) without being one, ahead of the real one,
// near the start and far enough in for the long-distance search.
TEST(FindCodeUnit, FindsOnlyWholeCodeUnits) {
  struct Row {
    const char* name;
    std::size_t filler;   // code units before the unit
    char16_t fillerUnit;  // what they are
  };
  const Row rows[] = {
      {"near, plain", 3, u'a'},
      {"far, plain", 500, u'a'},
      {"far, low byte alike", 500, u'\u305C'},   // ぜ
      {"far, high byte alike", 500, u'\u5C71'},  // 山
      {"far, both bytes alike", 500, u'\u5C5C'},
      {"just past the near stretch", 33, u'\u5C5C'},
  };
  for (const Row& row : rows) {
    std::u16string text(row.filler, row.fillerUnit);
    text += u'\\';
    text += std::u16string(10, row.fillerUnit);
    EXPECT_EQ(FindCodeUnit(text, u'\\'), row.filler) << row.name;
    EXPECT_EQ(FindCodeUnit(text, u'\\', row.filler), row.filler) << row.name;
    EXPECT_EQ(FindCodeUnit(text, u'\\', row.filler + 1), npos) << row.name;
    EXPECT_EQ(FindCodeUnit(text.substr(0, row.filler), u'\\'), npos) << row.name;
  }
  EXPECT_EQ(FindCodeUnit(u"", u'\\'), npos);
  EXPECT_EQ(FindCodeUnit(u"\\", u'\\', 5), npos);
}

}  // namespace
}  // namespace mirelune
