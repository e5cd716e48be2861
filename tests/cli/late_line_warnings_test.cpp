#include "cli/late_line_warnings.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mirelune::cli {
namespace {

TEST(CliLateLineWarnings, OneLinePerLateLineThenTheSummary) {
  struct Row {
    LateLine late;
    std::string warning;
  };
  // The second row shows truncation: 63,424 ms prints as 01:03.42 and as 420 ms late, not 424. A
  // sixth field gives the lateness carried from the line before. A false seventh field adds "not
  // caught up". A negative gap with a quoted tag selects the wording about a tag earlier than the
  // one before it.
  const Row rows[] = {
      {{14, 62300, 62500, 1000, 800},
       "warning: line 14: [01:02:30] is shown at 01:02.50, 200 ms late (the text before it takes 1,000 ms to show; "
       "the gap is 800 ms)"},
      {{15, 63000, 63424, 1234567, 0},
       "warning: line 15: [01:03:00] is shown at 01:03.42, 420 ms late (the text before it takes 1,234,567 ms to "
       "show; the gap is 0 ms)"},
      // A delay from the line before, of which the gap's slack absorbed 400 ms.
      {{16, 63500, 63700, 400, 800, 600},
       "warning: line 16: [01:03:50] is shown at 01:03.70, 200 ms late (the line before it is shown 600 ms late and "
       "its text takes 400 ms to show in a gap of 800 ms)"},
      // A delay carried whole, since the waits do not catch up.
      {{17, 64000, 64250, 50, 1200, 250, false},
       "warning: line 17: [01:04:00] is shown at 01:04.25, 250 ms late (the line before it is shown 250 ms late, not "
       "caught up, and its text takes 50 ms to show in a gap of 1,200 ms)"},
      // A word tag of a lyric file, quoted as the file writes it, earlier than the tag before it.
      {{18, 65000, 65500, 100, -730, 0, true, u"<01:05.00>"},
       "warning: line 18: <01:05.00> is shown at 01:05.50, 500 ms late (its tag is 730 ms earlier than the tag "
       "before it)"},
  };
  // The report has no late lines and counts 48 timed lines; that count becomes the "of 48" in the
  // summary.
  LateLineReport report{{}, 48};
  std::vector<std::string> expected;
  for (const Row& row : rows) {
    report.late.push_back(row.late);
    expected.push_back(row.warning);
  }
  expected.emplace_back("warning: 5 of 48 lines are shown late, at most 500 ms");
  EXPECT_EQ(LateLineWarnings(report), expected);
  // With no late lines there is no output at all, not even a summary.
  EXPECT_TRUE(LateLineWarnings(LateLineReport{{}, 48}).empty());
}

TEST(CliLateLineWarnings, TheSummaryGivesTheLargestLatenessNotTheLast) {
  LateLineReport report;
  // 420 ms is the larger of the two late amounts even though it comes first, so the summary must
  // keep the maximum.
  report.late = {{3, 62000, 62420, 1000, 580}, {4, 63000, 63200, 1000, 800}};
  report.timedLines = 5;
  EXPECT_EQ(LateLineWarnings(report).back(), "warning: 2 of 5 lines are shown late, at most 420 ms");
}

TEST(CliLateLineWarnings, GroupsThousands) {
  // The last row is the least Millis value, whose magnitude has no positive counterpart of the
  // same width; it must still print fully grouped.
  const std::pair<Millis, std::string> rows[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {-1900, "-1,900"},
      {kMillisMin, "-9,223,372,036,854,775,808"},
  };
  for (const auto& [ms, text] : rows) EXPECT_EQ(WithThousands(ms), text) << ms;
}

}  // namespace
}  // namespace mirelune::cli
