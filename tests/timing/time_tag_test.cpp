/*
 * Tests the bracketed time tags with three colon-separated two-digit fields. CheckTTag tells
 * whether ten code units at a position form one, and ReadTTag turns one into milliseconds. TimeTag
 * writes a time as one and clamps a negative time to zero in place. The round-trip tests tie
 * writing and reading together.
 */
#include "timing/time_tag.h"

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune {
namespace {

using test::Visible;

// Only two ASCII digits, colon, two digits, colon, two digits and «]» after a «[» count. A
// position past the end gives false rather than failing.
TEST(CheckTTag, RecognisesOnlyTheTenCharacterForm) {
  struct Row {
    std::u16string_view text;
    std::size_t at;
    bool expected;
  };
  const Row rows[] = {
      {u"[00:00:00]abc", 0, true}, {u"[99:59:99]", 0, true},    {u"[0:00:00]", 0, false},
      {u"[00:00:00", 0, false},   // nine characters, then the end
      {u"[00:00:00)", 0, false},  // ten characters, without the closing «]»
      {u"[00-00-00]", 0, false},   {u"[0a:00:00]", 0, false},   {u"x[00:00:00]", 0, false},
      {u"x[00:00:00]", 1, true},   {u"[００:00:00]", 0, false},  // full-width digits are no digits here
      {u"[00:00:00]", 1, false},   {u"[00:00:00]", 11, false},  {u"", 0, false},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(CheckTTag(row.text, row.at), row.expected) << Visible(row.text) << " at " << row.at;
  }
}

// Minutes × 60000 + seconds × 1000 + hundredths × 10: [01:23:45] is 60000 + 23000 + 450 = 83450.
// Seconds of 75 are read as they stand.
TEST(ReadTTag, ReadsFieldsWithoutRangeChecks) {
  EXPECT_EQ(ReadTTag(u"[01:23:45]", 0), 83450);
  EXPECT_EQ(ReadTTag(u"[99:59:99]", 0), 5999990);
  EXPECT_EQ(ReadTTag(u"[00:75:00]", 0), 75000);
  EXPECT_EQ(ReadTTag(u"ab[00:00:10]", 2), 100);
}

// The time is rounded to hundredths before being split, so 1996 writes [00:02:00] and 59995
// carries into a whole minute. Minutes widen past two digits, and the passed time itself keeps its
// milliseconds.
TEST(TimeTag, RoundsToHundredthsAndClampsNegativeTimes) {
  struct Row {
    Millis time;
    std::u16string_view tag;
    Millis timeAfter;
  };
  const Row rows[] = {
      {0, u"[00:00:00]", 0},
      {83450, u"[01:23:45]", 83450},
      {1994, u"[00:01:99]", 1994},
      {1996, u"[00:02:00]", 1996},
      {59995, u"[01:00:00]", 59995},
      {5, u"[00:00:01]", 5},
      {4, u"[00:00:00]", 4},
      {-30, u"[00:00:00]", 0},
      {6000000, u"[100:00:00]", 6000000},
      {kMillisMin, u"[00:00:00]", 0},
      {kMillisMax, u"[153722867280912:55:81]", kMillisMax},
  };
  for (const Row& row : rows) {
    Millis time = row.time;
    EXPECT_EQ(Visible(TimeTag(time)), Visible(row.tag)) << row.time;
    EXPECT_EQ(time, row.timeAfter) << row.time;
  }
}

// 600000 tags, each checked and then read back exactly.
TEST(TimeTag, WritingThenReadingIsExactForEveryHundredthBelowHundredMinutes) {
  for (Millis time = 0; time < 6000000; time += 10) {
    Millis written = time;
    const std::u16string tag = TimeTag(written);
    ASSERT_TRUE(CheckTTag(tag, 0)) << time;
    ASSERT_EQ(ReadTTag(tag, 0), time);
  }
}

TEST(TimeTag, OtherTimesComeBackRoundedToTheNearestHundredth) {
  // 1235 is a half and goes up to 1240, while 1234 goes down to 1230.
  const std::pair<Millis, Millis> rows[] = {{1234, 1230}, {1235, 1240}, {1239, 1240}, {5999994, 5999990}};
  for (const auto& [time, back] : rows) {
    Millis written = time;
    EXPECT_EQ(ReadTTag(TimeTag(written), 0), back) << time;
  }
}

}  // namespace
}  // namespace mirelune
