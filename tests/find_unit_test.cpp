#include "timing/find_unit.h"

#include <string>

#include <gtest/gtest.h>

namespace mirelune {
namespace {

// Code units that hold the byte of «\» (0x5C) without being one, ahead of the real one,
// near the start and far enough in for the long-distance search.
TEST(FindUnit, FindsOnlyWholeCodeUnits) {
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
    EXPECT_EQ(FindUnit(text, u'\\'), row.filler) << row.name;
    EXPECT_EQ(FindUnit(text, u'\\', row.filler), row.filler) << row.name;
    EXPECT_EQ(FindUnit(text, u'\\', row.filler + 1), std::u16string_view::npos) << row.name;
    EXPECT_EQ(FindUnit(text.substr(0, row.filler), u'\\'), std::u16string_view::npos) << row.name;
  }
  EXPECT_EQ(FindUnit(u"", u'\\'), std::u16string_view::npos);
  EXPECT_EQ(FindUnit(u"\\", u'\\', 5), std::u16string_view::npos);
}

}  // namespace
}  // namespace mirelune
