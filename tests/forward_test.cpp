/*
 * Checks the forward conversion and the Wait method it uses. The forward conversion joins the
 * time-tagged lines of a block into one script line, with a wait tag between them. Wait turns the
 * gap left after a line's text into a tag. Table rows go through the shared helper, each with its
 * own options. The Wait tests instead call the method directly on a Conversion built from options.
 */
#include <gtest/gtest.h>

#include "conversion_rows.h"
#include "convert/conversion.h"

namespace mirelune {
namespace {

using test::ConversionRow;
using test::With;

// Each constant starts from the default options and flips one switch: ordinary \w wait tags, tags
// that take time, or no correction of the starting time tag.
const ConvertOptions kNormalWait = With([](ConvertOptions& o) { o.NomalWait = true; });
const ConvertOptions kTagsTakeTime = With([](ConvertOptions& o) { o.TagNW = false; });
const ConvertOptions kNoCorrection = With([](ConvertOptions& o) { o.CTT = false; });

// Each character shown takes 50 ms. From 00:01:00 to 00:02:00 is 1000 ms; less 150 for abc, that
// gives \_w[850]. From 00:02:00 to 00:02:50 is 500; less 100 for de, that gives 400. When the text
// already fills the gap, or the time runs backward, the lines join with no wait.
TEST(ForwardConversion, JoinsBlocksWithWaits) {
  const ConversionRow rows[] = {
      {"two blocks", u"[00:01:00]abc\r\n[00:02:00]de\r\n[00:02:50]f\r\n\r\n[00:10:00]xyz\r\n",
       u"[00:01:00]abc\\_w[850]de\\_w[400]f\r\n[00:10:00]xyz\r\n"},
      {"ordinary wait tags", u"[00:01:00]abc\r\n[00:02:00]de\r\n[00:02:50]f\r\n\r\n[00:10:00]xyz\r\n",
       u"[00:01:00]abc\\w9\\w8de\\w8f\r\n[00:10:00]xyz\r\n", kNormalWait},
      {"no final line break", u"[00:01:00]abc\r\n[00:02:00]de", u"[00:01:00]abc\\_w[850]de\r\n"},
      {"no room for a wait", u"[00:01:00]abcdefghijklmnopqrstuvwxyz\r\n[00:01:50]a\r\n",
       u"[00:01:00]abcdefghijklmnopqrstuvwxyza\r\n"},
      {"a line with no text is a pause", u"[00:01:00]\r\n[00:03:00]a\r\n", u"[00:01:00]\\_w[2000]a\r\n"},
      {"plain lines around blocks", u"//title\r\n\r\n[00:01:00]a\r\n\r\n\r\n//end\r\n",
       u"//title\r\n\r\n[00:01:00]a\r\n\r\n//end\r\n"},
      {"a block after a plain line loses its tag", u"[00:01:00]a\r\n//note\r\n[00:02:00]b\r\n",
       u"[00:01:00]a\r\n//note\r\nb\r\n"},
      {"no-wait tags take no time", u"[00:01:00]\\_q\\h abc\r\n[00:02:00]d\r\n",
       u"[00:01:00]\\_q\\h abc\\_w[800]d\r\n"},
      {"tags take time, tag corrected", u"[00:01:00]\\_q\\h abc\r\n[00:02:00]d\r\n",
       u"[00:00:90]\\_q\\h abc\\_w[800]d\r\n", kTagsTakeTime},
      {"a wait tag counts its wait", u"[00:01:00]a\\w9b\r\n[00:02:00]c\r\n", u"[00:01:00]a\\w9b\\_w[450]c\r\n"},
      {"a wait longer than 16 bits", u"[00:00:00]a\r\n[59:00:00]b\r\n", u"[00:00:00]a\\_w[3539950]b\r\n"},
      {"a backward time gives no wait", u"[00:02:00]a\r\n[00:01:00]b\r\n", u"[00:02:00]ab\r\n"},
      {"empty text", u"", u"\r\n"},
      {"lone line break kept in the text", u"[00:01:00]a\rb\r\n[00:02:00]c\r\n", u"[00:01:00]a\rb\\_w[850]c\r\n"},
      {"plain text passes", u"hello\r\n\r\nworld\r\n", u"hello\r\n\r\nworld\r\n", kNoCorrection},
  };
  test::ExpectConversions(rows);
}

// Waits round to the nearest 50 ms step and are written as \w9 pieces plus a remainder: 24 rounds
// to nothing, 25 to \w1, and 1000 to twenty steps, which is \w9\w9\w2.
TEST(Wait, OrdinaryWaitTagsRoundToFiftyMilliseconds) {
  const std::pair<Millis, std::u16string_view> rows[] = {
      {0, u""},           {-5, u""},          {20, u""},
      {24, u""},          {25, u"\\w1"},      {449, u"\\w9"},
      {450, u"\\w9"},     {475, u"\\w9\\w1"}, {1000, u"\\w9\\w9\\w2"},
      {900, u"\\w9\\w9"},
  };
  ConvertOptions options;
  options.NomalWait = true;
  Conversion conversion(options, ResultLimit(0));
  for (const auto& [W, tags] : rows) {
    EXPECT_EQ(test::Visible(conversion.Wait(u"", 0, W)), test::Visible(tags)) << W;
  }
}

// With default options the wait is the gap less 50 ms per character. 1000 to 2000 with three
// characters leaves 850, while 1000 to 1150 leaves nothing, so no tag is written.
TEST(Wait, HighPrecisionWaitsAreExact) {
  Conversion conversion(ConvertOptions{}, ResultLimit(0));
  EXPECT_EQ(test::Visible(conversion.Wait(u"abc", 1000, 2000)), "\\_w[850]");
  EXPECT_EQ(test::Visible(conversion.Wait(u"abc", 1000, 1150)), "");
  EXPECT_EQ(test::Visible(conversion.Wait(u"", 0, 1)), "\\_w[1]");
}

TEST(Wait, AHugeOrdinaryWaitStopsTheConversionInsteadOfFillingMemory) {
  ConvertOptions options;
  options.NomalWait = true;
  options.CTT = false;  // corrected, the first tag would pass 100 minutes and stop being a time tag
  // The negative wait in the first line makes the gap to 00:00:01 about 10^14 ms, far too many \w9
  // tags to write, so RunConversion throws ConversionTooLarge.
  const std::u16string_view input = u"[00:00:00]\\_w[-99999999999999]\r\n[00:00:01]a\r\n";
  EXPECT_THROW(RunConversion(input, options), ConversionTooLarge);
  // The same wait in the high-precision form is a short tag.
  options.NomalWait = false;
  // The 10 ms to the next line plus 99999999999999 gives the single tag \_w[100000000000009].
  EXPECT_EQ(test::Visible(RunConversion(input, options)),
            test::Visible(u"[00:00:00]\\_w[-99999999999999]\\_w[100000000000009]a\r\n"));
}

}  // namespace
}  // namespace mirelune
