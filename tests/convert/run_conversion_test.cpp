#include "convert/run_conversion.h"

#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "tests/convert/conversion_rows.h"

namespace mirelune {
namespace {

TEST(RunConversion, EveryModeEndsWithTheHeaderStage) { test::ExpectConversions(test::kRunConversionCases); }

TEST(RunConversion, TextsBeyondSixteenBitPositionsConvertWhole) {
  // A long plain stretch pushes the blocks past position 32,767.
  std::u16string input;
  std::u16string expected;
  for (int k = 0; k < 4000; ++k) {
    input += u"//comment\r\n";
    expected += u"//comment\r\n";
  }
  input += u"\r\n[00:01:00]abc\r\n[00:02:00]de\r\n";
  expected += u"\r\n[00:01:00]abc\\_w[850]de\r\n";
  EXPECT_EQ(RunConversion(input, ConvertOptions{}), expected);
}

TEST(RunConversion, ConversionsOnTwoThreadsDoNotShareState) {
  // One conversion counts no-wait tags as free, the other does not; sharing the
  // no-wait flag or the settings would mix their waits.
  std::u16string input;
  for (int k = 0; k < 2000; ++k) input += u"[00:01:00]\\h\\s[1]ab\r\n[00:02:00]c\r\n\r\n";
  ConvertOptions tagsTakeTime;
  tagsTakeTime.TagNW = false;
  tagsTakeTime.CTT = false;
  ConvertOptions noWait;
  noWait.CTT = false;
  const std::u16string expectedTakeTime = RunConversion(input, tagsTakeTime);
  const std::u16string expectedNoWait = RunConversion(input, noWait);
  ASSERT_NE(expectedTakeTime, expectedNoWait);

  std::u16string first;
  std::u16string second;
  std::thread a([&] {
    for (int k = 0; k < 5; ++k) first = RunConversion(input, tagsTakeTime);
  });
  std::thread b([&] {
    for (int k = 0; k < 5; ++k) second = RunConversion(input, noWait);
  });
  a.join();
  b.join();
  EXPECT_EQ(first, expectedTakeTime);
  EXPECT_EQ(second, expectedNoWait);
}

TEST(ResultLimit, IsGenerousForOrdinaryTexts) {
  EXPECT_EQ(ResultLimit(0), std::size_t{16} << 20);
  EXPECT_EQ(ResultLimit(1000), 32000 + (std::size_t{16} << 20));
  EXPECT_EQ(ResultLimit(~std::size_t{0}), ~std::size_t{0});
}

}  // namespace
}  // namespace mirelune
