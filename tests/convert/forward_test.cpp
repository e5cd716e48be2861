#include <gtest/gtest.h>

#include "convert/conversion.h"
#include "tests/convert/conversion_rows.h"

namespace mirelune {
namespace {

TEST(ForwardConversion, JoinsBlocksWithWaits) { test::ExpectConversions(test::kForwardCases); }

// A late line's delay comes out of the next waits of its block until a gap's slack has
// taken it up. Twenty letters take 1,000 ms at the default speed, one letter 50 ms.
TEST(ForwardConversion, ALateLineIsMadeUpByTheNextWaitsOfItsBlock) {
  constexpr ConvertOptions kNoCatchUp{.CatchUp = false};
  constexpr ConvertOptions kNormalWait{.NomalWait = true};
  const test::ConversionRow rows[] = {
      // Bonjour would come 550 ms late; the wait before Next gives the 550 ms back.
      {"late, then slack: the delay does not spread",
       u"[00:01:00]Hello world\r\n[00:01:00]Bonjour\r\n[00:10:00]Next\r\n",
       u"[00:01:00]Hello worldBonjour\\_w[8100]Next\r\n"},
      {"a gap whose slack absorbs only part of the delay",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:01:90]y\r\n", u"[00:01:00]abcdefghijklmnopqrstxy\r\n"},
      {"late, late, then slack", u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:01:90]y\r\n[00:03:00]z\r\n",
       u"[00:01:00]abcdefghijklmnopqrstxy\\_w[900]z\r\n"},
      {"a delay exactly as long as the slack",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:02:05]y\r\n[00:03:00]z\r\n",
       u"[00:01:00]abcdefghijklmnopqrstxy\\_w[900]z\r\n"},
      // 950 ms is 19 steps of 50 ms; today's 1,150 ms would be 23.
      {"ordinary wait tags after a late line", u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:03:00]y\r\n",
       u"[00:01:00]abcdefghijklmnopqrstx\\w9\\w9\\w1y\r\n", kNormalWait},
      {"without catch-up every wait is the gap's own",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n[00:01:90]y\r\n[00:03:00]z\r\n",
       u"[00:01:00]abcdefghijklmnopqrstx\\_w[50]y\\_w[1050]z\r\n", kNoCatchUp},
      {"an empty line starts the next block on time",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n\r\n[00:03:00]y\r\n[00:04:00]z\r\n",
       u"[00:01:00]abcdefghijklmnopqrstx\r\n[00:03:00]y\\_w[950]z\r\n"},
      {"so does a plain line",
       u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\r\n//c\r\n[00:03:00]y\r\n[00:04:00]z\r\n",
       u"[00:01:00]abcdefghijklmnopqrstx\r\n//c\r\ny\\_w[950]z\r\n"},
      {"a pause line passes its delay on", u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:50]\r\n[00:02:50]x\r\n",
       u"[00:01:00]abcdefghijklmnopqrst\\_w[500]x\r\n"},
      // Delays and slack at the ends of the range: held there, never overflowing. Uncorrected,
      // since the correction would move the last tag by the negative wait that opens its line.
      {"waits beyond the range",
       u"[00:00:00]\\_w[99999999999999999999]\r\n[00:00:01]\\_w[99999999999999999999]\r\n"
       u"[00:00:02]\\_w[-99999999999999999999]\r\n[00:00:03]a\r\n",
       u"[00:00:00]\\_w[99999999999999999999]\\_w[99999999999999999999]\\_w[-99999999999999999999]a\r\n",
       {.CTT = false}},
  };
  test::ExpectConversions(rows);
}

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
  const std::u16string_view input = u"[00:00:00]\\_w[-99999999999999]\r\n[00:00:01]a\r\n";
  EXPECT_THROW(RunConversion(input, options), ConversionTooLarge);
  // The same wait in the high-precision form is a short tag.
  options.NomalWait = false;
  EXPECT_EQ(test::Visible(RunConversion(input, options)),
            test::Visible(u"[00:00:00]\\_w[-99999999999999]\\_w[100000000000009]a\r\n"));
}

}  // namespace
}  // namespace mirelune
