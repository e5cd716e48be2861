/*
 * Tests how ScriptTiming measures backslash tags in UTF-16 text and turns the text into display
 * time. TagCheck returns a tag's length and sets the flag that LastTagNW reads. HeadTag,
 * TagModify, MesLag, InnerWait and WaitTime rest on the same tag forms, so their tables repeat
 * escaped backslashes, unclosed brackets and waits. Each object is built with a message speed and
 * a choice of whether no-wait tags take no time.
 */
#include "timing/script_timing.h"

#include <string>

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune {
namespace {

using test::Visible;

// TagCheck gives the code units the tag covers after its backslash: 7 for «\_w[500]», 0 when no
// tag starts at `at`, and -1 for an escaped «\\». The length is the same for both objects, but the
// rows expect the no-wait flag only from the one built with true.
TEST(TagCheck, MeasuresEveryTagForm) {
  struct Row {
    std::u16string_view text;
    std::size_t at;
    std::ptrdiff_t expected;
    bool noWait;  // with no-wait tags taking no time
  };
  // «\m[x]\8[x]\f[x]» is checked at 5, so the middle tag «\8[x]» is measured, giving 4.
  const Row rows[] = {
      {u"\\_w[500]", 0, 7, false},
      {u"\\s[10]", 0, 5, true},
      {u"\\b[2]", 0, 4, true},
      {u"\\i[3]", 0, 4, false},
      {u"\\j[x]", 0, 4, false},
      {u"\\m[x]", 0, 4, false},
      {u"\\m[x]\\8[x]\\f[x]", 5, 4, false},
      {u"\\w9", 0, 2, false},
      {u"\\w5", 0, 2, false},
      {u"\\s3", 0, 2, true},
      {u"\\_q", 0, 2, true},
      {u"\\_V", 0, 2, false},
      {u"\\_v", 0, 2, false},
      {u"\\_i\\_e", 3, 2, false},
      {u"\\e", 0, 1, false},
      {u"\\0", 0, 1, false},
      {u"\\h", 0, 1, true},
      {u"\\u", 0, 1, true},
      {u"\\n", 0, 1, false},
      {u"\\t", 0, 1, false},
      {u"\\c", 0, 1, false},
      {u"\\v", 0, 1, false},
      {u"\\a", 0, 1, false},
      {u"\\1", 0, 1, false},
      {u"\\H", 0, 0, false},
      {u"\\\\", 0, -1, false},
      {u"\\wa", 0, 0, false},
      {u"\\w", 0, 0, false},
      {u"\\", 0, 0, false},
      {u"\\x", 0, 0, false},
      {u"a", 0, 0, false},
      {u"\\s[1[0]", 0, 0, false},  // a «[» inside
      {u"\\j[a[b]", 0, 6, false},  // «\j[» is not scanned
      {u"\\_w[1[0]", 0, 0, false},
      {u"\\s[10", 0, 0, false},  // no «]» anywhere after
      {u"\\s[]", 0, 3, true},
      {u"\\_w[]]", 0, 4, false},     // the first «]» ends it, though the value is looked for
                                     // further on
      {u"\\s[a\r\nb]", 0, 7, true},  // a bracket tag may run over a line break
      {u"ab\\e", 2, 1, false},
      {u"ab\\e", 9, 0, false},  // beyond the end
  };
  // Both objects use speed 50. The second must report no no-wait tag for every row, even «\h».
  ScriptTiming timing(50, true);
  ScriptTiming timingAllTagsTakeTime(50, false);
  for (const Row& row : rows) {
    EXPECT_EQ(timing.TagCheck(row.text, row.at), row.expected) << Visible(row.text);
    EXPECT_EQ(timing.LastTagNW(), row.noWait) << Visible(row.text);
    EXPECT_EQ(timingAllTagsTakeTime.TagCheck(row.text, row.at), row.expected) << Visible(row.text);
    EXPECT_FALSE(timingAllTagsTakeTime.LastTagNW()) << Visible(row.text);
  }
}

// The flag describes only the last call, so a plain «a» after «\h» must clear it.
TEST(TagCheck, ClearsTheNoWaitFlagOnEveryCall) {
  ScriptTiming timing(50, true);
  timing.TagCheck(u"\\h", 0);
  ASSERT_TRUE(timing.LastTagNW());
  timing.TagCheck(u"a", 0);
  EXPECT_FALSE(timing.LastTagNW());
}

// The backslash sits at 40000 and the closing «]» at 80003. The tag therefore covers 40003 units,
// more than 16 bits can count.
TEST(TagCheck, MeasuresTagsBeyondSixteenBitPositions) {
  std::u16string text(40000, u'a');
  text += u"\\s[";
  text += std::u16string(40000, u'b');
  text += u"]";
  ScriptTiming timing(50, true);
  EXPECT_EQ(timing.TagCheck(text, 40000), 40003);
}

// HeadTag keeps the tags that open the text in one run and stops at the first unit that is not a
// tag. An escaped backslash or a «[» inside a bracket yields an empty head, and the line break
// after «\_w[100]» stays out.
TEST(HeadTag, TakesTheRunOfTagsThatOpensTheText) {
  const std::pair<std::u16string_view, std::u16string_view> rows[] = {
      {u"\\_q\\h\\s[5]Hello", u"\\_q\\h\\s[5]"},
      {u"Hello", u""},
      {u"", u""},
      {u"\\\\h", u""},  // an escaped backslash ends the run
      {u"\\w9\\_w[100]\r\n", u"\\w9\\_w[100]"},
      {u"\\s[1[0]abc", u""},
  };
  ScriptTiming timing(50, true);
  for (const auto& [text, head] : rows) EXPECT_EQ(Visible(timing.HeadTag(text)), Visible(head)) << Visible(text);
}

// With TagNW a no-wait tag vanishes whole («\h» gives nothing, «\s[10]x» gives «x»). Without it,
// or for a wait bracket, a unit is left behind, as «\_w[500]x» becoming «]x».
TEST(TagModify, LeavesOneCharacterPerDisplayUnit) {
  struct Row {
    std::u16string_view text;
    bool TagNW;
    std::u16string_view units;
  };
  const Row rows[] = {
      {u"ab\\e", true, u"abe"},       {u"\\h", true, u""},
      {u"\\h", false, u"h"},          {u"a\\\\b", true, u"a\\b"},
      {u"\\\\\\w9", true, u"\\\\w9"},  // the tag after an escaped backslash is not recognised
      {u"a\\\\", true, u"a\\"},       {u"\\_w[500]x", true, u"]x"},
      {u"\\s[10]x", true, u"x"},      {u"\\s[10]x", false, u"]x"},
      {u"\\j[\\w5]", true, u"]"},     {u"", true, u""},
  };
  for (const Row& row : rows) {
    ScriptTiming timing(50, row.TagNW);
    EXPECT_EQ(Visible(timing.TagModify(row.text)), Visible(row.units)) << Visible(row.text);
  }
}

// Speed 50 makes «Hello» cost 5 × 50 = 250. «\w9» is a 9 × 50 = 450 ms wait, split into 50 in
// MesLag and 400 in InnerWait. «\_w[2.5]» at speed 10 reads 2, giving 10 and 2 − 10 = −8.
TEST(DisplayTime, MesLagAndInnerWaitTogetherCostEachWaitExactly) {
  struct Row {
    std::u16string_view text;
    int MasSpeed;
    Millis mesLag;
    Millis innerWait;
  };
  const Row rows[] = {
      {u"Hello", 50, 250, 0},        {u"\\_q\\h", 50, 0, 0},           {u"Hello", 0, 0, 0},
      {u"\\w9", 50, 50, 400},        {u"\\_w[300]", 50, 50, 250},      {u"\\_w[5]", 50, 50, -45},
      {u"\\_w[abc]", 50, 50, 0},     {u"\\\\w9", 50, 150, 0},  // escaped backslash, then ordinary «w9»
      {u"\\\\\\w9", 50, 200, 400},                             // the wait after an escaped backslash still counts
      {u"\\j[\\w5]", 50, 50, 200},                             // one tag, yet the wait inside it counts
      {u"\\_w[2.5]", 10, 10, -8},    {u"\\_w[100000]", 50, 50, 99950},  // no 16-bit limit on a wait
      {u"\\_w[-500]", 50, 50, -550}, {u"\\_w[]5]", 50, 150, 0},  // the value is looked for after its first character
      {u"\\_w[10", 50, 300, 0},                                  // never closed: ordinary characters
  };
  for (const Row& row : rows) {
    ScriptTiming timing(row.MasSpeed, true);
    EXPECT_EQ(timing.MesLag(row.text), row.mesLag) << Visible(row.text);
    EXPECT_EQ(timing.InnerWait(row.text), row.innerWait) << Visible(row.text);
  }
}

// Three waits of about −10^22 each, at speed 200. InnerWait must stop at kMillisMin, and WaitTime,
// which subtracts the display time, must stop at kMillisMax instead of wrapping.
TEST(DisplayTime, SaturatesInsteadOfOverflowing) {
  ScriptTiming timing(200, true);
  std::u16string text;
  for (int k = 0; k < 3; ++k) text += u"\\_w[-9999999999999999999999]";
  EXPECT_EQ(timing.InnerWait(text), kMillisMin);
  EXPECT_EQ(timing.WaitTime(text, 0, 1000), kMillisMax);
}

// «abc» costs 3 × 50 = 150, leaving 1000 − 150 = 850, or −1000 − 150 = −1150 when the tags are
// reversed. «a\w9b» costs 150 + 400 = 550, leaving 450.
TEST(WaitTime, IsTheTimeBetweenTagsLessTheDisplayTime) {
  ScriptTiming timing(50, true);
  EXPECT_EQ(timing.WaitTime(u"abc", 1000, 2000), 850);
  EXPECT_EQ(timing.WaitTime(u"abc", 2000, 1000), -1150);
  EXPECT_EQ(timing.WaitTime(u"a\\w9b", 1000, 2000), 450);
}

}  // namespace
}  // namespace mirelune
