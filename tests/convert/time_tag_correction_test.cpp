/*
 * Tests the time-tag correction, which moves a line's tag earlier by the time its opening tags
 * take to show. Table rows run ChengeTTag on one text each, shared case rows run whole
 * conversions, and TTag is checked for the corrected time in milliseconds.
 */
#include <gtest/gtest.h>

#include "convert/conversion.h"
#include "tests/convert/conversion_rows.h"

namespace mirelune {
namespace {

using test::Visible;

TEST(ChengeTTag, MovesEachTimeTagBeforeTheTagsThatOpenItsLine) {
  struct Row {
    const char* name;
    std::u16string_view input;
    std::u16string_view expected;
    // Defaults to true so most rows omit it; the row setting it false makes «\_q\s[5]» cost time,
    // and 10,000 ms becomes 9,900 ms, written [00:09:90].
    bool TagNW = true;
  };
  const Row rows[] = {
      {"a wait opens the line", u"[00:10:00]\\w9abc\r\n", u"[00:09:55]\\w9abc\r\n"},
      {"no-wait tags", u"[00:10:00]\\_q\\s[5]abc\r\n", u"[00:10:00]\\_q\\s[5]abc\r\n"},
      {"no-wait tags taking time", u"[00:10:00]\\_q\\s[5]abc\r\n", u"[00:09:90]\\_q\\s[5]abc\r\n", false},
      {"never before zero", u"[00:00:20]\\_w[500]a\r\n", u"[00:00:00]\\_w[500]a\r\n"},
      {"no opening tags", u"[00:10:00]abc\r\n", u"[00:10:00]abc\r\n"},
      {"tags after the first character", u"[00:10:00]a\\w9bc\r\n", u"[00:10:00]a\\w9bc\r\n"},
      {"fields normalised", u"[00:75:00]abc\r\n", u"[01:15:00]abc\r\n"},
      {"plain lines untouched", u"//x\\w9\r\n\r\n@y\r\n", u"//x\\w9\r\n\r\n@y\r\n"},
      {"a tag only", u"[00:01:00]\r\n", u"[00:01:00]\r\n"},
      {"a piece after the last line break is dropped", u"[00:01:00]a\r\n[00:02:00]b", u"[00:01:00]a\r\n"},
      {"a bracket closed on the next line is no tag", u"[00:10:00]\\s[a\r\nb]c\r\n", u"[00:10:00]\\s[a\r\nb]c\r\n"},
  };
  for (const Row& row : rows) {
    ConvertOptions options;
    options.TagNW = row.TagNW;
    Conversion conversion(options, ResultLimit(row.input.size()));
    EXPECT_EQ(Visible(conversion.ChengeTTag(row.input)), Visible(row.expected)) << row.name;
  }
}

TEST(ChengeTTag, CorrectedTagsKeepEveryLineOnTime) { test::ExpectConversions(test::kCorrectionCases); }

TEST(TTag, SubtractsTheDisplayTimeOfTheOpeningTags) {
  Conversion conversion(ConvertOptions{}, ResultLimit(0));
  // [00:10:00] is 10,000 ms; «\w9» takes 450 ms, leaving 9,550.
  EXPECT_EQ(conversion.TTag(u"[00:10:00]\\w9abc\r\n"), 9550);
  EXPECT_EQ(conversion.TTag(u"[00:10:00]\\_w[1000]\\e\r\n"), 8950);
  // TTag itself goes below zero (200 − 500 = −300); ChengeTTag's "never before zero" row shows the
  // written tag held at 00:00:00.
  EXPECT_EQ(conversion.TTag(u"[00:00:20]\\_w[500]a\r\n"), -300);
}

}  // namespace
}  // namespace mirelune
