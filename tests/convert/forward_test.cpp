#include <gtest/gtest.h>

#include "convert/conversion.h"
#include "tests/convert/conversion_rows.h"

namespace mirelune {
namespace {

TEST(ForwardConversion, JoinsBlocksWithWaits) { test::ExpectConversions(test::kForwardCases); }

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
