/*
 * Tests FindLateLines and Lateness. FindLateLines walks a conversion's input under its
 * ConvertOptions. It reports each timed line shown after its tag, how many lines it could time,
 * and which time tags the block rule drops. Lateness measures one late line as a time tag would
 * show it. Expected and actual LateLine lists are both turned into text by Describe, so a mismatch
 * prints both whole lists with every field labelled. Rows that leave out the trailing carried and
 * caughtUp fields take the struct's defaults for them.
 */
#include "convert/late_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/convert/conversion_cases.h"
#include "tests/test_text.h"

namespace mirelune {
namespace {

// caughtUp shows only when false, as "not caught up", so the common case prints nothing extra.
std::string Describe(const LateLine& l) {
  return "line " + std::to_string(l.line) + " tag " + std::to_string(l.tagTime) + " shown " +
         std::to_string(l.shownTime) + " before " + std::to_string(l.textBefore) + " gap " + std::to_string(l.gap) +
         " carried " + std::to_string(l.carried) + (l.caughtUp ? "" : " not caught up");
}

// Each line ends with "; ", so an empty list prints as an empty string and the order of the lines
// counts in the comparison.
std::string Describe(const std::vector<LateLine>& lines) {
  std::string text;
  for (const LateLine& l : lines) text += Describe(l) + "; ";
  return text;
}

// In "late by one line's excess", twenty letters at 50 ms take 1,000 ms from 1,000 ms, so x is
// shown at 2,000 ms against its 1,800 ms tag. That gives textBefore 1,000 and gap 800. A line with
// no character, or one whose tag is dropped after a plain line, is not counted in timedLines. The
// reverse and segmenting modes report nothing.
TEST(FindLateLines, ReportsEveryLineShownAfterItsTag) {
  struct Row {
    const char* name;
    std::u16string_view input;
    ConvertOptions options;
    std::vector<LateLine> late;
    std::size_t timedLines;
  };
  // In "a delay the next gap absorbs in part", y's gap is 100 ms but the 200 ms delay is carried
  // in, so y is shown at 2,050 ms, that is 2,000 plus 50 for x.
  const Row rows[] = {
      {"on time", u"[00:01:00]abc\r\n[00:02:00]de\r\n", {}, {}, 2},
      {"late by one line's excess",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n",
       {},
       {{2, 1800, 2000, 1000, 800}},
       2},
      {"a delay the next gap absorbs",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:03:00]y\r\n\r\n[00:04:00]z\r\n",
       {},
       {{2, 1800, 2000, 1000, 800}},
       4},
      {"a delay the next gap absorbs in part",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:01:90]y\r\n[00:03:00]z\r\n",
       {},
       {{2, 1800, 2000, 1000, 800}, {3, 1900, 2050, 50, 100, 200}},
       4},
      {"a delay and a text too long for its gap",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]xyz\r\n[00:01:90]w\r\n",
       {},
       {{2, 1800, 2000, 1000, 800}, {3, 1900, 2150, 150, 100, 200}},
       3},
      {"a pause line's delay, though the pause is not timed",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:50]\r\n[00:01:70]x\r\n",
       {},
       {{3, 1700, 2000, 0, 200, 500}},
       2},
      {"without catch-up a delay runs on to the end of the block",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:03:00]y\r\n\r\n[00:04:00]z\r\n",
       {.CatchUp = false},
       {{2, 1800, 2000, 1000, 800, 0, false}, {3, 3000, 3200, 50, 1200, 200, false}},
       4},
      {"tags that take no time", u"[00:01:00]abc\\h\\s[1]defghijklmnopqrs\r\n[00:02:00]x\r\n", {}, {}, 2},
      {"tags that take time",
       u"[00:01:00]abc\\h\\s[1]defghijklmnopqrs\r\n[00:02:00]x\r\n",
       test::kTagsTakeTime,
       {{2, 2000, 2050, 1050, 1000}},
       2},
      {"opening tags, corrected", u"[00:01:00]a\r\n[00:02:00]\\w9b\r\n", {}, {}, 2},
      {"opening tags, not corrected",
       u"[00:01:00]a\r\n[00:02:00]\\w9b\r\n",
       test::kNoCorrection,
       {{2, 2000, 2450, 50, 1000}},
       2},
      {"a block's first line, not corrected",
       u"[00:10:00]\\w9abc\r\n",
       test::kNoCorrection,
       {{1, 10000, 10450, 450, 0}},
       1},
      {"4 ms late is no hundredth", u"[00:01:00]a\\_w[954]\r\n[00:02:00]b\r\n", {}, {}, 2},
      {"5 ms late rounds to a hundredth",
       u"[00:01:00]a\\_w[955]\r\n[00:02:00]b\r\n",
       {},
       {{2, 2000, 2005, 1005, 1000}},
       2},
      {"ordinary waits round to 50 ms",
       u"[00:01:00]abc\r\n[00:02:03]d\r\n",
       test::kNormalWait,
       {{2, 2030, 2050, 150, 1030}},
       2},
      {"a line with no character is not timed",
       u"[00:01:00]abcdefghijklmnopqrstuvwxyz\r\n[00:01:10]\\h\r\n",
       {},
       {},
       1},
      {"a block after a plain line has no time of its own",
       u"[00:01:00]abcdefghijklmnopqrstuvwxyz\r\n//x\r\n[00:01:10]b\r\n",
       {},
       {},
       1},
      {"a negative wait: the clock stops at zero, and the next line comes late",
       u"[00:01:00]a\\_w[-2000]b\r\n[00:01:00]c\r\n",
       {},
       {{2, 1000, 1950, -1900, 0}},
       2},
      {"no final line break", u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x", {}, {{2, 1800, 2000, 1000, 800}}, 2},
      {"nothing in the reverse mode", u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n", test::kReverse, {}, 0},
      {"nothing in the segmenting mode", u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n", test::kSegment, {}, 0},
  };
  // Each row runs on its own, so no state carries between rows.
  for (const Row& row : rows) {
    const LateLineReport report = FindLateLines(row.input, row.options);
    EXPECT_EQ(Describe(report.late), Describe(row.late)) << row.name;
    EXPECT_EQ(report.timedLines, row.timedLines) << row.name;
  }
}

// Inside a block, a tagged line directly after a plain line loses its tag. Only the first tagged
// line after each plain line is affected. An empty line in between starts a new block, so then
// nothing is dropped.
TEST(FindLateLines, NamesTheTimeTagsTheBlockRuleDrops) {
  struct Row {
    const char* name;
    std::u16string_view input;
    std::vector<std::size_t> lines;  // of the dropped tags
  };
  const Row rows[] = {
      {"a tagged line after a plain line", u"[00:01:00]one\r\nno tag\r\n[00:03:00]two\r\n", {3}},
      {"only the first after each plain line",
       u"[00:01:00]a\r\n//x\r\n[00:02:00]b\r\n[00:03:00]c\r\n//y\r\n[00:04:00]d\r\n",
       {3, 6}},
      {"an empty line starts a new block", u"[00:01:00]a\r\n//x\r\n\r\n[00:02:00]b\r\n", {}},
      {"a plain line after an empty line", u"[00:01:00]a\r\n\r\ntext\r\n[00:02:00]b\r\n", {}},
      {"plain lines before the first block", u"title\r\n[00:01:00]a\r\n", {}},
  };
  for (const Row& row : rows) {
    const LateLineReport report = FindLateLines(row.input, {});
    std::vector<std::size_t> lines;
    // Only line numbers are compared here; the dropped tag's text is checked once below.
    for (const DroppedTag& dropped : report.droppedTags) lines.push_back(dropped.line);
    EXPECT_EQ(lines, row.lines) << row.name;
  }
  // The tag as the input writes it, out-of-range fields included.
  const LateLineReport written = FindLateLines(u"[00:01:00]a\r\nx\r\n[00:75:00]b\r\n", {});
  // ASSERT stops before indexing an empty vector.
  ASSERT_EQ(written.droppedTags.size(), 1u);
  EXPECT_EQ(written.droppedTags[0].tag, u"[00:75:00]");
}

// The shown time is rounded to the hundredths a time tag holds, half up, before the tag is taken
// off. 1,004 ms becomes 1,000, giving 0, and 1,005 ms becomes 1,010, giving 10.
TEST(Lateness, IsTheShownTimeAsATimeTagHoldsItLessTheTag) {
  EXPECT_EQ(Lateness({1, 1000, 1004, 0, 0}), 0);
  EXPECT_EQ(Lateness({1, 1000, 1005, 0, 0}), 10);
  EXPECT_EQ(Lateness({1, 1000, 1200, 0, 0}), 200);
  // A negative shown time yields 0 against a tag at 0, so an early time never counts as late.
  EXPECT_EQ(Lateness({1, 0, -30, 0, 0}), 0);
}

}  // namespace
}  // namespace mirelune
